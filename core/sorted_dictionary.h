#pragma once
// System.Collections.Generic.SortedDictionary<K,V>: a map kept in the order
// of its keys by the platform's default comparer (comparer.h), so text keys
// sort by the invariant culture. Enumerates KeyValuePair<K,V> in key order.

#include <cstdint>
#include <map>

#include "core/collections.h"
#include "core/comparer.h"
#include "core/enumeration.h"
#include "core/host_type.h"

namespace zoka {

class SortedDictionary final : public Object, public Enumerable {
public:
    explicit SortedDictionary(const HostType& type) : type_(&type) {}

    const HostType& hostType() const override { return *type_; }
    static const HostType& definition();
    static const HostType& staticType() { return definition(); }
    static const HostType& typeOf(const HostType& key, const HostType& value);

    std::size_t size() const noexcept { return map_.size(); }
    // KeyNotFoundException with the platform's text for a missing key.
    const Var& get(const Var& key) const;
    void set(const Var& key, Var value);
    // ArgumentException when the key is present.
    void add(const Var& key, Var value);
    bool remove(const Var& key);
    bool containsKey(const Var& key) const;
    bool containsValue(const Var& value) const;
    void clear();
    // Keys and values in key order, as new lists.
    Ref<List> keys() const;
    Ref<List> values() const;

    std::unique_ptr<Enumerator> enumerate() const override;
    void visitRefs(RefVisitor& v) const override;
    void clearRefs() override;

private:
    struct Less {
        bool operator()(const Var& a, const Var& b) const { return compareDefault(a, b) < 0; }
    };
    using Map = std::map<Var, Var, Less>;

    const HostType* type_;
    Map map_;
    std::uint32_t version_ = 0;
};

}  // namespace zoka
