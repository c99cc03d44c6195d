/*
 * Wraps a hash table of server data in an object with typed reads and writes, and keeps a
 * process-wide registry of such objects by id text. CreateOrUpdate merges a table into the
 * registered object of the same id and class, or registers a new one. The accessors go through
 * find and store, which wrap the name as a text key for mData; many first translate it through
 * GlobalData, so a getter and its setter must use the same mapping. mData is set by every
 * constructor, and the accessors rely on that.
 */
#include "host/dyn_net_object.h"

#include <mutex>
#include <utility>

#include "core/binder.h"
#include "core/comparer.h"
#include "core/lib_convert.h"
#include "core/number_text.h"
#include "core/reflection.h"
#include "core/text_compare.h"
#include "host/detail/script_keys.h"
#include "host/messages.h"
#include "shell/global_data.h"
#include "shell/json_ex.h"
#include "shell/logger.h"
#include "shell/text_map.h"

namespace zoka {
namespace {

constexpr std::u16string_view kRpcNetIdKey = u"RPCNetID";
constexpr std::u16string_view kClassIdKey = u"ClassID";
constexpr std::u16string_view kPrcMaskKey = u"PRCMask";
constexpr std::u16string_view kSortNameKey = u"SortName";

Var textVar(std::u16string_view s) {
    return Var(String::make(std::u16string(s)));
}

// A text value as the platform's cast to string reads it: none is null,
// anything but a text an invalid cast.
Ref<String> asText(const Var& v) {
    if (v.isNone()) return {};
    if (auto* s = v.as<String>()) return Ref<String>(s);
    throwError(ErrorKind::InvalidCast);
}

std::int32_t toInt(const Var& v) {
    return lib::convertScalar(v, Kind::Int32).asInt32();
}

std::uint32_t toUInt32(const Var& v) {
    return static_cast<std::uint32_t>(lib::convertScalar(v, Kind::UInt32).asUnsigned());
}

// Two different errors: a null table is a null reference, a dictionary of another kind a failed
// conversion.
const Dictionary& hashtableOf(const Ref<Dictionary>& ht) {
    if (!ht) throwError(ErrorKind::NullReference);
    if (!ht->isHashtable()) throwCannotConvert(Var(ht), Dictionary::hashtableType());
    return *ht;
}

// The copy is shallow: a nested table is held by reference and so shared by both. The result is a
// hashtable whatever kind the source is.
Ref<Dictionary> copyOf(const Dictionary& source) {
    Ref<Dictionary> copy = Dictionary::makeHashtable();
    copy->reserve(source.size());
    source.forEach([&copy](const Var& key, const Var& value) { copy->set(key, value); });
    return copy;
}

// The whole seconds from now to the Unix time `t` on the server's clock.
std::int32_t secondsUntil(std::uint32_t t) {
    return GlobalData::SecondsBetween(t, *DateTime::now());
}

// `text` split at every `separator`, empty pieces kept.
std::vector<std::u16string_view> split(std::u16string_view text, char16_t separator) {
    std::vector<std::u16string_view> pieces;
    std::size_t start = 0;
    // Runs to size() inclusive so that the end closes the last piece. "1,,2" gives "1", "" and
    // "2"; an empty text gives one empty piece. The pieces are views, so the text must outlive
    // them.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != separator) continue;
        pieces.push_back(text.substr(start, i - start));
        start = i + 1;
    }
    return pieces;
}

Ref<List> intListOf(std::u16string_view text) {
    Ref<List> list = List::make(*types::scalar(Kind::Int32));
    for (std::u16string_view piece : split(text, u','))
        list->add(Var(parseNumber<std::int32_t>(piece)));
    return list;
}

// The registry: objects by RPCNetID text.
struct Registry {
    std::mutex mutex;
    TextMap<Ref<DynNetObject>> byId;
};

Registry& registry() {
    // Never destroyed, so code that still runs while the process exits can use it.
    static auto& r = *new Registry();
    return r;
}

}  // namespace

