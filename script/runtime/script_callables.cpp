#include "script/runtime/script_callables.h"

#include "core/exception.h"
#include "core/number_text.h"
#include "core/reflection.h"
#include "script/runtime/call_guard.h"
#include "script/runtime/content.h"
#include "script/runtime/delegate_types.h"
#include "script/runtime/messages.h"
#include "script/runtime/nodes_block.h"
#include "script/runtime/script_lock.h"

namespace zoka {

// ---- Descriptors -----------------------------------------------------------------

const HostType& DeleLambda::staticType() {
    static const HostType type(u"ZOKA", u"DeleLambda", TypeFlags::None, nullptr);
    return type;
}

const HostType& DeleFunctionInvoker::staticType() {
    static const HostType type(u"ZOKA", u"DeleFunctionInvoker", TypeFlags::None, nullptr);
    return type;
}

const HostType& DeleLambdaInvoker::staticType() {
    static const HostType type(u"ZOKA", u"DeleLambdaInvoker", TypeFlags::None, nullptr);
    return type;
}

// ---- DeleLambda ------------------------------------------------------------------

DeleLambda::DeleLambda(const ZLS_Content& defining, const ExprList& param, ExprRef func,
                       const LambdaNames& bodyNames)
    : expr_func(std::move(func)) {
    auto names = std::make_shared<std::vector<Ident>>();
    for (const ExprRef& p : param) {
        // A bare name first, then a typed declaration.
        if (auto* name = dynamic_cast<const ZLS_Expression_GetValue*>(p.get())) {
            paramTypes.push_back(nullptr);
            names->push_back(name->value_name);
        } else if (auto* decl = dynamic_cast<const ZLS_Expression_Define*>(p.get())) {
            paramTypes.push_back(hostTypeOf(decl->value_type));
            names->push_back(decl->value_name);
        } else {
            throwError(ErrorKind::Exception, msg::kLambdaParam);
        }
    }
    content = defining.CloneFor(bodyNames, *names);
    paramNames = std::move(names);
}

std::u16string DeleLambda::GetKey() const {
    std::u16string key;
    for (Ident name : *paramNames) key += name.text() + u"_";
    if (!expr_func) return key;
    const IZLS_Expression& e = *expr_func;
    key += formatInteger(e.tokenBegin()) + u"_" + formatInteger(e.tokenEnd()) + u"_" +
           formatInteger(e.lineBegin()) + u"_" + formatInteger(e.lineEnd());
    return key;
}

void DeleLambda::visitRefs(RefVisitor& v) const {
    v.visit(Ref<Object>(content));
    if (expr_func) v.visit(Ref<Object>(expr_func));
}

void DeleLambda::clearRefs() {
    const Ref<ZLS_Content> snapshot = std::move(content);
    const ExprRef body = std::move(expr_func);
}

// ---- The delegate cache ------------------------------------------------------------

Ref<Delegate> cacheFunction(const DeleFunction& func, const HostType& deletype,
                            Ref<Delegate> dele) {
    // A method value always names its class; one without cannot be run.
    if (!func.calltype) throwArgumentError(ErrorKind::ArgumentNull, {}, u"calltype");
    DelegateCache& owner = func.callthis ? func.callthis->delegates() : func.calltype->deles;
    if (dele) return owner[func.function][&deletype] = std::move(dele);
    auto byName = owner.find(func.function);
    if (byName == owner.end()) return nullptr;
    auto byType = byName->second.find(&deletype);
    return byType == byName->second.end() ? nullptr : byType->second;
}

// ---- What both invokers share ------------------------------------------------------

namespace {

// A parameter list shorter than the delegate's: the platform list indexer's
// error, as the parameter lists give it.
[[noreturn]] void throwParameterIndex() {
    throwArgumentError(ErrorKind::ArgumentOutOfRange, msg::kMissingChild, u"index");
}

// The text of the error in flight, as the platform prints an exception.
std::u16string errorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const HostError& e) {
        return std::u16string(e.exception()->toString()->view());
    } catch (const std::exception& e) {
        return Exception::make(ErrorKind::Exception, String::fromUtf8(e.what())->view())
            ->toString()
            ->text();
    } catch (...) {
        return Exception::make(ErrorKind::Exception)->toString()->text();
    }
}

