/*
 * Turns constant leaves into value records and text, and reports the objects they hold to a
 * reference visitor.
 */
#include "script/runtime/constants.h"

#include "core/reflection.h"
#include "script/runtime/content.h"

namespace zoka {

// The try covers the whole body: a failure is noted in the content, without children as a leaf has
// none, and then passed on.
ValueRef ZLS_Leaf::ComputeValue(ZLS_Content& content) try {
    return Value::make(type(), value());
} catch (...) {
    content.Unwound(*this, nullptr);
    throw;
}

Ref<ZLS_Value_Value> ZLS_Value_Value::ofString(Ref<String> text) {
    return make<ZLS_Value_Value>(types::string(), Var(std::move(text)));
}

std::u16string ZLS_Value_Value::ToString() const {
    return type_->Name() + u"|" + std::u16string(reflect::textOf(value_)->view());
}

void ZLS_Value_Value::visitRefs(RefVisitor& v) const {
    if (value_.isObject()) v.visit(value_.ref());
}

const Var& ZLS_Value_Null::value() const {
    // The caller gets a reference, so the none behind it must outlive the call.
    static const Var none;
    return none;
}

void ZLS_Value_Object::visitRefs(RefVisitor& v) const {
    if (value_value.isObject()) v.visit(value_value.ref());
}

}  // namespace zoka
