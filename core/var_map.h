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

#include <cstdint>
#include <vector>

#include "core/var.h"

namespace zoka {

class VarMap {
public:
    struct Slot {
        Var key;
        Var value;
        std::uint32_t hash = 0;  // the key's hash, mixed down to 32 bits
        std::int32_t next = -1;  // next slot in the bucket chain, or in the free list
        std::int32_t head = -1;  // first slot of bucket i, for slot i; kept by removal
        bool used = false;
    };

    std::size_t size() const noexcept { return count_ - freeCount_; }
    // The slot index of `key`, or -1.
    std::int32_t find(const Var& key) const;
    // Adds or replaces; with `replace` false an existing key is left alone
    // and false is returned. A replacement keeps the key already stored.
    bool insert(Var key, Var value, bool replace);
    bool erase(const Var& key);
    void clear();
    // Room for `capacity` entries in all, so that adding up to that many
    // allocates nothing more.
    void reserve(std::size_t capacity);

    // Slots, for enumeration in order: skip those not `used`.
    std::size_t slotCount() const noexcept { return count_; }
    const Slot& slot(std::size_t i) const noexcept { return slots_[i]; }
    Var& valueAt(std::int32_t i) noexcept { return slots_[static_cast<std::size_t>(i)].value; }
    const Var& valueAt(std::int32_t i) const noexcept {
        return slots_[static_cast<std::size_t>(i)].value;
    }
    // Changes with every addition, removal and replacement.
    std::uint32_t version() const noexcept { return version_; }

private:
    static std::uint32_t hashOf(const Var& key);
    std::int32_t findHashed(const Var& key, std::uint32_t hash) const;
    // Grows to the first prime slot count of at least `capacity`.
    void rehash(std::size_t capacity);
    void link(std::size_t index);
    // The hash modulo the slot count, by multiplying with a precomputed
    // inverse instead of dividing (exact for 32-bit hashes and counts).
    std::size_t bucketOf(std::uint32_t hash) const noexcept {
        const std::uint64_t low = inverse_ * hash;
        return static_cast<std::size_t>((static_cast<unsigned __int128>(low) * slots_.size()) >>
                                        64);
    }
    std::int32_t& headOf(std::uint32_t hash) noexcept { return slots_[bucketOf(hash)].head; }
    std::int32_t headOf(std::uint32_t hash) const noexcept { return slots_[bucketOf(hash)].head; }

    std::vector<Slot> slots_;
    std::uint64_t inverse_ = 0;  // 2^64 / the slot count, rounded up
    std::size_t count_ = 0;      // slots handed out so far
    std::size_t freeCount_ = 0;
    std::int32_t freeList_ = -1;
    std::uint32_t version_ = 0;
};

}  // namespace zoka
