#include "script/runtime/numeric_paths.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>

#include "core/exception.h"
#include "core/number_text.h"
#include "core/string.h"
#include "script/runtime/messages.h"
#include "script/runtime/numeric_types.h"

namespace zoka::numeric {
namespace {

__extension__ using Int128 = __int128;
using U = NumericTypeUtils;

template <class T>
constexpr Int128 minOf() {
    return static_cast<Int128>(std::numeric_limits<T>::min());
}
template <class T>
constexpr Int128 maxOf() {
    return static_cast<Int128>(std::numeric_limits<T>::max());
}

struct Range {
    Int128 min;
    Int128 max;
};

// The ranges of the integer codes (the two floating codes have none).
constexpr std::array<Range, U::kTypeCount> kRanges = {{
    {0, 0},
    {0, 0},
    {minOf<std::int64_t>(), maxOf<std::int64_t>()},
    {0, maxOf<std::uint64_t>()},
    {minOf<std::int32_t>(), maxOf<std::int32_t>()},
    {0, maxOf<std::uint32_t>()},
    {minOf<std::int16_t>(), maxOf<std::int16_t>()},
    {0, maxOf<std::uint16_t>()},
    {minOf<std::int8_t>(), maxOf<std::int8_t>()},
    {0, maxOf<std::uint8_t>()},
    {0, maxOf<char16_t>()},
}};

constexpr bool isFloatingCode(int code) noexcept {
    return code == U::T_Double || code == U::T_Float;
}

[[noreturn]] void invalidCast() {
    throwError(ErrorKind::InvalidCast);
}

[[noreturn]] void overflow() {
    throwError(ErrorKind::Overflow);
}

// ---- Reading a value as a type: the platform's range-tested conversion ----

// Rounds to the nearest whole number, ties to even, whatever the FPU mode.
double roundHalfEven(double v) {
    const double f = std::floor(v);
    const double diff = v - f;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(f, 2.0) != 0.0)) return f + 1.0;
    return f;
}

Int128 wholeOfDouble(double v) {
    constexpr double kTwo64 = 18446744073709551616.0;
    const double r = roundHalfEven(v);
    if (!(r > -kTwo64 && r < kTwo64)) overflow();  // NaN too
    const auto magnitude = static_cast<std::uint64_t>(std::fabs(r));
    return r < 0 ? -static_cast<Int128>(magnitude) : static_cast<Int128>(magnitude);
}

Int128 wholeOfDecimal(const Decimal& d) {
    const Int128 t =
        d.isNegative() ? Int128{d.toInteger<std::int64_t>()} : Int128{d.toInteger<std::uint64_t>()};
    const Decimal whole = t < 0 ? Decimal::fromInt64(static_cast<std::int64_t>(t))
                                : Decimal::fromUInt64(static_cast<std::uint64_t>(t));
    Decimal frac = d - whole;
    if (frac.isNegative()) frac = -frac;
    const int toHalf = frac.compareTo(Decimal::fromParts(5, 0, 0, false, 1));
    const bool odd = (t & 1) != 0;
    if (toHalf > 0 || (toHalf == 0 && odd)) return d.isNegative() ? t - 1 : t + 1;
    return t;
}

Int128 parseInteger(int code, std::u16string_view text) {
    switch (code) {
        case U::T_Long:
            return parseNumber<std::int64_t>(text);
        case U::T_ULong:
            return parseNumber<std::uint64_t>(text);
        case U::T_Int:
            return parseNumber<std::int32_t>(text);
        case U::T_UInt:
            return parseNumber<std::uint32_t>(text);
        case U::T_Short:
            return parseNumber<std::int16_t>(text);
        case U::T_UShort:
            return parseNumber<std::uint16_t>(text);
        case U::T_SByte:
            return parseNumber<std::int8_t>(text);
        case U::T_Byte:
            return parseNumber<std::uint8_t>(text);
        default:  // char: text of exactly one code unit
            if (text.size() != 1) throwError(ErrorKind::Format);
            return text[0];
    }
}

