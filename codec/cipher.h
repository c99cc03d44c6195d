#pragma once
// The packet cipher: the round functions of AES (FIPS-197) with a round
// structure of its own. Which steps run on a block is chosen by a 32-bit step
// mask: for step group k = 0..7, bit 4k selects SubBytes, bit 4k+1 ShiftRows,
// bit 4k+2 MixColumns and bit 4k+3 a key addition. Blocks are 16 bytes,
// independent of each other; a shorter last block gets only the byte-wise
// steps (key additions and substitutions).
//
// The state of a full block is filled row by row: byte 4r+c is row r,
// column c. Only the first 16 bytes of the 240-byte round key are ever set,
// so a key addition of round 1 or higher leaves the data unchanged; that is
// the wire format the server speaks, not an accident to repair.
//
// BlockCipher is the algorithm with one round key. NetCipher (frames) and
// DataCipher (the rename-table asset) are the two process-wide users, each
// with its own round key; both start from the default key material.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/object.h"

namespace zoka {

inline constexpr int AES_ROUNDKEY_blockSize = 240;
inline constexpr int AES_CODE_MAX = 256;
inline constexpr int AES_KEY_SIZE = 16;
inline constexpr int AES_COLUMNS = 4;
inline constexpr int AES_ROUND_COUNT = 3;
inline constexpr int AES_BLOCK_SIZE = 16;

// The number of key additions after round 0 that `mask` selects: its set
// bits among 3, 7, ..., 31.
int AES_ROUND_NUM(std::uint32_t mask) noexcept;

using RoundKey = std::array<std::uint8_t, AES_ROUNDKEY_blockSize>;

class BlockCipher {
public:
    // Expanded from the default key material.
    BlockCipher();
    explicit BlockCipher(const RoundKey& key) : roundKey_(key) {}

    // The round key of `keyData` under `keySize`: j starts at keyData[0]; for
    // i = 0..15 the key byte i is j ^ keyData[j] and j moves to
    // (i + that byte) mod keySize (no modulo when keySize is 0). A read
    // outside keyData is refused with an argument-out-of-range error.
    static RoundKey expandKey(std::span<const std::uint8_t> keyData, std::int32_t keySize);

    void encrypt(std::span<std::uint8_t> data, std::uint32_t mask) const;
    void decrypt(std::span<std::uint8_t> data, std::uint32_t mask) const;
    const RoundKey& roundKey() const noexcept { return roundKey_; }

    // The round steps on one block (at most 16 bytes), as FIPS-197 defines
    // them on its state; the row and column permutations need a full block.
    void AddRoundKey(std::span<std::uint8_t> block, int round) const noexcept;
    static void SubBytes(std::span<std::uint8_t> block) noexcept;
    static void InvSubBytes(std::span<std::uint8_t> block) noexcept;
    static void ShiftRows(std::span<std::uint8_t, AES_BLOCK_SIZE> block) noexcept;
    static void InvShiftRows(std::span<std::uint8_t, AES_BLOCK_SIZE> block) noexcept;
    static void MixColumns(std::span<std::uint8_t, AES_BLOCK_SIZE> block) noexcept;
    static void InvMixColumns(std::span<std::uint8_t, AES_BLOCK_SIZE> block) noexcept;

private:
    RoundKey roundKey_;
};

// The 256 bytes from which both ciphers expand their first round key: the
// setting ZOKA_CIPHER_KEY (512 hexadecimal digits), read on first use, else
// a built-in default. They must equal the material the server and the asset
// tools use; a malformed setting keeps the default (the shell's settings
// warn about it, shell/client_settings.h).
std::span<const std::uint8_t> defaultKeyMaterial();

// Reads the material from its setting: 512 hexadecimal digits. Anything else
// gives no value, and the caller keeps the built-in default.
std::optional<std::vector<std::uint8_t>> parseKeyMaterial(std::string_view hex);

// The frame cipher. The decode thread replaces its key when a key packet
// arrives while the main thread may be enciphering, so a frame takes a copy
// of the whole key under the lock and is enciphered wholly with the old or
// wholly with the new key.
class NetCipher {
public:
    static std::int32_t KeyExpansion(std::span<const std::uint8_t> keyData, std::uint16_t keySize);
    static void Encrypt(std::span<std::uint8_t> data, std::uint16_t size, std::uint32_t mask);
    static void Decrypt(std::span<std::uint8_t> data, std::uint16_t size, std::uint32_t mask);
};

// The data cipher: deciphers a copy, never enciphers. Its key is expanded
// from the default key material at first use; nothing in the client expands
// another, but scripts may.
class DataCipher {
public:
    static std::int32_t KeyExpansion(std::span<const std::uint8_t> keyData, std::int32_t keySize);
    // A copy of `data` whose first `size` bytes are deciphered; a size of 0
    // or less gives the plain copy. A size beyond the data is refused with an
    // argument-out-of-range error rather than read past the end.
    static std::vector<std::uint8_t> Decrypt(std::span<const std::uint8_t> data, std::int32_t size,
                                             std::uint32_t mask);
};

// The script faces, the static types Orvask.Math.NetCipher and
// Orvask.Math.DataCipher.
const HostType& netCipherType();
const HostType& dataCipherType();

}  // namespace zoka