// ---- Construction and registry ------------------------------------------------------------

DynNetObject::DynNetObject() : RPCNetID(String::make(u"0,0")), mData(Dictionary::makeHashtable()) {}

// Keeps the given table itself, without a copy: a later store through this object changes the
// caller's table too.
DynNetObject::DynNetObject(Ref<Dictionary> ht) {
    const Dictionary& table = hashtableOf(ht);
    // Without the entry RPCNetID keeps its initial value; an id that is not a text is an invalid
    // cast.
    if (const std::optional<Var> id = table.find(textVar(kRpcNetIdKey))) RPCNetID = asText(*id);
    if (const std::optional<Var> cls = table.find(textVar(kClassIdKey))) ClassID = toInt(*cls);
    mData = std::move(ht);
}

// The identity is not read from the JSON: RPCNetID stays "0,0" even if the table has an entry of
// that name, and ClassID keeps its initial value.
DynNetObject::DynNetObject(const Ref<String>& json) : RPCNetID(String::make(u"0,0")) {
    Var tree = JsonEx::decode(json);
    auto* table = tree.as<Dictionary>();
    if (table && table->isHashtable()) {
        mData = Ref<Dictionary>(table);
        return;
    }
    // Every accessor reads the table: an empty one keeps them working.
    Logger::LogWarning(host::msg::kObjectNotATable);
    mData = Dictionary::makeHashtable();
}

Ref<DynNetObject> DynNetObject::CreateOrUpdate(const Ref<Dictionary>& ht, bool bCreate) {
    // 1. Not registered at all.
    if (!bCreate) return make<DynNetObject>(ht);
    // 2. The id; none or an empty one registers nothing.
    const Dictionary& table = hashtableOf(ht);
    const std::optional<Var> idValue = table.find(textVar(kRpcNetIdKey));
    const Ref<String> id = idValue ? asText(*idValue) : Ref<String>();
    if (!id || id->view().empty()) return {};
    // 3. The class.
    const std::optional<Var> cls = table.find(textVar(kClassIdKey));
    const std::int32_t classId = cls ? toInt(*cls) : 0;
    // 4. The same id and class: the registered object takes the update.
    // Objects leave the map under the lock but are let go after it.
    Registry& r = registry();
    Ref<DynNetObject> known;
    Ref<DynNetObject> replaced;
    {
        std::lock_guard lock(r.mutex);
        if (auto it = r.byId.find(id->view()); it != r.byId.end()) {
            // With the same class, holders of the object see the new values through it. With
            // another class, the old object leaves the registry but stays with its holders, and a
            // new one is made below: an id registered as class 2 is replaced by a table of class
            // 3.
            if (it->second->ClassID == classId) {
                known = it->second;
            } else {
                replaced = std::move(it->second);
                r.byId.erase(it);
            }
        }
    }
    if (known) {
        // Runs after the mutex is released; known keeps the object alive if another thread deletes
        // its entry meanwhile.
        known->Merge(ht);
        return known;
    }
    // 5. A new object under the id.
    Ref<DynNetObject> made = make<DynNetObject>(ht);
    Ref<DynNetObject> previous;  // registered meanwhile by another thread
    std::lock_guard lock(r.mutex);
    // exchange puts the new object in and moves any other one out to previous, which was declared
    // before the lock and so is destroyed after the unlock.
    previous = std::exchange(r.byId[id->text()], made);
    return made;
}

// Goes by id text, not by identity: whichever object is registered under that id leaves, even if
// it is not dno. A null object or id does nothing.
void DynNetObject::Delete(const Ref<DynNetObject>& dno) {
    if (!dno || !dno->RPCNetID) return;
    Registry& r = registry();
    // Declared before the lock, so if this is the last reference, the object is destroyed after
    // the mutex is released.
    Ref<DynNetObject> removed;
    std::lock_guard lock(r.mutex);
    if (auto it = r.byId.find(dno->RPCNetID->view()); it != r.byId.end()) {
        removed = std::move(it->second);
        r.byId.erase(it);
    }
}