// The whole number a value reads as, before the range test.
Int128 wholeOf(int code, const Var& v) {
    const bool toChar = code == U::T_Char;
    switch (v.kind()) {
        case Kind::None:
            return 0;
        case Kind::Bool:
            if (toChar) invalidCast();
            return v.asBool() ? 1 : 0;
        case Kind::Single:
        case Kind::Double:
            if (toChar) invalidCast();
            return wholeOfDouble(v.kind() == Kind::Single ? v.asSingle() : v.asDouble());
        case Kind::Decimal:
            if (toChar) invalidCast();
            return wholeOfDecimal(v.asDecimal());
        case Kind::Enum:
            return v.enumValue();
        case Kind::Object:
            if (const auto* s = v.as<String>()) return parseInteger(code, s->view());
            invalidCast();
        default:
            return isSignedKind(v.kind()) ? Int128{v.asSigned()} : Int128{v.asUnsigned()};
    }
}

Int128 readInteger(int code, const Var& v) {
    const Int128 whole = wholeOf(code, v);
    const Range& r = kRanges[static_cast<std::size_t>(code)];
    if (whole < r.min || whole > r.max) overflow();
    return whole;
}

// A value read as double (`single` false) or float, still as a double.
double readFloating(const Var& v, bool single) {
    switch (v.kind()) {
        case Kind::None:
            return 0.0;
        case Kind::Bool:
            return v.asBool() ? 1.0 : 0.0;
        case Kind::Char:
            invalidCast();
        case Kind::Single:
            return v.asSingle();
        case Kind::Double:
            return single ? static_cast<double>(static_cast<float>(v.asDouble())) : v.asDouble();
        case Kind::Decimal:
            return single ? v.asDecimal().toSingle() : v.asDecimal().toDouble();
        case Kind::Enum:
            return static_cast<double>(v.enumValue());
        case Kind::Object:
            if (const auto* s = v.as<String>())
                return single ? parseNumber<float>(s->view()) : parseNumber<double>(s->view());
            invalidCast();
        default:
            if (single)
                return isSignedKind(v.kind()) ? static_cast<float>(v.asSigned())
                                              : static_cast<float>(v.asUnsigned());
            return isSignedKind(v.kind()) ? static_cast<double>(v.asSigned())
                                          : static_cast<double>(v.asUnsigned());
    }
}

Decimal decimalOf(Int128 v) {
    return v < 0 ? Decimal::fromInt64(static_cast<std::int64_t>(v))
                 : Decimal::fromUInt64(static_cast<std::uint64_t>(v));
}

// An integer code's value as a Var; the caller has tested the range.
Var integerVar(int code, Int128 v) {
    switch (code) {
        case U::T_Long:
            return Var(static_cast<std::int64_t>(v));
        case U::T_ULong:
            return Var(static_cast<std::uint64_t>(v));
        case U::T_Int:
            return Var(static_cast<std::int32_t>(v));
        case U::T_UInt:
            return Var(static_cast<std::uint32_t>(v));
        case U::T_Short:
            return Var(static_cast<std::int16_t>(v));
        case U::T_UShort:
            return Var(static_cast<std::uint16_t>(v));
        case U::T_SByte:
            return Var(static_cast<std::int8_t>(v));
        case U::T_Byte:
            return Var(static_cast<std::uint8_t>(v));
        default:
            return Var(static_cast<char16_t>(v));
    }
}

Decimal apply(char16_t op, const Decimal& a, const Decimal& b) {
    switch (op) {
        case u'%':
            return a % b;
        case u'*':
            return a * b;
        case u'+':
            return a + b;
        case u'-':
            return a - b;
        case u'/':
            return a / b;
        default:
            throwError(ErrorKind::Exception, std::u16string(msg::kInvalidMathOp) + op);
    }
}

