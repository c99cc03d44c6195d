#include "core/decimal.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>

#include "core/detail/number_errors.h"
#include "core/exception.h"
#include "core/number_text.h"
#include "core/var.h"

namespace zoka {
namespace {

// The 96-bit integer of a decimal fits an unsigned 128-bit integer with room
// for one more factor of 10^9, which is what most shortcuts rely on.
using u128 = unsigned __int128;

constexpr u128 kMax96 = (u128{1} << 96) - 1;
constexpr int kMaxScale = Decimal::kMaxScale;

constexpr const auto& kPow10 = detail::kDecimalPow10;

// 10^0 .. 10^28 as 128-bit integers.
constexpr std::array<u128, kMaxScale + 1> kPow10Wide = [] {
    std::array<u128, kMaxScale + 1> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
    return p;
}();

// The largest integer that can take k more digits and still fit 96 bits.
constexpr std::array<u128, 10> kMaxBeforeDigits = [] {
    std::array<u128, 10> m{};
    for (std::size_t k = 0; k < m.size(); ++k) m[k] = kMax96 / kPow10Wide[k];
    return m;
}();

// The platform's powers of ten as doubles (each the double nearest 10^i).
constexpr const auto& kDoublePow10 = detail::kDecimalDoublePow10;

struct Parts {
    u128 mag;
    int scale;
    bool negative;
};

Parts unpack(const Decimal& d) noexcept {
    return {u128{d.hi} << 64 | u128{d.mid} << 32 | d.lo, d.scale(), d.isNegative()};
}

Decimal pack(u128 mag, int scale, bool negative) noexcept {
    Decimal d;
    d.lo = static_cast<std::uint32_t>(mag);
    d.mid = static_cast<std::uint32_t>(mag >> 32);
    d.hi = static_cast<std::uint32_t>(mag >> 64);
    d.flags = (negative ? Decimal::kSignBit : 0u) | static_cast<std::uint32_t>(scale) << 16;
    return d;
}

[[noreturn]] void overflow() {
    throwNumberOverflow(Kind::Decimal);
}

// n / d with its remainder, in 64-bit arithmetic when both fit (far cheaper
// than the 128-bit division routine).
u128 divide(u128 n, u128 d, u128& rem) noexcept {
    if (((n | d) >> 64) == 0) {
        const auto q = static_cast<std::uint64_t>(n) / static_cast<std::uint64_t>(d);
        rem = static_cast<std::uint64_t>(n) - q * static_cast<std::uint64_t>(d);
        return q;
    }
    const u128 q = n / d;
    rem = n - q * d;
    return q;
}

// An unsigned 256-bit integer: the exact sums and products before rounding
// (a 96-bit integer times 10^28, or two 96-bit integers multiplied).
struct Wide {
    std::array<std::uint64_t, 4> w{};