void DynNetObject::ClearAll() {
    // Takes the whole map in one swap; locals die in reverse order, so the objects are released
    // once the mutex is free.
    TextMap<Ref<DynNetObject>> removed;
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    removed.swap(r.byId);
}

// Replaces the table by a copy. ClassID and RPCNetID stay as they were, even if the new table has
// other entries for them.
void DynNetObject::SetData(const Ref<Dictionary>& ht) {
    if (!ht) throwArgumentError(ErrorKind::ArgumentNull, {}, u"d");
    mData = copyOf(*ht);
}

// Adds and overwrites but never removes: {a=1, b=2} merged with {b=3, c=4} gives {a=1, b=3, c=4}.
// The ClassID and RPCNetID members are left alone.
void DynNetObject::Merge(const Ref<Dictionary>& ht) {
    if (!ht) throwError(ErrorKind::NullReference);
    ht->forEach([this](const Var& key, const Var& value) { mData->set(key, value); });
}

Ref<DynNetObject> DynNetObject::Clone() const {
    Ref<DynNetObject> copy = make<DynNetObject>();
    copy->ClassID = ClassID;
    // The copy is not registered, and the changed id keeps Delete on it from hitting the
    // original's entry.
    copy->RPCNetID = String::make(u"clone");
    copy->mData = copyOf(*mData);
    return copy;
}

// An empty result means there is no entry; an entry whose value is none comes back as a value. The
// getters' defaults depend on this difference.
std::optional<Var> DynNetObject::find(std::u16string_view name) const {
    return mData->find(textVar(name));
}

void DynNetObject::store(std::u16string_view name, Var value) {
    mData->set(textVar(name), std::move(value));
}

// ---- Typed accessors ----------------------------------------------------------------------

std::int32_t DynNetObject::GetInt(std::u16string_view key, std::int32_t iDefault) const {
    const std::optional<Var> v = find(GlobalData::MapIntName(key));
    return v ? toInt(*v) : iDefault;
}

void DynNetObject::SetInt(std::u16string_view key, std::int32_t v) {
    store(GlobalData::MapIntName(key), Var(v));
}

// strDefault stands in for a missing entry only; an entry holding none gives null, and one holding
// a number an invalid cast.
Ref<String> DynNetObject::GetString(std::u16string_view key, const Ref<String>& strDefault) const {
    const std::optional<Var> v = find(GlobalData::MapStringName(key));
    return v ? asText(*v) : strDefault;
}

void DynNetObject::SetString(std::u16string_view key, const Ref<String>& v) {
    store(GlobalData::MapStringName(key), Var(v));
}

float DynNetObject::GetFloat(std::u16string_view key, float fDefault) const {
    const std::optional<Var> v = find(GlobalData::MapFloatName(key));
    return v ? lib::convertScalar(*v, Kind::Single).asSingle() : fDefault;
}

void DynNetObject::SetFloat(std::u16string_view key, float v) {
    store(GlobalData::MapFloatName(key), Var(v));
}

Var DynNetObject::GetObject(std::u16string_view key, const Var& oDefault) const {
    const std::optional<Var> v = find(GlobalData::MapObjectName(key));
    return v ? *v : oDefault;
}

void DynNetObject::SetObject(std::u16string_view key, const Var& v) {
    store(GlobalData::MapObjectName(key), v);
}

// Reads pairs such as "1,10 2,20" into {1=10, 2=20}. strDefault is parsed the same way when the
// entry is missing.
Ref<Dictionary> DynNetObject::getDictionary(std::u16string_view key,
                                            const Ref<String>& strDefault) const {
    const HostType& intType = *types::scalar(Kind::Int32);
    Ref<Dictionary> map = Dictionary::make(intType, intType);
    const Ref<String> s = GetString(key, strDefault);
    if (!s || s->view().empty()) return map;
    for (std::u16string_view piece : split(s->view(), u' ')) {
        const std::vector<std::u16string_view> parts = split(piece, u',');
        // Drops what is not a pair, such as the empty piece between two spaces, which splits into
        // one part.
        if (parts.size() != 2) continue;
        const Var k(parseNumber<std::int32_t>(parts[0]));
        const Var v(parseNumber<std::int32_t>(parts[1]));
        // The first pair of a key wins: "1,5 1,7" keeps 5.
        if (!map->containsKey(k)) map->set(k, v);
    }
    return map;
}

