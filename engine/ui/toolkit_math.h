#pragma once
// ToolkitMath: the small numeric helpers of the toolkit that scripts call.

#include <cstdint>
#include <string>

#include "engine/color.h"

namespace zoka::engine::ui {

class ToolkitMath final : public Object {
    ZOKA_HOST_CLASS(ToolkitMath)

public:
    // from + (to - from) x factor, the factor not clamped.
    static float lerp(float from, float to, float factor) noexcept;
    // val kept to 0..max-1 (0 for an empty range).
    static std::int32_t clampIndex(std::int32_t val, std::int32_t max) noexcept;
    // val wrapped into 0..max-1 (0 for an empty range).
    static std::int32_t repeatIndex(std::int32_t val, std::int32_t max) noexcept;
    // The same angle in (-180, 180] degrees.
    static float wrapAngle(float degrees) noexcept;
    // The share of the way a spring covers in `seconds`: 1 - e^(-strength x seconds).
    static float springFactor(float strength, double seconds) noexcept;
    // 0xRRGGBBAA, each channel clamped to 0..1 and rounded.
    static std::int32_t colorToInt(const Color& c) noexcept;
    static Color intToColor(std::int32_t value) noexcept;
    // "RRGGBB" of the low 24 bits, upper case.
    static std::u16string decimalToHex24(std::int32_t value);
    // The value of a hexadecimal digit; -1 for any other character.
    static std::int32_t hexToDecimal(char16_t c) noexcept;
};

}  // namespace zoka::engine::ui
