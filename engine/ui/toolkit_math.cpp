/*
 * Does index, angle, spring and colour arithmetic in static functions that share no state, then
 * binds them under script names in `staticType`. Empty ranges, NaN channels and non-finite angles
 * get a defined answer before the arithmetic that could not take them.
 */
#include "engine/ui/toolkit_math.h"

#include <algorithm>
#include <cmath>

#include "core/binder.h"

namespace zoka::engine::ui {
namespace {

// The NaN test comes first because `std::clamp` lets NaN through and `std::lround` has no defined
// result for it. Halves round away from zero: 0.5 gives 127.5, so 128.
std::uint32_t channel(float v) noexcept {
    if (std::isnan(v)) return 0;
    return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

float ToolkitMath::lerp(float from, float to, float factor) noexcept {
    return from + (to - from) * factor;
}

std::int32_t ToolkitMath::clampIndex(std::int32_t val, std::int32_t max) noexcept {
    // With max at 0 or less the upper bound would fall below the lower one, which `std::clamp`
    // does not allow.
    return max <= 0 ? 0 : std::clamp(val, 0, max - 1);
}

std::int32_t ToolkitMath::repeatIndex(std::int32_t val, std::int32_t max) noexcept {
    if (max <= 0) return 0;
    // The remainder takes the sign of val: -1 with max 5 gives -1, which becomes 4.
    const std::int32_t r = val % max;
    return r < 0 ? r + max : r;
}

float ToolkitMath::wrapAngle(float degrees) noexcept {
    if (!std::isfinite(degrees)) return degrees;
    // The remainder lies between -360 and 360, so one turn at most is added or taken: 270 becomes
    // -90, and -180 becomes 180.
    float a = std::fmod(degrees, 360.0f);
    if (a > 180.0f) a -= 360.0f;
    if (a <= -180.0f) a += 360.0f;
    return a;
}

float ToolkitMath::springFactor(float strength, double seconds) noexcept {
    // Steps compose: closing the gap by this share over two frames equals one frame of their
    // summed time, whatever the frame rate.
    return static_cast<float>(1.0 - std::exp(-static_cast<double>(strength) * seconds));
}

std::int32_t ToolkitMath::colorToInt(const Color& c) noexcept {
    const std::uint32_t v =
        (channel(c.r) << 24) | (channel(c.g) << 16) | (channel(c.b) << 8) | channel(c.a);
    // Red of 128 or more sets the sign bit, so opaque white is -1.
    return static_cast<std::int32_t>(v);
}

Color ToolkitMath::intToColor(std::int32_t value) noexcept {
    const auto v = static_cast<std::uint32_t>(value);
    const auto at = [v](int shift) { return static_cast<float>((v >> shift) & 0xFFu) / 255.0f; };
    return {at(24), at(16), at(8), at(0)};
}

std::u16string ToolkitMath::decimalToHex24(std::int32_t value) {
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    const auto v = static_cast<std::uint32_t>(value) & 0xFFFFFFu;
    std::u16string out(6, u'0');
    // Fills from the last digit back, lowest four bits first: 255 gives "0000FF".
    for (int i = 0; i < 6; ++i)
        out[static_cast<std::size_t>(5 - i)] = kDigits[(v >> (4 * i)) & 0xFu];
    return out;
}

std::int32_t ToolkitMath::hexToDecimal(char16_t c) noexcept {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

const HostType& ToolkitMath::staticType() {
    static const HostType type =
        describe<ToolkitMath>(u"Engine.UI", u"ToolkitMath", [](TypeBuilder<ToolkitMath>& b) {
            b.staticMethod(u"Lerp", &ToolkitMath::lerp)
                .args(u"from", u"to", u"factor")
                .staticMethod(u"ClampIndex", &ToolkitMath::clampIndex)
                .args(u"val", u"max")
                .staticMethod(u"RepeatIndex", &ToolkitMath::repeatIndex)
                .args(u"val", u"max")
                .staticMethod(u"WrapAngle", &ToolkitMath::wrapAngle)
                .arg(u"angle")
                .staticMethod(u"SpringLerp",
                              [](float strength, float seconds) {
                                  // Scripts receive the factor itself here, not an interpolated
                                  // value.
                                  return ToolkitMath::springFactor(strength, seconds);
                              })
                .args(u"strength", u"deltaTime")
                .staticMethod(u"ColorToInt", &ToolkitMath::colorToInt)
                .arg(u"c")
                .staticMethod(
                    u"IntToColor",
                    [](std::int32_t v) { return make<Color>(ToolkitMath::intToColor(v)); })
                .arg(u"val")
                .staticMethod(u"DecimalToHex24", &ToolkitMath::decimalToHex24)
                .arg(u"num")
                .staticMethod(u"HexToDecimal", &ToolkitMath::hexToDecimal)
                .arg(u"ch");
        });
    return type;
}

ZOKA_DESCRIBE_AT_START(ToolkitMath::staticType())

}  // namespace zoka::engine::ui
