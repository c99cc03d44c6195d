/*
 * Computes a table-driven CRC-32 with the reflected polynomial 0xEDB88320, eight bytes per step,
 * and finishes the remaining bytes one by one. The tables are built at compile time.
 */
#include "net/codec/crc.h"

#include <bit>
#include <cstring>

#include "core/exception.h"
#include "net/codec/messages.h"

namespace zoka {
namespace {

using Tables = std::array<std::array<std::uint32_t, 256>, 8>;

// Table 0 is the byte table; table k advances a byte through k more zero
// bytes, so that eight bytes combine in one step.
constexpr Tables makeTables() {
    Tables t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[0][i] = c;
    }
    for (std::size_t k = 1; k < 8; ++k)
        for (std::size_t i = 0; i < 256; ++i)
            t[k][i] = t[0][t[k - 1][i] & 0xFF] ^ (t[k - 1][i] >> 8);
    return t;
}

constexpr Tables kTables = makeTables();
// Stops the build if the generator no longer yields these two CRC-32 entries.
static_assert(kTables[0][1] == 0x77073096u && kTables[0][255] == 0x2D02EF8Du);

}  // namespace

const std::array<std::uint32_t, 256> CRC::CRC32Table = kTables[0];

std::uint32_t CRC::CRC32(std::span<const std::uint8_t> btStruct, std::size_t startIndex,
                         std::size_t size) {
    // size is the end index, not a count: startIndex 2 and size 10 cover bytes 2 to 9.
    if (size > btStruct.size())
        throwArgumentError(ErrorKind::ArgumentOutOfRange, net::msg::kCrcEndPastData, u"size");
    // An empty range gives 0, as the full calculation would: ~0xFFFFFFFF.
    if (startIndex >= size) return 0;
    const std::uint8_t* p = btStruct.data() + startIndex;
    std::size_t n = size - startIndex;
    std::uint32_t crc = 0xFFFFFFFFu;
    for (; n >= 8; n -= 8, p += 8) {
        std::uint32_t lo, hi;
        std::memcpy(&lo, p, 4);
        std::memcpy(&hi, p + 4, 4);
        // The lookups below expect the first byte in the low bits, so big-endian words are
        // swapped.
        if constexpr (std::endian::native == std::endian::big) {
            lo = __builtin_bswap32(lo);
            hi = __builtin_bswap32(hi);
        }
        // The running value is folded into the first four bytes only; the first byte uses table 7
        // because seven bytes follow it.
        lo ^= crc;
        crc = kTables[7][lo & 0xFF] ^ kTables[6][(lo >> 8) & 0xFF] ^ kTables[5][(lo >> 16) & 0xFF] ^
              kTables[4][lo >> 24] ^ kTables[3][hi & 0xFF] ^ kTables[2][(hi >> 8) & 0xFF] ^
              kTables[1][(hi >> 16) & 0xFF] ^ kTables[0][hi >> 24];
    }
    for (; n > 0; --n) GetCRC32(*p++, crc);
    return ~crc;
}

}  // namespace zoka
