/*
 * Implements a 4 x 4 float matrix that acts on column vectors, and its script type Mat4. Entries
 * are held as m_[row][column] with the translation in column 3, while the script's single index
 * runs down the columns. Products, determinants and inverses are worked out in double and cut to
 * float at the end. bindMat4() wraps the C++ methods for scripts and boxes their matrix and vector
 * results as new objects.
 */
#include "engine/matrix.h"

#include "core/binder.h"
#include "core/exception.h"
#include "core/number_text.h"
#include "core/string.h"

namespace zoka::engine {
namespace {

using Rows = std::array<std::array<double, 4>, 4>;

// The 3 x 3 determinant of `a` without row `r` and column `c`.
double minor(const Rows& a, int r, int c) {
    double s[3][3];
    // si and sj move on only past kept rows and columns, so the block closes up: with r = 1, rows
    // 0, 2 and 3 land in 0, 1 and 2.
    for (int i = 0, si = 0; i < 4; ++i) {
        if (i == r) continue;
        for (int j = 0, sj = 0; j < 4; ++j)
            if (j != c) s[si][sj++] = a[i][j];
        ++si;
    }
    return s[0][0] * (s[1][1] * s[2][2] - s[1][2] * s[2][1]) -
           s[0][1] * (s[1][0] * s[2][2] - s[1][2] * s[2][0]) +
           s[0][2] * (s[1][0] * s[2][1] - s[1][1] * s[2][0]);
}

double cofactor(const Rows& a, int r, int c) {
    return ((r + c) % 2 == 0 ? 1 : -1) * minor(a, r, c);
}

Rows widened(const std::array<std::array<float, 4>, 4>& m) {
    Rows a;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) a[i][j] = m[i][j];
    return a;
}

// Expanded along the first row.
double determinantOf(const Rows& a) {
    double det = 0;
    for (int j = 0; j < 4; ++j) det += a[0][j] * cofactor(a, 0, j);
    return det;
}

// A single index counts down the columns, 0 to 15; i % 4 and i / 4 of one
// outside that give a row or column outside 0..3.
void checkIndex(int row, int column) {
    // Index 7 is row 3, column 1. Index 16 gives column 4, and -1 gives row -1 because C++
    // division rounds towards zero; both are refused here.
    if (row < 0 || row > 3 || column < 0 || column > 3) throwError(ErrorKind::IndexOutOfRange);
}

void bindMat4(TypeBuilder<Mat4>& b) {
    using Box = Ref<Mat4>;
    // The default matrix must be all zeros: the zero property returns it as it is, and identity()
    // and scale() set only the diagonal.
    b.ctor<>();
    b.staticProperty(u"identity", [] { return make<Mat4>(Mat4::identity()); })
        .staticProperty(u"zero", [] { return make<Mat4>(); })
        .indexer([](const Mat4& m, std::int32_t i) { return m.at(i % 4, i / 4); },
                 [](Mat4& m, std::int32_t i, float v) { m.set(i % 4, i / 4, v); })
        .property(u"transpose", [](const Mat4& m) -> Box { return make<Mat4>(m.transpose()); })
        .property(u"inverse", [](const Mat4& m) -> Box { return make<Mat4>(m.inverse()); })
        .property(u"determinant", &Mat4::determinant)
        .method(u"MultiplyPoint",
                [](const Mat4& m, const Vector3& p) { return make<Vector3>(m.multiplyPoint(p)); })
        .arg(u"point")
        .method(
            u"MultiplyPoint3x4",
            [](const Mat4& m, const Vector3& p) { return make<Vector3>(m.multiplyPoint3x4(p)); })
        .arg(u"point")
        .method(u"MultiplyVector",
                [](const Mat4& m, const Vector3& v) { return make<Vector3>(m.multiplyVector(v)); })
        .arg(u"vector")
        .staticMethod(u"TRS",
                      [](const Vector3& t, const Quaternion& q, const Vector3& s) -> Box {
                          return make<Mat4>(Mat4::trs(t, q, s));
                      })
        .args(u"pos", u"q", u"s")
        .staticMethod(u"Translate",
                      [](const Vector3& t) -> Box { return make<Mat4>(Mat4::translate(t)); })
        .arg(u"vector")
        .staticMethod(u"Rotate",
                      [](const Quaternion& q) -> Box { return make<Mat4>(Mat4::rotate(q)); })
        .arg(u"q")
        .staticMethod(u"Scale", [](const Vector3& s) -> Box { return make<Mat4>(Mat4::scale(s)); })
        .arg(u"vector")
        .staticMethod(u"op_Multiply",
                      [](const Mat4& l, const Mat4& r) -> Box { return make<Mat4>(l * r); })
        .args(u"lhs", u"rhs")
        .staticMethod(u"op_Multiply",
                      [](const Mat4& l, const Vector4& v) { return make<Vector4>(l * v); })
        .args(u"lhs", u"vector")
        .staticMethod(u"op_Equality", [](const Mat4& l, const Mat4& r) { return l == r; })
        .args(u"lhs", u"rhs")
        .staticMethod(u"op_Inequality", [](const Mat4& l, const Mat4& r) { return l != r; })
        .args(u"lhs", u"rhs")
        .method(u"ToString", [](const Mat4& m) { return m.toString(); });
    // The entries one by one: m01 is row 0, column 1.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            // Ends in a zero so that it reads as a string: r = 1, c = 2 gives m12. The accessors
            // capture r and c by value because they run after the loop has ended.
            const char16_t name[] = {u'm', static_cast<char16_t>(u'0' + r),
                                     static_cast<char16_t>(u'0' + c), 0};
            b.property(
                name, [r, c](const Mat4& m) { return m.at(r, c); },
                [r, c](Mat4& m, float v) { m.set(r, c, v); });
        }
}

}  // namespace

