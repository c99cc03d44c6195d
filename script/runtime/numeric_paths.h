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
// part), and floating values that are whole numbers with few enough digits
// to widen exactly. Everything else, every error included, it leaves to the
// decimal path, so errors are the decimal path's by construction. The tests
// hold each fast path to the decimal path over a table of edge values.
//
// Codes are NumericTypeUtils' type codes.

#include "core/decimal.h"
#include "core/var.h"
#include "script/runtime/interfaces.h"

namespace zoka::numeric {

// The value kind a code's values have.
Kind kindOfCode(int code) noexcept;

// ---- The decimal path (throws on failure). ----
// `value` read as the type `code` and widened to Decimal.
Decimal widen(int code, const Var& value);
// `value` narrowed to the type `code`: nearest for double and float,
// truncation toward zero with an overflow error for the others.
Var narrow(int code, const Decimal& value);
// The result code of two operand codes.
int resultCode(int leftCode, int rightCode) noexcept;
// `left` op `right` ('+', '-', '*', '/', '%'), as the result code's type.
Var decimalMath(int leftCode, char16_t op, const Var& left, int rightCode, const Var& right);
bool decimalLogic(int leftCode, logictoken op, const Var& left, int rightCode, const Var& right);
Var decimalConvert(int srcCode, const Var& src, int targetCode);

// ---- The fast paths: true with the answer in `out` when they have one. ----
bool fastMath(int leftCode, char16_t op, const Var& left, int rightCode, const Var& right,
              Var& out) noexcept;
bool fastLogic(int leftCode, logictoken op, const Var& left, int rightCode, const Var& right,
               bool& out) noexcept;
bool fastConvert(int srcCode, const Var& src, int targetCode, Var& out) noexcept;

}  // namespace zoka::numeric
