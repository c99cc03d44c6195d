// PNG and JPEG pictures read into textures and JPEG written from them, over
// small pictures made here, and damaged or cut files that must give none.

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>

#include "engine/image_codec.h"
#include "engine/log.h"
#include "engine/messages.h"
#include "engine/texture.h"

namespace zoka::engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A PNG of `rgba` (top row first), with or without its alpha channel.
Bytes makePng(std::int32_t width, std::int32_t height, const Bytes& rgba, bool alpha) {
    png_image image;
    // libpng's simplified interface expects the structure zeroed and its version set before the
    // first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    Bytes pixels = rgba;
    if (!alpha) {
        image.format = PNG_FORMAT_RGB;
        pixels.clear();
        // Copies three bytes of each four and skips the alpha. The row stride of 0 passed below
        // tells libpng that the rows are packed, in either format.
        for (std::size_t i = 0; i < rgba.size(); i += 4)
            pixels.insert(pixels.end(), rgba.begin() + long(i), rgba.begin() + long(i) + 3);
    }
    // With no buffer the first call only works out the size; the second writes the file and sets
    // the size to what it used, to which the buffer is then cut. The checks are EXPECT because
    // ASSERT cannot be used in a function that returns a value.
    png_alloc_size_t size = 0;
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr));
    Bytes out(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr));
    out.resize(size);
    return out;
}

// 3 x 2: red, green, blue over half-clear white, black, clear grey.
const Bytes kSmall = {255, 0,   0,   255, 0, 255, 0, 255, 0,  0,  255, 255,
                      255, 255, 255, 128, 0, 0,   0, 255, 90, 90, 90,  0};

Bytes solid(std::int32_t width, std::int32_t height, std::uint8_t r, std::uint8_t g,
            std::uint8_t b) {
    // Filling with 255 makes the alpha bytes opaque at once, so the loop sets only the other
    // three.
    Bytes out(static_cast<std::size_t>(width * height) * 4, 255);
    for (std::size_t i = 0; i < out.size(); i += 4) {
        out[i] = r;
        out[i + 1] = g;
        out[i + 2] = b;
    }
    return out;
}

TEST(ImageCodec, APngReadsBackExactlyWithItsAlpha) {
    const ImageResult r = decodeImage(makePng(3, 2, kSmall, true));
    ASSERT_TRUE(r.image) << r.error;
    EXPECT_EQ(r.image->width, 3);
    EXPECT_EQ(r.image->height, 2);
    EXPECT_TRUE(r.image->hasAlpha);
    // PNG is lossless, so the bytes can be compared exactly, even the colour under the fully clear
    // pixel.
    EXPECT_EQ(r.image->rgba, kSmall);
    EXPECT_TRUE(r.error.empty());
}

TEST(ImageCodec, APngWithoutAlphaReadsOpaque) {
    const ImageResult r = decodeImage(makePng(3, 2, kSmall, false));
    ASSERT_TRUE(r.image) << r.error;
    EXPECT_FALSE(r.image->hasAlpha);
    // Pixel 3 is the first of the second row, the half-clear white, and 4 * 3 + 3 = 15 is its
    // alpha byte.
    EXPECT_EQ(r.image->rgba[4 * 3 + 3], 255);  // was 128
    EXPECT_EQ(r.image->rgba[4 * 3 + 0], 255);
}

TEST(ImageCodec, AJpegReadsBackCloseToWhatWasWritten) {
    const Bytes jpeg = encodeJpeg(solid(16, 8, 200, 40, 90), 16, 8, 95);
    // An ASSERT, since the next two lines index the bytes. They hold FF D8, the marker that starts
    // a JPEG.
    ASSERT_GT(jpeg.size(), 2u);
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
    const ImageResult r = decodeImage(jpeg);
    ASSERT_TRUE(r.image) << r.error;
    EXPECT_EQ(r.image->width, 16);
    EXPECT_EQ(r.image->height, 8);
    EXPECT_FALSE(r.image->hasAlpha);
    for (std::size_t i = 0; i < r.image->rgba.size(); i += 4) {
        // JPEG is lossy, so even one flat colour at quality 95 is given a margin of 4 on each
        // channel.
        EXPECT_NEAR(r.image->rgba[i], 200, 4);
        EXPECT_NEAR(r.image->rgba[i + 1], 40, 4);
        EXPECT_NEAR(r.image->rgba[i + 2], 90, 4);
        EXPECT_EQ(r.image->rgba[i + 3], 255);
    }
}

