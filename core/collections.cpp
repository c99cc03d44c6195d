/*
 * Describes the list, dictionary and key-value types to the reflection layer and implements their
 * storage. A collection picks its storage from its element types: raw bits beside a Kind where a
 * type is plain, Var cells otherwise. When a value does not fit the raw cells, keepVars turns the
 * contents into Vars and the operation goes on there. The bound members come in a full form, which
 * checks and throws, and for some a fast form, which answers false when it cannot do the work.
 * Enumerators remember the collection's version and refuse to go on once it has changed.
 */
#include "core/collections.h"

#include "core/array.h"
#include "core/binder.h"
#include "core/enumerator_object.h"
#include "core/integer_reads.h"
#include "core/list_ops.h"
#include "core/messages.h"
#include "core/reflection.h"
#include "core/system_delegates.h"

namespace zoka {
namespace {

// The type parameters, asked for when used: binding blocks may run during
// another file's static initialisation.
const HostType* T0() {
    return &HostType::typeParameter(0);
}
const HostType* T1() {
    return &HostType::typeParameter(1);
}

// List<T> and ArrayList word a bad insertion index differently.

// Keys or values of `d` as a new list (an ArrayList for a hash table).
Ref<List> listOf(const Dictionary& d, const HostType& element, std::vector<Var> items) {
    // `items` is taken by value so that its Vars can be moved into the list instead of copied
    // again.
    Ref<List> l = d.isHashtable() ? List::makeArrayList() : List::make(element);
    for (Var& v : items) l->add(std::move(v));
    return l;
}

Ref<Array> toArray(const List& l) {
    // The array gets the list's own element type, so an ArrayList gives an array of object. An
    // empty list gives an array of length zero.
    Ref<Array> a = Array::make(l.elementType(), l.size());
    for (std::size_t i = 0; i < l.size(); ++i) a->set(static_cast<std::int64_t>(i), l.item(i));
    return a;
}

// The bound indexers and additions, and their fast forms for collections
// keeping plain bits.
constexpr auto listGet = [](const List& l, std::int32_t i) { return l.at(i); };
constexpr auto dictionaryGet = [](const Dictionary& d, const Var& k) { return d.get(k); };
constexpr auto dictionarySet = [](Dictionary& d, const Var& k, Var v) { d.set(k, std::move(v)); };

// False means that nothing was read and `out` is as before; the fast form itself does not throw
// for a bad index.
bool plainListGet(const List& l, std::span<const Var* const> args, Var& out) {
    return l.plainAt(*args[0], out);
}
// The unnamed last parameter is the result slot, left alone because this form produces no value.
bool plainListAdd(List& l, std::span<const Var* const> args, Var&) {
    return l.plainAdd(*args[0]);
}
bool plainDictionaryGet(const Dictionary& d, std::span<const Var* const> args, Var& out) {
    return d.plainGet(*args[0], out);
}
bool plainDictionarySet(Dictionary& d, std::span<const Var* const> args, Var&) {
    return d.plainSet(*args[0], *args[1]);
}
// Both numbers arrive as 64-bit integers. The two unnamed outputs stay unwritten, since a set has
// no result.
bool integerDictionarySet(Dictionary& d, const std::int64_t* args, std::int64_t&, bool&) {
    return d.integerSet(args[0], args[1]);
}

// Members shared by List<T> and ArrayList; `element` is T or object.
void bindListCommon(TypeBuilder<List>& b, const HostType* element) {
    const HostType* index = &hostTypeFor<std::int32_t>();
    // The new list takes the declaring type of the method called, not the generic definition,
    // because the List constructor chooses its storage from that type's element.
    b.ctor([](const MethodInfo& m) { return zoka::make<List>(*m.declaringType); })
        .property<[](const List& l) { return static_cast<std::int32_t>(l.size()); }>(u"Count")
        .method<listGet, &plainListGet, &integerListGet>(u"get_Item")
        .arg(u"index")
        .returns(*element)
        .method<[](List& l, std::int32_t i, Var v) { l.set(i, std::move(v)); }>(u"set_Item")
        .args(u"index", u"value")
        .params({index, element})
        .method(u"Insert", [](List& l, std::int32_t i, Var v) { l.insert(i, std::move(v)); })
        .args(u"index", u"item")
        .params({index, element})
        .method(u"RemoveAt", [](List& l, std::int32_t i) { l.removeAt(i); })
        .arg(u"index")
        .method(u"Clear", &List::clear)
        .method<[](const List& l, const Var& v) { return l.indexOf(v) >= 0; }>(u"Contains")
        .arg(u"item")
        .params({element})
        .method<&List::indexOf>(u"IndexOf")
        .arg(u"item")
        .params({element})
        .method(u"ToArray", &toArray)
        .returns(HostType::arrayOf(*element));
}

// The range, order and search members of both list kinds; `self` is what
// GetRange gives.
void bindListRanges(TypeBuilder<List>& b, const HostType* element, const HostType& self) {
    const HostType* index = &hostTypeFor<std::int32_t>();
    // Collections arrive as object: arrays are enumerable without declaring
    // IEnumerable.
    const HostType* items = &types::object();
    b.implements(EnumeratorObject::enumerableInterface())
        .method(u"GetEnumerator", [](const Var& l) { return EnumeratorObject::of(l); })
        .returns(EnumeratorObject::enumeratorInterface())
        .property(u"Capacity", &lists::capacity, &lists::setCapacity)
        .method(u"AddRange", &lists::addRange)
        .arg(u"collection")
        .params({items})
        .method(u"InsertRange", &lists::insertRange)
        .args(u"index", u"collection")
        .params({index, items})
        .method(u"RemoveRange", &lists::removeRange)
        .args(u"index", u"count")
        .method(u"GetRange", &lists::getRange)
        .args(u"index", u"count")
        .returns(self)
        .method(u"Reverse", &lists::reverse)
        .method(u"Reverse", &lists::reverseRange)
        .args(u"index", u"count")
        .method(u"Sort", &lists::sort)
        .method(u"IndexOf", &lists::indexOfFrom)
        .args(u"item", u"index")
        .params({element, index})
        .method(u"LastIndexOf", &lists::lastIndexOf)
        .arg(u"item")
        .params({element})
        .method(u"BinarySearch", &lists::binarySearch)
        .arg(u"item")
        .params({element});
}

// List<T>'s members that take delegates over T.
void bindListDelegates(TypeBuilder<List>& b) {
    // One predicate type over T serves all the searching members below. It is looked up here,
    // while binding, for the reason given at T0.
    const HostType* match = &delegates::predicateOf(*T0());
    b.method(u"Sort", &lists::sortWith)
        .arg(u"comparison")
        .params({&delegates::comparisonOf(*T0())})
        .method(u"Find", &lists::find)
        .arg(u"match")
        .params({match})
        .returns(*T0())
        .method(u"FindLast", &lists::findLast)
        .arg(u"match")
        .params({match})
        .returns(*T0())
        .method(u"FindAll", &lists::findAll)
        .arg(u"match")
        .params({match})
        .method(u"FindIndex", &lists::findIndex)
        .arg(u"match")
        .params({match})
        .method(u"FindLastIndex", &lists::findLastIndex)
        .arg(u"match")
        .params({match})
        .method(u"Exists", &lists::exists)
        .arg(u"match")
        .params({match})
        .method(u"TrueForAll", &lists::trueForAll)
        .arg(u"match")
        .params({match})
        .method(u"RemoveAll", &lists::removeAll)
        .arg(u"match")
        .params({match})
        .method(u"ForEach", &lists::forEach)
        .arg(u"action")
        .params({&delegates::actionOf(*T0())});
}

void bindList(TypeBuilder<List>& b) {
    bindListCommon(b, T0());
    // Filling goes through the same function as AddRange, so both accept the same collections.
    b.ctor([](const MethodInfo& m, const Var& collection) {
         Ref<List> l = zoka::make<List>(*m.declaringType);
         lists::addRange(*l, collection);
         return l;
     }).arg(u"collection");
    bindListRanges(b, T0(), List::definition());
    bindListDelegates(b);
    b.ctor([](const MethodInfo& m, std::int32_t capacity) {
         // The sign must be tested before the cast below: -1 as a size_t would ask for the largest
         // possible reservation.
         if (capacity < 0)
             throwArgumentError(ErrorKind::ArgumentOutOfRange, core::msg::kNonNegative,
                                u"capacity");
         Ref<List> l = zoka::make<List>(*m.declaringType);
         l->reserve(static_cast<std::size_t>(capacity));
         return l;
     })
        .arg(u"capacity")
        .method<&List::add, &plainListAdd>(u"Add")
        .arg(u"item")
        .params({T0()})
        .method(u"Remove", &List::remove)
        .arg(u"item")
        .params({T0()});
}

void bindArrayList(TypeBuilder<List>& b) {
    bindListCommon(b, &types::object());
    bindListRanges(b, &types::object(), List::arrayListType());
    // Unlike List<T>'s Add, this one returns the index of the new item: adding to a list of three
    // items gives 3. Remove likewise differs, dropping the found-or-not answer.
    b.method<[](List& l, Var v) {
         l.add(std::move(v));
         return static_cast<std::int32_t>(l.size() - 1);
     }>(u"Add")
        .arg(u"value")
        .method(u"Remove", [](List& l, const Var& v) { l.remove(v); })
        .arg(u"obj");
}

// The result is a copy, so later changes to the dictionary do not show in it. keysOf and valuesOf
// walk the entries with the same forEach, so for an unchanged dictionary equal positions belong to
// one entry.
Ref<List> keysOf(const Dictionary& d) {
    std::vector<Var> keys;
    d.forEach([&keys](const Var& key, const Var&) { keys.push_back(key); });
    return listOf(d, d.keyType(), std::move(keys));
}

Ref<List> valuesOf(const Dictionary& d) {
    std::vector<Var> values;
    d.forEach([&values](const Var&, const Var& value) { values.push_back(value); });
    return listOf(d, d.valueType(), std::move(values));
}

// Members shared by Dictionary<K,V> and Hashtable; `key` and `value` are the
// element types, `collection` what Keys and Values give.
void bindDictionaryCommon(TypeBuilder<Dictionary>& b, const HostType* key, const HostType* value,
                          const HostType& keys, const HostType& values) {
    // As with lists, the declaring type decides the storage, here for keys and values separately.
    b.ctor([](const MethodInfo& m) { return zoka::make<Dictionary>(*m.declaringType); })
        .property<[](const Dictionary& d) { return static_cast<std::int32_t>(d.size()); }>(u"Count")
        .method<dictionaryGet, &plainDictionaryGet, &integerDictionaryGet>(u"get_Item")
        .arg(u"key")
        .params({key})
        .returns(*value)
        .method<dictionarySet, &plainDictionarySet, &integerDictionarySet>(u"set_Item")
        .args(u"key", u"value")
        .params({key, value})
        .method<[](Dictionary& d, const Var& k, Var v) { d.add(k, std::move(v)); }>(u"Add")
        .args(u"key", u"value")
        .params({key, value})
        .method<&Dictionary::containsKey>(u"ContainsKey")
        .arg(u"key")
        .params({key})
        .method(u"ContainsValue", &Dictionary::containsValue)
        .arg(u"value")
        .params({value})
        .method(u"Clear", &Dictionary::clear)
        .property(u"Keys", &keysOf)
        .returns(keys)
        .property(u"Values", &valuesOf)
        .returns(values)
        .implements(EnumeratorObject::enumerableInterface())
        .method(u"GetEnumerator", [](const Var& d) { return EnumeratorObject::of(d); })
        .returns(EnumeratorObject::enumeratorInterface());
}

void bindDictionary(TypeBuilder<Dictionary>& b) {
    // The declared types of Keys and Values must agree with what listOf builds: a List of the key
    // type and a List of the value type.
    bindDictionaryCommon(b, T0(), T1(), List::typeOf(*T0()), List::typeOf(*T1()));
    b.method(u"Remove", &Dictionary::remove).arg(u"key").params({T0()});
}

void bindHashtable(TypeBuilder<Dictionary>& b) {
    const HostType& list = List::arrayListType();
    // Keys and Values are both ArrayLists here, matching the branch for hash tables in listOf.
    bindDictionaryCommon(b, &types::object(), &types::object(), list, list);
    b.method(u"Remove", [](Dictionary& d, const Var& k) { d.remove(k); })
        .arg(u"key")
        .method(u"Contains", &Dictionary::containsKey)
        .arg(u"key");
}

// Serves both the generic pair and the untyped entry; they differ in the types declared for the
// key and the value.
void bindKeyValue(TypeBuilder<KeyValue>& b, const HostType* key, const HostType* value) {
    b.ctor([](const MethodInfo& m, Var k, Var v) {
         return zoka::make<KeyValue>(*m.declaringType, std::move(k), std::move(v));
     })
        .args(u"key", u"value")
        .params({key, value})
        .property(u"Key", &KeyValue::key)
        .returns(*key)
        .property(u"Value", &KeyValue::value)
        .returns(*value);
}

}  // namespace

// ---- List -----------------------------------------------------------------------

const HostType& List::definition() {
    static const HostType type = describe<List>(u"System.Collections.Generic", u"List`1", &bindList,
                                                TypeFlags::GenericDefinition, 1);
    return type;
}

const HostType& List::arrayListType() {
    static const HostType type =
        describe<List>(u"System.Collections", u"ArrayList", &bindArrayList);
    return type;
}

const HostType& List::typeOf(const HostType& element) {
    // The element's descriptor is kept by address, so passing the same descriptor names the same
    // argument.
    const HostType* args[] = {&element};
    return HostType::construct(definition(), args);
}

const HostType& List::elementType() const noexcept {
    // An ArrayList has no generic arguments, so the test for an empty list of them must come
    // before the first one is read.
    return type_->genericArguments().empty() ? types::object() : *type_->genericArguments()[0];
}

namespace {

// `S` may arrive as a const reference from decltype in a visitor; the qualifiers must go before
// the nested type can be named.
template <class S>
using ElementOf = typename std::remove_cvref_t<S>::Element;

// The list's first storage: plain for a plain element type.
template <class Store>
Store storeFor(const HostType& element) {
    // Kind::None means that the element type has no raw form. Otherwise wide kinds get 64-bit
    // cells and the rest 32-bit ones, and the kind is stored beside them because bits alone do not
    // tell their type.
    const Kind k = plain::kindFor(element);
    if (k == Kind::None) return List::Items<Var>{};
    if (plain::isWide(k)) return List::Items<std::uint64_t>{{}, k};
    return List::Items<std::uint32_t>{{}, k};
}

// Turns one cell back into a Var. The index is not checked here; callers must have compared it
// with the size.
template <class S>
[[gnu::always_inline]] inline Var boxAt(const S& s, std::size_t i) {
    return plain::Cell<ElementOf<S>>::box(s.kind, s.a[i]);
}

// The value as `s` keeps it; a plain cell reads its bits from the value
// where it lies, without a copy.
template <class S, class V>
auto stored(const S& s, V&& v) {
    return plain::Cell<ElementOf<S>>::store(s.kind, std::forward<V>(v));
}

}  // namespace

// elementType() reads type_, so type_ has to be declared before store_ in the class: members are
// initialised in declaration order, whatever the order written here.
List::List(const HostType& type)
    : type_(&type), store_(storeFor<decltype(store_)>(elementType())) {}

std::size_t List::size() const noexcept {
    return std::visit([](const auto& s) { return s.a.size(); }, store_);
}

std::size_t List::capacity() const noexcept {
    return std::visit([](const auto& s) { return s.a.capacity(); }, store_);
}

Var List::item(std::size_t index) const {
    return std::visit([index](const auto& s) { return boxAt(s, index); }, store_);
}

std::vector<Var> List::copyItems() const {
    // Var storage can be copied whole. Raw cells have to be boxed one at a time, which the loop
    // does.
    if (const std::vector<Var>* items = varItems()) return *items;
    std::vector<Var> out;
    out.reserve(size());
    for (std::size_t i = 0; i < size(); ++i) out.push_back(item(i));
    return out;
}

// Gives null while the list keeps raw bits. The pointer leads into the live storage, so it must
// not be kept across a change to the list.
const std::vector<Var>* List::varItems() const noexcept {
    const auto* s = std::get_if<Items<Var>>(&store_);
    return s ? &s->a : nullptr;
}

// Call this before visiting store_ for a write. It may swap the whole variant for another
// alternative, which would leave a reference obtained earlier dangling.
void List::makeRoomFor(const Var& value) {
    const bool held = std::visit(
        [&](const auto& s) { return plain::Cell<ElementOf<decltype(s)>>::holds(s.kind, value); },
        store_);
    if (!held) keepVars();
}

// Does not touch version_, since the items remain equal; the caller counts its own change.
void List::keepVars() {
    if (!storesPlain()) return;
    Items<Var> items;
    // Reserving the old capacity keeps room the caller had asked for. The old cells must stay in
    // store_ until the loop ends, because item() reads them from there.
    items.a.reserve(capacity());
    for (std::size_t i = 0; i < size(); ++i) items.a.push_back(item(i));
    store_ = std::move(items);
}

// `limit` itself is out of range: with three items, 0 to 2 pass and 3 throws. The sign is tested
// apart from the unsigned comparison.
std::size_t List::checkedIndex(std::int64_t index, std::size_t limit) const {
    if (index < 0 || static_cast<std::uint64_t>(index) >= limit)
        throwArgumentError(ErrorKind::ArgumentOutOfRange, core::msg::kIndexOutOfRange, u"index");
    return static_cast<std::size_t>(index);
}

Var List::at(std::int64_t index) const {
    return item(checkedIndex(index, size()));
}

void List::set(std::int64_t index, Var value) {
    // The index is checked first, so a bad one throws before the storage is converted or the
    // version moves.
    const std::size_t i = checkedIndex(index, size());
    makeRoomFor(value);
    std::visit([&](auto& s) { s.a[i] = stored(s, std::move(value)); }, store_);
    // Replacing an item counts as a change too, so an enumerator already under way throws at its
    // next step.
    ++version_;
}

bool List::plainAt(const Var& index, Var& out) const {
    // Any other index kind is declined, not converted.
    if (index.kind() != Kind::Int32) return false;
    // The index is copied out before `out` is written, so the two may be the same Var.
    const std::int32_t i = index.asInt32();
    return std::visit(
        [&](const auto& s) {
            if constexpr (std::is_same_v<ElementOf<decltype(s)>, Var>) {
                return false;
            } else {
                if (i < 0 || static_cast<std::size_t>(i) >= s.a.size()) return false;
                Var v = boxAt(s, static_cast<std::size_t>(i));
                // After the swap `v` holds what `out` had before, and releases it on leaving the
                // scope.
                out.swap(v);
                return true;
            }
        },
        store_);
}

bool List::plainAdd(const Var& value) {
    const bool added = std::visit(
        [&](auto& s) {
            if constexpr (std::is_same_v<ElementOf<decltype(s)>, Var>) {
                return false;
            } else {
                // The test comes before the push, so a declined value leaves the list exactly as
                // it was.
                if (!plain::Cell<ElementOf<decltype(s)>>::holds(s.kind, value)) return false;
                s.a.push_back(stored(s, value));
                return true;
            }
        },
        store_);
    // A refused value must not count as a change, or enumerators would stop for nothing.
    if (added) ++version_;
    return added;
}

void List::add(Var value) {
    // One visit does both the test and the push. The value is moved only after holds() has
    // accepted it, so on refusal it is still whole for the fallback below.
    const bool held = std::visit(
        [&](auto& s) {
            if (!plain::Cell<ElementOf<decltype(s)>>::holds(s.kind, value)) return false;
            s.a.push_back(stored(s, std::move(value)));
            return true;
        },
        store_);
    if (!held) {
        // After this call store_ holds Items<Var>, which the std::get on the next line requires;
        // with another alternative it would throw.
        keepVars();
        std::get<Items<Var>>(store_).a.push_back(std::move(value));
    }
    ++version_;
}

void List::insert(std::int64_t index, Var value) {
    // Here an index equal to the size is allowed and appends: with three items 0 to 3 are valid.
    // That is why checkedIndex is not used as it is by the other members.
    if (index < 0 || static_cast<std::uint64_t>(index) > size())
        throwArgumentError(ErrorKind::ArgumentOutOfRange,
                           type_ == &arrayListType() ? core::msg::kInsertOutOfRangeUntyped
                                                     : core::msg::kInsertOutOfRange,
                           u"index");
    makeRoomFor(value);
    const auto at = static_cast<std::size_t>(index);
    std::visit(
        [&](auto& s) {
            // The vector of Vars wants an iterator, while the raw storage takes a position. The
            // discarded branch would not fit the other container, so the choice is made at compile
            // time.
            if constexpr (std::is_same_v<ElementOf<decltype(s)>, Var>)
                s.a.insert(s.a.begin() + static_cast<std::ptrdiff_t>(at), std::move(value));
            else
                s.a.insert(at, stored(s, std::move(value)));
        },
        store_);
    ++version_;
}

void List::removeAt(std::int64_t index) {
    const std::size_t at = checkedIndex(index, size());
    std::visit(
        [at](auto& s) {
            // The same difference between iterator and position as in insert.
            if constexpr (std::is_same_v<ElementOf<decltype(s)>, Var>)
                s.a.erase(s.a.begin() + static_cast<std::ptrdiff_t>(at));
            else
                s.a.erase(at);
        },
        store_);
    ++version_;
}

bool List::remove(const Var& value) {
    // Removes the first equal item and leaves later duplicates. When there is none, neither the
    // items nor the version change.
    const std::int32_t i = indexOf(value);
    if (i < 0) return false;
    removeAt(i);
    return true;
}

std::int32_t List::indexOf(const Var& value) const {
    return std::visit(
        [&value](const auto& s) {
            // Each cell is compared in its stored form together with the storage's kind, so the
            // list is searched without first turning its items into Vars. An empty list gives -1.
            for (std::size_t i = 0; i < s.a.size(); ++i)
                if (plain::Cell<ElementOf<decltype(s)>>::equals(s.kind, s.a[i], value))
                    return static_cast<std::int32_t>(i);
            return std::int32_t{-1};
        },
        store_);
}

void List::clear() {
    // Empties the current alternative without choosing a new one: a list that has gone over to
    // Vars still keeps Vars afterwards.
    std::visit([](auto& s) { s.a.clear(); }, store_);
    ++version_;
}

void List::reserve(std::size_t n) {
    // The version stays, because room for more items does not alter those an enumerator is walking
    // over.
    std::visit([n](auto& s) { s.a.reserve(n); }, store_);
}

std::unique_ptr<Enumerator> List::enumerate() const {
    class ListEnumerator final : public Enumerator {
    public:
        // The enumerator holds a Ref, so the list lives as long as it is being walked. Ref needs a
        // non-const pointer, hence the cast; moveNext only reads.
        explicit ListEnumerator(const List& l)
            : list_(const_cast<List*>(&l)), version_(l.version_) {}
        bool moveNext(Var& current) override {
            // This comes before the end test, so a change made after the last item was delivered
            // still throws at the next call.
            if (list_->version_ != version_) throwCollectionModified();
            if (position_ >= list_->size()) return false;
            current = list_->item(position_++);
            return true;
        }

    private:
        Ref<List> list_;
        std::uint32_t version_;
        std::size_t position_ = 0;
    };
    return std::make_unique<ListEnumerator>(*this);
}

void List::visitRefs(RefVisitor& v) const {
    // Raw cells hold no references, so varItems() giving null means that there is nothing to
    // visit.
    if (const std::vector<Var>* items = varItems())
        for (const Var& item : *items)
            if (item.isObject()) v.visit(item.ref());
}

void List::clearRefs() {
    // The old items move into `gone` and are released when the function returns. By then the list
    // is already empty and its version counted, so a release that leads back to this list finds it
    // in order. The fresh storage is chosen by element type again, which undoes an earlier change
    // to Vars.
    const auto gone = std::exchange(store_, storeFor<decltype(store_)>(elementType()));
    ++version_;
}

// ---- Dictionary -------------------------------------------------------------------

const HostType& Dictionary::definition() {
    static const HostType type =
        describe<Dictionary>(u"System.Collections.Generic", u"Dictionary`2", &bindDictionary,
                             TypeFlags::GenericDefinition, 2);
    return type;
}

const HostType& Dictionary::hashtableType() {
    static const HostType type =
        describe<Dictionary>(u"System.Collections", u"Hashtable", &bindHashtable);
    return type;
}

const HostType& Dictionary::typeOf(const HostType& key, const HostType& value) {
    const HostType* args[] = {&key, &value};
    return HostType::construct(definition(), args);
}

// A Hashtable has no generic arguments to index, so it is told apart first and reports object.
const HostType& Dictionary::keyType() const noexcept {
    return isHashtable() ? types::object() : *type_->genericArguments()[0];
}

const HostType& Dictionary::valueType() const noexcept {
    return isHashtable() ? types::object() : *type_->genericArguments()[1];
}

namespace {

// The caller has fixed the key's cell type; this chooses the value's. Three choices for each give
// nine possible tables.
template <class K>
Dictionary::Maps mapsWithKey(Kind key, Kind value) {
    if (value == Kind::None) return HashSlots<K, Var>(key, value);
    if (plain::isWide(value)) return HashSlots<K, std::uint64_t>(key, value);
    return HashSlots<K, std::uint32_t>(key, value);
}

// The dictionary's first storage: plain where the key or value type is.
Dictionary::Maps mapsFor(const HostType& keyType, const HostType& valueType) {
    // Key and value are judged separately, so raw keys can stand beside Var values and the other
    // way round.
    const Kind key = plain::kindFor(keyType);
    const Kind value = plain::kindFor(valueType);
    if (key == Kind::None) return mapsWithKey<Var>(key, value);
    if (plain::isWide(key)) return mapsWithKey<std::uint64_t>(key, value);
    return mapsWithKey<std::uint32_t>(key, value);
}

}  // namespace

// As in List, type_ must be declared before map_, because keyType() and valueType() read it while
// map_ is being built.
Dictionary::Dictionary(const HostType& type)
    : type_(&type), map_(mapsFor(keyType(), valueType())) {}

// Called ahead of each keyed operation that may throw, so none is refused as a key by both
// dictionary kinds. The fast forms do not call it.
void Dictionary::checkKey(const Var& key) const {
    if (key.isNone())
        throwArgumentError(ErrorKind::ArgumentNull, isHashtable() ? core::msg::kKeyNull : u"",
                           u"key");
}

// Runs `f` on the table as it is when both key and value fit, else on the table converted to Vars,
// and returns f's own answer. `f` runs exactly once, which is what lets callers move the key and
// value inside it.
template <class F>
bool Dictionary::storing(const Var& key, const Var& value, F&& f) {
    bool stored = false;
    const bool held = std::visit(
        [&](auto& m) {
            // On refusal `f` has not run, so nothing has been moved from yet and the second
            // attempt still has the full key and value.
            if (!m.holds(key, value)) return false;
            stored = f(m);
            return true;
        },
        map_);
    if (held) return stored;
    keepVars();
    return f(std::get<VarMap>(map_));
}

// Key and value are converted together, even when just one of them did not fit.
void Dictionary::keepVars() {
    if (!storesPlain()) return;
    // The visit returns a complete new table before the assignment replaces the old one it reads
    // from. The branch for VarMap is there because a visitor must accept every alternative; the
    // test above has already returned in that case.
    map_ = std::visit(
        [](const auto& m) -> Maps {
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(m)>, VarMap>)
                return m;
            else
                return VarMap::of(m);
        },
        map_);
}

