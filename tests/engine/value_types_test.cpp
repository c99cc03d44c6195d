/*
 * Pins down the arithmetic, text forms, equality and edge cases of the engine's small value types:
 * vectors, quaternions, matrices, rectangles, colours, rays and the float helpers. Results that
 * floats hold exactly are compared with EXPECT_EQ, while those that pass through trigonometry or
 * an inverse go through expectNear, which has one overload for vectors and one for matrices.
 * Rotations are mostly compared by what they do to points, not by their components. The tests
 * share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <utility>

#include "core/exception.h"
#include "core/string.h"
#include "engine/color.h"
#include "engine/math_functions.h"
#include "engine/matrix.h"
#include "engine/quaternion.h"
#include "engine/ray.h"
#include "engine/rect.h"
#include "engine/vector_int.h"
#include "engine/vectors.h"

namespace zoka::engine {
namespace {

constexpr float kTolerance = 1e-4f;

void expectNear(const Vector3& actual, const Vector3& expected, float tolerance = kTolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The view is copied into a string within the same expression, because the object that toString
// returns may be gone once the expression ends.
std::u16string textOf(const Object& o) {
    return std::u16string(o.toString()->view());
}

TEST(Vectors, ArithmeticFollowsTheComponents) {
    // The components are whole numbers and halves, which floats hold exactly, so the sums and
    // products below can be compared without a tolerance.
    const Vector3 a(1, 2, 3);
    const Vector3 b(4, -5, 6.5f);
    EXPECT_EQ(a + b, Vector3(5, -3, 9.5f));
    EXPECT_EQ(a - b, Vector3(-3, 7, -3.5f));
    EXPECT_EQ(-a, Vector3(-1, -2, -3));
    EXPECT_EQ(a * 2, Vector3(2, 4, 6));
    EXPECT_EQ(2 * a, a * 2);
    EXPECT_EQ(b / 2, Vector3(2, -2.5f, 3.25f));
    EXPECT_EQ(Vector3::dot(a, b), 4 - 10 + 19.5f);
    EXPECT_EQ(Vector3::cross(Vector3(1, 0, 0), Vector3(0, 1, 0)), Vector3(0, 0, 1));
    EXPECT_EQ(Vector3::cross(a, b), Vector3(2 * 6.5f + 15, 12 - 6.5f, -5 - 8));
    EXPECT_EQ(Vector2(1, 2) + Vector2(3, 4), Vector2(4, 6));
    EXPECT_EQ(Vector4(1, 2, 3, 4) * 0.5f, Vector4(0.5f, 1, 1.5f, 2));
    EXPECT_NE(Vector2(1, 2), Vector2(2, 1));
}

TEST(Vectors, LengthsDirectionsAndBlends) {
    EXPECT_EQ(Vector2(3, 4).magnitude(), 5);
    EXPECT_EQ(Vector2(3, 4).sqrMagnitude(), 25);
    // The lengths are chosen to have whole roots: 4 + 9 + 36 = 49 gives 7.
    EXPECT_EQ(Vector3(2, 3, 6).magnitude(), 7);
    EXPECT_EQ(Vector4(1, 1, 1, 1).magnitude(), 2);
    expectNear(Vector3(0, 3, 4).normalized(), Vector3(0, 0.6f, 0.8f));
    // A zero vector has no direction: it stays zero instead of becoming NaN.
    EXPECT_EQ(Vector3().normalized(), Vector3());
    // A length of 1e-7 is already treated as zero, so a tiny vector loses its direction here and
    // is not scaled up to unit length.
    EXPECT_EQ(Vector2(1e-7f, 0).normalized(), Vector2());
    EXPECT_EQ(Vector3::distance(Vector3(1, 1, 1), Vector3(1, 4, 5)), 5);
    // Lerp clamps its factor, as the tweens need.
    const Vector3 from(0, 10, -4);
    const Vector3 to(10, 20, 4);
    // A quarter of the way: 0 + 2.5, 10 + 2.5 and -4 + 2.
    EXPECT_EQ(Vector3::lerp(from, to, 0.25f), Vector3(2.5f, 12.5f, -2));
    EXPECT_EQ(Vector3::lerp(from, to, -1), from);
    EXPECT_EQ(Vector3::lerp(from, to, 3), to);
    EXPECT_EQ(Vector2::lerp(Vector2(0, 0), Vector2(4, 8), 0.5f), Vector2(2, 4));
}

TEST(Vectors, ConversionsDropOrZeroTheMissingComponents) {
    EXPECT_EQ(Vector2(Vector3(1, 2, 3)), Vector2(1, 2));
    EXPECT_EQ(Vector2(Vector4(1, 2, 3, 4)), Vector2(1, 2));
    EXPECT_EQ(Vector3(Vector2(1, 2)), Vector3(1, 2, 0));
    EXPECT_EQ(Vector3(Vector4(1, 2, 3, 4)), Vector3(1, 2, 3));
    // The added w is 0, not 1. Multiplied by a 4 x 4 matrix, such a vector behaves as a direction
    // and picks up no translation.
    EXPECT_EQ(Vector4(Vector3(1, 2, 3)), Vector4(1, 2, 3, 0));
    EXPECT_EQ(Vector4(Vector2(1, 2)), Vector4(1, 2, 0, 0));
}

TEST(ValueTypes, TextFormsUseTheInvariantNumbers) {
    EXPECT_EQ(textOf(Vector2(1, -2.5f)), u"(1, -2.5)");
    // Numbers carry at most seven significant digits, so 123456789 becomes 1.234568E+08, and
    // exponents have a sign and at least two digits.
    EXPECT_EQ(textOf(Vector3(0.1f, 1e-6f, 123456789.0f)), u"(0.1, 1E-06, 1.234568E+08)");
    EXPECT_EQ(textOf(Vector4(1, 2, 3, 4)), u"(1, 2, 3, 4)");
    EXPECT_EQ(textOf(Quaternion()), u"(0, 0, 0, 1)");
    EXPECT_EQ(textOf(Rect(0, 0, 1, 1)), u"(0, 0, 1, 1)");
    EXPECT_EQ(textOf(Color::black()), u"RGBA(0, 0, 0, 1)");
}

TEST(ValueTypes, EqualValuesAreEqualObjectsWithEqualHashes) {
    // -0 and +0 are one value, so they must hash alike.
    const Vector3 a(0, -0.0f, 1);
    // The two zeros differ in their sign bit, so a hash taken from the raw bits would separate a
    // and b although they compare equal.
    const Vector3 b(0, 0, 1);
    EXPECT_TRUE(a.equals(b));
    EXPECT_EQ(a.hashCode(), b.hashCode());
    EXPECT_FALSE(a.equals(Vector3(0, 0, 2)));
    EXPECT_FALSE(a.equals(Vector4(0, 0, 1, 0)));  // another type is never equal
    EXPECT_TRUE(Rect(1, 2, 3, 4).equals(Rect(1, 2, 3, 4)));
    // The three-component colour is opaque, with alpha 1, while the default colour has alpha 0.
    EXPECT_TRUE(Color(1, 0, 0).equals(Color(1, 0, 0, 1)));
}

TEST(ValueTypes, RectEdgesAndColourDefaults) {
    const Rect r(10, 20, 30, 40);
    EXPECT_EQ(r.xMin(), 10);
    EXPECT_EQ(r.yMin(), 20);
    // The last two arguments are a size, not a corner: 10 + 30 = 40 and 20 + 40 = 60.
    EXPECT_EQ(r.xMax(), 40);
    EXPECT_EQ(r.yMax(), 60);
    EXPECT_EQ(Rect(), Rect(0, 0, 0, 0));
    EXPECT_EQ(Color(0.5f, 0.25f, 1).a, 1);
    EXPECT_EQ(Color().a, 0);
    EXPECT_EQ(Color::white(), Color(1, 1, 1, 1));
}

TEST(Quaternion, TurnsFollowTheRightHandAboutEachAxis) {
    struct Case {
        Vector3 euler;
        Vector3 point;
        Vector3 turned;
    };
    // Angles are in degrees. The single quarter turns pin the direction about each axis, x sending
    // +y to +z for example, and the last row pins the order in which the three are applied.
    const Case cases[] = {
        {{0, 0, 0}, {1, 2, 3}, {1, 2, 3}},
        {{90, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
        {{0, 180, 0}, {1, 2, 3}, {-1, 2, -3}},
        // z first, then x, then y: (1,0,0) -> (0,1,0) -> (0,0,1) -> (1,0,0).
        {{90, 90, 90}, {1, 0, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        expectNear(Quaternion::euler(c.euler) * c.point, c.turned);
    }
}

TEST(Quaternion, EulerAnglesComeBackInZeroTo360) {
    struct Case {
        Vector3 in;
        Vector3 out;
    };
    // Each x stays between -90 and 90 degrees. Beyond that a different triple describes the same
    // rotation, and the input could not be expected back.
    const Case cases[] = {
        {{30, 45, 60}, {30, 45, 60}},       {{10, 350, 200}, {10, 350, 200}},
        {{-30, -45, -60}, {330, 315, 300}}, {{0, 720 + 15, 0}, {0, 15, 0}},
        {{89, 1, 2}, {89, 1, 2}},           {{0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
        const Vector3 back = Quaternion::euler(c.in).eulerAngles();
        // The tolerance is wider here because the values are degrees of up to 360, where float
        // rounding is coarser than for unit vectors.
        expectNear(back, c.out, 2e-3f);
        // The tolerance above would let a value such as -0.001 pass as 0; this line holds x to the
        // range itself.
        EXPECT_GE(back.x, 0);
        EXPECT_LT(back.y, 360);
    }
}

TEST(Quaternion, AtAQuarterTurnAboutXTheWholeTurnGoesToY) {
    // With x at 90 degrees, y and z turn about one axis: the angles read back
    // differ, but they give the same rotation, with z 0.
    for (const float x : {90.0f, -90.0f}) {
        const Quaternion q = Quaternion::euler({x, 30, 20});
        // At x = 90 the z turn works against the y turn, so 30 and 20 read back as y = 10; at x =
        // -90 they add up to 50.
        const Vector3 back = q.eulerAngles();
        EXPECT_NEAR(back.z, 0, 1e-3f);
        const Quaternion again = Quaternion::euler(back);
        for (const Vector3& p : {Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)})
            expectNear(again * p, q * p, 1e-3f);
    }
}

TEST(Quaternion, ComposesInverseAndAngleAxisAgree) {
    const Quaternion a = Quaternion::euler({0, 90, 0});
    const Quaternion b = Quaternion::euler({90, 0, 0});
    const Vector3 p(1, 2, 3);
    // a * b turns by b first.
    expectNear((a * b) * p, a * (b * p));
    expectNear(a.inverse() * (a * p), p);
    // The axis has length 2, yet the result is a plain quarter turn, so angleAxis does not need a
    // unit axis. A zero axis gives no turn at all.
    expectNear(Quaternion::angleAxis(90, Vector3(0, 2, 0)) * p, a * p);
    EXPECT_EQ(Quaternion::angleAxis(45, Vector3()), Quaternion::identity());
    EXPECT_EQ(Quaternion::identity() * p, p);
    // The Euler order is y * x * z.
    const Quaternion zxy = Quaternion::euler({0, 40, 0}) * Quaternion::euler({20, 0, 0}) *
                           Quaternion::euler({0, 0, 60});
    expectNear(Quaternion::euler({20, 40, 60}) * p, zxy * p);
}

TEST(Quaternion, RandomRotationsSurviveTheTripThroughEulerAngles) {
    // A small fixed walk over the sphere of rotations, away from x = +-90.
    for (int i = 0; i < 200; ++i) {
        // The first term keeps x from -85 up to 85: for i = 5, 186.5 wraps at 170 to 16.5 and
        // gives -68.5. The steps differ per axis, so the three angles do not move together.
        const Vector3 euler(std::fmod(i * 37.3f, 170.0f) - 85, std::fmod(i * 91.7f, 360.0f),
                            std::fmod(i * 53.9f, 360.0f));
        const Quaternion q = Quaternion::euler(euler);
        const Quaternion back = Quaternion::euler(q.eulerAngles());
        // Where the three axes land fixes a rotation completely. Comparing components instead
        // could fail on equal rotations, since q and -q turn points alike.
        for (const Vector3& p : {Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)})
            expectNear(back * p, q * p, 1e-3f);
    }
}

}  // namespace
}  // namespace zoka::engine

namespace zoka::engine {
namespace {

// The row and column are printed with a failure, which otherwise would not tell the sixteen
// entries apart.
void expectNear(const Mat4& actual, const Mat4& expected) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(actual.at(r, c), expected.at(r, c), kTolerance) << r << "," << c;
}

TEST(Mat4, TransformsScaleTurnThenMove) {
    const Quaternion quarterY = Quaternion::euler({0, 90, 0});
    const Mat4 m = Mat4::trs({10, 0, 0}, quarterY, {2, 2, 2});
    // (1, 0, 0) doubles to (2, 0, 0), turns to (0, 0, -2), moves to (10, 0, -2).
    expectNear(m.multiplyPoint3x4({1, 0, 0}), Vector3(10, 0, -2));
    expectNear(m.multiplyPoint({1, 0, 0}), Vector3(10, 0, -2));
    // A direction is not moved.
    expectNear(m.multiplyVector({1, 0, 0}), Vector3(0, 0, -2));
    expectNear(Mat4::rotate(quarterY).multiplyVector({0, 0, 1}), quarterY * Vector3(0, 0, 1));
    // The scale gives 2 * 2 * 2 = 8; neither the turn nor the move changes the determinant.
    EXPECT_NEAR(m.determinant(), 8, kTolerance);
}

TEST(Mat4, InverseUndoesAndASingularMatrixHasNone) {
    // The scale differs per axis, so simply transposing the turned part would not pass as an
    // inverse.
    const Mat4 m = Mat4::trs({1, -2, 3}, Quaternion::euler({30, 45, 60}), {1, 2, 0.5f});
    expectNear(m * m.inverse(), Mat4::identity());
    expectNear(m.inverse() * m, Mat4::identity());
    expectNear(m.inverse().multiplyPoint(m.multiplyPoint({4, 5, 6})), Vector3(4, 5, 6));
    // A scale of 0 on y flattens space and cannot be undone. The inverse is then the default
    // matrix, whose own determinant is 0, and no error is raised.
    EXPECT_EQ(Mat4::scale({1, 0, 1}).inverse(), Mat4());
    EXPECT_EQ(Mat4().determinant(), 0);
    // The move sits in the last column, so its y at (1, 3) lands at (3, 1) once transposed.
    EXPECT_EQ(Mat4::translate({1, 2, 3}).transpose().at(3, 1), 2);
}

TEST(Mat4, EntriesByRowAndColumnAreChecked) {
    Mat4 m = Mat4::identity();
    m.set(0, 3, 7);
    EXPECT_EQ(m.at(0, 3), 7);
    EXPECT_EQ(m.multiplyPoint3x4({0, 0, 0}), Vector3(7, 0, 0));
    // Each pair has just one index outside 0 to 3. Row and column need separate checks, because in
    // sixteen entries stored row after row (0, 4) would quietly reach (1, 0), and stored by column
    // (4, 0) would reach (0, 1).
    for (const auto& [r, c] : {std::pair{-1, 0}, {4, 0}, {0, -1}, {0, 4}}) {
        EXPECT_THROW((void)m.at(r, c), HostError) << r << "," << c;
        EXPECT_THROW(m.set(r, c, 1), HostError) << r << "," << c;
    }
    EXPECT_EQ(textOf(Mat4::identity()), u"1\t0\t0\t0\n0\t1\t0\t0\n0\t0\t1\t0\n0\t0\t0\t1\n");
}

TEST(Color32, BytesFromColoursClampAndRound) {
    // 0.5 * 255 is 127.5, which rounds up to 128.
    EXPECT_EQ(Color32(Color(1, 0.5f, 0, 1)), Color32(255, 128, 0, 255));
    // Values above 1 stop at 255 and those below 0 at 0. A NaN compares false with any bound, so
    // it needs a defined result of its own, which is 0.
    EXPECT_EQ(Color32(Color(2, -1, 0.2f, std::nanf(""))), Color32(255, 0, 51, 0));
    EXPECT_EQ(Color32(10, 20, 30, 255).toColor(), Color(10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 1));
    // Every byte survives the trip through a float colour.
    for (int v = 0; v < 256; ++v) {
        const auto b = static_cast<std::uint8_t>(v);
        // This depends on rounding to the nearest byte: v / 255 * 255 may fall just below v in
        // floats, and cutting off the fraction would then give v - 1.
        EXPECT_EQ(Color32(Color32(b, b, b, b).toColor()), Color32(b, b, b, b)) << v;
    }
    EXPECT_EQ(textOf(Color32(1, 2, 3, 4)), u"RGBA(1, 2, 3, 4)");
}

TEST(RectInt, CellsFromTheMinimumUpToButNotIncludingTheMaximum) {
    // The cells run from x 2 to 5 and from y 3 to 7, since the maxima 2 + 4 = 6 and 3 + 5 = 8 are
    // left out.
    const RectInt r(2, 3, 4, 5);
    EXPECT_TRUE(r.contains({2, 3}));
    EXPECT_TRUE(r.contains({5, 7}));
    EXPECT_FALSE(r.contains({6, 3}));
    EXPECT_FALSE(r.contains({2, 8}));
    EXPECT_FALSE(r.contains({1, 3}));
    // A negative size extends the other way.
    const RectInt flipped(6, 8, -4, -5);
    EXPECT_EQ(flipped.xMin(), 2);
    EXPECT_TRUE(flipped.contains({2, 3}));
    EXPECT_TRUE(r.overlaps(RectInt(5, 7, 1, 1)));
    EXPECT_FALSE(r.overlaps(RectInt(6, 3, 1, 1)));  // touching edges share no cell
    EXPECT_FALSE(r.overlaps(RectInt(2, 3, 0, 0)));
    // Edges of a rectangle at the end of the int range do not wrap.
    const RectInt far(INT32_MAX, 0, 10, 1);
    // The right edge is 2147483657, which does not fit in 32 bits; wrapped, it would turn negative
    // and fall below xMin.
    EXPECT_GT(far.xMax(), far.xMin());
    EXPECT_FALSE(far.contains({INT32_MIN, 0}));
}

TEST(Vec3Int, ComponentArithmeticWrapsAsIntDoes) {
    EXPECT_EQ(Vec3Int(1, 2, 3) + Vec3Int(4, 5, 6), Vec3Int(5, 7, 9));
    EXPECT_EQ(Vec3Int(1, 2, 3) - Vec3Int(4, 5, 6), Vec3Int(-3, -3, -3));
    EXPECT_EQ(Vec3Int(1, -2, 3) * 3, Vec3Int(3, -6, 9));
    // Overflow of a plain signed int is undefined in C++, so the addition has to be done in a way
    // that defines the wrap.
    EXPECT_EQ(Vec3Int(INT32_MAX, 0, 0) + Vec3Int(1, 0, 0), Vec3Int(INT32_MIN, 0, 0));
    EXPECT_EQ(Vec3Int(2, 3, 6).magnitude(), 7);
    EXPECT_EQ(textOf(Vec3Int(1, -2, 3)), u"(1, -2, 3)");
}

TEST(Rays, DirectionsAreUnitAndPointsLieAlong) {
    const Ray3 r({1, 1, 1}, {0, 0, 5});
    EXPECT_EQ(r.direction(), Vector3(0, 0, 1));
    // The direction was given with length 5 but is stored with length 1, so a distance of 2 moves
    // two units and not ten.
    EXPECT_EQ(r.getPoint(2), Vector3(1, 1, 3));
    EXPECT_EQ(Ray3({0, 0, 0}, {0, 0, 0}).direction(), Vector3());
    Ray2 flat({0, 0}, {3, 4});
    EXPECT_EQ(flat.getPoint(5), Vector2(3, 4));
    // A direction set later is brought to unit length too, just as in the constructor.
    flat.setDirection({0, -2});
    EXPECT_EQ(flat.direction(), Vector2(0, -1));
    EXPECT_EQ(textOf(r), u"Origin: (1, 1, 1), Dir: (0, 0, 1)");
}

TEST(MathF, BlendsWrapsAndRoundings) {
    struct Case {
        float actual, expected;
    };
    // pingPong(4, 3) climbs to 3 and comes back to 2, and 7 is one past a full round of 6.
    // deltaAngle takes the short way round: from 350 to 10 it is +20, not -340. moveTowards stops
    // at its target and does not overshoot.
    const Case cases[] = {
        {mathf::repeat(7.5f, 3), 1.5f},      {mathf::repeat(-1, 3), 2},
        {mathf::pingPong(4, 3), 2},          {mathf::pingPong(7, 3), 1},
        {mathf::smoothStep(0, 10, 0.5f), 5}, {mathf::smoothStep(0, 10, 2), 10},
        {mathf::moveTowards(0, 10, 3), 3},   {mathf::moveTowards(9, 10, 3), 10},
        {mathf::moveTowards(0, -10, 3), -3}, {mathf::deltaAngle(350, 10), 20},
        {mathf::deltaAngle(10, 350), -20},   {mathf::clamp01(-3), 0},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_NEAR(cases[i].actual, cases[i].expected, kTolerance) << i;
    EXPECT_TRUE(mathf::approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(mathf::approximately(1.0f, 1.001f));
    EXPECT_EQ(mathf::toInt(-2.0), -2);
    // Casting a double that int cannot hold, or a NaN, is undefined in C++, so toInt gives both
    // the fixed result INT32_MIN.
    EXPECT_EQ(mathf::toInt(3e9), INT32_MIN);
    EXPECT_EQ(mathf::toInt(std::nan("")), INT32_MIN);
}

}  // namespace
}  // namespace zoka::engine