// "Name::" of the calling class when there is one, then the function name.
std::u16string callPlace(const SType* type, Ident function) {
    std::u16string place = type ? type->Name + u"::" : std::u16string();
    return place + function.text() + u"\n";
}

}  // namespace

DeleInvoker::DeleInvoker(const HostType& deleType)
    : signature_(&reflect::delegateSignature(deleType)) {}

bool DeleInvoker::returnsNothing() const noexcept {
    return signature_->returnType == &types::voidType();
}

Var DeleInvoker::defaultResult() const {
    return returnsNothing() ? Var() : signature_->returnType->zeroValue();
}

Var DeleInvoker::castResult(ZLS_Content& content, const Value* record) const {
    if (returnsNothing()) return {};
    const HostType& result = *signature_->returnType;
    if (!record) throwError(ErrorKind::NullReference);
    const Var& v = record->value;
    if (result.isValueType()) {
        if (v.isNone()) throwError(ErrorKind::NullReference);
        if (v.runtimeType() != &result) throwError(ErrorKind::InvalidCast);
    } else if (!reflect::isInstanceOf(result, v)) {
        if (v.isNone() || !record->type || !derivesFromDelegate(result))
            throwError(ErrorKind::InvalidCast);
        Var delegate = convertValue(content, record->type, v, ZLType::From(result));
        if (!reflect::isInstanceOf(result, delegate)) throwError(ErrorKind::InvalidCast);
        return delegate;
    }
    return v;
}

void DeleInvoker::checkArgumentCount(std::span<const Var> args) const {
    if (args.size() != paramCount()) throwError(ErrorKind::TargetParameterCount);
}

// ---- Function form -----------------------------------------------------------------

DeleFunctionInvoker::DeleFunctionInvoker(Ref<DeleFunction> func, Ref<IZLS_Environment> environment,
                                         const HostType& deleType)
    : DeleInvoker(deleType), _func(std::move(func)) {
    env = std::move(environment);
}

Var DeleFunctionInvoker::call(std::span<const Var> args) const {
    const ScriptLock lock;
    checkArgumentCount(args);
    // The class's own table: no dispatch on the bound instance's class.
    const SType::Function* f = _func->calltype->functions.find(_func->function);
    if (!f) throwError(ErrorKind::KeyNotFound);
    // Held, so that the body outlives a recompilation of its class while it runs.
    const ExprRef body = f->expr_runtime;
    if (!body) return defaultResult();
    const Ident name = f->nameIdent(_func->function);
    CallContent content(*env);
    try {
        CallDepthGuard guard;
        content->DepthAdd();
        content->CallThis = _func->callthis;
        content->CallType = _func->calltype;
        content->function = name;
        const std::vector<Ident>& names = f->paramNames();
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (i >= names.size()) throwParameterIndex();
            content->DefineAndSet(names[i], f->paramHandle(i), args[i]);
        }
        ValueRef r = body->ComputeValue(*content);
        content->setFlow(kBlockNormal);
        content->DepthRemove();
        return castResult(*content, r.get());
    } catch (...) {
        // An error, so it goes with the other errors, never with the trace lines.
        env->logger().Log_Error(std::u16string(msg::kDumpCallIn) +
                                callPlace(_func->calltype.get(), name) + content->Dump());
        throw;
    }
}

void DeleFunctionInvoker::visitRefs(RefVisitor& v) const {
    v.visit(Ref<Object>(_func));
    v.visit(Ref<Object>(env));
}

// ---- Lambda form -------------------------------------------------------------------

