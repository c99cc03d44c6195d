// The client's picture decoder over real JPEG bytes.

#include "assets/texture_decoder.h"

#include <gtest/gtest.h>

#include "engine/image_codec.h"
#include "engine/log.h"
#include "engine/texture.h"

namespace zoka {
namespace {

// A picture of one even colour as real JPEG bytes; the encoder wants four bytes a pixel.
std::vector<std::uint8_t> jpeg(std::int32_t width, std::int32_t height) {
    const std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height * 4), 200);
    return engine::encodeJpeg(rgba, width, height, 90);
}

TEST(TextureDecoder, MakesANamedClampedTextureOrNone) {
    engine::CaptureLogSink log;
    engine::ScopedLogSink guard(log);
    assets::TextureDecoder decoder;
    Ref<engine::Texture2> t = refCast<engine::Texture2>(decoder.decode(jpeg(3, 2), "__uibgFalse"));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), 3);
    EXPECT_EQ(t->height(), 2);
    EXPECT_EQ(t->name(), "__uibgFalse");
    EXPECT_EQ(t->wrap(), engine::TextureWrap::Clamp);
    // Real JPEG bytes that end halfway. The decoder must give an empty Ref and not a partly filled
    // picture.
    const std::vector<std::uint8_t> cut = [] {
        std::vector<std::uint8_t> b = jpeg(3, 2);
        b.resize(b.size() / 2);
        return b;
    }();
    EXPECT_FALSE(decoder.decode(cut, "x"));
    // Bytes that are no picture at all are refused in the same way, without an exception.
    EXPECT_FALSE(decoder.decode(std::vector<std::uint8_t>{'P', 'I', 'C'}, "x"));
    // One pixel over the side limit.
    EXPECT_FALSE(decoder.decode(jpeg(assets::kMaxPictureSide + 1, 1), "x"));
    // The limit itself is allowed, so this and the line above pin it to the exact pixel.
    EXPECT_TRUE(decoder.decode(jpeg(assets::kMaxPictureSide, 1), "x"));
}

}  // namespace
}  // namespace zoka
