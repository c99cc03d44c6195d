/*
 * Sorts UTF-16 code units into classes and maps their case, with constant tables and arithmetic
 * and no changing state. The class tests for letters, digits, punctuation and symbols search
 * sorted range tables, whose order is checked at compile time. The case functions first try blocks
 * where both cases lie at a fixed distance or alternate, then a short table of exceptions. isUpper
 * and isLower are derived from those mappings, so a change to a mapping also changes the class of
 * the code units it touches.
 */
#include "core/char_info.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace zoka::chars {
namespace {

// Both ends belong to the range, so a single code unit is written with lo equal to hi.
struct Range {
    char16_t lo;
    char16_t hi;
};

// inRanges searches by halving, which needs each table in code order and
// without overlaps.
template <std::size_t N>
constexpr bool sortedAndDisjoint(const std::array<Range, N>& ranges) {
    for (std::size_t i = 0; i < N; ++i) {
        if (ranges[i].lo > ranges[i].hi) return false;
        // Ranges that merely touch are accepted: one ending at 0x1FFF may be followed by one
        // starting at 0x2000, but not by another starting at 0x1FFF.
        if (i > 0 && ranges[i - 1].hi >= ranges[i].lo) return false;
    }
    return true;
}

template <std::size_t N>
bool inRanges(const std::array<Range, N>& ranges, char16_t c) noexcept {
    // The tables are sorted and disjoint: find the first range ending at or after c.
    auto it = std::lower_bound(ranges.begin(), ranges.end(), c,
                               [](const Range& r, char16_t v) { return r.hi < v; });
    // The range found may begin after c. For 0x00D7 among the letters it is 0x00D8..0x00F6, whose
    // lo is greater, so the answer is false. A c above the last range gives end(), which must be
    // tested before it is read.
    return it != ranges.end() && it->lo <= c;
}

// The array size must match the entries. A size that is too large leaves {0, 0} at the end, which
// breaks the order and stops the build at the assertion below.
constexpr std::array<Range, 46> kLetters{{
    {u'A', u'Z'},     {u'a', u'z'},     {0x00AA, 0x00AA}, {0x00B5, 0x00B5}, {0x00BA, 0x00BA},
    {0x00C0, 0x00D6}, {0x00D8, 0x00F6}, {0x00F8, 0x02C1}, {0x02C6, 0x02D1}, {0x0370, 0x0374},
    {0x0376, 0x0377}, {0x037A, 0x037D}, {0x0386, 0x0386}, {0x0388, 0x038A}, {0x038C, 0x038C},
    {0x038E, 0x03A1}, {0x03A3, 0x03F5}, {0x03F7, 0x0481}, {0x048A, 0x052F}, {0x0531, 0x0556},
    {0x0561, 0x0587}, {0x05D0, 0x05EA}, {0x0620, 0x064A}, {0x0E01, 0x0E30}, {0x1E00, 0x1FBC},
    {0x3041, 0x3096}, {0x309D, 0x309F}, {0x30A1, 0x30FA}, {0x30FC, 0x30FF}, {0x3105, 0x312F},
    {0x3131, 0x318E}, {0x31A0, 0x31BF}, {0x31F0, 0x31FF}, {0x3400, 0x4DBF}, {0x4E00, 0x9FFF},
    {0xA000, 0xA48C}, {0xAC00, 0xD7A3}, {0xF900, 0xFA6D}, {0xFA70, 0xFAD9}, {0xFF21, 0xFF3A},
    {0xFF41, 0xFF5A}, {0xFF66, 0xFFBE}, {0xFFC2, 0xFFC7}, {0xFFCA, 0xFFCF}, {0xFFD2, 0xFFD7},
    {0xFFDA, 0xFFDC},
}};

// Each range must begin at its script's zero and run up to nine, because digitValue returns the
// distance from lo.
constexpr std::array<Range, 5> kDigits{{
    {u'0', u'9'},
    {0x0660, 0x0669},
    {0x06F0, 0x06F9},
    {0x0966, 0x096F},
    {0xFF10, 0xFF19},
}};

constexpr std::array<Range, 40> kPunctuation{{
    {u'!', u'#'},     {u'%', u'*'},     {u',', u'/'},     {u':', u';'},     {u'?', u'@'},
    {u'[', u']'},     {u'_', u'_'},     {u'{', u'{'},     {u'}', u'}'},     {0x00A1, 0x00A1},
    {0x00A7, 0x00A7}, {0x00AB, 0x00AB}, {0x00B6, 0x00B7}, {0x00BB, 0x00BB}, {0x00BF, 0x00BF},
    {0x2010, 0x2027}, {0x2030, 0x2043}, {0x2045, 0x2051}, {0x2053, 0x205E}, {0x3001, 0x3003},
    {0x3008, 0x3011}, {0x3014, 0x301F}, {0x3030, 0x3030}, {0x303D, 0x303D}, {0x30A0, 0x30A0},
    {0x30FB, 0x30FB}, {0xFE10, 0xFE19}, {0xFE30, 0xFE52}, {0xFE54, 0xFE61}, {0xFE63, 0xFE63},
    {0xFF01, 0xFF03}, {0xFF05, 0xFF0A}, {0xFF0C, 0xFF0F}, {0xFF1A, 0xFF1B}, {0xFF1F, 0xFF20},
    {0xFF3B, 0xFF3D}, {0xFF3F, 0xFF3F}, {0xFF5B, 0xFF5B}, {0xFF5D, 0xFF5D}, {0xFF5F, 0xFF65},
}};

constexpr std::array<Range, 22> kSymbols{{
    {u'$', u'$'},     {u'+', u'+'},     {u'<', u'>'},     {u'^', u'^'},     {u'`', u'`'},
    {u'|', u'|'},     {u'~', u'~'},     {0x00A2, 0x00A6}, {0x00A8, 0x00A9}, {0x00AC, 0x00AC},
    {0x00AE, 0x00B1}, {0x00B4, 0x00B4}, {0x00B8, 0x00B8}, {0x00D7, 0x00D7}, {0x00F7, 0x00F7},
    {0x2044, 0x2044}, {0x2052, 0x2052}, {0x20A0, 0x20CF}, {0x2190, 0x23FF}, {0x2500, 0x27BF},
    {0xFF04, 0xFF04}, {0xFFE0, 0xFFEE},
}};

static_assert(sortedAndDisjoint(kLetters), "letter ranges in code order, disjoint");
static_assert(sortedAndDisjoint(kDigits), "digit ranges in code order, disjoint");
static_assert(sortedAndDisjoint(kPunctuation), "punctuation ranges in code order, disjoint");
static_assert(sortedAndDisjoint(kSymbols), "symbol ranges in code order, disjoint");

// Lower-case partners that are not at a fixed distance.
struct Pair {
    char16_t upper;
    char16_t lower;
};
// toUpper searches this by lower and toLower by upper, but some rows work in one direction alone.
// The ASCII capitals 0x0049 and 0x0053 never reach the table in toLower, and 0x039C is caught
// there by the Greek block, which gives 0x03BC instead of 0x00B5.
constexpr std::array<Pair, 11> kSpecialPairs{{
    {0x0178, 0x00FF},  // Ÿ ÿ
    {0x0386, 0x03AC},
    {0x038C, 0x03CC},
    {0x038E, 0x03CD},
    {0x038F, 0x03CE},
    {0x0388, 0x03AD},
    {0x0389, 0x03AE},
    {0x038A, 0x03AF},
    {0x039C, 0x00B5},  // µ upper-cases to Greek Mu
    {0x0049, 0x0131},  // dotless i
    {0x0053, 0x017F},  // long s
}};

bool isLatin1Upper(char16_t c) noexcept {
    // 0x00D7 is the multiplication sign, sitting among the letters. The range stops before 0x00DF,
    // the sharp s, which has no capital at distance 32.
    return c >= 0x00C0 && c <= 0x00DE && c != 0x00D7;
}
bool isLatin1Lower(char16_t c) noexcept {
    // 0x00F7 is the division sign. 0x00FF is left out because its capital is 0x0178, found in
    // kSpecialPairs.
    return c >= 0x00E0 && c <= 0x00FE && c != 0x00F7;
}

// Latin Extended-A: alternating pairs, upper first, except in 0139..0148
// and 0179..017E, where the pairs start on an odd code.
bool isExtAPairStart(char16_t c) noexcept {
    // 0x0139 is a capital and 0x013A its small letter, whereas in the other blocks a pair looks
    // like 0x0100 and 0x0101.
    if ((c >= 0x0139 && c <= 0x0148) || (c >= 0x0179 && c <= 0x017E)) return c % 2 == 1;
    return c % 2 == 0;
}
bool inExtAPairs(char16_t c) noexcept {
    // The gaps are deliberate: 0x0130 and 0x0131 pair with ASCII letters, 0x0138 and 0x0149 have
    // no single capital here, and 0x0178 pairs with a Latin-1 letter. Parity would give each a
    // wrong partner.
    return (c >= 0x0100 && c <= 0x0137 && c != 0x0130 && c != 0x0131) ||
           (c >= 0x0139 && c <= 0x0148) || (c >= 0x014A && c <= 0x0177) ||
           (c >= 0x0179 && c <= 0x017E);
}
bool inCyrillicPairs(char16_t c) noexcept {
    // In these blocks the capital has the even code and its small letter the next odd one.
    // 0x04C0..0x04CF stays outside because its pairs do not follow that parity.
    return (c >= 0x0460 && c <= 0x0481) || (c >= 0x048A && c <= 0x04BF) ||
           (c >= 0x04D0 && c <= 0x052F);
}

}  // namespace

