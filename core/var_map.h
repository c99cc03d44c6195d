#pragma once
// A hash map from Var keys to Var values with the platform dictionary's
// order: entries sit in slots in the order they were added, a removed slot is
// reused by the next addition (last freed first), and enumeration walks the
// slots. Keys compare by value equality.
//
// The slots are the only storage: slot i also holds the head of bucket i,
// so a map costs one allocation. An entry never changes slot; growing and
// reserve() only rebuild the bucket chains, so neither changes the order or
// the reuse of freed slots.
//
// A key's bucket is its hash modulo the slot count, which is prime, as in the
// platform dictionary: integer keys hash to themselves, so keys added in
// sequence sit in the slots their own buckets head, and a lookup touches one
// place in memory instead of two far apart. The prime keeps strided keys
// spread.
//
// HashSlots<K, V> is that map with keys or values kept as plain bits (see
// core/plain_value.h) where K or V is an unsigned integer: it is given and
// gives out Vars, and a plain key's hash is worked out again from its bits
// instead of being kept. VarMap keeps Vars on both sides.

#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

#include "core/plain_value.h"
#include "core/reflection.h"
#include "core/var.h"

namespace zoka {

template <class K>
struct StoredHash {
    std::uint32_t value = 0;
};
template <>
struct StoredHash<std::uint32_t> {};
template <>
struct StoredHash<std::uint64_t> {};

template <class K, class V>
class HashSlots {
public:
    using Key = K;
    using Mapped = V;
    struct Slot {
        K key{};
        V value{};
        // The next slot in the bucket chain (-1 ends it); a free slot holds
        // kFreeLink - the next free slot instead.
        std::int32_t next = -1;
        std::int32_t head = -1;  // first slot of bucket i, for slot i; kept by removal
        [[no_unique_address]] StoredHash<K> hash;
        bool used() const noexcept { return next >= -1; }
    };

    // Plain keys of `keyKind` and values of `valueKind`; ignored for Var.
    explicit HashSlots(Kind keyKind = Kind::None, Kind valueKind = Kind::None) noexcept
        : keyKind_(keyKind),
          valueKind_(valueKind),
          integers_(integerKind(keyKind) && integerKind(valueKind)) {}
    // The same slots, free list and version as `other`, held as Vars.
    template <class K2, class V2>
    static HashSlots of(const HashSlots<K2, V2>& other);

    std::size_t size() const noexcept { return count_ - freeCount_; }
    // Whether `key` and `value` can be kept here as they are.
    bool holds(const Var& key, const Var& value) const noexcept {
        return plain::Cell<K>::holds(keyKind_, key) && plain::Cell<V>::holds(valueKind_, value);
    }
    // The slot index of `key`, or -1.
    [[gnu::always_inline]] std::int32_t find(const Var& key) const;
    // Adds or replaces; with `replace` false an existing key is left alone
    // and false is returned. A replacement keeps the key already stored.
    // The key and value must be held (holds()). Given as Vars, moved or
    // copied.
    template <class KeyVar, class ValueVar>
    bool insert(KeyVar&& key, ValueVar&& value, bool replace);
    // find() and a replacing insert() for keys of an integral kind (not
    // floating) kept plain, given the key as Var::asUnsigned() gives it,
    // and for plain values given as their bits: no Var is made.
    // Templates, so that the maps of Var keys, made whole, do not make them.
    template <class Bits = K>
    std::int32_t findIntegral(std::uint64_t key) const noexcept;
    // setIntegral always sets and returns true, so that a caller answering
    // whether it set passes the answer on without a frame of its own.
    template <class Bits = K>
    bool setIntegral(std::uint64_t key, V value);
    bool erase(const Var& key);
    void clear();
    // Room for `capacity` entries in all, so that adding up to that many
    // allocates nothing more.
    void reserve(std::size_t capacity);

