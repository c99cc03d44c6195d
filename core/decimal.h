#pragma once
// The 96-bit decimal of the platform: a 96-bit unsigned integer, a sign and a
// scale of 0..28 (value = integer / 10^scale). Arithmetic rounds and
// overflows exactly as the platform does:
//
// - Sum, difference and product are exact when they fit; otherwise the
//   fewest trailing digits are dropped, rounding half to even, until the
//   integer fits 96 bits and the scale is at most 28. A value of 2^96 or more
//   at scale 0 fails with OverflowException.
// - The quotient keeps the natural scale (scale a - scale b) when it is
//   exact there; otherwise it is carried to as many digits as fit (at most 28
//   after the point), rounded half to even, and its trailing zeros dropped.
// - The remainder is exact, at the larger scale, with the dividend's sign.
// - Zero keeps a sign and a scale (0.00 and -0 exist) but compares equal to
//   every other zero and never prints a sign. Which sign and scale a zero
//   result gets follows the platform case by case: a product or quotient
//   carries the exclusive-or of the signs, except that a zero product with
//   an operand wider than 32 bits is a plain 0; a zero sum takes the sign of
//   the operand that was brought to the other's scale.
//
// Errors are host exceptions (core/exception.h): OverflowException and
// DivideByZeroException with the platform's texts.

#include <algorithm>
#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zoka {

class Decimal {
public:
    constexpr Decimal() noexcept = default;
    static Decimal fromInt64(std::int64_t v) noexcept;
    static Decimal fromUInt64(std::uint64_t v) noexcept;
    // The platform's new decimal(lo, mid, hi, isNegative, scale); a scale
    // outside 0..28 fails with ArgumentOutOfRangeException.
    static Decimal fromParts(std::uint32_t lo, std::uint32_t mid, std::uint32_t hi, bool negative,
                             int scale);
    // The platform's conversions: a double is first rounded to 15 significant
    // digits and a float to 7 (both computed in double arithmetic, as the
    // platform does); NaN, the infinities and magnitudes of 2^96 or more fail
    // with OverflowException; magnitudes too small for 28 places give zero.
    static Decimal fromDouble(double v);
    static Decimal fromSingle(float v);
    // Their rounding of a magnitude `value` below 2^exp, -94 <= exp <= 96,
    // to `digits` significant digits: `mant` x 10^-power, 0 when nothing is
    // left; from power 0 on without trailing zeros (as the Decimal holds it),
    // a negative power to be multiplied out. Inline, so that a caller with a
    // constant `digits` gets it specialized.
    struct Digits {
        std::uint64_t mant;
        int power;
    };
    static inline Digits roundedDigits(double value, int exp, int digits) noexcept;

    static constexpr Decimal maxValue() noexcept { return raw(~0u, ~0u, ~0u, 0); }
    static constexpr Decimal minValue() noexcept { return raw(~0u, ~0u, ~0u, kSignBit); }

    bool isNegative() const noexcept { return (flags & kSignBit) != 0; }
    bool isZero() const noexcept { return (lo | mid | hi) == 0; }
    int scale() const noexcept { return static_cast<int>((flags >> 16) & 0xFF); }

    // The platform's conversions to binary floating point (not always the
    // nearest value: the 96-bit integer is converted, then divided by 10^scale).
    double toDouble() const noexcept;
    float toSingle() const noexcept;
    // Truncates toward zero; OverflowException with the target's text when the
    // result is outside T's range. T is one of the eight integer types or char16_t.
    template <class T>
    T toInteger() const;

    Decimal operator-() const noexcept { return raw(lo, mid, hi, flags ^ kSignBit); }
    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b);
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    friend Decimal operator/(const Decimal& a, const Decimal& b);
    friend Decimal operator%(const Decimal& a, const Decimal& b);

    // -1, 0 or 1 by numeric value; the scale and the sign of zero do not count.
    int compareTo(const Decimal& other) const noexcept;
    friend bool operator==(const Decimal& a, const Decimal& b) noexcept {
        return a.compareTo(b) == 0;
    }
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) noexcept {
        return a.compareTo(b) <=> 0;
    }
    // The platform's GetHashCode: equal values (1.0 and 1.00) hash alike.
    std::int32_t hashCode() const noexcept;

    // Invariant text: digits, a point when the scale is above zero, every
    // digit of the scale kept ("-1.50", "0.00"); a zero never shows a sign.
    std::u16string toString() const;
    // decimal.Parse(text, CultureInfo.InvariantCulture); see core/number_text.h
    // for the accepted forms. parse throws FormatException or OverflowException.
    static Decimal parse(std::u16string_view text);
    static std::optional<Decimal> tryParse(std::u16string_view text) noexcept;

    // The raw representation, as the platform lays it out.
    std::uint32_t lo = 0;
    std::uint32_t mid = 0;
    std::uint32_t hi = 0;
    // Bit 31: sign; bits 16..23: scale.
    std::uint32_t flags = 0;

    static constexpr std::uint32_t kSignBit = 0x80000000u;
    static constexpr int kMaxScale = 28;

