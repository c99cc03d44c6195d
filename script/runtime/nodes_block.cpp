#include "script/runtime/nodes_block.h"

#include <memory>

#include "core/exception.h"
#include "script/runtime/messages.h"
#include "script/runtime/nodes_operator.h"
#include "script/runtime/stype.h"

namespace zoka {

void throwMissingChild() {
    throwArgumentError(ErrorKind::ArgumentOutOfRange, msg::kMissingChild, u"index");
}

Var convertValue(ZLS_Content& content, const ZLType* from, const Var& value, const ZLType* to) {
    return content.environment().GetType(from)->ConvertTo(content, value, to);
}

// ---- Define ----------------------------------------------------------------------

std::u16string ZLS_Expression_Define::ToString() const {
    std::u16string text = u"Define|";
    if (value_type) text += value_type->Name();
    text += u" " + value_name.text();
    if (child(0)) text += u"=";
    return text;
}

ValueRef ZLS_Expression_Define::ComputeValue(ZLS_Content& content) try {
    IZLS_Expression* init = child(0);
    if (!init) {
        content.Define(value_name, value_type);
        return nullptr;
    }
    ValueRef r = evaluateRequired(*init, content, msg::kWhatDefinition);
    if (r->type == value_type) {
        content.DefineAndTake(value_name, value_type, std::move(r));
    } else if (isVarType(value_type)) {
        // A var definition keeps the first type it meets: later passes convert to it.
        if (r->type) value_type = r->type;
        content.DefineAndTake(value_name, value_type, std::move(r));
    } else {
        content.DefineAndSet(value_name, value_type,
                             convertValue(content, r->type, r->value, value_type));
    }
    return nullptr;
} catch (...) {
    unwound(content);
    throw;
}

// ---- GetValue --------------------------------------------------------------------

ValueRef ZLS_Expression_GetValue::ComputeValue(ZLS_Content& content) try {
    return content.Get(value_name, slot_, member_);
} catch (...) {
    unwound(content);
    throw;
}

// ---- SetValue --------------------------------------------------------------------

ZLS_Expression_SetValue::~ZLS_Expression_SetValue() {
    for (const Reading* r = reading_.load(std::memory_order_acquire); r;) {
        const Reading* earlier = r->earlier;
        delete r;
        r = earlier;
    }
}

const ZLS_Expression_SetValue::Reading& ZLS_Expression_SetValue::classify(IZLS_Expression& value) {
    auto fresh = std::make_unique<Reading>();
    Reading& r = *fresh;
    r.child = ExprRef(&value);
    r.arithmetic = dynamic_cast<ZLS_Expression_Math2Value*>(&value);
    r.concatenation = ZLS_Expression_Math2Value::ConcatenationOf(value, value_name) != nullptr;
    const auto* read = typeid(value) == typeid(ZLS_Expression_GetValue)
                           ? static_cast<const ZLS_Expression_GetValue*>(&value)
                           : nullptr;
    r.readsName = read && !(read->value_name == ZLS_Content::thisName());
    if (r.readsName) r.source = read->value_name;
    // Published whole; a thread that published a reading of this child
    // first is the one kept.
    const Reading* seen = reading_.load(std::memory_order_acquire);
    for (;;) {
        if (seen && seen->child.get() == &value) return *seen;
        r.earlier = seen;
        if (reading_.compare_exchange_weak(seen, &r, std::memory_order_acq_rel,
                                           std::memory_order_acquire))
            return *fresh.release();
    }
}

IntegerPass* ZLS_Expression_SetValue::IntegerUpdate() {
    IZLS_Expression* value = child(0);
    if (!value) return nullptr;
    ZLS_Expression_Math2Value* math = reading(*value).arithmetic;
    return math ? math->ReadyIntegerPass() : nullptr;
}

NumericForm* ZLS_Expression_SetValue::NumericUpdate() {
    IZLS_Expression* value = child(0);
    if (!value) return nullptr;
    ZLS_Expression_Math2Value* math = reading(*value).arithmetic;
    return math ? math->ReadyForm() : nullptr;
}

bool ZLS_Expression_SetValue::assignInteger(ZLS_Content& content, ZLS_Expression_Math2Value& math,
                                            ValueRef& r) {
    IntegerPass::Number n;
    Value* variable = nullptr;
    if (!math.ComputeIntegerReading(content, n, value_name, variable)) return false;
    const ZLType* type = n.wide ? IntegerTypes::longHandle() : IntegerTypes::intHandle();
    // `x = x op y` read the target already.
    if (!variable) variable = content.FindVariable(value_name, slot_);
    if (variable && variable->type == type) {
        storeNumber(variable->value, varOfInteger(n.value, n.wide));
        return true;
    }
    r = Value::make(type, varOfInteger(n.value, n.wide));
    return false;
}

[[gnu::always_inline]] inline bool ZLS_Expression_SetValue::assignNumeric(
    ZLS_Content& content, ZLS_Expression_Math2Value& math, ValueRef& r) {
    if (math.IntegerReady()) {
        if (assignInteger(content, math, r)) return true;
        if (r) return false;  // an integer for a target of another type
    }
    NumericForm::Number n;
    if (!math.ComputeNumber(content, n)) return false;
    const ZLType* type = NumericForm::handleOf(n.code);
    if (Value* variable = content.FindVariable(value_name, slot_);
        variable && variable->type == type) {
        storeNumber(variable->value, NumericForm::toVar(n));
        return true;
    }
    r = Value::make(type, NumericForm::toVar(n));
    return false;
}

ValueRef ZLS_Expression_SetValue::ComputeValue(ZLS_Content& content) try {
    // Numeric arithmetic, the usual assignment in a loop, is computed
    // without records before anything else.
    IZLS_Expression& value = requiredChild(*this, 0);
    const Reading& k = reading(value);
    ValueRef r;
    if (k.arithmetic && assignNumeric(content, *k.arithmetic, r)) return nullptr;
    if (k.readsName && storeIntoMember(content, k.source)) return nullptr;
    return assign(content, value, k, r);
} catch (...) {
    unwound(content);
    throw;
}

bool ZLS_Expression_SetValue::storeIntoMember(ZLS_Content& content, Ident source) {
    // Reading a variable runs nothing, so the target may be found first.
    if (content.FindVariable(value_name, slot_)) return false;
    const Value* variable = content.FindVariable(source, sourceSlot_);
    if (!variable) return false;
    Value* member = content.FindMemberQuiet(value_name, member_);
    // No conversion: what the general path stores is a copy of the value.
    if (!member || member->type != variable->type) return false;
    Var v = variable->value;
    ownBox(v);
    member->value = std::move(v);
    return true;
}

ValueRef ZLS_Expression_SetValue::assign(ZLS_Content& content, IZLS_Expression& value,
                                         const Reading& k, ValueRef& r) {
    // `s = s + x` on a string variable appends in place where it can.
    ZLS_Expression_Math2Value* math = k.arithmetic;
    if (!r && math && k.concatenation && math->ConcatenateOnto(content, r) && !r) return nullptr;
    if (!r) r = evaluateRequired(value, content, msg::kWhatAssignment);
    // The target's type: the variable's, else the calling class member's.
    // The value is converted to it first, unless it is var-typed.
    // A result record nothing else holds gives its value up, so that a host
    // value type's box it made is stored without a copy.
    auto valueFor = [&](const Value& target) {
        const bool converts = target.type && !isVarType(target.type) && r->type != target.type;
        if (converts) return convertValue(content, r->type, r->value, target.type);
        return r->useCount() == 1 ? std::move(r->value) : r->value;
    };
    if (Value* variable = content.FindVariable(value_name, slot_)) {
        ZLS_Content::SetVariable(*variable, valueFor(*variable));
    } else if (Value* member = content.FindMember(value_name, &member_)) {
        Var v = valueFor(*member);
        ownBox(v);
        member->value = std::move(v);
    } else {
        content.Set(value_name, r->value);  // fails as Set does for an unknown name
    }
    return nullptr;
}

}  // namespace zoka
