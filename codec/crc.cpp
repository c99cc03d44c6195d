#include "codec/crc.h"

#include <bit>
#include <cstring>

#include "codec/messages.h"
#include "core/array.h"
#include "core/binder.h"
#include "core/exception.h"

namespace zoka {
namespace {

using Table = std::array<std::uint32_t, 256>;

// The register after one zero byte.
constexpr std::uint32_t zeroByte(const Table& byteTable, std::uint32_t r) {
    return byteTable[r & 0xFF] ^ (r >> 8);
}

constexpr Table makeByteTable() {
    Table t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}

constexpr Table kByteTable = makeByteTable();
static_assert(kByteTable[1] == 0x77073096u && kByteTable[255] == 0x2D02EF8Du);

// A byte b entering the register and followed by n - 1 zero bytes leaves
// Z^n(b), Z being one zero-byte step. The register is linear in its bytes,
// so several bytes combine by XOR of their Z^n: table k of `advance<n>`
// holds Z^(n - k) of every byte value, for the byte at offset k of an
// n-byte run.
template <std::size_t Bytes, std::size_t Run>
constexpr std::array<Table, Bytes> advance() {
    std::array<Table, Bytes> tables{};
    for (std::uint32_t b = 0; b < 256; ++b) {
        std::uint32_t r = b;
        for (std::size_t step = 1; step <= Run; ++step) {
            r = zeroByte(kByteTable, r);
            if (step + Bytes > Run) tables[Run - step][b] = r;
        }
    }
    return tables;
}

// Eight bytes at once: the word's byte k goes through 8 - k steps.
constexpr auto kWord = advance<8, 8>();

// Longer runs go in six interleaved lanes of 8-byte words, so that the
// lanes' table lookups overlap instead of waiting on one register: each lane
// carries its words' part of the register 48 bytes on, to its next word.
constexpr std::size_t kLanes = 6;
constexpr std::size_t kBlock = 8 * kLanes;
constexpr auto kLane = advance<8, kBlock>();

std::uint64_t load64(const std::uint8_t* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
    return v;
}

std::uint32_t through(const std::array<Table, 8>& t, std::uint64_t v) {
    return t[0][v & 0xFF] ^ t[1][(v >> 8) & 0xFF] ^ t[2][(v >> 16) & 0xFF] ^
           t[3][(v >> 24) & 0xFF] ^ t[4][(v >> 32) & 0xFF] ^ t[5][(v >> 40) & 0xFF] ^
           t[6][(v >> 48) & 0xFF] ^ t[7][v >> 56];
}

}  // namespace

const std::array<std::uint32_t, 256> CRC::CRC32Table = kByteTable;

std::uint32_t CRC::CRC32(std::span<const std::uint8_t> btStruct, std::size_t startIndex,
                         std::size_t size) {
    if (size > btStruct.size())
        throwArgumentError(ErrorKind::ArgumentOutOfRange, net::msg::kCrcEndPastData, u"size");
    if (startIndex >= size) return 0;
    const std::uint8_t* p = btStruct.data() + startIndex;
    std::size_t n = size - startIndex;
    std::uint32_t crc = 0xFFFFFFFFu;
    if (n >= 2 * kBlock) {
        // 1. Every block but the last through the lanes; lane 0 starts with
        //    the register.
        std::uint32_t lane[kLanes] = {crc};
        for (; n >= 2 * kBlock; n -= kBlock, p += kBlock)
            for (std::size_t j = 0; j < kLanes; ++j)
                lane[j] = through(kLane, load64(p + 8 * j) ^ lane[j]);
        // 2. The last block word by word, each lane's part joining the
        //    register where its next word begins.
        crc = 0;
        for (std::size_t j = 0; j < kLanes; ++j)
            crc = through(kWord, load64(p + 8 * j) ^ crc ^ lane[j]);
        n -= kBlock;
        p += kBlock;
    }
    for (; n >= 8; n -= 8, p += 8) crc = through(kWord, load64(p) ^ crc);
    for (; n > 0; --n) GetCRC32(*p++, crc);
    return ~crc;
}

const HostType& crcType() {
    static const HostType type = describe<Object>(
        u"Orvask.Math", u"CRC",
        [](TypeBuilder<Object>& b) {
            b.staticMethod(u"CRC32", [](const Ref<Array>& btStruct, std::int32_t startIndex,
                                        std::int32_t size) {
                 const std::vector<std::uint8_t> bytes = bytesOf(btStruct);
                 if (startIndex < 0 || size < 0) throwError(ErrorKind::ArgumentOutOfRange);
                 return CRC::CRC32(bytes, static_cast<std::size_t>(startIndex),
                                   static_cast<std::size_t>(size));
             }).args(u"btStruct", u"startIndex", u"size");
        },
        TypeFlags::Abstract);
    return type;
}

ZOKA_DESCRIBE_AT_START(crcType())

}  // namespace zoka
