// The descrambler of downloaded pictures over any bytes and key. The input is
//
//   1      n, the length of the key text (0 to 15)
//   n      the key text
//   ...    the data
//
// Data without the head comes back unchanged; scrambled data comes back 8
// bytes shorter, and descrambling what was scrambled gives the data back.

#include <vector>

#include "assets/resource_manager.h"
#include "tests/assets/scramble.h"
#include "tests/fuzz/fuzz_support.h"

using namespace zoka;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::size_t keyLength = std::min<std::size_t>(data[0] & 0x0F, size - 1);
    const std::string_view key(reinterpret_cast<const char*>(data + 1), keyLength);
    const auto input = fuzz::bytes(data + 1 + keyLength, size - 1 - keyLength);
    const std::vector<std::uint8_t> out = ResourceManager::Decrypt(input, key);
    const auto head = ResourceManager::FileHead();
    const bool scrambled = input.size() > head.size() && !key.empty() &&
                           std::equal(head.begin(), head.end(), input.begin());
    if (scrambled)
        ZOKA_FUZZ_CHECK(out.size() == input.size() - head.size() - 1);
    else
        ZOKA_FUZZ_CHECK(std::equal(out.begin(), out.end(), input.begin(), input.end()));
    if (!key.empty()) {
        const std::uint8_t start = input.empty() ? 0 : input[0];
        ZOKA_FUZZ_CHECK(ResourceManager::Decrypt(test::scramble(input, start, key), key) ==
                        std::vector<std::uint8_t>(input.begin(), input.end()));
    }
    return 0;
}
