/*
 * Builds rotations from Euler angles or an axis and a turn, combines them, applies them to vectors
 * and reads the angles back. The quaternion arithmetic runs in Exact, a double-precision twin of
 * Quaternion, and rounded() is applied once as a result leaves it. euler() and eulerAngles() rest
 * on the same y * x * z order, so a change to one must be matched in the other. The script type is
 * a thin layer over these functions.
 */
#include "engine/quaternion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/binder.h"
#include "core/string.h"

namespace zoka::engine {
namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
// Past this |sin x| the x turn counts as +-90 degrees.
constexpr double kGimbalLimit = 0.999999;

// The arithmetic in double precision, rounded to float once at the end.
struct Exact {
    double x = 0, y = 0, z = 0, w = 1;

    static Exact of(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
    // The half angle goes in: 90 degrees about y gives (0, 0.7071, 0, 0.7071). The axis isn't
    // normalised here, so callers must pass one of length 1.
    static Exact turn(double degrees, double ax, double ay, double az) {
        const double half = degrees * kRadiansPerDegree / 2;
        const double s = std::sin(half);
        return {ax * s, ay * s, az * s, std::cos(half)};
    }
    Quaternion rounded() const {
        return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z),
                static_cast<float>(w)};
    }
    Exact unit() const {
        // A length of 0 or NaN fails n > 0 and gives the identity, which avoids dividing by zero.
        const double n = std::sqrt(x * x + y * y + z * z + w * w);
        return n > 0 ? Exact{x / n, y / n, z / n, w / n} : Exact{};
    }
    friend Exact operator*(const Exact& a, const Exact& b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
                a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
};

// Degrees in [0, 360), as a float.
float wrappedDegrees(double radians) {
    double d = std::fmod(radians / kRadiansPerDegree, 360.0);
    // fmod keeps the sign of its input, so -30 arrives here as -30 and leaves as 330.
    if (d < 0) d += 360.0;
    const auto f = static_cast<float>(d);
    // A tiny negative such as -1e-9 has become 359.999999999, which rounds to 360.0f; it is turned
    // into 0 to keep 360 out of the range.
    return f >= 360.0f ? 0.0f : f;
}

// Script equality compares the four components, so q and -q count as different although they are
// the same rotation.
void bindQuaternion(TypeBuilder<Quaternion>& b) {
    using Q = Quaternion;
    b.ctor<>().ctor<float, float, float, float>().args(u"x", u"y", u"z", u"w");
    b.field(u"x", &Q::x).field(u"y", &Q::y).field(u"z", &Q::z).field(u"w", &Q::w);
    b.staticProperty(u"identity", [] { return make<Q>(); })
        .property(u"eulerAngles", [](const Q& q) { return make<Vector3>(q.eulerAngles()); })
        .staticMethod(u"Euler",
                      [](float x, float y, float z) {
                          return make<Q>(Q::euler({x, y, z}));
                      })
        .args(u"x", u"y", u"z")
        .staticMethod(u"Euler", [](const Vector3& e) { return make<Q>(Q::euler(e)); })
        .arg(u"euler")
        .staticMethod(
            u"AngleAxis",
            [](float angle, const Vector3& axis) { return make<Q>(Q::angleAxis(angle, axis)); })
        .args(u"angle", u"axis")
        .staticMethod(u"Inverse", [](const Q& q) { return make<Q>(q.inverse()); })
        .arg(u"rotation")
        .staticMethod(u"op_Multiply", [](const Q& a, const Q& c) { return make<Q>(a * c); })
        .args(u"lhs", u"rhs")
        .staticMethod(u"op_Multiply",
                      [](const Q& q, const Vector3& v) { return make<Vector3>(q * v); })
        .args(u"rotation", u"point")
        .staticMethod(u"op_Equality", [](const Q& a, const Q& c) { return a == c; })
        .args(u"lhs", u"rhs")
        .staticMethod(u"op_Inequality", [](const Q& a, const Q& c) { return a != c; })
        .args(u"lhs", u"rhs")
        .method(u"ToString", [](const Q& q) { return q.toString(); });
}

}  // namespace

