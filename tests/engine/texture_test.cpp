// Textures as data: sizes, pixels by the wrap mode, the two formats,
// destruction, and reads of the screen.

#include <gtest/gtest.h>

#include "core/exception.h"
#include "engine/log.h"
#include "engine/messages.h"
#include "engine/render.h"
#include "engine/screen.h"
#include "engine/screen_capture.h"
#include "engine/texture.h"

namespace zoka::engine {
namespace {

// The width is checked first, so the last pair, where both sides are bad, is reported as "width".
// Its area of 2^60 pixels does not fit in 32 bits, so the sides have to be checked before they are
// multiplied.
TEST(Texture, ASideOfZeroOrBeyond8192IsAClearFailure) {
    const struct {
        std::int32_t width, height;
        std::u16string_view param;
    } bad[] = {{0, 1, u"width"},    {1, 0, u"height"},    {-4, 4, u"width"},
               {8193, 1, u"width"}, {1, 8193, u"height"}, {1 << 30, 1 << 30, u"width"}};
    for (const auto& c : bad) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        // The exception is caught by hand because its kind and message are checked. ADD_FAILURE
        // covers the case where nothing is thrown.
        try {
            Texture2 t(c.width, c.height);
            ADD_FAILURE() << "made";
        } catch (const HostError& e) {
            EXPECT_TRUE(e.is(ErrorKind::ArgumentOutOfRange));
            EXPECT_TRUE(e.message().starts_with(msg::kTextureBadSize));
            EXPECT_NE(e.message().find(c.param), std::u16string_view::npos);
        }
        EXPECT_THROW(RenderTarget(c.width, c.height), HostError);
    }
    // 8192 itself is allowed. The data takes 4 bytes a pixel, here 8192 * 1 * 4 = 32768.
    Texture2 largest(8192, 1);
    EXPECT_EQ(largest.width(), 8192);
    EXPECT_EQ(largest.rgba().size(), 8192u * 4);
}

TEST(Texture, ANewTextureIsClearBlackAndRgbIsAlwaysOpaque) {
    Texture2 argb(2, 2);
    Texture2 rgb(2, 2, TextureFormat::RGB24);
    EXPECT_EQ(argb.pixel(1, 1), Color(0, 0, 0, 0));
    EXPECT_EQ(rgb.pixel(1, 1), Color(0, 0, 0, 1));
    argb.setPixel(0, 0, Color(0.2f, 1.5f, -1, 0.5f));
    rgb.setPixel(0, 0, Color(0.2f, 1.5f, -1, 0.5f));
    // Channels are stored as bytes, clamped.
    EXPECT_EQ(argb.pixel(0, 0), Color(51.0f / 255.0f, 1, 0, 128.0f / 255.0f));
    EXPECT_EQ(rgb.pixel(0, 0), Color(51.0f / 255.0f, 1, 0, 1));
}

// Repeat is the mode a new texture starts with. On this 3 x 1 texture x = 3 wraps to 0, x = -1 to
// 2 and y = 5 to 0, while clamping takes 3 to 2 and -7 to 0. Had the outside writes wrapped as
// well, the pixels at 0 and 2 would read green.
TEST(Texture, ReadsOutsideFollowTheWrapModeAndWritesOutsideAreDropped) {
    Texture2 t(3, 1);
    t.setPixel(0, 0, Color(1, 0, 0));
    t.setPixel(2, 0, Color(0, 0, 1));
    t.setPixel(3, 0, Color(0, 1, 0));           // outside: nothing
    t.setPixel(-1, 0, Color(0, 1, 0));          // outside: nothing
    EXPECT_EQ(t.pixel(3, 0), Color(1, 0, 0));   // repeats
    EXPECT_EQ(t.pixel(-1, 5), Color(0, 0, 1));  // repeats
    t.setWrap(TextureWrap::Clamp);
    EXPECT_EQ(t.pixel(3, 0), Color(0, 0, 1));
    EXPECT_EQ(t.pixel(-7, -7), Color(1, 0, 0));
}

// The colour for (x, y) is at y * width + x, so in a 2 x 2 texture index 1 is (1, 0) and index 2
// is (0, 1).
TEST(Texture, PixelsGoRowByRowFromTheBottomAndMustFillTheTexture) {
    Texture2 t(2, 2);
    const std::vector<Color> colors = {Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1),
                                       Color(1, 1, 1)};
    t.setPixels(colors);
    EXPECT_EQ(t.pixel(1, 0), Color(0, 1, 0));
    EXPECT_EQ(t.pixel(0, 1), Color(0, 0, 1));
    EXPECT_EQ(t.pixels(), colors);
    // Setting pixels does not count as applying them; that takes a call to apply().
    EXPECT_EQ(t.appliedCount(), 0);
    t.apply();
    EXPECT_EQ(t.appliedCount(), 1);
    try {
        // Three colours for four pixels are refused before any is stored, as the last check shows.
        t.setPixels(std::span(colors).first(3));
        ADD_FAILURE() << "took three colours";
    } catch (const HostError& e) {
        EXPECT_TRUE(e.is(ErrorKind::Argument));
    }
    EXPECT_EQ(t.pixels(), colors);
}

