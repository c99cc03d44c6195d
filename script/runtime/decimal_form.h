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

#include <cstdint>

namespace zoka::numeric {

__extension__ using Int128 = __int128;

struct DecimalForm {
    Int128 c = 0;
    int scale = 0;
};

// The form widening gives a double (a float): Decimal's own 15-digit (7-digit)
// rounding, a whole number below 10^15 (10^7) read directly. False at 10^28
// and beyond, NaN and the infinities.
bool formOfDouble(double d, DecimalForm& out) noexcept;
bool formOfSingle(float f, DecimalForm& out) noexcept;

// a op b ('+', '-', '*', '/', '%') as Decimal computes it, when it does so
// without rounding; false otherwise and for a zero divisor.
bool exactOp(char16_t op, const DecimalForm& a, const DecimalForm& b, DecimalForm& r) noexcept;
// The order of a and b (-1, 0, 1), when both align to one scale in 96 bits.
bool exactOrder(const DecimalForm& a, const DecimalForm& b, int& order) noexcept;
// The double Decimal narrows a form to; false for zero, whose sign Decimal
// decides case by case.
bool doubleOf(const DecimalForm& r, double& d) noexcept;
// The form truncated toward zero.
Int128 wholePart(const DecimalForm& r) noexcept;

}  // namespace zoka::numeric
