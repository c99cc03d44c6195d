#pragma once
// The platform's texts for failed numeric conversions and parses, shared by
// the decimal and the number text code.

#include "core/var.h"

namespace zoka {

// OverflowException: "Value was either too large or too small for <target>."
// `target` is a numeric kind or Char.
[[noreturn]] void throwNumberOverflow(Kind target);
// FormatException: "Input string was not in a correct format."
[[noreturn]] void throwNumberFormat();
// ArgumentOutOfRangeException for a decimal scale outside 0..28.
[[noreturn]] void throwDecimalScale();

}  // namespace zoka