std::size_t Dictionary::size() const noexcept {
    return std::visit([](const auto& m) { return m.size(); }, map_);
}

std::optional<Var> Dictionary::find(const Var& key) const {
    checkKey(key);
    return std::visit(
        [&key](const auto& m) -> std::optional<Var> {
            const std::int32_t i = m.find(key);
            // An empty optional means that the key is absent, while a present key may still carry
            // a Var that is none.
            if (i < 0) return std::nullopt;
            return Var(m.valueAt(i));
        },
        map_);
}

Var Dictionary::get(const Var& key) const {
    checkKey(key);
    Var out;
    const bool found = std::visit(
        [&](const auto& m) {
            const std::int32_t i = m.find(key);
            if (i >= 0) out = m.valueAt(i);
            return i >= 0;
        },
        map_);
    if (found) return out;
    // A missing key is no error for a Hashtable, which answers none; a Dictionary throws and names
    // the key.
    if (isHashtable()) return {};
    throwError(ErrorKind::KeyNotFound, core::msg::keyNotFound(reflect::textOf(key)->view()));
}

void Dictionary::set(Var key, Var value) {
    checkKey(key);
    // The last argument lets insert overwrite an existing entry, where add passes false. Key and
    // value are moved inside the lambda, after storing has tested them.
    storing(key, value, [&](auto& m) { return m.insert(std::move(key), std::move(value), true); });
}

