#pragma once
// The platform's argument texts that several members of the language library
// share (each member's own texts stay next to it).

#include <string_view>

namespace zoka::texts {

inline constexpr std::u16string_view kIndexOutOfRange =
    u"Index was out of range. Must be non-negative and less than the size of the collection.";
inline constexpr std::u16string_view kStartNegative = u"StartIndex cannot be less than zero.";
inline constexpr std::u16string_view kStartBeyondLength =
    u"startIndex cannot be larger than length of string.";
inline constexpr std::u16string_view kIndexAndLength =
    u"Index and length must refer to a location within the string.";
inline constexpr std::u16string_view kLengthNegative = u"Length cannot be less than zero.";
inline constexpr std::u16string_view kCountNegative = u"Count cannot be less than zero.";
inline constexpr std::u16string_view kNonNegative = u"Non-negative number required.";
inline constexpr std::u16string_view kFailedCompare =
    u"Failed to compare two elements in the array.";

}  // namespace zoka::texts
