#pragma once
// Hash maps keyed by UTF-16 text that can be searched with a string view,
// so lookups by a caller's text make no copy of it.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace zoka {

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::u16string_view s) const noexcept {
        return std::hash<std::u16string_view>{}(s);
    }
};

template <class V>
using TextMap = std::unordered_map<std::u16string, V, TextHash, std::equal_to<>>;

}  // namespace zoka
