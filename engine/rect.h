#pragma once
// Rect: an axis-aligned area by its corner (x, y) and its width and height,
// a host value type like the vectors (vectors.h). Screen areas, texture
// coordinate areas and table cells use it. RectInt is the same in whole
// cells; it holds the cells from (xMin, yMin) up to, not including, (xMax,
// yMax).

#include <algorithm>

#include "engine/vector_int.h"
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

class RectInt final : public Object {
    ZOKA_HOST_CLASS(RectInt)

public:
    std::int32_t x = 0, y = 0, width = 0, height = 0;

    RectInt() = default;
    RectInt(std::int32_t x_, std::int32_t y_, std::int32_t width_, std::int32_t height_)
        : x(x_), y(y_), width(width_), height(height_) {}

    // A negative width or height puts the minimum on the other side of (x, y).
    std::int64_t xMin() const { return std::min<std::int64_t>(x, std::int64_t{x} + width); }
    std::int64_t yMin() const { return std::min<std::int64_t>(y, std::int64_t{y} + height); }
    std::int64_t xMax() const { return std::max<std::int64_t>(x, std::int64_t{x} + width); }
    std::int64_t yMax() const { return std::max<std::int64_t>(y, std::int64_t{y} + height); }

    bool contains(const Vec2Int& p) const {
        return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
    }
    // Whether the two share at least one cell.
    bool overlaps(const RectInt& o) const {
        return o.xMin() < xMax() && o.xMax() > xMin() && o.yMin() < yMax() && o.yMax() > yMin();
    }

    friend bool operator==(const RectInt& a, const RectInt& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }

    Ref<String> toString() const override;
    bool equals(const Object& other) const override;
    std::size_t hashCode() const override;
};

}  // namespace zoka::engine
