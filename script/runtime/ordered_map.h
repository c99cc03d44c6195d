#pragma once
// A map from names to values that remembers insertion order, as the
// engine's tables do: enumeration follows the order names were first added,
// and replacing a value keeps its place.

#include <cstddef>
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

    V* find(std::u16string_view key) {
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
    Entry& at(std::size_t i) { return entries_[i]; }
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
        if (V* v = find(key)) return *v;
        return set(key, V{});
    }

    std::size_t size() const noexcept { return entries_.size(); }
    bool empty() const noexcept { return entries_.empty(); }
    void clear() {
        entries_.clear();
        index_.clear();
    }
    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

  private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::u16string_view s) const noexcept {
            return std::hash<std::u16string_view>{}(s);
        }
    };
    std::vector<Entry> entries_;
    std::unordered_map<std::u16string, std::size_t, Hash, std::equal_to<>> index_;
};

}  // namespace zoka