Mat4 Mat4::identity() {
    Mat4 m;
    for (int i = 0; i < 4; ++i) m.m_[i][i] = 1;
    return m;
}

Mat4 Mat4::translate(const Vector3& t) {
    Mat4 m = identity();
    m.m_[0][3] = t.x;
    m.m_[1][3] = t.y;
    m.m_[2][3] = t.z;
    return m;
}

// The columns are the turned axes.
Mat4 Mat4::rotate(const Quaternion& q) {
    Mat4 m = identity();
    // A matrix times the x axis picks out column 0, so storing the turned x axis there makes the
    // matrix agree with q; y and z work the same way.
    const Vector3 axes[3] = {q * Vector3(1, 0, 0), q * Vector3(0, 1, 0), q * Vector3(0, 0, 1)};
    for (int c = 0; c < 3; ++c) {
        m.m_[0][c] = axes[c].x;
        m.m_[1][c] = axes[c].y;
        m.m_[2][c] = axes[c].z;
    }
    return m;
}

Mat4 Mat4::scale(const Vector3& s) {
    Mat4 m;
    m.m_[0][0] = s.x;
    m.m_[1][1] = s.y;
    m.m_[2][2] = s.z;
    m.m_[3][3] = 1;
    return m;
}

Mat4 Mat4::trs(const Vector3& t, const Quaternion& q, const Vector3& s) {
    // The rightmost factor acts first: scale, turn, then move. With s = (2, 2, 2), no turn and t =
    // (10, 0, 0), the point (1, 0, 0) goes to (12, 0, 0); moving first would scale the translation
    // too.
    return translate(t) * rotate(q) * scale(s);
}

float Mat4::at(int row, int column) const {
    checkIndex(row, column);
    return m_[row][column];
}

void Mat4::set(int row, int column, float value) {
    checkIndex(row, column);
    m_[row][column] = value;
}

Mat4 Mat4::transpose() const {
    Mat4 t;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) t.m_[i][j] = m_[j][i];
    return t;
}

float Mat4::determinant() const {
    return static_cast<float>(determinantOf(widened(m_)));
}

Mat4 Mat4::inverse() const {
    const Rows a = widened(m_);
    const double det = determinantOf(a);
    Mat4 inv;
    // A matrix with no inverse gives the zero matrix, not an error. Only a determinant of exactly
    // 0 counts; a tiny one is still divided by and can give huge entries.
    if (det == 0) return inv;
    // The adjugate (the transposed cofactors) over the determinant.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) inv.m_[i][j] = static_cast<float>(cofactor(a, j, i) / det);
    return inv;
}

Vector3 Mat4::multiplyPoint(const Vector3& p) const {
    const Vector4 r = *this * Vector4(p.x, p.y, p.z, 1);
    // Dividing by w applies perspective. With a last row of 0, 0, 0, 1 the w is 1 and nothing
    // changes; a w of 0 gives infinities or NaN.
    return Vector3(r.x / r.w, r.y / r.w, r.z / r.w);
}

Vector3 Mat4::multiplyPoint3x4(const Vector3& p) const {
    // Drops w undivided, so the result matches multiplyPoint() only where w comes out as 1.
    const Vector4 r = *this * Vector4(p.x, p.y, p.z, 1);
    return Vector3(r.x, r.y, r.z);
}

Vector3 Mat4::multiplyVector(const Vector3& v) const {
    // With w = 0 column 3 adds nothing, so a direction is turned and scaled but not moved.
    const Vector4 r = *this * Vector4(v.x, v.y, v.z, 0);
    return Vector3(r.x, r.y, r.z);
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            // Each factor is widened before it is multiplied, so rounding to float happens once
            // per entry, after the sum.
            double s = 0;
            for (int k = 0; k < 4; ++k) s += double{a.m_[i][k]} * b.m_[k][j];
            r.m_[i][j] = static_cast<float>(s);
        }
    return r;
}

Vector4 operator*(const Mat4& a, const Vector4& v) {
    const float in[4] = {v.x, v.y, v.z, v.w};
    float out[4];
    for (int i = 0; i < 4; ++i) {
        double s = 0;
        for (int k = 0; k < 4; ++k) s += double{a.m_[i][k]} * in[k];
        out[i] = static_cast<float>(s);
    }
    return Vector4(out[0], out[1], out[2], out[3]);
}

Ref<String> Mat4::toString() const {
    std::u16string text;
    for (const auto& row : m_) {
        // Tabs go between entries and a line feed after each row, the last one included.
        for (int j = 0; j < 4; ++j) text += (j ? u"\t" : u"") + formatSingle(row[j]);
        text += u"\n";
    }
    return String::make(text);
}

bool Mat4::equals(const Object& other) const {
    return sameValue(*this, other);
}

std::size_t Mat4::hashCode() const {
    std::size_t h = 0;
    // Multiplying by 31 at each step makes the order of the rows count. Matrices that equals()
    // takes as the same must hash alike, so change the two together.
    for (const auto& row : m_) h = h * 31 + componentHash({row[0], row[1], row[2], row[3]});
    return h;
}

const HostType& Mat4::staticType() {
    static const HostType type =
        describe<Mat4>(u"Engine", u"Mat4", &bindMat4, TypeFlags::ValueType);
    return type;
}

ZOKA_DESCRIBE_AT_START(Mat4::staticType())

}  // namespace zoka::engine
