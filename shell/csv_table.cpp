/*
 * Loads a comma-separated table and answers lookups by row key and column name. A constructor
 * turns its key column names into four slots and runs ReadCSV(), where the header line has to come
 * before the rows because it settles which columns make up the key. `rows_` holds the rows in file
 * order and `mData` maps each key to a position there, so both must grow together, and moving or
 * removing a row would break the map. Setters change the table in memory and write nothing back.
 * The binding at the end offers the table to the host side.
 */
#include "shell/csv_table.h"

#include <algorithm>
#include <unordered_set>

#include "core/binder.h"
#include "core/number_text.h"
#include "core/utf.h"
#include "engine/resources.h"
#include "shell/host_values.h"
#include "shell/invariant_number.h"
#include "shell/loaded_bundles.h"
#include "shell/logger.h"
#include "shell/messages.h"

namespace zoka {
namespace {

constexpr std::string_view kResourceFolder = "CSV/";

// Bundle names are lower case. Only ASCII letters change, so the name does
// not depend on the process locale.
std::u16string lowerAscii(std::u16string_view s) {
    std::u16string out(s);
    for (char16_t& c : out)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    return out;
}

// The bundle is asked first, under the lower-case name, while the built-in resources get the name
// as written: Item is looked up as item, then as CSV/Item. The info line marks that the second
// source was used. The result may be null, which both callers test for.
Ref<engine::TextAsset> findAsset(std::u16string_view fileName) {
    if (Ref<engine::Bundle> bundle = LoadedBundles::table())
        if (Ref<engine::TextAsset> asset = bundle->load(utf16ToUtf8(lowerAscii(fileName))))
            return asset;
    std::u16string line(shell::msg::kCsvLoad);
    line.append(fileName).append(shell::msg::kCsvFromResources);
    Logger::LogInfo(line);
    std::string path(kResourceFolder);
    path.append(utf16ToUtf8(fileName));
    return engine::builtInResources().loadText(path);
}

// Calls `f` with each line: a line ends at CR, LF or CR LF, and a final
// line break adds no empty line.
template <class F>
void forEachLine(std::u16string_view text, F f) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = start;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n') ++end;
        f(text.substr(start, end - start));
        if (end < text.size() && text[end] == u'\r' && end + 1 < text.size() &&
            text[end + 1] == u'\n')
            ++end;
        // Steps over the line break. Two breaks in a row hand on an empty line between them, and
        // after the last line `start` reaches or passes the end of the text, which stops the loop.
        start = end + 1;
    }
}

// The cells of a line: double-quote characters dropped, split at every comma.
std::vector<std::u16string> cellsOf(std::u16string_view line, std::size_t expected) {
    // `expected` only sets the space reserved; the line decides how many cells there are. Quotes
    // do not protect a comma: x,"a,b", gives the four cells x, a, b and an empty one.
    std::vector<std::u16string> cells;
    cells.reserve(expected);
    std::size_t start = 0;
    for (;;) {
        // Taking the smaller value turns "not found" into the line's length, so the last cell is
        // cut by the same code as the others.
        const std::size_t end = std::min(line.find(u',', start), line.size());
        const std::u16string_view text = line.substr(start, end - start);
        std::u16string& cell = cells.emplace_back(text);
        if (text.find(u'"') != std::u16string_view::npos) std::erase(cell, u'"');
        if (end == line.size()) return cells;
        start = end + 1;
    }
}

[[noreturn]] void throwDuplicateKey(std::u16string_view key) {
    std::u16string text(shell::msg::kDuplicateKey);
    text.append(key);
    throwError(ErrorKind::Argument, text);
}

}  // namespace

// The shorter constructors repeat their last name in the unused slots. Equal slots find the same
// column, and keyOf() takes a repeated column at the end as a sign that the key has no further
// part.
CsvTable::CsvTable(std::u16string_view fileName, std::u16string_view keyName)
    : CsvTable(fileName, KeyNames{{keyName, keyName, keyName, keyName}}) {}

CsvTable::CsvTable(std::u16string_view fileName, std::u16string_view keyName,
                   std::u16string_view keyName2)
    : CsvTable(fileName, KeyNames{{keyName, keyName2, keyName2, keyName2}}) {}

CsvTable::CsvTable(std::u16string_view fileName, std::u16string_view keyName,
                   std::u16string_view keyName2, std::u16string_view keyName3)
    : CsvTable(fileName, KeyNames{{keyName, keyName2, keyName3, keyName3}}) {}

CsvTable::CsvTable(std::u16string_view fileName, std::u16string_view keyName,
                   std::u16string_view keyName2, std::u16string_view keyName3,
                   std::u16string_view keyName4)
    : CsvTable(fileName, KeyNames{{keyName, keyName2, keyName3, keyName4}}) {}

CsvTable::CsvTable(std::u16string_view fileName, const KeyNames& keys) {
    ReadCSV(fileName, keys);
}

