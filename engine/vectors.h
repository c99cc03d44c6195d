#pragma once
// Vectors of two, three and four floats: positions, directions, scales,
// movements and areas.
//
// In C++ they are plain values, copied and combined with operators. Scripts
// see them as host value types: each is a boxed object, and every value the
// binding hands out (a property read, a method or operator result, a static
// such as `zero`) is a box of its own, so no two script variables share one
// through the engine. A script may write a field of its own box (`v.x = 1`).
//
// Equality is exact, component by component. Lengths and distances are
// computed in double precision and rounded to float once.

#include <initializer_list>
#include <string>

#include "core/object.h"

namespace zoka::engine {

class Vector3;
class Vector4;

class Vector2 final : public Object {
    ZOKA_HOST_CLASS(Vector2)

public:
    float x = 0, y = 0;

    Vector2() = default;
    Vector2(float x_, float y_) : x(x_), y(y_) {}
    // Drops z (and w).
    explicit Vector2(const Vector3& v);
    explicit Vector2(const Vector4& v);

    float magnitude() const;
    float sqrMagnitude() const { return x * x + y * y; }
    // The vector of length 1 in the same direction; zero for a (near) zero vector.
    Vector2 normalized() const;

    static float dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float distance(const Vector2& a, const Vector2& b);
    // a + (b - a) * t with t clamped to 0..1.
    static Vector2 lerp(const Vector2& a, const Vector2& b, float t);

    friend Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
    friend Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
    friend Vector2 operator-(const Vector2& a) { return {-a.x, -a.y}; }
    friend Vector2 operator*(const Vector2& a, float f) { return {a.x * f, a.y * f}; }
    friend Vector2 operator*(float f, const Vector2& a) { return a * f; }
    friend Vector2 operator/(const Vector2& a, float f) { return {a.x / f, a.y / f}; }
    friend bool operator==(const Vector2& a, const Vector2& b) { return a.x == b.x && a.y == b.y; }

    // "(x, y)" with the invariant number text.
    Ref<String> toString() const override;
    bool equals(const Object& other) const override;
    std::size_t hashCode() const override;
};

class Vector3 final : public Object {
    ZOKA_HOST_CLASS(Vector3)

public:
    float x = 0, y = 0, z = 0;

    Vector3() = default;
    Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // z (and w) 0, or w dropped.
    explicit Vector3(const Vector2& v) : x(v.x), y(v.y) {}
    explicit Vector3(const Vector4& v);

    float magnitude() const;
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 normalized() const;

    static float dot(const Vector3& a, const Vector3& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    static Vector3 cross(const Vector3& a, const Vector3& b);
    static float distance(const Vector3& a, const Vector3& b);
    static Vector3 lerp(const Vector3& a, const Vector3& b, float t);

    friend Vector3 operator+(const Vector3& a, const Vector3& b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z};
    }
    friend Vector3 operator-(const Vector3& a, const Vector3& b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z};
    }
    friend Vector3 operator-(const Vector3& a) { return {-a.x, -a.y, -a.z}; }
    friend Vector3 operator*(const Vector3& a, float f) { return {a.x * f, a.y * f, a.z * f}; }
    friend Vector3 operator*(float f, const Vector3& a) { return a * f; }
    friend Vector3 operator/(const Vector3& a, float f) { return {a.x / f, a.y / f, a.z / f}; }
    friend bool operator==(const Vector3& a, const Vector3& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z;
    }

    Ref<String> toString() const override;
    bool equals(const Object& other) const override;
    std::size_t hashCode() const override;
};

class Vector4 final : public Object {
    ZOKA_HOST_CLASS(Vector4)

public:
    float x = 0, y = 0, z = 0, w = 0;

    Vector4() = default;
    Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    explicit Vector4(const Vector2& v) : x(v.x), y(v.y) {}
    explicit Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z) {}

    float magnitude() const;

    friend Vector4 operator+(const Vector4& a, const Vector4& b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
    }
    friend Vector4 operator-(const Vector4& a, const Vector4& b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
    }
    friend Vector4 operator-(const Vector4& a) { return {-a.x, -a.y, -a.z, -a.w}; }
    friend Vector4 operator*(const Vector4& a, float f) {
        return {a.x * f, a.y * f, a.z * f, a.w * f};
    }
    friend Vector4 operator*(float f, const Vector4& a) { return a * f; }
    friend Vector4 operator/(const Vector4& a, float f) {
        return {a.x / f, a.y / f, a.z / f, a.w / f};
    }
    friend bool operator==(const Vector4& a, const Vector4& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }

    Ref<String> toString() const override;
    bool equals(const Object& other) const override;
    std::size_t hashCode() const override;
};

inline Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}
inline Vector2::Vector2(const Vector4& v) : x(v.x), y(v.y) {}
inline Vector3::Vector3(const Vector4& v) : x(v.x), y(v.y), z(v.z) {}

// "(a, b, ...)": the components with the invariant float text, for the
// value types' text forms.
std::u16string componentText(std::initializer_list<float> components);
// One hash of the components' bits, for the value types' hash codes.
std::size_t componentHash(std::initializer_list<float> components);
// Whether `other` is a V equal to `self`, for the value types' equals.
template <class V>
bool sameValue(const V& self, const Object& other) {
    const auto* o = dynamic_cast<const V*>(&other);
    return o && *o == self;
}

}  // namespace zoka::engine