// The answer of a comparison token for an ordering (-1, 0, 1); false in
// `known` for a token outside the six.
bool answer(logictoken op, int order, bool& known) noexcept {
    known = true;
    switch (op) {
        case logictoken::less:
            return order < 0;
        case logictoken::less_equal:
            return order <= 0;
        case logictoken::more:
            return order > 0;
        case logictoken::more_equal:
            return order >= 0;
        case logictoken::equal:
            return order == 0;
        case logictoken::not_equal:
            return order != 0;
    }
    known = false;
    return false;
}

// ---- Fast-path operands ----

// A number as the decimal path holds it once widened: coefficient × 10^-scale.
// The fast paths keep the coefficient in 64 bits and leave wider ones to the
// decimal path.
struct Exact {
    std::int64_t c = 0;
    int scale = 0;
};

// Powers of ten as integers (to 10^18) and as doubles (to 10^22, the last
// one a double holds exactly).
constexpr std::array<std::int64_t, 19> kPow10 = [] {
    std::array<std::int64_t, 19> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
    return p;
}();
constexpr int kMaxExactScale = 22;
constexpr std::array<double, kMaxExactScale + 1> kPow10Double = [] {
    std::array<double, kMaxExactScale + 1> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
    return p;
}();

// Coefficients below 2^53 convert to double exactly, so that one division by
// an exact power of ten gives the double nearest the value: what Decimal's
// own conversion computes for them, whatever the scale it carries.
constexpr std::uint64_t kExactDouble = std::uint64_t{1} << 53;

std::uint64_t magnitude(std::int64_t v) noexcept {
    return v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
}

// The integer an operand of an integer code other than ulong holds, when it
// holds exactly its code's kind (none reads as zero, as on the decimal
// path). Each of those kinds fits 64 signed bits.
bool exactInteger(int code, const Var& v, std::int64_t& out) noexcept {
    if (v.kind() == kKinds[static_cast<std::size_t>(code)]) {
        out = v.asSigned();
        return true;
    }
    if (!v.isNone()) return false;
    out = 0;
    return true;
}

// The same for any integer code, ulong included.
bool wideInteger(int code, const Var& v, Int128& out) noexcept {
    if (v.isNone()) {
        out = 0;
        return true;
    }
    if (v.kind() != kKinds[static_cast<std::size_t>(code)]) return false;
    out = isSignedKind(v.kind()) ? Int128{v.asSigned()} : Int128{v.asUnsigned()};
    return true;
}

// The value of any integer kind or char (none reads as zero).
bool anyInteger(const Var& v, Int128& out) noexcept {
    if (v.isNone()) {
        out = 0;
        return true;
    }
    if (!isIntegralKind(v.kind()) && v.kind() != Kind::Char) return false;
    out = isSignedKind(v.kind()) ? Int128{v.asSigned()} : Int128{v.asUnsigned()};
    return true;
}

// The decimal form of a double with few decimals (0.5, 2.25, 1234.5): the
// integer r and the least scale k of which d is the nearest double. Such a d
// lies within half a unit of its last place of r × 10^-k, far inside the
// rounding to 15 digits that widening does, so it widens to exactly that
// decimal, in its shortest form. Other doubles are left to Decimal's own
// conversion.
constexpr int kShortScale = 9;
constexpr double kShortLimit = 1e15;
constexpr double kShortLeast = 1e-6;

bool shortDouble(double d, Exact& out) noexcept {
    const double m = std::fabs(d);
    if (d == 0) {
        out = {};
        return true;
    }
    if (!(m < kShortLimit) || m < kShortLeast) return false;
    // Adding and taking away 1.5 × 2^52 rounds a magnitude below 2^51 to a
    // whole number.
    constexpr double kRound = 0x1.8p52;
    for (int k = 0; k <= kShortScale; ++k) {
        const double scaled = d * kPow10Double[static_cast<std::size_t>(k)];
        if (!(std::fabs(scaled) < kShortLimit)) return false;
        const double r = (scaled + kRound) - kRound;
        // A short decimal scales to within a few units of the last place of
        // a whole number; the division then decides.
        if (std::fabs(scaled - r) > std::fabs(scaled) * 0x1p-50) continue;
        if (r / kPow10Double[static_cast<std::size_t>(k)] == d) {
            out = {static_cast<std::int64_t>(r), k};
            return true;
        }
    }
    return false;
}

