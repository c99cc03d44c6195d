// The block cipher over any key material, step mask and data. The input is
//
//   4      the step mask, little-endian
//   2      the key size, little-endian
//   1      n, the length of the key data
//   n      the key data
//   ...    the data
//
// Expanding the key reads only inside the key data (else an
// argument-out-of-range error); deciphering what was enciphered under any
// mask gives the data back; the data cipher refuses a size beyond its data.

#include <cstring>
#include <vector>

#include "codec/cipher.h"
#include "core/exception.h"
#include "tests/fuzz/fuzz_support.h"

using namespace zoka;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 7) return 0;
    std::uint32_t mask = 0;
    for (int i = 0; i < 4; ++i) mask |= std::uint32_t{data[i]} << (8 * i);
    const auto keySize = static_cast<std::int32_t>(data[4] | data[5] << 8);
    const std::size_t keyLength = std::min<std::size_t>(data[6], size - 7);
    const auto key = fuzz::bytes(data + 7, keyLength);
    const std::vector<std::uint8_t> plain(data + 7 + keyLength, data + size);

    RoundKey roundKey;
    try {
        roundKey = BlockCipher::expandKey(key, keySize);
    } catch (const HostError& e) {
        ZOKA_FUZZ_CHECK(e.is(ErrorKind::ArgumentOutOfRange));
        return 0;
    }
    const BlockCipher cipher(roundKey);
    std::vector<std::uint8_t> text = plain;
    cipher.encrypt(text, mask);
    cipher.decrypt(text, mask);
    ZOKA_FUZZ_CHECK(text == plain);

    // The data cipher's key is the default one; a size past the data is
    // refused, any other deciphers that many bytes of a copy.
    const std::int32_t sizes[] = {keySize, static_cast<std::int32_t>(plain.size()), -keySize};
    for (std::int32_t n : sizes) {
        try {
            const std::vector<std::uint8_t> out = DataCipher::Decrypt(plain, n, mask);
            ZOKA_FUZZ_CHECK(out.size() == plain.size());
            ZOKA_FUZZ_CHECK(n > 0 || out == plain);
        } catch (const HostError& e) {
            ZOKA_FUZZ_CHECK(e.is(ErrorKind::ArgumentOutOfRange) &&
                            static_cast<std::size_t>(n) > plain.size());
        }
    }
    return 0;
}
