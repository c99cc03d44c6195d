#pragma once
// A hash map from Var keys to Var values with the platform dictionary's
// order: entries sit in slots in the order they were added, a removed slot is
// reused by the next addition (last freed first), and enumeration walks the
// slots. Keys compare by value equality.

#include <cstdint>
#include <vector>

#include "core/var.h"

namespace zoka {

class VarMap {
public:
    struct Slot {
        Var key;
        Var value;
        std::size_t hash = 0;
        std::int32_t next = -1;  // next slot in the bucket chain, or in the free list
        bool used = false;
    };

    std::size_t size() const noexcept { return count_ - freeCount_; }
    // The slot index of `key`, or -1.
    std::int32_t find(const Var& key) const;
    // Adds or replaces; with `replace` false an existing key is left alone
    // and false is returned.
    bool insert(const Var& key, const Var& value, bool replace);
    bool erase(const Var& key);
    void clear();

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
    void grow();
    std::size_t bucketOf(std::size_t hash) const noexcept { return hash % buckets_.size(); }

    std::vector<Slot> slots_;
    std::vector<std::int32_t> buckets_;
    std::size_t count_ = 0;  // slots handed out so far
    std::size_t freeCount_ = 0;
    std::int32_t freeList_ = -1;
    std::uint32_t version_ = 0;
};

}  // namespace zoka
