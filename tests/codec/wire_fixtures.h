#pragma once
// Frames of the wire-vector tests, shared with the fuzz seeds: the
// game-server login and the server-time request on one connection whose key
// packet carries a fixed sequence of bytes.

#include <cstdint>
#include <string_view>
#include <vector>

#include "codec/packet_buff.h"

namespace zoka::test {

// The bytes of a fixed linear congruential sequence.
inline std::vector<std::uint8_t> lcgBytes(std::uint32_t seed, std::size_t n) {
    std::vector<std::uint8_t> out(n);
    for (auto& b : out) {
        seed = (seed * 1103515245u + 12345u) & 0x7FFFFFFFu;
        b = static_cast<std::uint8_t>(seed >> 16);
    }
    return out;
}

// The key packet's 256 bytes are lcgBytes(kServerKeySeed, 256).
inline constexpr std::uint32_t kServerKeySeed = 2026;
// Our own test masks.
inline constexpr std::uint16_t kLoginRpcId = 2880;
inline constexpr std::uint32_t kLoginMask = 0x5A3C1F7Bu;
inline constexpr std::uint16_t kServerTimeRpcId = 2802;
inline constexpr std::uint32_t kServerTimeMask = 0x88u;

// The login request, 165 bytes, its length stamped.
inline void buildLoginRequest(PacketBuff& b, const RPCContext& shared) {
    using namespace std::literals;
    b.WritePackHeader(kLoginRpcId, shared);
    b.Write(std::uint32_t{0x0100007F});
    b.Write(u"A_3_10001"sv);
    b.Write(u"token-6f1c2a9e-\u4e2d\u6587"sv);
    b.Write(false);
    b.Write(std::int32_t{60});
    b.Write(std::int32_t{7});
    b.Write(u"2b6e1c54-9a0f-4d7e-8c31-55d0a1f3e9b2"sv);
    b.WritePackSize();
}

// The server-time request: the header and the context alone.
inline void buildServerTimeRequest(PacketBuff& b, const RPCContext& shared) {
    b.WritePackHeader(kServerTimeRpcId, shared);
    b.WritePackSize();
}

}  // namespace zoka::test
