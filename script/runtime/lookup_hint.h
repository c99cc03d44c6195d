#pragma once
// A site's guess of where the name it looks up sits in an ordered table: the
// entry it found there last time. The guess is checked against that entry's
// name before it is used, and a table has each name once, so a table that
// changed since (entries added, replaced or cleared, or another table
// altogether) costs one look-up by hash and nothing worse.

#include <atomic>
#include <cstddef>
#include <string_view>

#include "script/runtime/ident.h"
#include "script/runtime/ordered_map.h"

namespace zoka {

class LookupHint {
public:
    LookupHint() = default;
    LookupHint(const LookupHint& o) noexcept : index_(o.index_.load(std::memory_order_relaxed)) {}
    LookupHint& operator=(const LookupHint& o) noexcept {
        index_.store(o.index_.load(std::memory_order_relaxed), std::memory_order_relaxed);
        return *this;
    }

    template <class V>
    V* find(OrderedMap<V>& map, std::u16string_view key) {
        return findIn(map, key);
    }
    template <class V>
    const V* find(const OrderedMap<V>& map, std::u16string_view key) {
        return findIn(map, key);
    }

private:
    template <class Map>
    auto* findIn(Map& map, std::u16string_view key) {
        if (const std::size_t guess = index_.load(std::memory_order_relaxed); guess < map.size()) {
            auto& entry = map.at(guess);
            if (sameText(entry.first, key)) return &entry.second;
        }
        const std::size_t found = map.indexOf(key);
        if (found == map.size()) return static_cast<decltype(&map.at(0).second)>(nullptr);
        index_.store(found, std::memory_order_relaxed);
        return &map.at(found).second;
    }

    // Only a guess, so threads sharing a site may overwrite each other's.
    std::atomic<std::size_t> index_{0};
};

}  // namespace zoka
