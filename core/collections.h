#pragma once
// The host collections: one C++ class per shape over Var, carrying its
// element types in its descriptor.
//
// List serves List<T> and the untyped ArrayList; Dictionary serves
// Dictionary<K,V> and the untyped Hashtable. The element type checks of the
// typed forms happen where scripts call them (argument checks of host calls).

#include <cstdint>
#include <span>
#include <vector>

#include "core/enumeration.h"
#include "core/host_type.h"
#include "core/var_map.h"

namespace zoka {

class List final : public Object, public Enumerable {
public:
    explicit List(const HostType& type) : type_(&type) {}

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

    std::size_t size() const noexcept { return items_.size(); }
    const std::vector<Var>& items() const noexcept { return items_; }
    // Bounds-checked (argument-out-of-range error outside the list).
    const Var& at(std::int64_t index) const;
    void set(std::int64_t index, Var value);
    void add(Var value);
    void insert(std::int64_t index, Var value);
    void removeAt(std::int64_t index);
    bool remove(const Var& value);
    std::int32_t indexOf(const Var& value) const;
    void clear();
    void reserve(std::size_t n) { items_.reserve(n); }
    // Changes with every change of the content, as enumerations check.
    std::uint32_t version() const noexcept { return version_; }

    std::unique_ptr<Enumerator> enumerate() const override;
    void visitRefs(RefVisitor& v) const override;
    void clearRefs() override;

private:
    std::size_t checkedIndex(std::int64_t index, std::size_t limit) const;

    const HostType* type_;
    std::vector<Var> items_;
    std::uint32_t version_ = 0;
};

class Dictionary final : public Object, public Enumerable {
public:
    explicit Dictionary(const HostType& type) : type_(&type) {}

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

    std::size_t size() const noexcept { return map_.size(); }
    // The value of `key`: a key-not-found error for a dictionary, none for a
    // hash table.
    Var get(const Var& key) const;
    // The value of `key`, or null when absent.
    const Var* find(const Var& key) const;
    void set(Var key, Var value);
    // set() of each key and value pair (key, value, key, value...) in turn,
    // with room made once; the pairs are left moved from.
    void setPairs(std::span<Var> pairs);
    // An argument error when the key is already present.
    void add(const Var& key, Var value);
    bool remove(const Var& key);
    bool containsKey(const Var& key) const;
    bool containsValue(const Var& value) const;
    void clear() { map_.clear(); }
    // Room for `capacity` entries, for a caller that knows how many it adds.
    void reserve(std::size_t capacity) { map_.reserve(capacity); }
    const VarMap& map() const noexcept { return map_; }

    // Enumerates KeyValuePair<K,V> (a dictionary) or DictionaryEntry (a hash
    // table) values.
    std::unique_ptr<Enumerator> enumerate() const override;
    void visitRefs(RefVisitor& v) const override;
    void clearRefs() override;

private:
    void checkKey(const Var& key) const;

    const HostType* type_;
    VarMap map_;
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

}  // namespace zoka