// The form Decimal's conversion gave, when its coefficient fits.
bool widenedForm(const Decimal& w, Exact& out) noexcept {
    if (w.hi != 0 || (w.mid >> 31) != 0) return false;
    const auto c = static_cast<std::int64_t>(std::uint64_t{w.mid} << 32 | w.lo);
    out = {w.isNegative() ? -c : c, w.scale()};
    return true;
}

// Below this the conversions to Decimal cannot overflow.
constexpr double kConvertible = 1e28;
// Whole floats below this have at most 7 digits and widen unchanged.
constexpr float kSingleWholeLimit = 1e7f;

bool exactFloating(int code, const Var& v, Exact& out) noexcept {
    if (v.isNone()) {
        out = {};
        return true;
    }
    if (v.kind() != kKinds[static_cast<std::size_t>(code)]) return false;
    if (code == U::T_Double) {
        const double d = v.asDouble();
        if (shortDouble(d, out)) return true;
        return std::fabs(d) < kConvertible && widenedForm(Decimal::fromDouble(d), out);
    }
    const float f = v.asSingle();
    if (std::fabs(f) < kSingleWholeLimit && f == std::trunc(f)) {
        out = {static_cast<std::int64_t>(f), 0};
        return true;
    }
    return std::fabs(f) < kConvertible && widenedForm(Decimal::fromSingle(f), out);
}

// An operand of any code in its decimal form, when the fast paths can hold it.
bool exactOperand(int code, const Var& v, Exact& out) noexcept {
    if (isFloatingCode(code)) return exactFloating(code, v, out);
    out.scale = 0;
    if (code != U::T_ULong) return exactInteger(code, v, out.c);
    Int128 i;
    if (!wideInteger(code, v, i) || i > maxOf<std::int64_t>()) return false;
    out.c = static_cast<std::int64_t>(i);
    return true;
}

// ---- Fast-path arithmetic ----

// A result of the promoted code long, uint or int, when it fits.
bool integerResult(int code, std::int64_t x, Var& out) noexcept {
    switch (code) {
        case U::T_Long:
            out = Var(x);
            return true;
        case U::T_UInt:
            if (x < 0 || x > maxOf<std::uint32_t>()) return false;
            out = Var(static_cast<std::uint32_t>(x));
            return true;
        default:
            if (x < minOf<std::int32_t>() || x > maxOf<std::int32_t>()) return false;
            out = Var(static_cast<std::int32_t>(x));
            return true;
    }
}

// Integer codes other than ulong: 64-bit arithmetic. A decimal quotient of
// integers truncates to the C++ quotient: its rounding error is far below
// 1/b, the least distance to a whole number.
bool narrowIntegerMath(int leftCode, char16_t op, const Var& left, int rightCode, const Var& right,
                       Var& out) noexcept {
    std::int64_t a, b, r;
    return exactInteger(leftCode, left, a) && exactInteger(rightCode, right, b) &&
           integerOp<std::int64_t>(op, a, b, false, r) &&
           integerResult(kPromotion[leftCode][rightCode], r, out);
}

// With a ulong operand: 128-bit arithmetic. Kept out of line, as is the
// floating path, so that the 64-bit integer path stays short.
[[gnu::noinline]] bool wideIntegerMath(int leftCode, char16_t op, const Var& left, int rightCode,
                                       const Var& right, Var& out) noexcept {
    Int128 a, b, r;
    if (!wideInteger(leftCode, left, a) || !wideInteger(rightCode, right, b) ||
        !integerOp<Int128>(op, a, b, false, r))
        return false;
    const int rc = kPromotion[leftCode][rightCode];
    const Range& range = kRanges[static_cast<std::size_t>(rc)];
    if (r < range.min || r > range.max) return false;
    out = integerVar(rc, r);
    return true;
}