    static Wide from(u128 v) noexcept {
        Wide x;
        x.w[0] = static_cast<std::uint64_t>(v);
        x.w[1] = static_cast<std::uint64_t>(v >> 64);
        return x;
    }
    static Wide product(u128 a, u128 b) noexcept {
        // a = a1·2^64 + a0 with a1 < 2^32, and the same for b.
        const auto a0 = static_cast<std::uint64_t>(a), a1 = static_cast<std::uint64_t>(a >> 64);
        const auto b0 = static_cast<std::uint64_t>(b), b1 = static_cast<std::uint64_t>(b >> 64);
        Wide x = from(u128{a0} * b0);
        x.addAt(1, u128{a0} * b1);
        x.addAt(1, u128{a1} * b0);
        x.addAt(2, u128{a1} * b1);
        return x;
    }
    bool fits96() const noexcept { return (w[3] | w[2] | (w[1] >> 32)) == 0; }
    u128 low() const noexcept { return u128{w[1]} << 64 | w[0]; }
    int bitLength() const noexcept {
        for (int i = 3; i >= 0; --i)
            if (w[i] != 0) return 64 * i + std::bit_width(w[i]);
        return 0;
    }
    void addAt(std::size_t limb, u128 v) noexcept {
        for (; limb < w.size() && v != 0; ++limb) {
            const u128 sum = u128{w[limb]} + static_cast<std::uint64_t>(v);
            w[limb] = static_cast<std::uint64_t>(sum);
            v = (v >> 64) + (sum >> 64);
        }
    }
    void mulPow10(int n) noexcept {
        for (; n > 0; n -= 19) {
            const std::uint64_t m = kPow10[std::min(n, 19)];
            u128 carry = 0;
            for (std::uint64_t& x : w) {
                const u128 t = u128{x} * m + carry;
                x = static_cast<std::uint64_t>(t);
                carry = t >> 64;
            }
        }
    }
    // Divides in place; returns the remainder.
    std::uint64_t divSmall(std::uint64_t d) noexcept {
        u128 rem = 0;
        int i = 3;
        while (i > 0 && w[static_cast<std::size_t>(i)] == 0) --i;
        for (; i >= 0; --i) {
            const u128 cur = rem << 64 | w[i];
            w[i] = static_cast<std::uint64_t>(cur / d);
            rem = cur - u128{w[i]} * d;
        }
        return static_cast<std::uint64_t>(rem);
    }
    friend Wide operator+(Wide a, const Wide& b) noexcept {
        for (std::size_t i = 0; i < b.w.size(); ++i) a.addAt(i, b.w[i]);
        return a;
    }
    // Requires a >= b.
    friend Wide operator-(Wide a, const Wide& b) noexcept {
        std::uint64_t borrow = 0;
        for (std::size_t i = 0; i < a.w.size(); ++i) {
            const u128 t = u128{a.w[i]} - b.w[i] - borrow;
            a.w[i] = static_cast<std::uint64_t>(t);
            borrow = static_cast<std::uint64_t>(t >> 64) & 1;
        }
        return a;
    }
    friend std::strong_ordering operator<=>(const Wide& a, const Wide& b) noexcept {
        for (int i = 3; i >= 0; --i)
            if (a.w[i] != b.w[i]) return a.w[i] <=> b.w[i];
        return std::strong_ordering::equal;
    }
};

// Trailing digits dropped from an exact magnitude, with what rounding needs:
// the remainder of the last division and whether earlier ones left any.
struct DigitDropper {
    Wide n;
    int dropped = 0;
    std::uint64_t rem = 0;
    std::uint64_t divisor = 1;
    bool sticky = false;

