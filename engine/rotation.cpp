/*
 * Converts Euler angles to matrices and back, and combines, transposes and applies those matrices.
 * Matrix entries stay in double and only resulting vectors and angles are narrowed to float, which
 * limits the error of long products. The extraction relies on the exact entries that the
 * construction writes, so the two must change together.
 */
#include "engine/rotation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zoka::engine::detail {
namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
// Below this |cos x| the angles are taken as a gimbal lock.
constexpr double kGimbalCos = 1e-6;

float degreesIn360(double radians) {
    double d = std::fmod(radians / kRadiansPerDegree, 360.0);
    // fmod keeps the sign of its input, so a negative angle needs a full turn added: -90 becomes
    // 270.
    if (d < 0) d += 360.0;
    // fmod of a tiny negative angle plus 360 rounds to 360 itself.
    return d >= 360.0 ? 0.0f : static_cast<float>(d);
}

}  // namespace

Rotation rotationFromEuler(const Float3& degrees) {
    const double x = degrees.x * kRadiansPerDegree;
    const double y = degrees.y * kRadiansPerDegree;
    const double z = degrees.z * kRadiansPerDegree;
    const double cx = std::cos(x), sx = std::sin(x);
    const double cy = std::cos(y), sy = std::sin(y);
    const double cz = std::cos(z), sz = std::sin(z);
    // Ry * Rx * Rz written out.
    Rotation r;
    r.m[0][0] = cy * cz + sy * sx * sz;
    r.m[0][1] = -cy * sz + sy * sx * cz;
    r.m[0][2] = sy * cx;
    r.m[1][0] = cx * sz;
    r.m[1][1] = cx * cz;
    r.m[1][2] = -sx;
    r.m[2][0] = -sy * cz + cy * sx * sz;
    r.m[2][1] = sy * sz + cy * sx * cz;
    r.m[2][2] = cy * cx;
    return r;
}

Float3 eulerFromRotation(const Rotation& r) {
    // m[1][2] = -sin x; the other angles follow from the entries beside it.
    const double sx = std::clamp(-r.m[1][2], -1.0, 1.0);
    // Rounding in products can push the entry slightly past 1, where asin would give NaN, hence
    // the clamp. asin covers only -90 to 90, so other inputs return as an equal rotation with
    // different angles: (100, 0, 0) comes back as (80, 180, 180).
    const double x = std::asin(sx);
    double y = 0.0;
    double z = 0.0;
    if (std::cos(x) > kGimbalCos) {
        y = std::atan2(r.m[0][2], r.m[2][2]);
        z = std::atan2(r.m[1][0], r.m[1][1]);
    } else {
        // With cos x near 0 the entries used above vanish, so y is read from the first column with
        // z as 0. For example (90, 30, 10) gives (90, 20, 0), while (-90, 30, 10) gives (270, 40,
        // 0).
        y = std::atan2(-r.m[2][0], r.m[0][0]);
    }
    return {degreesIn360(x), degreesIn360(y), degreesIn360(z)};
}

// The product applies `b` to a point first, then `a`.
Rotation operator*(const Rotation& a, const Rotation& b) {
    Rotation r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
        }
    }
    return r;
}

Rotation transposed(const Rotation& r) {
    Rotation t;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) t.m[i][j] = r.m[j][i];
    }
    return t;
}

Float3 rotate(const Rotation& r, const Float3& v) {
    const auto row = [&](int i) {
        return static_cast<float>(r.m[i][0] * v.x + r.m[i][1] * v.y + r.m[i][2] * v.z);
    };
    return {row(0), row(1), row(2)};
}

}  // namespace zoka::engine::detail
