#pragma once
// Numbers as the decimal path holds them once widened, and the Decimal
// operations on them that need no rounding, computed without Decimal.
//
// A form is coefficient × 10^-scale with a coefficient below 2^96 in
// magnitude and a scale of 0..28: exactly what a Decimal holds, so a form
// made here is the Decimal widening would make, digit for digit, and a sum,
// difference or product that fits is the one Decimal computes. Wherever
// Decimal would round, fail or pick a zero's sign, these answer false and the
// decimal path decides.

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "core/decimal.h"

namespace zoka::numeric {

__extension__ using Int128 = __int128;

struct DecimalForm {
    Int128 c = 0;
    int scale = 0;
};

namespace detail {

inline constexpr Int128 kMax96 = (Int128{1} << 96) - 1;
inline constexpr std::array<std::int64_t, 19> kPow10Int = [] {
    std::array<std::int64_t, 19> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
    return p;
}();
// The powers of ten a double holds exactly, 10^0 .. 10^22.
inline constexpr std::array<double, 23> kPow10Double = [] {
    std::array<double, 23> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
    return p;
}();

inline bool fits64(Int128 v) noexcept {
    return v == static_cast<std::int64_t>(v);
}

// The general forms of the operations below, on 128-bit coefficients.
bool formOfDoubleWide(double d, DecimalForm& out) noexcept;
bool exactOpWide(char16_t op, const DecimalForm& a, const DecimalForm& b, DecimalForm& r) noexcept;

}  // namespace detail

// A double of k binary places, 1 <= k <= 9, is exactly the decimal c × 10^-k
// with c = |d| × 10^k an odd whole number (computed exactly when below 2^53).
// When c is below 10^14, widening scales |d| by some 10^p, p > k and at most
// 17 (so exact), to a whole number below 10^15 with p - k trailing zeros, all
// of which it strips: it gives c and k too.
inline bool shortForm(double d, DecimalForm& out) noexcept {
    constexpr int kMaxPlaces = 9;
    constexpr double kMaxCoefficient = 1e14;
    constexpr std::uint64_t kHidden = std::uint64_t{1} << 52;
    const auto bits = std::bit_cast<std::uint64_t>(d);
    const int biased = static_cast<int>(bits >> 52 & 0x7FF);
    const std::uint64_t mantissa = (bits & (kHidden - 1)) | kHidden;
    const int places = 1075 - biased - std::countr_zero(mantissa);
    if (biased == 0 || places < 1 || places > kMaxPlaces) return false;
    const double c = std::fabs(d) * detail::kPow10Double[static_cast<std::size_t>(places)];
    if (!(c < kMaxCoefficient)) return false;
    const auto whole = static_cast<std::int64_t>(c);
    out = {d < 0 ? -whole : whole, places};
    return true;
}

// The form widening gives a double: Decimal's own 15-digit rounding, inline
// below 10^15, where the rounded digits come at a scale of 0 or more (below
// 2^-94, where widening stops early, they round to 0 as well, being scaled
// by 10^28 to less than 1/2). False at 10^28 and beyond, NaN and the
// infinities.
inline bool roundedFormOfDouble(double d, DecimalForm& out) noexcept {
    const double m = std::fabs(d);
    if (m < 1e15) {
        const int exp = static_cast<int>(std::bit_cast<std::uint64_t>(d) >> 52 & 0x7FF) - 1022;
        const Decimal::Digits r = Decimal::roundedDigits(m, exp, 15);
        const auto c = static_cast<std::int64_t>(r.mant);
        if (r.power >= 0) {
            out = {d < 0 ? -c : c, r.mant == 0 ? 0 : r.power};
            return true;
        }
    }
    return detail::formOfDoubleWide(d, out);
}
// The same form (and a float's, at 7 digits), a whole number below 10^15
// (10^7) and one of few binary places read directly.
inline bool formOfDouble(double d, DecimalForm& out) noexcept {
    if (std::fabs(d) < 1e15) {
        const auto whole = static_cast<std::int64_t>(d);
        if (static_cast<double>(whole) == d) {
            out = {whole, 0};
            return true;
        }
        if (shortForm(d, out)) return true;
    }
    return roundedFormOfDouble(d, out);
}
bool formOfSingle(float f, DecimalForm& out) noexcept;

// a op b ('+', '-', '*', '/', '%') as Decimal computes it, when it does so
// without rounding; false otherwise and for a zero divisor. Sums and products
// of 64-bit coefficients, the usual case, are computed inline.
inline bool exactOp(char16_t op, const DecimalForm& a, const DecimalForm& b,
                    DecimalForm& r) noexcept {
    using detail::kPow10Int;
    if (detail::fits64(a.c) && detail::fits64(b.c)) {
        const auto x = static_cast<std::int64_t>(a.c), y = static_cast<std::int64_t>(b.c);
        const int by = a.scale - b.scale;
        std::int64_t xs, ys, sum;
        if (op == u'*' && a.scale + b.scale <= 28) {
            const Int128 p = static_cast<Int128>(x) * y;
            if (p > detail::kMax96 || p < -detail::kMax96) return false;
            r = {p, a.scale + b.scale};
            return true;
        }
        if ((op == u'+' || op == u'-') && by >= -18 && by <= 18 &&
            !__builtin_mul_overflow(x, kPow10Int[static_cast<std::size_t>(by < 0 ? -by : 0)],
                                    &xs) &&
            !__builtin_mul_overflow(y, kPow10Int[static_cast<std::size_t>(by > 0 ? by : 0)], &ys) &&
            !(op == u'+' ? __builtin_add_overflow(xs, ys, &sum)
                         : __builtin_sub_overflow(xs, ys, &sum))) {
            r = {sum, by > 0 ? a.scale : b.scale};
            return true;
        }
    }
    return detail::exactOpWide(op, a, b, r);
}
// The order of a and b (-1, 0, 1), when both align to one scale in 96 bits.
bool exactOrder(const DecimalForm& a, const DecimalForm& b, int& order) noexcept;
// The double Decimal narrows a form to, by Decimal::toDouble's own steps:
// the 96-bit magnitude as two doubles, summed, divided by the nearest double
// to 10^scale. False for zero, whose sign Decimal decides case by case.
inline bool doubleOf(const DecimalForm& r, double& d) noexcept {
    __extension__ using UInt128 = unsigned __int128;
    if (r.c == 0) return false;
    const auto m = static_cast<UInt128>(r.c < 0 ? -r.c : r.c);
    const auto low = static_cast<std::uint64_t>(m);
    const auto high = static_cast<std::uint32_t>(m >> 64);
    // A high part of zero adds nothing.
    double v = static_cast<double>(low);
    if (high != 0) v += static_cast<double>(high) * 18446744073709551616.0;
    v /= zoka::detail::kDecimalDoublePow10[static_cast<std::size_t>(r.scale)];
    d = r.c < 0 ? -v : v;
    return true;
}
// doubleOf for a nonzero coefficient that fits 64 bits, whose high part is
// zero: the same single conversion and division.
inline double doubleOf64(std::int64_t c, int scale) noexcept {
    const std::uint64_t m =
        c < 0 ? 0 - static_cast<std::uint64_t>(c) : static_cast<std::uint64_t>(c);
    const double v =
        static_cast<double>(m) / zoka::detail::kDecimalDoublePow10[static_cast<std::size_t>(scale)];
    return c < 0 ? -v : v;
}
// The form truncated toward zero.
Int128 wholePart(const DecimalForm& r) noexcept;

// The form without trailing zeros in its coefficient, down to scale 0, as
// widening writes a number; for a coefficient below 10^16.
inline DecimalForm normalized(DecimalForm r) noexcept {
    using detail::kPow10Int;
    auto c = static_cast<std::int64_t>(r.c);
    r.c = c;
    if (r.scale == 0 || c % 10 != 0) return r;
    for (const int k : {8, 4, 2, 1})
        if (r.scale >= k && c % kPow10Int[static_cast<std::size_t>(k)] == 0) {
            c /= kPow10Int[static_cast<std::size_t>(k)];
            r.scale -= k;
        }
    r.c = c;
    return r;
}
namespace detail {
// roundTrips64 for the magnitude m > 0 of a normalized form of a scale of
// 0..22.
inline bool roundTripsNormalized(std::uint64_t m, int scale) noexcept {
    constexpr std::uint64_t kFifteenDigits = 1000000000000000;
    constexpr int kLeastPlaces = 6;
    return m < kFifteenDigits &&
           (scale == 0 ||
            (m != 1 && (scale <= kLeastPlaces ||
                        m >= static_cast<std::uint64_t>(
                                 kPow10Int[static_cast<std::size_t>(scale - kLeastPlaces)]))));
}
}  // namespace detail
// Whether f = c x 10^-scale, a nonzero normalized form, is what widening
// gives for its nearest double: a whole number below 10^15 is read back as
// it is; a fraction of at most 15 significant digits, at most 22 places and
// from 10^-6 on, other than a power of ten, is too. Its nearest double d is
// within 2^-53 of f (relatively); widening scales d by an exact 10^p
// (p <= 21), once more by 10 when below 10^14, each step rounded, so it
// lands within 3.4e-16 of N = |f| x 10^p, less than 1/2 as N < 10^15, and
// rounds to N. N is whole, since fewer places than f's would leave more
// than 15 digits, and below 10^15, since only a power of ten scales to
// 10^15 itself. Trailing zeros then come off down to f's own scale.
// roundTrips takes a form of any width.
inline bool roundTrips64(std::int64_t c, int scale) noexcept {
    constexpr int kMaxScale = 22;
    const std::uint64_t m =
        c < 0 ? 0 - static_cast<std::uint64_t>(c) : static_cast<std::uint64_t>(c);
    return c != 0 && scale <= kMaxScale && (scale == 0 || m % 10 != 0) &&
           detail::roundTripsNormalized(m, scale);
}
inline bool roundTrips(const DecimalForm& f) noexcept {
    return detail::fits64(f.c) && roundTrips64(static_cast<std::int64_t>(f.c), f.scale);
}
// The form widening gives doubleOf(r), when known without widening: r's
// own, normalized, where doubleOf is one exact division (the nearest double)
// and the form round-trips.
// For a coefficient that fits 64 bits. A coefficient below 10^15 without
// trailing zeros (or at scale 0), the usual case, is its own normalized
// form; other trailing zeros come off one by one (a result mostly has few).
namespace detail {
// narrowedForm64's case of trailing zeros or 15 digits and more, for the
// magnitude m of a coefficient of sign `negative`.
inline bool stripped(std::uint64_t m, bool negative, int scale, DecimalForm& out) noexcept {
    while (scale > 0 && m % 10 == 0) {
        m /= 10;
        --scale;
    }
    const auto whole = static_cast<std::int64_t>(m);
    out = {negative ? -whole : whole, scale};
    return roundTripsNormalized(m, scale);
}
}  // namespace detail
inline bool narrowedForm64(std::int64_t c, int scale, DecimalForm& out) noexcept {
    constexpr std::uint64_t kExactDouble = std::uint64_t{1} << 53;
    constexpr std::uint64_t kFifteenDigits = 1000000000000000;
    const std::uint64_t m =
        c < 0 ? 0 - static_cast<std::uint64_t>(c) : static_cast<std::uint64_t>(c);
    if (m - 1 >= kExactDouble - 1 || scale >= static_cast<int>(detail::kPow10Double.size()))
        return false;
    if (m < kFifteenDigits && (scale == 0 || m % 10 != 0)) {
        out = {c, scale};
        return detail::roundTripsNormalized(m, scale);
    }
    return detail::stripped(m, c < 0, scale, out);
}
inline bool narrowedForm(const DecimalForm& r, DecimalForm& out) noexcept {
    return detail::fits64(r.c) && narrowedForm64(static_cast<std::int64_t>(r.c), r.scale, out);
}

}  // namespace zoka::numeric
