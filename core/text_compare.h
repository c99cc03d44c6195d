#pragma once
// Text comparison as the platform's invariant culture sorts text, which is
// what String.Compare, CompareTo, List<string>.Sort and the default comparer
// of sorted collections use; and the ordinal forms.
//
// The culture sort compares level by level, each level over the whole text
// before the next one counts:
//   1. the letters and digits themselves, case and accents set aside; white
//      space and punctuation sort before digits, digits before letters, and
//      digits compare by value one at a time ("a10" before "a2");
//   2. accents (e before é);
//   3. case, lower before upper;
//   4. the ignorable characters (hyphen, soft hyphen), which the first three
//      levels pass over: "ab" before "a-b", "co-op" after "coop".
// This is the platform's order for the text scripts meet; it does not carry
// the full Unicode collation tables, so scripts beyond Latin-1 compare by
// code unit at level 1.

#include <string_view>

namespace zoka::text {

// -1, 0 or 1.
int compareCulture(std::u16string_view a, std::u16string_view b) noexcept;
int compareCultureIgnoreCase(std::u16string_view a, std::u16string_view b) noexcept;
// By UTF-16 code unit: the difference of the first differing units, or of
// the lengths, as the platform's CompareOrdinal returns it.
int compareOrdinal(std::u16string_view a, std::u16string_view b) noexcept;
bool equalsIgnoreCase(std::u16string_view a, std::u16string_view b) noexcept;

}  // namespace zoka::text