    // Slots, for enumeration in order: skip those not used().
    std::size_t slotCount() const noexcept { return count_; }
    const Slot& slot(std::size_t i) const noexcept { return slots_[i]; }
    decltype(auto) keyAt(std::size_t i) const noexcept {
        return plain::Cell<K>::box(keyKind_, slots_[i].key);
    }
    [[gnu::always_inline]] decltype(auto) valueAt(std::int32_t i) const noexcept {
        return plain::Cell<V>::box(valueKind_, slots_[static_cast<std::size_t>(i)].value);
    }
    // Changes with every addition, removal and replacement.
    std::uint32_t version() const noexcept { return version_; }
    Kind keyKind() const noexcept { return keyKind_; }
    Kind valueKind() const noexcept { return valueKind_; }
    // Whether keys and values are both ints or longs, so that the integer
    // forms may read and write them (settled once: the kinds never change).
    bool integers() const noexcept { return integers_; }

private:
    template <class, class>
    friend class HashSlots;
    static constexpr std::int32_t kFreeLink = -3;
    using Storage = std::conditional_t<std::is_trivially_copyable_v<Slot>, plain::PlainArray<Slot>,
                                       std::vector<Slot>>;

    static constexpr bool integerKind(Kind k) noexcept {
        return k == Kind::Int32 || k == Kind::Int64;
    }
    static std::uint32_t mixed(std::uint64_t h) noexcept {
        return static_cast<std::uint32_t>(h ^ (h >> 32));
    }
    // reflect::valueHash of a bool, char or integer, without the call.
    static std::uint64_t integralHash(std::uint64_t asUnsigned) noexcept {
        return std::hash<std::uint64_t>{}(asUnsigned);
    }
    [[gnu::always_inline]] static std::uint32_t hashOf(const Var& key);
    std::uint32_t slotHash(const Slot& s) const;
    // The slot of `key`, which is of the keys' kind, or -1.
    [[gnu::always_inline]] std::int32_t findHashed(const Var& key, std::uint32_t hash) const;
    // Grows to the first prime slot count of at least `capacity`.
    void rehash(std::size_t capacity);
    // Links each used slot at the front of its bucket's chain, by the hash
    // `hash` gives it.
    template <class Hash>
    void relink(Hash hash) noexcept;
    // A free slot for a new entry, growing when there is none.
    std::size_t freeSlot();
    // setIntegral's addition of a key it did not find, into a free slot or
    // after growing.
    template <class Bits = K>
    [[gnu::noinline]] bool addIntegral(std::uint64_t key, V value);
    // The slot of the plain key `bits` in the chain from slot `i`, or -1.
    template <class Bits = K>
    std::int32_t inChain(std::int32_t i, Bits bits) const noexcept {
        while (i >= 0 && slots_[static_cast<std::size_t>(i)].key != bits)
            i = slots_[static_cast<std::size_t>(i)].next;
        return i;
    }
    // Puts the used slot `index`, whose key has `hash`, at the front of its
    // bucket's chain.
    void link(std::size_t index, std::uint32_t hash) noexcept {
        std::int32_t& head = headOf(hash);
        slots_[index].next = head;
        head = static_cast<std::int32_t>(index);
    }
    // The hash modulo the slot count, by multiplying with a precomputed
    // inverse instead of dividing (exact for 32-bit hashes and counts).
    std::size_t bucketOf(std::uint32_t hash) const noexcept {
        const std::uint64_t low = inverse_ * hash;
        return static_cast<std::size_t>((static_cast<unsigned __int128>(low) * slots_.size()) >>
                                        64);
    }
    std::int32_t& headOf(std::uint32_t hash) noexcept { return slots_[bucketOf(hash)].head; }
    std::int32_t headOf(std::uint32_t hash) const noexcept { return slots_[bucketOf(hash)].head; }