Quaternion Quaternion::euler(const Vector3& degrees) {
    const Exact qx = Exact::turn(degrees.x, 1, 0, 0);
    const Exact qy = Exact::turn(degrees.y, 0, 1, 0);
    const Exact qz = Exact::turn(degrees.z, 0, 0, 1);
    return (qy * qx * qz).rounded();
}

Quaternion Quaternion::angleAxis(float degrees, const Vector3& axis) {
    const double n =
        std::sqrt(double{axis.x} * axis.x + double{axis.y} * axis.y + double{axis.z} * axis.z);
    // Squares of floats neither overflow nor vanish in double, so n is 0 only for a zero axis;
    // dividing by it would give NaN.
    if (n == 0) return identity();
    return Exact::turn(degrees, axis.x / n, axis.y / n, axis.z / n).rounded();
}

// The angles of the rotation matrix R = Ry * Rx * Rz: R[1][2] = -sin x,
// R[1][0] / R[1][1] give z, R[0][2] / R[2][2] give y.
Vector3 Quaternion::eulerAngles() const {
    // The matrix formulas below need length 1, and x, y, z and w can be written freely, so the
    // length is taken out first.
    const Exact q = Exact::of(*this).unit();
    const double r12 = 2 * (q.y * q.z - q.w * q.x);
    // Rounding can carry r12 just past 1 in size, where asin gives NaN. asin covers only -90 to
    // 90, so euler(120, 0, 0) reads back as (60, 180, 180), the same rotation.
    const double ax = std::asin(std::clamp(-r12, -1.0, 1.0));
    double ay = 0;
    double az = 0;
    if (std::abs(r12) < kGimbalLimit) {
        ay = std::atan2(2 * (q.x * q.z + q.w * q.y), 1 - 2 * (q.x * q.x + q.y * q.y));
        az = std::atan2(2 * (q.x * q.y + q.w * q.z), 1 - 2 * (q.x * q.x + q.z * q.z));
    } else {
        // cos x is nearly 0 here, so the two quotients above would be mostly noise. With z taken
        // as 0, R[2][0] = -sin y and R[0][0] = cos y: euler(90, 30, 10) reads back as about (90,
        // 20, 0).
        ay = std::atan2(-2 * (q.x * q.z - q.w * q.y), 1 - 2 * (q.y * q.y + q.z * q.z));
    }
    return {wrappedDegrees(ax), wrappedDegrees(ay), wrappedDegrees(az)};
}

Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return (Exact::of(a) * Exact::of(b)).rounded();
}

// q v q*, as v + w t + (q x t) with t = 2 (q x v).
Vector3 operator*(const Quaternion& q, const Vector3& v) {
    // This short form needs a unit q. For 90 degrees about y and v = (1, 0, 0), t is (0, 0,
    // -1.4142) and the result is (0, 0, -1).
    const double tx = 2 * (double{q.y} * v.z - double{q.z} * v.y);
    const double ty = 2 * (double{q.z} * v.x - double{q.x} * v.z);
    const double tz = 2 * (double{q.x} * v.y - double{q.y} * v.x);
    return {static_cast<float>(v.x + q.w * tx + (q.y * tz - q.z * ty)),
            static_cast<float>(v.y + q.w * ty + (q.z * tx - q.x * tz)),
            static_cast<float>(v.z + q.w * tz + (q.x * ty - q.y * tx))};
}

Ref<String> Quaternion::toString() const {
    return String::make(componentText({x, y, z, w}));
}

bool Quaternion::equals(const Object& other) const {
    return sameValue(*this, other);
}

std::size_t Quaternion::hashCode() const {
    return componentHash({x, y, z, w});
}

const HostType& Quaternion::staticType() {
    static const HostType type =
        describe<Quaternion>(u"Engine", u"Quaternion", &bindQuaternion, TypeFlags::ValueType);
    return type;
}

ZOKA_DESCRIBE_AT_START(Quaternion::staticType())

}  // namespace zoka::engine
