#pragma once
// Textures as data. A `Texture2` holds its pixels in memory, 8 bits a
// channel, row 0 at the bottom (as the shaders count rows); a picture read
// from PNG or JPEG bytes (engine/image_codec.h) is turned over on the way
// in, and again on the way out to JPEG. A 24-bit RGB texture keeps every
// alpha at 1. `RenderTarget` is an off-screen target of a camera
// (engine/render_stage.h) with a size and no pixels of its own.
//
// A side of 0 or above 8192 pixels is refused with an argument error. A
// destroyed texture reads as not alive, holds nothing and refuses every
// operation on its pixels. Main thread only.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/object.h"
#include "engine/color.h"
#include "engine/rect.h"

namespace zoka::engine {

enum class TextureFormat : std::int32_t { RGB24 = 3, ARGB32 = 5 };
const HostType& hostEnumType(TextureFormat);

// How a read outside the texture is answered: the pattern repeats, or the
// edge pixel stands for what lies beyond.
enum class TextureWrap : std::int32_t { Repeat = 0, Clamp = 1 };
const HostType& hostEnumType(TextureWrap);

// How a read between pixels is answered: the nearest pixel, a blend of the
// four around it, or that blend between two mipmap levels as well.
enum class TextureFilter : std::int32_t { Point = 0, Bilinear = 1, Trilinear = 2 };
const HostType& hostEnumType(TextureFilter);

class TextureBase : public Object {
    ZOKA_HOST_CLASS(TextureBase)

public:
    std::int32_t width() const noexcept { return width_; }
    std::int32_t height() const noexcept { return height_; }
    const std::string& name() const noexcept { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    TextureWrap wrap() const noexcept { return wrap_; }
    void setWrap(TextureWrap wrap) noexcept { wrap_ = wrap; }
    TextureFilter filter() const noexcept { return filter_; }
    void setFilter(TextureFilter filter) noexcept { filter_ = filter; }

    bool alive() const noexcept { return !destroyed_; }
    // Frees what the texture holds; it reads as not alive from then on.
    virtual void destroy();

protected:
    // Checks the size (argument error outside 1..8192 a side).
    TextureBase(std::int32_t width, std::int32_t height);
    static void checkSize(std::int32_t width, std::int32_t height);
    // A host error when the texture has been destroyed.
    void checkAlive() const;

    std::int32_t width_;
    std::int32_t height_;

private:
    std::string name_;
    TextureWrap wrap_ = TextureWrap::Repeat;
    TextureFilter filter_ = TextureFilter::Bilinear;
    bool destroyed_ = false;
};

class Texture2 final : public TextureBase {
    ZOKA_HOST_CLASS(Texture2)

public:
    // Every pixel is clear black (alpha 1 in RGB24).
    Texture2(std::int32_t width, std::int32_t height, TextureFormat format = TextureFormat::ARGB32);

    TextureFormat format() const noexcept { return format_; }

    // The pixel at (x, y); outside the texture, by the wrap mode.
    Color pixel(std::int32_t x, std::int32_t y) const;
    // Outside the texture nothing changes. Channels are clamped to 0..1.
    void setPixel(std::int32_t x, std::int32_t y, const Color& c);
    // Every pixel, row by row from the bottom.
    std::vector<Color> pixels() const;
    // As many colours as the texture has pixels (argument error otherwise).
    void setPixels(std::span<const Color> colors);
    // The pixels written so far count as uploaded; headless, only counted.
    void apply() noexcept { ++applied_; }
    int appliedCount() const noexcept { return applied_; }

    // Replaces size, format (ARGB32 for a PNG, RGB24 for a JPEG) and pixels
    // by the picture in `bytes`. A picture that does not decode leaves the
    // texture as it was, writes a warning and gives false.
    bool loadImage(std::span<const std::uint8_t> bytes);
    std::vector<std::uint8_t> encodeToJpeg(int quality) const;

    // Copies the screen's area (engine/screen_capture.h) into this texture
    // with its lower left corner at (destX, destY); what falls outside the
    // screen or the texture is left out.
    void readScreen(const Rect& area, std::int32_t destX, std::int32_t destY);

    // R, G, B, A bytes of every pixel, row by row from the bottom.
    std::span<const std::uint8_t> rgba() const noexcept { return rgba_; }

    void destroy() override;

private:
    std::size_t offsetOf(std::int32_t x, std::int32_t y) const;

    TextureFormat format_;
    std::vector<std::uint8_t> rgba_;
    int applied_ = 0;
};

class RenderTarget final : public TextureBase {
    ZOKA_HOST_CLASS(RenderTarget)

public:
    RenderTarget(std::int32_t width, std::int32_t height, std::int32_t depthBits = 24);
    std::int32_t depthBits() const noexcept { return depthBits_; }

private:
    std::int32_t depthBits_;
};

}  // namespace zoka::engine
