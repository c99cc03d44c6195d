#pragma once
// The boot image: a picture with the boot script's text carried behind it.
// With n the length of the (descrambled) file:
//
//   0 .. P-1        image data, not read
//   P .. n-17       the scrambled script text
//   n-16 .. n-13    P, unsigned 32-bit big-endian
//   n-12, n-11      key bytes A and B
//   n-10 .. n-1     not read
//
// The text's byte at even position 2j has B + 1 + j added to it, the byte at
// odd position 2j+1 has A - 1 - j added, both modulo 256. The key bytes
// travel with the data.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zoka {

// The script text behind the image (bad UTF-8 reads as U+FFFD); empty when
// the input is shorter than the trailer or P lies past the text's end.
std::u16string ExtractImageText(std::span<const std::uint8_t> bytes);

// The inverse, for the packer: `image`, the scrambled UTF-8 `text`, then
// the trailer with P = the image's length (refused with std::length_error
// when it does not fit 32 bits).
std::vector<std::uint8_t> PackImageText(std::span<const std::uint8_t> image, std::string_view text,
                                        std::uint8_t a, std::uint8_t b);

}  // namespace zoka
