// Member and static access through a dot: reads, calls, steps and writes on
// script instances and stand-in host objects, the per-site call caches and
// the write-back places of compound assignments.

#include "tests/script/runtime/call_trees.h"

namespace zoka::test {
namespace {

class MemberTest : public CallTest {
protected:
    MemberTest() {
        widget_->declare(u"f");
        gadget_->declare(u"f");
    }
    // Gives `w` a member `name` of type int holding `value`.
    static void give(Widget& w, const char16_t* name, std::int32_t value) {
        w.members[name] = Value::make(intType(), Var(value));
    }
    std::string textOf(const ValueRef& r) { return utf8(reflect::textOf(r->value)->view()); }
    // A probe whose record is switched between evaluations.
    ExprRef switchable(ValueRef& current) {
        return probe([&current](ZLS_Content&) { return current; });
    }
    ValueRef recordOf(const ExprRef& leaf) { return leaf->ComputeValue(*content); }
};

TEST_F(MemberTest, DebugTexts) {
    TypeRef w = widget_;
    struct Case {
        ExprRef node;
        const char* text;
    } cases[] = {
        {member(lit(1), u"x"), "MemberFind|a.x"},
        {memberCall(lit(1), u"f", {lit(2)}), "MemberCall|a.f"},
        {memberStep(lit(1), u"x"), "ZLS_Expression_MemberMath|a.x |+"},
        {memberStep(lit(1), u"x", u'-'), "ZLS_Expression_MemberMath|a.x |-"},
        {memberSet(lit(1), u"x", lit(2)), "MemberSetvalue|a.x"},
        {staticFind(w, u"s"), "StaticFind|Widget.s"},
        {staticCall(w, u"g"), "StaticCall|Widget.g"},
        {staticStep(w, u"s", u'-'), "StaticMath|Widget.s |-"},
        {staticSet(w, u"s", lit(1)), "StaticSetvalue|Widget.s="},
    };
    for (const Case& c : cases) EXPECT_EQ(utf8(c.node->ToString()), c.text);
    EXPECT_EQ(staticFind(w, u"s")->listParam(), nullptr);
    EXPECT_NE(staticStep(w, u"s")->listParam(), nullptr);
}

// ---- Script instances --------------------------------------------------------------------

TEST_F(MemberTest, ReadWriteAndCallOnAScriptInstance) {
    ScriptClass c(*env, u"C");
    c.member(u"x", intType(), lit(5)).member(u"s", stringType());
    c.function(u"get", {{u"k", intType()}}, get(u"k"));
    Ref<SInstance> i = c.instance(*content);
    ExprRef held = c.held(i);
    ValueRef x = run(member(held, u"x"));
    EXPECT_EQ(x->type, intType());
    EXPECT_EQ(x->value.asInt32(), 5);
    // A read hands out a copy: writing into it leaves the member.
    x->value = Var(std::int32_t{99});
    EXPECT_EQ(c.memberOf(i, u"x").value.asInt32(), 5);

    EXPECT_EQ(run(memberSet(held, u"x", lit(7))), nullptr);
    EXPECT_EQ(c.memberOf(i, u"x").value.asInt32(), 7);
    EXPECT_EQ(run(memberCall(held, u"get", {lit(3)}))->value.asInt32(), 3);
    // The call site never keeps a script function: it resolves by name each time.
    auto site = memberCall(held, u"get", {lit(4)});
    run(site);
    run(site);
    ASSERT_NE(site->cache(), nullptr);
    EXPECT_TRUE(site->cache()->cachefail);
}

// Held under an interface, the instance's own class is reached: its function
// runs with its own parameter names (through the interface's declaration
// they would be the interface's).
TEST_F(MemberTest, InstanceUnderAnInterfaceReachesItsOwnClass) {
    ScriptClass iface(*env, u"I", true);
    iface.function(u"f", {{u"q", intType()}}, ExprRef());
    ScriptClass c(*env, u"C");
    c.type->SetBaseType({iface.type});
    c.member(u"x", intType(), lit(1));
    c.function(u"f", {{u"p", intType()}}, get(u"p"));
    Ref<SInstance> i = c.instance(*content);
    ExprRef underI = iface.held(i);
    EXPECT_EQ(run(memberCall(underI, u"f", {lit(8)}))->value.asInt32(), 8);
    run(memberSet(underI, u"x", lit(4)));
    EXPECT_EQ(run(member(underI, u"x"))->value.asInt32(), 4);
}

// So are an instance function called through the class and a static one
// called on an instance.
TEST_F(MemberTest, MissingScriptMemberIsTheClassesError) {
    ScriptClass c(*env, u"C");
    c.function(u"own", {}, lit(1)).staticFunction(u"shared", {}, lit(2));
    ExprRef held = c.held(c.instance(*content));
    for (ExprRef tree :
         {ExprRef(member(held, u"nope")), memberSet(held, u"nope", lit(1)),
          ExprRef(memberCall(held, u"nope")), ExprRef(memberCall(held, u"shared")),
          ExprRef(staticCall(c.type, u"nope")), ExprRef(staticCall(c.type, u"own"))}) {
        content = make<ZLS_Content>(env, true);
        errorOf([&] { run(tree); }, ErrorKind::NotImplemented);
    }
}

// A function read through its class or an instance is a script-function
// value, as its bare name is inside the class; static-ness must fit.
TEST_F(MemberTest, FunctionsReadAsValues) {
    ScriptClass c(*env, u"C");
    c.function(u"own", {}, lit(1)).staticFunction(u"shared", {}, lit(2));
    Ref<SInstance> i = c.instance(*content);
    ExprRef held = c.held(i);
    ValueRef own = run(member(held, u"own"));
    ValueRef shared = run(staticFind(c.type, u"shared"));
    for (const ValueRef& r : {own, shared}) {
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(hostTypeOf(r->type), &DeleFunction::staticType());
        EXPECT_EQ(r->value.as<DeleFunction>()->calltype.get(), &c.stype());
    }
    EXPECT_EQ(own->value.as<DeleFunction>()->callthis.get(), i.get());
    EXPECT_EQ(own->value.as<DeleFunction>()->function, u"own");
    EXPECT_EQ(shared->value.as<DeleFunction>()->callthis.get(), nullptr);
    for (ExprRef tree : {ExprRef(member(held, u"shared")), ExprRef(staticFind(c.type, u"own"))}) {
        content = make<ZLS_Content>(env, true);
        errorOf([&] { run(tree); }, ErrorKind::NotImplemented);
    }
}

// ---- Steps -------------------------------------------------------------------------------

// x++ and x-- used as a value give the value before the step, as in C#; the
// member keeps its type (a byte stays a byte).
TEST_F(MemberTest, PostfixStepYieldsTheOldValueAndKeepsTheType) {
    struct Case {
        const ZLType* type;
        char16_t op;
        std::int32_t before, after;
        Kind kind;
    } cases[] = {
        {intType(), u'+', 5, 6, Kind::Int32},
        {intType(), u'-', 5, 4, Kind::Int32},
        {byteType(), u'+', 250, 251, Kind::Byte},
        {byteType(), u'-', 250, 249, Kind::Byte},
    };
    for (const Case& k : cases) {
        ScriptClass c(*env, u"C");
        c.member(u"m", k.type, lit(k.before)).member(u"s", k.type, lit(k.before), true);
        Ref<SInstance> i = c.instance(*content);
        for (ExprRef step : {memberStep(c.held(i), u"m", k.op), staticStep(c.type, u"s", k.op)}) {
            ValueRef r = run(step);
            EXPECT_EQ(r->type, k.type);
            EXPECT_EQ(r->value.kind(), k.kind);
            EXPECT_EQ(FakeNumber::number(r->value), k.before);
        }
        for (const Value* stored :
             {&c.memberOf(i, u"m"), c.stype().staticMemberInstance->find(u"s")->get()}) {
            EXPECT_EQ(stored->value.kind(), k.kind);
            EXPECT_EQ(FakeNumber::number(stored->value), k.after);
        }
    }
}

// With a right operand the step is a compound assignment: it yields the new
// value, typed as the operator gave it.
TEST_F(MemberTest, StepByARightOperandYieldsTheNewValue) {
    ScriptClass c(*env, u"C");
    c.member(u"m", byteType(), lit(10)).member(u"s", intType(), lit(10), true);
    Ref<SInstance> i = c.instance(*content);
    ValueRef r = run(memberStep(c.held(i), u"m", u'+', lit(2.5)));
    EXPECT_EQ(r->type, doubleType());
    EXPECT_EQ(r->value.asDouble(), 12.5);
    EXPECT_EQ(c.memberOf(i, u"m").value.kind(), Kind::Byte);
    EXPECT_EQ(FakeNumber::number(c.memberOf(i, u"m").value), 12);
    r = run(staticStep(c.type, u"s", u'-', lit(3)));
    EXPECT_EQ(r->value.asInt32(), 7);
}

TEST_F(MemberTest, StepReadsThenEvaluatesTheOperandThenWrites) {
    Ref<Widget> w;
    ExprRef held = hostObject(*widget_, &w);
    give(*w, u"x", 1);
    ExprRef right = probe([this](ZLS_Content&) {
        hostLog.push_back("right");
        return Value::make(intType(), Var(std::int32_t{2}));
    });
    run(memberStep(held, u"x", u'+', right));
    EXPECT_EQ(hostLog, (std::vector<std::string>{"Widget:MemberValueGet x", "right",
                                                 "Widget:MemberValueSet x"}));
    EXPECT_EQ(w->members[u"x"]->value.asInt32(), 3);
}

// ---- Assignments ---------------------------------------------------------------------------

TEST_F(MemberTest, AssignmentsYieldNoRecord) {
    ScriptClass c(*env, u"C");
    c.member(u"x", intType()).member(u"s", intType(), ExprRef(), true);
    ExprRef held = c.held(c.instance(*content));
    struct Case {
        ExprRef assignment;
        const char* text;
    } cases[] = {
        {memberSet(held, u"x", lit(1)), "MemberSetvalue|a.x"},
        {staticSet(c.type, u"s", lit(1)), "StaticSetvalue|C.s="},
    };
    for (const Case& k : cases) {
        content = make<ZLS_Content>(env, true);
        EXPECT_EQ(run(k.assignment), nullptr);
        for (ExprRef use :
             {ExprRef(member(k.assignment, u"y")), memberSet(k.assignment, u"y", lit(1)),
              ExprRef(memberCall(k.assignment, u"f")), memberStep(k.assignment, u"y")}) {
            content = make<ZLS_Content>(env, true);
            EXPECT_EQ(errorOf([&] { run(use); }, ErrorKind::Exception),
                      std::string("调用空对象的方法:") + k.text + ":" + utf8(use->ToString()));
        }
    }
}

TEST_F(MemberTest, AssignedValueWithoutRecordIsANullReference) {
    ScriptClass c(*env, u"C");
    c.member(u"x", intType()).member(u"s", intType(), ExprRef(), true);
    ExprRef nothing = probe([](ZLS_Content&) { return ValueRef(); });
    for (ExprRef tree : {memberSet(c.held(c.instance(*content)), u"x", nothing),
                         staticSet(c.type, u"s", nothing)}) {
        content = make<ZLS_Content>(env, true);
        EXPECT_EQ(errorOf([&] { run(tree); }, ErrorKind::NullReference), "value: no value");
    }
}

// A host type answers a missing member with none or false; the nodes make
// that an error instead of a silent none or a write that did nothing.
TEST_F(MemberTest, MissingHostMemberIsAnError) {
    ExprRef held = hostObject(*widget_);
    TypeRef w = widget_;
    for (ExprRef tree : {ExprRef(member(held, u"nope")), memberSet(held, u"nope", lit(1)),
                         memberStep(held, u"nope"), ExprRef(staticFind(w, u"nope")),
                         staticSet(w, u"nope", lit(1)), staticStep(w, u"nope")}) {
        content = make<ZLS_Content>(env, true);
        EXPECT_EQ(errorOf([&] { run(tree); }, ErrorKind::MissingMember),
                  "no member Test.Widget.nope")
            << utf8(tree->ToString());
    }
}

// ---- Statics --------------------------------------------------------------------------------

TEST_F(MemberTest, StaticMembersOfAScriptClassInitialiseOnce) {
    int inits = 0;
    ScriptClass c(*env, u"C");
    c.member(u"s", intType(), counted(inits, Value::make(intType(), Var(std::int32_t{3}))), true);
    c.staticFunction(u"twice", {{u"n", intType()}}, get(u"n"));
    EXPECT_EQ(run(staticFind(c.type, u"s"))->value.asInt32(), 3);
    run(staticSet(c.type, u"s", lit(4)));
    run(staticStep(c.type, u"s"));
    EXPECT_EQ(run(staticFind(c.type, u"s"))->value.asInt32(), 5);
    EXPECT_EQ(run(staticCall(c.type, u"twice", {lit(6)}))->value.asInt32(), 6);
    EXPECT_EQ(inits, 1);
}

TEST_F(MemberTest, StaticCallSiteCachesAHostMethodOnly) {
    widget_->declare(u"g");
    auto site = staticCall(widget_, u"g", {lit(1)});
    EXPECT_EQ(textOf(run(site)), "Widget.g/1");
    EXPECT_EQ(textOf(run(site)), "Widget.g/1");
    EXPECT_EQ(hostLog,
              (std::vector<std::string>{"Widget:StaticCall g", "Widget:StaticCallCache g"}));

    ScriptClass c(*env, u"C");
    c.staticFunction(u"g", {}, lit(2));
    auto scriptSite = staticCall(c.type, u"g");
    run(scriptSite);
    run(scriptSite);
    EXPECT_TRUE(scriptSite->cache()->cachefail);
}

// ---- Call sites that meet more than one type ---------------------------------------------------

TEST_F(MemberTest, HostCallSiteUsesItsCacheForTheSameTypes) {
    auto site = memberCall(hostObject(*widget_), u"f", {lit(1)});
    EXPECT_EQ(textOf(run(site)), "Widget.f/1");
    EXPECT_EQ(textOf(run(site)), "Widget.f/1");
    EXPECT_EQ(hostLog,
              (std::vector<std::string>{"Widget:MemberCall f", "Widget:MemberCallCache f"}));
    ASSERT_NE(site->cache(), nullptr);
    EXPECT_NE(site->cache()->info, nullptr);
}

// One site sees a Widget, a Gadget, a script instance, then a Widget again,
// and once a string argument instead of an int: each new receiver or
// argument type resolves again instead of calling the cached method.
TEST_F(MemberTest, CallSiteResolvesAgainForAnotherType) {
    ScriptClass c(*env, u"C");
    c.function(u"f", {{u"a", intType()}}, text(u"script f"));
    ValueRef current;
    const ValueRef widget = recordOf(hostObject(*widget_));
    const ValueRef gadget = recordOf(hostObject(*gadget_));
    const ValueRef script = recordOf(c.held(c.instance(*content)));
    ValueRef argument = Value::make(intType(), Var(std::int32_t{1}));
    auto site = memberCall(switchable(current), u"f", {switchable(argument)});
    std::vector<std::string> results;
    for (const ValueRef& receiver : {widget, widget, gadget, script, widget, widget}) {
        current = receiver;
        results.push_back(textOf(run(site)));
    }
    argument = Value::make(stringType(), Var(String::make(u"a")));
    results.push_back(textOf(run(site)));
    EXPECT_EQ(results,
              (std::vector<std::string>{"Widget.f/1", "Widget.f/1", "Gadget.f/1", "script f",
                                        "Widget.f/1", "Widget.f/1", "Widget.f/1"}));
    EXPECT_EQ(hostLog,
              (std::vector<std::string>{"Widget:MemberCall f", "Widget:MemberCallCache f",
                                        "Gadget:MemberCall f", "Widget:MemberCall f",
                                        "Widget:MemberCallCache f", "Widget:MemberCall f"}));
}

// Two script classes with a member of one name at different places, and a
// host object with it too, all read and written through one site each.
TEST_F(MemberTest, MemberSiteFollowsEachReceiver) {
    ScriptClass a(*env, u"A");
    a.member(u"x", intType(), lit(1)).member(u"y", intType(), lit(2));
    ScriptClass b(*env, u"B");
    b.member(u"y", intType(), lit(3))
        .member(u"z", intType(), lit(4))
        .member(u"x", intType(), lit(5));
    Ref<Widget> w;
    const ValueRef host = recordOf(hostObject(*widget_, &w));
    give(*w, u"x", 6);
    ValueRef current;
    ExprRef read = member(switchable(current), u"x");
    ExprRef write = memberSet(switchable(current), u"x", lit(0));
    std::vector<std::int32_t> seen;
    Ref<SInstance> ia = a.instance(*content), ib = b.instance(*content);
    for (const ValueRef& receiver :
         {recordOf(a.held(ia)), recordOf(b.held(ib)), host, recordOf(a.held(ia))}) {
        current = receiver;
        seen.push_back(run(read)->value.asInt32());
    }
    EXPECT_EQ(seen, (std::vector<std::int32_t>{1, 5, 6, 1}));
    current = recordOf(b.held(ib));
    run(write);
    EXPECT_EQ(b.memberOf(ib, u"x").value.asInt32(), 0);
    EXPECT_EQ(b.memberOf(ib, u"y").value.asInt32(), 3);
    current = host;
    run(write);
    EXPECT_EQ(w->members[u"x"]->value.asInt32(), 0);
}

// ---- Write-back places for compound assignments ------------------------------------------------

TEST_F(MemberTest, MemberReadForUpdateEvaluatesTheObjectOnce) {
    ScriptClass c(*env, u"C");
    c.member(u"x", intType(), lit(10));
    Ref<SInstance> i = c.instance(*content);
    int objects = 0;
    auto target = member(counted(objects, recordOf(c.held(i))), u"x");
    UpdatePlace place;
    EXPECT_EQ(target->ReadForUpdate(*content, place)->value.asInt32(), 10);
    target->WriteBack(*content, place, Var(std::int32_t{11}));
    EXPECT_EQ(c.memberOf(i, u"x").value.asInt32(), 11);
    EXPECT_EQ(objects, 1);
    EXPECT_TRUE(content->stackExpr().empty());
}

TEST_F(MemberTest, StaticReadForUpdateWritesTheStaticMember) {
    widget_->statics[u"s"] = Value::make(intType(), Var(std::int32_t{1}));
    auto target = staticFind(widget_, u"s");
    UpdatePlace place;
    EXPECT_EQ(target->ReadForUpdate(*content, place)->value.asInt32(), 1);
    target->WriteBack(*content, place, Var(std::int32_t{2}));
    EXPECT_EQ(widget_->statics[u"s"]->value.asInt32(), 2);
    EXPECT_EQ(hostLog,
              (std::vector<std::string>{"Widget:StaticValueGet s", "Widget:StaticValueSet s"}));
}

// ---- With the real types ------------------------------------------------------------------

class RealMemberTest : public RealTypesTest {
protected:
    std::string textOf(const ValueRef& r) { return utf8(reflect::textOf(r->value)->view()); }
    static ValueRef recordOf(const Var& v) {
        return Value::make(ZLType::From(*v.runtimeType()), v);
    }
};

// One site meets a Counter, a Meter whose method has the same name, a script
// instance and a Counter again: the cached host method is used only for the
// type it was found on (on a Meter it would be invoked on the wrong target).
TEST_F(RealMemberTest, HostCallSiteFollowsTheReceiverType) {
    ScriptClass c(*env, u"C");
    c.function(u"Name", {}, text(u"script"));
    const ValueRef counter = recordOf(Var(make<Counter>()));
    const ValueRef meter = recordOf(Var(make<Meter>()));
    const ValueRef script = Value::make(c.handle(), Var(c.instance(*content)));
    ValueRef current;
    auto site = memberCall(probe([&current](ZLS_Content&) { return current; }), u"Name");
    std::vector<std::string> results;
    for (const ValueRef& receiver : {counter, counter, meter, script, counter, counter}) {
        current = receiver;
        results.push_back(textOf(run(site)));
    }
    EXPECT_EQ(results, (std::vector<std::string>{"counter", "counter", "meter", "script", "counter",
                                                 "counter"}));
    ASSERT_NE(site->cache()->info, nullptr);
    EXPECT_EQ(site->cache()->info->declaringType, &Counter::staticType());
}

// Echo(int) and Echo(string) from one site: the argument's type picks the
// overload each time it changes.
TEST_F(RealMemberTest, HostCallSiteFollowsTheArgumentTypes) {
    ValueRef argument = Value::make(intType(), Var(std::int32_t{1}));
    auto site = memberCall(held(Var(make<Counter>())), u"Echo",
                           {probe([&argument](ZLS_Content&) { return argument; })});
    EXPECT_EQ(textOf(run(site)), "int");
    EXPECT_EQ(textOf(run(site)), "int");
    argument = Value::make(stringType(), Var(String::make(u"a")));
    EXPECT_EQ(textOf(run(site)), "string");
}

// x++ on host fields and on a script member yields the old value; a byte
// stays a byte, as the real numeric types convert it back.
TEST_F(RealMemberTest, PostfixStepOnHostFieldsAndScriptMembers) {
    auto counter = make<Counter>();
    ExprRef object = held(Var(counter));
    ValueRef r = run(memberStep(object, u"n"));
    EXPECT_EQ(r->value.asInt32(), 0);
    EXPECT_EQ(counter->n, 1);
    r = run(memberStep(object, u"b"));
    EXPECT_EQ(r->value.kind(), Kind::Byte);
    EXPECT_EQ(r->value.asUnsigned(), 250u);
    EXPECT_EQ(counter->b, 251);

    ScriptClass c(*env, u"C");
    c.member(u"m", byteType(), lit(250)).member(u"s", byteType(), lit(7), true);
    Ref<SInstance> i = c.instance(*content);
    r = run(memberStep(c.held(i), u"m", u'-'));
    EXPECT_EQ(r->type, byteType());
    EXPECT_EQ(r->value.asUnsigned(), 250u);
    EXPECT_EQ(c.memberOf(i, u"m").value.kind(), Kind::Byte);
    EXPECT_EQ(c.memberOf(i, u"m").value.asUnsigned(), 249u);
    r = run(staticStep(c.type, u"s"));
    EXPECT_EQ(r->value.asUnsigned(), 7u);
    EXPECT_EQ(c.stype().staticMemberInstance->find(u"s")->get()->value.asUnsigned(), 8u);
}

// obj.n += 5 through the real compound assignment: the object expression is
// evaluated once, on a host object and on a script instance.
TEST_F(RealMemberTest, CompoundAssignmentEvaluatesTheObjectOnce) {
    auto counter = make<Counter>();
    ScriptClass c(*env, u"C");
    c.member(u"n", intType(), lit(1));
    Ref<SInstance> i = c.instance(*content);
    int objects = 0;
    run(compound(u'+', member(counted(objects, recordOf(Var(counter))), u"n"), lit(5)));
    run(compound(u'*', member(counted(objects, Value::make(c.handle(), Var(i))), u"n"), lit(3)));
    EXPECT_EQ(counter->n, 5);
    EXPECT_EQ(c.memberOf(i, u"n").value.asInt32(), 3);
    EXPECT_EQ(objects, 2);
}

// A script instance held as object (a list element, var) or under an
// interface: steps and compound assignments read and write the member on
// the instance's own class, as plain reads and assignments do.
TEST_F(RealMemberTest, StepsAndCompoundAssignmentsReachTheInstancesOwnClass) {
    ScriptClass iface(*env, u"I", true);
    ScriptClass c(*env, u"C");
    c.type->SetBaseType({iface.type});
    c.member(u"n", intType(), lit(10));
    Ref<SInstance> i = c.instance(*content);
    const ZLType* holders[] = {ZLType::From(types::object()), iface.handle()};
    for (const ZLType* holder : holders) {
        int objects = 0;
        ExprRef held = counted(objects, Value::make(holder, Var(i)));
        EXPECT_EQ(run(memberStep(held, u"n"))->value.asInt32(), 10);
        run(compound(u'-', member(held, u"n"), lit(4)));
        EXPECT_EQ(objects, 2);
        EXPECT_EQ(c.memberOf(i, u"n").value.asInt32(), 7);
        c.memberOf(i, u"n").value = Var(std::int32_t{10});
    }
}

}  // namespace
}  // namespace zoka::test
