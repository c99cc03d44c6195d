#pragma once
// The host collections: one C++ class per shape, carrying its element types
// in its descriptor.
//
// List serves List<T> and the untyped ArrayList; Dictionary serves
// Dictionary<K,V> and the untyped Hashtable. The element type checks of the
// typed forms happen where scripts call them (argument checks of host calls).
// Elements of a scalar type are kept as plain bits and read out as Vars of
// their exact kind (core/plain_value.h); everything else is kept as Var.

#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>
#include <variant>
#include <vector>

#include "core/enumeration.h"
#include "core/host_type.h"
#include "core/plain_value.h"
#include "core/var_map.h"

namespace zoka {

// A list's elements of type T: Vars, or the bits of plain values of `kind`.
template <class T>
struct ListItems {
    using Element = T;
    std::conditional_t<std::is_same_v<T, Var>, std::vector<Var>, plain::PlainArray<T>> a;
    Kind kind = Kind::None;
};

class List final : public Object, public Enumerable {
public:
    explicit List(const HostType& type);

    const HostType& hostType() const override { return *type_; }
    // The generic definition List`1 and the untyped ArrayList.
    static const HostType& definition();
    static const HostType& staticType() { return definition(); }
    static const HostType& arrayListType();
    static const HostType& typeOf(const HostType& element);
    static Ref<List> make(const HostType& element) { return zoka::make<List>(typeOf(element)); }
    static Ref<List> makeArrayList() { return zoka::make<List>(arrayListType()); }

    // object for an ArrayList.
    const HostType& elementType() const noexcept;

    std::size_t size() const noexcept;
    std::size_t capacity() const noexcept;
    // The element at `index` < size(), unchecked.
    Var item(std::size_t index) const;
    // Every element, copied out.
    std::vector<Var> copyItems() const;
    // The elements when they are kept as Vars (always so for object
    // elements, as in an ArrayList), else null.
    const std::vector<Var>* varItems() const noexcept;
    // Whether the elements are kept as plain bits (see core/plain_value.h).
    bool storesPlain() const noexcept { return store_.index() != 0; }
    // Keeps the elements as Vars from now on, with the same room.
    void keepVars();
    // Bounds-checked (argument-out-of-range error outside the list).
    Var at(std::int64_t index) const;
    void set(std::int64_t index, Var value);
    void add(Var value);
    // at() and add() for a list keeping plain bits, given an int index or a
    // value of the kept kind: false, having changed nothing, for any other
    // list or argument and for an index outside the list.
    bool plainAt(const Var& index, Var& out) const;
    bool plainAdd(const Var& value);
    // at() for a list keeping plain ints or longs, over 64-bit integers:
    // the element and whether it is a long. False for any other list and for
    // an index outside the list.
    bool integerAt(std::int64_t index, std::int64_t& out, bool& wide) const noexcept;
    void insert(std::int64_t index, Var value);
    void removeAt(std::int64_t index);
    bool remove(const Var& value);
    std::int32_t indexOf(const Var& value) const;
    void clear();
    void reserve(std::size_t n);
    // Changes with every change of the content, as enumerations check.
    std::uint32_t version() const noexcept { return version_; }

    std::unique_ptr<Enumerator> enumerate() const override;
    void visitRefs(RefVisitor& v) const override;
    void clearRefs() override;

    template <class T>
    using Items = ListItems<T>;

private:
    // The signed integer of `kind` (an int or a long) at `i` of the elements
    // of `s`, when the list keeps plain elements of that kind.
    template <class Bits>
    static bool integerIn(const Items<Bits>* s, Kind kind, std::uint64_t i,
                          std::int64_t& out) noexcept;
    std::size_t checkedIndex(std::int64_t index, std::size_t limit) const;
    // Goes over to Vars first when `value` cannot be kept as it is.
    void makeRoomFor(const Var& value);

    const HostType* type_;
    std::variant<Items<Var>, Items<std::uint32_t>, Items<std::uint64_t>> store_;
    std::uint32_t version_ = 0;
};

class Dictionary final : public Object, public Enumerable {
public:
    explicit Dictionary(const HostType& type);

    const HostType& hostType() const override { return *type_; }
    // The generic definition Dictionary`2 and the untyped Hashtable.
    static const HostType& definition();
    static const HostType& staticType() { return definition(); }
    static const HostType& hashtableType();
    static const HostType& typeOf(const HostType& key, const HostType& value);
    static Ref<Dictionary> make(const HostType& key, const HostType& value) {
        return zoka::make<Dictionary>(typeOf(key, value));
    }
    static Ref<Dictionary> makeHashtable() { return zoka::make<Dictionary>(hashtableType()); }

    bool isHashtable() const noexcept { return type_ == &hashtableType(); }
    const HostType& keyType() const noexcept;
    const HostType& valueType() const noexcept;

    std::size_t size() const noexcept;
    // The value of `key`: a key-not-found error for a dictionary, none for a
    // hash table.
    Var get(const Var& key) const;
    // The value of `key`, or nothing when absent.
    std::optional<Var> find(const Var& key) const;
    void set(Var key, Var value);
    // get() and set() for a dictionary keeping its keys as plain bits, given
    // a key (and a value) it keeps as they are: false, having changed
    // nothing, for any other dictionary or argument and for a missing key.
    bool plainGet(const Var& key, Var& out) const;
    bool plainSet(const Var& key, const Var& value);
    // get() and set() for a dictionary keeping plain int or long keys and
    // values, over 64-bit integers of the keys' and values' kinds: the value
    // and whether it is a long. False, having changed nothing, for any other
    // dictionary and for a missing key.
    bool integerGet(std::int64_t key, std::int64_t& out, bool& wide) const;
    bool integerSet(std::int64_t key, std::int64_t value);
    // set() of each key and value pair (key, value, key, value...) in turn,
    // with room made once; the pairs are left moved from.
    void setPairs(std::span<Var> pairs);
    // An argument error when the key is already present.
    void add(const Var& key, Var value);
    bool remove(const Var& key);
    bool containsKey(const Var& key) const;
    bool containsValue(const Var& value) const;
    void clear();
    // Room for `capacity` entries, for a caller that knows how many it adds.
    void reserve(std::size_t capacity);
    // Changes with every addition, removal and replacement.
    std::uint32_t version() const noexcept;