private:
    static constexpr Decimal raw(std::uint32_t l, std::uint32_t m, std::uint32_t h,
                                 std::uint32_t f) noexcept {
        Decimal d;
        d.lo = l;
        d.mid = m;
        d.hi = h;
        d.flags = f;
        return d;
    }
};

static_assert(sizeof(Decimal) == 16);

extern template std::int8_t Decimal::toInteger<std::int8_t>() const;
extern template std::uint8_t Decimal::toInteger<std::uint8_t>() const;
extern template std::int16_t Decimal::toInteger<std::int16_t>() const;
extern template std::uint16_t Decimal::toInteger<std::uint16_t>() const;
extern template std::int32_t Decimal::toInteger<std::int32_t>() const;
extern template std::uint32_t Decimal::toInteger<std::uint32_t>() const;
extern template std::int64_t Decimal::toInteger<std::int64_t>() const;
extern template std::uint64_t Decimal::toInteger<std::uint64_t>() const;
extern template char16_t Decimal::toInteger<char16_t>() const;

namespace detail {
// 10^0 .. 10^19, and the doubles nearest 10^0 .. 10^28 (the platform's).
inline constexpr std::array<std::uint64_t, 20> kDecimalPow10 = [] {
    std::array<std::uint64_t, 20> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
    return p;
}();
inline constexpr std::array<double, Decimal::kMaxScale + 1> kDecimalDoublePow10 = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14,
    1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22, 1e23, 1e24, 1e25, 1e26, 1e27, 1e28};

// The arithmetic without its 64- and 128-bit shortcuts: every operation on the
// widest intermediate form. Tests and benchmarks hold the shortcuts to these.
Decimal addFull(const Decimal& a, const Decimal& b);
Decimal mulFull(const Decimal& a, const Decimal& b);
Decimal divFull(const Decimal& a, const Decimal& b);
Decimal modFull(const Decimal& a, const Decimal& b);
int compareFull(const Decimal& a, const Decimal& b) noexcept;
}  // namespace detail

// The steps and their double arithmetic are the platform's, so that every
// result matches it bit for bit.
inline Decimal::Digits Decimal::roundedDigits(double value, int exp, int digits) noexcept {
    const auto& pow10 = detail::kDecimalDoublePow10;
    const auto p = [](int i) { return static_cast<std::size_t>(i); };
    // 1. Scale to a `digits`-digit integer, estimating the power of ten from
    //    the binary exponent (log10 2 ≈ 19728 / 2^16).
    int power = digits - 1 - ((exp * 19728) >> 16);
    if (power >= 0) {
        power = std::min(power, kMaxScale);
        value *= pow10[p(power)];
    } else if (power != -1 || value >= pow10[p(digits)]) {
        value /= pow10[p(-power)];
    } else {
        power = 0;
    }
    if (value < pow10[p(digits - 1)] && power < kMaxScale) {
        value *= 10;
        ++power;
    }
    // 2. Round to an integer, half to even.
    auto mant = static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
    value -= static_cast<double>(static_cast<std::int64_t>(mant));
    if (value > 0.5 || (value == 0.5 && (mant & 1) != 0)) ++mant;
    if (mant == 0 || power < 0 || mant % 10 != 0) return {mant, power};
    // 3. Trailing zeros come off the scale, at most digits - 1 of them:
    //    eight, four, two, then one at a time, any count below 16 in four
    //    tests.
    int most = std::min(power, digits - 1);
    for (const int k : {8, 4, 2, 1}) {
        const std::uint64_t d = detail::kDecimalPow10[p(k)];
        if (most >= k && mant % d == 0) {
            mant /= d;
            power -= k;
            most -= k;
        }
    }
    return {mant, power};
}

}  // namespace zoka