// `c` × 10^by, when it fits.
bool scaleUp(std::int64_t c, int by, std::int64_t& out) noexcept {
    if (by >= static_cast<int>(kPow10.size())) return false;
    return !__builtin_mul_overflow(c, kPow10[static_cast<std::size_t>(by)], &out);
}

// Both coefficients at the larger scale, as Decimal aligns them.
bool aligned(const Exact& a, const Exact& b, std::int64_t& x, std::int64_t& y,
             int& scale) noexcept {
    scale = std::max(a.scale, b.scale);
    return scaleUp(a.c, scale - a.scale, x) && scaleUp(b.c, scale - b.scale, y);
}

// a / b at the least scale, from the natural one (scale a - scale b) on, at
// which it is whole: what Decimal gives for a quotient that ends.
bool exactQuotient(const Exact& a, const Exact& b, Exact& q) noexcept {
    if (b.c == 0) return false;
    // 1. It ends only when the divisor without its factors 2 and 5 divides
    //    the dividend.
    std::uint64_t odd = magnitude(b.c);
    odd >>= std::countr_zero(odd);
    while (odd % 5 == 0) odd /= 5;
    if (magnitude(a.c) % odd != 0) return false;
    // 2. The first scale at which the scaled dividend divides.
    for (int s = std::max(0, a.scale - b.scale); s <= kMaxExactScale; ++s) {
        std::int64_t n;
        if (!scaleUp(a.c, s - a.scale + b.scale, n)) return false;
        if (b.c == -1 && n == std::numeric_limits<std::int64_t>::min()) return false;
        if (n % b.c == 0) {
            q = {n / b.c, s};
            return true;
        }
    }
    return false;
}

// a op b on decimal forms where Decimal computes without rounding: the sum
// and difference at the larger scale, the product at the sum of the scales,
// the remainder with the dividend's sign at the larger scale. False where the
// decimal path must decide.
bool exactOp(char16_t op, const Exact& a, const Exact& b, Exact& r) noexcept {
    std::int64_t x, y;
    switch (op) {
        case u'+':
            return aligned(a, b, x, y, r.scale) && !__builtin_add_overflow(x, y, &r.c);
        case u'-':
            return aligned(a, b, x, y, r.scale) && !__builtin_sub_overflow(x, y, &r.c);
        case u'*':
            r.scale = a.scale + b.scale;
            return !__builtin_mul_overflow(a.c, b.c, &r.c);
        case u'/':
            return exactQuotient(a, b, r);
        case u'%':
            // A divisor of -1 leaves zero, which is left to the decimal path.
            if (!aligned(a, b, x, y, r.scale) || y == 0 || y == -1) return false;
            r.c = x % y;
            return true;
        default:
            return false;
    }
}

// The double of an exact result, as Decimal converts it. A zero result is
// left to the decimal path, which decides its sign case by case.
bool floatingValue(const Exact& r, double& d) noexcept {
    const std::uint64_t m = magnitude(r.c);
    if (m == 0 || m >= kExactDouble || r.scale > kMaxExactScale) return false;
    const double v = static_cast<double>(m) / kPow10Double[static_cast<std::size_t>(r.scale)];
    d = r.c < 0 ? -v : v;
    return true;
}

// The same as a double or float (Decimal narrows to float through double).
bool floatingResult(int code, const Exact& r, Var& out) noexcept {
    double d;
    if (!floatingValue(r, d)) return false;
    out = code == U::T_Double ? Var(d) : Var(static_cast<float>(d));
    return true;
}

[[gnu::noinline]] bool floatingMath(int leftCode, char16_t op, const Var& left, int rightCode,
                                    const Var& right, Var& out) noexcept {
    Exact a, b, r;
    return exactOperand(leftCode, left, a) && exactOperand(rightCode, right, b) &&
           exactOp(op, a, b, r) && floatingResult(kPromotion[leftCode][rightCode], r, out);
}

