// CSV tables over any text, read from the table bundle with one to four key
// columns. A table loads or refuses its header with a script error (a column
// named twice); its lookups give cells, defaults or a format error.

#include <array>
#include <string>

#include "core/exception.h"
#include "engine/bundle.h"
#include "shell/csv_table.h"
#include "shell/loaded_bundles.h"
#include "tests/fuzz/fuzz_support.h"

using namespace zoka;

namespace {

Ref<CsvTable> table(int keys) {
    switch (keys) {
        case 1:
            return make<CsvTable>(u"fuzz", u"id");
        case 2:
            return make<CsvTable>(u"fuzz", u"id", u"sub");
        case 3:
            return make<CsvTable>(u"fuzz", u"id", u"sub", u"lv");
        default:
            return make<CsvTable>(u"fuzz", u"id", u"sub", u"lv", u"ex");
    }
}

// Lookups and changes that may meet a cell that is not a number.
template <class F>
void mayRefuse(F f) {
    try {
        f();
    } catch (const HostError& e) {
        ZOKA_FUZZ_CHECK(e.is(ErrorKind::Format) || e.is(ErrorKind::Overflow) ||
                        e.is(ErrorKind::Argument));
    }
}

// The cell of `key` under `column` as the row holds it.
std::u16string cellOf(const CsvTable& t, std::u16string_view key, std::u16string_view column) {
    const std::vector<std::u16string>* row = t.row(key);
    const std::int32_t i = t.columnIndex(column);
    if (!row || i < 0 || static_cast<std::size_t>(i) >= row->size()) return {};
    return (*row)[static_cast<std::size_t>(i)];
}

void exercise(CsvTable& t) {
    mayRefuse([&] { (void)t.GetKeysAsInt(); });
    mayRefuse([&] { (void)t.GetKeyPairs(); });
    const std::array<std::u16string, 3> keys = {u"1", u"1_2", u""};
    for (const std::u16string& key : keys) {
        ZOKA_FUZZ_CHECK(t.GetString(key, u"sub") == cellOf(t, key, u"sub"));
        mayRefuse([&] { (void)t.GetInt(key, u"lv"); });
        const bool had = t.row(key) != nullptr;
        const std::size_t rows = t.rowCount();
        t.SetString(key, u"v");
        const std::vector<std::u16string>* row = t.row(key);
        ZOKA_FUZZ_CHECK(row != nullptr && row->size() >= 2 && (*row)[1] == u"v");
        ZOKA_FUZZ_CHECK(t.rowCount() == rows + (had ? 0 : 1));
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::dropEngineLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::BundleWriter w;
    w.add("fuzz", engine::AssetType::Text, fuzz::bytes(data, size));
    LoadedBundles::exchangeTable(engine::Bundle::openBytes(w.bytes()));
    for (int keys = 1; keys <= 4; ++keys) {
        Ref<CsvTable> t;
        try {
            t = table(keys);
        } catch (const HostError& e) {
            ZOKA_FUZZ_CHECK(e.is(ErrorKind::Argument));  // a column named twice
            continue;
        }
        exercise(*t);
    }
    LoadedBundles::exchangeTable(nullptr);
    return 0;
}
