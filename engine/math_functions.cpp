/*
 * Builds the script type MathF out of small float helpers and the standard library's functions.
 * The binders register names, overloads and argument names, and bindMathF() runs them when the
 * type is described. The mathf functions are open to C++ callers too and build on each other:
 * pingPong() and deltaAngle() rest on repeat(), which rests on clamp().
 */
#include "engine/math_functions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "core/binder.h"
#include "core/exception.h"

namespace zoka::engine {
namespace {

const float kPi = std::numbers::pi_v<float>;
const float kDeg2Rad = std::numbers::pi_v<float> / 180.0f;
const float kRad2Deg = 180.0f / std::numbers::pi_v<float>;
const float kEpsilon = std::numeric_limits<float>::denorm_min();
const float kInfinity = std::numeric_limits<float>::infinity();
const float kNegativeInfinity = -std::numeric_limits<float>::infinity();

// Zero counts as positive and gives 1; NaN fails the test and gives -1.
float sign(float f) {
    return f >= 0 ? 1.0f : -1.0f;
}

float lerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

// Equal ends give 0 instead of a division by zero. The ends may run downwards: a = 10, b = 0, v =
// 4 gives -6 / -10 = 0.6.
float inverseLerp(float a, float b, float v) {
    return a == b ? 0.0f : mathf::clamp01((v - a) / (b - a));
}

template <class N>
N clamp(N v, N lo, N hi) {
    // NaN fails both tests and comes back unchanged. The lower bound is tested first, so with lo =
    // 10 and hi = 0 a value of 5 gives 10.
    return v < lo ? lo : (v > hi ? hi : v);
}

void bindConstants(TypeBuilder<Object>& b) {
    b.staticField(u"PI", &kPi)
        .staticField(u"Deg2Rad", &kDeg2Rad)
        .staticField(u"Rad2Deg", &kRad2Deg)
        .staticField(u"Epsilon", &kEpsilon)
        .staticField(u"Infinity", &kInfinity)
        .staticField(u"NegativeInfinity", &kNegativeInfinity);
}

void bindWholeNumbers(TypeBuilder<Object>& b) {
    b.staticMethod(u"Abs",
                   [](std::int32_t v) {
                       // The platform's Abs has no int for -int.MinValue.
                       if (v == INT32_MIN) throwError(ErrorKind::Overflow);
                       return v < 0 ? -v : v;
                   })
        .arg(u"value")
        .staticMethod(u"Min", [](std::int32_t a, std::int32_t c) { return std::min(a, c); })
        .args(u"a", u"b")
        .staticMethod(u"Max", [](std::int32_t a, std::int32_t c) { return std::max(a, c); })
        .args(u"a", u"b")
        .staticMethod(u"Clamp", &clamp<std::int32_t>)
        .args(u"value", u"min", u"max");
}

void bindFloats(TypeBuilder<Object>& b) {
    // If either argument of Min or Max is NaN, the comparison is false and the second one is
    // returned: Min(NaN, 1) is 1, Min(1, NaN) is NaN.
    b.staticMethod(u"Abs", [](float v) { return std::fabs(v); })
        .arg(u"f")
        .staticMethod(u"Min", [](float a, float c) { return a < c ? a : c; })
        .args(u"a", u"b")
        .staticMethod(u"Max", [](float a, float c) { return a > c ? a : c; })
        .args(u"a", u"b")
        .staticMethod(u"Clamp", &clamp<float>)
        .args(u"value", u"min", u"max")
        .staticMethod(u"Clamp01", &mathf::clamp01)
        .arg(u"value")
        .staticMethod(u"Sign", &sign)
        .arg(u"f")
        .staticMethod(u"Lerp", [](float a, float c,
                                  float t) { return lerpUnclamped(a, c, mathf::clamp01(t)); })
        .args(u"a", u"b", u"t")
        .staticMethod(u"LerpUnclamped", &lerpUnclamped)
        .args(u"a", u"b", u"t")
        .staticMethod(u"InverseLerp", &inverseLerp)
        .args(u"a", u"b", u"value")
        .staticMethod(u"SmoothStep", &mathf::smoothStep)
        .args(u"from", u"to", u"t")
        .staticMethod(u"MoveTowards", &mathf::moveTowards)
        .args(u"current", u"target", u"maxDelta")
        .staticMethod(u"Repeat", &mathf::repeat)
        .args(u"t", u"length")
        .staticMethod(u"PingPong", &mathf::pingPong)
        .args(u"t", u"length")
        .staticMethod(u"DeltaAngle", &mathf::deltaAngle)
        .args(u"current", u"target")
        .staticMethod(u"Approximately", &mathf::approximately)
        .args(u"a", u"b");
}

// The functions of one float argument, and the rounding ones.
void bindFunctions(TypeBuilder<Object>& b) {
    using F = float (*)(float);
    const struct {
        const char16_t* name;
        F fn;
    } unary[] = {
        {u"Sqrt", [](float f) { return std::sqrt(f); }},
        {u"Sin", [](float f) { return std::sin(f); }},
        {u"Cos", [](float f) { return std::cos(f); }},
        {u"Tan", [](float f) { return std::tan(f); }},
        {u"Asin", [](float f) { return std::asin(f); }},
        {u"Acos", [](float f) { return std::acos(f); }},
        {u"Atan", [](float f) { return std::atan(f); }},
        {u"Exp", [](float f) { return std::exp(f); }},
        {u"Log10", [](float f) { return std::log10(f); }},
        {u"Floor", [](float f) { return std::floor(f); }},
        {u"Ceil", [](float f) { return std::ceil(f); }},
        {u"Round", [](float f) { return std::nearbyint(f); }},
    };
    for (const auto& u : unary) b.staticMethod(u.name, u.fn).arg(u"f");
    b.staticMethod(u"Log", [](float f) { return std::log(f); })
        .arg(u"f")
        .staticMethod(u"Log", [](float f, float p) { return std::log(f) / std::log(p); })
        .args(u"f", u"p")
        .staticMethod(u"Atan2", [](float y, float x) { return std::atan2(y, x); })
        .args(u"y", u"x")
        .staticMethod(u"Pow", [](float f, float p) { return std::pow(f, p); })
        .args(u"f", u"p")
        .staticMethod(u"FloorToInt", [](float f) { return mathf::toInt(std::floor(f)); })
        .arg(u"f")
        .staticMethod(u"CeilToInt", [](float f) { return mathf::toInt(std::ceil(f)); })
        .arg(u"f")
        .staticMethod(u"RoundToInt", [](float f) { return mathf::toInt(std::nearbyint(f)); })
        .arg(u"f");
}

void bindMathF(TypeBuilder<Object>& b) {
    bindConstants(b);
    bindWholeNumbers(b);
    bindFloats(b);
    bindFunctions(b);
}

}  // namespace

namespace mathf {

float clamp01(float v) {
    return clamp(v, 0.0f, 1.0f);
}

float repeat(float t, float length) {
    // floor() makes a negative t wrap upwards: t = -1, length = 3 gives -1 + 3 = 2. The clamp
    // catches rounding just outside the range, though length itself can come back; a length of 0
    // gives NaN.
    return clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float pingPong(float t, float length) {
    // A triangle wave of period 2 * length: for length = 3, t = 4 gives 3 - |4 - 3| = 2, on the
    // way back down.
    return length - std::fabs(repeat(t, length * 2) - length);
}

float smoothStep(float from, float to, float t) {
    t = clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float moveTowards(float current, float target, float maxDelta) {
    // The last step lands on target exactly instead of passing it. A negative maxDelta moves away:
    // from 2 towards 5 by -1 gives 1.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + sign(target - current) * maxDelta;
}

float deltaAngle(float current, float target) {
    // Wraps into 0 to 360, then takes the short way round: 350 to 10 gives 20, while 10 to 350
    // gives 340 and so -20. Exactly 180 stays positive.
    const float d = repeat(target - current, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}

bool approximately(float a, float b) {
    const float scale = std::max(std::fabs(a), std::fabs(b));
    // The tolerance grows with the larger value, about 0.001 at 1000. The kEpsilon term keeps it
    // above zero, since under the strict < two zeros would otherwise differ.
    return std::fabs(b - a) < std::max(1e-6f * scale, kEpsilon * 8);
}

std::int32_t toInt(double v) {
    // Written as a negated range so that NaN, which fails both comparisons, is caught too. Casting
    // a value outside int is undefined in C++, so the test must come first.
    if (!(v >= -2147483648.0 && v < 2147483648.0)) return INT32_MIN;
    return static_cast<std::int32_t>(v);
}

}  // namespace mathf

const HostType& mathFType() {
    static const HostType type =
        describe<Object>(u"Engine", u"MathF", &bindMathF, TypeFlags::Abstract);
    return type;
}

ZOKA_DESCRIBE_AT_START(mathFType())

}  // namespace zoka::engine
