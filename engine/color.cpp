#include "engine/color.h"

#include "core/binder.h"
#include "core/string.h"

namespace zoka::engine {
namespace {

void bindColor(TypeBuilder<Color>& b) {
    b.ctor<>()
        .ctor<float, float, float>()
        .args(u"r", u"g", u"b")
        .ctor<float, float, float, float>()
        .args(u"r", u"g", u"b", u"a");
    b.field(u"r", &Color::r).field(u"g", &Color::g).field(u"b", &Color::b).field(u"a", &Color::a);
    b.staticProperty(u"black", [] { return make<Color>(Color::black()); })
        .staticProperty(u"white", [] { return make<Color>(Color::white()); })
        .staticMethod(u"op_Equality", [](const Color& l, const Color& r) { return l == r; })
        .args(u"lhs", u"rhs")
        .staticMethod(u"op_Inequality", [](const Color& l, const Color& r) { return l != r; })
        .args(u"lhs", u"rhs")
        .method(u"ToString", [](const Color& c) { return c.toString(); });
}

}  // namespace

Ref<String> Color::toString() const {
    return String::make(u"RGBA" + componentText({r, g, b, a}));
}

bool Color::equals(const Object& other) const {
    return sameValue(*this, other);
}

std::size_t Color::hashCode() const {
    return componentHash({r, g, b, a});
}

const HostType& Color::staticType() {
    static const HostType type =
        describe<Color>(u"Engine", u"Color", &bindColor, TypeFlags::ValueType);
    return type;
}

}  // namespace zoka::engine
