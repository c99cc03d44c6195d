#include "engine/rect.h"

#include "core/binder.h"
#include "core/string.h"

namespace zoka::engine {
namespace {

void bindRect(TypeBuilder<Rect>& b) {
    b.ctor<>().ctor<float, float, float, float>().args(u"x", u"y", u"width", u"height");
    b.field(u"x", &Rect::x)
        .field(u"y", &Rect::y)
        .field(u"width", &Rect::width)
        .field(u"height", &Rect::height);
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

}  // namespace

Ref<String> Rect::toString() const {
    return String::make(componentText({x, y, width, height}));
}

bool Rect::equals(const Object& other) const {
    return sameValue(*this, other);
}

std::size_t Rect::hashCode() const {
    return componentHash({x, y, width, height});
}

const HostType& Rect::staticType() {
    static const HostType type =
        describe<Rect>(u"Engine", u"Rect", &bindRect, TypeFlags::ValueType);
    return type;
}

}  // namespace zoka::engine
