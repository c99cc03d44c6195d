#include "engine/vector_int.h"

#include "core/binder.h"
#include "core/number_text.h"
#include "core/string.h"
#include "engine/vectors.h"

namespace zoka::engine {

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

}  // namespace zoka::engine

ZOKA_DESCRIBE_AT_START(zoka::engine::Vec2Int::staticType())
