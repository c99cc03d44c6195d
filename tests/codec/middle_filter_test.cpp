/*
 * Sends frames through EncodeFrame and DecodeFrame and checks the wire bytes, the frame that comes
 * back, the error texts and the state of the coders. A plain frame has its length at 0, the check
 * value at 2, the RPC id at 6, the context at 8 and the arguments from 22. Encoding takes the
 * check value over the plain bytes from 6, then compresses the bytes from 8, puts the plain size
 * before the code and enciphers that body. The coders adapt to what they code, so both ends must
 * see the same frames in the same order.
 */
#include "codec/middle_filter.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

#include "codec/cipher.h"
#include "codec/crc.h"
#include "core/exception.h"

namespace zoka {
namespace {

using namespace std::literals;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kLoginMask = 0x5A3C1F7Bu;  // our own test value

// Copies only the first GetSize() bytes, as the array runs on to the buffer's capacity. Encoding
// and decoding rewrite the buffer in place, so a test that needs the earlier bytes takes this copy
// first.
Bytes frameBytes(const PacketBuff& b) {
    const auto data = b.GetData();
    return Bytes(data.begin(), data.begin() + b.GetSize());
}

// A second opinion on the check value, taken straight from zlib. With `from` at 6 it covers the
// RPC id and what follows, leaving out the length and the check value's own four bytes.
std::uint32_t zlibCrc(const Bytes& frame, std::size_t from) {
    return static_cast<std::uint32_t>(
        crc32(0, frame.data() + from, static_cast<uInt>(frame.size() - from)));
}

// Low byte first: 0x40, 0x0B gives 0x0B40, which is 2880.
std::uint16_t u16At(const Bytes& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

// Each byte is widened to 32 unsigned bits before its shift, so a top byte of 0x80 or more does
// not run into the sign bit of an int.
std::uint32_t u32At(const Bytes& b, std::size_t at) {
    return std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8 | std::uint32_t{b[at + 2]} << 16 |
           std::uint32_t{b[at + 3]} << 24;
}

// The game-server login as the channel listener sends it.
Ref<PacketBuff> loginRequest(const RPCContext& shared) {
    auto b = PacketBuff::CreateInstance();
    // Writes 22 bytes, the 8-byte header and the 14-byte context. The seven arguments then bring
    // the plain frame to 165 bytes: 4, 20, 36, 1, 4, 4 and 74, a string taking a 2-byte count and
    // two bytes a unit.
    b->WritePackHeader(2880, shared);
    b->Write(std::uint32_t{0x0100007F});
    b->Write(u"A_3_10001"sv);
    b->Write(u"token-6f1c2a9e-\u4e2d\u6587"sv);
    b->Write(false);
    b->Write(std::int32_t{60});
    b->Write(std::int32_t{7});
    b->Write(u"2b6e1c54-9a0f-4d7e-8c31-55d0a1f3e9b2"sv);
    // Must come after the last argument, since EncodeFrame refuses a frame whose length field
    // differs from its size.
    b->WritePackSize();
    return b;
}

// A wire frame as the receive loop hands it on, its header read.
Ref<PacketBuff> received(const Bytes& wire) {
    // Takes the frame's size from its length field: ReadPackSize sets it and leaves the cursor at
    // 2, and the header read moves on six bytes to 8, where DecodeFrame expects it.
    auto b = make<PacketBuff>(static_cast<std::uint16_t>(std::max<std::size_t>(wire.size(), 64)));
    b->Write(wire, 0, static_cast<std::uint16_t>(wire.size()));
    b->ReadPackSize();
    b->Read(b->header);
    return b;
}

// An empty error means the frame decoded; `frame` is filled only in that case.
struct Outcome {
    std::u16string error;  // the host error's text; "CRC" for a failed check
    Bytes frame;           // the plain frame, when it decoded
};

// Decodes a wire frame of which `size` bytes arrived (its header read when
// it has one).
Outcome decodeOutcome(const Bytes& wire, std::uint16_t size, AHuffman& coder, std::uint32_t mask) {
    try {
        auto b = make<PacketBuff>(std::uint16_t{65535});
        b->Write(wire, 0, static_cast<std::uint16_t>(wire.size()));
        // The size is the count of bytes that arrived, whatever the length field says, so a test
        // can make the two disagree. This is the difference from received().
        b->SetSize(size);
        b->SetCursor(2);
        // With fewer than 8 bytes there is no header to read, and the RPC id in the error text
        // stays 0.
        if (size >= 8) b->Read(b->header);
        // A wrong check value is a false return, while the other failures are thrown as HostError;
        // both end up as a text here.
        if (!MiddleFilter::DecodeFrame(*b, coder, mask)) return {u"CRC", {}};
        return {u"", frameBytes(*b)};
    } catch (const HostError& e) {
        return {std::u16string(e.message()), {}};
    }
}

TEST(MiddleFilter, AnEightByteFrameGetsOnlyItsCheckValue) {
    AHuffman coder;
    PacketBuff b(64);
    // Only a header: length 8, an empty check value and the RPC id bytes 12 34, which read as
    // 0x3412 or 13330.
    b.Write(Bytes{8, 0, 0, 0, 0, 0, 0x12, 0x34}, 0, 8);
    b.SetSize(8);
    MiddleFilter::EncodeFrame(b, coder, kLoginMask);
    const Bytes wire = frameBytes(b);
    // The check value covers just the two bytes of the RPC id, all there is from offset 6.
    const std::uint32_t crc = zlibCrc(Bytes{0x12, 0x34}, 0);
    EXPECT_EQ(wire,
              (Bytes{8, 0, static_cast<std::uint8_t>(crc), static_cast<std::uint8_t>(crc >> 8),
                     static_cast<std::uint8_t>(crc >> 16), static_cast<std::uint8_t>(crc >> 24),
                     0x12, 0x34}));
    // Still the value of a fresh coder: with no bytes after the header nothing was coded, so the
    // stream has not moved.
    EXPECT_EQ(coder.nyt(), 0);
    EXPECT_FALSE(b.bNeedCompressAndEncrypt);
    // Received, it passes unchanged; with no context it is not readable.
    AHuffman decoder;
    // The context needs 14 bytes from offset 8 and the frame ends there. The coder was not used,
    // so this error does not break it.
    EXPECT_EQ(decodeOutcome(wire, 8, decoder, kLoginMask).error,
              u"read past the end of the frame.RPCID:13330");
    EXPECT_FALSE(decoder.IsBroken());
}

// Worked by hand: the 14 zero bytes of an empty context code as 00 FF 1F.
TEST(MiddleFilter, ARequestWithoutArgumentsOnAFreshCoder) {
    AHuffman coder;
    auto b = PacketBuff::CreateInstance();
    b->WritePackHeader(2802, RPCContext());
    b->WritePackSize();
    // Taken before encoding, because the check value is over the plain bytes and EncodeFrame
    // overwrites them.
    const Bytes plain = frameBytes(*b);
    MiddleFilter::EncodeFrame(*b, coder, 0);
    const std::uint32_t crc = zlibCrc(plain, 6);
    // 13 bytes: the 8-byte header, the plain size 22 in two bytes and three bytes of code. The
    // length field now holds the wire size, and mask 0 leaves the body in clear.
    EXPECT_EQ(frameBytes(*b),
              (Bytes{13, 0, static_cast<std::uint8_t>(crc), static_cast<std::uint8_t>(crc >> 8),
                     static_cast<std::uint8_t>(crc >> 16), static_cast<std::uint8_t>(crc >> 24),
                     0xF2, 0x0A, 22, 0, 0x00, 0xFF, 0x1F}));
    EXPECT_EQ(b->header.uCRC, crc);
    PacketBuff::ReleaseInstance(b);
}

TEST(MiddleFilter, TheLoginRequestThroughBothChains) {
    RPCContext shared;
    shared.sessionId.socketId = 77;
    // Three fresh coders, because the frame is decoded twice, once by hand and once by the receive
    // chain. A coder that had already seen it would be out of step.
    AHuffman encoder, decoder, reference;
    auto b = loginRequest(shared);
    const Bytes plain = frameBytes(*b);
    MiddleFilter::EncodeFrame(*b, encoder, kLoginMask);
    const Bytes wire = frameBytes(*b);

    // The wire form, taken apart by hand.
    EXPECT_EQ(u16At(wire, 0), wire.size());
    EXPECT_EQ(u32At(wire, 2), zlibCrc(plain, 6));
    EXPECT_EQ(u16At(wire, 6), 2880);
    Bytes body(wire.begin() + 8, wire.end());
    // Deciphering comes first, since the plain size at the start of the body is enciphered as
    // well.
    NetCipher::Decrypt(body, static_cast<std::uint16_t>(body.size()), kLoginMask);
    EXPECT_EQ(u16At(body, 0), plain.size());
    // Room for the whole plain frame, 8 bytes more than the code expands to; `produced` then cuts
    // it, from 165 to 157 bytes for this request.
    Bytes expanded(plain.size());
    std::size_t produced = 0;
    ASSERT_TRUE(reference.Decode(std::span(body).subspan(2), expanded, produced));
    expanded.resize(produced);
    EXPECT_EQ(expanded, Bytes(plain.begin() + 8, plain.end()));

    // The receive chain gives the plain frame back (its first two bytes keep
    // the wire size), the context read and the cursor on the arguments.
    auto in = received(wire);
    ASSERT_TRUE(MiddleFilter::DecodeFrame(*in, decoder, kLoginMask));
    Bytes back = frameBytes(*in);
    EXPECT_EQ(u16At(back, 0), wire.size());
    EXPECT_EQ(u32At(back, 2), zlibCrc(plain, 6));
    // Compared from 6 on, because the plain copy was taken while its check value was still zero
    // and its length was the plain size.
    EXPECT_TRUE(std::equal(back.begin() + 6, back.end(), plain.begin() + 6, plain.end()));
    // 8 header bytes and 14 context bytes have been read, so the next read is the first argument.
    EXPECT_EQ(in->GetCursor(), 22);
    EXPECT_EQ(in->context->sessionId.socketId, 77u);
    std::uint32_t ip;
    std::u16string name, password, uuid;
    bool reconnect;
    std::int32_t acctType, server;
    // The reads follow the order of the writes in loginRequest; the frame has no field names or
    // types to go by.
    in->Read(ip);
    in->Read(name);
    in->Read(password);
    in->Read(reconnect);
    in->Read(acctType);
    in->Read(server);
    in->Read(uuid);
    EXPECT_EQ(ip, 0x0100007Fu);
    EXPECT_EQ(name, u"A_3_10001");
    EXPECT_EQ(password, u"token-6f1c2a9e-\u4e2d\u6587");
    EXPECT_FALSE(reconnect);
    EXPECT_EQ(acctType, 60);
    EXPECT_EQ(server, 7);
    // The arguments use up the frame exactly, with no byte missing or left over.
    EXPECT_EQ(in->GetCursor(), in->GetSize());
    PacketBuff::ReleaseInstance(b);
}

TEST(MiddleFilter, OnlyBytesFromEightAreEnciphered) {
    // Both coders start fresh and code equal frames, so the mask is the only thing that can make
    // the two wire forms differ.
    AHuffman plainCoder, maskedCoder;
    auto a = loginRequest(RPCContext()), b = loginRequest(RPCContext());
    MiddleFilter::EncodeFrame(*a, plainCoder, 0);
    MiddleFilter::EncodeFrame(*b, maskedCoder, kLoginMask);
    const Bytes clear = frameBytes(*a), sealed = frameBytes(*b);
    // The cipher keeps the length. The check value in the first 8 bytes is also the same for both,
    // as it depends on the plain bytes and not on the mask.
    ASSERT_EQ(clear.size(), sealed.size());
    EXPECT_TRUE(std::equal(clear.begin(), clear.begin() + 8, sealed.begin()));
    EXPECT_FALSE(std::equal(clear.begin() + 8, clear.end(), sealed.begin() + 8));
    Bytes deciphered(sealed.begin() + 8, sealed.end());
    NetCipher::Decrypt(deciphered, static_cast<std::uint16_t>(deciphered.size()), kLoginMask);
    EXPECT_TRUE(std::equal(deciphered.begin(), deciphered.end(), clear.begin() + 8));
}

// Frames of every size, of several RPC ids and masks, one stream per
// direction: each comes back as it was sent.
TEST(MiddleFilter, ManyFramesStayInStep) {
    // A fixed seed, so a failing frame number comes up again on the next run.
    std::mt19937 rng(17);
    const std::uint32_t masks[] = {0, kLoginMask, 0xFFFFFFFFu, 0x00000008u, 0x13572468u};
    AHuffman encoder, decoder;
    for (int frame = 0; frame < 400; ++frame) {
        // The mask may change from frame to frame without upsetting the coders, which work on the
        // bytes before enciphering and after deciphering.
        const std::uint32_t mask = masks[rng() % std::size(masks)];
        auto b = PacketBuff::CreateInstance();
        RPCContext shared;
        shared.pcdId.subId = static_cast<std::uint32_t>(frame);
        b->WritePackHeader(static_cast<std::uint16_t>(35000 + frame), shared);
        // Frames 0, 50, 100 and so on up to 350 carry 61418 argument bytes, which with the 22
        // bytes before them make 61440. The others have 0 to 599.
        const bool large = frame % 50 == 0;
        const std::size_t arguments = large ? 61440 - 22 : rng() % 600;
        // One to 40 different byte values starting at 'a', so at most 136, which still fits a
        // byte. An alphabet of 1 gives a run of a single letter.
        const int alphabet = 1 + static_cast<int>(rng() % 40);
        // Frames whose number divides by 7 get random bytes instead of letters, but not the large
        // ones: 0 and 350 divide by both 7 and 50 and stay with letters, whose codes are short.
        for (std::size_t i = 0; i < arguments; ++i)
            b->Write(static_cast<std::uint8_t>(frame % 7 == 0 && !large ? rng()
                                                                        : 'a' + rng() % alphabet));
        b->WritePackSize();
        const Bytes plain = frameBytes(*b);
        MiddleFilter::EncodeFrame(*b, encoder, mask);
        auto in = received(frameBytes(*b));
        // Stops at the first failure, since a decoder that missed one frame cannot follow the rest
        // of the stream.
        ASSERT_TRUE(MiddleFilter::DecodeFrame(*in, decoder, mask)) << frame;
        const Bytes back = frameBytes(*in);
        ASSERT_TRUE(std::equal(back.begin() + 6, back.end(), plain.begin() + 6, plain.end()))
            << frame;
        EXPECT_EQ(in->context->pcdId.subId, static_cast<std::uint32_t>(frame));
        PacketBuff::ReleaseInstance(b);
    }
}

// The coder gets room for the plain size plus 514 bytes. Random bytes after
// a stream of a few letters have long codes and need more: the request fails
// and is not sent, and the coder is out of step from then on.
TEST(MiddleFilter, ACodeLongerThanTheRoomFailsTheRequest) {
    std::mt19937 rng(3);
    AHuffman encoder;
    // Draws from the one generator it captures by reference, so each call goes on in the same
    // random sequence. The frame comes back with its length stamped, ready to encode.
    const auto frameOf = [&](std::size_t arguments, bool random) {
        auto b = PacketBuff::CreateInstance();
        b->WritePackHeader(35595, RPCContext());
        for (std::size_t i = 0; i < arguments; ++i)
            b->Write(static_cast<std::uint8_t>(random ? rng() : 'a' + rng() % 3));
        b->WritePackSize();
        return b;
    };
    // 100000 letters from an alphabet of three give those letters the short codes.
    for (int i = 0; i < 50; ++i) MiddleFilter::EncodeFrame(*frameOf(2000, false), encoder, 0);
    // One random byte a frame brings in other byte values, each at a tiny count beside the
    // letters, so their codes are long.
    for (int i = 0; i < 256; ++i) MiddleFilter::EncodeFrame(*frameOf(1, true), encoder, 0);
    // The plain frame is 20022 bytes, so the room is 20536, about 8.2 bits for each byte to be
    // coded.
    auto big = frameOf(20000, true);
    const Bytes plain = frameBytes(*big);
    try {
        MiddleFilter::EncodeFrame(*big, encoder, 0);
        ADD_FAILURE() << "no error";
    } catch (const HostError& e) {
        EXPECT_EQ(e.message(), u"Encode failed,RPCID=35595");
    }
    EXPECT_TRUE(encoder.IsBroken());
    // The failed request still holds its plain bytes. The comparison starts at 6 and so leaves the
    // length and the check value out.
    EXPECT_TRUE(std::equal(plain.begin() + 6, plain.end(), frameBytes(*big).begin() + 6));
}

TEST(MiddleFilter, ADeclaredPlainSizeThatDoesNotMatchFailsAndBreaksTheCoder) {
    AHuffman encoder, decoder;
    auto b = loginRequest(RPCContext());
    MiddleFilter::EncodeFrame(*b, encoder, 0);
    Bytes wire = frameBytes(*b);
    // Byte 8 is the low byte of the plain size, readable because the mask is 0. It goes from 165
    // to 166, while the code still expands to what belongs to 165.
    wire[8] = static_cast<std::uint8_t>(wire[8] + 1);
    EXPECT_EQ(decodeOutcome(wire, static_cast<std::uint16_t>(wire.size()), decoder, 0).error,
              u"Warning R0004:Decode failed,RPCID=2880");
    EXPECT_TRUE(decoder.IsBroken());
    // Every later frame of the stream fails at once.
    auto next = loginRequest(RPCContext());
    // This frame is well formed and its encoder is in step; it fails only because the decoder
    // broke on the frame before.
    MiddleFilter::EncodeFrame(*next, encoder, 0);
    const Bytes second = frameBytes(*next);
    EXPECT_EQ(decodeOutcome(second, static_cast<std::uint16_t>(second.size()), decoder, 0).error,
              u"coder out of step after a failed frame of this connection,RPCID=2880");
}

TEST(MiddleFilter, ANineByteFrameHasNothingToExpand) {
    AHuffman decoder;
    // One byte follows the header, too few for the two-byte plain size. Being longer than 8 bytes
    // the frame counts as coded, so the coder breaks. The id bytes 66 09 are 0x0966, or 2406.
    EXPECT_EQ(decodeOutcome({9, 0, 0, 0, 0, 0, 0x66, 0x09, 0x16}, 9, decoder, 0).error,
              u"Warning R0004:Decode failed,RPCID=2406");
    EXPECT_TRUE(decoder.IsBroken());
}

// Every cut of a frame, with the length field as sent and with one that
// claims the cut size: a clear error, and a broken coder whenever the frame
// was one the server coded (a frame of 8 bytes or fewer that says so never
// was). Also in the middle of a stream.
TEST(MiddleFilter, EveryTruncationFailsAndBreaksTheCoder) {
    for (const std::uint32_t mask : {0u, kLoginMask}) {
        AHuffman encoder, decoder;
        // Three whole frames first, so that the cuts below meet a decoder in the middle of its
        // stream.
        for (int warm = 0; warm < 3; ++warm) {
            auto b = loginRequest(RPCContext());
            MiddleFilter::EncodeFrame(*b, encoder, mask);
            auto in = received(frameBytes(*b));
            ASSERT_TRUE(MiddleFilter::DecodeFrame(*in, decoder, mask));
        }
        auto b = loginRequest(RPCContext());
        MiddleFilter::EncodeFrame(*b, encoder, mask);
        const Bytes wire = frameBytes(*b);
        {
            // The uncut frame must decode, or the failures below would prove nothing. It uses a
            // copy, which leaves `decoder` at the same point of the stream for each cut.
            AHuffman copy = decoder;
            ASSERT_EQ(
                decodeOutcome(wire, static_cast<std::uint16_t>(wire.size()), copy, mask).error,
                u"");
        }
        // Starts at 2 because the length field must be there to be rewritten, and decodeOutcome
        // puts the cursor behind it.
        for (std::size_t cut = 2; cut < wire.size(); ++cut) {
            for (const bool claimCut : {false, true}) {
                Bytes shorter(wire.begin(), wire.begin() + static_cast<std::ptrdiff_t>(cut));
                if (claimCut) {
                    shorter[0] = static_cast<std::uint8_t>(cut);
                    shorter[1] = static_cast<std::uint8_t>(cut >> 8);
                }
                AHuffman copy = decoder;
                const Outcome outcome =
                    decodeOutcome(shorter, static_cast<std::uint16_t>(cut), copy, mask);
                if (cut < 8)
                    EXPECT_EQ(outcome.error, u"frame shorter than its 8-byte header,RPCID=0")
                        << "cut " << cut;
                else
                    EXPECT_NE(outcome.error, u"") << "cut " << cut;
                // Cut to 8 bytes and claiming 8, the frame passes for one that was not coded, and
                // the coder stays whole. Cut to 8 with the length as sent, or cut to 9 with either
                // length, it breaks.
                EXPECT_EQ(copy.IsBroken(), !(claimCut && cut <= 8)) << "cut " << cut;
            }
        }
    }
}

// A flipped byte fails the frame and breaks the coder, unless it only
// touched the unused bits after the padding, where the frame decodes as sent.
TEST(MiddleFilter, EveryFlippedByteFailsAndBreaksTheCoder) {
    for (const std::uint32_t mask : {0u, kLoginMask}) {
        AHuffman encoder, decoder;
        auto b = loginRequest(RPCContext());
        MiddleFilter::EncodeFrame(*b, encoder, mask);
        const Bytes wire = frameBytes(*b);
        AHuffman reference = decoder;
        // The expected frame is itself a decoded one, so it has the same layout as the outcomes it
        // is compared with.
        const Bytes plain =
            decodeOutcome(wire, static_cast<std::uint16_t>(wire.size()), reference, mask).frame;
        ASSERT_FALSE(plain.empty());
        int unnoticed = 0;
        for (std::size_t at = 0; at < wire.size(); ++at) {
            // The lowest bit, the highest bit and the whole byte.
            for (const std::uint8_t flip : {0x01, 0x80, 0xFF}) {
                Bytes bad = wire;
                bad[at] ^= flip;
                AHuffman copy = decoder;
                const Outcome outcome =
                    decodeOutcome(bad, static_cast<std::uint16_t>(bad.size()), copy, mask);
                if (outcome.error.empty()) {
                    // Unused bits exist only at the end of the code, so a flip that goes unnoticed
                    // must be in the last byte.
                    EXPECT_EQ(at, wire.size() - 1) << "flip " << int{flip};
                    EXPECT_TRUE(std::equal(plain.begin() + 2, plain.end(),
                                           outcome.frame.begin() + 2, outcome.frame.end()));
                    ++unnoticed;
                } else {
                    EXPECT_TRUE(copy.IsBroken()) << "byte " << at << " flip " << int{flip};
                }
            }
        }
        // Of the three flips of the last byte, at most one may miss the code.
        EXPECT_LE(unnoticed, 1);
    }
}

// Random frames and mangled real ones: the receive chain answers each with a
// frame, a failed check or a clear error, never a read out of bounds.
TEST(MiddleFilter, TheReceiveChainSurvivesRandomFrames) {
    std::mt19937 rng(29);
    AHuffman encoder;
    std::vector<Bytes> real;
    for (int i = 0; i < 20; ++i) {
        auto b = loginRequest(RPCContext());
        // One encoder codes all 20 requests, so only the first is the start of a stream that a
        // fresh decoder could follow.
        MiddleFilter::EncodeFrame(*b, encoder, i % 2 ? kLoginMask : 0);
        real.push_back(frameBytes(*b));
    }
    int decoded = 0, failed = 0;
    for (int i = 0; i < 20000; ++i) {
        Bytes wire;
        if (i % 2 == 0) {
            // 8 to 207 random bytes, so there is a whole header each time.
            wire.resize(8 + rng() % 200);
            for (auto& x : wire) x = static_cast<std::uint8_t>(rng());
        } else {
            wire = real[rng() % real.size()];
            // Overwrites one to four bytes; a draw can hit the same place twice or put back the
            // value that was there.
            for (int k = 1 + static_cast<int>(rng() % 4); k > 0; --k)
                wire[rng() % wire.size()] = static_cast<std::uint8_t>(rng());
            // One mangled frame in three is also cut, to a length between 8 and its present size,
            // so it does not grow.
            if (rng() % 3 == 0) wire.resize(8 + rng() % (wire.size() - 7));
        }
        // The length is stamped last. Otherwise most of these frames would fail on their length
        // and not reach the steps behind that check.
        wire[0] = static_cast<std::uint8_t>(wire.size());
        wire[1] = static_cast<std::uint8_t>(wire.size() >> 8);
        AHuffman decoder;
        const std::u16string outcome = decodeOutcome(wire, static_cast<std::uint16_t>(wire.size()),
                                                     decoder, rng() % 2 ? kLoginMask : 0)
                                           .error;
        (outcome.empty() ? decoded : failed) += 1;
        // A frame of just 8 bytes is not coded, so its failure leaves the coder as it was.
        if (!outcome.empty() && wire.size() > 8) {
            ASSERT_TRUE(decoder.IsBroken());
        }
    }
    EXPECT_GT(failed, 19000);
}

TEST(MiddleFilter, TheKeyPacketCarriesTwoHundredFiftySixPlainBytes) {
    // The length 0x0108 is 264, 8 header bytes and 256 key bytes, and the id FF FF is 65535.
    Bytes wire = {0x08, 0x01, 0xDE, 0xAD, 0xBE, 0xEF, 0xFF, 0xFF};
    // Since 7 is odd, i * 7 gives each byte value once in 256 steps, so a key byte in the wrong
    // place shows.
    for (int i = 0; i < 256; ++i) wire.push_back(static_cast<std::uint8_t>(i * 7));
    auto in = received(wire);
    EXPECT_EQ(in->header.RPCID, MiddleFilter::kKeyPacketRpcId);
    MiddleFilter::KeyData key{};
    MiddleFilter::ReadKeyPacket(*in, key);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(key[static_cast<std::size_t>(i)], static_cast<std::uint8_t>(i * 7));
    // One byte short.
    wire.pop_back();
    // The length becomes 0x0107, or 263, and agrees with the shortened frame. So received()
    // accepts it, and the error comes from reading the key.
    wire[0] = 0x07;
    auto cut = received(wire);
    try {
        MiddleFilter::ReadKeyPacket(*cut, key);
        ADD_FAILURE() << "no error";
    } catch (const HostError& e) {
        EXPECT_EQ(e.message(), u"read past the end of the frame.RPCID:65535");
    }
}

TEST(MiddleFilter, TheSendChainRefusesFramesItCannotSend) {
    AHuffman coder;
    auto b = loginRequest(RPCContext());
    MiddleFilter::EncodeFrame(*b, coder, 0);
    const Bytes once = frameBytes(*b);
    // Gives the error text, or an empty string when the frame was encoded. It uses the same coder
    // each time, which the last check on `coder` relies on.
    const auto failure = [&](PacketBuff& frame) {
        try {
            MiddleFilter::EncodeFrame(frame, coder, 0);
        } catch (const HostError& e) {
            return std::u16string(e.message());
        }
        return std::u16string();
    };
    EXPECT_EQ(failure(*b), u"frame is already encoded,RPCID=2880");
    // The refusal leaves the coded frame as it was, still fit to send.
    EXPECT_EQ(frameBytes(*b), once);
    auto unstamped = PacketBuff::CreateInstance();
    // Without WritePackSize the length field is still 0 while the frame has 22 bytes.
    unstamped->WritePackHeader(2328, RPCContext());
    EXPECT_EQ(failure(*unstamped), u"frame length field differs from the frame's size,RPCID=2328");
    PacketBuff tiny(6);
    tiny.SetSize(6);
    // Six bytes have no room for the RPC id, so it is set on the header record, where the error
    // text takes it from.
    tiny.header.RPCID = 1;
    EXPECT_EQ(failure(tiny), u"frame shorter than its 8-byte header,RPCID=1");
    // The check value alone has no room either.
    try {
        MiddleFilter::UpdateCRC(tiny);
        ADD_FAILURE() << "no error";
    } catch (const HostError& e) {
        EXPECT_EQ(e.message(), u"frame shorter than its 8-byte header,RPCID=1");
    }
    // These refusals come before the coder is used, so the connection can go on with its next
    // frame.
    EXPECT_FALSE(coder.IsBroken());
    PacketBuff::ReleaseInstance(b);
    PacketBuff::ReleaseInstance(unstamped);
}

TEST(MiddleFilter, AConnectionInstallsAFreshPairOfCoders) {
    MiddleFilter::InstallCoders();
    const auto first = MiddleFilter::Coders();
    // Coders() gives the same pair until InstallCoders is called again.
    EXPECT_EQ(MiddleFilter::Coders(), first);
    auto b = loginRequest(RPCContext());
    MiddleFilter::EncodeFrame(*b, first->compressHuffman, 0);
    // A coded frame moved the first pair on, which makes the zero of the second pair below mean
    // something.
    EXPECT_NE(first->compressHuffman.nyt(), 0);
    MiddleFilter::InstallCoders();
    const auto second = MiddleFilter::Coders();
    // A new connection is a new stream, so it must not go on with the state of the old pair.
    EXPECT_NE(second, first);
    EXPECT_EQ(second->compressHuffman.nyt(), 0);
    EXPECT_EQ(second->decompressHuffman.nyt(), 0);
    PacketBuff::ReleaseInstance(b);
}

}  // namespace
}  // namespace zoka