    Storage slots_;
    std::uint64_t inverse_ = 0;  // 2^64 / the slot count, rounded up
    std::size_t count_ = 0;      // slots handed out so far
    std::size_t freeCount_ = 0;
    std::int32_t freeList_ = -1;
    std::uint32_t version_ = 0;
    Kind keyKind_;
    Kind valueKind_;
    bool integers_;
};

template <class K, class V>
inline std::uint32_t HashSlots<K, V>::hashOf(const Var& key) {
    const Kind k = key.kind();
    if (k >= Kind::Bool && k <= Kind::UInt64) return mixed(integralHash(key.asUnsigned()));
    // Both halves of a 64-bit hash count, so that long keys differing only
    // in their high bits still fall apart.
    return mixed(reflect::valueHash(key));
}

template <class K, class V>
template <class KeyVar, class ValueVar>
bool HashSlots<K, V>::insert(KeyVar&& key, ValueVar&& value, bool replace) {
    const std::uint32_t hash = hashOf(key);
    if (const std::int32_t i = slots_.empty() ? -1 : findHashed(key, hash); i >= 0) {
        if (!replace) return false;
        slots_[static_cast<std::size_t>(i)].value =
            plain::Cell<V>::store(valueKind_, std::forward<ValueVar>(value));
        ++version_;
        return true;
    }
    const std::size_t index = freeSlot();
    Slot& s = slots_[index];
    s.key = plain::Cell<K>::store(keyKind_, std::forward<KeyVar>(key));
    s.value = plain::Cell<V>::store(valueKind_, std::forward<ValueVar>(value));
    if constexpr (std::is_same_v<K, Var>) s.hash.value = hash;
    link(index, hash);
    ++version_;
    return true;
}

template <class K, class V>
std::size_t HashSlots<K, V>::freeSlot() {
    if (freeCount_ > 0) {
        const auto index = static_cast<std::size_t>(freeList_);
        freeList_ = kFreeLink - slots_[index].next;
        --freeCount_;
        return index;
    }
    if (count_ == slots_.size()) rehash(slots_.empty() ? 4 : slots_.size() * 2);
    return count_++;
}

template <class K, class V>
template <class Bits>
inline std::int32_t HashSlots<K, V>::findIntegral(std::uint64_t key) const noexcept {
    static_assert(std::is_same_v<Bits, K> && !std::is_same_v<K, Var>);
    return slots_.empty() ? -1 : inChain(headOf(mixed(integralHash(key))), static_cast<K>(key));
}

template <class K, class V>
template <class Bits>
bool HashSlots<K, V>::setIntegral(std::uint64_t key, V value) {
    static_assert(std::is_same_v<Bits, K> && !std::is_same_v<K, Var> && !std::is_same_v<V, Var>);
    ++version_;
    if (slots_.empty()) return addIntegral(key, value);
    // The bucket found is the one a new entry joins, unless it grows first.
    std::int32_t& head = headOf(mixed(integralHash(key)));
    // Read once: the new entry's stores below could otherwise be taken to
    // have changed it.
    const std::int32_t first = head;
    const auto bits = static_cast<K>(key);
    if (const std::int32_t i = inChain(first, bits); i >= 0) {
        slots_[static_cast<std::size_t>(i)].value = value;
        return true;
    }
    if (freeCount_ > 0 || count_ == slots_.size()) return addIntegral(key, value);
    Slot& s = slots_[count_];
    s.key = bits;
    s.value = value;
    s.next = first;
    head = static_cast<std::int32_t>(count_++);
    return true;
}

template <class K, class V>
template <class Bits>
bool HashSlots<K, V>::addIntegral(std::uint64_t key, V value) {
    const std::size_t index = freeSlot();
    Slot& s = slots_[index];
    s.key = static_cast<K>(key);
    s.value = value;
    link(index, mixed(integralHash(key)));
    return true;
}

template <class K, class V>
inline std::int32_t HashSlots<K, V>::find(const Var& key) const {
    if (slots_.empty() || !plain::Cell<K>::holds(keyKind_, key)) return -1;
    return findHashed(key, hashOf(key));
}

template <class K, class V>
inline std::int32_t HashSlots<K, V>::findHashed(const Var& key, std::uint32_t hash) const {
    if constexpr (!std::is_same_v<K, Var>) {
        // The key's kind is the keys' kind: bits are equal exactly when the
        // values are, but for floating keys.
        if (!plain::isFloating(keyKind_)) {
            const K bits = plain::Cell<K>::store(keyKind_, key);
            for (std::int32_t i = headOf(hash); i >= 0;) {
                const Slot& s = slots_[static_cast<std::size_t>(i)];
                if (s.key == bits) return i;
                i = s.next;
            }
            return -1;
        }
    }
    for (std::int32_t i = headOf(hash); i >= 0;) {
        const Slot& s = slots_[static_cast<std::size_t>(i)];
        if constexpr (std::is_same_v<K, Var>) {
            if (s.hash.value == hash && reflect::valueEquals(s.key, key)) return i;
        } else {
            if (plain::Cell<K>::equals(keyKind_, s.key, key)) return i;
        }
        i = s.next;
    }
    return -1;
}

using VarMap = HashSlots<Var, Var>;

}  // namespace zoka
