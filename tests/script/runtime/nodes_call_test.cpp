// Calls by bare name, object and array creation, indexers and lambda
// literals, evaluated as C++-built trees over script classes and stand-in
// host types.

#include <memory>

#include "core/array.h"
#include "script/runtime/call_guard.h"
#include "tests/script/runtime/call_trees.h"

namespace zoka::test {
namespace {

// A global function that records the texts of its arguments and yields the
// text "global".
class RecordingFunction final : public IZLS_Function {
public:
    explicit RecordingFunction(std::u16string keyword) : keyword_(std::move(keyword)) {}
    const std::u16string& keyword() const override { return keyword_; }
    ValueRef Call(ZLS_Content&, Params param) override {
        for (const ValueRef& p : param) seen.push_back(utf8(reflect::textOf(p->value)->view()));
        return Value::make(stringType(), Var(String::make(u"global")));
    }
    std::vector<std::string> seen;

private:
    std::u16string keyword_;
};

class CallNodeTest : public CallTest {
protected:
    Ref<RecordingFunction> global(std::u16string name) {
        auto f = make<RecordingFunction>(std::move(name));
        env->RegFunction(f);
        return f;
    }
    // A delegate of (int, int) -> int that sums its arguments.
    static Var sum(bool yieldsNull = false) {
        return Var(Delegate::forCallable(intIntToInt(), make<SumCallable>(yieldsNull)));
    }
    std::string textOf(const ValueRef& r) { return utf8(reflect::textOf(r->value)->view()); }
    ExprRef yieldsNothing() {
        return probe([](ZLS_Content&) { return ValueRef(); });
    }
};

TEST_F(CallNodeTest, DebugTexts) {
    TypeRef widget = widget_;
    struct Case {
        ExprRef node;
        const char* text;
    } cases[] = {
        // An empty argument slot still counts; the count has no closing bracket.
        {call(u"f", {lit(1), ExprRef(), lit(2)}), "Call|f(params[3)"},
        {call(u"g"), "Call|g(params[0)"},
        {newObject(widget, {lit(1)}), "new|Widget(params[1)"},
        {newArray(widget, ExprRef(), {lit(1), lit(2)}), "new|Widget(params[3)"},
        {index(lit(1), lit(2)), "IndexFind[]|"},
        {indexSet(lit(1), lit(2), lit(3)), "IndexSet[]=|"},
        {lambda({}, lit(1)), "()=>{}|"},
    };
    for (const Case& c : cases) EXPECT_EQ(utf8(c.node->ToString()), c.text);
}

// ---- Calls by bare name -----------------------------------------------------------------

// A function of the calling class wins over a variable of the same name,
// which wins (when it holds a host delegate) over a global function.
TEST_F(CallNodeTest, LookupOrderClassFunctionThenDelegateVariableThenGlobal) {
    ScriptClass c(*env, u"C");
    c.function(u"f", {}, text(u"method"));
    global(u"f");
    content->DepthAdd();
    content->DefineAndSet(Ident::of(u"f"), ZLType::From(intIntToInt()), sum());
    EXPECT_EQ(textOf(run(call(u"f", {lit(1), lit(2)}))), "3") << "no calling class";

    content->CallType = Ref<SType>(&c.stype());
    content->CallThis = c.instance(*content);
    EXPECT_EQ(textOf(run(call(u"f", {lit(1), lit(2)}))), "method");

    content->CallType = nullptr;
    content->CallThis = nullptr;
    content->DepthRemove();
    EXPECT_EQ(textOf(run(call(u"f"))), "global");
}

TEST_F(CallNodeTest, DelegateVariableIsInvokedWithTheArgumentValues) {
    content->DepthAdd();
    content->DefineAndSet(Ident::of(u"d"), ZLType::From(intIntToInt()), sum());
    ValueRef r = run(call(u"d", {lit(2), lit(3)}));
    EXPECT_EQ(r->type, intType());
    EXPECT_EQ(r->value.asInt32(), 5);
    EXPECT_EQ(r->breakBlock, kBlockNormal);

    // A delegate that returns nothing gives a record without type.
    content->Set(Ident::of(u"d"), sum(true));
    r = run(call(u"d", {lit(2), lit(3)}));
    EXPECT_EQ(r->type, nullptr);
    EXPECT_TRUE(r->value.isNone());
}

// Script function and lambda values are no host delegates: calling a
// variable that holds one goes on to the global lookup.
TEST_F(CallNodeTest, ScriptValuesInVariablesAreNotCalled) {
    ScriptClass c(*env, u"C");
    c.function(u"m", {}, text(u"method"));
    int bodyRuns = 0;
    ValueRef lam = run(lambda({}, counted(bodyRuns, Value::make(intType(), Var(1)))));
    // A fresh content holding the variable l (a lambda) and m (a method value).
    auto withVariables = [&] {
        content = make<ZLS_Content>(env, true);
        content->DepthAdd();
        content->DefineAndSet(Ident::of(u"l"), lam->type, lam->value);
        content->DefineAndSet(Ident::of(u"m"), ZLType::From(DeleFunction::staticType()),
                              Var(make<DeleFunction>(Ref<SType>(&c.stype()), nullptr, u"m")));
    };
    for (const char16_t* name : {u"l", u"m"}) {
        withVariables();
        EXPECT_EQ(errorOf([&] { run(call(name)); }, ErrorKind::Exception),
                  "找不到函数:" + utf8(name));
    }
    global(u"l");
    withVariables();
    EXPECT_EQ(textOf(run(call(u"l"))), "global");
    EXPECT_EQ(bodyRuns, 0);
}

TEST_F(CallNodeTest, InstanceAndStaticFunctionsOfTheCallingClass) {
    ScriptClass c(*env, u"C");
    c.function(u"self", {}, get(u"this"));
    c.staticFunction(u"twice", {{u"n", intType()}}, get(u"n"));
    Ref<SInstance> i = c.instance(*content);
    content->CallType = Ref<SType>(&c.stype());
    content->CallThis = i;
    EXPECT_EQ(run(call(u"self"))->value.object(), i.get());
    // A static function runs without instance and takes its arguments.
    ValueRef r = run(call(u"twice", {lit(21)}));
    EXPECT_EQ(r->value.asInt32(), 21);
}

TEST_F(CallNodeTest, ArgumentsInOrderEmptySlotsSkipped) {
    Ref<RecordingFunction> g = global(u"g");
    run(call(u"g", {lit(1), ExprRef(), text(u"a"), null()}));
    EXPECT_EQ(g->seen, (std::vector<std::string>{"1", "a", ""}));
    // More arguments than the list keeps inline.
    g->seen.clear();
    run(call(u"g", {lit(1), lit(2), lit(3), lit(4), lit(5), ExprRef(), lit(6)}));
    EXPECT_EQ(g->seen, (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
}

// No callee can read a missing record, so an argument that yields none is
// refused at the call.
TEST_F(CallNodeTest, ArgumentWithoutRecordFails) {
    Ref<RecordingFunction> g = global(u"g");
    EXPECT_EQ(errorOf(
                  [&] {
                      run(call(u"g", {lit(1), yieldsNothing()}));
                  },
                  ErrorKind::NullReference),
              "argument: no value");
    EXPECT_TRUE(g->seen.empty());
}

// ---- Call depth ---------------------------------------------------------------------------

TEST_F(CallNodeTest, EndlessRecursionEndsInAScriptError) {
    ScriptClass c(*env, u"C");
    c.staticFunction(u"loop", {}, block({call(u"loop")}));
    content->CallType = Ref<SType>(&c.stype());
    EXPECT_EQ(errorOf([&] { call(u"loop")->ComputeValue(*content); }, ErrorKind::Exception),
              "script call depth limit reached");
    EXPECT_EQ(CallDepthGuard::depth(), 0);
    // The class and the environment go on working after the failure.
    c.staticFunction(u"one", {}, lit(1));
    content = make<ZLS_Content>(env, true);
    content->CallType = Ref<SType>(&c.stype());
    EXPECT_EQ(run(call(u"one"))->value.asInt32(), 1);
}

TEST_F(CallNodeTest, DeepFiniteRecursionCompletes) {
    // down(n): if (n > 0) down(n - 1); else bottom = true
    bool bottom = false;
    ExprRef positive = probe(
        [](ZLS_Content& c) { return boolRecord(c.Get(Ident::of(u"n"))->value.asInt32() > 0); });
    ExprRef less = probe([](ZLS_Content& c) {
        return Value::make(intType(), Var(c.Get(Ident::of(u"n"))->value.asInt32() - 1));
    });
    ExprRef reached = probe([&bottom](ZLS_Content&) {
        bottom = true;
        return ValueRef();
    });
    ScriptClass c(*env, u"C");
    c.staticFunction(u"down", {{u"n", intType()}},
                     node<ZLS_Expression_LoopIf>({positive, call(u"down", {less}), reached}));
    content->CallType = Ref<SType>(&c.stype());
    run(call(u"down", {lit(300)}));
    EXPECT_TRUE(bottom);
    EXPECT_EQ(CallDepthGuard::depth(), 0);
}

// ---- Object and array creation ------------------------------------------------------------

TEST_F(CallNodeTest, NewOfAScriptClassRunsItsConstructor) {
    ScriptClass c(*env, u"C");
    c.member(u"m", intType(), lit(1));
    c.function(u"C", {{u"a", intType()}}, set(u"m", get(u"a")));
    ValueRef r = run(newObject(c.type, {lit(7)}));
    EXPECT_EQ(r->type, c.handle());
    auto* i = r->value.as<SInstance>();
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(c.memberOf(Ref<SInstance>(i), u"m").value.asInt32(), 7);
}

TEST_F(CallNodeTest, NewOfAHostTypeAsksItsSurface) {
    ValueRef r = run(newObject(widget_, {lit(1), ExprRef(), lit(2)}));
    EXPECT_EQ(r->type, widget_->type());
    EXPECT_NE(r->value.as<Widget>(), nullptr);
    EXPECT_EQ(hostLog, std::vector<std::string>{"Widget:New/2"});
}

// Arrays through the real binding of int[].
class ArrayTest : public RealTypesTest {
protected:
    TypeRef ints = typeOf(HostType::arrayOf(hostOf(Kind::Int32)));
    const ExprRef none{};
};

TEST_F(ArrayTest, Creation) {
    struct Case {
        ExprRef tree;
        std::vector<std::int32_t> elements;
    } cases[] = {
        {newArray(ints, lit(3)), {0, 0, 0}},
        {newArray(ints, none, {lit(5), lit(6)}), {5, 6}},
        {newArray(ints, lit(4), {lit(5), lit(6)}), {5, 6, 0, 0}},
    };
    for (const Case& c : cases) {
        ValueRef r = run(c.tree);
        EXPECT_EQ(r->type, ints->type());
        std::vector<std::int32_t> got;
        for (const Var& v : r->value.as<Array>()->items()) got.push_back(v.asInt32());
        EXPECT_EQ(got, c.elements);
    }
}

TEST_F(ArrayTest, CreationFailures) {
    struct Case {
        ExprRef tree;
        ErrorKind kind;
        const char* message;
    } cases[] = {
        {newArray(ints, lit(0)), ErrorKind::Exception, "不能创建0长度数组"},
        {newArray(ints, none), ErrorKind::Exception, "不能创建0长度数组"},
        {newArray(ints, lit(2), {lit(1), lit(2), lit(3)}), ErrorKind::IndexOutOfRange,
         "Index was outside the bounds of the array."},
        {newArray(ints, object(Var(std::int64_t{2}))), ErrorKind::InvalidCast,
         "Specified cast is not valid."},
        {newArray(ints, object(Var(std::uint8_t{2}))), ErrorKind::InvalidCast,
         "Specified cast is not valid."},
        // A negative length is the array creation's business.
        {newArray(ints, lit(-1)), ErrorKind::Overflow,
         "Arithmetic operation resulted in an overflow."},
    };
    for (const Case& c : cases) {
        content = make<ZLS_Content>(env, true);
        EXPECT_EQ(errorOf([&] { c.tree->ComputeValue(*content); }, c.kind), c.message)
            << utf8(c.tree->ToString());
    }
}

// a[i] += 10 through the real compound assignment: the array and the index
// are evaluated once and the element is written back.
TEST_F(ArrayTest, CompoundAssignmentWritesTheElementBack) {
    ValueRef array = run(newArray(ints, none, {lit(1), lit(2), lit(3)}));
    int arrays = 0, keys = 0;
    ExprRef target = index(counted(arrays, array), counted(keys, Value::make(intType(), Var(1))));
    EXPECT_EQ(run(compound(u'+', target, lit(10))), nullptr);
    EXPECT_EQ(array->value.as<Array>()->at(1).asInt32(), 12);
    EXPECT_EQ(arrays, 1);
    EXPECT_EQ(keys, 1);
}

// ---- Indexers -----------------------------------------------------------------------------

TEST_F(CallNodeTest, IndexerReadAndWriteGoThroughTheObjectsType) {
    Ref<Widget> w;
    ExprRef object = hostObject(*widget_, &w);
    EXPECT_EQ(run(indexSet(object, lit(2), lit(9))), nullptr);
    ValueRef r = run(index(object, lit(2)));
    EXPECT_EQ(r->value.asInt32(), 9);
    EXPECT_EQ(hostLog, (std::vector<std::string>{"Widget:IndexSet 2=9", "Widget:IndexGet 2"}));
}

TEST_F(CallNodeTest, IndexerOnNoRecordFails) {
    EXPECT_EQ(errorOf([&] { run(index(yieldsNothing(), lit(0))); }, ErrorKind::Exception),
              "调用空对象的方法:Probe|:IndexFind[]|");
    content = make<ZLS_Content>(env, true);
    EXPECT_EQ(
        errorOf([&] { run(indexSet(yieldsNothing(), lit(0), lit(1))); }, ErrorKind::Exception),
        "调用空对象的方法:Probe|:IndexSet[]=|");
    // An indexer write yields no record, so it cannot be the object of a member access.
    content = make<ZLS_Content>(env, true);
    EXPECT_EQ(errorOf([&] { run(member(indexSet(hostObject(*widget_), lit(0), lit(1)), u"x")); },
                      ErrorKind::Exception),
              "调用空对象的方法:IndexSet[]=|:MemberFind|a.x");
}

// A record holding no object is not refused by the node: the type's own
// error applies.
TEST_F(CallNodeTest, IndexerOnANullValueReachesTheType) {
    auto leaf = make<ZLS_Value_Object>(*hostTypeOf(widget_->type()));
    EXPECT_EQ(errorOf([&] { run(index(leaf, lit(0))); }, ErrorKind::NullReference),
              "Object reference not set to an instance of an object.");
    EXPECT_EQ(hostLog, std::vector<std::string>{"Widget:IndexGet 0"});
}

// A compound assignment reads the element once and writes it back at the
// same key, evaluating the object and the key once.
TEST_F(CallNodeTest, IndexerReadForUpdateWritesBackInPlace) {
    Ref<Widget> w;
    ExprRef held = hostObject(*widget_, &w);
    w->items[3] = Var(std::int32_t{10});
    int objects = 0, keys = 0;
    auto target = node<ZLS_Expression_IndexFind>(
        {counted(objects, held->ComputeValue(*content)),
         counted(keys, Value::make(intType(), Var(std::int32_t{3})))});
    UpdatePlace place;
    ValueRef current = target->ReadForUpdate(*content, place);
    EXPECT_EQ(current->value.asInt32(), 10);
    target->WriteBack(*content, place, Var(std::int32_t{11}));
    EXPECT_EQ(w->items[3].asInt32(), 11);
    EXPECT_EQ(objects, 1);
    EXPECT_EQ(keys, 1);
    EXPECT_TRUE(content->stackExpr().empty());
}

// ---- Lambda literals ----------------------------------------------------------------------

TEST_F(CallNodeTest, LambdaLiteralSnapshotsTheContentAndRunsNothing) {
    content->DepthAdd();
    content->DefineAndSet(Ident::of(u"x"), intType(), Var(std::int32_t{1}));
    int bodyRuns = 0;
    content->DefineAndSet(Ident::of(u"unnamed"), intType(), Var(std::int32_t{2}));
    ValueRef r = run(lambda({get(u"a"), define(floatType(), u"b")},
                            block({get(u"x"), counted(bodyRuns, Value::make(intType(), Var(1)))})));
    EXPECT_EQ(r->type, ZLType::From(DeleLambda::staticType()));
    auto* l = r->value.as<DeleLambda>();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(bodyRuns, 0);
    ASSERT_EQ(l->paramNames->size(), 2u);
    EXPECT_EQ((*l->paramNames)[0], Ident::of(u"a"));
    EXPECT_EQ((*l->paramNames)[1], Ident::of(u"b"));
    EXPECT_EQ(l->paramTypes, (std::vector<const HostType*>{nullptr, &hostOf(Kind::Single)}));
    // The snapshot holds the same record, not a copy, of what the body names.
    EXPECT_EQ(l->content->FindVariable(Ident::of(u"x")), content->FindVariable(Ident::of(u"x")));
    EXPECT_EQ(l->content->FindVariable(Ident::of(u"unnamed")), nullptr);
}

TEST_F(CallNodeTest, LambdaWithABadParameterFailsWhenEvaluated) {
    for (ExprRef param : {lit(1), ExprRef(), call(u"f")}) {
        content = make<ZLS_Content>(env, true);
        EXPECT_EQ(errorOf([&] { run(lambda({param}, lit(1))); }, ErrorKind::Exception),
                  "DeleLambda 参数不正确");
    }
    // Without a parameter block the literal is malformed the same way.
    content = make<ZLS_Content>(env, true);
    EXPECT_EQ(errorOf(
                  [&] {
                      run(node<ZLS_Expression_Lambda>({lit(1), lit(2)}));
                  },
                  ErrorKind::Exception),
              "DeleLambda 参数不正确");
}

}  // namespace
}  // namespace zoka::test
