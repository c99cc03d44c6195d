#include "script/runtime/numeric_paths.h"

#include <array>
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

constexpr std::array<Kind, U::kTypeCount> kKinds = {
    Kind::Double, Kind::Single, Kind::Int64, Kind::UInt64, Kind::Int32, Kind::UInt32,
    Kind::Int16,  Kind::UInt16, Kind::SByte, Kind::Byte,   Kind::Char,
};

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

// The promotion of two operand codes, first rule that holds:
//   1. either is double -> double;  2. either is float -> float;
//   3. either is ulong -> ulong;    4. either is long, or int with uint -> long;
//   5. either is uint -> uint;      6. otherwise -> int.
// A code of -1 (no numeric type) takes part as "otherwise".
constexpr int promote(int a, int b) noexcept {
    auto either = [a, b](int code) { return a == code || b == code; };
    if (either(U::T_Double)) return U::T_Double;
    if (either(U::T_Float)) return U::T_Float;
    if (either(U::T_ULong)) return U::T_ULong;
    if (either(U::T_Long) || (a == U::T_Int && b == U::T_UInt) || (a == U::T_UInt && b == U::T_Int))
        return U::T_Long;
    if (either(U::T_UInt)) return U::T_UInt;
    return U::T_Int;
}

constexpr auto kPromotion = [] {
    std::array<std::array<std::int8_t, U::kTypeCount>, U::kTypeCount> t{};
    for (int a = 0; a < U::kTypeCount; ++a)
        for (int b = 0; b < U::kTypeCount; ++b) t[a][b] = static_cast<std::int8_t>(promote(a, b));
    return t;
}();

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

// The integer an operand holds when it holds exactly its code's kind (none
// reads as zero, as on the decimal path).
bool exactInteger(int code, const Var& v, Int128& out) noexcept {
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

// Whole numbers below these widen to Decimal exactly: doubles keep 15
// significant digits, floats 7, and integers are kept well inside the range
// where every result below is exact in binary floating point too.
constexpr double kDoubleWholeLimit = 1e15;
constexpr double kSingleWholeLimit = 1e7;
constexpr std::int64_t kIntegerWholeLimit = std::int64_t{1} << 53;
// Results up to these are exact as double and as float.
constexpr std::int64_t kDoubleExact = std::int64_t{1} << 53;
constexpr std::int64_t kSingleExact = std::int64_t{1} << 24;

// The whole number an operand of any code holds, when it holds its code's
// kind, is whole, and widens to Decimal without rounding.
bool exactWhole(int code, const Var& v, std::int64_t& out) noexcept {
    if (!isFloatingCode(code)) {
        Int128 i;
        if (!exactInteger(code, v, i) || i > kIntegerWholeLimit || i < -kIntegerWholeLimit)
            return false;
        out = static_cast<std::int64_t>(i);
        return true;
    }
    if (v.isNone()) {
        out = 0;
        return true;
    }
    if (v.kind() != kKinds[static_cast<std::size_t>(code)]) return false;
    const double d = code == U::T_Double ? v.asDouble() : v.asSingle();
    const double limit = code == U::T_Double ? kDoubleWholeLimit : kSingleWholeLimit;
    // A negative zero keeps the sign the decimal path gives it.
    if (!(std::fabs(d) < limit) || d != std::trunc(d) || (d == 0 && std::signbit(d))) return false;
    out = static_cast<std::int64_t>(d);
    return true;
}

// Exact integer arithmetic; false where the decimal path must decide (a
// zero divisor, a quotient that is not whole when `wholeQuotient`).
template <class I>
bool integerOp(char16_t op, I a, I b, bool wholeQuotient, I& r) noexcept {
    switch (op) {
        case u'+':
            return !__builtin_add_overflow(a, b, &r);
        case u'-':
            return !__builtin_sub_overflow(a, b, &r);
        case u'*':
            return !__builtin_mul_overflow(a, b, &r);
        case u'/':
            if (b == 0 || (b == -1 && a == std::numeric_limits<I>::min())) return false;
            if (wholeQuotient && a % b != 0) return false;
            r = a / b;
            return true;
        case u'%':
            if (b == 0) return false;
            r = b == -1 ? 0 : a % b;
            return true;
        default:
            return false;
    }
}

bool fitsInt64(Int128 v) noexcept {
    return v >= minOf<std::int64_t>() && v <= maxOf<std::int64_t>();
}

bool integerMath(int leftCode, char16_t op, const Var& left, int rightCode, const Var& right,
                 Var& out) noexcept {
    Int128 a, b, r;
    if (!exactInteger(leftCode, left, a) || !exactInteger(rightCode, right, b)) return false;
    // A decimal quotient of integers truncates to the C++ quotient: its
    // rounding error is far below 1/b, the least distance to a whole number.
    if (fitsInt64(a) && fitsInt64(b)) {
        std::int64_t r64;
        if (!integerOp<std::int64_t>(op, static_cast<std::int64_t>(a), static_cast<std::int64_t>(b),
                                     false, r64))
            return false;
        r = r64;
    } else if (!integerOp<Int128>(op, a, b, false, r)) {
        return false;
    }
    const int rc = kPromotion[leftCode][rightCode];
    const Range& range = kRanges[static_cast<std::size_t>(rc)];
    if (r < range.min || r > range.max) return false;
    out = integerVar(rc, r);
    return true;
}

bool wholeMath(int leftCode, char16_t op, const Var& left, int rightCode, const Var& right,
               Var& out) noexcept {
    std::int64_t a, b, r;
    if (!exactWhole(leftCode, left, a) || !exactWhole(rightCode, right, b)) return false;
    if (!integerOp<std::int64_t>(op, a, b, true, r)) return false;
    // A zero result keeps the sign the decimal path gives it.
    if (r == 0) return false;
    const int rc = kPromotion[leftCode][rightCode];
    const std::int64_t exact = rc == U::T_Double ? kDoubleExact : kSingleExact;
    if (r > exact || r < -exact) return false;
    out = rc == U::T_Double ? Var(static_cast<double>(r)) : Var(static_cast<float>(r));
    return true;
}

// An operand as a double, when it holds its code's kind.
bool floatingOperand(int code, const Var& v, double& out) noexcept {
    if (v.isNone()) {
        out = 0.0;
        return true;
    }
    if (v.kind() != kKinds[static_cast<std::size_t>(code)]) return false;
    if (code == U::T_Double)
        out = v.asDouble();
    else if (code == U::T_Float)
        out = v.asSingle();
    else
        out = isSignedKind(v.kind()) ? static_cast<double>(v.asSigned())
                                     : static_cast<double>(v.asUnsigned());
    return true;
}

// The order of two floating operands after their decimal widening, when
// they lie so far apart (or are the same value of the same type) that the
// 15- or 7-digit rounding cannot change it. Widening moves a double by less
// than 1e-14 of its magnitude and a float by less than 1e-6; magnitudes are
// kept inside the decimal range and above the 28 decimal places.
bool separatedOrder(int leftCode, double a, int rightCode, double b, int& order) noexcept {
    constexpr double kMax = 1e27;
    constexpr double kTiny = 1e-12;
    const double m = std::fmax(std::fabs(a), std::fabs(b));
    if (!(m < kMax)) return false;  // NaN too
    if ((a != 0 && std::fabs(a) < kTiny) || (b != 0 && std::fabs(b) < kTiny)) return false;
    if (a == b && leftCode == rightCode) {
        order = 0;
        return true;
    }
    const bool single = leftCode == U::T_Float || rightCode == U::T_Float;
    if (!(std::fabs(a - b) > m * (single ? 1e-5 : 1e-13))) return false;
    order = a < b ? -1 : 1;
    return true;
}

bool floatingOrder(int leftCode, const Var& left, int rightCode, const Var& right,
                   int& order) noexcept {
    std::int64_t wa, wb;
    if (exactWhole(leftCode, left, wa) && exactWhole(rightCode, right, wb)) {
        order = wa < wb ? -1 : wa > wb ? 1 : 0;
        return true;
    }
    double a, b;
    if (!floatingOperand(leftCode, left, a) || !floatingOperand(rightCode, right, b)) return false;
    return separatedOrder(leftCode, a, rightCode, b, order);
}

// The value a whole-number conversion target holds for `w`, when exact.
bool wholeTo(int targetCode, std::int64_t w, Var& out) noexcept {
    if (isFloatingCode(targetCode)) {
        const std::int64_t exact = targetCode == U::T_Double ? kDoubleExact : kSingleExact;
        if (w > exact || w < -exact) return false;
        out = targetCode == U::T_Double ? Var(static_cast<double>(w)) : Var(static_cast<float>(w));
        return true;
    }
    const Range& range = kRanges[static_cast<std::size_t>(targetCode)];
    if (w < range.min || w > range.max) return false;
    out = integerVar(targetCode, w);
    return true;
}

// A fractional double truncated to an integer type, when it lies so far
// from every whole number that its 15-digit form truncates alike.
bool truncatedTo(const Var& src, int targetCode, Var& out) noexcept {
    if (src.kind() != Kind::Double || isFloatingCode(targetCode)) return false;
    const double d = src.asDouble();
    if (!(std::fabs(d) < kDoubleWholeLimit)) return false;
    const double t = std::trunc(d);
    const double distance = std::fmin(std::fabs(d - t), 1.0 - std::fabs(d - t));
    if (!(distance > std::fmax(std::fabs(d), 1.0) * 1e-13)) return false;
    return wholeTo(targetCode, static_cast<std::int64_t>(t), out);
}

}  // namespace

