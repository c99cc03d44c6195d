#pragma once
// A vector of two ints: a cell of a grid. A host value type, boxed and
// copied like the float vectors; its text is "(x, y)".

#include <cstdint>

#include "core/object.h"

namespace zoka::engine {

class Vec2Int final : public Object {
    ZOKA_HOST_CLASS(Vec2Int)

public:
    std::int32_t x = 0, y = 0;

    Vec2Int() = default;
    Vec2Int(std::int32_t x_, std::int32_t y_) : x(x_), y(y_) {}

    friend bool operator==(const Vec2Int& a, const Vec2Int& b) { return a.x == b.x && a.y == b.y; }

    Ref<String> toString() const override;
    bool equals(const Object& other) const override;
    std::size_t hashCode() const override;
};

}  // namespace zoka::engine
