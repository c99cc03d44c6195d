#pragma once
// Mat4: a 4 x 4 float matrix for transforms, a host value type like the
// vectors (vectors.h). Entries are read as (row, column); points are
// columns, so `a * b` applies b first. A default Mat4 is all zeros, as on
// the platform; `identity()` is the one that changes nothing.
//
// The inverse is computed in double precision by cofactors; a singular
// matrix has none and gives all zeros.

#include <array>

#include "engine/quaternion.h"
#include "engine/vectors.h"

namespace zoka::engine {

class Mat4 final : public Object {
    ZOKA_HOST_CLASS(Mat4)

public:
    Mat4() = default;

    static Mat4 identity();
    static Mat4 translate(const Vector3& t);
    static Mat4 rotate(const Quaternion& q);
    static Mat4 scale(const Vector3& s);
    // Translation * rotation * scale: scales, turns, then moves.
    static Mat4 trs(const Vector3& t, const Quaternion& q, const Vector3& s);

    // Throws an index-out-of-range error outside 0..3.
    float at(int row, int column) const;
    void set(int row, int column, float value);

    Mat4 transpose() const;
    Mat4 inverse() const;
    float determinant() const;

    // With the divide by the resulting w (a projection's point).
    Vector3 multiplyPoint(const Vector3& p) const;
    // The affine rows only: rotation, scale and translation.
    Vector3 multiplyPoint3x4(const Vector3& p) const;
    // No translation: a direction.
    Vector3 multiplyVector(const Vector3& v) const;

    friend Mat4 operator*(const Mat4& a, const Mat4& b);
    friend Vector4 operator*(const Mat4& a, const Vector4& v);
    friend bool operator==(const Mat4& a, const Mat4& b) { return a.m_ == b.m_; }

    // The four rows, tab-separated, one a line.
    Ref<String> toString() const override;
    bool equals(const Object& other) const override;
    std::size_t hashCode() const override;

private:
    std::array<std::array<float, 4>, 4> m_{};
};

}  // namespace zoka::engine
