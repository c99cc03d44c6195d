/*
 * Gives Rect and RectInt their text, hash, equality and script types. RectInt works out its edges
 * in 64 bits, so x + width can't overflow; scripts see them cut back to 32 bits by edge(), while
 * contains and overlaps use the full values.
 */
#include "engine/rect.h"

#include <cstdint>

#include "core/binder.h"
#include "core/number_text.h"
#include "core/string.h"

namespace zoka::engine {
namespace {

void bindRect(TypeBuilder<Rect>& b) {
    b.ctor<>().ctor<float, float, float, float>().args(u"x", u"y", u"width", u"height");
    b.field(u"x", &Rect::x)
        .field(u"y", &Rect::y)
        .field(u"width", &Rect::width)
        .field(u"height", &Rect::height);
    // Computed from the four fields on each read and bound without a setter: a script moves an
    // edge through x, y, width or height.
    b.property(u"xMin", &Rect::xMin)
        .property(u"yMin", &Rect::yMin)
        .property(u"xMax", &Rect::xMax)
        .property(u"yMax", &Rect::yMax)
        .staticMethod(u"op_Equality", [](const Rect& l, const Rect& r) { return l == r; })
        .args(u"lhs", u"rhs")
        .staticMethod(u"op_Inequality", [](const Rect& l, const Rect& r) { return l != r; })
        .args(u"lhs", u"rhs")
        .method(u"ToString", [](const Rect& r) { return r.toString(); });
}

// The edges are ints for any rectangle whose corners fit in an int.
std::int32_t edge(std::int64_t v) {
    // RectInt(2147483647, 0, 1, 1) has xMax 2147483648, which reads as 2147483647; a plain cast
    // would turn it into -2147483648.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

void bindRectInt(TypeBuilder<RectInt>& b) {
    // The first two arguments land in x and y as given. With a negative width they aren't the
    // minimum: (5, 0, -3, 2) has xMin 2 and xMax 5, while position returns (5, 0).
    b.ctor<>().ctor<std::int32_t, std::int32_t, std::int32_t, std::int32_t>().args(
        u"xMin", u"yMin", u"width", u"height");
    b.field(u"x", &RectInt::x)
        .field(u"y", &RectInt::y)
        .field(u"width", &RectInt::width)
        .field(u"height", &RectInt::height);
    b.property(u"xMin", [](const RectInt& r) { return edge(r.xMin()); })
        .property(u"yMin", [](const RectInt& r) { return edge(r.yMin()); })
        .property(u"xMax", [](const RectInt& r) { return edge(r.xMax()); })
        .property(u"yMax", [](const RectInt& r) { return edge(r.yMax()); })
        .property(u"position", [](const RectInt& r) { return make<Vec2Int>(r.x, r.y); })
        .property(u"size", [](const RectInt& r) { return make<Vec2Int>(r.width, r.height); })
        .method(u"Contains", [](const RectInt& r, const Vec2Int& p) { return r.contains(p); })
        .arg(u"position")
        .method(u"Overlaps", [](const RectInt& r, const RectInt& o) { return r.overlaps(o); })
        .arg(u"other")
        .staticMethod(u"op_Equality", [](const RectInt& l, const RectInt& r) { return l == r; })
        .args(u"lhs", u"rhs")
        .staticMethod(u"op_Inequality", [](const RectInt& l, const RectInt& r) { return l != r; })
        .args(u"lhs", u"rhs")
        .method(u"ToString", [](const RectInt& r) { return r.toString(); });
}

}  // namespace

Ref<String> Rect::toString() const {
    return String::make(componentText({x, y, width, height}));
}

bool Rect::equals(const Object& other) const {
    return sameValue(*this, other);
}

// Takes no field that operator== leaves out, or equal rectangles could hash apart.
std::size_t Rect::hashCode() const {
    return componentHash({x, y, width, height});
}

const HostType& Rect::staticType() {
    // Described once, on the first call; later calls return the same object.
    static const HostType type =
        describe<Rect>(u"Engine", u"Rect", &bindRect, TypeFlags::ValueType);
    return type;
}

Ref<String> RectInt::toString() const {
    return String::make(u"(" + formatInteger(x) + u", " + formatInteger(y) + u", " +
                        formatInteger(width) + u", " + formatInteger(height) + u")");
}

bool RectInt::equals(const Object& other) const {
    return sameValue(*this, other);
}

std::size_t RectInt::hashCode() const {
    std::size_t h = 0;
    // (1, 2, 3, 4) runs through 1, 33, 1026 and 31810, so the order of the fields counts. The cast
    // makes -1 add 4294967295, not a value sign-extended to the width of size_t.
    for (const std::int32_t v : {x, y, width, height}) h = h * 31 + static_cast<std::uint32_t>(v);
    return h;
}

const HostType& RectInt::staticType() {
    static const HostType type =
        describe<RectInt>(u"Engine", u"RectInt", &bindRectInt, TypeFlags::ValueType);
    return type;
}

ZOKA_DESCRIBE_AT_START(Rect::staticType())
ZOKA_DESCRIBE_AT_START(RectInt::staticType())

}  // namespace zoka::engine
