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

// Both halves of a 64-bit hash count, so that long keys differing only in
// their high bits still fall apart.
std::uint32_t VarMap::hashOf(const Var& key) {
    const std::uint64_t h = reflect::valueHash(key);
    return static_cast<std::uint32_t>(h ^ (h >> 32));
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
    slots_.resize(primeAtLeast(capacity));
    inverse_ = ~std::uint64_t{0} / slots_.size() + 1;
    for (std::size_t i = 0; i < old; ++i) slots_[i].head = -1;
    for (std::size_t i = 0; i < count_; ++i)
        if (slots_[i].used) link(i);
}

}  // namespace zoka
