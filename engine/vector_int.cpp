#include "engine/vector_int.h"

#include <cmath>

#include "core/binder.h"
#include "core/number_text.h"
#include "core/string.h"
#include "engine/vectors.h"

namespace zoka::engine {
namespace {

// Two's-complement wrapping, as unchecked int arithmetic on the platform.
std::int32_t wrap(std::int64_t v) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v)));
}

void bindVec3Int(TypeBuilder<Vec3Int>& b) {
    using Box = Ref<Vec3Int>;
    b.ctor<>()
        .ctor<std::int32_t, std::int32_t>()
        .args(u"x", u"y")
        .ctor<std::int32_t, std::int32_t, std::int32_t>()
        .args(u"x", u"y", u"z");
    b.field(u"x", &Vec3Int::x).field(u"y", &Vec3Int::y).field(u"z", &Vec3Int::z);
    b.staticProperty(u"zero", [] { return make<Vec3Int>(); })
        .staticProperty(u"one", [] { return make<Vec3Int>(1, 1, 1); })
        .property(u"magnitude", &Vec3Int::magnitude)
        .staticMethod(
            u"op_Addition",
            [](const Vec3Int& a, const Vec3Int& c) -> Box { return make<Vec3Int>(a + c); })
        .args(u"a", u"b")
        .staticMethod(
            u"op_Subtraction",
            [](const Vec3Int& a, const Vec3Int& c) -> Box { return make<Vec3Int>(a - c); })
        .args(u"a", u"b")
        .staticMethod(u"op_Multiply",
                      [](const Vec3Int& a, std::int32_t f) -> Box { return make<Vec3Int>(a * f); })
        .args(u"a", u"b")
        .staticMethod(u"op_Equality", [](const Vec3Int& a, const Vec3Int& c) { return a == c; })
        .args(u"lhs", u"rhs")
        .staticMethod(u"op_Inequality", [](const Vec3Int& a, const Vec3Int& c) { return a != c; })
        .args(u"lhs", u"rhs")
        .staticMethod(u"op_Implicit",
                      [](const Vec3Int& v) {
                          return make<Vector3>(static_cast<float>(v.x), static_cast<float>(v.y),
                                               static_cast<float>(v.z));
                      })
        .arg(u"v")
        .method(u"ToString", [](const Vec3Int& v) { return v.toString(); });
}

}  // namespace

Ref<String> Vec2Int::toString() const {
    return String::make(u"(" + formatInteger(x) + u", " + formatInteger(y) + u")");
}

bool Vec2Int::equals(const Object& other) const {
    return sameValue(*this, other);
}

std::size_t Vec2Int::hashCode() const {
    return static_cast<std::size_t>(static_cast<std::uint32_t>(x)) * 31 +
           static_cast<std::uint32_t>(y);
}

const HostType& Vec2Int::staticType() {
    static const HostType type = describe<Vec2Int>(
        u"Engine", u"Vec2Int",
        [](TypeBuilder<Vec2Int>& b) {
            b.ctor<>().ctor<std::int32_t, std::int32_t>().args(u"x", u"y");
            b.field(u"x", &Vec2Int::x).field(u"y", &Vec2Int::y);
            b.staticMethod(u"op_Equality",
                           [](const Vec2Int& a, const Vec2Int& c) { return a == c; })
                .args(u"lhs", u"rhs")
                .staticMethod(u"op_Inequality",
                              [](const Vec2Int& a, const Vec2Int& c) { return !(a == c); })
                .args(u"lhs", u"rhs")
                .method(u"ToString", [](const Vec2Int& v) { return v.toString(); });
        },
        TypeFlags::ValueType);
    return type;
}

float Vec3Int::magnitude() const {
    const double squares = double{1.0} * x * x + double{1.0} * y * y + double{1.0} * z * z;
    return static_cast<float>(std::sqrt(squares));
}

Vec3Int operator+(const Vec3Int& a, const Vec3Int& b) {
    return {wrap(std::int64_t{a.x} + b.x), wrap(std::int64_t{a.y} + b.y),
            wrap(std::int64_t{a.z} + b.z)};
}

Vec3Int operator-(const Vec3Int& a, const Vec3Int& b) {
    return {wrap(std::int64_t{a.x} - b.x), wrap(std::int64_t{a.y} - b.y),
            wrap(std::int64_t{a.z} - b.z)};
}

Vec3Int operator*(const Vec3Int& a, std::int32_t f) {
    return {wrap(std::int64_t{a.x} * f), wrap(std::int64_t{a.y} * f), wrap(std::int64_t{a.z} * f)};
}

Ref<String> Vec3Int::toString() const {
    return String::make(u"(" + formatInteger(x) + u", " + formatInteger(y) + u", " +
                        formatInteger(z) + u")");
}

bool Vec3Int::equals(const Object& other) const {
    return sameValue(*this, other);
}

std::size_t Vec3Int::hashCode() const {
    return (static_cast<std::size_t>(static_cast<std::uint32_t>(x)) * 31 +
            static_cast<std::uint32_t>(y)) *
               31 +
           static_cast<std::uint32_t>(z);
}

const HostType& Vec3Int::staticType() {
    static const HostType type =
        describe<Vec3Int>(u"Engine", u"Vec3Int", &bindVec3Int, TypeFlags::ValueType);
    return type;
}

}  // namespace zoka::engine

ZOKA_DESCRIBE_AT_START(zoka::engine::Vec2Int::staticType())
ZOKA_DESCRIBE_AT_START(zoka::engine::Vec3Int::staticType())