bool Dictionary::plainGet(const Var& key, Var& out) const {
    return std::visit(
        [&](const auto& m) {
            // The choice rests on the key's cells alone; with raw keys the values may still be
            // Vars.
            if constexpr (std::is_same_v<typename std::remove_cvref_t<decltype(m)>::Key, Var>) {
                return false;
            } else {
                const std::int32_t i = m.find(key);
                // Absence is reported as a refusal, not as an error or none, because the two
                // dictionary kinds answer it differently in get().
                if (i < 0) return false;
                Var v = m.valueAt(i);
                // `v` is complete before `out` changes, and takes the old content of `out` away
                // with it.
                out.swap(v);
                return true;
            }
        },
        map_);
}

bool Dictionary::plainSet(const Var& key, const Var& value) {
    return std::visit(
        [&](auto& m) {
            if constexpr (std::is_same_v<typename std::remove_cvref_t<decltype(m)>::Key, Var>) {
                return false;
            } else {
                // No conversion to Vars happens on this path; a key or value that does not fit is
                // refused with the table unchanged.
                if (!m.holds(key, value)) return false;
                m.insert(key, value, true);
                return true;
            }
        },
        map_);
}

// withIntegers picks the table to work on, and the value is cut to the width of its cells: -1 in a
// 32-bit cell is stored as 0xFFFFFFFF.
bool Dictionary::integerSet(std::int64_t key, std::int64_t value) {
    return withIntegers(map_, [&](auto& m) {
        using Bits = typename std::remove_cvref_t<decltype(m)>::Mapped;
        return m.setIntegral(static_cast<std::uint64_t>(key), static_cast<Bits>(value));
    });
}

