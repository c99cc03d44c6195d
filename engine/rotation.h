#pragma once
// Rotations of scene objects as 3x3 matrices, built from Euler angles in
// degrees. The angles turn a point about z first, then about x, then about y
// (R = Ry * Rx * Rz), the order in which the client's content was authored.
// Internal to the transforms of engine/node.h.

#include "engine/float3.h"

namespace zoka::engine::detail {

struct Rotation {
    // Row-major; the identity by default.
    double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
};

Rotation rotationFromEuler(const Float3& degrees);
// The Euler angles of a rotation, each in [0, 360). At x = +-90 degrees only
// the sum of y and z is fixed; z is then taken as 0.
Float3 eulerFromRotation(const Rotation& r);
Rotation operator*(const Rotation& a, const Rotation& b);
// The inverse of a rotation.
Rotation transposed(const Rotation& r);
Float3 rotate(const Rotation& r, const Float3& v);

}  // namespace zoka::engine::detail
