// Wire bytes worked out by a separate model of the protocol (a bit-by-bit
// coder, a bitwise CRC and the cipher from its round definitions, written
// apart from this code): the codec must give them to the last byte, as the
// server's mirror coders will read them.

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "codec/ahuffman.h"
#include "codec/cipher.h"
#include "codec/middle_filter.h"
#include "tests/codec/wire_fixtures.h"

namespace zoka {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes fromHex(std::string_view hex) {
    Bytes out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(
            static_cast<std::uint8_t>(std::stoul(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

Bytes frameBytes(const PacketBuff& b) {
    const auto data = b.GetData();
    return Bytes(data.begin(), data.begin() + b.GetSize());
}

// The key packet's material stays in force after the test: put the default back.
struct ServerKey {
    explicit ServerKey(const Bytes& key) {
        NetCipher::KeyExpansion(key, static_cast<std::uint16_t>(key.size()));
    }
    ~ServerKey() { NetCipher::KeyExpansion(defaultKeyMaterial(), AES_CODE_MAX); }
};

TEST(WireVectors, AStreamOfFourHundredBytesCodesAsTheModelCodesIt) {
    const Bytes plain = test::lcgBytes(9, 400);
    AHuffman encoder, decoder;
    Bytes code(plain.size() + 514);
    std::size_t size = code.size();
    ASSERT_TRUE(encoder.Encode(plain, code, size));
    code.resize(size);
    EXPECT_EQ(code.size(), 583u);
    EXPECT_EQ(crc32(0, code.data(), static_cast<uInt>(code.size())), 0xD8D78809u);
    const Bytes head = fromHex("f82679cb27acc63b1a451d4a4ef6e82b");
    EXPECT_EQ(Bytes(code.begin(), code.begin() + 16), head);
    Bytes back(plain.size());
    std::size_t produced = back.size();
    ASSERT_TRUE(decoder.Decode(code, back, produced));
    EXPECT_EQ(back, plain);
}

// The game-server login, then the server-time request, on one connection:
// the key packet's round key, each RPC's mask, one adaptive stream.
TEST(WireVectors, TheLoginAndTheServerTimeRequestOnTheWire) {
    const ServerKey key(test::lcgBytes(test::kServerKeySeed, 256));
    RPCContext shared;
    shared.sessionId.socketId = 77;
    AHuffman encoder;

    PacketBuff login;
    test::buildLoginRequest(login, shared);
    ASSERT_EQ(login.GetSize(), 165);
    const Bytes loginPlain = frameBytes(login);
    MiddleFilter::EncodeFrame(login, encoder, test::kLoginMask);
    EXPECT_EQ(frameBytes(login),
              fromHex("6c00b9603a40400bef6ba64c48dd8f3532958eda139c209f3482f9fe31ae49c8b5f6644e"
                      "9b32b0db346da649c71c87454a62cdfc1fac1a5112439af66efc67891adc253df73c3536"
                      "6b860c3690cca22e6b4d71a1eba1678dccb07258ef84bda255639bbfca8b5a75afbfc671"));

    PacketBuff time;
    test::buildServerTimeRequest(time, shared);
    const Bytes timePlain = frameBytes(time);
    MiddleFilter::EncodeFrame(time, encoder, test::kServerTimeMask);
    EXPECT_EQ(frameBytes(time), fromHex("0d0018bc2e75f20a79e05b36f5"));

    // The mirror: the same bytes received in order give the plain frames
    // back (the check values the model computed included).
    AHuffman decoder;
    const std::pair<const PacketBuff*, std::uint32_t> frames[] = {{&login, test::kLoginMask},
                                                                  {&time, test::kServerTimeMask}};
    const Bytes* plains[] = {&loginPlain, &timePlain};
    for (std::size_t i = 0; i < 2; ++i) {
        const Bytes wire = frameBytes(*frames[i].first);
        PacketBuff in;
        in.Write(wire, 0, static_cast<std::uint16_t>(wire.size()));
        in.ReadPackSize();
        in.Read(in.header);
        ASSERT_TRUE(MiddleFilter::DecodeFrame(in, decoder, frames[i].second));
        // Bytes 0..7 stay as received: the wire size and the check value.
        Bytes expected = *plains[i];
        std::copy(wire.begin(), wire.begin() + 6, expected.begin());
        EXPECT_EQ(frameBytes(in), expected);
        EXPECT_EQ(in.GetCursor(), 22);
        EXPECT_EQ(in.context->sessionId.socketId, 77u);
    }
}

}  // namespace
}  // namespace zoka
