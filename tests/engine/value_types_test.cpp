#include <gtest/gtest.h>

#include <cmath>

#include "core/string.h"
#include "engine/color.h"
#include "engine/quaternion.h"
#include "engine/rect.h"
#include "engine/vectors.h"

namespace zoka::engine {
namespace {

constexpr float kTolerance = 1e-4f;

void expectNear(const Vector3& actual, const Vector3& expected, float tolerance = kTolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

std::u16string textOf(const Object& o) {
    return std::u16string(o.toString()->view());
}

TEST(Vectors, ArithmeticFollowsTheComponents) {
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
    EXPECT_EQ(Vector3(2, 3, 6).magnitude(), 7);
    EXPECT_EQ(Vector4(1, 1, 1, 1).magnitude(), 2);
    expectNear(Vector3(0, 3, 4).normalized(), Vector3(0, 0.6f, 0.8f));
    // A zero vector has no direction: it stays zero instead of becoming NaN.
    EXPECT_EQ(Vector3().normalized(), Vector3());
    EXPECT_EQ(Vector2(1e-7f, 0).normalized(), Vector2());
    EXPECT_EQ(Vector3::distance(Vector3(1, 1, 1), Vector3(1, 4, 5)), 5);
    // Lerp clamps its factor, as the tweens need.
    const Vector3 from(0, 10, -4);
    const Vector3 to(10, 20, 4);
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
    EXPECT_EQ(Vector4(Vector3(1, 2, 3)), Vector4(1, 2, 3, 0));
    EXPECT_EQ(Vector4(Vector2(1, 2)), Vector4(1, 2, 0, 0));
}

TEST(ValueTypes, TextFormsUseTheInvariantNumbers) {
    EXPECT_EQ(textOf(Vector2(1, -2.5f)), u"(1, -2.5)");
    EXPECT_EQ(textOf(Vector3(0.1f, 1e-6f, 123456789.0f)), u"(0.1, 1E-06, 1.234568E+08)");
    EXPECT_EQ(textOf(Vector4(1, 2, 3, 4)), u"(1, 2, 3, 4)");
    EXPECT_EQ(textOf(Quaternion()), u"(0, 0, 0, 1)");
    EXPECT_EQ(textOf(Rect(0, 0, 1, 1)), u"(0, 0, 1, 1)");
    EXPECT_EQ(textOf(Color::black()), u"RGBA(0, 0, 0, 1)");
}

TEST(ValueTypes, EqualValuesAreEqualObjectsWithEqualHashes) {
    // -0 and +0 are one value, so they must hash alike.
    const Vector3 a(0, -0.0f, 1);
    const Vector3 b(0, 0, 1);
    EXPECT_TRUE(a.equals(b));
    EXPECT_EQ(a.hashCode(), b.hashCode());
    EXPECT_FALSE(a.equals(Vector3(0, 0, 2)));
    EXPECT_FALSE(a.equals(Vector4(0, 0, 1, 0)));  // another type is never equal
    EXPECT_TRUE(Rect(1, 2, 3, 4).equals(Rect(1, 2, 3, 4)));
    EXPECT_TRUE(Color(1, 0, 0).equals(Color(1, 0, 0, 1)));
}

TEST(ValueTypes, RectEdgesAndColourDefaults) {
    const Rect r(10, 20, 30, 40);
    EXPECT_EQ(r.xMin(), 10);
    EXPECT_EQ(r.yMin(), 20);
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
    const Case cases[] = {
        {{30, 45, 60}, {30, 45, 60}},       {{10, 350, 200}, {10, 350, 200}},
        {{-30, -45, -60}, {330, 315, 300}}, {{0, 720 + 15, 0}, {0, 15, 0}},
        {{89, 1, 2}, {89, 1, 2}},           {{0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
        const Vector3 back = Quaternion::euler(c.in).eulerAngles();
        expectNear(back, c.out, 2e-3f);
        EXPECT_GE(back.x, 0);
        EXPECT_LT(back.y, 360);
    }
}

TEST(Quaternion, AtAQuarterTurnAboutXTheWholeTurnGoesToY) {
    // With x at 90 degrees, y and z turn about one axis: the angles read back
    // differ, but they give the same rotation, with z 0.
    for (const float x : {90.0f, -90.0f}) {
        const Quaternion q = Quaternion::euler({x, 30, 20});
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
        const Vector3 euler(std::fmod(i * 37.3f, 170.0f) - 85, std::fmod(i * 91.7f, 360.0f),
                            std::fmod(i * 53.9f, 360.0f));
        const Quaternion q = Quaternion::euler(euler);
        const Quaternion back = Quaternion::euler(q.eulerAngles());
        for (const Vector3& p : {Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)})
            expectNear(back * p, q * p, 1e-3f);
    }
}

}  // namespace
}  // namespace zoka::engine