void Dictionary::setPairs(std::span<Var> pairs) {
    // Keys and values alternate, so an odd count is refused before anything is stored. A none key
    // further on throws from set() after the pairs before it have gone in.
    if (pairs.size() % 2 != 0) throwArgumentError(ErrorKind::Argument, {}, u"pairs");
    // Four Vars make two pairs, so room is made for two more entries. This is an upper bound,
    // since a repeated key overwrites and the last value wins.
    reserve(size() + pairs.size() / 2);
    for (std::size_t k = 0; k < pairs.size(); k += 2)
        set(std::move(pairs[k]), std::move(pairs[k + 1]));
}

void Dictionary::add(const Var& key, Var value) {
    checkKey(key);
    // insert answers false when the key already exists, leaving its value in place. The key is
    // passed without a move because the error text below still needs it.
    if (storing(key, value, [&](auto& m) { return m.insert(key, std::move(value), false); }))
        return;
    // The text is copied because textOf returns a temporary string here, and a bare view of it
    // would dangle after this statement.
    const std::u16string text(reflect::textOf(key)->view());
    if (isHashtable()) throwError(ErrorKind::Argument, core::msg::duplicateHashtableKey(text));
    throwError(ErrorKind::Argument, core::msg::duplicateKey(text));
}

bool Dictionary::remove(const Var& key) {
    checkKey(key);
    return std::visit([&key](auto& m) { return m.erase(key); }, map_);
}