TEST(ImageCodec, ALowerQualityGivesASmallerJpeg) {
    Bytes noisy;
    // A fixed seed gives the same noise in each run, and unsigned overflow simply wraps. Noise is
    // hard to compress, so the quality has a clear effect on the size. The lowest byte is left out
    // because the low bits of such a generator repeat soonest.
    std::uint32_t x = 12345;
    for (int i = 0; i < 64 * 64; ++i) {
        x = x * 1103515245u + 12345u;
        noisy.insert(noisy.end(),
                     {std::uint8_t(x >> 24), std::uint8_t(x >> 16), std::uint8_t(x >> 8), 255});
    }
    EXPECT_LT(encodeJpeg(noisy, 64, 64, 10).size(), encodeJpeg(noisy, 64, 64, 95).size());
    // Out-of-range qualities are clamped, not refused.
    EXPECT_EQ(encodeJpeg(noisy, 64, 64, 0), encodeJpeg(noisy, 64, 64, 1));
    EXPECT_EQ(encodeJpeg(noisy, 64, 64, 500), encodeJpeg(noisy, 64, 64, 100));
}

TEST(ImageCodec, EncodingRefusesPixelsThatDoNotFitTheSize) {
    // 2 x 2 pixels are 16 bytes, while 3 x 2 would need 24.
    EXPECT_TRUE(encodeJpeg(solid(2, 2, 1, 2, 3), 3, 2, 80).empty());
    // No bytes do match 0 x 0, so here it is the empty size itself that is refused.
    EXPECT_TRUE(encodeJpeg({}, 0, 0, 80).empty());
}

