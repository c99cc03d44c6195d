#pragma once
// The per-RPC cipher masks: which cipher steps each RPC id's frames pass.
// They are shared with the server (the same mask for the same id in both
// directions), so they are configuration, never constants of the program:
// the client reads them at start from a text file, one RPC id a line:
//
//   # comment                from '#' to the end of the line
//   2880 0x8b3c51f7          RPC id (decimal, 0..65535), blanks, the mask
//                            (decimal, or hexadecimal after "0x")
//
// Blank lines are skipped; an id may appear once. An id that is absent, or
// whose mask is 0, is sent and received plain. samples/rpc_masks.txt holds
// test values of our own.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace zoka {

using RpcMaskTable = std::unordered_map<std::uint16_t, std::uint32_t>;

struct RpcMaskFile {
    RpcMaskTable masks;
    // Empty when the file was read whole; otherwise what is wrong and on
    // which line, and `masks` is empty: a half-read table would send some
    // frames with the wrong cipher.
    std::string error;

    bool ok() const noexcept { return error.empty(); }
};

[[nodiscard]] RpcMaskFile parseRpcMasks(std::string_view text);
// Reads and parses the file; a file that cannot be read is an error too.
[[nodiscard]] RpcMaskFile loadRpcMasks(const std::string& path);

}  // namespace zoka
