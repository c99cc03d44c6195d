#pragma once
// The codec chain: turns a built frame into its wire form and a received
// wire frame back into a readable frame.
//
// Send (each request once): UpdateCRC, Compress, Encrypt with the RPC id's
// mask. Receive (every frame but the key packet, after its header has been
// read): Decrypt with the mask, Decompress, IsValidCRC, then the context.
//
// The wire form of a frame whose plain size S is 9 or more:
//   bytes 0..1    u16 wire size, C + 10 for C code bytes
//   bytes 2..5    u32 CRC-32 of the plain bytes 6..S-1
//   bytes 6..7    u16 RPC id
//   bytes 8..9    u16 plain size S
//   bytes 10..    the adaptive Huffman code of the plain bytes 8..S-1
// With a non-zero mask, bytes 8 to the end are enciphered; bytes 0..7 never
// are. A frame of 8 bytes is sent as it is, with its check value.
//
// Each direction of a connection is one adaptive stream: the coders see
// every frame of their direction in order. A frame that fails after its
// coder has seen it (cut short, a bad code, a wrong check value) leaves the
// coder out of step with the server for good, so the coder is marked
// broken and every later frame of that direction fails at once with a
// clear error; a new connection brings new coders.

#include <array>
#include <cstdint>
#include <memory>

#include "codec/ahuffman.h"
#include "codec/packet_buff.h"

namespace zoka {

// The coders of one connection: frames sent, frames received.
struct CoderPair {
    AHuffman compressHuffman;
    AHuffman decompressHuffman;
};

class MiddleFilter {
public:
    // The frame's first 8 bytes (size, check value, RPC id) are never
    // compressed or enciphered.
    static constexpr std::uint16_t BUFFER_OVERHEAD_SIZE = PacketBuff::kHeaderEnd;
    // The key packet: its 256 key bytes follow the header, plain.
    static constexpr std::uint16_t kKeyPacketRpcId = 0xFFFF;
    static constexpr std::size_t kKeySize = 256;
    using KeyData = std::array<std::uint8_t, kKeySize>;

    // ---- The steps.
    // The CRC-32 of bytes 6..size-1 into the header and bytes 2..5.
    static void UpdateCRC(PacketBuff& packetBuff);
    // Codes bytes 8.. (frames of 9 bytes or more); fails with
    // "Encode failed,RPCID=<id>" when the coder does.
    static void Compress(PacketBuff& packetBuff, AHuffman& coder);
    // Bytes 8.. through the frame cipher; nothing for mask 0 or a frame
    // under 9 bytes.
    static void Encrypt(PacketBuff& packetBuff, std::uint32_t secret);
    static void Decrypt(PacketBuff& packetBuff, std::uint32_t secret);
    // Expands bytes 10.. into the plain frame (frames over 8 bytes); fails
    // with "Warning R0004:Decode failed,RPCID=<id>".
    static void Decompress(PacketBuff& packetBuff, AHuffman& coder);
    // Whether the CRC-32 of bytes 6..size-1 is the header's check value.
    static bool IsValidCRC(const PacketBuff& packetBuff);

    // ---- The chains.
    // The send chain on a built request (its length stamped, its encode
    // flag set, at least a header long); clears the encode flag.
    static void EncodeFrame(PacketBuff& packetBuff, AHuffman& coder, std::uint32_t mask);
    // The receive chain on a frame whose header has been read (cursor 8):
    // decipher, expand, check, then read the context, leaving the cursor on
    // the first argument. False when the check value does not hold; a frame
    // that cannot be deciphered, expanded or read fails with an error.
    [[nodiscard]] static bool DecodeFrame(PacketBuff& packetBuff, AHuffman& coder,
                                          std::uint32_t mask);
    // The key bytes of a key packet whose header has been read. Its check
    // value is not part of the coded stream and is not checked.
    static void ReadKeyPacket(PacketBuff& packetBuff, KeyData& keyData);

    // ---- The current connection's coders. A connection installs a fresh
    // pair as a whole; each pump takes the current pair at the start of a
    // frame and codes the frame with it, so a pair installed meanwhile
    // takes over from the next frame.
    static void InstallCoders();
    static std::shared_ptr<CoderPair> Coders();
};

// The script face, the static type MiddleFilter.
const HostType& middleFilterType();

}  // namespace zoka
