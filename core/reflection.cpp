#include "core/reflection.h"

#include "core/exception.h"
#include "core/number_text.h"

namespace zoka {

void throwCannotConvert(const Var& v, const HostType& target) {
    const HostType* source = v.runtimeType();
    throwError(ErrorKind::Argument, u"Object of type '" +
                                        (source ? source->fullName() : std::u16string(u"null")) +
                                        u"' cannot be converted to type '" + target.fullName() +
                                        u"'.");
}

}  // namespace zoka

namespace zoka::reflect {

bool isAssignableFrom(const HostType& target, const HostType& source) {
    if (&target == &source || &target == &types::object()) return true;
    if (target.isInterface()) {
        for (const HostType* i : source.interfaces())
            if (i == &target) return true;
        return false;
    }
    for (const HostType* t = source.base(); t; t = t->base())
        if (t == &target) return true;
    // Arrays of references are covariant in their element type.
    if (target.isArray() && source.isArray()) {
        const HostType& te = *target.elementType();
        const HostType& se = *source.elementType();
        return !te.isValueType() && !se.isValueType() && isAssignableFrom(te, se);
    }
    return false;
}

bool isInstanceOf(const HostType& target, const Var& value) {
    if (value.isNone()) return !target.isValueType();
    return isAssignableFrom(target, *value.runtimeType());
}

Ref<String> textOf(const Var& value) {
    if (value.isNone()) return String::empty();
    if (Object* o = value.object()) return o->toString();
    return String::make(formatScalar(value));
}

bool valueEquals(const Var& a, const Var& b) {
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
        case Kind::None: return true;
        case Kind::Object: return a.object()->equals(*b.object());
        case Kind::Enum: return &a.enumType() == &b.enumType() && a.enumValue() == b.enumValue();
        case Kind::Single: return a.asSingle() == b.asSingle() || (a.asSingle() != a.asSingle() && b.asSingle() != b.asSingle());
        case Kind::Double: return a.asDouble() == b.asDouble() || (a.asDouble() != a.asDouble() && b.asDouble() != b.asDouble());
        default: return a.asUnsigned() == b.asUnsigned();
    }
}

std::size_t valueHash(const Var& v) {
    switch (v.kind()) {
        case Kind::None: return 0;
        case Kind::Object: return v.object()->hashCode();
        default: return std::hash<std::uint64_t>{}(v.asUnsigned());
    }
}

}  // namespace zoka::reflect
