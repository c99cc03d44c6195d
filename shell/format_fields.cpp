/*
 * Builds fixed-width number texts by padding with zeros in front; a text already longer than two
 * digits is kept whole.
 */
#include "shell/format_fields.h"

#include <string_view>

#include "core/number_text.h"

namespace zoka {

std::u16string twoDigits(std::int64_t v) {
    // The magnitude as unsigned, so the smallest long has one too.
    const std::uint64_t magnitude =
        v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    std::u16string digits = formatUnsigned(magnitude);
    // Padding comes before the sign is added, so -5 becomes "05" and then "-05", not "-5".
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), u'0');
    return v < 0 ? u"-" + digits : digits;
}

// Nothing carries from one field to the next: 1, 75, 5 gives "01:75:05".
std::u16string clockText(std::int64_t hours, std::int64_t minutes, std::int64_t seconds) {
    return twoDigits(hours) + u":" + twoDigits(minutes) + u":" + twoDigits(seconds);
}

std::u16string hexTwoDigits(std::int32_t v) {
    constexpr std::u16string_view kHex = u"0123456789ABCDEF";
    std::u16string out;
    // Takes the lowest four bits first and inserts each digit in front. The shift must be
    // unsigned: a negative signed value would keep its sign bits and never reach 0. For 0 the loop
    // adds nothing and the padding below makes "00"; 10 gives "A", then "0A".
    for (auto u = static_cast<std::uint32_t>(v); u != 0; u >>= 4)
        out.insert(out.begin(), kHex[u & 15]);
    if (out.size() < 2) out.insert(0, 2 - out.size(), u'0');
    return out;
}

}  // namespace zoka
