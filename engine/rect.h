#pragma once
// Rect: an axis-aligned area by its corner (x, y) and its width and height,
// a host value type like the vectors (vectors.h). Screen areas, texture
// coordinate areas and table cells use it.

#include "engine/vectors.h"

namespace zoka::engine {

class Rect final : public Object {
    ZOKA_HOST_CLASS(Rect)

public:
    float x = 0, y = 0, width = 0, height = 0;

    Rect() = default;
    Rect(float x_, float y_, float width_, float height_)
        : x(x_), y(y_), width(width_), height(height_) {}

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }

    friend bool operator==(const Rect& a, const Rect& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }

    // "(x, y, width, height)" with the invariant number text.
    Ref<String> toString() const override;
    bool equals(const Object& other) const override;
    std::size_t hashCode() const override;
};

}  // namespace zoka::engine
