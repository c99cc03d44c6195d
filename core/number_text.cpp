#include "core/number_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>

#include "core/detail/number_errors.h"
#include "core/host_type.h"

namespace zoka {
namespace {

using u128 = unsigned __int128;

std::u16string widen(const char* begin, const char* end) {
    return std::u16string(begin, end);
}

// ---- Writing -------------------------------------------------------------

// The significant digits of a positive value (trailing zeros dropped) and
// the decimal exponent of the first one.
struct RoundedDigits {
    std::array<char, 24> digits{};
    int count = 0;
    int exponent = 0;
};

RoundedDigits readScientific(const char* begin, const char* end) {
    RoundedDigits d;
    const char* p = begin;
    for (; p != end && *p != 'e'; ++p)
        if (*p != '.') d.digits[static_cast<std::size_t>(d.count++)] = *p;
    if (p != end && *++p == '+') ++p;
    std::from_chars(p, end, d.exponent);
    return d;
}

RoundedDigits toScientific(double a, int significant) {
    char buf[48];
    const auto r =
        std::to_chars(buf, std::end(buf), a, std::chars_format::scientific, significant - 1);
    return readScientific(buf, r.ptr);
}

constexpr std::array<std::uint64_t, 23> kPow5 = [] {
    std::array<std::uint64_t, 23> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 5;
    return p;
}();

// Whether the positive finite `a` lies exactly halfway between two decimals
// of `precision` digits whose first digit has decimal exponent `exponent`:
// with a = m·2^e (m odd) and k = precision - 1 - exponent, 2a·10^k must be an
// odd integer, that is m·5^k·2^(e+1+k) for k >= 0 or m·2^(e+1+k) / 5^-k.
bool isExactTie(double a, int precision, int exponent) {
    int e = 0;
    auto m = static_cast<std::uint64_t>(std::ldexp(std::frexp(a, &e), 53));
    e -= 53;
    const int zeros = std::countr_zero(m);
    m >>= zeros;
    e += zeros;
    const int k = precision - 1 - exponent;
    if (e + 1 + k != 0) return false;
    return k >= 0 ||
           (-k < static_cast<int>(kPow5.size()) && m % kPow5[static_cast<std::size_t>(-k)] == 0);
}

// `a` rounded to `precision` significant digits as the platform rounds:
// half away from zero on the exact binary value. to_chars rounds half to
// even, which differs only on exact ties.
RoundedDigits roundDigits(double a, int precision) {
    RoundedDigits d = toScientific(a, precision);
    // A tie that rounded up to a power of ten lay one exponent lower.
    const bool carried =
        d.digits[0] == '1' && std::all_of(d.digits.begin() + 1, d.digits.begin() + d.count,
                                          [](char c) { return c == '0'; });
    if (isExactTie(a, precision, d.exponent) ||
        (carried && isExactTie(a, precision, d.exponent - 1))) {
        // The exact value has precision + 1 digits, the last a 5: round up.
        d = toScientific(a, precision + 1);
        d.count = precision;
        int i = precision - 1;
        for (; i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9'; --i)
            d.digits[static_cast<std::size_t>(i)] = '0';
        if (i >= 0) {
            ++d.digits[static_cast<std::size_t>(i)];
        } else {
            d.digits[0] = '1';
            ++d.exponent;
        }
    }
    while (d.count > 1 && d.digits[static_cast<std::size_t>(d.count - 1)] == '0') --d.count;
    return d;
}

// The platform's general ("G") layout: plain digits while the exponent
// lies in -5 .. precision - 1, else one digit, the rest, and E+XX / E-XX.
std::u16string layoutGeneral(const RoundedDigits& d, bool negative, int precision) {
    const int point = d.exponent + 1;
    const bool scientific = point > precision || point < -3;
    int whole = scientific ? 1 : point;
    std::u16string out;
    if (negative) out += u'-';
    int next = 0;
    if (whole <= 0) out += u'0';
    for (; whole > 0; --whole)
        out += next < d.count ? d.digits[static_cast<std::size_t>(next++)] : '0';
    if (next < d.count || whole < 0) {
        out += u'.';
        for (; whole < 0; ++whole) out += u'0';
        while (next < d.count) out += d.digits[static_cast<std::size_t>(next++)];
    }
    if (scientific) {
        const int e = d.exponent;
        out += e < 0 ? u"E-" : u"E+";
        char buf[8];
        const auto r = std::to_chars(buf, std::end(buf), e < 0 ? -e : e);
        if (r.ptr - buf < 2) out += u'0';
        out += widen(buf, r.ptr);
    }
    return out;
}

std::u16string formatGeneral(double v, int precision) {
    if (std::isnan(v)) return u"NaN";
    if (std::isinf(v)) return v < 0 ? u"-Infinity" : u"Infinity";
    if (v == 0) return u"0";
    return layoutGeneral(roundDigits(std::fabs(v), precision), v < 0, precision);
}

// ---- Reading -------------------------------------------------------------

// The platform keeps at most 50 significant digits of a number text.
constexpr int kMaxDigits = 50;

// Which parts a number text may have besides white space, a leading sign
// and digits.
struct NumberForm {
    bool trailingSign;
    bool decimalPoint;
    bool groups;
    bool exponent;
    bool keepTrailingZeros;  // the decimal keeps them: "1.50" has two places
};
constexpr NumberForm kIntegerForm{false, false, false, false, false};
constexpr NumberForm kFloatForm{false, true, true, true, false};
constexpr NumberForm kDecimalForm{true, true, true, false, true};

// value = 0.DIGITS × 10^scale, digits without leading zeros.
struct ScannedNumber {
    std::array<char, kMaxDigits> digits{};
    int count = 0;
    int scale = 0;
    bool negative = false;

    // The i-th digit, or 0 past the last.
    char digit(int i) const { return i < count ? digits[static_cast<std::size_t>(i)] : '\0'; }
};

bool isWhite(char16_t c) {
    return c == u' ' || (c >= 0x09 && c <= 0x0D);
}
bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// The platform's number grammar over one text, read left to right.
class NumberScanner {
public:
    NumberScanner(std::u16string_view text, const NumberForm& form) : text_(text), form_(form) {}

    bool scan(ScannedNumber& n) {
        readLeading(n);
        if (!readDigits(n)) return false;
        if (form_.exponent) readExponent(n);
        readTrailing(n);
        // Only NUL characters may follow.
        if (!std::all_of(text_.begin() + static_cast<std::ptrdiff_t>(pos_), text_.end(),
                         [](char16_t c) { return c == 0; }))
            return false;
        if (!nonZero_) {
            if (!form_.keepTrailingZeros) n.scale = 0;
            if (!point_) n.negative = false;
        }
        return true;
    }

private:
    char16_t peek(std::size_t ahead = 0) const {
        return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : u'\0';
    }
    bool takeSign(ScannedNumber& n) {
        if (signed_ || (peek() != u'+' && peek() != u'-')) return false;
        signed_ = true;
        n.negative = peek() == u'-';
        ++pos_;
        return true;
    }
    // White space may come before the sign, not after it.
    void readLeading(ScannedNumber& n) {
        for (;;) {
            if (!signed_ && isWhite(peek())) {
                ++pos_;
            } else if (!takeSign(n)) {
                return;
            }
        }
    }
    bool readDigits(ScannedNumber& n) {
        bool any = false;
        int end = 0;  // digits up to the last one kept
        for (;; ++pos_) {
            const char16_t c = peek();
            if (isDigit(c)) {
                any = true;
                if (c == u'0' && !nonZero_) {
                    if (point_) --n.scale;
                    continue;
                }
                nonZero_ = true;
                if (n.count < kMaxDigits) {
                    n.digits[static_cast<std::size_t>(n.count++)] = static_cast<char>(c);
                    if (c != u'0' || form_.keepTrailingZeros) end = n.count;
                }
                if (!point_) ++n.scale;
            } else if (form_.decimalPoint && !point_ && c == u'.') {
                point_ = true;
            } else if (!(form_.groups && any && !point_ && c == u',')) {
                break;
            }
        }
        n.count = end;
        return any;
    }
    // An exponent without digits is not one: the "e" is left unread.
    void readExponent(ScannedNumber& n) {
        if (peek() != u'e' && peek() != u'E') return;
        std::size_t ahead = 1;
        const bool negative = peek(ahead) == u'-';
        if (negative || peek(ahead) == u'+') ++ahead;
        if (!isDigit(peek(ahead))) return;
        // Past 1000 the platform takes 9999 and skips the other digits.
        int exp = 0;
        for (; isDigit(peek(ahead)); ++ahead)
            if (exp <= 1000) exp = exp * 10 + (peek(ahead) - u'0');
        if (exp > 1000) exp = 9999;
        n.scale += negative ? -exp : exp;
        pos_ += ahead;
    }
    void readTrailing(ScannedNumber& n) {
        for (;;) {
            if (isWhite(peek())) {
                ++pos_;
            } else if (!form_.trailingSign || !takeSign(n)) {
                return;
            }
        }
    }

    std::u16string_view text_;
    const NumberForm& form_;
    std::size_t pos_ = 0;
    bool signed_ = false;
    bool point_ = false;
    bool nonZero_ = false;
};

enum class Status { Ok, Format, Overflow };

template <class T>
Status toInteger(const ScannedNumber& n, T& out) {
    // No point and no exponent: the scale is the number of digits.
    if (n.scale > 20) return Status::Overflow;
    u128 v = 0;
    for (int i = 0; i < n.scale; ++i) v = v * 10 + (n.digit(i) == 0 ? 0 : n.digit(i) - '0');
    using Limits = std::numeric_limits<T>;
    const u128 most = n.negative ? u128{0} - static_cast<u128>(static_cast<__int128>(Limits::min()))
                                 : static_cast<u128>(Limits::max());
    if (v > most) return Status::Overflow;
    const auto bits = static_cast<std::uint64_t>(v);
    out = static_cast<T>(n.negative ? 0 - bits : bits);
    return Status::Ok;
}

Status toDouble(const ScannedNumber& n, double& out) {
    out = 0.0;
    if (n.count == 0) return Status::Ok;
    char buf[kMaxDigits + 24] = "0.";
    char* p = std::copy(n.digits.begin(), n.digits.begin() + n.count, buf + 2);
    *p++ = 'e';
    p = std::to_chars(p, std::end(buf), n.scale).ptr;
    double v = 0.0;
    const auto r = std::from_chars(buf, p, v);
    if (r.ec == std::errc::result_out_of_range) {
        if (n.scale > 0) return Status::Overflow;
        v = 0.0;
    }
    if (std::isinf(v)) return Status::Overflow;
    // An underflow to zero loses the sign, as on the platform.
    if (v != 0.0) out = n.negative ? -v : v;
    return Status::Ok;
}

// Rounds the digits to at most 28 places and 96 bits, the platform's way.
Status toDecimal(const ScannedNumber& n, Decimal& out) {
    constexpr u128 kMax96 = (u128{1} << 96) - 1;
    constexpr u128 kLimit = kMax96 / 10;  // may take one more digit up to 5
    int e = n.scale;
    if (n.count == 0) {
        // A zero keeps the places it was written with, up to 28.
        out = Decimal::fromParts(0, 0, 0, n.negative, std::min(-e, Decimal::kMaxScale));
        return Status::Ok;
    }
    if (e > 29) return Status::Overflow;
    // 1. Take digits while they fit: all those before the point, and after
    //    it up to 28 places.
    u128 m = 0;
    int i = 0;
    for (; (e > 0 || (n.digit(i) != 0 && e > -Decimal::kMaxScale)) &&
           (m < kLimit || (m == kLimit && n.digit(i) <= '5'));
         --e)
        m = m * 10 + (n.digit(i) == 0 ? 0 : n.digit(i++) - '0');
    // 2. Round on the next digit, half to even; past a 5 the platform looks
    //    at no more than 20 zeros for a non-zero tail.
    if (n.digit(i) >= '5') {
        bool up = true;
        if (n.digit(i) == '5' && (m & 1) == 0) {
            int j = i + 1;
            while (n.digit(j) == '0' && j - i <= 20) ++j;
            up = n.digit(j) != 0 && j - i <= 20;
        }
        if (up && ++m > kMax96) {
            m = kLimit + 1;
            ++e;
        }
    }
    if (e > 0) return Status::Overflow;
    const int scale = std::min(-e, Decimal::kMaxScale);
    if (-e > Decimal::kMaxScale) m = 0;
    out = Decimal::fromParts(static_cast<std::uint32_t>(m), static_cast<std::uint32_t>(m >> 32),
                             static_cast<std::uint32_t>(m >> 64), n.negative, scale);
    return Status::Ok;
}

// The platform's Char.IsWhiteSpace, which String.Trim uses.
bool isUnicodeWhite(char16_t c) {
    return isWhite(c) || c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
           c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// The symbols a failed double text may still be.
std::optional<double> readSymbol(std::u16string_view text) {
    while (!text.empty() && isUnicodeWhite(text.front())) text.remove_prefix(1);
    while (!text.empty() && isUnicodeWhite(text.back())) text.remove_suffix(1);
    if (text == u"Infinity") return std::numeric_limits<double>::infinity();
    if (text == u"-Infinity") return -std::numeric_limits<double>::infinity();
    // The platform's NaN has the sign bit set.
    if (text == u"NaN") return std::bit_cast<double>(std::uint64_t{0xFFF8000000000000});
    return std::nullopt;
}

template <class T>
Status parseInto(std::u16string_view text, T& out) {
    ScannedNumber n;
    if constexpr (std::is_same_v<T, Decimal>) {
        if (!NumberScanner(text, kDecimalForm).scan(n)) return Status::Format;
        return toDecimal(n, out);
    } else if constexpr (std::is_floating_point_v<T>) {
        double d = 0.0;
        if (NumberScanner(text, kFloatForm).scan(n)) {
            if (toDouble(n, d) == Status::Overflow) return Status::Overflow;
        } else if (const auto symbol = readSymbol(text)) {
            out = static_cast<T>(*symbol);
            return Status::Ok;
        } else {
            return Status::Format;
        }
        out = static_cast<T>(d);
        return std::isinf(out) ? Status::Overflow : Status::Ok;
    } else {
        if (!NumberScanner(text, kIntegerForm).scan(n)) return Status::Format;
        return toInteger(n, out);
    }
}

}  // namespace

std::u16string formatInteger(std::int64_t v) {
    char buf[24];
    const auto r = std::to_chars(buf, std::end(buf), v);
    return widen(buf, r.ptr);
}

std::u16string formatUnsigned(std::uint64_t v) {
    char buf[24];
    const auto r = std::to_chars(buf, std::end(buf), v);
    return widen(buf, r.ptr);
}

std::u16string formatDouble(double v) {
    return formatGeneral(v, 15);
}

std::u16string formatSingle(float v) {
    return formatGeneral(static_cast<double>(v), 7);
}

std::u16string formatDecimal(const Decimal& v) {
    return v.toString();
}

std::u16string formatScalar(const Var& v) {
    switch (v.kind()) {
        case Kind::Bool:
            return v.asBool() ? u"True" : u"False";
        case Kind::Char:
            return std::u16string(1, v.asChar());
        case Kind::SByte:
        case Kind::Int16:
        case Kind::Int32:
        case Kind::Int64:
            return formatInteger(v.asSigned());
        case Kind::Byte:
        case Kind::UInt16:
        case Kind::UInt32:
        case Kind::UInt64:
            return formatUnsigned(v.asUnsigned());
        case Kind::Single:
            return formatSingle(v.asSingle());
        case Kind::Double:
            return formatDouble(v.asDouble());
        case Kind::Decimal:
            return formatDecimal(v.asDecimal());
        case Kind::Enum: {
            for (const EnumMember& m : v.enumType().enumMembers())
                if (m.value == v.enumValue()) return m.name;
            return formatInteger(v.enumValue());
        }
        default:
            return {};
    }
}

template <class T>
T parseNumber(std::u16string_view text) {
    T value{};
    switch (parseInto(text, value)) {
        case Status::Ok:
            break;
        case Status::Format:
            throwNumberFormat();
        case Status::Overflow:
            throwNumberOverflow(scalarKindOf<T>());
    }
    return value;
}

template <class T>
std::optional<T> tryParseNumber(std::u16string_view text) noexcept {
    T value{};
    if (parseInto(text, value) != Status::Ok) return std::nullopt;
    return value;
}

#define ZOKA_PARSE_NUMBER(T)                             \
    template T parseNumber<T>(std::u16string_view text); \
    template std::optional<T> tryParseNumber<T>(std::u16string_view text) noexcept;
ZOKA_PARSE_NUMBER(std::int8_t)
ZOKA_PARSE_NUMBER(std::uint8_t)
ZOKA_PARSE_NUMBER(std::int16_t)
ZOKA_PARSE_NUMBER(std::uint16_t)
ZOKA_PARSE_NUMBER(std::int32_t)
ZOKA_PARSE_NUMBER(std::uint32_t)
ZOKA_PARSE_NUMBER(std::int64_t)
ZOKA_PARSE_NUMBER(std::uint64_t)
ZOKA_PARSE_NUMBER(float)
ZOKA_PARSE_NUMBER(double)
ZOKA_PARSE_NUMBER(Decimal)
#undef ZOKA_PARSE_NUMBER

}  // namespace zoka
