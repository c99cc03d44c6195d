#pragma once
// Color: red, green, blue and alpha as floats, nominally 0 to 1 (values
// outside are kept), a host value type like the vectors (vectors.h).
// Color32 holds the same as bytes 0 to 255; a Color becomes one with each
// channel clamped to 0..1 and rounded to the nearest step.

#include <cstdint>

#include "engine/vectors.h"

namespace zoka::engine {

class Color final : public Object {
    ZOKA_HOST_CLASS(Color)

public:
    float r = 0, g = 0, b = 0, a = 0;

    Color() = default;
    Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

    static Color black() { return {0, 0, 0, 1}; }
    static Color white() { return {1, 1, 1, 1}; }

    friend bool operator==(const Color& x, const Color& y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }

    // "RGBA(r, g, b, a)" with the invariant number text.
    Ref<String> toString() const override;
    bool equals(const Object& other) const override;
    std::size_t hashCode() const override;
};

class Color32 final : public Object {
    ZOKA_HOST_CLASS(Color32)

public:
    std::uint8_t r = 0, g = 0, b = 0, a = 0;

    Color32() = default;
    Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}
    explicit Color32(const Color& c);
    Color toColor() const;

    friend bool operator==(const Color32& x, const Color32& y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }

    // "RGBA(r, g, b, a)" with the bytes.
    Ref<String> toString() const override;
    bool equals(const Object& other) const override;
    std::size_t hashCode() const override;
};

}  // namespace zoka::engine
