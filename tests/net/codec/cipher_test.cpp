/*
 * Checks the block cipher at three levels: a cipher object with its own key, a static decrypt that
 * works on a copy, and a static pair that works in place under a key they share. A 32-bit mask
 * picks the steps; in its lowest four bits, 1 is SubBytes, 2 ShiftRows, 4 MixColumns and 8 a key
 * addition. Known vectors pin down single steps, while seeded random data sent through encrypt and
 * then decrypt shows that one undoes the other. The static pair keeps its key between calls, so
 * the test that changes it has to put the default back.
 */
#include "net/codec/cipher.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <string>

#include "core/exception.h"

namespace zoka {
namespace {

// The standard fixes the sequence mt19937 gives for a seed, so a failure repeats with the same
// bytes. The cast keeps the low eight bits of each draw.
std::vector<std::uint8_t> randomBytes(std::size_t n, std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<std::uint8_t> v(n);
    for (auto& b : v) b = static_cast<std::uint8_t>(rng());
    return v;
}

RoundKey keyOf(std::initializer_list<std::uint8_t> first) {
    // The braces clear the bytes that the list leaves out. The copy has no bound of its own, so
    // the list must not be longer than the key.
    RoundKey k{};
    std::copy(first.begin(), first.end(), k.begin());
    return k;
}

// The text of the argument-out-of-range error that `f` raises; "" for none.
template <class F>
std::u16string outOfRangeMessage(F f) {
    try {
        f();
    } catch (const HostError& e) {
        // An error of another kind falls through to the empty text, so a caller that expects a
        // message fails on it just as it would with no error.
        if (e.is(ErrorKind::ArgumentOutOfRange)) return std::u16string(e.message());
    }
    return u"";
}

constexpr std::u16string_view kSizeTooLarge =
    u"cipher size is larger than the data\nParameter name: size";

TEST(BlockCipher, DecryptUndoesEncryptForEveryMaskAndLength) {
    const BlockCipher cipher;
    std::mt19937 rng(1);
    std::vector<std::uint32_t> masks = {0, 0xFFFFFFFFu, 0x8, 0x6, 0x00001F7F, 0x88888888u};
    for (int i = 0; i < 20; ++i) masks.push_back(rng());
    for (std::size_t length : {0u, 1u, 5u, 15u, 16u, 17u, 31u, 32u, 33u, 61432u}) {
        const std::vector<std::uint8_t> plain =
            randomBytes(length, static_cast<std::uint32_t>(length));
        for (std::uint32_t mask : masks) {
            std::vector<std::uint8_t> data = plain;
            cipher.encrypt(data, mask);
            // Below sixteen bytes a mask may change nothing: 0x6 picks ShiftRows and MixColumns,
            // which a partial block skips. From one full block on, even mask 0 is expected to
            // change the data.
            if (length >= 16) {
                EXPECT_NE(data, plain) << std::hex << mask;
            }
            cipher.decrypt(data, mask);
            EXPECT_EQ(data, plain) << "length " << length << " mask " << std::hex << mask;
        }
    }
}

TEST(BlockCipher, OneKeyAdditionIsAXorWithTheFirstSixteenKeyBytes) {
    const BlockCipher cipher;
    // Forty bytes are two full blocks and a remainder of eight, so the key starts again at bytes
    // 16 and 32 and the partial block is checked too.
    const std::vector<std::uint8_t> plain = randomBytes(40, 3);
    std::vector<std::uint8_t> data = plain;
    cipher.encrypt(data, 0x00000008);
    for (std::size_t i = 0; i < data.size(); ++i)
        EXPECT_EQ(data[i], plain[i] ^ cipher.roundKey()[i % 16]) << i;
}

TEST(BlockCipher, APartialBlockGetsOnlyKeyAdditionsAndSubstitutions) {
    const BlockCipher cipher(keyOf({1, 2, 3, 4, 5}));
    std::vector<std::uint8_t> data = {0x00, 0x10, 0x20, 0x30, 0x40};
    // SubBytes, ShiftRows and MixColumns selected: the short block is only substituted.
    cipher.encrypt(data, 0x7);
    // Mask 0x7 has no key addition bit, yet the key goes in before the substitution: the second
    // byte is 0x10 ^ 2 = 0x12, and S(12) = c9.
    const std::vector<std::uint8_t> expected = {0x7c, 0xc9, 0x26, 0x18, 0x6e};  // S(x ^ k)
    EXPECT_EQ(data, expected);
}

TEST(BlockCipher, RoundStepsMatchTheirFipsDefinitions) {
    const BlockCipher zero(RoundKey{});
    // MixColumns on column 0 (bytes 0, 4, 8, 12): FIPS-197 test column db 13 53 45 -> 8e 4d a1 bc.
    std::vector<std::uint8_t> block(16, 0);
    // The block holds its state row by row, where FIPS-197 fills it column by column, so the bytes
    // of the test column lie four apart.
    block[0] = 0xdb, block[4] = 0x13, block[8] = 0x53, block[12] = 0x45;
    zero.encrypt(block, 0x4);
    EXPECT_EQ((std::vector<std::uint8_t>{block[0], block[4], block[8], block[12]}),
              (std::vector<std::uint8_t>{0x8e, 0x4d, 0xa1, 0xbc}));
    // ShiftRows rotates row r (bytes 4r..4r+3) left by r.
    std::vector<std::uint8_t> rows(16);
    std::iota(rows.begin(), rows.end(), 0);
    zero.encrypt(rows, 0x2);
    EXPECT_EQ(rows,
              (std::vector<std::uint8_t>{0, 1, 2, 3, 5, 6, 7, 4, 10, 11, 8, 9, 15, 12, 13, 14}));
    // SubBytes: S(53) = ed.
    std::vector<std::uint8_t> one = {0x53};
    zero.encrypt(one, 0x1);
    EXPECT_EQ(one[0], 0xed);
}

TEST(BlockCipher, RoundNumCountsTheKeyAdditionBits) {
    EXPECT_EQ(AES_ROUND_NUM(0), 0);
    EXPECT_EQ(AES_ROUND_NUM(0xFFFFFFFFu), 8);
    // The nibbles are 1, F, 7 and F, and bit 8 is set in the two Fs.
    EXPECT_EQ(AES_ROUND_NUM(0x00001F7F), 2);
    EXPECT_EQ(AES_ROUND_NUM(0x77777777u), 0);
}

TEST(BlockCipher, KeyExpansionWalksTheKeyData) {
    struct Case {
        std::vector<std::uint8_t> data;
        std::int32_t size;
        RoundKey key;
    };
    std::vector<std::uint8_t> big(256, 0);
    big[0] = 3;
    big[3] = 1;
    const Case cases[] = {
        {big, 256, keyOf({2, 2, 2, 4, 7, 11, 16, 22, 29, 37, 46, 56, 67, 79, 92, 106})},
        {{1, 4, 0, 0, 2}, 5, keyOf({5, 1, 2, 6, 6, 1, 5, 5, 2, 1, 1, 5, 5, 2, 1, 1})},
    };
    for (const Case& c : cases) EXPECT_EQ(BlockCipher::expandKey(c.data, c.size), c.key);
}

TEST(BlockCipher, KeyExpansionRefusesToReadOutsideTheKeyData) {
    const std::vector<std::uint8_t> tooShort = {10};
    const std::u16string outside =
        u"key expansion reads outside the key data\nParameter name: keyData";
    // The first size matches its data, so a true size alone does not keep the walk inside. The
    // second call claims 256 bytes and passes none.
    EXPECT_EQ(outOfRangeMessage([&] { (void)BlockCipher::expandKey(tooShort, 1); }), outside);
    EXPECT_EQ(outOfRangeMessage([] { (void)BlockCipher::expandKey({}, 256); }), outside);
}

TEST(DataCipher, DecryptsACopyAndLeavesTheInput) {
    const std::vector<std::uint8_t> plain = randomBytes(50, 9);
    std::vector<std::uint8_t> sealed = plain;
    // Just 37 of the 50 bytes are encrypted, so the last 13 must come through the decrypt as they
    // are.
    BlockCipher().encrypt(std::span(sealed).first(37), 0x00001F7F);
    const std::vector<std::uint8_t> before = sealed;
    EXPECT_EQ(DataCipher::Decrypt(sealed, 37, 0x00001F7F), plain);
    EXPECT_EQ(sealed, before);
    EXPECT_EQ(DataCipher::Decrypt(sealed, 0, 0x00001F7F), sealed);
    EXPECT_EQ(DataCipher::Decrypt(sealed, -4, 0x00001F7F), sealed);
    EXPECT_EQ(outOfRangeMessage([&] { (void)DataCipher::Decrypt(sealed, 51, 0x00001F7F); }),
              kSizeTooLarge);
}

TEST(NetCipher, EncryptAndDecryptInPlaceUnderANewKey) {
    const std::vector<std::uint8_t> material = randomBytes(256, 4);
    EXPECT_EQ(NetCipher::KeyExpansion(material, 256), 0);
    std::vector<std::uint8_t> frame = randomBytes(100, 5);
    const std::vector<std::uint8_t> plain = frame;
    NetCipher::Encrypt(frame, 90, 0x0000FFFF);
    EXPECT_TRUE(std::equal(frame.begin() + 90, frame.end(), plain.begin() + 90));
    std::vector<std::uint8_t> expected = plain;
    // The expected bytes come from a separate cipher object built from the same key material,
    // which ties the static pair to BlockCipher.
    BlockCipher(BlockCipher::expandKey(material, 256))
        .encrypt(std::span(expected).first(90), 0x0000FFFF);
    EXPECT_EQ(frame, expected);
    NetCipher::Decrypt(frame, 90, 0x0000FFFF);
    EXPECT_EQ(frame, plain);
    // A size beyond the frame is refused before any byte changes.
    EXPECT_EQ(outOfRangeMessage([&] { NetCipher::Encrypt(frame, 101, 1); }), kSizeTooLarge);
    EXPECT_EQ(outOfRangeMessage([&] { NetCipher::Decrypt(frame, 101, 1); }), kSizeTooLarge);
    EXPECT_EQ(frame, plain);
    // The new key would otherwise stay in force for tests that run later in this process.
    NetCipher::KeyExpansion(defaultKeyMaterial(), 256);
}

TEST(CipherKeySetting, IsFiveHundredTwelveHexDigits) {
    const std::string good(512, 'a');
    ASSERT_TRUE(parseKeyMaterial(good).has_value());
    EXPECT_EQ(parseKeyMaterial(good)->at(0), 0xaa);
    // The first digit of a pair is the high half: "0F" gives 0x0f, not 0xf0. Upper case is
    // accepted as well as lower.
    EXPECT_EQ(parseKeyMaterial("0F" + std::string(510, '0'))->at(0), 0x0f);
    EXPECT_FALSE(parseKeyMaterial(std::string(510, 'a')).has_value());
    // The length is right here and the last digit alone is wrong, so the check has to reach the
    // end of the text.
    EXPECT_FALSE(parseKeyMaterial(std::string(511, 'a') + "g").has_value());
    EXPECT_EQ(defaultKeyMaterial().size(), 256u);
}

}  // namespace
}  // namespace zoka
