#include "script/runtime/nodes_block.h"

#include "core/exception.h"
#include "script/runtime/builtin_types.h"
#include "script/runtime/messages.h"
#include "script/runtime/stype.h"

namespace zoka {

IZLS_Expression& requiredChild(const ZLS_Expression& node, std::size_t i) {
    IZLS_Expression* c = node.child(i);
    if (!c) throwArgumentError(ErrorKind::ArgumentOutOfRange, msg::kMissingChild, u"index");
    return *c;
}

Var convertValue(ZLS_Content& content, const ZLType* from, const Var& value, const ZLType* to) {
    return content.environment().GetType(from)->ConvertTo(content, value, to);
}

namespace {

bool isVar(const ZLType* t) noexcept {
    return hostTypeOf(t) == &ZLS_Type_Var::varMarker();
}

}  // namespace

// ---- Block -----------------------------------------------------------------------

ValueRef ZLS_Expression_Block::ComputeValue(ZLS_Content& content) {
    content.InStack(*this);
    content.DepthAdd();
    ValueRef result;
    for (const ExprRef& statement : children_) {
        if (!statement) continue;
        result = statement->ComputeValue(content);
        if (result && result->breakBlock != kBlockNormal) break;
    }
    content.DepthRemove();
    content.OutStack(*this);
    return result;
}

// ---- Define ----------------------------------------------------------------------

std::u16string ZLS_Expression_Define::ToString() const {
    std::u16string text = u"Define|";
    if (value_type) text += value_type->Name();
    text += u" " + value_name.text();
    if (child(0)) text += u"=";
    return text;
}

ValueRef ZLS_Expression_Define::ComputeValue(ZLS_Content& content) {
    content.InStack(*this);
    IZLS_Expression* init = child(0);
    if (!init) {
        content.Define(value_name, value_type);
        content.OutStack(*this);
        return nullptr;
    }
    ValueRef r = evaluateRequired(*init, content, msg::kWhatDefinition);
    // A var definition keeps the first type it meets: later passes convert to it.
    if (isVar(value_type) && r->type) value_type = r->type;
    Var value = r->type == value_type || isVar(value_type)
                    ? r->value
                    : convertValue(content, r->type, r->value, value_type);
    content.DefineAndSet(value_name, value_type, std::move(value));
    content.OutStack(*this);
    return nullptr;
}

// ---- GetValue --------------------------------------------------------------------

ValueRef ZLS_Expression_GetValue::ComputeValue(ZLS_Content& content) {
    content.InStack(*this);
    ValueRef r = content.Get(value_name);
    content.OutStack(*this);
    return r;
}

// ---- SetValue --------------------------------------------------------------------

ValueRef ZLS_Expression_SetValue::ComputeValue(ZLS_Content& content) {
    content.InStack(*this);
    ValueRef r = evaluateRequired(requiredChild(*this, 0), content, msg::kWhatAssignment);
    // The target type: the variable's, else the calling class member's.
    const Value* target = content.FindVariable(value_name);
    if (!target) target = content.FindMember(value_name);
    const bool converts = target && target->type && !isVar(target->type) && r->type != target->type;
    Var value = converts ? convertValue(content, r->type, r->value, target->type) : r->value;
    content.Set(value_name, std::move(value));
    content.OutStack(*this);
    return nullptr;
}

}  // namespace zoka
