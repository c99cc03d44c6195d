#pragma once
// Number text with a format string, as the platform's T.ToString(format)
// writes it with the invariant culture.
//
// Standard formats are a letter with an optional precision of up to two
// digits: C (currency "¤"), D (integers only, zero padded), E (d.ddddddE+ddd),
// F (fixed, 2 places by default), G (general, the default form), N (grouped
// with ","), P (percent, "n %"), R (round trip, double and float only) and X
// (hexadecimal, integers only). Anything else is a custom format: "0" and
// "#" digit places, "." the point, "," grouping (or scaling by 1000 right
// before the point), "%" and "‰" scaling, "E0"/"E+0"/"e-0" exponents,
// quoted literals and "\" escapes, and up to three ";" sections (positive,
// negative, zero).
//
// A double is first rounded to 15 significant digits (a float to 7), then
// to the format's places, half away from zero, as the platform does. A
// standard letter with a precision that does not fit the value's type fails
// with FormatException "Format specifier was invalid.".

#include <string>
#include <string_view>

#include "core/var.h"

namespace zoka {

// `value` is an integer kind, float, double or Decimal.
std::u16string formatNumber(const Var& value, std::u16string_view format);

}  // namespace zoka
