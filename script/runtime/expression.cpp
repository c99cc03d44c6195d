/*
 * Gives expression nodes their interface descriptor, string form and child walk, and raises the
 * error for an operand that yields no record.
 */
#include "script/runtime/expression.h"

#include "core/exception.h"

namespace zoka {

const HostType& IZLS_Expression::staticType() {
    static const HostType type(u"ZOKA", u"IZLS_Expression", TypeFlags::Interface, nullptr);
    return type;
}

const HostType& IZLS_Expression::hostType() const {
    return staticType();
}

Ref<String> IZLS_Expression::toString() const {
    return String::make(ToString());
}

void ZLS_Expression::visitRefs(RefVisitor& v) const {
    // A child slot may be empty, so only filled ones are visited.
    for (const ExprRef& c : children_)
        if (c) v.visit(Ref<Object>(c));
}

void throwNoValue(std::u16string_view what) {
    throwError(ErrorKind::NullReference, std::u16string(what) + u": no value");
}

}  // namespace zoka
