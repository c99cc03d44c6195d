#pragma once
// Vectors of two and three ints: cells of a grid or of a volume. Host value
// types, boxed and copied like the float vectors; their texts are "(x, y)"
// and "(x, y, z)". Sums and products wrap as the platform's int does.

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

class Vec3Int final : public Object {
    ZOKA_HOST_CLASS(Vec3Int)

public:
    std::int32_t x = 0, y = 0, z = 0;

    Vec3Int() = default;
    Vec3Int(std::int32_t x_, std::int32_t y_, std::int32_t z_ = 0) : x(x_), y(y_), z(z_) {}

    float magnitude() const;

    friend Vec3Int operator+(const Vec3Int& a, const Vec3Int& b);
    friend Vec3Int operator-(const Vec3Int& a, const Vec3Int& b);
    friend Vec3Int operator*(const Vec3Int& a, std::int32_t f);
    friend bool operator==(const Vec3Int& a, const Vec3Int& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z;
    }

    Ref<String> toString() const override;
    bool equals(const Object& other) const override;
    std::size_t hashCode() const override;
};

}  // namespace zoka::engine