// The order of two operands, when the fast paths hold both exactly.
bool fastOrder(int leftCode, const Var& left, int rightCode, const Var& right,
               int& order) noexcept {
    if (!isFloatingCode(leftCode) && !isFloatingCode(rightCode)) {
        if (leftCode != U::T_ULong && rightCode != U::T_ULong) {
            std::int64_t a, b;
            if (!exactInteger(leftCode, left, a) || !exactInteger(rightCode, right, b))
                return false;
            order = a < b ? -1 : a > b ? 1 : 0;
            return true;
        }
        Int128 a, b;
        if (!wideInteger(leftCode, left, a) || !wideInteger(rightCode, right, b)) return false;
        order = a < b ? -1 : a > b ? 1 : 0;
        return true;
    }
    Exact a, b;
    std::int64_t x, y;
    int scale;
    if (!exactOperand(leftCode, left, a) || !exactOperand(rightCode, right, b) ||
        !aligned(a, b, x, y, scale))
        return false;
    order = x < y ? -1 : x > y ? 1 : 0;
    return true;
}

// An exact source written as the type `targetCode`: a floating target gets
// the nearest value (zero without a sign, as every widened zero is), an
// integer target the value truncated toward zero when it fits.
bool exactTo(int targetCode, const Exact& e, Var& out) noexcept {
    if (isFloatingCode(targetCode)) {
        if (e.c != 0) return floatingResult(targetCode, e, out);
        out = targetCode == U::T_Double ? Var(0.0) : Var(0.0f);
        return true;
    }
    const std::int64_t whole = e.scale < static_cast<int>(kPow10.size())
                                   ? e.c / kPow10[static_cast<std::size_t>(e.scale)]
                                   : 0;
    const Range& range = kRanges[static_cast<std::size_t>(targetCode)];
    if (whole < range.min || whole > range.max) return false;
    out = integerVar(targetCode, whole);
    return true;
}

// a op b on double forms, as a double that converts back to double unchanged:
// one with at most 15 significant digits, inside the range of short doubles,
// is the nearest double to a decimal its widening gives back exactly.
bool doubleUpdate(char16_t op, const Exact& a, const Exact& b, Var& out) noexcept {
    constexpr std::uint64_t kFifteenDigits = 1000000000000000;
    Exact r;
    double d;
    if (!exactOp(op, a, b, r) || magnitude(r.c) >= kFifteenDigits || !floatingValue(r, d) ||
        !(std::fabs(d) >= kShortLeast))
        return false;
    out = Var(d);
    return true;
}

}  // namespace

// ---- The decimal path ----

Decimal widen(int code, const Var& value) {
    switch (code) {
        case U::T_Double:
            return Decimal::fromDouble(readFloating(value, false));
        case U::T_Float:
            return Decimal::fromSingle(static_cast<float>(readFloating(value, true)));
        default:
            return decimalOf(readInteger(code, value));
    }
}

Var narrow(int code, const Decimal& value) {
    switch (code) {
        case U::T_Double:
            return Var(value.toDouble());
        case U::T_Float:
            return Var(value.toSingle());
        case U::T_Long:
            return Var(value.toInteger<std::int64_t>());
        case U::T_ULong:
            return Var(value.toInteger<std::uint64_t>());
        case U::T_Int:
            return Var(value.toInteger<std::int32_t>());
        case U::T_UInt:
            return Var(value.toInteger<std::uint32_t>());
        case U::T_Short:
            return Var(value.toInteger<std::int16_t>());
        case U::T_UShort:
            return Var(value.toInteger<std::uint16_t>());
        case U::T_SByte:
            return Var(value.toInteger<std::int8_t>());
        case U::T_Byte:
            return Var(value.toInteger<std::uint8_t>());
        default:
            return Var(value.toInteger<char16_t>());
    }
}

Var decimalMath(int leftCode, char16_t op, const Var& left, int rightCode, const Var& right) {
    const Decimal a = widen(leftCode, left);
    const Decimal b = widen(rightCode, right);
    return narrow(kPromotion[leftCode][rightCode], apply(op, a, b));
}

