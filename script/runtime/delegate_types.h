#pragma once
// The delegate bindings: the script types of host delegate types. Besides
// what every binding does, a delegate binding
//   - turns a script method value (DeleFunction) or a lambda value
//     (DeleLambda) into a host delegate of its type (CreateDelegate); the
//     script callables make the invoker behind it, and a method converted
//     again to the same type gives the very same delegate;
//   - gives + and - on its values: on an event read from a host object
//     (DeleEvent) they add and remove a handler, on delegates they combine
//     and remove.
//
// There is one binding class per delegate shape: without result
// (RegHelper_DeleAction) or with one (RegHelper_DeleNonVoidAction), each
// over zero to three parameters. Host delegate types are only known at run
// time, so a class holds its shape (the delegate's own "Invoke") instead of
// being instantiated over it.

#include <cstddef>

#include "core/delegate.h"
#include "script/runtime/reg_helper_type.h"

namespace zoka {

// The most parameters a bound delegate type may have.
inline constexpr std::size_t kMaxDelegateParams = 3;

// Whether `type` derives from the platform's delegate base type.
bool derivesFromDelegate(const HostType& type);

// The delegate binding MakeType chooses for a delegate type: by result and
// parameter count; more than three parameters fail with
// "还没有支持这么多参数的委托".
Ref<RegHelper_Type> makeDelegateBinding(const HostType& type, OptionalKeyword keyword);

class RegHelper_DeleBinding : public RegHelper_Type, public IZLS_Type_Dele {
public:
    // The delegate type's "Invoke": its parameters and result.
    const MethodInfo& signature() const noexcept { return *signature_; }
    std::size_t paramCount() const noexcept { return signature_->params.size(); }
    // The result type; none for a delegate without result.
    const HostType* resultType() const noexcept;

    // + and - add and remove handlers of an event, or combine and remove
    // delegates; the result has no type handle. Everything else is not
    // supported.
    Var Math2Value(ZLS_Content& env, char16_t code, const Var& left, const Value& right,
                   const ZLType*& returntype) override;
    Var CreateDelegate(IZLS_Environment& env, const DeleFunction& func) override;
    Var CreateDelegate(IZLS_Environment& env, const DeleLambda& lambda) override;

protected:
    // The keyword rules of the plain binding apply; `hasResult` is the shape
    // of the class, which the delegate type must have.
    RegHelper_DeleBinding(const HostType& type, OptionalKeyword keyword, bool hasResult);

private:
    // The right operand as a delegate of this type; none for anything that
    // is no delegate, method value or lambda value.
    Ref<Delegate> rightDelegate(ZLS_Content& env, const Var& right);

    const MethodInfo* signature_;
};

// A delegate type without result, of zero to three parameters.
class RegHelper_DeleAction final : public RegHelper_DeleBinding {
public:
    RegHelper_DeleAction(const HostType& type, OptionalKeyword keyword)
        : RegHelper_DeleBinding(type, keyword, false) {}
};

// A delegate type with a result, of zero to three parameters.
class RegHelper_DeleNonVoidAction final : public RegHelper_DeleBinding {
public:
    RegHelper_DeleNonVoidAction(const HostType& type, OptionalKeyword keyword)
        : RegHelper_DeleBinding(type, keyword, true) {}
};

}  // namespace zoka
