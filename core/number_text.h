#pragma once
// Number text as the platform writes and reads it with the invariant culture:
// a point as decimal separator whatever the process locale; double with 15
// significant digits and float with 7 ("G15" / "G7"), exponents as 1E-05 and
// 1E+16; integers in plain decimal.

#include <optional>
#include <string>
#include <string_view>

#include "core/var.h"

namespace zoka {

std::u16string formatDouble(double v);
std::u16string formatSingle(float v);
std::u16string formatDecimal(const Decimal& v);
std::u16string formatInteger(std::int64_t v);
std::u16string formatUnsigned(std::uint64_t v);

// The text of a scalar or enumeration value (Bool gives "True"/"False").
std::u16string formatScalar(const Var& v);

}  // namespace zoka