bool decimalLogic(int leftCode, logictoken op, const Var& left, int rightCode, const Var& right) {
    const int order = widen(leftCode, left).compareTo(widen(rightCode, right));
    bool known;
    const bool result = answer(op, order, known);
    if (!known) {
        std::u16string_view name = logictokenName(op);
        throwError(ErrorKind::Exception,
                   std::u16string(msg::kInvalidLogicOp) +
                       (name.empty() ? formatInteger(static_cast<std::int32_t>(op))
                                     : std::u16string(name)));
    }
    return result;
}

Var decimalConvert(int srcCode, const Var& src, int targetCode) {
    return narrow(targetCode, widen(srcCode, src));
}

// ---- The fast paths ----

bool exactForm(int code, const Var& value, std::int64_t& coefficient, int& scale) noexcept {
    Exact e;
    if (!exactOperand(code, value, e)) return false;
    coefficient = e.c;
    scale = e.scale;
    return true;
}

bool fastMath(int leftCode, char16_t op, const Var& left, int rightCode, const Var& right,
              Var& out) noexcept {
    if (isFloatingCode(leftCode) || isFloatingCode(rightCode))
        return floatingMath(leftCode, op, left, rightCode, right, out);
    if (leftCode == U::T_ULong || rightCode == U::T_ULong)
        return wideIntegerMath(leftCode, op, left, rightCode, right, out);
    return narrowIntegerMath(leftCode, op, left, rightCode, right, out);
}

bool fastLogic(int leftCode, logictoken op, const Var& left, int rightCode, const Var& right,
               bool& out) noexcept {
    int order;
    if (!fastOrder(leftCode, left, rightCode, right, order)) return false;
    bool known;
    out = answer(op, order, known);
    return known;
}

bool fastConvert(int srcCode, const Var& src, int targetCode, Var& out) noexcept {
    if (convertsUnchanged(srcCode, src, targetCode)) {
        out = src;
        return true;
    }
    Exact e;
    if (exactOperand(srcCode, src, e)) return exactTo(targetCode, e, out);
    if (isFloatingCode(srcCode)) return false;
    // An integer source reads as any integer kind within its type's range
    // (compound assignments hand over results of the promoted kind).
    Int128 i;
    if (!anyInteger(src, i) || isFloatingCode(targetCode)) return false;
    const Range& from = kRanges[static_cast<std::size_t>(srcCode)];
    const Range& to = kRanges[static_cast<std::size_t>(targetCode)];
    if (i < from.min || i > from.max || i < to.min || i > to.max) return false;
    out = integerVar(targetCode, i);
    return true;
}

bool fastUpdate(int code, char16_t op, Var& target, int rightCode, const Var& right) noexcept {
    if (rightCode < 0 || resultCode(code, rightCode) != code || code == U::T_Float) return false;
    // An integer result of the type's own kind converts back unchanged.
    if (code != U::T_Double) return fastMath(code, op, target, rightCode, right, target);
    Exact a, b;
    return exactOperand(code, target, a) && exactOperand(rightCode, right, b) &&
           doubleUpdate(op, a, b, target);
}

bool fastStepOther(int code, char16_t op, const Var& value, Var& out) noexcept {
    if (op != u'+' && op != u'-') return false;
    if (code == U::T_Double) {
        Exact a;
        return exactOperand(code, value, a) && doubleUpdate(op, a, Exact{1, 0}, out);
    }
    Int128 v;
    if (isFloatingCode(code) || !wideInteger(code, value, v)) return false;
    // The type of x + 1 holds every value of the type of x, so a result that
    // fits the type itself is what the decimal path computes and converts
    // back; any other is left to it.
    const Int128 stepped = op == u'+' ? v + 1 : v - 1;
    const Range& range = kRanges[static_cast<std::size_t>(code)];
    if (stepped < range.min || stepped > range.max) return false;
    out = integerVar(code, stepped);
    return true;
}

}  // namespace zoka::numeric