bool isWhiteSpace(char16_t c) noexcept {
    return (c >= 0x0009 && c <= 0x000D) || c == 0x0020 || c == 0x0085 || c == 0x00A0 ||
           c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
           c == 0x202F || c == 0x205F || c == 0x3000;
}

bool isDigit(char16_t c) noexcept {
    return inRanges(kDigits, c);
}
bool isLetter(char16_t c) noexcept {
    return inRanges(kLetters, c);
}
bool isLetterOrDigit(char16_t c) noexcept {
    return isLetter(c) || isDigit(c);
}
bool isUpper(char16_t c) noexcept {
    // A code unit counts as upper case when it has a different small form, so digits and letters
    // without case give false.
    return toLower(c) != c;
}
bool isLower(char16_t c) noexcept {
    // The three named codes are small letters that toUpper returns unchanged, so the mapping alone
    // would miss them.
    return toUpper(c) != c || c == 0x00DF || c == 0x0138 || c == 0x0149;
}
bool isPunctuation(char16_t c) noexcept {
    return inRanges(kPunctuation, c);
}
bool isSymbol(char16_t c) noexcept {
    return inRanges(kSymbols, c);
}
bool isControl(char16_t c) noexcept {
    return c <= 0x001F || (c >= 0x007F && c <= 0x009F);
}
bool isSurrogate(char16_t c) noexcept {
    return c >= 0xD800 && c <= 0xDFFF;
}

