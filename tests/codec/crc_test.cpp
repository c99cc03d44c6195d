/*
 * Checks CRC32 against published values, its lookup table and zlib, over ranges given as a start
 * and an end position. The random data comes from fixed seeds, so failures repeat.
 */
#include "codec/crc.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string_view>
#include <vector>

#include "core/exception.h"

namespace zoka {
namespace {

// The span only borrows the characters; the string literals passed here outlive it.
std::span<const std::uint8_t> bytesOf(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(Crc32, KnownValues) {
    EXPECT_EQ(CRC::CRC32(bytesOf("123456789"), 0, 9), 0xCBF43926u);
    EXPECT_EQ(CRC::CRC32(bytesOf(""), 0, 0), 0u);
    EXPECT_EQ(CRC::CRC32(bytesOf("The quick brown fox jumps over the lazy dog"), 0, 43),
              0x414FA339u);
    // `size` is an end position: bytes 2..4 of "xx123456789" are "123".
    EXPECT_EQ(CRC::CRC32(bytesOf("xx123456789"), 2, 11), 0xCBF43926u);
    EXPECT_EQ(CRC::CRC32(bytesOf("xx123456789"), 2, 5), CRC::CRC32(bytesOf("123"), 0, 3));
}

TEST(Crc32, AnEmptyOrBackwardRangeIsZero) {
    const std::vector<std::uint8_t> data(20, 0xAB);
    EXPECT_EQ(CRC::CRC32(data, 6, 6), 0u);
    // A start behind the end counts as empty and must not wrap around to a huge length.
    EXPECT_EQ(CRC::CRC32(data, 9, 6), 0u);
    EXPECT_EQ(CRC::CRC32(data, 20, 20), 0u);
}

TEST(Crc32, TheTableIsTheReflectedPolynomial) {
    EXPECT_EQ(CRC::CRC32Table[0], 0u);
    EXPECT_EQ(CRC::CRC32Table[1], 0x77073096u);
    // Index 128 has only its top bit set: seven shifts bring it down to bit 0, and the eighth
    // shifts it out and leaves the bare polynomial.
    EXPECT_EQ(CRC::CRC32Table[128], 0xEDB88320u);
    EXPECT_EQ(CRC::CRC32Table[255], 0x2D02EF8Du);
    // One step of the register per byte.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const std::uint8_t b : bytesOf("123456789")) CRC::GetCRC32(b, crc);
    // The register starts as all ones and is inverted at the end; GetCRC32 does neither itself.
    EXPECT_EQ(~crc, 0xCBF43926u);
}

// Every length and alignment around the eight-byte steps agrees with zlib.
TEST(Crc32, AgreesWithZlibOnEveryAlignment) {
    std::mt19937 rng(7);
    std::vector<std::uint8_t> data(300);
    for (auto& b : data) b = static_cast<std::uint8_t>(rng());
    for (std::size_t start = 0; start < 17; ++start)
        for (std::size_t end = start; end <= data.size(); ++end) {
            // zlib takes a length where CRC32 takes an end, hence the subtraction.
            const auto expected = static_cast<std::uint32_t>(
                crc32(0, data.data() + start, static_cast<uInt>(end - start)));
            ASSERT_EQ(CRC::CRC32(data, start, end), expected) << start << ".." << end;
        }
}

TEST(Crc32, AgreesWithZlibOnLongRuns) {
    std::mt19937 rng(8);
    std::vector<std::uint8_t> data(70000);
    for (auto& b : data) b = static_cast<std::uint8_t>(rng());
    for (int i = 0; i < 300; ++i) {
        // The remainder stays below the bytes left after start, so the end never passes the data.
        const std::size_t start = rng() % 64, end = start + rng() % (data.size() - start);
        const auto expected = static_cast<std::uint32_t>(
            crc32(0, data.data() + start, static_cast<uInt>(end - start)));
        ASSERT_EQ(CRC::CRC32(data, start, end), expected) << start << ".." << end;
    }
}

TEST(Crc32, AnEndBeyondTheDataIsRefused) {
    const std::vector<std::uint8_t> data(8);
    try {
        (void)CRC::CRC32(data, 0, 9);
        // FAIL returns from the test instead of throwing, so the handler below does not catch it.
        FAIL() << "no error";
    } catch (const HostError& e) {
        EXPECT_TRUE(e.is(ErrorKind::ArgumentOutOfRange));
        EXPECT_EQ(e.message(), u"check range ends beyond the data\nParameter name: size");
    }
}

}  // namespace
}  // namespace zoka