std::u16string CsvTable::LoadString(std::u16string_view fileName) {
    Ref<engine::TextAsset> asset = findAsset(fileName);
    // A missing asset and an empty one look the same to the caller.
    return asset ? asset->text() : std::u16string();
}

void CsvTable::ReadCSV(std::u16string_view fileName, const KeyNames& keys) {
    Ref<engine::TextAsset> asset = findAsset(fileName);
    // A missing asset raises no error; the table just stays empty and lookups find nothing.
    if (!asset) return;
    const std::u16string text = asset->text();
    if (text.empty()) {
        std::u16string line(shell::msg::kCsvLoad);
        line.append(fileName).append(shell::msg::kCsvFirstLineEmpty);
        Logger::LogWarning(line);
        return;
    }
    // Only an estimate for reserving space. It counts the header too, and finds nothing in a text
    // whose lines end in CR alone, where the containers simply grow as needed.
    const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), u'\n'));
    rows_.reserve(lines);
    mData.reserve(lines);
    bool header = true;
    forEachLine(text, [&](std::u16string_view line) {
        if (header) {
            readHeader(line, keys);
            header = false;
        } else {
            readRow(line);
        }
    });
}

void CsvTable::readHeader(std::u16string_view line, const KeyNames& keys) {
    // Slot k of `keys` belongs to entry k here, so one loop can fill all four members. A name that
    // no column carries leaves its index as it was.
    std::int32_t* indexes[4] = {&mKeyIndex, &mKeyIndex2, &mKeyIndex3, &mKeyIndex4};
    const std::vector<std::u16string> names = cellsOf(line, 0);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto column = static_cast<std::int32_t>(i);
        // A column name used twice throws out of the constructor before any row is read.
        if (!mFirstLineData.emplace(names[i], column).second) throwDuplicateKey(names[i]);
        // Goes through all four slots without stopping, because repeated names need the same
        // column more than once. For the header id,name,lang and the keys id and lang the indexes
        // become 0, 2, 2, 2.
        for (int k = 0; k < 4; ++k)
            if (names[i] == keys.names[k]) *indexes[k] = column;
    }
}

// Joins the key cells with underscores. With the indexes 0, 2, 2, 2 the cells 7, x, en give 7_en;
// with 0 in all four slots the key is just 7. The indexes are not checked here, so the row must
// already be known to reach the largest of them, which readRow() sees to.
std::u16string CsvTable::keyOf(const std::vector<std::u16string>& cells) const {
    // The number of parts follows from which columns the names found.
    const auto part = [&](std::int32_t index) -> const std::u16string& {
        return cells[static_cast<std::size_t>(index)];
    };
    if (mKeyIndex == mKeyIndex2 && mKeyIndex2 == mKeyIndex3 && mKeyIndex3 == mKeyIndex4)
        return part(mKeyIndex);
    std::u16string key = part(mKeyIndex);
    key.append(u"_").append(part(mKeyIndex2));
    if (mKeyIndex2 == mKeyIndex3 && mKeyIndex3 == mKeyIndex4) return key;
    key.append(u"_").append(part(mKeyIndex3));
    if (mKeyIndex3 == mKeyIndex4) return key;
    return key.append(u"_").append(part(mKeyIndex4));
}

void CsvTable::readRow(std::u16string_view line) {
    std::vector<std::u16string> cells = cellsOf(line, mFirstLineData.size());
    const std::int32_t last = std::max({mKeyIndex, mKeyIndex2, mKeyIndex3, mKeyIndex4});
    if (cells.size() <= static_cast<std::size_t>(last)) return;
    std::u16string key = keyOf(cells);
    // One lookup decides: the first line of a key keeps its row.
    if (!mData.try_emplace(key, rows_.size()).second) return;
    // The map entry made just above already names this position, so the row has to be appended
    // before anything else touches `rows_`. The key is moved only now, once the lookup is done
    // with it.
    rows_.push_back({std::move(key), std::move(cells)});
}

// Expects a key that is not in the table yet. With a known key the map would keep its old entry,
// and the new row could not be found by key although the key listings would show it. SetString()
// looks first for that reason.
void CsvTable::addRow(std::u16string key, std::vector<std::u16string> cells) {
    mData.emplace(key, rows_.size());
    rows_.push_back({std::move(key), std::move(cells)});
}

// The pointer leads into `rows_`, so it may no longer hold once a setter has added a row.
const std::vector<std::u16string>* CsvTable::row(std::u16string_view key) const {
    const auto it = mData.find(key);
    return it == mData.end() ? nullptr : &rows_[it->second].cells;
}

std::int32_t CsvTable::columnIndex(std::u16string_view column) const {
    const auto it = mFirstLineData.find(column);
    return it == mFirstLineData.end() ? -1 : it->second;
}

// Null covers three cases: an unknown key, an unknown column, and a row with fewer cells than the
// header. The index is tested for being negative before the cast, which would turn -1 into a huge
// number.
const std::u16string* CsvTable::cell(std::u16string_view key, std::u16string_view column) const {
    const std::vector<std::u16string>* cells = row(key);
    const std::int32_t index = columnIndex(column);
    if (!cells || index < 0 || static_cast<std::size_t>(index) >= cells->size()) return nullptr;
    return &(*cells)[static_cast<std::size_t>(index)];
}

