/*
 * Chooses and runs the script bindings of host delegate types. A type's signature is read once to
 * pick the binding class, and again in the constructor, which keeps it for later shape queries.
 * Operators turn their right operand into a delegate of the bound type, then hand it to the
 * reflection layer, either to change an event's handlers or to build a combined or reduced
 * delegate.
 */
#include "script/runtime/delegate_types.h"

#include "core/delegate.h"
#include "core/exception.h"
#include "core/reflection.h"
#include "script/runtime/content.h"
#include "script/runtime/messages.h"
#include "script/runtime/script_callables.h"

namespace zoka {

bool derivesFromDelegate(const HostType& type) {
    // The walk starts at the parent, so the delegate base type itself gives false.
    for (const HostType* b = type.base(); b; b = b->base())
        if (b == &types::delegateBase()) return true;
    return false;
}

Ref<RegHelper_Type> makeDelegateBinding(const HostType& type, OptionalKeyword keyword) {
    const MethodInfo& sig = reflect::delegateSignature(type);
    // Checked before construction, so a four-parameter type fails with this message and not the
    // constructor's shape error.
    if (sig.params.size() > kMaxDelegateParams)
        throwError(ErrorKind::Exception, msg::kTooManyDelegateParams);
    if (sig.returnType == &types::voidType()) return make<RegHelper_DeleAction>(type, keyword);
    return make<RegHelper_DeleNonVoidAction>(type, keyword);
}

RegHelper_DeleBinding::RegHelper_DeleBinding(const HostType& type, OptionalKeyword keyword,
                                             bool hasResult)
    : RegHelper_Type(type, keyword, true), signature_(&reflect::delegateSignature(type)) {
    // A host may construct a binding itself; it must be the one MakeType chooses.
    if (paramCount() > kMaxDelegateParams || (resultType() != nullptr) != hasResult)
        throwError(ErrorKind::Argument, std::u16string(msg::kWrongDelegateShape) + type.fullName());
}

const HostType* RegHelper_DeleBinding::resultType() const noexcept {
    return signature_->returnType == &types::voidType() ? nullptr : signature_->returnType;
}

Var RegHelper_DeleBinding::CreateDelegate(IZLS_Environment& env, const DeleFunction& func) {
    return Var(CreateFunctionDelegate(env, func, *_type_));
}

Var RegHelper_DeleBinding::CreateDelegate(IZLS_Environment& env, const DeleLambda& lambda) {
    return Var(CreateLambdaDelegate(env, lambda, *_type_));
}

// An existing delegate passes through unconverted, whatever its own type; a null result is no
// error here and reaches the add, remove or combine call as it is.
Ref<Delegate> RegHelper_DeleBinding::rightDelegate(ZLS_Content& env, const Var& right) {
    if (auto* d = right.as<Delegate>()) return Ref<Delegate>(d);
    if (auto* f = right.as<DeleFunction>())
        return CreateFunctionDelegate(env.environment(), *f, *_type_);
    if (auto* l = right.as<DeleLambda>())
        return CreateLambdaDelegate(env.environment(), *l, *_type_);
    return nullptr;
}

Var RegHelper_DeleBinding::Math2Value(ZLS_Content& env, char16_t code, const Var& left,
                                      const Value& right, const ZLType*& returntype) {
    returntype = nullptr;
    const bool add = code == u'+';
    if (!add && code != u'-') throwError(ErrorKind::NotSupported);
    if (auto* event = left.as<DeleEvent>()) {
        // Removal converts too: taking off a method value relies on the conversion giving the
        // delegate that was added.
        Ref<Delegate> handler = rightDelegate(env, right.value);
        if (add)
            reflect::addEventHandler(*event->_event, event->source, handler);
        else
            reflect::removeEventHandler(*event->_event, event->source, handler);
        return left;
    }
    auto* current = left.as<Delegate>();
    // None counts as an empty delegate, so none + d goes to combine with a null left side; any
    // other non-delegate fails.
    if (!current && !left.isNone()) throwError(ErrorKind::NotSupported);
    Ref<Delegate> l(current);
    Ref<Delegate> r = rightDelegate(env, right.value);
    return Var(add ? reflect::combine(l, r) : reflect::remove(l, r));
}

}  // namespace zoka
