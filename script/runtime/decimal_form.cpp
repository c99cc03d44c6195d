#include "script/runtime/decimal_form.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>

#include "core/decimal.h"

namespace zoka::numeric {
namespace {

__extension__ using UInt128 = unsigned __int128;

constexpr int kMaxScale = Decimal::kMaxScale;

constexpr std::array<Int128, kMaxScale + 1> kPow10 = [] {
    std::array<Int128, kMaxScale + 1> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
    return p;
}();

using detail::fits64;
using detail::kMax96;
using detail::kPow10Double;

// The largest magnitude that still fits 96 bits once multiplied by 10^k.
constexpr std::array<Int128, kMaxScale + 1> kMaxBeforeScale = [] {
    std::array<Int128, kMaxScale + 1> m{};
    for (std::size_t k = 0; k < m.size(); ++k) m[k] = kMax96 / kPow10[k];
    return m;
}();

Int128 magnitude(Int128 v) noexcept {
    return v < 0 ? -v : v;
}

int bitWidth(Int128 v) noexcept {
    const auto u = static_cast<UInt128>(magnitude(v));
    const auto high = static_cast<std::uint64_t>(u >> 64);
    return high ? 64 + std::bit_width(high) : std::bit_width(static_cast<std::uint64_t>(u));
}

// a × b of 64-bit values, in one multiplication.
Int128 product64(Int128 a, Int128 b) noexcept {
    return static_cast<Int128>(static_cast<std::int64_t>(a)) * static_cast<std::int64_t>(b);
}

// `c` × 10^by, when it stays within 96 bits.
bool scaleUp(Int128 c, int by, Int128& out) noexcept {
    if (by == 0) {
        out = c;
        return true;
    }
    if (by > kMaxScale || magnitude(c) > kMaxBeforeScale[static_cast<std::size_t>(by)])
        return false;
    out = c * kPow10[static_cast<std::size_t>(by)];
    return true;
}

// Both coefficients at the larger scale, as Decimal aligns them.
bool aligned(const DecimalForm& a, const DecimalForm& b, Int128& x, Int128& y,
             int& scale) noexcept {
    scale = std::max(a.scale, b.scale);
    return scaleUp(a.c, scale - a.scale, x) && scaleUp(b.c, scale - b.scale, y);
}

// The form widening gives a magnitude `m` of a binary exponent `exp` (m lies
// below 2^exp) and a sign, rounded to `digits` digits as Decimal rounds it,
// without building the Decimal: below 10^28 nothing overflows.
DecimalForm formOfBinary(double m, int exp, bool negative, int digits) noexcept {
    if (exp < -94) return {};
    const Decimal::Digits r = Decimal::roundedDigits(m, exp, digits);
    if (r.mant == 0) return {};
    const Int128 c =
        r.power < 0 ? Int128{r.mant} * kPow10[static_cast<std::size_t>(-r.power)] : Int128{r.mant};
    return {negative ? -c : c, r.power < 0 ? 0 : r.power};
}

// A quotient of 64-bit coefficients at the least scale, from the natural one
// (scale a - scale b) on, at which it is whole: what Decimal gives for a
// quotient that ends. Other quotients are left to Decimal.
bool exactQuotient(const DecimalForm& a, const DecimalForm& b, DecimalForm& q) noexcept {
    constexpr Int128 kMax64 = std::numeric_limits<std::int64_t>::max();
    constexpr int kMaxQuotientScale = 18;
    if (b.c == 0 || magnitude(a.c) > kMax64 || magnitude(b.c) > kMax64) return false;
    const auto bc = static_cast<std::int64_t>(b.c);
    // 1. It ends only when the divisor without its factors 2 and 5 divides
    //    the dividend.
    auto odd = static_cast<std::uint64_t>(magnitude(b.c));
    odd >>= std::countr_zero(odd);
    while (odd % 5 == 0) odd /= 5;
    if (static_cast<std::uint64_t>(magnitude(a.c)) % odd != 0) return false;
    // 2. The first scale at which the scaled dividend divides.
    for (int s = std::max(0, a.scale - b.scale); s <= kMaxQuotientScale; ++s) {
        Int128 n;
        if (!scaleUp(a.c, s - a.scale + b.scale, n) || magnitude(n) > kMax64) return false;
        const auto n64 = static_cast<std::int64_t>(n);
        if (bc == -1 && n64 == std::numeric_limits<std::int64_t>::min()) return false;
        if (n64 % bc == 0) {
            q = {n64 / bc, s};
            return true;
        }
    }
    return false;
}

// The remainder with the dividend's sign: a dividend smaller than the divisor
// comes back as it is, any other at the larger scale.
bool exactRemainder(const DecimalForm& a, const DecimalForm& b, DecimalForm& r) noexcept {
    Int128 x, y;
    int scale;
    if (b.c == 0 || !aligned(a, b, x, y, scale)) return false;
    if (magnitude(x) < magnitude(y)) {
        r = a;
        return true;
    }
    r = {x % y, scale};
    return true;
}

}  // namespace

bool detail::formOfDoubleWide(double d, DecimalForm& out) noexcept {
    // Below this no conversion to Decimal overflows.
    constexpr double kConvertible = 1e28;
    if (!(std::fabs(d) < kConvertible)) return false;
    const int exp = static_cast<int>(std::bit_cast<std::uint64_t>(d) >> 52 & 0x7FF) - 1022;
    out = formOfBinary(std::fabs(d), exp, d < 0, 15);
    return true;
}

bool formOfSingle(float f, DecimalForm& out) noexcept {
    constexpr float kConvertible = 1e28f;
    constexpr float kWholeLimit = 1e7f;
    const float m = std::fabs(f);
    if (m < kWholeLimit && f == std::trunc(f)) {
        out = {static_cast<std::int64_t>(f), 0};
        return true;
    }
    if (!(m < kConvertible)) return false;
    const int exp = static_cast<int>(std::bit_cast<std::uint32_t>(f) >> 23 & 0xFF) - 126;
    out = formOfBinary(static_cast<double>(m), exp, f < 0, 7);
    return true;
}

bool detail::exactOpWide(char16_t op, const DecimalForm& a, const DecimalForm& b,
                         DecimalForm& r) noexcept {
    Int128 x, y;
    switch (op) {
        case u'+':
        case u'-':
            if (!aligned(a, b, x, y, r.scale)) return false;
            r.c = op == u'+' ? x + y : x - y;
            return magnitude(r.c) <= kMax96;
        case u'*':
            // Magnitudes of n and m bits multiply to at least 2^(n+m-2).
            r.scale = a.scale + b.scale;
            if (r.scale > kMaxScale) return false;
            if (fits64(a.c) && fits64(b.c))
                r.c = product64(a.c, b.c);
            else if (bitWidth(a.c) + bitWidth(b.c) <= 126)
                r.c = a.c * b.c;
            else
                return false;
            return magnitude(r.c) <= kMax96;
        case u'/':
            return exactQuotient(a, b, r);
        case u'%':
            return exactRemainder(a, b, r);
        default:
            return false;
    }
}

bool exactOrder(const DecimalForm& a, const DecimalForm& b, int& order) noexcept {
    Int128 x, y;
    int scale;
    if (!aligned(a, b, x, y, scale)) return false;
    order = x < y ? -1 : x > y ? 1 : 0;
    return true;
}

Int128 wholePart(const DecimalForm& r) noexcept {
    return r.c / kPow10[static_cast<std::size_t>(r.scale)];
}

}  // namespace zoka::numeric