Ref<List> DynNetObject::getList(std::u16string_view key, const Ref<String>& strDefault) const {
    const Ref<String> s = GetString(key, strDefault);
    // Returns before the split, because an empty text would give one empty piece, which would be
    // parsed as a number.
    if (!s || s->view().empty()) return List::make(*types::scalar(Kind::Int32));
    return intListOf(s->view());
}

// ---- Times ------------------------------------------------------------------------------------

std::int32_t DynNetObject::GetTimeLeft(std::u16string_view key, std::int32_t iDefault) const {
    const std::optional<Var> v = find(key);
    return v ? secondsUntil(toUInt32(*v)) : iDefault;
}

Ref<DateTime> DynNetObject::GetDateTime(std::u16string_view key) const {
    const std::optional<Var> v = find(key);
    // A missing entry reads as the current time, so the caller cannot tell it from a stored time
    // of now.
    if (!v) return DateTime::now();
    return DateTime::make(GlobalData::UnixTimeToDateTime(toUInt32(*v)), dates::DateKind::Local);
}

// ---- Masks --------------------------------------------------------------------------------

std::uint32_t DynNetObject::mask32(std::u16string_view key) const {
    // Dereferences the result of find, so the caller must have checked that the entry exists. The
    // same holds for mask64.
    return toUInt32(*find(key));
}

std::uint64_t DynNetObject::mask64(std::u16string_view key) const {
    return lib::convertScalar(*find(key), Kind::UInt64).asUnsigned();
}

bool DynNetObject::GetMask(std::u16string_view key, std::int32_t bit, bool bDefault) const {
    if (!find(key)) return bDefault;
    // The shift count wraps within the word: bit 35 reads bit 3. Without the & 31, a shift by 32
    // or more would be undefined.
    return (mask32(key) >> (bit & 31)) & 1u;
}

// Clearing a bit of a missing entry stores nothing, so GetMask goes on returning its caller's
// default. For bit 3 the mask is 8: setting turns 5 into 13, clearing turns 13 back into 5.
void DynNetObject::SetMask(std::u16string_view key, std::int32_t bit, bool b) {
    const std::uint32_t m = 1u << (bit & 31);
    if (find(key))
        store(key, Var(b ? mask32(key) | m : mask32(key) & ~m));
    else if (b)
        store(key, Var(m));
}

bool DynNetObject::GetMask64(std::u16string_view key, std::int32_t bit, bool bDefault) const {
    if (!find(key)) return bDefault;
    return (mask64(key) >> (bit & 63)) & 1u;
}

void DynNetObject::SetMask64(std::u16string_view key, std::int32_t bit, bool b) {
    // The one being shifted has to be 64 bits wide; shifting 1u by 32 or more is undefined.
    const std::uint64_t m = std::uint64_t{1} << (bit & 63);
    if (find(key))
        store(key, Var(b ? mask64(key) | m : mask64(key) & ~m));
    else if (b)
        store(key, Var(m));
}

namespace {

// The entry of a bit spread over words of 63 bits: key + word number from 1.
std::u16string wordKey(std::u16string_view key, std::int32_t bit) {
    // Bits 0 to 62 go to word 1 and bit 63 starts word 2. Bit 130 is in word 130 / 63 + 1 = 3, so
    // key "m" becomes "m3".
    return std::u16string(key) + formatInteger(bit / 63 + 1);
}

}  // namespace

bool DynNetObject::GetMaskEx(std::u16string_view key, std::int32_t bit, bool bDefault) const {
    // The place inside the word is the remainder: bit 130 is bit 130 - 126 = 4 of word 3.
    // GetMaskEx and SetMaskEx must split a bit alike.
    return GetMask64(wordKey(key, bit), bit % 63, bDefault);
}