bool Dictionary::containsKey(const Var& key) const {
    checkKey(key);
    return std::visit([&key](const auto& m) { return m.find(key) >= 0; }, map_);
}

bool Dictionary::containsValue(const Var& value) const {
    // Walks every slot, so the time grows with the table, not with a hash lookup. Unused slots are
    // skipped before their value is read.
    for (std::size_t i = 0; i < slotCount(); ++i)
        if (usedAt(i) && reflect::valueEquals(valueAt(i), value)) return true;
    return false;
}

void Dictionary::clear() {
    std::visit([](auto& m) { m.clear(); }, map_);
}

void Dictionary::reserve(std::size_t capacity) {
    std::visit([capacity](auto& m) { m.reserve(capacity); }, map_);
}

// The map keeps this count itself, unlike List with its version_, which is why the changing
// methods here do not increment anything.
std::uint32_t Dictionary::version() const noexcept {
    return std::visit([](const auto& m) { return m.version(); }, map_);
}

// Counts slots, used or not, so it is the bound for walking and not the number of entries, which
// is size().
std::size_t Dictionary::slotCount() const noexcept {
    return std::visit([](const auto& m) { return m.slotCount(); }, map_);
}

bool Dictionary::usedAt(std::size_t slot) const noexcept {
    return std::visit([slot](const auto& m) { return m.slot(slot).used(); }, map_);
}

