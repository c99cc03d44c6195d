#pragma once
// Reading numbers from table cells and JSON text as the platform does with
// the invariant culture: a point as decimal separator whatever the process
// locale. Blanks (TAB, LF, VT, FF, CR, space) may surround the number; a
// sign may lead it.
//
// Text that is not a number raises a format error, and a number outside the
// type's range an overflow error (a value too small for a double reads as 0).

#include <cstdint>
#include <string_view>

namespace zoka {

std::int32_t parseInt32(std::u16string_view text);
double parseDouble(std::u16string_view text);
float parseSingle(std::u16string_view text);

}  // namespace zoka