void DynNetObject::SetMaskEx(std::u16string_view key, std::int32_t bit, bool b) {
    SetMask64(wordKey(key, bit), bit % 63, b);
}

// ---- Nested tables ------------------------------------------------------------------------

Ref<Dictionary> DynNetObject::nestedTable(std::u16string_view key) const {
    const std::optional<Var> v = find(key);
    // Missing and null entries both read as no table; a value of another kind is an error rather
    // than a default.
    if (!v || v->isNone()) return {};
    auto* table = v->as<Dictionary>();
    if (!table || !table->isHashtable()) throwError(ErrorKind::InvalidCast);
    return Ref<Dictionary>(table);
}

// oDefault covers a missing outer entry and a missing inner one; an inner value of none is
// returned as it is.
Var DynNetObject::GetMapObject(std::u16string_view key, std::u16string_view key2,
                               const Var& oDefault) const {
    const Ref<Dictionary> table = nestedTable(key);
    if (!table) return oDefault;
    const std::optional<Var> v = table->find(textVar(key2));
    return v ? *v : oDefault;
}

void DynNetObject::SetMapObject(std::u16string_view key, std::u16string_view key2, const Var& v) {
    Ref<Dictionary> table = nestedTable(key);
    if (!table) {
        table = Dictionary::makeHashtable();
        // The entry refers to this same dictionary, so the inner value set below shows up in the
        // stored table.
        store(key, Var(table));
    }
    table->set(textVar(key2), v);
}

std::int32_t DynNetObject::GetMapInt(std::u16string_view key, std::u16string_view key2,
                                     std::int32_t iDefault) const {
    // Passing an empty Var as the default makes a missing value and a stored none look alike, and
    // both then give iDefault.
    const Var v = GetMapObject(GlobalData::MapMapIntName(key), key2, Var());
    return v.isNone() ? iDefault : toInt(v);
}

void DynNetObject::SetMapInt(std::u16string_view key, std::u16string_view key2, std::int32_t v) {
    SetMapObject(GlobalData::MapMapIntName(key), key2, Var(v));
}

bool DynNetObject::getBoolMapInKey(std::u16string_view key, std::u16string_view key2) const {
    // Tests presence, not truth: a stored 0 gives true, while a missing value or none gives false.
    return !GetMapObject(GlobalData::MapMapIntName(key), key2, Var()).isNone();
}

std::int32_t DynNetObject::GetMapTimeLeft(std::u16string_view key, std::u16string_view key2,
                                          std::int32_t iDefault) const {
    // The key passes through two mappings, MapMapTimeName here and MapMapIntName inside GetMapInt.
    // A missing time reads as 0, so it leads to iDefault just as stored zero and negative values
    // do.
    const std::int32_t t = GetMapInt(GlobalData::MapMapTimeName(key), key2, 0);
    return t <= 0 ? iDefault : secondsUntil(static_cast<std::uint32_t>(t));
}

Ref<String> DynNetObject::GetMapString(std::u16string_view key, std::u16string_view key2,
                                       const Ref<String>& strDefault) const {
    // The key is not mapped, as in SetMapString. A value that is no text is turned into one by
    // textOf, where GetString would raise an invalid cast.
    const Var v = GetMapObject(key, key2, Var());
    return v.isNone() ? strDefault : reflect::textOf(v);
}

void DynNetObject::SetMapString(std::u16string_view key, std::u16string_view key2,
                                const Ref<String>& v) {
    SetMapObject(key, key2, Var(v));
}

// ---- "PRCMask" ----------------------------------------------------------------------------

Ref<String> DynNetObject::prcMaskText() const {
    // A missing entry and a null one both raise a null-reference error, so callers may use the
    // result unchecked.
    const std::optional<Var> v = find(kPrcMaskKey);
    Ref<String> text = v ? asText(*v) : Ref<String>();
    if (!text) throwError(ErrorKind::NullReference);
    return text;
}