// Does not test whether the slot is in use; ask usedAt first, as the enumerator does.
Var Dictionary::keyAt(std::size_t slot) const {
    return std::visit([slot](const auto& m) { return Var(m.keyAt(slot)); }, map_);
}

Var Dictionary::valueAt(std::size_t slot) const {
    return std::visit(
        [slot](const auto& m) { return Var(m.valueAt(static_cast<std::int32_t>(slot))); }, map_);
}

std::unique_ptr<Enumerator> Dictionary::enumerate() const {
    class PairEnumerator final : public Enumerator {
    public:
        // Holds the dictionary by Ref to keep it alive, and settles the pair type once for the
        // whole walk: the untyped entry for a Hashtable, else KeyValuePair with the dictionary's
        // own key and value types.
        explicit PairEnumerator(const Dictionary& d)
            : dict_(const_cast<Dictionary*>(&d)),
              version_(d.version()),
              pairType_(d.isHashtable() ? &KeyValue::dictionaryEntryType()
                                        : &HostType::construct(KeyValue::pairDefinition(),
                                                               d.type_->genericArguments())) {}
        bool moveNext(Var& current) override {
            const Dictionary& d = *dict_;
            // Checked before any slot is looked at, since a change may have moved or freed the
            // entries that position_ refers to.
            if (d.version() != version_) throwCollectionModified();
            const std::size_t count = d.slotCount();
            while (position_ < count && !d.usedAt(position_)) ++position_;
            if (position_ >= count) return false;
            // The position moves past the slot before the pair is built. With slots used, unused,
            // used, the calls deliver slots 0 and 2, and the third returns false.
            const std::size_t at = position_++;
            // Each step makes a new object, so a pair the caller has kept is not altered by the
            // next step.
            current = Var(zoka::make<KeyValue>(*pairType_, d.keyAt(at), d.valueAt(at)));
            return true;
        }

    private:
        Ref<Dictionary> dict_;
        std::uint32_t version_;
        const HostType* pairType_;
        std::size_t position_ = 0;
    };
    return std::make_unique<PairEnumerator>(*this);
}

