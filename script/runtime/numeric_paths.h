#pragma once
// The two ways the numeric types compute: the decimal path, which defines
// the results, and the fast paths, which answer the common cases without
// Decimal.
//
// The decimal path reads an operand as its declared type by the platform's
// range-tested conversion (Convert.ToInt32 and its kin: none is zero, a
// fractional number read as an integer rounds half to even, a truth value is
// 1 or 0, text is parsed), widens it to Decimal, computes there and narrows
// the result. It throws the platform's errors.
//
// A fast path answers only when the operands hold exactly their declared
// kinds and the result is one the decimal path reaches without rounding:
// integers whose result fits (64-bit, or 128-bit when a 64-bit operand takes
// part), and floating values whose widened forms (decimal_form.h) combine
// without rounding. Everything else, every error included, it leaves to the
// decimal path, so errors are the decimal path's by construction. The tests
// hold each fast path to the decimal path over a table of edge values.
//
// Codes are NumericTypeUtils' type codes.

#include <array>
#include <limits>

#include "core/decimal.h"
#include "core/var.h"
#include "script/runtime/decimal_form.h"
#include "script/runtime/interfaces.h"
#include "script/runtime/numeric_types.h"

namespace zoka::numeric {

constexpr int kCodes = NumericTypeUtils::kTypeCount;

constexpr Kind kindOfCode(int code) noexcept {
    return kKinds[static_cast<std::size_t>(code)];
}

// The promotion of two operand codes, first rule that holds:
//   1. either is double -> double;  2. either is float -> float;
//   3. either is ulong -> ulong;    4. either is long, or int with uint -> long;
//   5. either is uint -> uint;      6. otherwise -> int.
// A code of -1 (no numeric type) takes part as "otherwise".
constexpr int promote(int a, int b) noexcept {
    using U = NumericTypeUtils;
    auto either = [a, b](int code) { return a == code || b == code; };
    if (either(U::T_Double)) return U::T_Double;
    if (either(U::T_Float)) return U::T_Float;
    if (either(U::T_ULong)) return U::T_ULong;
    if (either(U::T_Long) || (a == U::T_Int && b == U::T_UInt) || (a == U::T_UInt && b == U::T_Int))
        return U::T_Long;
    if (either(U::T_UInt)) return U::T_UInt;
    return U::T_Int;
}

using PromotionTable = std::array<std::array<std::int8_t, kCodes>, kCodes>;

inline constexpr PromotionTable kPromotion = [] {
    PromotionTable t{};
    for (int a = 0; a < kCodes; ++a)
        for (int b = 0; b < kCodes; ++b)
            t[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] =
                static_cast<std::int8_t>(promote(a, b));
    return t;
}();

// The result code of two operand codes.
constexpr int resultCode(int leftCode, int rightCode) noexcept {
    if (leftCode < 0 || rightCode < 0) return promote(leftCode, rightCode);
    return kPromotion[static_cast<std::size_t>(leftCode)][static_cast<std::size_t>(rightCode)];
}

// ---- The decimal path (throws on failure). ----
// `value` read as the type `code` and widened to Decimal.
Decimal widen(int code, const Var& value);
// `value` narrowed to the type `code`: nearest for double and float,
// truncation toward zero with an overflow error for the others.
Var narrow(int code, const Decimal& value);
// `left` op `right` ('+', '-', '*', '/', '%'), as the result code's type.
Var decimalMath(int leftCode, char16_t op, const Var& left, int rightCode, const Var& right);
bool decimalLogic(int leftCode, logictoken op, const Var& left, int rightCode, const Var& right);
Var decimalConvert(int srcCode, const Var& src, int targetCode);

// ---- The fast paths: true with the answer in `out` when they have one. ----
// Exact integer arithmetic; false where the decimal path must decide (a
// zero divisor, a quotient that is not whole when `wholeQuotient`).
// Always inline: the integer steps of the operator nodes are worth a call
// each, and GCC drops it from some of them once a file has several.
template <class I>
[[gnu::always_inline]] inline bool integerOp(char16_t op, I a, I b, bool wholeQuotient,
                                             I& r) noexcept {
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

// Each reads its operands before it writes `out`, and writes it only with an
// answer, so `out` may be an operand itself.
// The decimal form (coefficient × 10^-scale) in which the fast paths hold an
// operand of the type `code`: what widening gives, coefficient and scale
// alike, computed without Decimal where it can be.
bool exactForm(int code, const Var& value, DecimalForm& form) noexcept;
bool fastMath(int leftCode, char16_t op, const Var& left, int rightCode, const Var& right,
              Var& out) noexcept;
// The same with the decimal forms of operands known beforehand (a floating
// constant's, read once; none for any other operand), which are then not
// widened again.
bool fastMath(int leftCode, char16_t op, const Var& left, const DecimalForm* leftForm,
              int rightCode, const Var& right, const DecimalForm* rightForm, Var& out) noexcept;
bool fastLogic(int leftCode, logictoken op, const Var& left, int rightCode, const Var& right,
               bool& out) noexcept;
bool fastConvert(int srcCode, const Var& src, int targetCode, Var& out) noexcept;
// target op= right for a variable `target` of the type `code`: x op y
// converted back to the type, written into `target`, when the fast path
// answers and the result converts back unchanged (an integer of the type's
// own kind, or a double of at most 15 significant digits).
bool fastUpdate(int code, char16_t op, Var& target, int rightCode, const Var& right) noexcept;
// name++ and name-- ('+', '-') of a variable of the type `code`: the value
// stepped by the int 1 and converted back, in the type's own kind, when it
// stays in the type's range (for a double, when it converts back unchanged).
// An int or long counter, the usual case, is stepped inline; fastStepOther
// steps the rest.
bool fastStepOther(int code, char16_t op, const Var& value, Var& out) noexcept;
inline bool fastStep(int code, char16_t op, const Var& value, Var& out) noexcept {
    if (op != u'+' && op != u'-') return false;
    if (code == NumericTypeUtils::T_Int && value.kind() == Kind::Int32) {
        std::int32_t r;
        if (__builtin_add_overflow(value.asInt32(), op == u'+' ? 1 : -1, &r)) return false;
        out = Var(r);
        return true;
    }
    if (code == NumericTypeUtils::T_Long && value.kind() == Kind::Int64) {
        std::int64_t r;
        if (__builtin_add_overflow(value.asSigned(), op == u'+' ? 1 : -1, &r)) return false;
        out = Var(r);
        return true;
    }
    return fastStepOther(code, op, value, out);
}

// The fast paths with the right operand's (or target's) code looked up
// first (-1 for no numeric type, which they never answer). Math2Value's
// result handle, from `handles` (NumericTypeUtils::handles()), is written
// first, so that the call stays a tail call; the caller reads it only after
// a fast answer.
inline bool fastMath(int code, const NumericHandles& handles, char16_t op, const Var& left,
                     int rightCode, const Var& right, Var& out, const ZLType*& returntype,
                     const DecimalForm* leftForm = nullptr,
                     const DecimalForm* rightForm = nullptr) noexcept {
    if (rightCode < 0) return false;
    returntype = handles[static_cast<std::size_t>(resultCode(code, rightCode))];
    return fastMath(code, op, left, leftForm, rightCode, right, rightForm, out);
}
inline bool fastLogicOf(int code, logictoken op, const Var& left, int rightCode, const Var& right,
                        bool& out) noexcept {
    return rightCode >= 0 && fastLogic(code, op, left, rightCode, right, out);
}
inline bool fastConvertOf(int code, const Var& src, int targetCode, Var& out) noexcept {
    return targetCode >= 0 && fastConvert(code, src, targetCode, out);
}

// Whether the fast conversion from `srcCode` to `targetCode` hands `src`
// back unchanged: an integer of the target's own kind (what every step and
// compound assignment of an integer variable asks).
constexpr bool convertsUnchanged(int srcCode, const Var& src, int targetCode) noexcept {
    return srcCode == targetCode && srcCode > NumericTypeUtils::T_Float &&
           src.kind() == kindOfCode(srcCode);
}

}  // namespace zoka::numeric
