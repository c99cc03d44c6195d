#include "engine/vectors.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "core/binder.h"
#include "core/number_text.h"
#include "core/string.h"

namespace zoka::engine {
namespace {

// Below this length a vector has no direction to keep.
constexpr double kNormalizeEpsilon = 1e-5;

float length(double squares) {
    return static_cast<float>(std::sqrt(squares));
}

template <class V>
V normalizedOf(const V& v) {
    const float m = v.magnitude();
    return m > kNormalizeEpsilon ? v / m : V{};
}

template <class V>
V lerpOf(const V& a, const V& b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

// The members every vector has: its operators, its lengths, zero and one,
// its text.
template <class V>
void bindVectorCommon(TypeBuilder<V>& b, V one) {
    using Box = Ref<V>;
    b.staticProperty(u"zero", [] { return make<V>(); })
        .staticProperty(u"one", [one] { return make<V>(one); })
        .property(u"magnitude", &V::magnitude)
        .staticMethod(u"op_Addition", [](const V& a, const V& c) -> Box { return make<V>(a + c); })
        .args(u"a", u"b")
        .staticMethod(u"op_Subtraction",
                      [](const V& a, const V& c) -> Box { return make<V>(a - c); })
        .args(u"a", u"b")
        .staticMethod(u"op_UnaryNegation", [](const V& a) -> Box { return make<V>(-a); })
        .arg(u"a")
        .staticMethod(u"op_Multiply", [](const V& a, float d) -> Box { return make<V>(a * d); })
        .args(u"a", u"d")
        .staticMethod(u"op_Multiply", [](float d, const V& a) -> Box { return make<V>(d * a); })
        .args(u"d", u"a")
        .staticMethod(u"op_Division", [](const V& a, float d) -> Box { return make<V>(a / d); })
        .args(u"a", u"d")
        .staticMethod(u"op_Equality", [](const V& a, const V& c) { return a == c; })
        .args(u"lhs", u"rhs")
        .staticMethod(u"op_Inequality", [](const V& a, const V& c) { return a != c; })
        .args(u"lhs", u"rhs")
        .method(u"ToString", [](const V& v) { return v.toString(); });
}

// The direction-keeping members of the 2D and 3D vectors.
template <class V>
void bindVectorGeometry(TypeBuilder<V>& b) {
    b.property(u"sqrMagnitude", &V::sqrMagnitude)
        .property(u"normalized", [](const V& v) { return make<V>(v.normalized()); })
        .staticMethod(u"Dot", [](const V& a, const V& c) { return V::dot(a, c); })
        .args(u"lhs", u"rhs")
        .staticMethod(u"Distance", [](const V& a, const V& c) { return V::distance(a, c); })
        .args(u"a", u"b")
        .staticMethod(u"Lerp",
                      [](const V& a, const V& c, float t) { return make<V>(V::lerp(a, c, t)); })
        .args(u"a", u"b", u"t");
}

// An implicit conversion from V to W, as the platform's op_Implicit.
template <class W, class V>
void bindConversion(TypeBuilder<V>& b) {
    b.staticMethod(u"op_Implicit", [](const V& v) { return make<W>(W(v)); }).arg(u"v");
}

void bindVector2(TypeBuilder<Vector2>& b) {
    b.ctor<>().ctor<float, float>().args(u"x", u"y");
    b.field(u"x", &Vector2::x).field(u"y", &Vector2::y);
    bindVectorCommon(b, Vector2(1, 1));
    bindVectorGeometry(b);
    bindConversion<Vector3>(b);
    bindConversion<Vector4>(b);
}

void bindVector3(TypeBuilder<Vector3>& b) {
    b.ctor<>().ctor<float, float>().args(u"x", u"y");
    b.ctor<float, float, float>().args(u"x", u"y", u"z");
    b.field(u"x", &Vector3::x).field(u"y", &Vector3::y).field(u"z", &Vector3::z);
    bindVectorCommon(b, Vector3(1, 1, 1));
    bindVectorGeometry(b);
    b.staticMethod(u"Cross", [](const Vector3& a, const Vector3& c) {
         return make<Vector3>(Vector3::cross(a, c));
     }).args(u"lhs", u"rhs");
    bindConversion<Vector2>(b);
    bindConversion<Vector4>(b);
}

void bindVector4(TypeBuilder<Vector4>& b) {
    b.ctor<>().ctor<float, float, float, float>().args(u"x", u"y", u"z", u"w");
    b.field(u"x", &Vector4::x)
        .field(u"y", &Vector4::y)
        .field(u"z", &Vector4::z)
        .field(u"w", &Vector4::w);
    bindVectorCommon(b, Vector4(1, 1, 1, 1));
    bindConversion<Vector2>(b);
    bindConversion<Vector3>(b);
}

}  // namespace

std::u16string componentText(std::initializer_list<float> components) {
    std::u16string text = u"(";
    for (const float c : components) {
        if (text.size() > 1) text += u", ";
        text += formatSingle(c);
    }
    return text + u")";
}

std::size_t componentHash(std::initializer_list<float> components) {
    std::size_t h = 0;
    for (const float c : components) {
        // +0 and -0 are equal, so they must hash alike.
        const auto bits = std::bit_cast<std::uint32_t>(c + 0.0f);
        h = h * 31 + std::hash<std::uint32_t>{}(bits);
    }
    return h;
}

// ---- Vector2 -------------------------------------------------------------------

float Vector2::magnitude() const {
    return length(double{x} * x + double{y} * y);
}

Vector2 Vector2::normalized() const {
    return normalizedOf(*this);
}

float Vector2::distance(const Vector2& a, const Vector2& b) {
    return (a - b).magnitude();
}

Vector2 Vector2::lerp(const Vector2& a, const Vector2& b, float t) {
    return lerpOf(a, b, t);
}

Ref<String> Vector2::toString() const {
    return String::make(componentText({x, y}));
}

bool Vector2::equals(const Object& other) const {
    return sameValue(*this, other);
}

std::size_t Vector2::hashCode() const {
    return componentHash({x, y});
}

const HostType& Vector2::staticType() {
    static const HostType type =
        describe<Vector2>(u"Engine", u"Vector2", &bindVector2, TypeFlags::ValueType);
    return type;
}

// ---- Vector3 -------------------------------------------------------------------

float Vector3::magnitude() const {
    return length(double{x} * x + double{y} * y + double{z} * z);
}

Vector3 Vector3::normalized() const {
    return normalizedOf(*this);
}

Vector3 Vector3::cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Vector3::distance(const Vector3& a, const Vector3& b) {
    return (a - b).magnitude();
}

Vector3 Vector3::lerp(const Vector3& a, const Vector3& b, float t) {
    return lerpOf(a, b, t);
}

Ref<String> Vector3::toString() const {
    return String::make(componentText({x, y, z}));
}

bool Vector3::equals(const Object& other) const {
    return sameValue(*this, other);
}

std::size_t Vector3::hashCode() const {
    return componentHash({x, y, z});
}

const HostType& Vector3::staticType() {
    static const HostType type =
        describe<Vector3>(u"Engine", u"Vector3", &bindVector3, TypeFlags::ValueType);
    return type;
}

// ---- Vector4 -------------------------------------------------------------------

float Vector4::magnitude() const {
    return length(double{x} * x + double{y} * y + double{z} * z + double{w} * w);
}

Ref<String> Vector4::toString() const {
    return String::make(componentText({x, y, z, w}));
}

bool Vector4::equals(const Object& other) const {
    return sameValue(*this, other);
}

std::size_t Vector4::hashCode() const {
    return componentHash({x, y, z, w});
}

const HostType& Vector4::staticType() {
    static const HostType type =
        describe<Vector4>(u"Engine", u"Vector4", &bindVector4, TypeFlags::ValueType);
    return type;
}

ZOKA_DESCRIBE_AT_START(Vector2::staticType())
ZOKA_DESCRIBE_AT_START(Vector3::staticType())
ZOKA_DESCRIBE_AT_START(Vector4::staticType())

}  // namespace zoka::engine
