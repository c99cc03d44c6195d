#pragma once
// Color: red, green, blue and alpha as floats, nominally 0 to 1 (values
// outside are kept), a host value type like the vectors (vectors.h).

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

}  // namespace zoka::engine