    void drop(int count) noexcept {
        for (; count > 0; count -= 19) {
            const int c = std::min(count, 19);
            sticky |= rem != 0;
            divisor = kPow10[c];
            rem = n.divSmall(divisor);
            dropped += c;
        }
    }
    // Half to even on what was dropped.
    bool roundsUp() const noexcept {
        const std::uint64_t half = divisor / 2;
        return rem > half || (divisor > 1 && rem == half && (sticky || (n.w[0] & 1) != 0));
    }
};

// Brings an exact magnitude at `scale` into range: drops the fewest trailing
// digits, rounding half to even, so that the integer fits 96 bits and the
// scale is at most 28.
Decimal roundToFit(const Wide& n, int scale, bool negative) {
    if (n.fits96() && scale <= kMaxScale) return pack(n.low(), scale, negative);
    // 1. The digits that must go: the places past 28, and a lower bound of
    //    those above 96 bits (77/256 lies just below log10 2).
    const int excessBits = std::max(0, n.bitLength() - 97);
    DigitDropper d{n};
    d.drop(std::max(scale - kMaxScale, (excessBits * 77) >> 8));
    // 2. The bound can be a digit short.
    while (!d.n.fits96()) d.drop(1);
    // 3. Round; a carry to 2^96 costs one digit more, and 2^96 / 10 rounds up.
    u128 mag = d.n.low();
    if (d.roundsUp() && ++mag > kMax96) {
        mag = kMax96 / 10 + 1;
        ++d.dropped;
    }
    if (d.dropped > scale) overflow();
    return pack(mag, scale - d.dropped, negative);
}

Decimal finish(u128 n, int scale, bool negative) {
    if (n <= kMax96 && scale <= kMaxScale) return pack(n, scale, negative);
    return roundToFit(Wide::from(n), scale, negative);
}

Decimal finish(const Wide& n, int scale, bool negative) {
    return roundToFit(n, scale, negative);
}

// x + y at a common scale. The platform gives a zero difference the sign of
// x, the operand that was brought to the other's scale.
template <class N>
Decimal combine(const N& x, bool xNegative, const N& y, bool yNegative, int scale) {
    if (xNegative == yNegative) return finish(x + y, scale, xNegative);
    if (x >= y) return finish(x - y, scale, xNegative);
    return finish(y - x, scale, yNegative);
}

// The workers take the decimals themselves: unpacked locally the parts stay
// in registers, where passing them would go through memory.
Decimal addParts(const Decimal& a, const Decimal& b, bool subtract, bool shortcuts) {
    Parts x = unpack(a), y = unpack(b);
    y.negative ^= subtract;
    if (y.scale < x.scale) std::swap(x, y);
    const int shift = y.scale - x.scale;
    // A zero that would need scaling gives the other operand as it is, the
    // sign of a zero included (0 + -0.00 is -0.00).
    if (shift != 0 && x.mag == 0) return pack(y.mag, y.scale, y.negative);
    if (shortcuts && shift <= 9) {
        // Below 2^126 after the shift, so the sum cannot wrap.
        return combine(x.mag * kPow10[shift], x.negative, y.mag, y.negative, y.scale);
    }
    Wide xs = Wide::from(x.mag);
    xs.mulPow10(shift);
    return combine(xs, x.negative, Wide::from(y.mag), y.negative, y.scale);
}

Decimal mulParts(const Decimal& da, const Decimal& db, bool shortcuts) {
    const Parts a = unpack(da), b = unpack(db);
    const int scale = a.scale + b.scale;
    const bool negative = a.negative != b.negative;
    // The platform gives a plain zero, without sign or scale, for a zero
    // product with an operand wider than 32 bits, and for a product of two
    // 32-bit integers at a scale past 47 (which could only round to zero).
    const bool narrow = ((a.mag | b.mag) >> 32) == 0;
    if (narrow ? scale > kMaxScale + 19 : (a.mag == 0 || b.mag == 0)) return Decimal{};
    if (shortcuts && (a.mag >> 64) == 0 && (b.mag >> 64) == 0)
        return finish(a.mag * b.mag, scale, negative);
    return roundToFit(Wide::product(a.mag, b.mag), scale, negative);
}

Decimal stripTrailingZeros(u128 q, int scale, bool negative) {
    for (u128 rem = 0; scale > 0; --scale) {
        const u128 shorter = divide(q, 10, rem);
        if (rem != 0) break;
        q = shorter;
    }
    return pack(q, scale, negative);
}

// A quotient one digit too long for 96 bits loses that digit, rounding half
// to even with `sticky` telling whether anything followed it.
Decimal dropLastDigit(u128 q, bool sticky, int scale, bool negative) {
    if (scale <= 0) overflow();
    const auto digit = static_cast<unsigned>(q % 10);
    q /= 10;
    if (digit > 5 || (digit == 5 && (sticky || (q & 1) != 0))) ++q;
    return stripTrailingZeros(q, scale - 1, negative);
}

// Division, the platform's way:
// 1. Divide the integers; the natural scale is scale a - scale b.
// 2. An exact quotient keeps the natural scale (brought up to 0 if negative).
// 3. Otherwise carry the quotient up to 9 digits at a time while it fits 96
//    bits, up to 28 places or until the remainder is zero.
// 4. Round half to even on the remainder, then drop trailing zeros.
Decimal divParts(const Decimal& da, const Decimal& db, bool shortcuts) {
    const Parts a = unpack(da), b = unpack(db);
    if (b.mag == 0) throwError(ErrorKind::DivideByZero);
    const bool negative = a.negative != b.negative;
    int scale = a.scale - b.scale;
    if (shortcuts && ((a.mag | b.mag) >> 64) == 0 && scale >= 0) {
        const auto x = static_cast<std::uint64_t>(a.mag), y = static_cast<std::uint64_t>(b.mag);
        if (x % y == 0) return pack(x / y, scale, negative);
    }
    u128 r = 0;
    u128 q = divide(a.mag, b.mag, r);
    if (r == 0 && scale >= 0) return pack(q, scale, negative);
    const bool exact = r == 0;
    while (r != 0 ? scale < kMaxScale : scale < 0) {
        // An exact quotient only needs to reach scale 0.
        int digits = r != 0 ? std::min(9, kMaxScale - scale) : std::min(9, -scale);
        while (digits > 0 && q > kMaxBeforeDigits[digits]) --digits;
        if (digits == 0) break;
        q = q * kPow10[digits] + divide(r * kPow10[digits], b.mag, r);
        scale += digits;
        if (q > kMax96) return dropLastDigit(q, r != 0, scale, negative);
    }
    if (scale < 0) overflow();
    if (exact) return pack(q, scale, negative);
    if (r > b.mag - r || (r == b.mag - r && (q & 1) != 0)) {
        if (++q > kMax96) return dropLastDigit(q, true, scale, negative);
    }
    return stripTrailingZeros(q, scale, negative);
}

// |x| against |y|, exactly.
int compareMagnitudes(const Parts& x, const Parts& y, bool shortcuts) {
    const int shift = y.scale - x.scale;
    if (shortcuts && shift >= -9 && shift <= 9) {
        const u128 xs = shift > 0 ? x.mag * kPow10[shift] : x.mag;
        const u128 ys = shift < 0 ? y.mag * kPow10[-shift] : y.mag;
        return xs < ys ? -1 : xs > ys ? 1 : 0;
    }
    Wide xs = Wide::from(x.mag), ys = Wide::from(y.mag);
    xs.mulPow10(std::max(shift, 0));
    ys.mulPow10(std::max(-shift, 0));
    const auto c = xs <=> ys;
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

int compareParts(const Decimal& da, const Decimal& db, bool shortcuts) {
    const Parts a = unpack(da), b = unpack(db);
    const bool aZero = a.mag == 0, bZero = b.mag == 0;
    if (aZero || bZero) {
        if (aZero && bZero) return 0;
        return aZero ? (b.negative ? 1 : -1) : (a.negative ? -1 : 1);
    }
    if (a.negative != b.negative) return a.negative ? -1 : 1;
    const int c = compareMagnitudes(a, b, shortcuts);
    return a.negative ? -c : c;
}

// The remainder a - b × trunc(a / b): exact, at the larger scale, with the
// dividend's sign. A dividend smaller than the divisor comes back unchanged.
Decimal modParts(const Decimal& a, const Decimal& b, bool shortcuts) {
    const Parts x = unpack(a), y = unpack(b);
    if (y.mag == 0) throwError(ErrorKind::DivideByZero);
    if (x.mag == 0) return a;
    const int c = compareMagnitudes(x, y, shortcuts);
    if (c < 0) return a;
    const int scale = std::max(x.scale, y.scale);
    if (c == 0) return pack(0, scale, x.negative);
    u128 r = 0;
    if (x.scale >= y.scale) {
        // The divisor at the dividend's scale stays below the dividend.
        divide(x.mag, y.mag * kPow10Wide[x.scale - y.scale], r);
        return pack(r, scale, x.negative);
    }
    // The dividend at the divisor's scale may pass 96 bits: reduce as it grows.
    divide(x.mag, y.mag, r);
    for (int left = y.scale - x.scale; left > 0; left -= 9)
        divide(r * kPow10[std::min(left, 9)], y.mag, r);
    return pack(r, scale, x.negative);
}

// The platform's conversion of a binary floating-point magnitude `value`
// with binary exponent `exp` (the value lies below 2^exp), rounded to
// `digits` significant digits (Decimal::roundedDigits).
Decimal fromBinary(double value, int exp, bool negative, int digits) {
    // Beyond 2^96 nothing fits; below 2^-94 not even half of 10^-28 is left.
    if (exp < -94) return Decimal{};
    if (exp > 96) overflow();
    const Decimal::Digits r = Decimal::roundedDigits(value, exp, digits);
    if (r.mant == 0) return Decimal{};
    // A negative power multiplies out.
    if (r.power < 0) {
        const u128 v = u128{r.mant} * kPow10Wide[-r.power];
        if (v > kMax96) overflow();
        return pack(v, 0, negative);
    }
    return pack(r.mant, r.power, negative);
}

template <class T>
constexpr bool kIsIntegerTarget = std::is_same_v<T, char16_t> ||
                                  (std::is_integral_v<T> && !std::is_same_v<T, bool>);

}  // namespace

Decimal Decimal::fromUInt64(std::uint64_t v) noexcept {
    return pack(v, 0, false);
}

Decimal Decimal::fromInt64(std::int64_t v) noexcept {
    const std::uint64_t magnitude =
        v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    return pack(magnitude, 0, v < 0);
}

Decimal Decimal::fromParts(std::uint32_t lo, std::uint32_t mid, std::uint32_t hi, bool negative,
                           int scale) {
    if (scale < 0 || scale > kMaxScale) throwDecimalScale();
    return pack(u128{hi} << 64 | u128{mid} << 32 | lo, scale, negative);
}

Decimal Decimal::fromDouble(double v) {
    const auto bits = std::bit_cast<std::uint64_t>(v);
    const int exp = static_cast<int>((bits >> 52) & 0x7FF) - 1022;
    return fromBinary(std::fabs(v), exp, v < 0, 15);
}

Decimal Decimal::fromSingle(float v) {
    const auto bits = std::bit_cast<std::uint32_t>(v);
    const int exp = static_cast<int>((bits >> 23) & 0xFF) - 126;
    return fromBinary(std::fabs(static_cast<double>(v)), exp, v < 0, 7);
}

double Decimal::toDouble() const noexcept {
    const std::uint64_t low64 = std::uint64_t{mid} << 32 | lo;
    const double v =
        (static_cast<double>(low64) + static_cast<double>(hi) * 18446744073709551616.0) /
        kDoublePow10[scale()];
    return isNegative() ? -v : v;
}

float Decimal::toSingle() const noexcept {
    return static_cast<float>(toDouble());
}

template <class T>
T Decimal::toInteger() const {
    static_assert(kIsIntegerTarget<T>);
    const u128 whole = unpack(*this).mag / kPow10Wide[scale()];
    using Limits = std::numeric_limits<T>;
    const u128 most = isNegative()
                          ? u128{0} - static_cast<u128>(static_cast<__int128>(Limits::min()))
                          : static_cast<u128>(Limits::max());
    if (whole > most) throwNumberOverflow(scalarKindOf<T>());
    // Negated in unsigned arithmetic: the conversion to T then wraps as intended.
    const auto bits = static_cast<std::uint64_t>(whole);
    return static_cast<T>(isNegative() ? 0 - bits : bits);
}

template std::int8_t Decimal::toInteger<std::int8_t>() const;
template std::uint8_t Decimal::toInteger<std::uint8_t>() const;
template std::int16_t Decimal::toInteger<std::int16_t>() const;
template std::uint16_t Decimal::toInteger<std::uint16_t>() const;
template std::int32_t Decimal::toInteger<std::int32_t>() const;
template std::uint32_t Decimal::toInteger<std::uint32_t>() const;
template std::int64_t Decimal::toInteger<std::int64_t>() const;
template std::uint64_t Decimal::toInteger<std::uint64_t>() const;
template char16_t Decimal::toInteger<char16_t>() const;

Decimal operator+(const Decimal& a, const Decimal& b) {
    return addParts(a, b, false, true);
}

Decimal operator-(const Decimal& a, const Decimal& b) {
    return addParts(a, b, true, true);
}

Decimal operator*(const Decimal& a, const Decimal& b) {
    return mulParts(a, b, true);
}

Decimal operator/(const Decimal& a, const Decimal& b) {
    return divParts(a, b, true);
}

Decimal operator%(const Decimal& a, const Decimal& b) {
    return modParts(a, b, true);
}

int Decimal::compareTo(const Decimal& other) const noexcept {
    return compareParts(*this, other, true);
}

std::int32_t Decimal::hashCode() const noexcept {
    if (isZero()) return 0;
    // Trailing zeros come off first, so that equal values hash alike.
    Decimal d = *this;
    if (scale() != 0 && (lo & 1) == 0) {
        const Parts p = unpack(*this);
        d = stripTrailingZeros(p.mag, p.scale, p.negative);
    }
    return static_cast<std::int32_t>(d.flags ^ d.hi ^ d.mid ^ d.lo);
}

std::u16string Decimal::toString() const {
    // Up to 29 digits: the part above 10^19 and 19 digits below it.
    const u128 mag = unpack(*this).mag;
    char digits[40];
    char* end = digits;
    if ((mag >> 64) == 0) {
        end = std::to_chars(digits, std::end(digits), static_cast<std::uint64_t>(mag)).ptr;
    } else {
        end = std::to_chars(digits, std::end(digits), static_cast<std::uint64_t>(mag / kPow10[19]))
                  .ptr;
        const auto low = static_cast<std::uint64_t>(mag % kPow10[19]);
        char* lowEnd = std::to_chars(end, std::end(digits), low).ptr;
        const auto width = static_cast<std::size_t>(lowEnd - end);
        std::copy_backward(end, lowEnd, end + 19);
        std::fill(end, end + (19 - width), '0');
        end += 19;
    }
    const auto count = static_cast<int>(end - digits);
    const int places = scale();
    const int whole = count - places;
    std::u16string out;
    out.reserve(static_cast<std::size_t>(count + 3));
    if (isNegative() && !isZero()) out += u'-';
    if (whole <= 0) out += u'0';
    for (int i = 0; i < whole; ++i) out += static_cast<char16_t>(digits[i]);
    if (places > 0) {
        out += u'.';
        for (int i = whole; i < 0; ++i) out += u'0';
        for (int i = std::max(whole, 0); i < count; ++i) out += static_cast<char16_t>(digits[i]);
    }
    return out;
}

Decimal Decimal::parse(std::u16string_view text) {
    return parseNumber<Decimal>(text);
}

std::optional<Decimal> Decimal::tryParse(std::u16string_view text) noexcept {
    return tryParseNumber<Decimal>(text);
}

namespace detail {

Decimal addFull(const Decimal& a, const Decimal& b) {
    return addParts(a, b, false, false);
}

Decimal mulFull(const Decimal& a, const Decimal& b) {
    return mulParts(a, b, false);
}

Decimal divFull(const Decimal& a, const Decimal& b) {
    return divParts(a, b, false);
}

Decimal modFull(const Decimal& a, const Decimal& b) {
    return modParts(a, b, false);
}

int compareFull(const Decimal& a, const Decimal& b) noexcept {
    return compareParts(a, b, false);
}

}  // namespace detail

}  // namespace zoka