// destroy() ends the texture's use, not the object's lifetime. It can still be asked whether it is
// alive, but calls that need pixels throw.
TEST(Texture, ADestroyedTextureHoldsNothingAndRefusesItsPixels) {
    Texture2 t(4, 4);
    t.destroy();
    EXPECT_FALSE(t.alive());
    EXPECT_TRUE(t.rgba().empty());
    EXPECT_THROW(t.pixel(0, 0), HostError);
    EXPECT_THROW(t.setPixel(0, 0, Color()), HostError);
    EXPECT_THROW(t.loadImage({}), HostError);
    EXPECT_THROW((void)t.encodeToJpeg(50), HostError);
}

// The screen and its frame are shared by the whole process, so the destructor drops the frame and
// sets 1280 x 720. Otherwise later tests would run with the 4 x 2 screen.
class ScreenReads : public ::testing::Test {
protected:
    ScreenReads() { screen().setSize(4, 2); }
    ~ScreenReads() override {
        screenFrame().clear();
        screen().setSize(1280, 720);
    }
};

TEST_F(ScreenReads, ABlankScreenReadsOpaqueBlack) {
    Texture2 t(4, 2);
    t.readScreen(Rect(0, 0, 4, 2), 0, 0);
    // A new texture starts with alpha 0, so the alpha of 1 shows that the read really wrote these
    // pixels.
    for (const Color& c : t.pixels()) EXPECT_EQ(c, Color(0, 0, 0, 1));
}

TEST_F(ScreenReads, ASetFrameIsCopiedIntoTheArea) {
    std::vector<std::uint8_t> frame;
    // Pixel i has red value i, so the lower row holds 0 to 3 and the upper row 4 to 7. The area
    // from x = 1, y = 0 with size 2 x 2 therefore covers 1 and 2, then 5 and 6.
    for (std::uint8_t i = 0; i < 8; ++i) frame.insert(frame.end(), {i, 0, 0, 255});
    screenFrame().set(4, 2, frame);
    Texture2 t(2, 2, TextureFormat::RGB24);
    t.readScreen(Rect(1, 0, 2, 2), 0, 0);
    EXPECT_EQ(t.pixel(0, 0).r * 255, 1);
    EXPECT_EQ(t.pixel(1, 0).r * 255, 2);
    EXPECT_EQ(t.pixel(0, 1).r * 255, 5);
    EXPECT_EQ(t.pixel(1, 1).r * 255, 6);
    // Another screen size brings the blank frame back.
    screen().setSize(8, 8);
    t.readScreen(Rect(0, 0, 2, 2), 0, 0);
    EXPECT_EQ(t.pixel(1, 1), Color(0, 0, 0, 1));
}

// The area covers x from 2 to 4 and y from 1 to 3, of which the 4 x 2 screen has just (2, 1) and
// (3, 1). Those land at (0, 0) and (1, 0), and the texture's other pixels keep their old value.
// The whole read gives one warning.
TEST_F(ScreenReads, AnAreaBeyondTheScreenIsClippedWithAWarning) {
    CaptureLogSink log;
    ScopedLogSink guard(log);
    std::vector<std::uint8_t> white(4 * 2 * 4, 255);
    screenFrame().set(4, 2, white);
    Texture2 t(3, 3);
    t.readScreen(Rect(2, 1, 3, 3), 0, 0);
    EXPECT_EQ(t.pixel(0, 0), Color(1, 1, 1, 1));
    EXPECT_EQ(t.pixel(1, 0), Color(1, 1, 1, 1));
    EXPECT_EQ(t.pixel(2, 0), Color(0, 0, 0, 0));  // beyond the screen's right side
    EXPECT_EQ(t.pixel(0, 1), Color(0, 0, 0, 0));  // above its top
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log.entries()[0].text, std::string(msg::kScreenReadOutside) + "(2, 1, 3, 3)");
}

TEST_F(ScreenReads, AFrameMustFillItsSize) {
    // A 4 x 2 frame needs 4 * 2 * 4 = 32 bytes, so 3 bytes are refused.
    EXPECT_THROW(screenFrame().set(4, 2, std::vector<std::uint8_t>(3)), HostError);
}

}  // namespace
}  // namespace zoka::engine
