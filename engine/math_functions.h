#pragma once
// MathF: the float maths scripts use for movement, angles and blends, the
// static type Engine.MathF. Angles are in radians but for DeltaAngle, in
// degrees; Lerp clamps its factor, LerpUnclamped does not. Round goes to
// the even neighbour at .5, as the platform's; the ...ToInt forms give
// int.MinValue for NaN and for values outside int, as the platform's
// unchecked conversion does.

#include <cstdint>

#include "core/host_type.h"

namespace zoka::engine {

namespace mathf {
float clamp01(float v);
float repeat(float t, float length);
float pingPong(float t, float length);
float smoothStep(float from, float to, float t);
float moveTowards(float current, float target, float maxDelta);
float deltaAngle(float current, float target);
bool approximately(float a, float b);
std::int32_t toInt(double v);
}  // namespace mathf

const HostType& mathFType();

}  // namespace zoka::engine
