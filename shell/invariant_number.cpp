/*
 * Turns UTF-16 text into numbers, with blanks trimmed first. Integers are summed digit by digit in
 * 64 bits. Floating text is checked, narrowed to ASCII and given to the standard library; a single
 * is the double result narrowed once more.
 */
#include "shell/invariant_number.h"

#include <locale.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "core/exception.h"
#include "shell/messages.h"

namespace zoka {
namespace {

bool isBlank(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

std::u16string_view trimmed(std::u16string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool isNumberChar(char16_t c) {
    return (c >= u'0' && c <= u'9') || c == u'.' || c == u'e' || c == u'E' || c == u'+' ||
           c == u'-';
}

// The C locale, for the rare values std::from_chars reports as out of range:
// strtod tells an overflow (HUGE_VAL) from an underflow (zero or subnormal).
locale_t cLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

double parseAscii(const std::string& s) {
    double value = 0;
    const char* first = s.data();
    const char* last = first + s.size();
    const auto r = std::from_chars(first, last, value, std::chars_format::general);
    // Text with a rest, such as "1-2", stops short of the end. Empty text has equal ends, so only
    // the error code catches it.
    if (r.ptr != last || (r.ec != std::errc() && r.ec != std::errc::result_out_of_range))
        throwError(ErrorKind::Format, shell::msg::kNotANumber);
    if (r.ec == std::errc()) return value;
    // from_chars leaves the value unset when out of range: "1e999" comes back infinite here,
    // "1e-999" as 0.
    value = strtod_l(first, nullptr, cLocale());
    if (std::isinf(value)) throwError(ErrorKind::Overflow, shell::msg::kDoubleRange);
    return value;
}

}  // namespace

std::int32_t parseInt32(std::u16string_view text) {
    std::u16string_view s = trimmed(text);
    bool negative = false;
    if (!s.empty() && (s.front() == u'-' || s.front() == u'+')) {
        negative = s.front() == u'-';
        s.remove_prefix(1);
    }
    if (s.empty()) throwError(ErrorKind::Format, shell::msg::kNotANumber);
    std::int64_t value = 0;
    bool overflow = false;
    for (char16_t c : s) {
        if (c < u'0' || c > u'9') throwError(ErrorKind::Format, shell::msg::kNotANumber);
        value = value * 10 + (c - u'0');
        // 2147483648 itself must pass, as the magnitude of the lowest int. Capping there also
        // keeps the 64-bit product from overflowing on long digit runs.
        if (value > std::int64_t{1} << 31) {
            overflow = true;
            value = std::int64_t{1} << 31;  // keeps reading, so a later letter is a format error
        }
    }
    if (negative) value = -value;
    // The flag is needed besides the range test: "-2147483649" is capped to 2147483648 and,
    // negated, would pass as the lowest int.
    if (overflow || value > std::numeric_limits<std::int32_t>::max() ||
        value < std::numeric_limits<std::int32_t>::min())
        throwError(ErrorKind::Overflow, shell::msg::kInt32Range);
    return static_cast<std::int32_t>(value);
}

double parseDouble(std::u16string_view text) {
    std::u16string_view s = trimmed(text);
    if (s == u"Infinity" || s == u"+Infinity") return std::numeric_limits<double>::infinity();
    if (s == u"-Infinity") return -std::numeric_limits<double>::infinity();
    if (s == u"NaN") return std::numeric_limits<double>::quiet_NaN();
    // std::from_chars takes no leading plus sign.
    if (s.size() > 1 && s.front() == u'+' && s[1] != u'-' && s[1] != u'+') s.remove_prefix(1);
    std::string ascii;
    ascii.reserve(s.size());
    for (char16_t c : s) {
        // Must come before the cast, which drops the high byte and would turn U+0131 into '1'. It
        // also keeps out the "inf" and "nan" spellings that from_chars accepts.
        if (!isNumberChar(c)) throwError(ErrorKind::Format, shell::msg::kNotANumber);
        ascii.push_back(static_cast<char>(c));
    }
    return parseAscii(ascii);
}

float parseSingle(std::u16string_view text) {
    const double d = parseDouble(text);
    const float f = static_cast<float>(d);
    // 1e39 is finite as a double but infinite as a float, so it overflows; a written "Infinity"
    // passes through.
    if (std::isinf(f) && !std::isinf(d)) throwError(ErrorKind::Overflow, shell::msg::kSingleRange);
    return f;
}

}  // namespace zoka
