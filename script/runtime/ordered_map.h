#pragma once
// A map from names to values that remembers insertion order, as the
// engine's tables do: enumeration follows the order names were first added,
// and replacing a value keeps its place.
//
// Its version lets a user keep what it derived from the map (a class's
// index of instance member names) and know in constant time whether the map
// may have changed since.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zoka {

template <class V>
class OrderedMap {
public:
    using Entry = std::pair<std::u16string, V>;

    // Changes on every access that can write (each non-const one), and a
    // copy or move moves it past both maps' versions, so one map never shows
    // the same version with other contents. Derived data is kept with the
    // version it was made for.
    std::uint64_t version() const noexcept { return version_.n; }

    V* find(std::u16string_view key) {
        ++version_.n;
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    const V* find(std::u16string_view key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    bool contains(std::u16string_view key) const { return index_.find(key) != index_.end(); }
    // The position of `key` in insertion order, or size() when absent.
    std::size_t indexOf(std::u16string_view key) const {
        auto it = index_.find(key);
        return it == index_.end() ? entries_.size() : it->second;
    }
    Entry& at(std::size_t i) {
        ++version_.n;
        return entries_[i];
    }
    const Entry& at(std::size_t i) const { return entries_[i]; }

    // Sets the value of `key`, adding it at the end when new.
    V& set(std::u16string_view key, V value) {
        if (V* v = find(key)) return *v = std::move(value);
        index_.emplace(std::u16string(key), entries_.size());
        entries_.emplace_back(std::u16string(key), std::move(value));
        return entries_.back().second;
    }
    // The value of `key`, default-made at the end when absent.
    V& operator[](std::u16string_view key) {
        if (V* v = find(key)) return *v;  // find changes the version
        return set(key, V{});
    }

    std::size_t size() const noexcept { return entries_.size(); }
    bool empty() const noexcept { return entries_.empty(); }
    void clear() {
        ++version_.n;
        entries_.clear();
        index_.clear();
    }
    auto begin() {
        ++version_.n;
        return entries_.begin();
    }
    auto end() {
        ++version_.n;
        return entries_.end();
    }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    // A copy or a move (both ways) leaves each map past the versions it had.
    struct Version {
        std::uint64_t n = 0;
        Version() = default;
        Version(const Version& o) noexcept : n(o.n + 1) {}
        Version(Version&& o) noexcept : n(++o.n) {}
        Version& operator=(const Version& o) noexcept {
            n = std::max(n, o.n) + 1;
            return *this;
        }
        Version& operator=(Version&& o) noexcept {
            n = std::max(n, ++o.n) + 1;
            return *this;
        }
        ~Version() = default;
    };
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::u16string_view s) const noexcept {
            return std::hash<std::u16string_view>{}(s);
        }
    };
    std::vector<Entry> entries_;
    std::unordered_map<std::u16string, std::size_t, Hash, std::equal_to<>> index_;
    Version version_;
};

}  // namespace zoka
