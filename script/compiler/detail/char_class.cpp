/*
 * Sorts UTF-16 code units into character classes from a single table of ranges. The table is the
 * source for both look-ups: a 128-entry array filled from it at compile time serves ASCII by
 * index, and a binary search serves the units above. A compile-time check keeps the table in the
 * order the search relies on, so a change to the ranges reaches both paths at once.
 */
#include "script/compiler/detail/char_class.h"

#include <algorithm>
#include <array>

namespace zoka {
namespace {

// Both ends are inclusive; a single unit has first equal to last.
struct CharRange {
    char16_t first;
    char16_t last;
    CharClass cls;
};

constexpr CharClass kSep = CharClass::Separator;
constexpr CharClass kPunct = CharClass::Punctuation;
// Not ASCII alone: the fullwidth digits 0xFF10 to 0xFF19 are in this class too, so subtracting '0'
// from a Digit does not always give its value.
constexpr CharClass kDigit = CharClass::Digit;
// Numbers that are not decimal digits, such as the superscript two at 0x00B2 or the Roman numerals
// from 0x2160.
constexpr CharClass kNum = CharClass::Number;
constexpr CharClass kLetter = CharClass::Letter;

// The classified code units of the covered blocks, sorted and disjoint. Units
// not listed (controls, symbols, marks, format characters) are Other. Made
// from the Unicode 14 character database.
constexpr CharRange kRanges[] = {
    // Latin-1, Latin Extended-A/B, IPA, spacing modifiers
    {0x0020, 0x0020, kSep},
    {0x0021, 0x0023, kPunct},
    {0x0025, 0x002A, kPunct},
    {0x002C, 0x002F, kPunct},
    {0x0030, 0x0039, kDigit},
    {0x003A, 0x003B, kPunct},
    {0x003F, 0x0040, kPunct},
    {0x0041, 0x005A, kLetter},
    {0x005B, 0x005D, kPunct},
    {0x005F, 0x005F, kPunct},
    {0x0061, 0x007A, kLetter},
    {0x007B, 0x007B, kPunct},
    {0x007D, 0x007D, kPunct},
    {0x00A0, 0x00A0, kSep},
    {0x00A1, 0x00A1, kPunct},
    {0x00A7, 0x00A7, kPunct},
    {0x00AA, 0x00AA, kLetter},
    {0x00AB, 0x00AB, kPunct},
    {0x00B2, 0x00B3, kNum},
    {0x00B5, 0x00B5, kLetter},
    {0x00B6, 0x00B7, kPunct},
    {0x00B9, 0x00B9, kNum},
    {0x00BA, 0x00BA, kLetter},
    {0x00BB, 0x00BB, kPunct},
    {0x00BC, 0x00BE, kNum},
    {0x00BF, 0x00BF, kPunct},
    {0x00C0, 0x00D6, kLetter},
    {0x00D8, 0x00F6, kLetter},
    {0x00F8, 0x02C1, kLetter},
    {0x02C6, 0x02D1, kLetter},
    {0x02E0, 0x02E4, kLetter},
    {0x02EC, 0x02EC, kLetter},
    {0x02EE, 0x02EE, kLetter},
    // Greek and Coptic, Cyrillic
    {0x0370, 0x0374, kLetter},
    {0x0376, 0x0377, kLetter},
    {0x037A, 0x037D, kLetter},
    {0x037E, 0x037E, kPunct},
    {0x037F, 0x037F, kLetter},
    {0x0386, 0x0386, kLetter},
    {0x0387, 0x0387, kPunct},
    {0x0388, 0x038A, kLetter},
    {0x038C, 0x038C, kLetter},
    {0x038E, 0x03A1, kLetter},
    {0x03A3, 0x03F5, kLetter},
    {0x03F7, 0x0481, kLetter},
    {0x048A, 0x052F, kLetter},
    // Latin Extended Additional
    {0x1E00, 0x1EFF, kLetter},
    // General Punctuation, superscripts and subscripts
    {0x2000, 0x200A, kSep},
    {0x2010, 0x2027, kPunct},
    {0x2028, 0x2029, kSep},
    {0x202F, 0x202F, kSep},
    {0x2030, 0x2043, kPunct},
    {0x2045, 0x2051, kPunct},
    {0x2053, 0x205E, kPunct},
    {0x205F, 0x205F, kSep},
    {0x2070, 0x2070, kNum},
    {0x2071, 0x2071, kLetter},
    {0x2074, 0x2079, kNum},
    {0x207D, 0x207E, kPunct},
    {0x207F, 0x207F, kLetter},
    {0x2080, 0x2089, kNum},
    {0x208D, 0x208E, kPunct},
    {0x2090, 0x209C, kLetter},
    // Number Forms
    {0x2150, 0x2182, kNum},
    {0x2183, 0x2184, kLetter},
    {0x2185, 0x2189, kNum},
    // Enclosed Alphanumerics
    {0x2460, 0x249B, kNum},
    {0x24EA, 0x24FF, kNum},
    // CJK Symbols and Punctuation, kana, Bopomofo, Hangul Jamo, enclosed CJK
    {0x3000, 0x3000, kSep},
    {0x3001, 0x3003, kPunct},
    {0x3005, 0x3006, kLetter},
    {0x3007, 0x3007, kNum},
    {0x3008, 0x3011, kPunct},
    {0x3014, 0x301F, kPunct},
    {0x3021, 0x3029, kNum},
    {0x3030, 0x3030, kPunct},
    {0x3031, 0x3035, kLetter},
    {0x3038, 0x303A, kNum},
    {0x303B, 0x303C, kLetter},
    {0x303D, 0x303D, kPunct},
    {0x3041, 0x3096, kLetter},
    {0x309D, 0x309F, kLetter},
    {0x30A0, 0x30A0, kPunct},
    {0x30A1, 0x30FA, kLetter},
    {0x30FB, 0x30FB, kPunct},
    {0x30FC, 0x30FF, kLetter},
    {0x3105, 0x312F, kLetter},
    {0x3131, 0x318E, kLetter},
    {0x3192, 0x3195, kNum},
    {0x31A0, 0x31BF, kLetter},
    {0x31F0, 0x31FF, kLetter},
    {0x3220, 0x3229, kNum},
    {0x3248, 0x324F, kNum},
    {0x3251, 0x325F, kNum},
    {0x3280, 0x3289, kNum},
    {0x32B1, 0x32BF, kNum},
    // CJK Unified Ideographs Extension A
    {0x3400, 0x4DBF, kLetter},
    // CJK Unified Ideographs
    {0x4E00, 0x9FFF, kLetter},
    // Hangul Syllables
    {0xAC00, 0xD7A3, kLetter},
    // CJK Compatibility Ideographs
    {0xF900, 0xFA6D, kLetter},
    {0xFA70, 0xFAD9, kLetter},
    // CJK Compatibility Forms, Small Form Variants
    {0xFE30, 0xFE52, kPunct},
    {0xFE54, 0xFE61, kPunct},
    {0xFE63, 0xFE63, kPunct},
    {0xFE68, 0xFE68, kPunct},
    {0xFE6A, 0xFE6B, kPunct},
    // Halfwidth and Fullwidth Forms
    {0xFF01, 0xFF03, kPunct},
    {0xFF05, 0xFF0A, kPunct},
    {0xFF0C, 0xFF0F, kPunct},
    {0xFF10, 0xFF19, kDigit},
    {0xFF1A, 0xFF1B, kPunct},
    {0xFF1F, 0xFF20, kPunct},
    {0xFF21, 0xFF3A, kLetter},
    {0xFF3B, 0xFF3D, kPunct},
    {0xFF3F, 0xFF3F, kPunct},
    {0xFF41, 0xFF5A, kLetter},
    {0xFF5B, 0xFF5B, kPunct},
    {0xFF5D, 0xFF5D, kPunct},
    {0xFF5F, 0xFF65, kPunct},
    {0xFF66, 0xFFBE, kLetter},
    {0xFFC2, 0xFFC7, kLetter},
    {0xFFCA, 0xFFCF, kLetter},
    {0xFFD2, 0xFFD7, kLetter},
    {0xFFDA, 0xFFDC, kLetter},
};

// Neighbours may touch but not share a unit: 0x00A0 followed by 0x00A1 passes, while a range
// starting at the last unit of the one before fails. The i > 0 test keeps i - 1 from wrapping at
// the first row.
constexpr bool sortedAndDisjoint() {
    for (std::size_t i = 0; i < std::size(kRanges); ++i) {
        if (kRanges[i].first > kRanges[i].last) return false;
        if (i > 0 && kRanges[i - 1].last >= kRanges[i].first) return false;
    }
    return true;
}
// A row put in the wrong place stops the build instead of giving wrong classes at run time. Only
// the order is checked, not the class of a row.
static_assert(sortedAndDisjoint(), "the range table is searched by bisection");

}  // namespace

namespace detail {

CharClass classifyBeyondAscii(char16_t c) noexcept {
    const CharRange* end = std::end(kRanges);
    // Finds the first range that starts after c, so the only one that can hold c is the range just
    // before it. For 0x00D7 that is the row starting at 0x00D8, and the step back gives 0x00C0 to
    // 0x00D6.
    const CharRange* r = std::upper_bound(
        std::begin(kRanges), end, c, [](char16_t u, const CharRange& x) { return u < x.first; });
    // c lies below the first range, so there is no row to step back to.
    if (r == std::begin(kRanges)) return CharClass::Other;
    --r;
    // The candidate starts at or before c, which leaves its end to test. 0x00D7 is past 0x00D6 and
    // gives Other; 0x4E2D falls within 0x4E00 to 0x9FFF and gives Letter. A unit beyond the last
    // row is tested against that row and gives Other as well.
    return c <= r->last ? r->cls : CharClass::Other;
}

// Computed at compile time, so it is ready even for code that runs during static initialisation.
constinit const std::array<CharClass, 128> kAsciiClasses = [] {
    // Value-initialised entries are Other, the enumerator with value zero, so gaps need no rows:
    // '$' (0x24) lies between two punctuation ranges and stays Other.
    std::array<CharClass, 128> table{};
    // The c < 128 bound keeps writes inside the array; ranges that start higher add nothing.
    for (const CharRange& r : kRanges)
        for (char32_t c = r.first; c <= r.last && c < 128; ++c) table[c] = r.cls;
    return table;
}();

}  // namespace detail
}  // namespace zoka
