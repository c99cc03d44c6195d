#pragma once
// System.Math: the static maths functions and constants scripts call, with
// the platform's overloads per numeric type, its rounding (Round rounds half
// to even) and its errors.

#include "core/host_type.h"

namespace zoka::lib {

const HostType& mathType();

// Decimal rounding to `places` after the point: half to even (Round), or
// toward negative or positive infinity, or toward zero.
enum class DecimalRounding { HalfEven, Floor, Ceiling, Truncate };
Decimal roundDecimal(const Decimal& d, int places, DecimalRounding mode);

}  // namespace zoka::lib
