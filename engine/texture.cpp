/*
 * Does the pixel work of Texture2 and describes the texture types to scripts. Colours become bytes
 * on the way in and floats on the way out, while decoded pictures and screen areas go into the
 * same buffer, four bytes a pixel whatever the format. Offsets into that buffer are derived from
 * the width and height, so size and buffer must change together, as they do in loadImage.
 * Destroying empties the buffer but keeps the size, which is why pixel operations check the
 * destroyed flag first.
 */
#include "engine/texture.h"

#include <algorithm>
#include <cmath>

#include "core/array.h"
#include "core/binder.h"
#include "core/exception.h"
#include "core/utf.h"
#include "engine/engine.h"
#include "engine/engine_object.h"
#include "engine/enum_binding.h"
#include "engine/host_bytes.h"
#include "engine/image_codec.h"
#include "engine/log.h"
#include "engine/messages.h"
#include "engine/screen.h"
#include "engine/screen_capture.h"
#include "engine/value_arrays.h"

namespace zoka::engine {
namespace {

// Rounds to the nearest byte: 0.5 gives 127.5, which lround takes to 128. The range tests come
// first so that the cast only sees values that fit.
std::uint8_t channelByte(float v) {
    if (!(v > 0.0f)) return 0;  // NaN too
    if (v >= 1.0f) return 255;
    return static_cast<std::uint8_t>(std::lround(v * 255.0f));
}

// channelByte undoes this exactly: 128 gives about 0.502, which scales and rounds back to 128, so
// reading a pixel and writing it back keeps its bytes.
float channelFloat(std::uint8_t b) {
    return static_cast<float>(b) / 255.0f;
}

// Maps any coordinate into 0..size-1, for a size of at least 1. With size 4, Clamp takes -1 to 0
// and 5 to 3, while Repeat takes -1 to 3 and 5 to 1.
std::int32_t wrapped(std::int32_t v, std::int32_t size, TextureWrap wrap) {
    if (wrap == TextureWrap::Clamp) return std::clamp(v, 0, size - 1);
    const std::int32_t m = v % size;
    // In C++ the remainder keeps the sign of the dividend, so -1 % 4 is -1 and needs one size
    // added.
    return m < 0 ? m + size : m;
}

// A top-row-first picture's rows turned over, bottom row first (or back).
std::vector<std::uint8_t> flipRows(std::span<const std::uint8_t> rgba, std::int32_t width,
                                   std::int32_t height) {
    const std::size_t stride = std::size_t(width) * 4;
    std::vector<std::uint8_t> out(rgba.size());
    // With height 3, row 0 goes to 2, row 1 stays and row 2 goes to 0; a second flip therefore
    // restores the input. The input must hold width * height * 4 bytes.
    for (std::int32_t row = 0; row < height; ++row)
        std::copy_n(rgba.data() + stride * std::size_t(row), stride,
                    out.data() + stride * std::size_t(height - 1 - row));
    return out;
}

std::vector<std::uint8_t> bytesOfArray(const Array* array) {
    // Tested here because the array is dereferenced just below; the error names the script
    // argument.
    if (!array) throwArgumentError(ErrorKind::ArgumentNull, {}, u"data");
    std::vector<std::uint8_t> bytes;
    bytes.reserve(array->length());
    for (const Var& v : array->items()) bytes.push_back(static_cast<std::uint8_t>(v.asUnsigned()));
    return bytes;
}

}  // namespace

// ---- TextureBase -------------------------------------------------------------------

TextureBase::TextureBase(std::int32_t width, std::int32_t height) : width_(width), height_(height) {
    // Base classes are built first, so a refused size throws before Texture2 allocates its buffer
    // from it.
    checkSize(width, height);
}

// Width is tested first, so when both sides are bad the error names the width.
void TextureBase::checkSize(std::int32_t width, std::int32_t height) {
    if (width < 1 || width > kMaxTextureSide)
        throwOutOfRange(msg::kTextureBadSize, u"width", Var(width));
    if (height < 1 || height > kMaxTextureSide)
        throwOutOfRange(msg::kTextureBadSize, u"height", Var(height));
}

void TextureBase::checkAlive() const {
    if (destroyed_) throwError(ErrorKind::InvalidOperation, msg::kTextureDestroyed);
}

// Only the flag changes here: size, name and modes stay readable, and a second call has no further
// effect.
void TextureBase::destroy() {
    destroyed_ = true;
}

// ---- Texture2 ----------------------------------------------------------------------

Texture2::Texture2(std::int32_t width, std::int32_t height, TextureFormat format)
    : TextureBase(width, height),
      format_(format),
      rgba_(std::size_t(width) * std::size_t(height) * 4, 0) {
    // The buffer starts as zeros, so the alpha bytes, at 3, 7, 11 and so on, are raised to opaque
    // for a format without alpha.
    if (format_ == TextureFormat::RGB24)
        for (std::size_t i = 3; i < rgba_.size(); i += 4) rgba_[i] = 255;
}

// In a texture 4 wide, pixel (2, 1) starts at (1 * 4 + 2) * 4 = 24. Nothing is range checked here;
// callers wrap or test the coordinates first.
std::size_t Texture2::offsetOf(std::int32_t x, std::int32_t y) const {
    return (std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4;
}

Color Texture2::pixel(std::int32_t x, std::int32_t y) const {
    checkAlive();
    const std::uint8_t* p =
        rgba_.data() + offsetOf(wrapped(x, width_, wrap()), wrapped(y, height_, wrap()));
    return {channelFloat(p[0]), channelFloat(p[1]), channelFloat(p[2]), channelFloat(p[3])};
}

void Texture2::setPixel(std::int32_t x, std::int32_t y, const Color& c) {
    checkAlive();
    // Writes ignore the wrap mode: at x = -1 pixel reads a wrapped or edge pixel, but nothing is
    // written.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = rgba_.data() + offsetOf(x, y);
    p[0] = channelByte(c.r);
    p[1] = channelByte(c.g);
    p[2] = channelByte(c.b);
    // The colour's own alpha is dropped in RGB24, which keeps the buffer opaque.
    p[3] = format_ == TextureFormat::RGB24 ? 255 : channelByte(c.a);
}

// The order matches what setPixels expects, so the result can be changed and handed straight back.
std::vector<Color> Texture2::pixels() const {
    checkAlive();
    std::vector<Color> out;
    out.reserve(rgba_.size() / 4);
    for (std::size_t i = 0; i < rgba_.size(); i += 4)
        out.emplace_back(channelFloat(rgba_[i]), channelFloat(rgba_[i + 1]),
                         channelFloat(rgba_[i + 2]), channelFloat(rgba_[i + 3]));
    return out;
}

void Texture2::setPixels(std::span<const Color> colors) {
    checkAlive();
    // Checked before the first write, so a wrong count leaves the texture untouched.
    if (colors.size() != rgba_.size() / 4)
        throwArgumentError(ErrorKind::Argument, msg::kTexturePixelCount, u"colors");
    // Turns the index back into coordinates: at width 4, index 6 is x 2, y 1. Going through
    // setPixel applies the clamping and the RGB24 alpha rule to each colour.
    for (std::size_t i = 0; i < colors.size(); ++i)
        setPixel(static_cast<std::int32_t>(i % std::size_t(width_)),
                 static_cast<std::int32_t>(i / std::size_t(width_)), colors[i]);
}

bool Texture2::loadImage(std::span<const std::uint8_t> bytes) {
    checkAlive();
    ImageResult r = decodeImage(bytes);
    // No member has been changed yet, which is how a failed decode keeps the old picture.
    if (!r.image) {
        writeLog(LogSeverity::Warning,
                 std::string(msg::kImageNotLoaded) + "\"" + name() + "\": " + r.error);
        return false;
    }
    const DecodedImage& image = *r.image;
    // The size is stored first because the flip below reads the new width_ and height_. The new
    // format also decides how later setPixel calls treat alpha.
    width_ = image.width;
    height_ = image.height;
    format_ = image.hasAlpha ? TextureFormat::ARGB32 : TextureFormat::RGB24;
    rgba_ = flipRows(image.rgba, width_, height_);
    return true;
}

std::vector<std::uint8_t> Texture2::encodeToJpeg(int quality) const {
    checkAlive();
    // The encoder gets a flipped copy, top row first; the texture's own rows stay as they are.
    return encodeJpeg(flipRows(rgba_, width_, height_), width_, height_, quality);
}

void Texture2::readScreen(const Rect& area, std::int32_t destX, std::int32_t destY) {
    checkAlive();
    const std::int32_t sw = screen().width();
    const std::int32_t sh = screen().height();
    // The corner is rounded down, so -0.5 becomes -1, whereas the size is cut toward zero, so 10.9
    // becomes 10.
    const auto x0 = static_cast<std::int32_t>(std::floor(area.x));
    const auto y0 = static_cast<std::int32_t>(std::floor(area.y));
    const auto w = static_cast<std::int32_t>(area.width);
    const auto h = static_cast<std::int32_t>(area.height);
    // Only a warning: the part that lies on the screen is still copied. Falling outside the
    // texture is not reported.
    if (x0 < 0 || y0 < 0 || x0 + w > sw || y0 + h > sh)
        writeLog(LogSeverity::Warning,
                 std::string(msg::kScreenReadOutside) + utf16ToUtf8(textOf(area.toString())));
    for (std::int32_t j = 0; j < h; ++j) {
        const std::int32_t sy = y0 + j, ty = destY + j;
        if (sy < 0 || sy >= sh || ty < 0 || ty >= height_) continue;
        for (std::int32_t i = 0; i < w; ++i) {
            const std::int32_t sx = x0 + i, tx = destX + i;
            // Source and destination are tested per pixel, so the rest keeps its place. On a
            // screen 100 wide, x0 = 95 and w = 10 copy columns 95 to 99; destX = -2 skips the
            // first two columns.
            if (sx < 0 || sx >= sw || tx < 0 || tx >= width_) continue;
            const std::uint8_t* p = screenFrame().pixel(sx, sy);
            std::uint8_t* q = rgba_.data() + offsetOf(tx, ty);
            std::copy_n(p, 3, q);
            q[3] = format_ == TextureFormat::RGB24 ? 255 : p[3];
        }
    }
}

// The flag is set first, then the pixels go. clear alone would keep the capacity, so shrink_to_fit
// asks for the memory back.
void Texture2::destroy() {
    TextureBase::destroy();
    rgba_.clear();
    rgba_.shrink_to_fit();
}

// ---- RenderTarget ------------------------------------------------------------------

RenderTarget::RenderTarget(std::int32_t width, std::int32_t height, std::int32_t depthBits)
    : TextureBase(width, height), depthBits_(depthBits) {}

// ---- Script faces ------------------------------------------------------------------

const HostType& hostEnumType(TextureFormat) {
    static const HostType type =
        describe<TextureFormat>(u"Engine", u"TextureFormat", [](TypeBuilder<TextureFormat>& b) {
            // The values are 3 and 5, not 0 and 1, so each name is paired with its value
            // explicitly.
            b.value(u"RGB24", TextureFormat::RGB24).value(u"ARGB32", TextureFormat::ARGB32);
        });
    return type;
}

namespace {

// These tables hold bare names, so their order is the only link to the enumerators: Repeat is 0
// and Clamp is 1. A new enumerator needs its name at the matching place.
constexpr std::u16string_view kTextureWrapNames[] = {u"Repeat", u"Clamp"};
constexpr std::u16string_view kTextureFilterNames[] = {u"Point", u"Bilinear", u"Trilinear"};

}  // namespace

const HostType& hostEnumType(TextureWrap) {
    static const HostType type =
        describeEnum<TextureWrap, kTextureWrapNames>(u"Engine", u"TextureWrap");
    return type;
}

const HostType& hostEnumType(TextureFilter) {
    static const HostType type =
        describeEnum<TextureFilter, kTextureFilterNames>(u"Engine", u"TextureFilter");
    return type;
}

const HostType& TextureBase::staticType() {
    static const HostType type = describe<TextureBase>(
        u"Engine", u"TextureBase",
        [](TypeBuilder<TextureBase>& b) {
            // The properties do not check for destruction, so scripts can still read them
            // afterwards. Destroy is virtual, so calling it on a Texture2 also frees its pixels.
            b.guard(&requireMainThread)
                .base(engineObjectType())
                .property(u"width", &TextureBase::width)
                .property(u"height", &TextureBase::height)
                .property(
                    u"name", [](const TextureBase& t) { return utf8ToUtf16(t.name()); },
                    [](TextureBase& t, std::u16string name) { t.setName(utf16ToUtf8(name)); })
                .property(u"wrapMode", &TextureBase::wrap, &TextureBase::setWrap)
                .property(u"filterMode", &TextureBase::filter, &TextureBase::setFilter)
                .property(u"isAlive", &TextureBase::alive)
                .method(u"Destroy", &TextureBase::destroy);
        },
        TypeFlags::Abstract);
    return type;
}

namespace {

void bindTexture2(TypeBuilder<Texture2>& b) {
    b.guard(&requireMainThread)
        .base<TextureBase>()
        .ctor([](std::int32_t w, std::int32_t h) { return make<Texture2>(w, h); })
        .args(u"width", u"height")
        .ctor([](std::int32_t w, std::int32_t h, TextureFormat f, bool /*mipmaps*/) {
            // The mipmap argument is accepted but has no effect. The shorter constructor leaves
            // the format out and gets ARGB32.
            return make<Texture2>(w, h, f);
        })
        .args(u"width", u"height", u"format", u"mipmap")
        .property(u"format", &Texture2::format)
        .method(u"GetPixel", [](const Texture2& t, std::int32_t x,
                                std::int32_t y) { return make<Color>(t.pixel(x, y)); })
        .args(u"x", u"y")
        .method(u"SetPixel", &Texture2::setPixel)
        .args(u"x", u"y", u"color")
        .method(u"GetPixels", [](const Texture2& t) { return valueArray(t.pixels()); })
        .returns(HostType::arrayOf(Color::staticType()))
        .method(u"SetPixels",
                [](Texture2& t, const Array* colors) {
                    t.setPixels(valuesOf<Color>(colors, u"colors"));
                })
        .params({&HostType::arrayOf(Color::staticType())})
        .arg(u"colors")
        .method(u"Apply", &Texture2::apply)
        .method(u"LoadImage",
                [](Texture2& t, const Array* data) { return t.loadImage(bytesOfArray(data)); })
        .params({&HostType::arrayOf(*types::scalar(Kind::Byte))})
        .arg(u"data")
        .method(u"EncodeToJPG",
                [](const Texture2& t, std::int32_t quality) {
                    return hostByteArray(t.encodeToJpeg(quality));
                })
        .arg(u"quality", Var(75))
        .method(u"ReadPixels", &Texture2::readScreen)
        .args(u"source", u"destX", u"destY");
}

}  // namespace

const HostType& Texture2::staticType() {
    static const HostType type = describe<Texture2>(u"Engine", u"Texture2", &bindTexture2);
    return type;
}

const HostType& RenderTarget::staticType() {
    static const HostType type =
        describe<RenderTarget>(u"Engine", u"RenderTarget", [](TypeBuilder<RenderTarget>& b) {
            // The script default depth of 24 is a separate literal from the one in the C++
            // constructor, so changing one does not change the other.
            b.guard(&requireMainThread)
                .base<TextureBase>()
                .ctor([](std::int32_t w, std::int32_t h, std::int32_t depth) {
                    return make<RenderTarget>(w, h, depth);
                })
                .args(u"width", u"height")
                .arg(u"depth", Var(24))
                .property(u"depth", &RenderTarget::depthBits);
        });
    return type;
}

// In the enum lines below, the empty braces make a value whose type picks the hostEnumType
// overload; the value itself is not used.
ZOKA_DESCRIBE_AT_START(TextureBase::staticType())
ZOKA_DESCRIBE_AT_START(Texture2::staticType())
ZOKA_DESCRIBE_AT_START(RenderTarget::staticType())
ZOKA_DESCRIBE_AT_START(hostEnumType(TextureFormat{}))
ZOKA_DESCRIBE_AT_START(hostEnumType(TextureWrap{}))
ZOKA_DESCRIBE_AT_START(hostEnumType(TextureFilter{}))

}  // namespace zoka::engine