void Dictionary::visitRefs(RefVisitor& v) const {
    forEach([&v](const Var& key, const Var& value) {
        // Key and value are tested one by one, because either may be an object while the other is
        // not.
        if (key.isObject()) v.visit(key.ref());
        if (value.isObject()) v.visit(value.ref());
    });
}

void Dictionary::clearRefs() {
    // As in List::clearRefs, the new empty table is in place before the old entries are released
    // at the end of the function.
    const Maps gone = std::exchange(map_, mapsFor(keyType(), valueType()));
}

// ---- KeyValue ---------------------------------------------------------------------

const HostType& KeyValue::pairDefinition() {
    // The two type parameters stand for key and value in that order, the order in which the
    // enumerator passes on the dictionary's arguments.
    static const HostType type = describe<KeyValue>(
        u"System.Collections.Generic", u"KeyValuePair`2",
        [](TypeBuilder<KeyValue>& b) { bindKeyValue(b, T0(), T1()); },
        TypeFlags::GenericDefinition | TypeFlags::ValueType, 2);
    return type;
}

const HostType& KeyValue::dictionaryEntryType() {
    static const HostType type = describe<KeyValue>(
        u"System.Collections", u"DictionaryEntry",
        [](TypeBuilder<KeyValue>& b) { bindKeyValue(b, &types::object(), &types::object()); },
        TypeFlags::ValueType);
    return type;
}

