#pragma once
// Rays: a start point and a unit direction, in 3D (Ray3) and on the plane
// (Ray2); host value types like the vectors (vectors.h). A direction given
// is normalised on the way in; a zero direction stays zero. The physics
// queries cast them.

#include "engine/vectors.h"

namespace zoka::engine {

class Ray3 final : public Object {
    ZOKA_HOST_CLASS(Ray3)

public:
    Ray3() = default;
    Ray3(const Vector3& origin, const Vector3& direction)
        : origin_(origin), direction_(direction.normalized()) {}

    const Vector3& origin() const noexcept { return origin_; }
    void setOrigin(const Vector3& v) noexcept { origin_ = v; }
    const Vector3& direction() const noexcept { return direction_; }
    void setDirection(const Vector3& v) { direction_ = v.normalized(); }
    // The point `distance` along the ray.
    Vector3 getPoint(float distance) const { return origin_ + direction_ * distance; }

    // "Origin: (x, y, z), Dir: (x, y, z)".
    Ref<String> toString() const override;

private:
    Vector3 origin_;
    Vector3 direction_;
};

class Ray2 final : public Object {
    ZOKA_HOST_CLASS(Ray2)

public:
    Ray2() = default;
    Ray2(const Vector2& origin, const Vector2& direction)
        : origin_(origin), direction_(direction.normalized()) {}

    const Vector2& origin() const noexcept { return origin_; }
    void setOrigin(const Vector2& v) noexcept { origin_ = v; }
    const Vector2& direction() const noexcept { return direction_; }
    void setDirection(const Vector2& v) { direction_ = v.normalized(); }
    Vector2 getPoint(float distance) const { return origin_ + direction_ * distance; }

    Ref<String> toString() const override;

private:
    Vector2 origin_;
    Vector2 direction_;
};

}  // namespace zoka::engine
