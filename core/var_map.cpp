#include "core/var_map.h"

#include "core/reflection.h"

namespace zoka {

std::int32_t VarMap::find(const Var& key) const {
    if (buckets_.empty()) return -1;
    const std::size_t h = reflect::valueHash(key);
    for (std::int32_t i = buckets_[bucketOf(h)]; i >= 0; i = slots_[static_cast<std::size_t>(i)].next) {
        const Slot& s = slots_[static_cast<std::size_t>(i)];
        if (s.hash == h && reflect::valueEquals(s.key, key)) return i;
    }
    return -1;
}

bool VarMap::insert(const Var& key, const Var& value, bool replace) {
    if (const std::int32_t i = find(key); i >= 0) {
        if (!replace) return false;
        slots_[static_cast<std::size_t>(i)].value = value;
        ++version_;
        return true;
    }
    std::size_t index;
    if (freeCount_ > 0) {
        index = static_cast<std::size_t>(freeList_);
        freeList_ = slots_[index].next;
        --freeCount_;
    } else {
        if (count_ == slots_.size()) grow();
        index = count_++;
    }
    Slot& s = slots_[index];
    s.key = key;
    s.value = value;
    s.hash = reflect::valueHash(key);
    s.used = true;
    std::int32_t& head = buckets_[bucketOf(s.hash)];
    s.next = head;
    head = static_cast<std::int32_t>(index);
    ++version_;
    return true;
}

bool VarMap::erase(const Var& key) {
    if (buckets_.empty()) return false;
    const std::size_t h = reflect::valueHash(key);
    std::int32_t* link = &buckets_[bucketOf(h)];
    while (*link >= 0) {
        Slot& s = slots_[static_cast<std::size_t>(*link)];
        if (s.hash == h && reflect::valueEquals(s.key, key)) {
            const std::int32_t index = *link;
            *link = s.next;
            s = Slot{};
            s.next = freeList_;
            freeList_ = index;
            ++freeCount_;
            ++version_;
            return true;
        }
        link = &s.next;
    }
    return false;
}

void VarMap::clear() {
    slots_.clear();
    buckets_.clear();
    count_ = freeCount_ = 0;
    freeList_ = -1;
    ++version_;
}

void VarMap::grow() {
    const std::size_t capacity = slots_.empty() ? 4 : slots_.size() * 2;
    slots_.resize(capacity);
    buckets_.assign(capacity * 2 - 1, -1);
    for (std::size_t i = 0; i < count_; ++i) {
        Slot& s = slots_[i];
        if (!s.used) continue;
        std::int32_t& head = buckets_[bucketOf(s.hash)];
        s.next = head;
        head = static_cast<std::int32_t>(i);
    }
}

}  // namespace zoka