namespace {

// Where a lambda invocation began in its content: the open blocks (the
// invocation's own included) and the running expressions.
struct InvocationMark {
    ZLS_Content::BlockPoint blocks;
    std::size_t expressions;
};

// Puts the content back where the mark was taken: closes the blocks opened
// since (removing their variables), drops the nested calls and running
// expressions of the failed run, then closes the invocation's own block.
void restore(ZLS_Content& c, const InvocationMark& mark) {
    if (c.useDebug())
        while (c.stackExpr().size() > mark.expressions) c.OutStack(*c.stackExpr().back());
    c.Restore(mark.blocks, c.stackExpr().empty() ? nullptr : c.stackExpr().back());
    c.DepthRemove();
}

}  // namespace

DeleLambdaInvoker::DeleLambdaInvoker(const DeleLambda& lambda, Ref<IZLS_Environment> environment,
                                     const HostType& deleType)
    : DeleInvoker(deleType),
      expr(lambda.expr_func),
      content(lambda.content->Clone()),
      pnames(lambda.paramNames) {
    env = std::move(environment);
    for (const ParamInfo& p : signature_->params) paramHandles_.push_back(ZLType::From(p.type));
}

Var DeleLambdaInvoker::call(std::span<const Var> args) const {
    const ScriptLock lock;
    checkArgumentCount(args);
    if (!expr) return defaultResult();
    ZLS_Content& c = *content;
    const std::size_t expressions = c.stackExpr().size();
    c.DepthAdd();
    const InvocationMark mark{c.Record(), expressions};
    bool open = true;
    try {
        CallDepthGuard guard;
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (i >= pnames->size()) throwParameterIndex();
            c.DefineAndSet((*pnames)[i], paramHandles_[i], args[i]);
        }
        ValueRef r = expr->ComputeValue(c);
        c.setFlow(kBlockNormal);
        c.DepthRemove();
        open = false;
        return castResult(c, r.get());
    } catch (const ScriptStopped&) {
        // A stop is no failure of the lambda: it goes on to the thread's top.
        if (open) restore(c, mark);
        throw;
    } catch (...) {
        reportFailure(std::current_exception());
        // A failed cast comes after the invocation's block was closed.
        if (open) restore(c, mark);
        // Behind a parameterless delegate without result the failure ends
        // here: host code gets a normal return.
        if (paramCount() == 0 && returnsNothing()) return {};
        throw;
    }
}

void DeleLambdaInvoker::reportFailure(const std::exception_ptr& error) const {
    std::u16string text = std::u16string(msg::kDumpCallLambdaIn) +
                          callPlace(content->CallType.get(), content->function);
    if (paramCount() == 0 && returnsNothing()) {
        // The error goes no further, so its own text is logged with the dump.
        env->logger().Log_Error(text + errorText(error) + content->Dump());
        return;
    }
    env->logger().Log_Error(text + content->Dump());
}

void DeleLambdaInvoker::visitRefs(RefVisitor& v) const {
    if (expr) v.visit(Ref<Object>(expr));
    v.visit(Ref<Object>(content));
    v.visit(Ref<Object>(env));
}

// ---- Making the delegates ----------------------------------------------------------

Ref<Delegate> CreateFunctionDelegate(IZLS_Environment& env, const DeleFunction& delefunc,
                                     const HostType& deleType) {
    if (Ref<Delegate> cached = cacheFunction(delefunc, deleType, nullptr)) return cached;
    // The invoker keeps the method value; nothing changes it after it is made.
    auto invoker =
        make<DeleFunctionInvoker>(Ref<DeleFunction>(const_cast<DeleFunction*>(&delefunc)),
                                  Ref<IZLS_Environment>(&env), deleType);
    return cacheFunction(delefunc, deleType, Delegate::forCallable(deleType, std::move(invoker)));
}

Ref<Delegate> CreateLambdaDelegate(IZLS_Environment& env, const DeleLambda& lambda,
                                   const HostType& deleType) {
    auto invoker = make<DeleLambdaInvoker>(lambda, Ref<IZLS_Environment>(&env), deleType);
    return Delegate::forCallable(deleType, std::move(invoker));
}

}  // namespace zoka
