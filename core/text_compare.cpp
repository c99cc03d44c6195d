#include "core/text_compare.h"

#include <cstdint>
#include <vector>

#include "core/char_info.h"

namespace zoka::text {
namespace {

// The first-level order of the ASCII characters that are neither letters nor
// digits, as the platform sorts them: white space, punctuation in code
// order, then the mathematical symbols. Hyphen and apostrophe are ignorable.
constexpr std::u16string_view kAsciiOrder = u" !\"#$%&()*,./:;?@[\\]^_`{|}~+<=>";

constexpr std::uint32_t kWhite = 0x10000;
constexpr std::uint32_t kPunct = 0x20000;
constexpr std::uint32_t kSymbol = 0x30000;
constexpr std::uint32_t kDigit = 0x40000;
constexpr std::uint32_t kLetter = 0x50000;

bool isIgnorable(char16_t c) noexcept {
    return c == u'-' || c == u'\'' || c == 0x00AD;
}

std::uint32_t primaryOf(char16_t c) noexcept {
    if (chars::isDigit(c)) return kDigit + static_cast<std::uint32_t>(chars::digitValue(c));
    if (chars::isLetter(c)) return kLetter + chars::toLower(chars::baseLetter(c));
    if (c < 0x80) {
        const std::size_t rank = kAsciiOrder.find(c);
        if (rank != std::u16string_view::npos) return kWhite + 1 + static_cast<std::uint32_t>(rank);
        return kWhite;  // control characters sort first
    }
    if (chars::isWhiteSpace(c)) return kWhite + 1;
    if (chars::isPunctuation(c)) return kPunct + c;
    if (chars::isSymbol(c)) return kSymbol + c;
    return kLetter + c;
}

// The weights of one text, level by level.
struct SortKey {
    std::vector<std::uint32_t> primary;
    std::vector<char16_t> accents;
    std::vector<std::uint8_t> cases;
    std::vector<char16_t> ignorables;

    explicit SortKey(std::u16string_view s) {
        for (char16_t c : s) {
            if (isIgnorable(c)) {
                ignorables.push_back(c == u'\'' ? 1 : c == u'-' ? 2 : 3);
                continue;
            }
            primary.push_back(primaryOf(c));
            const char16_t base = chars::baseLetter(c);
            accents.push_back(base == c ? 0 : c);
            cases.push_back(chars::isUpper(c) ? 1 : 0);
        }
    }
};

template <class T>
int compareLevel(const std::vector<T>& a, const std::vector<T>& b) noexcept {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

int compareKeys(std::u16string_view a, std::u16string_view b, bool ignoreCase) noexcept {
    const SortKey ka(a);
    const SortKey kb(b);
    if (int c = compareLevel(ka.primary, kb.primary)) return c;
    if (int c = compareLevel(ka.accents, kb.accents)) return c;
    if (!ignoreCase)
        if (int c = compareLevel(ka.cases, kb.cases)) return c;
    return compareLevel(ka.ignorables, kb.ignorables);
}

}  // namespace

int compareCulture(std::u16string_view a, std::u16string_view b) noexcept {
    return compareKeys(a, b, false);
}

int compareCultureIgnoreCase(std::u16string_view a, std::u16string_view b) noexcept {
    return compareKeys(a, b, true);
}

int compareOrdinal(std::u16string_view a, std::u16string_view b) noexcept {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return static_cast<int>(a[i]) - static_cast<int>(b[i]);
    return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

bool equalsIgnoreCase(std::u16string_view a, std::u16string_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && chars::toUpper(a[i]) != chars::toUpper(b[i])) return false;
    return true;
}

}  // namespace zoka::text