Kind kindOfCode(int code) noexcept {
    return kKinds[static_cast<std::size_t>(code)];
}

int resultCode(int leftCode, int rightCode) noexcept {
    if (leftCode < 0 || rightCode < 0) return promote(leftCode, rightCode);
    return kPromotion[leftCode][rightCode];
}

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

bool fastMath(int leftCode, char16_t op, const Var& left, int rightCode, const Var& right,
              Var& out) noexcept {
    if (!isFloatingCode(leftCode) && !isFloatingCode(rightCode))
        return integerMath(leftCode, op, left, rightCode, right, out);
    return wholeMath(leftCode, op, left, rightCode, right, out);
}

bool fastLogic(int leftCode, logictoken op, const Var& left, int rightCode, const Var& right,
               bool& out) noexcept {
    int order;
    if (!isFloatingCode(leftCode) && !isFloatingCode(rightCode)) {
        Int128 a, b;
        if (!exactInteger(leftCode, left, a) || !exactInteger(rightCode, right, b)) return false;
        order = a < b ? -1 : a > b ? 1 : 0;
    } else if (!floatingOrder(leftCode, left, rightCode, right, order)) {
        return false;
    }
    bool known;
    out = answer(op, order, known);
    return known;
}

bool fastConvert(int srcCode, const Var& src, int targetCode, Var& out) noexcept {
    // An integer of its own type's kind converts to that type unchanged (what
    // every step and compound assignment asks).
    if (srcCode == targetCode && !isFloatingCode(srcCode) &&
        src.kind() == kKinds[static_cast<std::size_t>(srcCode)]) {
        out = src;
        return true;
    }
    std::int64_t w;
    if (exactWhole(srcCode, src, w)) return wholeTo(targetCode, w, out);
    if (isFloatingCode(srcCode)) return truncatedTo(src, targetCode, out);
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

}  // namespace zoka::numeric