Ref<String> KeyValue::toString() const {
    // An untyped entry keeps the general text of Object. A pair shows its content, so key 1 and
    // value 2 read as [1, 2].
    if (type_ == &dictionaryEntryType()) return Object::toString();
    return String::make(u"[" + std::u16string(reflect::textOf(key_)->view()) + u", " +
                        std::u16string(reflect::textOf(value_)->view()) + u"]");
}

std::size_t KeyValue::hashCode() const {
    // The factor makes the order count: hashes 2 and 3 give 65, swapped they give 95. It uses the
    // same two fields as equals, so the two methods must be changed together.
    return reflect::valueHash(key_) * 31 + reflect::valueHash(value_);
}

bool KeyValue::equals(const Object& other) const {
    const auto* o = dynamic_cast<const KeyValue*>(&other);
    // The types must be identical, so an untyped entry never equals a generic pair with the same
    // key and value. The cast gives null for an object of another class, which is tested first.
    return o && o->type_ == type_ && reflect::valueEquals(key_, o->key_) &&
           reflect::valueEquals(value_, o->value_);
}

void KeyValue::visitRefs(RefVisitor& v) const {
    if (key_.isObject()) v.visit(key_.ref());
    if (value_.isObject()) v.visit(value_.ref());
}

}  // namespace zoka
