#pragma once
// Pictures from and to bytes: PNG and JPEG read through libpng and
// libjpeg-turbo, JPEG written at a quality. Decoding trusts nothing in the
// bytes: a damaged or cut file, a format that is neither, or a picture wider
// or higher than the largest texture gives no picture and the reason, never
// a partial one. Any thread may call these.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zoka::engine {

// Larger sides are refused by textures and by the decoder alike.
inline constexpr std::int32_t kMaxTextureSide = 8192;

struct DecodedImage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    // A PNG with an alpha channel or transparency; JPEGs never have one.
    bool hasAlpha = false;
    // width x height pixels of R, G, B, A bytes, the top row first.
    std::vector<std::uint8_t> rgba;
};

struct ImageResult {
    std::optional<DecodedImage> image;
    // Why there is no picture (empty when there is one).
    std::string error;
};

[[nodiscard]] ImageResult decodeImage(std::span<const std::uint8_t> bytes);

// A baseline JPEG of `rgba` (width x height, top row first, alpha dropped);
// the quality is clamped to 1..100.
[[nodiscard]] std::vector<std::uint8_t> encodeJpeg(std::span<const std::uint8_t> rgba,
                                                   std::int32_t width, std::int32_t height,
                                                   int quality);

}  // namespace zoka::engine