Ref<List> DynNetObject::GetPRCMaskList() const {
    return intListOf(prcMaskText()->view());
}

bool DynNetObject::HasPRCMask(std::int32_t mask) const {
    // Compares texts, piece by whole piece: in "15,7" mask 7 is found and 5 is not, and a piece
    // "07" would not match 7.
    const std::u16string wanted = formatInteger(mask);
    for (std::u16string_view piece : split(prcMaskText()->view(), u','))
        if (piece == wanted) return true;
    return false;
}

// ---- Dump and sorting ---------------------------------------------------------------------

Ref<String> DynNetObject::ObjectToString(const Var& value) {
    if (value.isNone()) return {};
    const HostType& intType = *types::scalar(Kind::Int32);
    std::u16string out;
    // Wants exactly a list of ints, because the items are read straight through asInt32. Items 1,
    // 2, 3 give "1,2,3", the form getList reads.
    if (auto* list = value.as<List>(); list && &list->hostType() == &List::typeOf(intType)) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            if (i) out += u',';
            out += formatInteger(list->item(i).asInt32());
        }
        return String::make(std::move(out));
    }
    if (auto* map = value.as<Dictionary>();
        map && &map->hostType() == &Dictionary::typeOf(intType, intType)) {
        // Writes "key,value" pairs with a space between, such as "1,10 2,20", which getDictionary
        // can parse.
        map->forEach([&out](const Var& key, const Var& value) {
            if (!out.empty()) out += u' ';
            out += formatInteger(key.asInt32()) + u"," + formatInteger(value.asInt32());
        });
        return String::make(std::move(out));
    }
    return reflect::textOf(value);
}

// Writes one bracket per entry in the order forEach visits them, such as
// "[ClassID=3][SortName=x]"; a null value gives "[key=]".
std::u16string DynNetObject::DumpText() const {
    std::u16string out;
    mData->forEach([&out](const Var& key, const Var& value) {
        out += u'[';
        out += reflect::textOf(key)->view();
        out += u'=';
        if (Ref<String> text = ObjectToString(value)) out += text->view();
        out += u']';
    });
    return out;
}

void DynNetObject::Dump(std::int32_t logLevel) const {
    const std::u16string text = DumpText();
    // 0 and 1 pick info and warning; every other level, negative ones included, logs as an error.
    if (logLevel == 0)
        Logger::LogInfo(text);
    else if (logLevel == 1)
        Logger::LogWarning(text);
    else
        Logger::LogError(text);
}

namespace {

// By "SortName", ascending or (the two swapped) descending.
class SortNameComparer final : public VarComparer {
public:
    explicit SortNameComparer(bool descending) : descending_(descending) {}
    int compare(const Var& a, const Var& b) const override {
        // Swapping the arguments reverses the whole order, so null names, first when ascending,
        // come last when descending.
        const Var& first = descending_ ? b : a;
        const Var& second = descending_ ? a : b;
        const Ref<String> x = sortName(first);
        const Ref<String> y = sortName(second);
        // A null name sorts before every text, as the platform compares them.
        if (!x || !y) return x ? 1 : y ? -1 : 0;
        return text::compareCulture(x->view(), y->view());
    }

private:
    static Ref<String> sortName(const Var& v) {
        const auto* o = v.as<DynNetObject>();
        if (!o) throwError(ErrorKind::NullReference);
        // A missing name counts as empty text, while an entry holding none stays null and takes
        // the null rule in compare.
        return o->GetString(kSortNameKey, String::make(u""));
    }
    bool descending_;
};

void sortByName(const Ref<List>& list, bool descending) {
    if (!list) throwError(ErrorKind::NullReference);
    // Sorts a copy and writes it back at the end, so an error raised while comparing leaves the
    // list unchanged.
    std::vector<Var> items = list->copyItems();
    sortRange(items, 0, items.size(), SortNameComparer(descending));
    for (std::size_t i = 0; i < items.size(); ++i)
        list->set(static_cast<std::int64_t>(i), std::move(items[i]));
}

}  // namespace

