#pragma once
// Quaternion: a rotation, a host value type like the vectors (vectors.h).
//
// Euler angles are in degrees: x about the right axis, y about the up axis,
// z about the forward axis, applied z first, then x, then y (so the
// rotation is y * x * z). Angles read back from a rotation lie in [0, 360);
// at x = +-90 (where y and z turn about the same axis) z reads as 0 and the
// whole turn is given to y. Rotations are computed in double precision.

#include "engine/vectors.h"

namespace zoka::engine {

class Quaternion final : public Object {
    ZOKA_HOST_CLASS(Quaternion)

public:
    float x = 0, y = 0, z = 0, w = 1;

    // The identity, no rotation.
    Quaternion() = default;
    Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static Quaternion identity() { return {}; }
    static Quaternion euler(const Vector3& degrees);
    // A turn of `degrees` about `axis` (normalised here; a zero axis gives the identity).
    static Quaternion angleAxis(float degrees, const Vector3& axis);

    Vector3 eulerAngles() const;
    // The opposite rotation of a unit quaternion.
    Quaternion inverse() const { return {-x, -y, -z, w}; }

    // a * b turns by b first, then by a.
    friend Quaternion operator*(const Quaternion& a, const Quaternion& b);
    friend Vector3 operator*(const Quaternion& q, const Vector3& v);
    friend bool operator==(const Quaternion& a, const Quaternion& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }

    Ref<String> toString() const override;
    bool equals(const Object& other) const override;
    std::size_t hashCode() const override;
};

}  // namespace zoka::engine
