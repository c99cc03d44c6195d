#include "script/runtime/nodes_operator.h"

#include "core/exception.h"
#include "core/number_text.h"
#include "core/reflection.h"
#include "script/runtime/class_type.h"
#include "script/runtime/messages.h"
#include "script/runtime/nodes_block.h"
#include "script/runtime/numeric_paths.h"
#include "script/runtime/numeric_types.h"

namespace zoka {
namespace {

const ZLType* boolHandle() {
    static const ZLType* const handle = ZLType::From(*types::scalar(Kind::Bool));
    return handle;
}

bool isBool(const Value& r) noexcept {
    return r.type == boolHandle();
}

ValueRef boolRecord(bool b) {
    return Value::make(boolHandle(), Var(b));
}

ValueRef operand(const ZLS_Expression& node, std::size_t i, ZLS_Content& content) {
    return evaluateRequired(requiredChild(node, i), content, msg::kWhatValue);
}

// ---- Type tests ----

// Whether the script class `cls` is `target` or derives from it through its
// declared bases (the depth bound keeps a malformed cycle of bases finite).
bool derivesFrom(ZLS_Content& content, const SType& cls, const SType& target, int depth = 0) {
    constexpr int kMaxDepth = 64;
    if (&cls == &target) return true;
    if (depth >= kMaxDepth) return false;
    auto* type = dynamic_cast<ZLS_Type_Class*>(content.environment().GetType(cls.handle()));
    if (!type) return false;
    for (const TypeRef& base : type->baseTypes())
        if (const SType* b = stypeOf(base->type());
            b && derivesFrom(content, *b, target, depth + 1))
            return true;
    return false;
}

// Whether `value` is a T: an instance of the host type T, or a script
// instance of the class T or of a class derived from it.
bool holdsA(ZLS_Content& content, const Var& value, const ZLType* target) {
    if (value.isNone() || !target) return false;
    if (const HostType* t = target->type()) return reflect::isInstanceOf(*t, value);
    const SType* cls = target->stype();
    const auto* instance = value.as<SInstance>();
    return cls && instance && instance->type && derivesFrom(content, *instance->type, *cls);
}

// What `operand as target` gives: the value when it is a T; for a number
// and a value-type target what a cast gives; otherwise none, never an error.
Var asValue(ZLS_Content& content, const Value& operand, const ZLType* target, TypeCache& cache) {
    if (holdsA(content, operand.value, target)) return operand.value;
    const HostType* t = hostTypeOf(target);
    if (operand.value.isNone() || !t || !t->isValueType() ||
        NumericTypeUtils::codeOf(operand.type) < 0)
        return {};
    return cache.get(content, operand.type).ConvertTo(content, operand.value, target);
}

std::u16string convertText(const ZLType* target) {
    return u"convert<" + (target ? target->Name() : std::u16string()) + u">";
}

}  // namespace

bool unboxBool(const Var& value) {
    if (value.kind() == Kind::Bool) return value.asBool();
    throwError(value.isNone() ? ErrorKind::NullReference : ErrorKind::InvalidCast);
}

Var convertBack(ZLS_Content& content, IZLS_Type& type, const Var& value, const ZLType* handle) {
    Var back = type.ConvertTo(content, value, handle);
    const int code = NumericTypeUtils::codeOf(handle);
    if (code < 0 || back.isNone() || back.kind() == numeric::kindOfCode(code)) return back;
    // The fall-back hands back its source when the target is the type itself.
    const Kind k = back.kind();
    throwError(isNumericKind(k) || k == Kind::Char ? ErrorKind::Overflow : ErrorKind::InvalidCast);
}

// ---- Arithmetic -------------------------------------------------------------------

ValueRef ZLS_Expression_Math2Value::ComputeValue(ZLS_Content& content) {
    content.InStack(*this);
    ValueRef left = operand(*this, 0, content);
    ValueRef right = operand(*this, 1, content);
    const ZLType* returntype = nullptr;
    Var v = leftType_.get(content, left->type)
                .Math2Value(content, mathop, left->value, *right, returntype);
    ValueRef result = Value::make(returntype, std::move(v));
    content.OutStack(*this);
    return result;
}

std::u16string ZLS_Expression_Math2Value::ToString() const {
    return u"Math2Value|a" + std::u16string(1, mathop) + u"b";
}

ValueRef ZLS_Expression_NegativeValue::ComputeValue(ZLS_Content& content) {
    content.InStack(*this);
    ValueRef r = operand(*this, 0, content);
    const ZLType* returntype = nullptr;
    Var v = operandType_.get(content, r->type)
                .Math2Value(content, u'*', r->value, *Value::OneMinus(), returntype);
    ValueRef result = Value::make(returntype, std::move(v));
    content.OutStack(*this);
    return result;
}

// ---- Logic --------------------------------------------------------------------------

ValueRef ZLS_Expression_Math2ValueAndOr::ComputeValue(ZLS_Content& content) {
    content.InStack(*this);
    const bool left = unboxBool(operand(*this, 0, content)->value);
    // '|' is decided by a true left side, '&' by a false one.
    const bool decided = mathop == u'|' ? left : !left;
    const bool b = decided ? left : unboxBool(operand(*this, 1, content)->value);
    ValueRef result = boolRecord(b);
    content.OutStack(*this);
    return result;
}

std::u16string ZLS_Expression_Math2ValueAndOr::ToString() const {
    return u"Math2ValueAndOr|a" + std::u16string(1, mathop) + u"b";
}

ValueRef ZLS_Expression_Math2ValueLogic::ComputeValue(ZLS_Content& content) {
    content.InStack(*this);
    ValueRef left = operand(*this, 0, content);
    ValueRef right = operand(*this, 1, content);
    const bool eq = mathop == logictoken::equal;
    const bool ne = mathop == logictoken::not_equal;
    ValueRef result;
    if (left->type && right->type) {
        if (isBool(*left) && isBool(*right)) {
            if (!eq && !ne) throwError(ErrorKind::Exception, msg::kBoolOperator);
            result = boolRecord((unboxBool(left->value) == unboxBool(right->value)) == eq);
        } else {
            result = boolRecord(
                leftType_.get(content, left->type).MathLogic(content, mathop, left->value, *right));
        }
    } else if (eq || ne) {
        // A typeless side: the same object, or both none.
        const bool same = left->value.isObject() ? left->value.object() == right->value.object()
                                                 : left->value.isNone() && right->value.isNone();
        result = boolRecord(same == eq);
    } else {
        result = Value::make(boolHandle(), Var());
    }
    content.OutStack(*this);
    return result;
}

std::u16string ZLS_Expression_Math2ValueLogic::ToString() const {
    std::u16string_view name = logictokenName(mathop);
    return u"Math2ValueLogic|a" +
           (name.empty() ? formatInteger(static_cast<std::int32_t>(mathop))
                         : std::u16string(name)) +
           u"b";
}

ValueRef ZLS_Expression_Math3Value::ComputeValue(ZLS_Content& content) {
    content.InStack(*this);
    ValueRef condition = requiredChild(*this, 0).ComputeValue(content);
    if (!condition || !isBool(*condition)) throwError(ErrorKind::Exception, msg::kConditionNotBool);
    ValueRef result =
        requiredChild(*this, unboxBool(condition->value) ? 1 : 2).ComputeValue(content);
    content.OutStack(*this);
    return result;
}

ValueRef ZLS_Expression_NegativeLogic::ComputeValue(ZLS_Content& content) {
    content.InStack(*this);
    ValueRef r = operand(*this, 0, content);
    ValueRef result = Value::make(r->type, Var(!unboxBool(r->value)));
    result->breakBlock = r->breakBlock;
    content.OutStack(*this);
    return result;
}

// ---- Steps and compound assignment ----------------------------------------------------

ValueRef ZLS_Expression_SelfOp::ComputeValue(ZLS_Content& content) {
    content.InStack(*this);
    // The variable's own record (a member's when a member of the calling
    // class is named): writing into it is the assignment.
    ValueRef variable = content.Get(value_name);
    IZLS_Type& type = variableType_.get(content, variable->type);
    const ZLType* returntype = nullptr;
    Var stepped = type.Math2Value(content, mathop, variable->value, *Value::One(), returntype);
    Var back = convertBack(content, type, stepped, variable->type);
    ValueRef before = Value::make(variable->type, std::exchange(variable->value, std::move(back)));
    content.OutStack(*this);
    return before;
}

std::u16string ZLS_Expression_SelfOp::ToString() const {
    return u"MathSelfOp|" + value_name.text() + std::u16string(1, mathop);
}

ZLS_UpdateTarget* ZLS_Expression_SelfOpWithValue::updateTarget(IZLS_Expression& target) {
    if (classified_ != &target) {
        place_ = dynamic_cast<ZLS_UpdateTarget*>(&target);
        classified_ = &target;
    }
    return place_;
}

ValueRef ZLS_Expression_SelfOpWithValue::ComputeValue(ZLS_Content& content) {
    content.InStack(*this);
    IZLS_Expression& target = requiredChild(*this, 0);
    ZLS_UpdateTarget* place = updateTarget(target);
    UpdatePlace where;
    ValueRef current = place ? place->ReadForUpdate(content, where)
                             : evaluateRequired(target, content, msg::kWhatAssignment);
    if (!current) throwError(ErrorKind::NullReference);
    ValueRef value = operand(*this, 1, content);
    IZLS_Type& type = targetType_.get(content, current->type);
    const ZLType* returntype = nullptr;
    Var result = type.Math2Value(content, mathop, current->value, *value, returntype);
    Var back = convertBack(content, type, result, current->type);
    if (place)
        place->WriteBack(content, where, back);
    else
        current->value = std::move(back);
    content.OutStack(*this);
    return nullptr;
}

std::u16string ZLS_Expression_SelfOpWithValue::ToString() const {
    return u"MathSelfOp|" + std::u16string(1, mathop);
}

// ---- Type tests and conversions ---------------------------------------------------------

ValueRef ZLS_Expression_TypeCheck::ComputeValue(ZLS_Content& content) {
    content.InStack(*this);
    ValueRef r = operand(*this, 0, content);
    ValueRef result = boolRecord(!asValue(content, *r, targettype, operandType_).isNone());
    content.OutStack(*this);
    return result;
}

std::u16string ZLS_Expression_TypeCheck::ToString() const {
    return convertText(targettype);
}

ValueRef ZLS_Expression_TypeConvert::ComputeValue(ZLS_Content& content) {
    content.InStack(*this);
    ValueRef r = operand(*this, 0, content);
    Var v = isAs ? asValue(content, *r, targettype, operandType_)
                 : operandType_.get(content, r->type).ConvertTo(content, r->value, targettype);
    ValueRef result = Value::make(targettype, std::move(v));
    content.OutStack(*this);
    return result;
}

std::u16string ZLS_Expression_TypeConvert::ToString() const {
    return convertText(targettype);
}

}  // namespace zoka