void DynNetObject::SortListByNameASC(const Ref<List>& list) {
    sortByName(list, false);
}

void DynNetObject::SortListByNameDESC(const Ref<List>& list) {
    sortByName(list, true);
}

void DynNetObject::visitRefs(RefVisitor& v) const {
    v.visit(Ref<Object>(RPCNetID));
    v.visit(Ref<Object>(mData));
}

// ---- Binding ------------------------------------------------------------------------------

namespace {

using host::detail::keyOf;
using O = DynNetObject;
using K = const Ref<String>&;
using T = Ref<String>;

// Makes int and text keys meet: 42 becomes "42", so both overloads reach the same entry.
std::u16string keyText(std::int32_t key2) {
    return formatInteger(key2);
}

// Tables are hash tables and lists of objects List<DynNetObject>, as the
// platform's signatures say; the C++ classes serve every instance.
const HostType& hashtable() {
    return Dictionary::hashtableType();
}
const HostType& intType() {
    return *types::scalar(Kind::Int32);
}

void bindConstruction(TypeBuilder<O>& b) {
    const HostType& objects = List::typeOf(DynNetObject::staticType());
    b.ctor<>()
        .ctor([](Ref<Dictionary> ht) { return make<O>(std::move(ht)); })
        .params({&hashtable()})
        .ctor([](T json) { return make<O>(json); })
        .field(u"ClassID", &O::ClassID)
        .field(u"RPCNetID", &O::RPCNetID)
        .staticMethod(u"CreateOrUpdate", &O::CreateOrUpdate)
        .params({&hashtable()})
        .staticMethod(u"Delete", &O::Delete)
        .staticMethod(u"ClearAll", &O::ClearAll)
        .method(u"SetData", &O::SetData)
        .params({&hashtable()})
        .method(u"Merge", &O::Merge)
        .params({&hashtable()})
        .method(u"Clone", &O::Clone)
        .method(u"Dump", &O::Dump)
        .staticMethod(u"SortListByNameASC", &O::SortListByNameASC)
        .params({&objects})
        .staticMethod(u"SortListByNameDESC", &O::SortListByNameDESC)
        .params({&objects});
}

// The lambdas pass the script's key through keyOf, so a null key is refused before the object is
// touched.
void bindValues(TypeBuilder<O>& b) {
    b.method(u"GetInt", [](const O& o, K k, std::int32_t d) { return o.GetInt(keyOf(k), d); })
        .method(u"SetInt", [](O& o, K k, std::int32_t v) { o.SetInt(keyOf(k), v); })
        .method(u"GetString", [](const O& o, K k, T d) { return o.GetString(keyOf(k), d); })
        .method(u"SetString", [](O& o, K k, T v) { o.SetString(keyOf(k), v); })
        .method(u"GetFloat", [](const O& o, K k, float d) { return o.GetFloat(keyOf(k), d); })
        .method(u"SetFloat", [](O& o, K k, float v) { o.SetFloat(keyOf(k), v); })
        .method(u"GetObject", [](const O& o, K k, Var d) { return o.GetObject(keyOf(k), d); })
        .method(u"SetObject", [](O& o, K k, Var v) { o.SetObject(keyOf(k), v); })
        .method(u"getDictionary", [](const O& o, K k, T d) { return o.getDictionary(keyOf(k), d); })
        .returns(Dictionary::typeOf(intType(), intType()))
        .method(u"getList", [](const O& o, K k, T d) { return o.getList(keyOf(k), d); })
        .returns(List::typeOf(intType()))
        .method(u"GetTimeLeft",
                [](const O& o, K k, std::int32_t d) { return o.GetTimeLeft(keyOf(k), d); })
        .method(u"GetDateTime", [](const O& o, K k) { return o.GetDateTime(keyOf(k)); })
        .method(u"GetPRCMaskList", &O::GetPRCMaskList)
        .returns(List::typeOf(intType()))
        .method(u"HasPRCMask", &O::HasPRCMask);
}

void bindMasks(TypeBuilder<O>& b) {
    using I = std::int32_t;
    b.method(u"GetMask", [](const O& o, K k, I bit, bool d) { return o.GetMask(keyOf(k), bit, d); })
        .method(u"SetMask", [](O& o, K k, I bit, bool v) { o.SetMask(keyOf(k), bit, v); })
        .method(u"GetMask64",
                [](const O& o, K k, I bit, bool d) { return o.GetMask64(keyOf(k), bit, d); })
        .method(u"SetMask64", [](O& o, K k, I bit, bool v) { o.SetMask64(keyOf(k), bit, v); })
        .method(u"GetMaskEx",
                [](const O& o, K k, I bit, bool d) { return o.GetMaskEx(keyOf(k), bit, d); })
        .method(u"SetMaskEx", [](O& o, K k, I bit, bool v) { o.SetMaskEx(keyOf(k), bit, v); });
}

// Each nested-table member takes key2 as a text or as an int.
void bindNested(TypeBuilder<O>& b) {
    using I = std::int32_t;
    // Where both forms exist, the int overload turns key2 into text with keyText. getBoolMapInKey
    // is bound for a text key2 alone.
    b.method(u"GetMapObject",
             [](const O& o, K k, K k2, Var d) { return o.GetMapObject(keyOf(k), keyOf(k2), d); })
        .method(u"GetMapObject", [](const O& o, K k, I k2,
                                    Var d) { return o.GetMapObject(keyOf(k), keyText(k2), d); })
        .method(u"SetMapObject",
                [](O& o, K k, K k2, Var v) { o.SetMapObject(keyOf(k), keyOf(k2), v); })
        .method(u"SetMapObject",
                [](O& o, K k, I k2, Var v) { o.SetMapObject(keyOf(k), keyText(k2), v); })
        .method(u"GetMapInt",
                [](const O& o, K k, K k2, I d) { return o.GetMapInt(keyOf(k), keyOf(k2), d); })
        .method(u"GetMapInt",
                [](const O& o, K k, I k2, I d) { return o.GetMapInt(keyOf(k), keyText(k2), d); })
        .method(u"SetMapInt", [](O& o, K k, K k2, I v) { o.SetMapInt(keyOf(k), keyOf(k2), v); })
        .method(u"SetMapInt", [](O& o, K k, I k2, I v) { o.SetMapInt(keyOf(k), keyText(k2), v); })
        .method(u"getBoolMapInKey",
                [](const O& o, K k, K k2) { return o.getBoolMapInKey(keyOf(k), keyOf(k2)); })
        .method(u"GetMapTimeLeft",
                [](const O& o, K k, K k2, I d) { return o.GetMapTimeLeft(keyOf(k), keyOf(k2), d); })
        .method(u"GetMapTimeLeft", [](const O& o, K k, I k2,
                                      I d) { return o.GetMapTimeLeft(keyOf(k), keyText(k2), d); })
        .method(u"GetMapString",
                [](const O& o, K k, K k2, T d) { return o.GetMapString(keyOf(k), keyOf(k2), d); })
        .method(u"GetMapString",
                [](const O& o, K k, I k2, T d) { return o.GetMapString(keyOf(k), keyText(k2), d); })
        .method(u"SetMapString",
                [](O& o, K k, K k2, T v) { o.SetMapString(keyOf(k), keyOf(k2), v); })
        .method(u"SetMapString",
                [](O& o, K k, I k2, T v) { o.SetMapString(keyOf(k), keyText(k2), v); });
}

}  // namespace

const HostType& DynNetObject::staticType() {
    static const HostType type = describe<O>(u"", u"DynNetObject", [](TypeBuilder<O>& b) {
        bindConstruction(b);
        bindValues(b);
        bindMasks(b);
        bindNested(b);
    });
    return type;
}

ZOKA_DESCRIBE_AT_START(DynNetObject::staticType())

}  // namespace zoka
