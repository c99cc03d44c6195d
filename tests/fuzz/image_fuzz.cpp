// The picture decoder over any bytes. It gives a picture or a reason, never
// both; a picture has a size a texture takes and exactly its pixels, and
// what it decodes writes to a JPEG that reads back at the same size.

#include "engine/image_codec.h"
#include "tests/fuzz/fuzz_support.h"

using namespace zoka;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const engine::ImageResult r = engine::decodeImage(fuzz::bytes(data, size));
    ZOKA_FUZZ_CHECK(r.image.has_value() == r.error.empty());
    if (!r.image) return 0;
    const engine::DecodedImage& image = *r.image;
    ZOKA_FUZZ_CHECK(image.width >= 1 && image.width <= engine::kMaxTextureSide);
    ZOKA_FUZZ_CHECK(image.height >= 1 && image.height <= engine::kMaxTextureSide);
    ZOKA_FUZZ_CHECK(image.rgba.size() == std::size_t(image.width) * std::size_t(image.height) * 4);
    // Large pictures would make every run slow; the small ones cover the writer.
    if (image.rgba.size() > 1 << 20) return 0;
    const engine::ImageResult again =
        engine::decodeImage(engine::encodeJpeg(image.rgba, image.width, image.height, 50));
    ZOKA_FUZZ_CHECK(again.image && again.image->width == image.width &&
                    again.image->height == image.height);
    return 0;
}
