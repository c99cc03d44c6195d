/*
 * Converts clip lengths and template paths to and from the raw bytes stored in a bundle entry,
 * with readers returning nothing for data they cannot accept.
 */
#include "engine/bundle_entries.h"

#include <cmath>
#include <limits>

namespace zoka::engine {

std::vector<std::uint8_t> clipEntry(double lengthSeconds) {
    constexpr double kLargest = std::numeric_limits<std::uint32_t>::max();
    // The value is limited before the cast, because converting a double outside the integer's
    // range is undefined. A length of 1.5 seconds becomes 1500, stored as the bytes DC 05 00 00.
    const double ms = std::isfinite(lengthSeconds) && lengthSeconds > 0
                          ? std::min(std::round(lengthSeconds * 1000.0), kLargest)
                          : 0.0;
    const auto v = static_cast<std::uint32_t>(ms);
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
}

std::optional<double> readClipEntry(std::span<const std::uint8_t> data) {
    if (data.size() != 4) return std::nullopt;
    const std::uint32_t ms = std::uint32_t{data[0]} | std::uint32_t{data[1]} << 8 |
                             std::uint32_t{data[2]} << 16 | std::uint32_t{data[3]} << 24;
    return ms / 1000.0;
}

std::vector<std::uint8_t> templateEntry(std::string_view path) {
    return {path.begin(), path.end()};
}

std::optional<std::string> readTemplateEntry(std::span<const std::uint8_t> data) {
    if (data.empty()) return std::nullopt;
    return std::string(data.begin(), data.end());
}

}  // namespace zoka::engine
