/*
 * Turns one token into a typed constant node, or into a refusal that carries its message and no
 * node. literalOf and negativeLiteralOf sort out strings and characters, then number picks
 * floating or integer reading from the text's form. Integers are first read as an unsigned 64-bit
 * magnitude, and only then does the sign decide which types are tried.
 */
#include "script/compiler/detail/literals.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "core/number_text.h"
#include "core/string.h"
#include "script/compiler/detail/messages.h"

namespace zoka {
namespace {

constexpr std::uint64_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::uint64_t kUIntMax = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint64_t kLongMax = std::numeric_limits<std::int64_t>::max();

bool isAsciiDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Digits with at most one "." among them (and at least one digit before it).
bool isDecimalText(std::u16string_view text) {
    bool point = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isAsciiDigit(text[i])) continue;
        // The point needs a digit before it but not after: "1." passes this test, ".5" and "1.2.3"
        // do not.
        if (text[i] != u'.' || point || i == 0) return false;
        point = true;
    }
    return !text.empty();
}

// The magnitude of a run of ASCII digits; none when it needs more than 64 bits.
std::optional<std::uint64_t> magnitudeOf(std::u16string_view digits) {
    std::uint64_t n = 0;
    for (char16_t c : digits) {
        const auto d = static_cast<std::uint64_t>(c - u'0');
        // Tested before multiplying, since unsigned arithmetic would wrap silently. With n at
        // 1844674407370955161, a next digit 5 still fits, while 6 lowers the limit to
        // 1844674407370955160 and is refused.
        if (n > (std::numeric_limits<std::uint64_t>::max() - d) / 10) return std::nullopt;
        n = n * 10 + d;
    }
    return n;
}

// The message is only viewed, so its text must outlive the Literal, as the msg constants do.
Literal refused(std::u16string_view why) {
    return {nullptr, why};
}

template <class T>
Literal constant(T v) {
    return {ZLS_Value_Value::of<T>(v), {}};
}

// A float ("...f") or double ("..." with a point) text, negated when asked.
template <class T>
Literal floating(std::u16string_view text, bool negative) {
    if (!isDecimalText(text)) return refused(msg::kNotDecimal);
    const std::optional<T> v = tryParseNumber<T>(text);
    if (!v || !std::isfinite(*v)) return refused(msg::kFloatOutOfRange);
    return constant<T>(negative ? -*v : *v);
}

Literal positiveInteger(std::uint64_t n) {
    if (n <= kIntMax) return constant(static_cast<std::int32_t>(n));
    if (n <= kUIntMax) return constant(static_cast<std::uint32_t>(n));
    if (n <= kLongMax) return constant(static_cast<std::int64_t>(n));
    return constant(n);
}

Literal negativeInteger(std::uint64_t n) {
    // Widened to 64 bits before the minus, because 2147483648 has no positive int32 form; it ends
    // as the int -2147483648.
    if (n <= kIntMax + 1) return constant(static_cast<std::int32_t>(-static_cast<std::int64_t>(n)));
    if (n <= kLongMax) return constant(-static_cast<std::int64_t>(n));
    // This magnitude does not fit a signed 64-bit integer, so the minimum is given directly
    // instead of negated.
    if (n == kLongMax + 1) return constant(std::numeric_limits<std::int64_t>::min());
    return refused(msg::kIntegerTooLarge);
}

Literal number(std::u16string_view text, bool negative) {
    // The suffix is tested before the point, so "1.5f" is a float, and so is "2f". A lone "f"
    // leaves an empty text, which isDecimalText rejects.
    if (!text.empty() && text.back() == u'f')
        return floating<float>(text.substr(0, text.size() - 1), negative);
    if (text.find(u'.') != std::u16string_view::npos) return floating<double>(text, negative);
    for (char16_t c : text)
        if (!isAsciiDigit(c)) return refused(msg::kNotDecimal);
    const std::optional<std::uint64_t> n = magnitudeOf(text);
    if (!n) return refused(msg::kIntegerTooLarge);
    return negative ? negativeInteger(*n) : positiveInteger(*n);
}

}  // namespace

Literal literalOf(const Token& token) {
    const std::u16string& text = token.text;
    if (token.type == TokenType::STRING) {
        // Both quotes are cut off below; on a shorter text size() - 2 would wrap around.
        if (text.size() < 2) return refused(msg::kBadSimpleExpression);
        return {ZLS_Value_Value::ofString(String::make(text.substr(1, text.size() - 2))), {}};
    }
    if (token.type != TokenType::VALUE) return refused(msg::kBadSimpleExpression);
    if (isCharLiteral(token)) {
        // The tokenizer has decoded the escape: quote, one character, quote.
        if (text.size() != 3 || text.back() != u'\'') return refused(msg::kBadCharLiteral);
        return constant(text[1]);
    }
    return number(text, false);
}

// The sign travels with the digits, since 2147483648 read alone would already have become a uint.
Literal negativeLiteralOf(const Token& token) {
    if (token.type != TokenType::VALUE || isCharLiteral(token))
        return refused(msg::kBadSimpleExpression);
    return number(token.text, true);
}

}  // namespace zoka
