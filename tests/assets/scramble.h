#pragma once
// The content producer's side of the descrambler, for tests: the head, the
// start offset, then each byte less its key byte.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "assets/resource_manager.h"

namespace zoka::test {

inline std::vector<std::uint8_t> scramble(std::span<const std::uint8_t> plain, std::uint8_t start,
                                          std::string_view keyText) {
    const auto head = ResourceManager::FileHead();
    std::vector<std::uint8_t> out(head.begin(), head.end());
    out.push_back(start);
    std::uint64_t offset = start;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const auto k = static_cast<std::uint8_t>(keyText[(offset + i) % keyText.size()]);
        out.push_back(static_cast<std::uint8_t>(plain[i] - k));
        offset += (i + 1) % 100;
    }
    return out;
}

}  // namespace zoka::test
