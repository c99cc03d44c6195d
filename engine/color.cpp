/*
 * Binds two colour types for scripts, one with float channels and one with byte channels, and
 * converts between them. Script constructors of the byte type check their integers and throw,
 * while conversion from floats clamps silently. Text, equality and hashing are worked out from the
 * channels alone, so two separate objects with the same channels compare equal with the operators.
 */
#include "engine/color.h"

#include <algorithm>
#include <cmath>

#include "core/binder.h"
#include "core/exception.h"
#include "core/number_text.h"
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
    // The getter makes a new object on each read, so no two readers share an instance.
    b.staticProperty(u"black", [] { return make<Color>(Color::black()); })
        .staticProperty(u"white", [] { return make<Color>(Color::white()); })
        .staticMethod(u"op_Equality", [](const Color& l, const Color& r) { return l == r; })
        .args(u"lhs", u"rhs")
        .staticMethod(u"op_Inequality", [](const Color& l, const Color& r) { return l != r; })
        .args(u"lhs", u"rhs")
        .staticMethod(u"op_Implicit", [](const Color& c) { return make<Color32>(Color32(c)); })
        .arg(u"c")
        .method(u"ToString", [](const Color& c) { return c.toString(); });
}

// A channel given as a number: out of 0..255 is an argument error.
std::uint8_t channel(std::int32_t v, std::u16string_view name) {
    // Tested before the cast, because narrowing would wrap: 256 would become 0 and -1 would become
    // 255.
    if (v < 0 || v > 255) throwArgumentError(ErrorKind::ArgumentOutOfRange, {}, name);
    return static_cast<std::uint8_t>(v);
}

void bindColor32(TypeBuilder<Color32>& b) {
    b.ctor<>()
        .ctor([](std::int32_t r, std::int32_t g, std::int32_t b, std::int32_t a) {
            // C++ does not fix the order in which these arguments are evaluated, so with two bad
            // channels either one may be named in the error.
            return make<Color32>(channel(r, u"r"), channel(g, u"g"), channel(b, u"b"),
                                 channel(a, u"a"));
        })
        .args(u"r", u"g", u"b", u"a");
    b.field(u"r", &Color32::r)
        .field(u"g", &Color32::g)
        .field(u"b", &Color32::b)
        .field(u"a", &Color32::a);
    b.staticMethod(u"op_Implicit", [](const Color32& c) { return make<Color>(c.toColor()); })
        .arg(u"c")
        .staticMethod(u"op_Equality", [](const Color32& l, const Color32& r) { return l == r; })
        .args(u"lhs", u"rhs")
        .staticMethod(u"op_Inequality", [](const Color32& l, const Color32& r) { return l != r; })
        .args(u"lhs", u"rhs")
        .method(u"ToString", [](const Color32& c) { return c.toString(); });
}

std::uint8_t toByte(float channel) {
    // NaN clamps to 0.
    const float clamped = channel > 0 ? std::min(channel, 1.0f) : 0.0f;
    // The clamp keeps the product within 0 to 255, so the cast loses nothing. 0.5 gives 127.5,
    // which lround takes away from zero to 128.
    return static_cast<std::uint8_t>(std::lround(clamped * 255.0f));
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

Color32::Color32(const Color& c) : r(toByte(c.r)), g(toByte(c.g)), b(toByte(c.b)), a(toByte(c.a)) {}

// Dividing by 255 maps 0 to 0 and 255 to exactly 1. Converting the result back with toByte
// restores each byte, since the float error is far below half a step.
Color Color32::toColor() const {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

Ref<String> Color32::toString() const {
    return String::make(u"RGBA(" + formatInteger(r) + u", " + formatInteger(g) + u", " +
                        formatInteger(b) + u", " + formatInteger(a) + u")");
}

bool Color32::equals(const Object& other) const {
    return sameValue(*this, other);
}

std::size_t Color32::hashCode() const {
    // Each channel has its own eight bits, so different colours get different hashes: (1, 2, 3, 4)
    // gives 0x01020304. Widening before the shift keeps a high red value out of the sign bit of an
    // int.
    return (std::size_t{r} << 24) | (std::size_t{g} << 16) | (std::size_t{b} << 8) | a;
}

const HostType& Color32::staticType() {
    static const HostType type =
        describe<Color32>(u"Engine", u"Color32", &bindColor32, TypeFlags::ValueType);
    return type;
}

ZOKA_DESCRIBE_AT_START(Color::staticType())
ZOKA_DESCRIBE_AT_START(Color32::staticType())

}  // namespace zoka::engine
