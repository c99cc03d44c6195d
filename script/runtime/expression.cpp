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
    for (const ExprRef& c : children_)
        if (c) v.visit(Ref<Object>(c));
}

ValueRef evaluateRequired(IZLS_Expression& expr, ZLS_Content& content, std::u16string_view what) {
    ValueRef r = expr.ComputeValue(content);
    if (!r) throwError(ErrorKind::NullReference, std::u16string(what) + u": no value");
    return r;
}

}  // namespace zoka