std::u16string CsvTable::GetString(std::u16string_view key, std::u16string_view column) const {
    const std::u16string* c = cell(key, column);
    return c ? *c : std::u16string();
}

std::int32_t CsvTable::GetInt(std::u16string_view key, std::u16string_view column) const {
    const std::u16string* c = cell(key, column);
    // An absent cell and an empty one both read as 0, so the caller cannot tell them from a stored
    // 0. Other text goes to the parser, whose errors are passed on.
    return c && !c->empty() ? parseInt32(*c) : 0;
}

// Writes to the second cell whatever the header calls that column, which suits tables of a key and
// a value. Under the header key,value, setting a to 5 makes GetInt() for a and value return 5. An
// unknown key adds a row at the end.
void CsvTable::SetString(std::u16string_view key, std::u16string_view value) {
    if (auto it = mData.find(key); it != mData.end()) {
        std::vector<std::u16string>& cells = rows_[it->second].cells;
        // A row read from a line with a single cell has no second one yet; the cells are widened
        // before the write.
        if (cells.size() < 2) cells.resize(2);
        cells[1] = value;
        return;
    }
    addRow(std::u16string(key), {std::u16string(key), std::u16string(value)});
}

void CsvTable::SetInt(std::u16string_view key, std::int32_t value) {
    SetString(key, formatInteger(value));
}

// Follows row order, with keys added by the setters last. Each key has to read as one integer,
// which a joined key such as 7_2 does not.
std::vector<std::int32_t> CsvTable::GetKeysAsInt() const {
    std::vector<std::int32_t> keys;
    keys.reserve(rows_.size());
    for (const Row& r : rows_) keys.push_back(parseInt32(r.key));
    return keys;
}

std::vector<std::pair<std::int32_t, std::int32_t>> CsvTable::GetKeyPairs() const {
    std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
    std::unordered_set<std::int32_t> seen;
    for (const Row& r : rows_) {
        const std::size_t bar = r.key.find(u'_');
        // Only keys with exactly one underscore count: 7_2 gives the pair 7 and 2, while 7 and
        // 7_2_1 are passed over.
        if (bar == std::u16string::npos || r.key.find(u'_', bar + 1) != std::u16string::npos)
            continue;
        const std::u16string_view key(r.key);
        const std::int32_t a = parseInt32(key.substr(0, bar));
        const std::int32_t b = parseInt32(key.substr(bar + 1));
        // The first number must be unique because the binding hands the pairs on as a map. Keys
        // 7_2 and 7_3 are different rows, yet together they raise the duplicate-key error for 7.
        if (!seen.insert(a).second) throwDuplicateKey(formatInteger(a));
        pairs.emplace_back(a, b);
    }
    return pairs;
}

// ---- Binding ----------------------------------------------------------------------------

namespace {

// The four constructors are told apart by their number of strings, the file name followed by one
// to four key columns. row(), cell() and columnIndex() are not offered, so the host side gets
// copies and no pointers into the table.
void bindCsvTable(TypeBuilder<CsvTable>& b) {
    using S = std::u16string;
    b.ctor([](S f, S k) { return make<CsvTable>(f, k); })
        .ctor([](S f, S k, S k2) { return make<CsvTable>(f, k, k2); })
        .ctor([](S f, S k, S k2, S k3) { return make<CsvTable>(f, k, k2, k3); })
        .ctor([](S f, S k, S k2, S k3, S k4) { return make<CsvTable>(f, k, k2, k3, k4); })
        .staticMethod(u"LoadString", [](S f) { return CsvTable::LoadString(f); })
        .arg(u"fileName")
        .method(u"GetString", [](const CsvTable& t, S k, S c) { return t.GetString(k, c); })
        .args(u"key", u"name")
        .method(u"GetInt", [](const CsvTable& t, S k, S c) { return t.GetInt(k, c); })
        .args(u"key", u"name")
        .method(u"SetString", [](CsvTable& t, S k, S v) { t.SetString(k, v); })
        .args(u"key", u"value")
        .method(u"SetInt", [](CsvTable& t, S k, std::int32_t v) { t.SetInt(k, v); })
        .args(u"key", u"value")
        .method(u"GetKeysAsInt", [](const CsvTable& t) { return hostList(t.GetKeysAsInt()); })
        .returns(hostListType<std::int32_t>())
        .method(u"GetKeyPairs", [](const CsvTable& t) { return hostMap(t.GetKeyPairs()); })
        .returns(hostMapType<std::int32_t, std::int32_t>());
}

}  // namespace

const HostType& CsvTable::staticType() {
    // Described once, on the first call; later calls return the same object, so its address can
    // serve as the type's identity.
    static const HostType type = describe<CsvTable>(u"", u"CsvTable", &bindCsvTable);
    return type;
}

ZOKA_DESCRIBE_AT_START(CsvTable::staticType())

}  // namespace zoka
