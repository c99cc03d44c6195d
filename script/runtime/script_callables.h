#pragma once
// Script callables behind host delegates.
//
// Script code hands behaviour to host code as host delegates made from a
// method of a script class (a DeleFunction) or from a lambda literal (a
// DeleLambda). The delegate bindings turn these values into host delegates
// through CreateFunctionDelegate and CreateLambdaDelegate; each delegate's one
// entry is an invoker (a core Callable) that runs the script code when host
// code invokes the delegate:
//   - the function form runs the named method in a fresh content;
//   - the lambda form runs the body in a content of its own, a clone of the
//     lambda's snapshot, which shares the captured variable records.
//
// Delegates made from methods are cached on their owner (the instance, or
// the class without one), so converting the same method to the same delegate
// type always gives the same delegate and -= removes what += added. Lambdas
// are never cached.
//
// An invocation holds the script lock (script/runtime/script_lock.h).
//
// A failed invocation writes the content's dump to the environment's logger
// and raises the error again, except behind a parameterless delegate without
// result, where a failing lambda is logged at error level and the delegate
// returns normally. A failed lambda invocation leaves its content as it was
// before the invocation, so one failure does not spoil later calls.

#include <memory>
#include <span>
#include <vector>

#include "core/delegate.h"
#include "script/runtime/ident.h"
#include "script/runtime/interfaces.h"
#include "script/runtime/lambda_captures.h"
#include "script/runtime/stype.h"

namespace zoka {

// A lambda literal as a value: its parameters, its body and a snapshot of
// the variables visible where the literal was evaluated.
class DeleLambda final : public Object {
    ZOKA_HOST_CLASS(DeleLambda)

public:
    using Names = std::shared_ptr<const std::vector<Ident>>;

    // `param` are the parameter expressions: bare names and typed
    // declarations; anything else fails with "DeleLambda 参数不正确".
    // `names` are the body's (lambda_captures.h): the lambda keeps only what
    // they need of `content`.
    DeleLambda(const ZLS_Content& content, const ExprList& param, ExprRef func,
               const LambdaNames& names);

    // The parameter names followed by "_", then the body's token and line
    // range: a_b_12_30_5_7.
    std::u16string GetKey() const;

    void visitRefs(RefVisitor& v) const override;
    void clearRefs() override;

    // The declared host type of each parameter; none for a bare name.
    std::vector<const HostType*> paramTypes;
    // Shared, not copied, with every invoker made from this lambda.
    Names paramNames;
    // What the body needs of the defining content, taken when the literal
    // was evaluated.
    Ref<ZLS_Content> content;
    ExprRef expr_func;
};

// The delegate cache of a method value: a lookup when `dele` is none, else a
// store (returning `dele`). The owner is the bound instance, or the class
// when there is none.
Ref<Delegate> cacheFunction(const DeleFunction& func, const HostType& deletype, Ref<Delegate> dele);

// What the two invokers share: the shape of the delegate they stand behind
// (its parameter types and result), and the cast of the body's result.
class DeleInvoker : public Callable {
public:
    explicit DeleInvoker(const HostType& deleType);

    // The environment handed to the conversion; its logger gets the dumps.
    Ref<IZLS_Environment> env;

protected:
    std::size_t paramCount() const noexcept { return signature_->params.size(); }
    bool returnsNothing() const noexcept;
    // The result of a method without body: the result type's zero or none.
    Var defaultResult() const;
    // The body's result as the delegate's result: a plain unboxing cast, but
    // a script function or lambda given for a delegate type becomes that
    // delegate, as it does when assigned to one.
    Var castResult(ZLS_Content& content, const Value* record) const;
    void checkArgumentCount(std::span<const Var> args) const;

    const MethodInfo* signature_;
};

// Behind a delegate made from a script method.
class DeleFunctionInvoker final : public DeleInvoker {
    ZOKA_HOST_CLASS(DeleFunctionInvoker)

public:
    DeleFunctionInvoker(Ref<DeleFunction> func, Ref<IZLS_Environment> environment,
                        const HostType& deleType);

    Var call(std::span<const Var> args) const override;
    void visitRefs(RefVisitor& v) const override;

    Ref<DeleFunction> _func;
};

// Behind a delegate made from a lambda.
class DeleLambdaInvoker final : public DeleInvoker {
    ZOKA_HOST_CLASS(DeleLambdaInvoker)

public:
    DeleLambdaInvoker(const DeleLambda& lambda, Ref<IZLS_Environment> environment,
                      const HostType& deleType);

    Var call(std::span<const Var> args) const override;
    void visitRefs(RefVisitor& v) const override;

    ExprRef expr;
    // The delegate's own clone of the lambda's snapshot, shared by all its
    // invocations.
    Ref<ZLS_Content> content;
    DeleLambda::Names pnames;

private:
    void reportFailure(const std::exception_ptr& error) const;

    // The handle of each of the delegate's parameter types.
    std::vector<const ZLType*> paramHandles_;
};

// CreateDelegate of a delegate binding, function form: the delegate of
// `deleType` cached for this method and owner, or a new one, cached.
Ref<Delegate> CreateFunctionDelegate(IZLS_Environment& env, const DeleFunction& delefunc,
                                     const HostType& deleType);
// CreateDelegate of a delegate binding, lambda form: a new delegate of
// `deleType` over a new clone of the lambda's snapshot.
Ref<Delegate> CreateLambdaDelegate(IZLS_Environment& env, const DeleLambda& lambda,
                                   const HostType& deleType);

}  // namespace zoka
