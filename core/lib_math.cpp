/*
 * Builds the type descriptor for System.Math and rounds Decimal values exactly. mathType hands
 * bindMath to describe, and bindMath fills the type builder, instantiating the templates per
 * numeric type so that a script name such as Max gets one overload for each bound type. Floating
 * rounding goes through nearbyint, while Decimal rounding goes through roundDecimal, which works
 * on digit text and can also be called from other code. Arguments outside the accepted range are
 * reported by throwing.
 */
#include "core/lib_math.h"

#include <cmath>
#include <limits>

#include "core/binder.h"
#include "core/messages.h"
#include "core/number_text.h"

namespace zoka::lib {
namespace {

[[noreturn]] void throwNegateMinimum() {
    throwError(ErrorKind::Overflow, core::msg::kNegateMinimum);
}

// The lowest signed integer has no positive counterpart: an int8 of -128 cannot become 128, so it
// throws instead of being negated. The cast returns to T after small types were promoted to int.
template <class T>
T absOf(T v) {
    if constexpr (std::is_integral_v<T>) {
        if (v == std::numeric_limits<T>::min()) throwNegateMinimum();
        return v < 0 ? static_cast<T>(-v) : v;
    } else if constexpr (std::is_same_v<T, Decimal>) {
        return v.isNegative() ? -v : v;
    } else {
        return std::fabs(v);
    }
}

// Max and Min give NaN when either side is NaN, as on the platform.
template <class T>
T maxOf(T a, T b) {
    // Comparisons with NaN are false, so without this test Max(NaN, 1) would give NaN but Max(1,
    // NaN) would give 1.
    if constexpr (std::is_floating_point_v<T>)
        if (std::isnan(a) || std::isnan(b)) return std::numeric_limits<T>::quiet_NaN();
    return a < b ? b : a;
}

template <class T>
T minOf(T a, T b) {
    if constexpr (std::is_floating_point_v<T>)
        if (std::isnan(a) || std::isnan(b)) return std::numeric_limits<T>::quiet_NaN();
    return b < a ? b : a;
}

template <class T>
std::int32_t signOf(T v) {
    // NaN is neither below nor above zero, so without this throw it would come out as 0.
    if constexpr (std::is_floating_point_v<T>)
        if (std::isnan(v)) throwError(ErrorKind::Arithmetic, core::msg::kNaNArgument);
    // isZero is asked before the sign, so a zero gives 0 whatever isNegative reports.
    if constexpr (std::is_same_v<T, Decimal>)
        return v.isZero() ? 0 : (v.isNegative() ? -1 : 1);
    else
        return v < T{} ? -1 : (T{} < v ? 1 : 0);
}

template <class T>
T clampOf(T v, T lo, T hi) {
    // Equal bounds pass this check. A NaN value fails both comparisons below and is returned
    // unchanged.
    if (hi < lo)
        throwError(ErrorKind::Argument,
                   core::msg::minAboveMax(formatScalar(Var(lo)), formatScalar(Var(hi))));
    return v < lo ? lo : (hi < v ? hi : v);
}

template <class T>
void bindMinMax(TypeBuilder<Object>& b) {
    b.staticMethod(u"Max", &maxOf<T>)
        .args(u"val1", u"val2")
        .staticMethod(u"Min", &minOf<T>)
        .args(u"val1", u"val2")
        .staticMethod(u"Clamp", &clampOf<T>)
        .args(u"value", u"min", u"max");
}

// Unsigned types are bound with bindMinMax alone: their minimum is 0, which absOf would reject as
// a value that cannot be negated.
template <class T>
void bindSigned(TypeBuilder<Object>& b) {
    bindMinMax<T>(b);
    b.staticMethod(u"Abs", &absOf<T>).arg(u"value").staticMethod(u"Sign", &signOf<T>).arg(u"value");
}

// Round(value, digits): scaled by 10^digits, rounded half to even, scaled
// back, as the platform computes it.
double roundDigits(double v, std::int32_t digits) {
    if (digits < 0 || digits > 15)
        throwArgumentError(ErrorKind::ArgumentOutOfRange, core::msg::kRoundingDigits, u"digits");
    // From 1e16 on a double has no fractional part left to round. Infinity leaves here too, while
    // NaN goes on and stays NaN.
    if (std::fabs(v) >= 1e16) return v;
    // Round(1.25, 1) scales to 12.5, goes to the even 12 and returns 1.2. nearbyint follows the
    // current floating-point rounding mode, so half to even holds while that mode is the default.
    const double power = std::pow(10.0, digits);
    return std::nearbyint(v * power) / power;
}

Decimal roundDecimalDigits(const Decimal& d, std::int32_t digits) {
    if (digits < 0 || digits > 28)
        throwArgumentError(ErrorKind::ArgumentOutOfRange, core::msg::kDecimalRoundingDigits,
                           u"decimals");
    return roundDecimal(d, digits, DecimalRounding::HalfEven);
}

void bindDoubleFunctions(TypeBuilder<Object>& b) {
    using F = double (*)(double);
    struct Row {
        const char16_t* name;
        F fn;
    };
    // Lambdas without captures convert to plain function pointers, so they fit a constant table. A
    // new row must take and return one double, and scripts will see its parameter as d.
    static constexpr Row kRows[] = {
        {u"Sqrt", [](double x) { return std::sqrt(x); }},
        {u"Exp", [](double x) { return std::exp(x); }},
        {u"Log10", [](double x) { return std::log10(x); }},
        {u"Sin", [](double x) { return std::sin(x); }},
        {u"Cos", [](double x) { return std::cos(x); }},
        {u"Tan", [](double x) { return std::tan(x); }},
        {u"Asin", [](double x) { return std::asin(x); }},
        {u"Acos", [](double x) { return std::acos(x); }},
        {u"Atan", [](double x) { return std::atan(x); }},
        {u"Sinh", [](double x) { return std::sinh(x); }},
        {u"Cosh", [](double x) { return std::cosh(x); }},
        {u"Tanh", [](double x) { return std::tanh(x); }},
        {u"Floor", [](double x) { return std::floor(x); }},
        {u"Ceiling", [](double x) { return std::ceil(x); }},
        {u"Truncate", [](double x) { return std::trunc(x); }},
        {u"Round", [](double x) { return std::nearbyint(x); }},
    };
    for (const Row& row : kRows) b.staticMethod(row.name, row.fn).arg(u"d");
    // The two-argument Log and Round are overloads beside the one-argument forms. IEEERemainder
    // rounds the quotient to the nearest integer: 5 and 3 give 5 - 3 * 2 = -1, not 2.
    b.staticMethod(u"Log", [](double x) { return std::log(x); })
        .arg(u"d")
        .staticMethod(u"Log", [](double a, double base) { return std::log(a) / std::log(base); })
        .args(u"a", u"newBase")
        .staticMethod(u"Pow", [](double x, double y) { return std::pow(x, y); })
        .args(u"x", u"y")
        .staticMethod(u"Atan2", [](double y, double x) { return std::atan2(y, x); })
        .args(u"y", u"x")
        .staticMethod(u"IEEERemainder", [](double x, double y) { return std::remainder(x, y); })
        .args(u"x", u"y")
        .staticMethod(u"Round", &roundDigits)
        .args(u"value", u"digits");
}

void bindDecimalFunctions(TypeBuilder<Object>& b) {
    // For -2.5, Floor gives -3, while Ceiling, Truncate and Round give -2, Round because the tie
    // goes to the even digit.
    b.staticMethod(u"Floor", [](Decimal d) { return roundDecimal(d, 0, DecimalRounding::Floor); })
        .arg(u"d")
        .staticMethod(u"Ceiling",
                      [](Decimal d) { return roundDecimal(d, 0, DecimalRounding::Ceiling); })
        .arg(u"d")
        .staticMethod(u"Truncate",
                      [](Decimal d) { return roundDecimal(d, 0, DecimalRounding::Truncate); })
        .arg(u"d")
        .staticMethod(u"Round", [](Decimal d) { return roundDecimalDigits(d, 0); })
        .arg(u"d")
        .staticMethod(u"Round", &roundDecimalDigits)
        .args(u"d", u"decimals");
}

void bindMath(TypeBuilder<Object>& b) {
    // staticField receives the addresses of these constants, so they are static and outlive this
    // call.
    static const double pi = 3.14159265358979323846;
    static const double e = 2.7182818284590452354;
    b.staticField(u"PI", &pi).staticField(u"E", &e);
    bindSigned<std::int8_t>(b);
    bindMinMax<std::uint8_t>(b);
    bindSigned<std::int16_t>(b);
    bindMinMax<std::uint16_t>(b);
    bindSigned<std::int32_t>(b);
    bindMinMax<std::uint32_t>(b);
    bindSigned<std::int64_t>(b);
    bindMinMax<std::uint64_t>(b);
    bindSigned<float>(b);
    bindSigned<double>(b);
    bindSigned<Decimal>(b);
    bindDoubleFunctions(b);
    bindDecimalFunctions(b);
    // One operand is widened before the multiplication, so the product is 64-bit: 100000 * 100000
    // would not fit in 32 bits.
    b.staticMethod(u"BigMul", [](std::int32_t a, std::int32_t c) {
         return static_cast<std::int64_t>(a) * c;
     }).args(u"a", u"b");
}

}  // namespace

const HostType& mathType() {
    static const HostType type =
        describe<Object>(u"System", u"Math", &bindMath, TypeFlags::Abstract);
    return type;
}

Decimal roundDecimal(const Decimal& d, int places, DecimalRounding mode) {
    if (d.scale() <= places) return d;
    // Work on the digit text: exact, and the scale of the result is `places`.
    std::u16string text = d.toString();
    const bool negative = !text.empty() && text[0] == u'-';
    if (negative) text.erase(0, 1);
    // The scale exceeds `places` here, so there is a point and at least one dropped digit, which
    // dropped[0] relies on. 2.345 to two places splits into 2.34 and 5; with no places the point
    // goes too, so 2.5 keeps just 2.
    const std::size_t point = text.find(u'.');
    std::u16string kept = text.substr(0, point + (places > 0 ? places + 1 : 0));
    const std::u16string dropped = text.substr(point + 1 + static_cast<std::size_t>(places));
    const bool anyDropped = dropped.find_first_not_of(u'0') != std::u16string::npos;
    bool up = false;
    switch (mode) {
        case DecimalRounding::HalfEven: {
            const bool overHalf =
                dropped[0] > u'5' ||
                (dropped[0] == u'5' && dropped.find_first_not_of(u'0', 1) != std::u16string::npos);
            // A tie goes to the even neighbour.
            up = overHalf || (dropped[0] == u'5' && (kept.back() - u'0') % 2 == 1);
            break;
        }
        case DecimalRounding::Floor:
            // The sign was stripped above, so `up` means away from zero. Floor needs that for
            // negative values, turning -2.1 into -3, and Ceiling for positive ones.
            up = negative && anyDropped;
            break;
        case DecimalRounding::Ceiling:
            up = !negative && anyDropped;
            break;
        case DecimalRounding::Truncate:
            break;
    }
    Decimal r = Decimal::parse(kept);
    if (up) {
        // One step in the last kept digit, 0.01 for two places. Adding it as a Decimal handles the
        // carry: 2.995 keeps 2.99, the tie meets an odd 9, and the result is 3.00.
        Decimal unit = Decimal::fromParts(1, 0, 0, false, places);
        r = r + unit;
    }
    return negative ? -r : r;
}

}  // namespace zoka::lib
