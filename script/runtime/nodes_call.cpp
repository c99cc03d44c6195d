#include "script/runtime/nodes_call.h"

#include <utility>

#include "core/delegate.h"
#include "core/exception.h"
#include "core/number_text.h"
#include "script/runtime/messages.h"
#include "script/runtime/nodes_block.h"
#include "script/runtime/script_callables.h"

namespace zoka {
namespace {

// name + "(params[" + count + ")": the count has no closing bracket.
std::u16string callText(std::u16string_view prefix, std::u16string_view name, std::size_t count) {
    return std::u16string(prefix) + std::u16string(name) + u"(params[" +
           formatInteger(static_cast<std::int64_t>(count)) + u")";
}

const ZLType* intHandle() {
    static const ZLType* const handle = ZLType::From(*types::scalar(Kind::Int32));
    return handle;
}

}  // namespace

// ---- Call by bare name -----------------------------------------------------------------

std::u16string ZLS_Expression_Function::ToString() const {
    return callText(u"Call|", funcname.view(), children_.size());
}

ValueRef ZLS_Expression_Function::ComputeValue(ZLS_Content& content) try {
    ArgList args;
    evaluateArguments(*this, 0, content, args);
    // 1. A function of the calling class, even when a variable has its name.
    // The argument records are this evaluation's own, so they are handed
    // over. The usual case is taken here rather than in a call of its own:
    // a script call then costs one C++ frame less.
    SType* cls = content.CallType.get();
    const SType::Function* f =
        cls ? function_.find(std::as_const(cls->functions), funcname.view()) : nullptr;
    ValueRef r = f ? cls->CallFound(content, content.CallThis.get(), funcname, *f, args.items())
                   : callOutsideTheClass(content, args);
    return r;
} catch (...) {
    unwound(content);
    throw;
}

ValueRef ZLS_Expression_Function::callOutsideTheClass(ZLS_Content& content, ArgList& args) {
    // 2. A variable or member holding a host delegate. Script function and
    // lambda values are no host delegates and go on to the global lookup.
    if (ValueRef v = content.GetQuiet(funcname, &member_))
        if (const auto* d = v->value.as<Delegate>()) return invokeHostDelegate(*d, args.view());
    // 3. The global function; the environment fails when there is none.
    return content.environment().GetFunction(funcname.view())->Call(content, args.view());
}

// ---- Object creation ---------------------------------------------------------------------

std::u16string ZLS_Expression_FunctionNew::ToString() const {
    return callText(u"new|", keywordOf(type), children_.size());
}

ValueRef ZLS_Expression_FunctionNew::ComputeValue(ZLS_Content& content) try {
    ArgList args;
    evaluateArguments(*this, 0, content, args);
    // The argument records are this evaluation's own: a script class's
    // constructor takes them over as its parameters.
    IZLS_TypeFunction& surface = surfaceOf(type.get());
    SType* cls = stypeIn(surface);
    return cls ? cls->NewHanded(content, args.items()) : surface.New(content, args.view());
} catch (...) {
    unwound(content);
    throw;
}

// ---- Array creation ----------------------------------------------------------------------

std::u16string ZLS_Expression_FunctionNewArray::ToString() const {
    return callText(u"new|", keywordOf(type), children_.size());
}

std::int32_t ZLS_Expression_FunctionNewArray::length(ZLS_Content& content) const {
    IZLS_Expression* given = child(0);
    if (!given) return static_cast<std::int32_t>(children_.size()) - 1;
    ValueRef r = evaluateRequired(*given, content, msg::kWhatValue);
    // Unboxing: exactly an int, no other integer kind.
    if (r->value.isNone()) throwError(ErrorKind::NullReference);
    if (r->value.kind() != Kind::Int32) throwError(ErrorKind::InvalidCast);
    return r->value.asInt32();
}

ValueRef ZLS_Expression_FunctionNewArray::ComputeValue(ZLS_Content& content) try {
    const std::int32_t n = length(content);
    if (n == 0) throwError(ErrorKind::Exception, msg::kZeroLengthArray);
    InlineList<Var> elements;
    for (std::size_t i = 1; i < children_.size(); ++i)
        if (IZLS_Expression* e = child(i))
            elements.push(evaluateRequired(*e, content, msg::kWhatValue)->value);
    IZLS_TypeFunction& surface = surfaceOf(type.get());
    const ValueRef lengthRecord = Value::make(intHandle(), Var(n));
    ValueRef array = surface.New(content, Params(&lengthRecord, 1));
    std::int32_t index = 0;
    for (const Var& e : elements.view()) surface.IndexSet(content, array->value, Var(index++), e);
    return array;
} catch (...) {
    unwound(content);
    throw;
}

// ---- Indexers ----------------------------------------------------------------------------

ValueRef ZLS_Expression_IndexFind::ReadForUpdate(ZLS_Content& content, UpdatePlace& place) try {
    place.object = evaluateObject(*this, content);
    place.key = evaluateRequired(requiredChild(*this, 1), content, msg::kWhatValue)->value;
    const Var* key[] = {&place.key};
    ValueRef r = get_.read(content, *place.object, key);
    if (!r) {
        IZLS_TypeFunction& surface = surfaceOf(&objectType_.get(content, place.object->type));
        r = surface.IndexGet(content, place.object->value, place.key);
        get_.learnIndexGet(content, *place.object, surface);
    }
    return r;
} catch (...) {
    unwound(content);
    throw;
}

ValueRef ZLS_Expression_IndexFind::ComputeValue(ZLS_Content& content) {
    UpdatePlace place;
    return ReadForUpdate(content, place);
}

void ZLS_Expression_IndexFind::WriteBack(ZLS_Content& content, const UpdatePlace& place,
                                         const Var& value) {
    const Var* args[] = {&place.key, &value};
    Var none;
    if (set_.answer(content, *place.object, args, none)) return;
    IZLS_TypeFunction& surface = surfaceOf(&objectType_.get(content, place.object->type));
    surface.IndexSet(content, place.object->value, place.key, value);
    set_.learnIndexSet(content, *place.object, surface);
}

ValueRef ZLS_Expression_IndexSetValue::ComputeValue(ZLS_Content& content) try {
    ValueRef object = evaluateObject(*this, content);
    Var key = evaluateRequired(requiredChild(*this, 1), content, msg::kWhatValue)->value;
    Var value = evaluateRequired(requiredChild(*this, 2), content, msg::kWhatValue)->value;
    const Var* args[] = {&key, &value};
    Var none;
    if (!set_.answer(content, *object, args, none)) {
        IZLS_TypeFunction& surface = surfaceOf(&objectType_.get(content, object->type));
        surface.IndexSet(content, object->value, key, value);
        set_.learnIndexSet(content, *object, surface);
    }
    return nullptr;
} catch (...) {
    unwound(content);
    throw;
}

// ---- Lambda literals -----------------------------------------------------------------------

ValueRef ZLS_Expression_Lambda::ComputeValue(ZLS_Content& content) try {
    const IZLS_Expression* params = child(0);
    if (!params || !params->listParam()) throwError(ErrorKind::Exception, msg::kLambdaParam);
    ExprRef body = children_.size() > 1 ? children_[1] : nullptr;
    std::call_once(namesFound_, [&] { names_ = namesOf(body.get()); });
    ValueRef r =
        Value::make(ZLType::From(DeleLambda::staticType()),
                    Var(make<DeleLambda>(content, *params->listParam(), std::move(body), names_)));
    return r;
} catch (...) {
    unwound(content);
    throw;
}

}  // namespace zoka
