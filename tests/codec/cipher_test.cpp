/*
 * Checks a block cipher whose round steps are picked by a mask, first against fixed vectors and
 * its own inverse, then through two wrappers that cover the leading part of a buffer: DataCipher
 * returns a copy, while NetCipher works in place under one key shared by its static methods. The
 * mask gives each of eight rounds four bits: 1 substitutes, 2 shifts rows, 4 mixes columns, 8 adds
 * a round key. One more key addition comes before the rounds whatever the mask says. Since
 * NetCipher's key outlives a test, the test that changes it puts the default material back at its
 * end.
 */
#include "codec/cipher.h"

#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <random>
#include <string>

#include "core/exception.h"

namespace zoka {
namespace {

// The standard fixes mt19937's output for a given seed, so a failure repeats with the same bytes
// on every run.
std::vector<std::uint8_t> randomBytes(std::size_t n, std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<std::uint8_t> v(n);
    for (auto& b : v) b = static_cast<std::uint8_t>(rng());
    return v;
}

// Bytes after the listed ones stay zero, which leaves the later round keys without effect. The
// list must not be longer than the key, as the copy does not check.
RoundKey keyOf(std::initializer_list<std::uint8_t> first) {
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
        // A HostError of another kind falls through to the empty result, and an exception of
        // another type passes on to the test.
        if (e.is(ErrorKind::ArgumentOutOfRange)) return std::u16string(e.message());
    }
    return u"";
}

constexpr std::u16string_view kSizeTooLarge =
    u"cipher size is larger than the data\nParameter name: size";

TEST(BlockCipher, DecryptUndoesEncryptForEveryMaskAndLength) {
    const BlockCipher cipher;
    std::mt19937 rng(1);
    // Mask 0 selects no step, all ones select every step, and 0x88888888 selects only the key
    // additions.
    std::vector<std::uint32_t> masks = {0, 0xFFFFFFFFu, 0x8, 0x6, 0x00001F7F, 0x88888888u};
    for (int i = 0; i < 20; ++i) masks.push_back(rng());
    // The lengths sit on and beside one and two whole blocks. 61432 is 3839 blocks with 8 bytes
    // left over, so a long run with a partial tail is covered too.
    for (std::size_t length : {0u, 1u, 5u, 15u, 16u, 17u, 31u, 32u, 33u, 61432u}) {
        const std::vector<std::uint8_t> plain =
            randomBytes(length, static_cast<std::uint32_t>(length));
        for (std::uint32_t mask : masks) {
            std::vector<std::uint8_t> data = plain;
            cipher.encrypt(data, mask);
            // Even mask 0 must change a whole block, because of the key addition before the
            // rounds. Shorter data is not compared: an empty buffer cannot change, and a few bytes
            // may come out as they were by chance.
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
    // Forty bytes are two blocks and a tail of eight, so the key bytes start over at each block:
    // byte 39 is combined with key byte 7.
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
    // The second byte, for example, is 0x10 ^ 2 = 0x12, and S(12) = c9. Bit 8 is not set in the
    // mask, so this key byte comes from the addition before the rounds.
    const std::vector<std::uint8_t> expected = {0x7c, 0xc9, 0x26, 0x18, 0x6e};  // S(x ^ k)
    EXPECT_EQ(data, expected);
}

TEST(BlockCipher, RoundStepsMatchTheirFipsDefinitions) {
    // With a zero key each key addition leaves the data as it is, so a mask of one bit shows that
    // step alone.
    const BlockCipher zero(RoundKey{});
    // MixColumns on column 0 (bytes 0, 4, 8, 12): FIPS-197 test column db 13 53 45 -> 8e 4d a1 bc.
    std::vector<std::uint8_t> block(16, 0);
    block[0] = 0xdb, block[4] = 0x13, block[8] = 0x53, block[12] = 0x45;
    zero.encrypt(block, 0x4);
    EXPECT_EQ((std::vector<std::uint8_t>{block[0], block[4], block[8], block[12]}),
              (std::vector<std::uint8_t>{0x8e, 0x4d, 0xa1, 0xbc}));
    // ShiftRows rotates row r (bytes 4r..4r+3) left by r.
    std::vector<std::uint8_t> rows(16);
    // Each byte starts as its own position, so the result reads as the list of source positions:
    // row 1 goes from 4 5 6 7 to 5 6 7 4.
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
    // The hex digits 1, F, 7 and F include two with bit 8 set, hence 2. The next mask sets every
    // bit except those, hence 0.
    EXPECT_EQ(AES_ROUND_NUM(0x00001F7F), 2);
    EXPECT_EQ(AES_ROUND_NUM(0x77777777u), 0);
}

// keyOf fills the rest with zeros, so the comparison also requires that expansion writes nothing
// but zeros after the sixteenth byte. In the second case five data bytes have to yield sixteen key
// bytes.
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
    // The size matches the data here, so the refusal does not come from comparing the two. The
    // next case claims 256 bytes and has none.
    EXPECT_EQ(outOfRangeMessage([&] { (void)BlockCipher::expandKey(tooShort, 1); }), outside);
    EXPECT_EQ(outOfRangeMessage([] { (void)BlockCipher::expandKey({}, 256); }), outside);
}

// ---- FIPS-197 example states ------------------------------------------------------------
// FIPS-197 prints a state column by column (byte r + 4c is row r, column c);
// the cipher here fills its state row by row (byte 4r + c), so each printed
// state is transposed into the cipher's order before it is compared.

using Block16 = std::array<std::uint8_t, 16>;

Block16 state(std::string_view fipsHex) {
    Block16 b{};
    for (std::size_t i = 0; i < 16; ++i) {
        // Digit pair 1 is row 1, column 0 in the printed order and lands in byte 4; pair 4 is row
        // 0, column 1 and lands in byte 1.
        const std::size_t r = i % 4, c = i / 4;
        b[4 * r + c] = static_cast<std::uint8_t>(
            std::stoi(std::string(fipsHex.substr(2 * i, 2)), nullptr, 16));
    }
    return b;
}

// The round keys of a FIPS key schedule, each in the cipher's order.
RoundKey schedule(std::initializer_list<std::string_view> roundKeys) {
    RoundKey key{};
    std::size_t round = 0;
    for (std::string_view k : roundKeys) {
        const Block16 b = state(k);
        // Round key n starts at byte 16n. Rounds that are not listed keep zero keys, and listing
        // more than the key holds would write past its end.
        std::copy(b.begin(), b.end(), key.begin() + static_cast<std::ptrdiff_t>(16 * round++));
    }
    return key;
}

// The states of one round as FIPS-197 prints them, which must go through state() before they are
// compared. The start is the state before SubBytes.
struct RoundStates {
    std::string_view start, afterSubBytes, afterShiftRows, afterMixColumns;
};

// Appendix B: input 32 43 f6 a8 88 5a 30 8d 31 31 98 a2 e0 37 07 34, cipher
// key 2b 7e 15 16 28 ae d2 a6 ab f7 15 88 09 cf 4f 3c.
constexpr std::string_view kAppendixBInput = "3243f6a8885a308d313198a2e0370734";
// Eleven round keys: one for the addition before round 1 and one for each of the ten rounds. They
// are spelled out because expandKey does not follow the FIPS schedule.
const RoundKey kAppendixBKey = schedule({
    "2b7e151628aed2a6abf7158809cf4f3c",
    "a0fafe1788542cb123a339392a6c7605",
    "f2c295f27a96b9435935807a7359f67f",
    "3d80477d4716fe3e1e237e446d7a883b",
    "ef44a541a8525b7fb671253bdb0bad00",
    "d4d1c6f87c839d87caf2b8bc11f915bc",
    "6d88a37a110b3efddbf98641ca0093fd",
    "4e54f70e5f5fc9f384a64fb24ea6dc4f",
    "ead27321b58dbad2312bf5607f8d292f",
    "ac7766f319fadc2128d12941575c006e",
    "d014f9a8c9ee2589e13f0cc8b6630ca6",
});
// Entry n holds round n + 1. The last round has no MixColumns, so its fourth state is left empty
// and is never compared.
constexpr RoundStates kAppendixB[] = {
    {"193de3bea0f4e22b9ac68d2ae9f84808", "d42711aee0bf98f1b8b45de51e415230",
     "d4bf5d30e0b452aeb84111f11e2798e5", "046681e5e0cb199a48f8d37a2806264c"},
    {"a49c7ff2689f352b6b5bea43026a5049", "49ded28945db96f17f39871a7702533b",
     "49db873b453953897f02d2f177de961a", "584dcaf11b4b5aacdbe7caa81b6bb0e5"},
    {"aa8f5f0361dde3ef82d24ad26832469a", "ac73cf7befc111df13b5d6b545235ab8",
     "acc1d6b8efb55a7b1323cfdf457311b5", "75ec0993200b633353c0cf7cbb25d0dc"},
    {"486c4eee671d9d0d4de3b138d65f58e7", "52502f2885a45ed7e311c807f6cf6a94",
     "52a4c89485116a28e3cf2fd7f6505e07", "0fd6daa9603138bf6fc0106b5eb31301"},
    {"e0927fe8c86363c0d9b1355085b8be01", "e14fd29be8fbfbba35c89653976cae7c",
     "e1fb967ce8c8ae9b356cd2ba974ffb53", "25d1a9adbd11d168b63a338e4c4cc0b0"},
    {"f1006f55c1924cef7cc88b325db5d50c", "a163a8fc784f29df10e83d234cd503fe",
     "a14f3dfe78e803fc10d5a8df4c632923", "4b868d6d2c4a8980339df4e837d218d8"},
    {"260e2e173d41b77de86472a9fdd28b25", "f7ab31f02783a9ff9b4340d354b53d3f",
     "f783403f27433df09bb531ff54aba9d3", "1415b5bf461615ec274656d7342ad843"},
    {"5a4142b11949dc1fa3e019657a8c040c", "be832cc8d43b86c00ae1d44dda64f2fe",
     "be3bd4fed4e1f2c80a642cc0da83864d", "00512fd1b1c889ff54766dcdfa1b99ea"},
    {"ea835cf00445332d655d98ad8596b0c5", "87ec4a8cf26ec3d84d4c46959790e7a6",
     "876e46a6f24ce78c4d904ad897ecc395", "473794ed40d4e4a5a3703aa64c9f42bc"},
    {"eb40f21e592e38848ba113e71bc342d2", "e9098972cb31075f3d327d94af2e2cb5",
     "e9317db5cb322c723d2e895faf090794", ""},
};
constexpr std::string_view kAppendixBOutput = "3925841d02dc09fbdc118597196a0b32";

// Every step of the ten rounds of Appendix B, forward and back.
TEST(BlockCipher, RoundStepsFollowFipsAppendixB) {
    const BlockCipher cipher(kAppendixBKey);
    Block16 s = state(kAppendixBInput);
    cipher.AddRoundKey(s, 0);
    for (int round = 1; round <= 10; ++round) {
        const RoundStates& expected = kAppendixB[round - 1];
        // Each step works on the result of the one before, so the first wrong state ends the test
        // and its round number points at the faulty step.
        ASSERT_EQ(s, state(expected.start)) << "round " << round;
        BlockCipher::SubBytes(s);
        ASSERT_EQ(s, state(expected.afterSubBytes)) << "round " << round;
        BlockCipher::ShiftRows(s);
        ASSERT_EQ(s, state(expected.afterShiftRows)) << "round " << round;
        if (round < 10) {
            BlockCipher::MixColumns(s);
            ASSERT_EQ(s, state(expected.afterMixColumns)) << "round " << round;
        }
        cipher.AddRoundKey(s, round);
    }
    ASSERT_EQ(s, state(kAppendixBOutput));
    // Going back, the steps are undone in reverse order. A key addition is a XOR and so undoes
    // itself, and InvMixColumns is skipped in round 10 just as MixColumns was.
    for (int round = 10; round >= 1; --round) {
        const RoundStates& expected = kAppendixB[round - 1];
        cipher.AddRoundKey(s, round);
        if (round < 10) {
            ASSERT_EQ(s, state(expected.afterMixColumns)) << "round " << round;
            BlockCipher::InvMixColumns(s);
        }
        ASSERT_EQ(s, state(expected.afterShiftRows)) << "round " << round;
        BlockCipher::InvShiftRows(s);
        ASSERT_EQ(s, state(expected.afterSubBytes)) << "round " << round;
        BlockCipher::InvSubBytes(s);
        ASSERT_EQ(s, state(expected.start)) << "round " << round;
    }
    cipher.AddRoundKey(s, 0);
    EXPECT_EQ(s, state(kAppendixBInput));
}

// The mask with every step set runs eight full rounds after the first key
// addition: with a FIPS key schedule the block comes out as the state at the
// start of round 9, for the examples of appendices B and C.1.
TEST(BlockCipher, EveryStepSelectedGivesTheFipsStateAfterEightRounds) {
    struct Case {
        RoundKey key;
        std::string_view input, startOfRound9;
    };
    const Case cases[] = {
        {kAppendixBKey, kAppendixBInput, kAppendixB[8].start},
        {schedule({"000102030405060708090a0b0c0d0e0f", "d6aa74fdd2af72fadaa678f1d6ab76fe",
                   "b692cf0b643dbdf1be9bc5006830b3fe", "b6ff744ed2c2c9bf6c590cbf0469bf41",
                   "47f7f7bc95353e03f96c32bcfd058dfd", "3caaa3e8a99f9deb50f3af57adf622aa",
                   "5e390f7df7a69296a7553dc10aa31f6b", "14f9701ae35fe28c440adf4d4ea9c026",
                   "47438735a41c65b9e016baf4aebf7ad2"}),
         "00112233445566778899aabbccddeeff", "fde3bad205e5d0d73547964ef1fe37f1"},
    };
    // Index 8 of the Appendix B table is the start of round 9. Nine round keys, 0 to 8, are enough
    // for this run, which is why the second schedule stops there.
    for (const Case& c : cases) {
        const BlockCipher cipher(c.key);
        Block16 block = state(c.input);
        cipher.encrypt(block, 0xFFFFFFFFu);
        EXPECT_EQ(block, state(c.startOfRound9));
        cipher.decrypt(block, 0xFFFFFFFFu);
        EXPECT_EQ(block, state(c.input));
    }
}

TEST(DataCipher, DecryptsACopyAndLeavesTheInput) {
    const std::vector<std::uint8_t> plain = randomBytes(50, 9);
    std::vector<std::uint8_t> sealed = plain;
    // Only 37 of the 50 bytes are enciphered: two blocks and a tail of five. Decrypting with the
    // same size must return all 50, the last 13 copied as they are.
    BlockCipher().encrypt(std::span(sealed).first(37), 0x00001F7F);
    const std::vector<std::uint8_t> before = sealed;
    EXPECT_EQ(DataCipher::Decrypt(sealed, 37, 0x00001F7F), plain);
    EXPECT_EQ(sealed, before);
    // A size of zero or below is no error and gives back an unchanged copy, while 51, one more
    // than the data holds, is refused.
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
    // The expected frame is built with a separate BlockCipher from the same material, which shows
    // that NetCipher really uses the new key. A round trip alone would also pass under the old
    // one.
    std::vector<std::uint8_t> expected = plain;
    BlockCipher(BlockCipher::expandKey(material, 256))
        .encrypt(std::span(expected).first(90), 0x0000FFFF);
    EXPECT_EQ(frame, expected);
    NetCipher::Decrypt(frame, 90, 0x0000FFFF);
    EXPECT_EQ(frame, plain);
    // A size beyond the frame is refused before any byte changes.
    EXPECT_EQ(outOfRangeMessage([&] { NetCipher::Encrypt(frame, 101, 1); }), kSizeTooLarge);
    EXPECT_EQ(outOfRangeMessage([&] { NetCipher::Decrypt(frame, 101, 1); }), kSizeTooLarge);
    EXPECT_EQ(frame, plain);
    // The key is static, so without this later tests in the same process would run under the
    // random material.
    NetCipher::KeyExpansion(defaultKeyMaterial(), 256);
}

TEST(CipherKeySetting, IsFiveHundredTwelveHexDigits) {
    const std::string good(512, 'a');
    // An assertion that ends the test, since the next line dereferences the optional.
    ASSERT_TRUE(parseKeyMaterial(good).has_value());
    EXPECT_EQ(parseKeyMaterial(good)->at(0), 0xaa);
    EXPECT_EQ(parseKeyMaterial("0F" + std::string(510, '0'))->at(0), 0x0f);
    // 510 digits are whole bytes but too few; the next string has the right length but ends in a
    // character that is not a hex digit.
    EXPECT_FALSE(parseKeyMaterial(std::string(510, 'a')).has_value());
    EXPECT_FALSE(parseKeyMaterial(std::string(511, 'a') + "g").has_value());
    EXPECT_EQ(defaultKeyMaterial().size(), 256u);
}

}  // namespace
}  // namespace zoka
