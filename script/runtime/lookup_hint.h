#pragma once
// A site's guess of where the name it looks up sits in an ordered table: the
// entry it found there last time. The guess is checked against that entry's
// name before it is used, and a table has each name once, so a table that
// changed since (entries added, replaced or cleared, or another table
// altogether) costs one look-up by hash and nothing worse.

#include <atomic>
#include <cstddef>
#include <memory>
#include <string_view>

#include "script/runtime/ident.h"
#include "script/runtime/ordered_map.h"

namespace zoka {

// An index a site only guesses: threads sharing the site may overwrite each
// other's, so it is read and written whole (relaxed: whoever uses it checks
// it first).
class GuessedIndex {
public:
    GuessedIndex() = default;
    GuessedIndex(const GuessedIndex& o) noexcept : index_(o.get()) {}
    GuessedIndex& operator=(const GuessedIndex& o) noexcept {
        set(o.get());
        return *this;
    }

    std::size_t get() const noexcept { return index_.load(std::memory_order_relaxed); }
    void set(std::size_t index) noexcept { index_.store(index, std::memory_order_relaxed); }

private:
    std::atomic<std::size_t> index_{0};
};

class LookupHint {
public:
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
        if (const std::size_t guess = index_.get(); guess < map.size()) {
            auto& entry = map.at(guess);
            if (sameText(entry.first, key)) return &entry.second;
        }
        const std::size_t found = map.indexOf(key);
        if (found == map.size()) return static_cast<decltype(&map.at(0).second)>(nullptr);
        index_.set(found);
        return &map.at(found).second;
    }

    GuessedIndex index_;
};

// What a site learnt and uses only while the guards it was learnt under
// hold (a class handle and a table version, say). A place is published
// whole, so threads running one tree read either place whole; a site keeps
// the few places it learnt, and stops learning after that.
template <class P>
class KeptPlaces {
public:
    using Place = P;

    KeptPlaces() = default;
    KeptPlaces(const KeptPlaces&) = delete;
    KeptPlaces& operator=(const KeptPlaces&) = delete;

    // The place learnt last, or none.
    const Place* place() const noexcept { return place_.load(std::memory_order_acquire); }
    void learn(const Place& found) {
        if (learnt_.load(std::memory_order_relaxed) < kKept) learn(std::make_unique<Place>(found));
    }
    // Takes a place built aside; one the site has no room for is dropped.
    void learn(std::unique_ptr<Place> found) noexcept {
        if (learnt_.load(std::memory_order_relaxed) >= kKept) return;
        const std::size_t n = learnt_.fetch_add(1, std::memory_order_relaxed);
        if (n >= kKept) return;
        kept_[n] = std::move(found);
        place_.store(kept_[n].get(), std::memory_order_release);
    }

private:
    static constexpr std::size_t kKept = 4;
    std::atomic<const Place*> place_{nullptr};
    std::atomic<std::size_t> learnt_{0};
    std::unique_ptr<Place> kept_[kKept];
};

}  // namespace zoka