// Damaged and cut files: each gives no picture and the reason.
TEST(ImageCodec, DamagedOrCutFilesGiveNoPicture) {
    const Bytes png = makePng(3, 2, kSmall, true);
    const Bytes jpeg = encodeJpeg(solid(16, 16, 10, 20, 30), 16, 16, 80);
    Bytes pngBadCrc = png;
    // XOR with a non-zero value changes the byte whatever it held. PNG keeps a checksum for each
    // chunk, so the change can be noticed.
    pngBadCrc[pngBadCrc.size() / 2] ^= 0x5A;
    Bytes jpegBadMarker = jpeg;
    // Bytes 0 and 1 are the start marker, so byte 2 is the FF and byte 3 the code of the next
    // marker; FF 00 names none.
    jpegBadMarker[3] = 0x00;  // the first segment loses its marker
    // The first bytes alone pick the decoder, so even a bare signature is reported as a failed PNG
    // and not as an unknown format. The cut at 20 falls after 8 bytes of signature, 8 of chunk
    // length and type and 4 of width. The closing PNG chunk takes 12 bytes, so cutting 16 also
    // takes the checksum of the chunk before it. The last two bytes of the JPEG are its end
    // marker.
    const struct {
        const char* name;
        Bytes bytes;
        std::string_view reason;
    } cases[] = {
        {"empty", {}, msg::kImageUnknownFormat},
        {"text", {'h', 'e', 'l', 'l', 'o'}, msg::kImageUnknownFormat},
        {"png signature only", Bytes(png.begin(), png.begin() + 8), msg::kImagePngFailed},
        {"png cut in the header", Bytes(png.begin(), png.begin() + 20), msg::kImagePngFailed},
        {"png cut in half", Bytes(png.begin(), png.begin() + long(png.size() / 2)),
         msg::kImagePngFailed},
        {"png cut in its last data", Bytes(png.begin(), png.end() - 16), msg::kImagePngFailed},
        {"png with a damaged chunk", pngBadCrc, msg::kImagePngFailed},
        {"jpeg start only", Bytes(jpeg.begin(), jpeg.begin() + 3), msg::kImageJpegFailed},
        {"jpeg cut in half", Bytes(jpeg.begin(), jpeg.begin() + long(jpeg.size() / 2)),
         msg::kImageJpegFailed},
        {"jpeg without its end", Bytes(jpeg.begin(), jpeg.end() - 2), msg::kImageJpegFailed},
        {"jpeg with a damaged segment", jpegBadMarker, msg::kImageJpegFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ImageResult r = decodeImage(c.bytes);
        EXPECT_FALSE(r.image);
        // Only the start is compared, which leaves room for details after the fixed reason.
        EXPECT_TRUE(r.error.starts_with(c.reason)) << r.error;
    }
}

TEST(ImageCodec, APictureWiderThanTheLargestTextureIsRefused) {
    // A single row keeps the picture small while its width steps over the limit: 8193 is refused
    // and 8192 is still read.
    const ImageResult wide = decodeImage(makePng(8193, 1, solid(8193, 1, 1, 2, 3), false));
    EXPECT_FALSE(wide.image);
    EXPECT_EQ(wide.error, std::string(msg::kImageTooLarge) + "8193 x 1");
    const ImageResult widest = decodeImage(makePng(8192, 1, solid(8192, 1, 1, 2, 3), false));
    EXPECT_TRUE(widest.image) << widest.error;
}

// ---- Into textures. ----

TEST(TextureImages, APngFillsTheTextureBottomRowFirst) {
    // Starts at 1 x 1 to show that loading resizes the texture to the picture.
    Texture2 t(1, 1);
    ASSERT_TRUE(t.loadImage(makePng(3, 2, kSmall, true)));
    EXPECT_EQ(t.width(), 3);
    EXPECT_EQ(t.height(), 2);
    EXPECT_EQ(t.format(), TextureFormat::ARGB32);
    // The picture's top row is the texture's row 1.
    EXPECT_EQ(t.pixel(0, 1), Color(1, 0, 0, 1));
    EXPECT_EQ(t.pixel(2, 1), Color(0, 0, 1, 1));
    EXPECT_EQ(t.pixel(0, 0), Color(1, 1, 1, 128.0f / 255.0f));
    // The grey survives under an alpha of 0, so colours are not multiplied by alpha on loading.
    EXPECT_EQ(t.pixel(2, 0), Color(90.0f / 255.0f, 90.0f / 255.0f, 90.0f / 255.0f, 0));
}

TEST(TextureImages, AJpegMakesAnRgbTextureAndTheTextureEncodesBack) {
    Texture2 t(4, 4, TextureFormat::RGB24);
    // Texture rows count from the bottom, so y 0 and 1, the white ones, are the lower half.
    // Encoding and loading each have to flip the rows; if just one did, white and black would
    // trade places below.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) t.setPixel(x, y, y < 2 ? Color(1, 1, 1) : Color(0, 0, 0));
    Texture2 back(1, 1);
    ASSERT_TRUE(back.loadImage(t.encodeToJpeg(100)));
    EXPECT_EQ(back.format(), TextureFormat::RGB24);
    EXPECT_EQ(back.width(), 4);
    // The bottom rows stay at the bottom through the file.
    EXPECT_GT(back.pixel(1, 0).r, 0.9f);
    EXPECT_LT(back.pixel(1, 3).r, 0.1f);
}

TEST(TextureImages, ACorruptFileLeavesTheTextureAndWarns) {
    CaptureLogSink log;
    // Sends log entries to `log` until the end of the test. Declared after it, so the sink
    // outlives its use.
    ScopedLogSink guard(log);
    Texture2 t(2, 2);
    t.setName("__bg");
    // A marked pixel shows afterwards that the contents survived, not just the size.
    t.setPixel(1, 1, Color(1, 0, 0));
    const Bytes png = makePng(3, 2, kSmall, true);
    // 30 bytes end inside the checksum of the header chunk: 8 of signature, 8 of length and type
    // and 13 of data make 29.
    EXPECT_FALSE(t.loadImage(Bytes(png.begin(), png.begin() + 30)));
    EXPECT_EQ(t.width(), 2);
    EXPECT_EQ(t.pixel(1, 1), Color(1, 0, 0));
    const auto entries = log.entries();
    // Exactly one warning, and an ASSERT because entries[0] is read next.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].severity, LogSeverity::Warning);
    EXPECT_TRUE(entries[0].text.starts_with(std::string(msg::kImageNotLoaded) +
                                            "\"__bg\": " + std::string(msg::kImagePngFailed)))
        << entries[0].text;
}

}  // namespace
}  // namespace zoka::engine
