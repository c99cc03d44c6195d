#include "script/runtime/numeric_paths.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>

#include "core/exception.h"
#include "core/number_text.h"
#include "core/string.h"
#include "script/runtime/decimal_form.h"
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

bool exactFloating(int code, const Var& v, DecimalForm& out) noexcept {
    if (v.isNone()) {
        out = {};
        return true;
    }
    if (v.kind() != kKinds[static_cast<std::size_t>(code)]) return false;
    return code == U::T_Double ? formOfDouble(v.asDouble(), out) : formOfSingle(v.asSingle(), out);
}

// An operand of any code in its decimal form, when the fast paths can hold it.
[[gnu::always_inline]] inline bool exactOperand(int code, const Var& v, DecimalForm& out) noexcept {
    if (isFloatingCode(code)) return exactFloating(code, v, out);
    out.scale = 0;
    return wideInteger(code, v, out.c);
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

// The same as a double or float (Decimal narrows to float through double).
[[gnu::always_inline]] inline bool floatingResult(int code, const DecimalForm& r,
                                                  Var& out) noexcept {
    double d;
    if (!doubleOf(r, d)) return false;
    out = code == U::T_Double ? Var(d) : Var(static_cast<float>(d));
    return true;
}

// An operand's form: the one known beforehand, else widened into `scratch`.
const DecimalForm* formOf(int code, const Var& v, const DecimalForm* known,
                          DecimalForm& scratch) noexcept {
    return known ? known : exactOperand(code, v, scratch) ? &scratch : nullptr;
}

[[gnu::noinline]] bool floatingMath(int leftCode, char16_t op, const Var& left,
                                    const DecimalForm* leftForm, int rightCode, const Var& right,
                                    const DecimalForm* rightForm, Var& out) noexcept {
    DecimalForm a, b, r;
    const DecimalForm* x = formOf(leftCode, left, leftForm, a);
    const DecimalForm* y = x ? formOf(rightCode, right, rightForm, b) : nullptr;
    return y && exactOp(op, *x, *y, r) && floatingResult(kPromotion[leftCode][rightCode], r, out);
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
    DecimalForm a, b;
    return exactOperand(leftCode, left, a) && exactOperand(rightCode, right, b) &&
           exactOrder(a, b, order);
}

// An exact source written as the type `targetCode`: a floating target gets
// the nearest value (zero without a sign, as every widened zero is), an
// integer target the value truncated toward zero when it fits.
bool exactTo(int targetCode, const DecimalForm& e, Var& out) noexcept {
    if (isFloatingCode(targetCode)) {
        if (e.c != 0) return floatingResult(targetCode, e, out);
        out = targetCode == U::T_Double ? Var(0.0) : Var(0.0f);
        return true;
    }
    const Int128 whole = wholePart(e);
    const Range& range = kRanges[static_cast<std::size_t>(targetCode)];
    if (whole < range.min || whole > range.max) return false;
    out = integerVar(targetCode, whole);
    return true;
}

// a op b on double forms, as a double that converts back to double unchanged:
// a decimal of at most 15 significant digits and at most 22 places, from
// 10^-6 on, converts to the nearest double (one exact division), and that
// double widens back to the same decimal.
bool doubleUpdate(char16_t op, const DecimalForm& a, const DecimalForm& b, Var& out) noexcept {
    constexpr Int128 kFifteenDigits = 1000000000000000;
    constexpr int kMaxExactScale = 22;
    constexpr double kLeast = 1e-6;
    DecimalForm r;
    double d;
    if (!exactOp(op, a, b, r) || r.c >= kFifteenDigits || r.c <= -kFifteenDigits ||
        r.scale > kMaxExactScale || !doubleOf(r, d) || !(std::fabs(d) >= kLeast))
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

bool exactForm(int code, const Var& value, DecimalForm& form) noexcept {
    return exactOperand(code, value, form);
}

bool fastMath(int leftCode, char16_t op, const Var& left, int rightCode, const Var& right,
              Var& out) noexcept {
    return fastMath(leftCode, op, left, nullptr, rightCode, right, nullptr, out);
}

bool fastMath(int leftCode, char16_t op, const Var& left, const DecimalForm* leftForm,
              int rightCode, const Var& right, const DecimalForm* rightForm, Var& out) noexcept {
    if (isFloatingCode(leftCode) || isFloatingCode(rightCode))
        return floatingMath(leftCode, op, left, leftForm, rightCode, right, rightForm, out);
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
    DecimalForm e;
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
    DecimalForm a, b;
    return exactOperand(code, target, a) && exactOperand(rightCode, right, b) &&
           doubleUpdate(op, a, b, target);
}

bool fastStepOther(int code, char16_t op, const Var& value, Var& out) noexcept {
    if (op != u'+' && op != u'-') return false;
    if (code == U::T_Double) {
        DecimalForm a;
        return exactOperand(code, value, a) && doubleUpdate(op, a, DecimalForm{1, 0}, out);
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
