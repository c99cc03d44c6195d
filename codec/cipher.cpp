/*
 * Ciphers byte buffers in place with AES round steps, running only those that a 32-bit mask
 * switches on. Key material comes from the environment or a generated default, is condensed into a
 * round key, and is kept in one of two lock-guarded process-wide slots, one for NetCipher and one
 * for DataCipher. A call checks its size, copies the slot's cipher out, and walks the data in
 * blocks. Decryption needs the key and mask used for encryption, since it replays the same steps
 * backwards. The last part exposes both ciphers to scripts through byte arrays.
 */
#include "codec/cipher.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <mutex>

#include "codec/messages.h"
#include "core/array.h"
#include "core/binder.h"
#include "core/exception.h"

namespace zoka {
namespace {

using Table = std::array<std::uint8_t, 256>;

// FIPS-197 figure 7.
constexpr Table kSbox = {
    0x63, 0x7c, 0x77, 0x7b, 0xf2, 0x6b, 0x6f, 0xc5, 0x30, 0x01, 0x67, 0x2b, 0xfe, 0xd7, 0xab, 0x76,
    0xca, 0x82, 0xc9, 0x7d, 0xfa, 0x59, 0x47, 0xf0, 0xad, 0xd4, 0xa2, 0xaf, 0x9c, 0xa4, 0x72, 0xc0,
    0xb7, 0xfd, 0x93, 0x26, 0x36, 0x3f, 0xf7, 0xcc, 0x34, 0xa5, 0xe5, 0xf1, 0x71, 0xd8, 0x31, 0x15,
    0x04, 0xc7, 0x23, 0xc3, 0x18, 0x96, 0x05, 0x9a, 0x07, 0x12, 0x80, 0xe2, 0xeb, 0x27, 0xb2, 0x75,
    0x09, 0x83, 0x2c, 0x1a, 0x1b, 0x6e, 0x5a, 0xa0, 0x52, 0x3b, 0xd6, 0xb3, 0x29, 0xe3, 0x2f, 0x84,
    0x53, 0xd1, 0x00, 0xed, 0x20, 0xfc, 0xb1, 0x5b, 0x6a, 0xcb, 0xbe, 0x39, 0x4a, 0x4c, 0x58, 0xcf,
    0xd0, 0xef, 0xaa, 0xfb, 0x43, 0x4d, 0x33, 0x85, 0x45, 0xf9, 0x02, 0x7f, 0x50, 0x3c, 0x9f, 0xa8,
    0x51, 0xa3, 0x40, 0x8f, 0x92, 0x9d, 0x38, 0xf5, 0xbc, 0xb6, 0xda, 0x21, 0x10, 0xff, 0xf3, 0xd2,
    0xcd, 0x0c, 0x13, 0xec, 0x5f, 0x97, 0x44, 0x17, 0xc4, 0xa7, 0x7e, 0x3d, 0x64, 0x5d, 0x19, 0x73,
    0x60, 0x81, 0x4f, 0xdc, 0x22, 0x2a, 0x90, 0x88, 0x46, 0xee, 0xb8, 0x14, 0xde, 0x5e, 0x0b, 0xdb,
    0xe0, 0x32, 0x3a, 0x0a, 0x49, 0x06, 0x24, 0x5c, 0xc2, 0xd3, 0xac, 0x62, 0x91, 0x95, 0xe4, 0x79,
    0xe7, 0xc8, 0x37, 0x6d, 0x8d, 0xd5, 0x4e, 0xa9, 0x6c, 0x56, 0xf4, 0xea, 0x65, 0x7a, 0xae, 0x08,
    0xba, 0x78, 0x25, 0x2e, 0x1c, 0xa6, 0xb4, 0xc6, 0xe8, 0xdd, 0x74, 0x1f, 0x4b, 0xbd, 0x8b, 0x8a,
    0x70, 0x3e, 0xb5, 0x66, 0x48, 0x03, 0xf6, 0x0e, 0x61, 0x35, 0x57, 0xb9, 0x86, 0xc1, 0x1d, 0x9e,
    0xe1, 0xf8, 0x98, 0x11, 0x69, 0xd9, 0x8e, 0x94, 0x9b, 0x1e, 0x87, 0xe9, 0xce, 0x55, 0x28, 0xdf,
    0x8c, 0xa1, 0x89, 0x0d, 0xbf, 0xe6, 0x42, 0x68, 0x41, 0x99, 0x2d, 0x0f, 0xb0, 0x54, 0xbb, 0x16,
};

// Works only because the table is a permutation: each value is hit once, so no entry keeps its
// initial 0 by omission. For example kSbox[0] is 0x63, so the result holds 0 at 0x63.
constexpr Table inverseOf(const Table& t) {
    Table r{};
    for (int i = 0; i < 256; ++i) r[t[static_cast<std::size_t>(i)]] = static_cast<std::uint8_t>(i);
    return r;
}
constexpr Table kRsbox = inverseOf(kSbox);

// Multiplication by 2 in GF(2^8) with the FIPS-197 polynomial.
constexpr std::uint8_t xtime(std::uint8_t x) {
    // The shift is done in int, so a carry lands in bit 8 and the cast drops it; 0x80 becomes
    // 0x100 ^ 0x1b, stored as 0x1b.
    return static_cast<std::uint8_t>((x << 1) ^ ((x & 0x80) ? 0x1b : 0x00));
}

// Products of every byte with `factor`, built from doublings as the cipher's
// own tables are (9x = x ^ 8x, 11x = x ^ 2x ^ 8x, ...).
constexpr Table productTable(std::uint8_t factor) {
    Table r{};
    for (int i = 0; i < 256; ++i) {
        std::uint8_t x = static_cast<std::uint8_t>(i);
        std::uint8_t product = 0;
        // `bit` wraps to 0 after 0x80, so the test against 0 is what ends the loop for factors of
        // 0x80 and above. With factor 3 and x = 0x80 the product is 0x80 ^ 0x1b = 0x9b.
        for (std::uint8_t bit = 1; bit != 0 && bit <= factor;
             bit = static_cast<std::uint8_t>(bit << 1)) {
            if (factor & bit) product ^= x;
            x = xtime(x);
        }
        r[static_cast<std::size_t>(i)] = product;
    }
    return r;
}
constexpr Table kX02 = productTable(0x02);
constexpr Table kX03 = productTable(0x03);
constexpr Table kX09 = productTable(0x09);
constexpr Table kX0b = productTable(0x0b);
constexpr Table kX0d = productTable(0x0d);
constexpr Table kX0e = productTable(0x0e);
// FIPS-197 section 4.2: {57} x {13} = {fe}.
static_assert(productTable(0x13)[0x57] == 0xfe);

// Our own default material: bytes of a fixed xorshift sequence. A deployment
// that talks to a real server sets ZOKA_CIPHER_KEY to the server's material.
constexpr std::array<std::uint8_t, 256> builtInMaterial() {
    std::array<std::uint8_t, 256> m{};
    std::uint32_t s = 0x5a17c3e9u;
    for (auto& b : m) {
        // The state must never be 0, because these shifts and XORs would then yield 0 forever.
        // Changing a shift, their order or the seed changes the default key on this side only.
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        b = static_cast<std::uint8_t>(s >> 24);
    }
    return m;
}
constexpr std::array<std::uint8_t, 256> kBuiltInMaterial = builtInMaterial();

using Block = std::span<std::uint8_t>;
using FullBlock = std::span<std::uint8_t, AES_BLOCK_SIZE>;

void substitute(Block b, const Table& box) {
    for (std::uint8_t& x : b) x = box[x];
}

// Row r (bytes 4r..4r+3) rotates left by r positions; `inverse` rotates right.
void shiftRows(FullBlock b, bool inverse) {
    for (std::size_t r = 1; r < 4; ++r) {
        // The row is copied first because the writes below would overwrite bytes still to be read.
        // For r = 1, column 0 takes old column 1 going forward and old column 3 going back; adding
        // 4 keeps the unsigned subtraction from wrapping.
        std::uint8_t row[4];
        for (std::size_t c = 0; c < 4; ++c) row[c] = b[4 * r + c];
        for (std::size_t c = 0; c < 4; ++c) {
            const std::size_t from = inverse ? (c + 4 - r) % 4 : (c + r) % 4;
            b[4 * r + c] = row[from];
        }
    }
}

bool selected(std::uint32_t mask, int group, int step) {
    return (mask >> (4 * group + step)) & 1u;
}

// `round` counts the key additions made, not the groups passed: mask 0x80000008 uses round 1 in
// group 0 and round 2 in group 7. The addition of round 0 happens whatever the mask says, even for
// mask 0.
void encryptBlock(Block b, const BlockCipher& cipher, std::uint32_t mask) {
    const bool full = b.size() == AES_BLOCK_SIZE;
    cipher.AddRoundKey(b, 0);
    int round = 1;
    for (int k = 0; k < 8; ++k) {
        if (selected(mask, k, 0)) BlockCipher::SubBytes(b);
        if (selected(mask, k, 1) && full) BlockCipher::ShiftRows(b.first<AES_BLOCK_SIZE>());
        if (selected(mask, k, 2) && full) BlockCipher::MixColumns(b.first<AES_BLOCK_SIZE>());
        if (selected(mask, k, 3)) cipher.AddRoundKey(b, round++);
    }
}

// Undoes encryptBlock by reversing both the groups and the steps inside each. The same `full` test
// skips the same steps on a short block, so the two functions must change together.
void decryptBlock(Block b, const BlockCipher& cipher, std::uint32_t mask) {
    const bool full = b.size() == AES_BLOCK_SIZE;
    // Starts at the last round number that encryption reached and counts down; mask 0x80000008
    // gives 2, then 1, which leaves round 0 for the final addition.
    int round = AES_ROUND_NUM(mask);
    for (int k = 7; k >= 0; --k) {
        if (selected(mask, k, 3)) cipher.AddRoundKey(b, round--);
        if (selected(mask, k, 2) && full) BlockCipher::InvMixColumns(b.first<AES_BLOCK_SIZE>());
        if (selected(mask, k, 1) && full) BlockCipher::InvShiftRows(b.first<AES_BLOCK_SIZE>());
        if (selected(mask, k, 0)) BlockCipher::InvSubBytes(b);
    }
    cipher.AddRoundKey(b, 0);
}

// Cuts 35 bytes into blocks of 16, 16 and 3; empty data runs no step at all.
template <class BlockStep>
void forEachBlock(std::span<std::uint8_t> data, BlockStep step) {
    for (std::size_t start = 0; start < data.size(); start += AES_BLOCK_SIZE)
        step(data.subspan(start, std::min<std::size_t>(AES_BLOCK_SIZE, data.size() - start)));
}

// The check has to come before first(), whose behavior is undefined for a count beyond the span. A
// size equal to the data is accepted.
std::span<std::uint8_t> checkedPrefix(std::span<std::uint8_t> data, std::size_t size) {
    if (size > data.size())
        throwArgumentError(ErrorKind::ArgumentOutOfRange, net::msg::kCipherSizeTooLarge, u"size");
    return data.first(size);
}

// One process-wide round key behind a lock: a call copies it out and works
// on the copy, so a key replaced meanwhile never mixes with the old one.
class SharedKey {
public:
    // The return value is copied before the lock is released, so the ciphering itself runs without
    // holding the mutex.
    BlockCipher get() {
        std::lock_guard lock(mutex_);
        return cipher_;
    }
    void set(const RoundKey& key) {
        std::lock_guard lock(mutex_);
        cipher_ = BlockCipher(key);
    }

private:
    std::mutex mutex_;
    BlockCipher cipher_;
};

// Built on the first call, with initialization that the language makes thread-safe; that
// construction also expands the default key material.
SharedKey& netKey() {
    static SharedKey key;
    return key;
}

SharedKey& dataKey() {
    static SharedKey key;
    return key;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// An unset, empty or malformed setting ends in the same built-in bytes, without an error from
// here, so callers can rely on 256 bytes in every case.
std::vector<std::uint8_t> materialFromSetting() {
    const char* text = std::getenv("ZOKA_CIPHER_KEY");
    if (text == nullptr || *text == '\0')
        return std::vector<std::uint8_t>(kBuiltInMaterial.begin(), kBuiltInMaterial.end());
    if (auto parsed = parseKeyMaterial(text)) return *parsed;
    return std::vector<std::uint8_t>(kBuiltInMaterial.begin(), kBuiltInMaterial.end());
}

}  // namespace

int AES_ROUND_NUM(std::uint32_t mask) noexcept {
    // The constant keeps the top bit of each nibble, so the result lies in 0..8; mask 0xFF gives
    // 2.
    return std::popcount(mask & 0x88888888u);
}

std::optional<std::vector<std::uint8_t>> parseKeyMaterial(std::string_view hex) {
    // The exact length check keeps the indexing below in range, and leaves no room for a prefix or
    // separators. Digits of either case pass: "7F" and "7f" both give 7 * 16 + 15 = 127.
    if (hex.size() != 2 * AES_CODE_MAX) return std::nullopt;
    std::vector<std::uint8_t> bytes(AES_CODE_MAX);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const int hi = hexDigit(hex[2 * i]), lo = hexDigit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return bytes;
}

std::span<const std::uint8_t> defaultKeyMaterial() {
    // The setting is read once, so later changes to the environment have no effect, and the
    // returned span stays valid because the vector is static.
    static const std::vector<std::uint8_t> material = materialFromSetting();
    return material;
}

// Cannot fail on a range check: the material has 256 bytes, the first index is a byte value, and
// later ones are taken modulo 256.
BlockCipher::BlockCipher() : roundKey_(expandKey(defaultKeyMaterial(), AES_CODE_MAX)) {}

// With keyData {1, 2, 3, 4} and keySize 4, j starts at 1, byte 0 is 1 ^ 2 = 3 and j becomes 3;
// byte 1 is 3 ^ 4 = 7 and j becomes (1 + 7) % 4 = 0. The starting j is not reduced by keySize, so
// a first byte at or beyond the data's length is refused, as is empty data.
RoundKey BlockCipher::expandKey(std::span<const std::uint8_t> keyData, std::int32_t keySize) {
    auto read = [&](std::int64_t index) {
        if (index < 0 || static_cast<std::uint64_t>(index) >= keyData.size())
            throwArgumentError(ErrorKind::ArgumentOutOfRange, net::msg::kKeyReadOutside,
                               u"keyData");
        return keyData[static_cast<std::size_t>(index)];
    };
    RoundKey key{};
    std::int64_t j = read(0);
    for (std::int64_t i = 0; i < AES_KEY_SIZE; ++i) {
        const std::uint8_t k = static_cast<std::uint8_t>(j ^ read(j));
        key[static_cast<std::size_t>(i)] = k;
        // The test for 0 avoids a division by zero; without the modulo j can reach 15 + 255 = 270,
        // which is why j is wider than a byte and each read is checked.
        j = keySize == 0 ? i + k : (i + k) % keySize;
    }
    return key;
}

void BlockCipher::encrypt(std::span<std::uint8_t> data, std::uint32_t mask) const {
    forEachBlock(data, [&](Block b) { encryptBlock(b, *this, mask); });
}

void BlockCipher::decrypt(std::span<std::uint8_t> data, std::uint32_t mask) const {
    forEachBlock(data, [&](Block b) { decryptBlock(b, *this, mask); });
}

// XOR is its own inverse, so both directions share this step. The index stays inside the 240 bytes
// for rounds 0..14 with blocks of at most 16; the mask leads to round 8 at most.
void BlockCipher::AddRoundKey(std::span<std::uint8_t> block, int round) const noexcept {
    const std::size_t base = static_cast<std::size_t>(AES_BLOCK_SIZE * round);
    for (std::size_t i = 0; i < block.size(); ++i) block[i] ^= roundKey_[base + i];
}

void BlockCipher::SubBytes(std::span<std::uint8_t> block) noexcept {
    substitute(block, kSbox);
}

void BlockCipher::InvSubBytes(std::span<std::uint8_t> block) noexcept {
    substitute(block, kRsbox);
}

void BlockCipher::ShiftRows(std::span<std::uint8_t, AES_BLOCK_SIZE> block) noexcept {
    shiftRows(block, false);
}

void BlockCipher::InvShiftRows(std::span<std::uint8_t, AES_BLOCK_SIZE> block) noexcept {
    shiftRows(block, true);
}

// Column c is bytes c, c+4, c+8, c+12.
void BlockCipher::MixColumns(std::span<std::uint8_t, AES_BLOCK_SIZE> b) noexcept {
    for (std::size_t c = 0; c < 4; ++c) {
        // All four old values are saved first, because each output byte depends on the whole
        // column. The column db 13 53 45 (hex) gives a first byte of ad ^ 35 ^ 53 ^ 45 = 8e.
        const std::uint8_t s0 = b[c], s1 = b[c + 4], s2 = b[c + 8], s3 = b[c + 12];
        b[c] = kX02[s0] ^ kX03[s1] ^ s2 ^ s3;
        b[c + 4] = s0 ^ kX02[s1] ^ kX03[s2] ^ s3;
        b[c + 8] = s0 ^ s1 ^ kX02[s2] ^ kX03[s3];
        b[c + 12] = kX03[s0] ^ s1 ^ s2 ^ kX02[s3];
    }
}

// Multiplies by the inverse of the MixColumns matrix, so the column 8e 4d a1 bc (hex) turns back
// into db 13 53 45.
void BlockCipher::InvMixColumns(std::span<std::uint8_t, AES_BLOCK_SIZE> b) noexcept {
    for (std::size_t c = 0; c < 4; ++c) {
        const std::uint8_t s0 = b[c], s1 = b[c + 4], s2 = b[c + 8], s3 = b[c + 12];
        b[c] = kX0e[s0] ^ kX0b[s1] ^ kX0d[s2] ^ kX09[s3];
        b[c + 4] = kX09[s0] ^ kX0e[s1] ^ kX0b[s2] ^ kX0d[s3];
        b[c + 8] = kX0d[s0] ^ kX09[s1] ^ kX0e[s2] ^ kX0b[s3];
        b[c + 12] = kX0b[s0] ^ kX0d[s1] ^ kX09[s2] ^ kX0e[s3];
    }
}

// Expansion finishes before the slot is locked and written, so a refused key throws and leaves the
// previous one in use. The result is 0 whenever the call returns.
std::int32_t NetCipher::KeyExpansion(std::span<const std::uint8_t> keyData, std::uint16_t keySize) {
    netKey().set(BlockCipher::expandKey(keyData, keySize));
    return 0;
}

// Bytes after `size` stay as they are, and the 16-bit size limits one call to 65535 bytes.
void NetCipher::Encrypt(std::span<std::uint8_t> data, std::uint16_t size, std::uint32_t mask) {
    netKey().get().encrypt(checkedPrefix(data, size), mask);
}

void NetCipher::Decrypt(std::span<std::uint8_t> data, std::uint16_t size, std::uint32_t mask) {
    netKey().get().decrypt(checkedPrefix(data, size), mask);
}

std::int32_t DataCipher::KeyExpansion(std::span<const std::uint8_t> keyData, std::int32_t keySize) {
    dataKey().set(BlockCipher::expandKey(keyData, keySize));
    return 0;
}

std::vector<std::uint8_t> DataCipher::Decrypt(std::span<const std::uint8_t> data, std::int32_t size,
                                              std::uint32_t mask) {
    std::vector<std::uint8_t> copy(data.begin(), data.end());
    // The sign is tested before the cast, since a negative size would turn into a huge unsigned
    // one and be refused instead of giving the plain copy.
    if (size > 0)
        dataKey().get().decrypt(checkedPrefix(copy, static_cast<std::size_t>(size)), mask);
    return copy;
}

namespace {

// A cipher of the connection over the first `size` bytes of a byte[], in place.
template <auto cipher>
void inPlace(const Ref<Array>& data, std::uint16_t size, std::uint32_t mask) {
    // The cipher works on a separate vector, so if it throws on a size beyond the data, the
    // script's array has not been changed.
    std::vector<std::uint8_t> bytes = bytesOf(data);
    cipher(bytes, size, mask);
    storeBytes(*data, bytes);
}

}  // namespace

const HostType& netCipherType() {
    static const HostType type = describe<Object>(
        u"Orvask.Math", u"NetCipher",
        [](TypeBuilder<Object>& b) {
            b.staticMethod(u"KeyExpansion",
                           [](const Ref<Array>& keyData, std::uint16_t keySize) {
                               return NetCipher::KeyExpansion(bytesOf(keyData), keySize);
                           })
                .args(u"keyData", u"keySize")
                .staticMethod(u"Encrypt", &inPlace<&NetCipher::Encrypt>)
                .args(u"data", u"size", u"mask")
                .staticMethod(u"Decrypt", &inPlace<&NetCipher::Decrypt>)
                .args(u"data", u"size", u"mask");
        },
        TypeFlags::Abstract);
    return type;
}

// Unlike the in-place NetCipher methods, Decrypt here hands the script a new array and leaves its
// argument alone.
const HostType& dataCipherType() {
    static const HostType type = describe<Object>(
        u"Orvask.Math", u"DataCipher",
        [](TypeBuilder<Object>& b) {
            b.staticMethod(u"KeyExpansion",
                           [](const Ref<Array>& keyData, std::int32_t keySize) {
                               return DataCipher::KeyExpansion(bytesOf(keyData), keySize);
                           })
                .args(u"keyData", u"keySize")
                .staticMethod(u"Decrypt",
                              [](const Ref<Array>& data, std::int32_t size, std::uint32_t mask) {
                                  return byteArray(DataCipher::Decrypt(bytesOf(data), size, mask));
                              })
                .args(u"data", u"size", u"mask");
        },
        TypeFlags::Abstract);
    return type;
}

ZOKA_DESCRIBE_AT_START(netCipherType())
ZOKA_DESCRIBE_AT_START(dataCipherType())

}  // namespace zoka