    // The slots in enumeration order; those not used hold no entry.
    std::size_t slotCount() const noexcept;
    bool usedAt(std::size_t slot) const noexcept;
    Var keyAt(std::size_t slot) const;
    Var valueAt(std::size_t slot) const;
    // f(key, value) for each entry in enumeration order; f must not add,
    // remove or store a value of another kind.
    template <class F>
    void forEach(F&& f) const {
        std::visit(
            [&f](const auto& m) {
                for (std::size_t i = 0; i < m.slotCount(); ++i)
                    if (m.slot(i).used()) f(m.keyAt(i), m.valueAt(static_cast<std::int32_t>(i)));
            },
            map_);
    }
    // The map when keys and values are both kept as Vars (always so in a
    // hash table), else null.
    const VarMap* varMap() const noexcept { return std::get_if<VarMap>(&map_); }
    // Whether keys or values are kept as plain bits (see core/plain_value.h).
    bool storesPlain() const noexcept { return map_.index() != 0; }
    // Keeps keys and values as Vars from now on, in the same slots.
    void keepVars();

    // Enumerates KeyValuePair<K,V> (a dictionary) or DictionaryEntry (a hash
    // table) values.
    std::unique_ptr<Enumerator> enumerate() const override;
    void visitRefs(RefVisitor& v) const override;
    void clearRefs() override;

    using Maps =
        std::variant<VarMap, HashSlots<Var, std::uint32_t>, HashSlots<Var, std::uint64_t>,
                     HashSlots<std::uint32_t, Var>, HashSlots<std::uint32_t, std::uint32_t>,
                     HashSlots<std::uint32_t, std::uint64_t>, HashSlots<std::uint64_t, Var>,
                     HashSlots<std::uint64_t, std::uint32_t>,
                     HashSlots<std::uint64_t, std::uint64_t>>;

private:
    // f(map) for a map keeping plain int or long keys and values; false for
    // any other map.
    template <class M, class F>
    static bool withIntegers(M& maps, F&& f);
    void checkKey(const Var& key) const;
    // f(map) with the map, gone over to Vars first when `key` or `value`
    // cannot be kept as it is.
    template <class F>
    bool storing(const Var& key, const Var& value, F&& f);

    const HostType* type_;
    Maps map_;
};

// KeyValuePair<K,V> and DictionaryEntry: a key and a value, a value type.
class KeyValue final : public Object {
public:
    KeyValue(const HostType& type, Var key, Var value)
        : type_(&type), key_(std::move(key)), value_(std::move(value)) {}

    const HostType& hostType() const override { return *type_; }
    static const HostType& pairDefinition();
    static const HostType& staticType() { return pairDefinition(); }
    static const HostType& dictionaryEntryType();

    const Var& key() const noexcept { return key_; }
    const Var& value() const noexcept { return value_; }
    Ref<String> toString() const override;
    bool equals(const Object& other) const override;
    std::size_t hashCode() const override;
    void visitRefs(RefVisitor& v) const override;

private:
    const HostType* type_;
    Var key_;
    Var value_;
};

// The integer reads are inline, so that a caller reading many in a row
// (core/integer_reads.h) runs them without a call.
inline bool List::integerAt(std::int64_t index, std::int64_t& out, bool& wide) const noexcept {
    if (index < 0) return false;
    const auto i = static_cast<std::uint64_t>(index);
    if (integerIn(std::get_if<Items<std::uint32_t>>(&store_), Kind::Int32, i, out)) {
        wide = false;
        return true;
    }
    if (integerIn(std::get_if<Items<std::uint64_t>>(&store_), Kind::Int64, i, out)) {
        wide = true;
        return true;
    }
    return false;
}

template <class Bits>
bool List::integerIn(const Items<Bits>* s, Kind kind, std::uint64_t i, std::int64_t& out) noexcept {
    using Signed = std::conditional_t<sizeof(Bits) == 4, std::int32_t, std::int64_t>;
    if (!s || s->kind != kind || i >= s->a.size()) return false;
    out = static_cast<Signed>(s->a[i]);
    return true;
}

template <class M, class F>
bool Dictionary::withIntegers(M& maps, F&& f) {
    return std::visit(
        [&](auto& m) {
            using Map = std::remove_cvref_t<decltype(m)>;
            if constexpr (std::is_same_v<typename Map::Key, Var> ||
                          std::is_same_v<typename Map::Mapped, Var>) {
                return false;
            } else {
                return m.integers() && f(m);
            }
        },
        maps);
}

inline bool Dictionary::integerGet(std::int64_t key, std::int64_t& out, bool& wide) const {
    return withIntegers(map_, [&](const auto& m) {
        const std::int32_t i = m.findIntegral(static_cast<std::uint64_t>(key));
        if (i < 0) return false;
        using Bits = typename std::remove_cvref_t<decltype(m)>::Mapped;
        using Signed = std::conditional_t<sizeof(Bits) == 4, std::int32_t, std::int64_t>;
        out = static_cast<Signed>(m.slot(static_cast<std::size_t>(i)).value);
        wide = m.valueKind() == Kind::Int64;
        return true;
    });
}

}  // namespace zoka
