#include "core/var_map.h"

#include "core/reflection.h"

namespace zoka {

namespace {

bool isPrime(std::size_t n) noexcept {
    if (n < 2) return false;
    for (std::size_t d = 2; d * d <= n; ++d)
        if (n % d == 0) return false;
    return true;
}

// Growing is linear in the size already, so a search by trial division adds
// little to it.
std::size_t primeAtLeast(std::size_t n) noexcept {
    while (!isPrime(n)) ++n;
    return n;
}

}  // namespace

template <class K, class V>
template <class K2, class V2>
HashSlots<K, V> HashSlots<K, V>::of(const HashSlots<K2, V2>& other) {
    static_assert(std::is_same_v<K, Var> && std::is_same_v<V, Var>);
    HashSlots out;
    out.slots_.resize(other.slots_.size());
    for (std::size_t i = 0; i < other.slots_.size(); ++i) {
        const auto& from = other.slots_[i];
        Slot& to = out.slots_[i];
        to.next = from.next;
        to.head = from.head;
        if (i >= other.count_ || !from.used()) continue;
        to.key = other.keyAt(i);
        to.value = other.valueAt(static_cast<std::int32_t>(i));
        to.hash.value = other.slotHash(from);
    }
    out.inverse_ = other.inverse_;
    out.count_ = other.count_;
    out.freeCount_ = other.freeCount_;
    out.freeList_ = other.freeList_;
    out.version_ = other.version_;
    return out;
}

// The hash of a stored key: kept with a Var key, worked out again from a
// plain one.
template <class K, class V>
std::uint32_t HashSlots<K, V>::slotHash(const Slot& s) const {
    if constexpr (std::is_same_v<K, Var>)
        return s.hash.value;
    else if (plain::isFloating(keyKind_))
        return hashOf(plain::Cell<K>::box(keyKind_, s.key));
    else
        return mixed(integralHash(plain::widened(keyKind_, s.key)));
}

template <class K, class V>
bool HashSlots<K, V>::erase(const Var& key) {
    if (slots_.empty() || !plain::Cell<K>::holds(keyKind_, key)) return false;
    const std::uint32_t hash = hashOf(key);
    std::int32_t* at = &headOf(hash);
    while (*at >= 0) {
        Slot& s = slots_[static_cast<std::size_t>(*at)];
        bool same;
        if constexpr (std::is_same_v<K, Var>)
            same = s.hash.value == hash && reflect::valueEquals(s.key, key);
        else
            same = plain::Cell<K>::equals(keyKind_, s.key, key);
        if (same) {
            const std::int32_t index = *at;
            *at = s.next;
            s.key = K{};
            s.value = V{};
            s.hash = {};
            s.next = kFreeLink - freeList_;
            freeList_ = index;
            ++freeCount_;
            ++version_;
            return true;
        }
        at = &s.next;
    }
    return false;
}

template <class K, class V>
void HashSlots<K, V>::clear() {
    slots_.clear();
    count_ = freeCount_ = 0;
    freeList_ = -1;
    ++version_;
}

template <class K, class V>
void HashSlots<K, V>::reserve(std::size_t capacity) {
    if (capacity > slots_.size()) rehash(capacity);
}

// More slots, the same entries in them: only the chains of the used slots
// are rebuilt (the new slots start without one); the free slots keep their
// links, so the free list survives.
template <class K, class V>
void HashSlots<K, V>::rehash(std::size_t capacity) {
    const std::size_t old = slots_.size();
    slots_.resize(primeAtLeast(capacity));
    inverse_ = ~std::uint64_t{0} / slots_.size() + 1;
#pragma GCC unroll 4
    for (std::size_t i = 0; i < old; ++i) slots_[i].head = -1;
    // Int keys, the usual plain ones, have their hash worked out in the loop
    // instead of slotHash's call and kind switch per slot.
    if constexpr (!std::is_same_v<K, Var>) {
        if (keyKind_ == Kind::Int32)
            return relink([](const Slot& s) {
                return mixed(integralHash(plain::widened(Kind::Int32, s.key)));
            });
    }
    relink([this](const Slot& s) { return slotHash(s); });
}

template <class K, class V>
template <class Hash>
void HashSlots<K, V>::relink(Hash hash) noexcept {
    // Without freed slots every slot handed out is used, so growing, which
    // happens only then, tests none of them.
    if (freeCount_ == 0) {
#pragma GCC unroll 4
        for (std::size_t i = 0; i < count_; ++i) link(i, hash(slots_[i]));
        return;
    }
    for (std::size_t i = 0; i < count_; ++i)
        if (slots_[i].used()) link(i, hash(slots_[i]));
}

template class HashSlots<Var, Var>;
template class HashSlots<Var, std::uint32_t>;
template class HashSlots<Var, std::uint64_t>;
template class HashSlots<std::uint32_t, Var>;
template class HashSlots<std::uint32_t, std::uint32_t>;
template class HashSlots<std::uint32_t, std::uint64_t>;
template class HashSlots<std::uint64_t, Var>;
template class HashSlots<std::uint64_t, std::uint32_t>;
template class HashSlots<std::uint64_t, std::uint64_t>;

#define ZOKA_VAR_MAP_OF(K, V) template VarMap VarMap::of<K, V>(const HashSlots<K, V>&);
ZOKA_VAR_MAP_OF(Var, std::uint32_t)
ZOKA_VAR_MAP_OF(Var, std::uint64_t)
ZOKA_VAR_MAP_OF(std::uint32_t, Var)
ZOKA_VAR_MAP_OF(std::uint32_t, std::uint32_t)
ZOKA_VAR_MAP_OF(std::uint32_t, std::uint64_t)
ZOKA_VAR_MAP_OF(std::uint64_t, Var)
ZOKA_VAR_MAP_OF(std::uint64_t, std::uint32_t)
ZOKA_VAR_MAP_OF(std::uint64_t, std::uint64_t)
#undef ZOKA_VAR_MAP_OF

}  // namespace zoka
