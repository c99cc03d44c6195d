// Script methods and lambdas behind host delegates: the delegate cache, what
// an invocation does for each shape, the result cast, the failure texts, and
// the state a failed lambda leaves behind.

#include <algorithm>
#include <memory>

#include "script/runtime/call_guard.h"
#include "tests/script/runtime/call_trees.h"

namespace zoka::test {
namespace {

const HostType& voidType() {
    return types::voidType();
}
const HostType& action() {
    return delegateType(u"Action", voidType(), {});
}
const HostType& actionInt() {
    return delegateType(u"ActionInt", voidType(), {&hostOf(Kind::Int32)});
}
const HostType& actionFloat() {
    return delegateType(u"ActionFloat", voidType(), {&hostOf(Kind::Single)});
}
const HostType& actionIntInt() {
    return delegateType(u"ActionIntInt", voidType(), {&hostOf(Kind::Int32), &hostOf(Kind::Int32)});
}
const HostType& funcInt() {
    return delegateType(u"FuncInt", hostOf(Kind::Int32), {});
}
const HostType& funcFloat() {
    return delegateType(u"FuncFloat", hostOf(Kind::Single), {});
}
const HostType& funcBool() {
    return delegateType(u"FuncBool", hostOf(Kind::Bool), {});
}
const HostType& funcString() {
    return delegateType(u"FuncString", types::string(), {});
}

ValueRef intRecord(std::int32_t v) {
    return Value::make(intType(), Var(v));
}
// The int variable `name` of a running content.
std::int32_t intOf(ZLS_Content& c, const char16_t* name) {
    return c.Get(Ident::of(name))->value.asInt32();
}

const char kIndexError[] =
    "Index was out of range. Must be non-negative and less than the size of the collection.\n"
    "Parameter name: index";

class CallableTest : public CallTest {
protected:
    Ref<DeleFunction> method(ScriptClass& c, Ref<SInstance> self, std::u16string name) {
        return make<DeleFunction>(Ref<SType>(&c.stype()), std::move(self), std::move(name));
    }
    Ref<Delegate> fromMethod(ScriptClass& c, Ref<SInstance> self, std::u16string name,
                             const HostType& type) {
        return CreateFunctionDelegate(*env, *method(c, std::move(self), std::move(name)), type);
    }
    // A lambda value evaluated in the test's content.
    Ref<DeleLambda> lambdaOf(std::initializer_list<ExprRef> params, ExprRef body) {
        return Ref<DeleLambda>(run(lambda(params, std::move(body)))->value.as<DeleLambda>());
    }
    Ref<Delegate> fromLambda(const Ref<DeleLambda>& l, const HostType& type) {
        return CreateLambdaDelegate(*env, *l, type);
    }
    static Var invoke(const Ref<Delegate>& d, std::vector<Var> args = {}) {
        return d->invoke(args);
    }
    static ZLS_Content& contentOf(const Ref<Delegate>& d) {
        return *static_cast<const DeleLambdaInvoker&>(*d->entries().at(0).callable).content;
    }
    std::vector<std::string> logged(CaptureLogger::Level level) {
        return env->capture().texts(level);
    }
    std::vector<std::string> plainLog() { return logged(CaptureLogger::Level::Plain); }
    // A failed invocation's dump is an error, never a plain (trace) line.
    std::vector<std::string> failureLog() { return logged(CaptureLogger::Level::Error); }
    // A body node that fails with a format error, on source line `line`.
    static ExprRef failing(std::int32_t line) {
        ExprRef t = throwing(error(ErrorKind::Format));
        static_cast<ZLS_Expression&>(*t).setRange(0, 0, line, line);
        return t;
    }
};

// ---- The delegate cache ---------------------------------------------------------------------

TEST_F(CallableTest, MethodDelegatesAreCachedPerOwnerAndType) {
    ScriptClass c(*env, u"C");
    c.function(u"f", {}, lit(1));
    Ref<SInstance> one = c.instance(*content), two = c.instance(*content);
    // An instance asked before it has any delegate finds none.
    EXPECT_EQ(cacheFunction(*method(c, one, u"f"), action(), nullptr), nullptr);
    Ref<Delegate> d = fromMethod(c, one, u"f", action());
    EXPECT_EQ(cacheFunction(*method(c, one, u"f"), action(), nullptr), d);
    // Another method value of the same method and instance: the same delegate.
    EXPECT_EQ(fromMethod(c, one, u"f", action()), d);
    EXPECT_NE(fromMethod(c, one, u"f", actionInt()), d);
    EXPECT_NE(fromMethod(c, two, u"f", action()), d);
    EXPECT_EQ(one->delegates().at(u"f").size(), 2u);
    // Without an instance the class owns the entry.
    Ref<Delegate> s = fromMethod(c, nullptr, u"f", action());
    EXPECT_EQ(fromMethod(c, nullptr, u"f", action()), s);
    EXPECT_NE(s, d);
    EXPECT_EQ(c.stype().deles.at(u"f").at(&action()), s);
    EXPECT_EQ(cacheFunction(*method(c, two, u"g"), action(), nullptr), nullptr);
}

TEST_F(CallableTest, LambdaDelegatesAreNeverCached) {
    Ref<DeleLambda> l = lambdaOf({}, lit(1));
    Ref<Delegate> a = fromLambda(l, action()), b = fromLambda(l, action());
    EXPECT_NE(a, b);
    EXPECT_FALSE(a->equals(*b));
    EXPECT_NE(&contentOf(a), &contentOf(b));
    EXPECT_NE(&contentOf(a), l->content.get());
}

// ---- Function form -------------------------------------------------------------------------

TEST_F(CallableTest, MethodRunsInAFreshContentOfItsClass) {
    ScriptClass c(*env, u"C");
    Ref<SInstance> self = c.instance(*content);
    std::vector<std::string> seen;
    ExprRef body = block({define(intType(), u"local", lit(1)), probe([&](ZLS_Content& k) {
                              EXPECT_EQ(k.CallThis.get(), self.get());
                              EXPECT_EQ(k.CallType.get(), &c.stype());
                              EXPECT_EQ(k.function, Ident::of(u"add"));
                              return intRecord(intOf(k, u"a") + intOf(k, u"b"));
                          })});
    c.function(u"add", {{u"a", intType()}, {u"b", intType()}}, body);
    Ref<Delegate> d = fromMethod(c, self, u"add", intIntToInt());
    // Twice: each invocation has a content of its own, so "local" is new each time.
    EXPECT_EQ(invoke(d, {Var(3), Var(4)}).asInt32(), 7);
    EXPECT_EQ(reflect::dynamicInvoke(*d, std::vector<Var>{Var(5), Var(6)}).asInt32(), 11);
    EXPECT_TRUE(env->capture().lines.empty());
}

// The method is taken from the class of the value, whatever the instance's
// own class is.
TEST_F(CallableTest, MethodIsTakenFromTheValuesClass) {
    ScriptClass a(*env, u"A"), b(*env, u"B");
    a.function(u"f", {}, lit(1));
    b.function(u"f", {}, lit(2));
    Ref<Delegate> d = fromMethod(a, b.instance(*content), u"f", funcInt());
    EXPECT_EQ(invoke(d).asInt32(), 1);
}

TEST_F(CallableTest, ParameterDeclaredIntHoldsTheHostsFloat) {
    ScriptClass c(*env, u"C");
    Kind kind = Kind::None;
    const ZLType* type = nullptr;
    c.function(u"f", {{u"a", intType()}}, probe([&](ZLS_Content& k) {
                   Value* a = k.FindVariable(Ident::of(u"a"));
                   kind = a->value.kind();
                   type = a->type;
                   return ValueRef();
               }));
    invoke(fromMethod(c, nullptr, u"f", actionFloat()), {Var(1.5f)});
    EXPECT_EQ(kind, Kind::Single);
    EXPECT_EQ(type, intType());
}

TEST_F(CallableTest, FewerParametersThanTheShapeFailAndAreLogged) {
    ScriptClass c(*env, u"C");
    c.function(u"f", {{u"a", intType()}}, lit(1));
    Ref<Delegate> d = fromMethod(c, nullptr, u"f", actionIntInt());
    EXPECT_EQ(errorOf(
                  [&] {
                      invoke(d, {Var(3), Var(4)});
                  },
                  ErrorKind::ArgumentOutOfRange),
              kIndexError);
    EXPECT_EQ(failureLog(), std::vector<std::string>{"Dump Call in:C::f\nDumpValue:C:f\n"
                                                     "V:a=<System.Int32>3\nDumpStack:C:f\n"});
}

TEST_F(CallableTest, ExtraParametersStayUndefined) {
    ScriptClass c(*env, u"C");
    c.function(u"f", {{u"a", intType()}, {u"b", intType()}}, get(u"b"));
    Ref<Delegate> d = fromMethod(c, nullptr, u"f", actionInt());
    EXPECT_EQ(errorOf([&] { invoke(d, {Var(3)}); }, ErrorKind::Exception), "值b没有定义过");
    ASSERT_EQ(failureLog().size(), 1u);
    EXPECT_EQ(failureLog()[0].rfind("Dump Call in:C::f\n", 0), 0u);
}

TEST_F(CallableTest, FailingMethodLogsItsDumpAndRaises) {
    ScriptClass c(*env, u"C");
    c.function(u"f", {{u"a", intType()}}, failing(9));
    Ref<Delegate> d = fromMethod(c, c.instance(*content), u"f", actionInt());
    EXPECT_EQ(errorOf([&] { invoke(d, {Var(2)}); }, ErrorKind::Format), "boom");
    EXPECT_TRUE(plainLog().empty());
    EXPECT_EQ(failureLog(), std::vector<std::string>{"Dump Call in:C::f\nDumpValue:C:f\n"
                                                     "V:a=<System.Int32>2\nDumpStack:C:f\n"
                                                     "<VEXO>:line(9-9)\n"});
}

// A missing method is found out before anything is logged.
TEST_F(CallableTest, MissingMethodFailsWithoutText) {
    ScriptClass c(*env, u"C");
    Ref<Delegate> d = fromMethod(c, nullptr, u"gone", action());
    errorOf([&] { invoke(d); }, ErrorKind::KeyNotFound);
    EXPECT_TRUE(env->capture().lines.empty());
    // A method value without its class cannot be converted at all.
    auto classless = make<DeleFunction>(nullptr, nullptr, u"f");
    errorOf([&] { CreateFunctionDelegate(*env, *classless, action()); }, ErrorKind::ArgumentNull);
}

TEST_F(CallableTest, MethodWithoutBodyGivesTheResultTypesDefault) {
    ScriptClass c(*env, u"C");
    c.function(u"f", {}, ExprRef());
    EXPECT_TRUE(invoke(fromMethod(c, nullptr, u"f", action())).isNone());
    Var i = invoke(fromMethod(c, nullptr, u"f", funcInt()));
    EXPECT_EQ(i.kind(), Kind::Int32);
    EXPECT_EQ(i.asInt32(), 0);
    Var b = invoke(fromMethod(c, nullptr, u"f", funcBool()));
    EXPECT_EQ(b.kind(), Kind::Bool);
    EXPECT_FALSE(b.asBool());
    EXPECT_TRUE(invoke(fromMethod(c, nullptr, u"f", funcString())).isNone());
    EXPECT_TRUE(env->capture().lines.empty());
}

// The result is unboxed as it is: no conversion of any kind.
TEST_F(CallableTest, ResultCastIsAPlainUnboxing) {
    ExprRef nothing = probe([](ZLS_Content&) { return ValueRef(); });
    struct Case {
        ExprRef body;
        const HostType* type;
        ErrorKind error;  // Exception: no error
        const char* result;
    } cases[] = {
        {lit(3), &funcInt(), ErrorKind::Exception, "3"},
        {lit(3), &funcFloat(), ErrorKind::InvalidCast, ""},
        {lit(3.0), &funcFloat(), ErrorKind::InvalidCast, ""},
        {null(), &funcBool(), ErrorKind::NullReference, ""},
        {nothing, &funcInt(), ErrorKind::NullReference, ""},
        {nothing, &funcString(), ErrorKind::NullReference, ""},
        {null(), &funcString(), ErrorKind::Exception, ""},
        {text(u"t"), &funcString(), ErrorKind::Exception, "t"},
        {lit(3), &funcString(), ErrorKind::InvalidCast, ""},
        // Without result whatever the body gives is dropped.
        {lit(3), &action(), ErrorKind::Exception, ""},
    };
    for (const Case& k : cases) {
        env->capture().lines.clear();
        ScriptClass c(*env, u"C");
        c.function(u"f", {}, k.body);
        Ref<Delegate> d = fromMethod(c, nullptr, u"f", *k.type);
        if (k.error == ErrorKind::Exception) {
            EXPECT_EQ(utf8(reflect::textOf(invoke(d))->view()), k.result) << utf8(k.type->name());
            EXPECT_TRUE(env->capture().lines.empty());
        } else {
            errorOf([&] { invoke(d); }, k.error);
            EXPECT_EQ(failureLog().size(), 1u) << utf8(k.type->name());
        }
    }
}

TEST_F(CallableTest, WrongArgumentCountFromTheHostIsRefused) {
    ScriptClass c(*env, u"C");
    c.function(u"f", {{u"a", intType()}}, lit(1));
    errorOf([&] { invoke(fromMethod(c, nullptr, u"f", actionInt())); },
            ErrorKind::TargetParameterCount);
    EXPECT_TRUE(env->capture().lines.empty());
}

// ---- Lambda form ---------------------------------------------------------------------------

// x = x + 1 in the lambda's own content: the captured record is shared.
ExprRef bumpX() {
    return probeReading({u"x"}, [](ZLS_Content& c) {
        c.Set(Ident::of(u"x"), Var(intOf(c, u"x") + 1));
        return intRecord(intOf(c, u"x"));
    });
}

TEST_F(CallableTest, LambdasShareTheCapturedRecords) {
    content->DepthAdd();
    content->DefineAndSet(Ident::of(u"x"), intType(), Var(std::int32_t{1}));
    Ref<DeleLambda> l = lambdaOf({}, bumpX());
    Ref<Delegate> a = fromLambda(l, funcInt()), b = fromLambda(l, funcInt());
    EXPECT_EQ(invoke(a).asInt32(), 2);
    EXPECT_EQ(invoke(b).asInt32(), 3);
    EXPECT_EQ(intOf(*content, u"x"), 3);
    // A later change in the defining scope is seen by the next invocation.
    content->Set(Ident::of(u"x"), Var(std::int32_t{10}));
    EXPECT_EQ(invoke(a).asInt32(), 11);
}

TEST_F(CallableTest, VariablesDefinedAfterTheLiteralAreNotVisible) {
    content->DepthAdd();
    Ref<DeleLambda> l = lambdaOf({}, get(u"later"));
    content->DefineAndSet(Ident::of(u"later"), intType(), Var(std::int32_t{1}));
    EXPECT_EQ(errorOf([&] { invoke(fromLambda(l, funcInt())); }, ErrorKind::Exception),
              "值later没有定义过");
}

// Each pass of a block defines a new record; each pass's lambda keeps its own.
TEST_F(CallableTest, CaptureIsByRecord) {
    std::vector<Ref<Delegate>> made;
    for (std::int32_t pass = 1; pass <= 2; ++pass) {
        content->DepthAdd();
        content->DefineAndSet(Ident::of(u"x"), intType(), Var(pass));
        made.push_back(fromLambda(lambdaOf({}, get(u"x")), funcInt()));
        content->DepthRemove();
    }
    EXPECT_EQ(invoke(made[0]).asInt32(), 1);
    EXPECT_EQ(invoke(made[1]).asInt32(), 2);
}

// The delegate's parameter types type the variables; the lambda's declared
// types are not used, and names beyond the shape stay undefined.
TEST_F(CallableTest, LambdaParametersTakeTheDelegatesTypes) {
    const ZLType* typeOfA = nullptr;
    bool bDefined = true;
    Ref<DeleLambda> l = lambdaOf({define(floatType(), u"a"), get(u"b")}, probe([&](ZLS_Content& c) {
                                     typeOfA = c.FindVariable(Ident::of(u"a"))->type;
                                     bDefined = c.FindVariable(Ident::of(u"b")) != nullptr;
                                     return ValueRef();
                                 }));
    invoke(fromLambda(l, actionInt()), {Var(4)});
    EXPECT_EQ(typeOfA, intType());
    EXPECT_FALSE(bDefined);
}

// One name for a two-parameter shape fails with the index error, every time:
// the failed invocation does not leave its first parameter defined.
TEST_F(CallableTest, TooFewLambdaNamesFailEveryTime) {
    Ref<Delegate> d = fromLambda(lambdaOf({get(u"a")}, lit(1)), actionIntInt());
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(errorOf(
                      [&] {
                          invoke(d, {Var(1), Var(2)});
                      },
                      ErrorKind::ArgumentOutOfRange),
                  kIndexError);
    EXPECT_EQ(failureLog().size(), 2u);
}

TEST_F(CallableTest, ParameterNamedLikeACapturedVariableFails) {
    content->DepthAdd();
    content->DefineAndSet(Ident::of(u"x"), intType(), Var(std::int32_t{1}));
    Ref<Delegate> d = fromLambda(lambdaOf({get(u"x")}, get(u"x")), actionInt());
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(errorOf([&] { invoke(d, {Var(2)}); }, ErrorKind::Exception),
                  "System.Int32:x已经定义过");
}

TEST_F(CallableTest, LambdaKey) {
    auto body = make<ZLS_Expression_Block>(12, 30, 5, 7);
    EXPECT_EQ(utf8(lambdaOf({get(u"a"), define(intType(), u"b")}, body)->GetKey()),
              "a_b_12_30_5_7");
    EXPECT_EQ(utf8(lambdaOf({}, body)->GetKey()), "12_30_5_7");
}

// ---- Failures of lambdas ---------------------------------------------------------------------

// Behind a parameterless delegate without result the failure is logged with
// the error's text before the dump, and the host's call returns normally;
// every other shape logs the dump and raises. Both are errors, never plain
// (trace) lines.
TEST_F(CallableTest, FailingLambdaLogsAndRaisesByShape) {
    Ref<Delegate> quiet = fromLambda(lambdaOf({}, failing(3)), action());
    EXPECT_TRUE(invoke(quiet).isNone());
    const std::string dump = "DumpValue:\nDumpStack:\n<VEXO>:line(3-3)\n";
    EXPECT_EQ(
        logged(CaptureLogger::Level::Error),
        std::vector<std::string>{"Dump Call lambda in:\nSystem.FormatException: boom" + dump});
    EXPECT_TRUE(plainLog().empty());

    for (const HostType* shape : {&actionInt(), &funcInt()}) {
        env->capture().lines.clear();
        Ref<Delegate> loud = fromLambda(lambdaOf({get(u"a")}, failing(3)), *shape);
        std::vector<Var> args;
        if (shape == &actionInt()) args.push_back(Var(std::int32_t{5}));
        EXPECT_EQ(errorOf([&] { loud->invoke(args); }, ErrorKind::Format), "boom");
        EXPECT_TRUE(plainLog().empty());
        const std::string vars = args.empty() ? "" : "V:a=<System.Int32>5\n";
        EXPECT_EQ(failureLog(), std::vector<std::string>{"Dump Call lambda in:\nDumpValue:\n" +
                                                         vars + "DumpStack:\n<VEXO>:line(3-3)\n"});
    }
}

TEST_F(CallableTest, LambdaOfAClassNamesTheClass) {
    ScriptClass c(*env, u"C");
    content->CallType = Ref<SType>(&c.stype());
    invoke(fromLambda(lambdaOf({}, failing(1)), action()));
    ASSERT_EQ(logged(CaptureLogger::Level::Error).size(), 1u);
    EXPECT_EQ(logged(CaptureLogger::Level::Error)[0].rfind("Dump Call lambda in:C::\n", 0), 0u);
}

// After a failure the delegate's content is where it stood before: no
// parameter, no variable of the failed run, no running expression, no
// nested call is left, so later invocations work.
TEST_F(CallableTest, FailedLambdaRestoresItsContent) {
    ScriptClass helper(*env, u"Helper");
    helper.staticFunction(u"fail", {}, failing(2));
    TypeRef helperType = helper.type;
    // (a) => { int inner = a; if (a > 0) Helper.fail(); }
    ExprRef positive = probe([](ZLS_Content& c) { return boolRecord(intOf(c, u"a") > 0); });
    ExprRef body =
        block({define(intType(), u"inner", get(u"a")),
               block({node<ZLS_Expression_LoopIf>({positive, staticCall(helperType, u"fail")})})});
    Ref<Delegate> d = fromLambda(lambdaOf({get(u"a")}, body), actionInt());
    ZLS_Content& c = contentOf(d);
    for (int i = 0; i < 3; ++i) {
        errorOf([&] { invoke(d, {Var(1)}); }, ErrorKind::Format);
        EXPECT_TRUE(c.stackExpr().empty());
        EXPECT_TRUE(c.stackContent().empty());
        EXPECT_EQ(c.FindVariable(Ident::of(u"a")), nullptr);
        EXPECT_EQ(c.FindVariable(Ident::of(u"inner")), nullptr);
    }
    invoke(d, {Var(0)});
    // The failed runs were logged with the nested call's dump.
    ASSERT_EQ(failureLog().size(), 3u);
    EXPECT_NE(failureLog()[0].find("DumpValue:Helper:fail\n"), std::string::npos);
}

// The root node of a parameterless body failing would otherwise stay on the
// stack and make every later invocation fail with "InStack error".
TEST_F(CallableTest, FailedParameterlessLambdaRunsAgain) {
    bool fail = true;
    ExprRef body = probe([&fail](ZLS_Content&) -> ValueRef {
        if (fail) throwError(ErrorKind::Format, u"boom");
        return intRecord(1);
    });
    Ref<Delegate> d = fromLambda(lambdaOf({}, body), funcInt());
    errorOf([&] { invoke(d); }, ErrorKind::Format);
    errorOf([&] { invoke(d); }, ErrorKind::Format);
    fail = false;
    EXPECT_EQ(invoke(d).asInt32(), 1);
}

// A lambda's result is cast after its block is closed; a failed cast is
// raised as it is and leaves the delegate working.
TEST_F(CallableTest, FailedLambdaResultCastKeepsTheDelegateWorking) {
    Ref<Delegate> d =
        fromLambda(lambdaOf({get(u"a")}, get(u"a")),
                   delegateType(u"IntToFloat", hostOf(Kind::Single), {&hostOf(Kind::Int32)}));
    for (int i = 0; i < 2; ++i) errorOf([&] { invoke(d, {Var(1)}); }, ErrorKind::InvalidCast);
    EXPECT_EQ(failureLog().size(), 2u);
    EXPECT_EQ(contentOf(d).FindVariable(Ident::of(u"a")), nullptr);
}

// A nested invocation of the same delegate fails at its first parameter,
// which the outer invocation still holds; both failures restore exactly, so
// the delegate works afterwards.
TEST_F(CallableTest, NestedInvocationOfOneLambdaDelegate) {
    auto slot = std::make_shared<Ref<Delegate>>();
    bool recurse = true;
    ExprRef body = block({probe([slot, &recurse](ZLS_Content& c) {
        if (recurse) invoke(*slot, {Var(intOf(c, u"a") + 1)});
        return intRecord(intOf(c, u"a"));
    })});
    *slot = fromLambda(lambdaOf({get(u"a")}, body), actionInt());
    EXPECT_EQ(errorOf([&] { invoke(*slot, {Var(1)}); }, ErrorKind::Exception),
              "System.Int32:a已经定义过");
    EXPECT_EQ(failureLog().size(), 2u);
    recurse = false;
    invoke(*slot, {Var(1)});
    EXPECT_TRUE(contentOf(*slot).stackExpr().empty());
    *slot = nullptr;
}

// ---- Depth and ownership -----------------------------------------------------------------------

TEST_F(CallableTest, InvocationsCountTowardsTheCallDepth) {
    ScriptClass c(*env, u"C");
    c.function(u"f", {}, lit(1));
    Ref<Delegate> m = fromMethod(c, nullptr, u"f", funcInt());
    Ref<Delegate> l = fromLambda(lambdaOf({}, lit(1)), funcInt());
    {
        std::vector<std::unique_ptr<CallDepthGuard>> held;
        while (CallDepthGuard::depth() < CallDepthGuard::kMaxDepth)
            held.push_back(std::make_unique<CallDepthGuard>());
        for (const Ref<Delegate>& d : {m, l})
            EXPECT_EQ(errorOf([&] { invoke(d); }, ErrorKind::Exception),
                      "script call depth limit reached");
    }
    EXPECT_EQ(failureLog().size(), 2u);
    EXPECT_EQ(invoke(l).asInt32(), 1);
}

class Collect final : public RefVisitor {
public:
    void visit(const Ref<Object>& ref) override { seen.push_back(ref.get()); }
    bool saw(const void* p) const { return std::find(seen.begin(), seen.end(), p) != seen.end(); }
    std::vector<const Object*> seen;
};

// A method delegate cached on its own instance refers back to it: a cycle
// that plain counting keeps alive. Every link reports itself, so a cycle
// collector can find it.
TEST_F(CallableTest, MethodDelegateCycleIsVisible) {
    ScriptClass c(*env, u"C");
    c.function(u"f", {}, lit(1));
    Ref<SInstance> self = c.instance(*content);
    Ref<Delegate> d = fromMethod(c, self, u"f", action());
    const Object* invoker = d->entries().at(0).callable.get();
    const auto* fn = static_cast<const DeleFunctionInvoker*>(invoker)->_func.get();
    Collect fromInstance, fromDelegate, fromInvoker, fromFunction;
    self->visitRefs(fromInstance);
    d->visitRefs(fromDelegate);
    invoker->visitRefs(fromInvoker);
    fn->visitRefs(fromFunction);
    EXPECT_TRUE(fromInstance.saw(d.get()));
    EXPECT_TRUE(fromDelegate.saw(invoker));
    EXPECT_TRUE(fromInvoker.saw(fn));
    EXPECT_TRUE(fromFunction.saw(self.get()));
    // The lambda side: delegate -> invoker -> its content.
    Ref<Delegate> l = fromLambda(lambdaOf({}, lit(1)), action());
    Collect fromLambdaInvoker;
    l->entries().at(0).callable->visitRefs(fromLambdaInvoker);
    EXPECT_TRUE(fromLambdaInvoker.saw(&contentOf(l)));
}

// ---- Through the real delegate binding ---------------------------------------------------------

using HostCallbackTest = RealTypesTest;

// c.OnChange(() => x += 1): the lambda becomes a host delegate through the
// binding of the parameter's delegate type, and runs when host code invokes
// it, changing the captured variable.
TEST_F(HostCallbackTest, LambdaHandedToHostCodeRunsWhenInvoked) {
    auto counter = make<Counter>();
    content->DepthAdd();
    content->DefineAndSet(Ident::of(u"x"), intType(), Var(std::int32_t{0}));
    run(memberCall(held(Var(counter)), u"OnChange",
                   {lambda({}, compound(u'+', get(u"x"), lit(1)))}));
    ASSERT_TRUE(counter->handler);
    EXPECT_EQ(&counter->handler->hostType(), &actionType());
    counter->handler->invoke({});
    counter->handler->invoke({});
    EXPECT_EQ(intOf(*content, u"x"), 2);
}

// c.OnChange(onChange) from an instance function, twice: both conversions of
// the method give the one cached delegate, and it runs on that instance.
TEST_F(HostCallbackTest, MethodHandedToHostCodeIsTheSameDelegateEachTime) {
    auto counter = make<Counter>();
    ScriptClass s(*env, u"S");
    s.member(u"hits", intType(), lit(0));
    s.function(u"onChange", {}, compound(u'+', get(u"hits"), lit(1)));
    Ref<SInstance> self = s.instance(*content);
    content->CallType = Ref<SType>(&s.stype());
    content->CallThis = self;
    ExprRef subscribe = memberCall(held(Var(counter)), u"OnChange", {get(u"onChange")});
    run(subscribe);
    Ref<Delegate> first = counter->handler;
    run(subscribe);
    EXPECT_EQ(counter->handler, first);
    counter->handler->invoke({});
    EXPECT_EQ(s.memberOf(self, u"hits").value.asInt32(), 1);
}

}  // namespace
}  // namespace zoka::test
