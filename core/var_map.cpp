#include "core/var_map.h"

#include "core/reflection.h"

namespace zoka {

// Fibonacci hashing: the top bits of the product depend on every bit of the
// hash, so small integer keys (whose hash is the value) spread too.
std::uint32_t VarMap::hashOf(const Var& key) {
    return static_cast<std::uint32_t>(
        (static_cast<std::uint64_t>(reflect::valueHash(key)) * 0x9E3779B97F4A7C15u) >> 32);
}

std::int32_t VarMap::find(const Var& key) const {
    if (slots_.empty()) return -1;
    return findHashed(key, hashOf(key));
}

std::int32_t VarMap::findHashed(const Var& key, std::uint32_t hash) const {
    for (std::int32_t i = headOf(hash); i >= 0;) {
        const Slot& s = slots_[static_cast<std::size_t>(i)];
        if (s.hash == hash && reflect::valueEquals(s.key, key)) return i;
        i = s.next;
    }
    return -1;
}

bool VarMap::insert(Var key, Var value, bool replace) {
    const std::uint32_t hash = hashOf(key);
    if (const std::int32_t i = slots_.empty() ? -1 : findHashed(key, hash); i >= 0) {
        if (!replace) return false;
        slots_[static_cast<std::size_t>(i)].value = std::move(value);
        ++version_;
        return true;
    }
    std::size_t index;
    if (freeCount_ > 0) {
        index = static_cast<std::size_t>(freeList_);
        freeList_ = slots_[index].next;
        --freeCount_;
    } else {
        if (count_ == slots_.size()) rehash(slots_.empty() ? 4 : slots_.size() * 2);
        index = count_++;
    }
    Slot& s = slots_[index];
    s.key = std::move(key);
    s.value = std::move(value);
    s.hash = hash;
    s.used = true;
    link(index);
    ++version_;
    return true;
}

bool VarMap::erase(const Var& key) {
    if (slots_.empty()) return false;
    const std::uint32_t hash = hashOf(key);
    std::int32_t* at = &headOf(hash);
    while (*at >= 0) {
        Slot& s = slots_[static_cast<std::size_t>(*at)];
        if (s.hash == hash && reflect::valueEquals(s.key, key)) {
            const std::int32_t index = *at;
            *at = s.next;
            s.key = Var();
            s.value = Var();
            s.hash = 0;
            s.used = false;
            s.next = freeList_;
            freeList_ = index;
            ++freeCount_;
            ++version_;
            return true;
        }
        at = &s.next;
    }
    return false;
}

void VarMap::clear() {
    slots_.clear();
    count_ = freeCount_ = 0;
    freeList_ = -1;
    ++version_;
}

void VarMap::reserve(std::size_t capacity) {
    if (capacity > slots_.size()) rehash(capacity);
}

// Puts the used slot `index` at the front of its bucket's chain.
void VarMap::link(std::size_t index) {
    std::int32_t& head = headOf(slots_[index].hash);
    slots_[index].next = head;
    head = static_cast<std::int32_t>(index);
}

// More slots, the same entries in them: only the chains of the used slots
// are rebuilt (the new slots start without one); the free slots keep their
// links, so the free list survives.
void VarMap::rehash(std::size_t capacity) {
    const std::size_t old = slots_.size();
    slots_.resize(capacity);
    for (std::size_t i = 0; i < old; ++i) slots_[i].head = -1;
    for (std::size_t i = 0; i < count_; ++i)
        if (slots_[i].used) link(i);
}

}  // namespace zoka
