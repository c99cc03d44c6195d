#pragma once
// The check value of a frame: the reflected CRC-32 with polynomial
// 0xEDB88320, the CRC of zlib and ISO-HDLC. The register starts at
// 0xFFFFFFFF, takes each byte as
//   crc = CRC32Table[(crc ^ byte) & 0xFF] ^ (crc >> 8)
// and the result is the register complemented; "123456789" gives 0xCBF43926.
// The server computes the same value; the register here takes eight bytes
// at a time, and long runs in interleaved lanes, through tables derived from
// the byte table, which give the same register as the byte steps.

#include <array>
#include <cstdint>
#include <span>

#include "core/object.h"

namespace zoka {

class CRC {
public:
    static const std::array<std::uint32_t, 256> CRC32Table;

    // The CRC of bytes startIndex .. size - 1: `size` is an end position, not
    // a length, and a range with startIndex >= size gives 0. An end beyond
    // the data is refused with an argument-out-of-range error.
    static std::uint32_t CRC32(std::span<const std::uint8_t> btStruct, std::size_t startIndex,
                               std::size_t size);

    // One step of the register.
    static void GetCRC32(std::uint8_t byte, std::uint32_t& crc) noexcept {
        crc = CRC32Table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    }
};

// The script face, the static type Orvask.Math.CRC.
const HostType& crcType();

}  // namespace zoka
