#pragma once
// Fields of number texts as the platform's format strings write them.
//
// "D2": at least two digits, zero-padded, and a negative number's sign
// before its digits (-1 is "-01"). "X2": upper-case hexadecimal of at least
// two digits; a negative int shows all eight digits of its two's complement
// (-127 is "FFFFFF81").

#include <cstdint>
#include <string>

namespace zoka {

std::u16string twoDigits(std::int64_t v);
// hours ":" minutes ":" seconds, each as twoDigits.
std::u16string clockText(std::int64_t hours, std::int64_t minutes, std::int64_t seconds);
std::u16string hexTwoDigits(std::int32_t v);

}  // namespace zoka