int digitValue(char16_t c) noexcept {
    // The offset in the range is the value: 0x0665 lies 5 after 0x0660 and gives 5.
    for (const Range& r : kDigits)
        if (c >= r.lo && c <= r.hi) return c - r.lo;
    return -1;
}

char16_t toUpper(char16_t c) noexcept {
    // ASCII is settled first and returns at once, so the later blocks and the table see codes from
    // 0x80 up.
    if (c < 0x80) return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
    if (isLatin1Lower(c)) return static_cast<char16_t>(c - 32);
    // 0x0101 is the second of its pair and becomes 0x0100; 0x0100 starts the pair and stays.
    if (inExtAPairs(c)) return isExtAPairStart(c) ? c : static_cast<char16_t>(c - 1);
    if (inCyrillicPairs(c)) return c % 2 == 0 ? c : static_cast<char16_t>(c - 1);
    // The final sigma 0x03C2 shares its capital with 0x03C3. Subtracting 32 would give 0x03A2,
    // which is no letter.
    if (c >= 0x03B1 && c <= 0x03C9) return c == 0x03C2 ? 0x03A3 : static_cast<char16_t>(c - 32);
    if (c >= 0x0430 && c <= 0x044F) return static_cast<char16_t>(c - 32);
    // This block lies 80 codes above its capitals, not 32: 0x0451 becomes 0x0401.
    if (c >= 0x0450 && c <= 0x045F) return static_cast<char16_t>(c - 80);
    if (c >= 0xFF41 && c <= 0xFF5A) return static_cast<char16_t>(c - 32);
    for (const Pair& p : kSpecialPairs)
        if (p.lower == c) return p.upper;
    return c;
}

char16_t toLower(char16_t c) noexcept {
    if (c < 0x80) return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
    if (isLatin1Upper(c)) return static_cast<char16_t>(c + 32);
    if (c == 0x0130) return u'i';
    if (inExtAPairs(c)) return isExtAPairStart(c) ? static_cast<char16_t>(c + 1) : c;
    if (inCyrillicPairs(c)) return c % 2 == 0 ? static_cast<char16_t>(c + 1) : c;
    // 0x03A2 is an unassigned hole between the Greek capitals and must not turn into the final
    // sigma.
    if (c >= 0x0391 && c <= 0x03A9 && c != 0x03A2) return static_cast<char16_t>(c + 32);
    if (c >= 0x0410 && c <= 0x042F) return static_cast<char16_t>(c + 32);
    if (c >= 0x0400 && c <= 0x040F) return static_cast<char16_t>(c + 80);
    if (c >= 0xFF21 && c <= 0xFF3A) return static_cast<char16_t>(c + 32);
    for (const Pair& p : kSpecialPairs)
        if (p.upper == c && p.upper >= 0x80) return p.lower;
    return c;
}

char16_t baseLetter(char16_t c) noexcept {
    if (c < 0x00C0 || c > 0x00FF) return c;
    // One letter per code from U+00C0 to U+00FF; '\0' keeps the code itself.
    static constexpr char16_t kBase[64] = {
        u'A', u'A', u'A', u'A', u'A', u'A', 0,    u'C', u'E', u'E', u'E', u'E', u'I',
        u'I', u'I', u'I', 0,    u'N', u'O', u'O', u'O', u'O', u'O', 0,    u'O', u'U',
        u'U', u'U', u'U', u'Y', 0,    0,    u'a', u'a', u'a', u'a', u'a', u'a', 0,
        u'c', u'e', u'e', u'e', u'e', u'i', u'i', u'i', u'i', 0,    u'n', u'o', u'o',
        u'o', u'o', u'o', 0,    u'o', u'u', u'u', u'u', u'u', u'y', 0,    u'y'};
    // The test above keeps the index in 0..63. For 0x00E9 it is 41, which holds e; for 0x00C6 it
    // is 6, which holds 0, so that code comes back unchanged.
    const char16_t b = kBase[c - 0x00C0];
    return b ? b : c;
}

}  // namespace zoka::chars
