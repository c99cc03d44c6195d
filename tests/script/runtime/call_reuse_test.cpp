// What calls reuse instead of making anew: call contents from the thread's
// spares, records handed on by return and definition, the interned names of
// functions, the names index instances share, and the guesses call and
// member sites keep of where a name sits. Each must behave exactly as a
// fresh one would.

#include <algorithm>
#include <functional>

#include "script/runtime/lookup_hint.h"
#include "script/runtime/record_count.h"
#include "tests/script/runtime/call_trees.h"

namespace zoka::test {
namespace {

class CallReuseTest : public CallTest {
protected:
    // Makes `c` the calling class, with `self` as the calling instance.
    void callFrom(ScriptClass& c, Ref<SInstance> self = nullptr) {
        content->CallType = Ref<SType>(&c.stype());
        content->CallThis = std::move(self);
    }
    // A probe that yields a record only it made, noting where it is.
    static ExprRef fresh(Value*& made, std::int32_t v = 5) {
        return probe([&made, v](ZLS_Content&) {
            ValueRef r = Value::make(intType(), Var(v));
            made = r.get();
            return r;
        });
    }
    // A probe that yields `kept`, which the test holds too.
    static ExprRef held(const ValueRef& kept) {
        return probe([kept](ZLS_Content&) { return kept; });
    }
    Value* made_ = nullptr;
    static std::string textOf(const ValueRef& r) { return utf8(reflect::textOf(r->value)->view()); }
    // The variable names of the content a probe runs in, in table order.
    static ExprRef namesInto(std::vector<std::string>& seen) {
        return probe([&seen](ZLS_Content& c) {
            seen.clear();
            c.forEachVariable([&](Ident name, const Value&) { seen.push_back(utf8(name.view())); });
            seen.push_back(utf8(c.CallName()));
            return ValueRef();
        });
    }
};

// ---- Call contents ------------------------------------------------------------------------

// After a failure the caller's nested-call stack keeps the failed call's
// content for its dump; later calls must not take it over.
TEST_F(CallReuseTest, AFailedCallsContentIsNotReused) {
    ScriptClass c(*env, u"C");
    c.staticFunction(
        u"fail", {{u"a", intType()}},
        block({define(intType(), u"local", lit(3)), throwing(error(ErrorKind::Format))}));
    c.staticFunction(u"ok", {{u"b", intType()}},
                     block({define(intType(), u"x", get(u"b")), ret(get(u"b"))}));
    callFrom(c);
    errorOf([&] { eval(call(u"fail", {lit(1)})); }, ErrorKind::Format);
    ASSERT_EQ(content->stackContent().size(), 1u);
    const Ref<ZLS_Content> failed = content->stackContent().front();
    const std::u16string dump = failed->Dump();
    EXPECT_NE(dump.find(u"V:a=<System.Int32>1\nV:local=<System.Int32>3\n"), std::u16string::npos);

    // Many calls later, from a fresh caller, the failed content is as it was.
    content = make<ZLS_Content>(env, true);
    callFrom(c);
    for (std::int32_t i = 0; i < 20; ++i) EXPECT_EQ(run(call(u"ok", {lit(i)}))->value.asInt32(), i);
    EXPECT_EQ(failed->Dump(), dump);
    EXPECT_EQ(failed->useCount(), 1);
}

// A call borrows its caller's environment, class and instance. The failed
// call's content outlives its caller on the nested-call stack, so it must
// hold all three itself by then: its dump still reads them after the caller
// is gone, and dropping it gives their counts back.
TEST_F(CallReuseTest, AFailedCallKeepsWhatItBorrowed) {
    ScriptClass c(*env, u"C");
    Ref<SInstance> self = c.instance(*content);
    c.function(u"fail", {{u"a", intType()}}, block({throwing(error(ErrorKind::Format))}));
    c.function(u"outer", {}, block({call(u"fail", {lit(4)})}));
    callFrom(c, self);
    errorOf([&] { eval(call(u"outer")); }, ErrorKind::Format);
    ASSERT_EQ(content->stackContent().size(), 1u);
    Ref<ZLS_Content> outer = content->stackContent().front();
    ASSERT_EQ(outer->stackContent().size(), 1u);
    Ref<ZLS_Content> failed = outer->stackContent().front();
    const std::u16string dump = failed->Dump();
    EXPECT_NE(dump.find(u"V:a=<System.Int32>4"), std::u16string::npos);

    content = make<ZLS_Content>(env, true);  // the first caller is gone
    const std::int32_t envOwners = env->useCount();
    const std::int32_t classOwners = c.stype().useCount();
    const std::int32_t selfOwners = self->useCount();
    outer = nullptr;  // the failed call is its own only holder now
    EXPECT_EQ(failed->CallType.get(), &c.stype());
    EXPECT_EQ(failed->CallThis.get(), self.get());
    EXPECT_EQ(&failed->environment(), env.get());
    EXPECT_EQ(failed->Dump(), dump);
    EXPECT_EQ(env->useCount(), envOwners - 1);
    failed = nullptr;
    EXPECT_EQ(env->useCount(), envOwners - 2);
    EXPECT_EQ(c.stype().useCount(), classOwners - 2);
    EXPECT_EQ(self->useCount(), selfOwners - 2);
}

// A constructor borrows the instance that `new` is making. When it fails,
// `new` drops the instance, and the constructor's content keeps it for the
// dump.
TEST_F(CallReuseTest, AFailedConstructorKeepsItsInstance) {
    ScriptClass c(*env, u"C");
    c.member(u"n", intType(), lit(6));
    c.function(u"C", {{u"a", intType()}}, block({throwing(error(ErrorKind::Format))}));
    errorOf([&] { eval(newObject(c.type, {lit(2)})); }, ErrorKind::Format);
    ASSERT_EQ(content->stackContent().size(), 1u);
    const Ref<ZLS_Content> failed = content->stackContent().front();
    content = make<ZLS_Content>(env, true);
    ASSERT_TRUE(failed->CallThis);
    EXPECT_EQ(failed->CallThis->useCount(), 1);
    EXPECT_EQ(failed->CallType.get(), &c.stype());
    const ValueRef* n = failed->CallThis->member.find(u"n");
    ASSERT_TRUE(n);
    EXPECT_EQ((*n)->value.asInt32(), 6);
    EXPECT_NE(failed->DumpValue().find(u"V:a=<System.Int32>2"), std::u16string::npos);
}

// A content that served another call starts as a new one: no variables, no
// open blocks, no running expressions, the new call's class and function.
TEST_F(CallReuseTest, AReusedContentStartsEmpty) {
    std::vector<std::string> seen;
    ScriptClass c(*env, u"C");
    c.staticFunction(u"g", {{u"q", intType()}, {u"r", intType()}},
                     block({define(intType(), u"inner", lit(1)), namesInto(seen)}));
    c.function(
        u"f", {{u"p", intType()}},
        block({namesInto(seen), define(intType(), u"x", lit(1)), probe([&seen](ZLS_Content& k) {
                   // Only the probe is on the stack: nothing of an earlier call.
                   seen.push_back(std::to_string(k.stackExpr().size()));
                   return ValueRef();
               })}));
    Ref<SInstance> i = c.instance(*content);
    callFrom(c, i);
    for (const char16_t* first : {u"g", u"f", u"g", u"f"}) {
        const bool isF = first[0] == u'f';
        run(isF ? call(u"f", {lit(1)}) : call(u"g", {lit(1), lit(2)}));
        const std::vector<std::string> expected =
            isF ? std::vector<std::string>{"p", "C:f", "1"}
                : std::vector<std::string>{"q", "r", "inner", "C:g"};
        EXPECT_EQ(seen, expected);
    }
    // A static call after an instance call has no calling instance.
    c.staticFunction(u"who", {}, get(u"this"));
    run(call(u"f", {lit(1)}));
    EXPECT_TRUE(run(call(u"who"))->value.isNone());
}

// A lambda made in a call keeps the parameter record it names; the call's
// content goes back to the spares and serves the next calls through the same
// site and others, which must leave that record as it was.
TEST_F(CallReuseTest, ALambdaKeepsAParameterOfAFinishedCall) {
    ScriptClass c(*env, u"C");
    c.staticFunction(u"f", {{u"p", intType()}}, ret(lambda({}, get(u"p"))));
    c.staticFunction(u"g", {{u"q", intType()}},
                     block({define(intType(), u"r", get(u"q")), ret(get(u"r"))}));
    callFrom(c);
    content->DepthAdd();
    content->DefineAndSet(Ident::of(u"i"), intType(), Var(std::int32_t{0}));
    const ExprRef makes = call(u"f", {get(u"i")});
    const ExprRef other = call(u"g", {get(u"i")});
    std::vector<ValueRef> lambdas;
    for (std::int32_t i = 0; i < 6; ++i) {
        content->Set(Ident::of(u"i"), Var(i));
        lambdas.push_back(run(makes));
        EXPECT_EQ(run(other)->value.asInt32(), i);
    }
    std::vector<const Value*> records;
    for (std::int32_t i = 0; i < 6; ++i) {
        const auto* l = lambdas[static_cast<std::size_t>(i)]->value.as<DeleLambda>();
        ASSERT_NE(l, nullptr);
        const Value* p = l->content->FindVariable(Ident::of(u"p"));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->value.asInt32(), i);
        EXPECT_EQ(p->useCount(), 1);  // the lambda's alone
        records.push_back(p);
    }
    std::sort(records.begin(), records.end());
    EXPECT_EQ(std::adjacent_find(records.begin(), records.end()), records.end());
    EXPECT_EQ(variable(u"i")->value.asInt32(), 5);
}

// Spare contents hold neither the environment nor the class of their last
// call, nor an object a variable of it held, so each can go once its users
// are done.
TEST_F(CallReuseTest, FinishedCallsHoldNothing) {
    ScriptClass c(*env, u"C");
    c.staticFunction(u"id", {{u"n", intType()}}, ret(get(u"n")));
    c.staticFunction(u"drop", {{u"o", c.handle()}}, lit(1));
    c.stype().NewStatic(*env);  // its member-calculation content holds the environment
    callFrom(c);
    const Ref<SInstance> object = c.instance(*content);
    const ExprRef drops = call(u"drop", {c.held(object)});
    const std::int32_t envOwners = env->useCount();
    const std::int32_t classOwners = c.stype().useCount();
    const std::int32_t objectOwners = object->useCount();
    ValueRef kept;
    for (std::int32_t i = 0; i < 50; ++i) {
        kept = run(call(u"id", {lit(i)}));
        run(drops);
        EXPECT_EQ(object->useCount(), objectOwners) << i;
    }
    EXPECT_EQ(env->useCount(), envOwners);
    EXPECT_EQ(c.stype().useCount(), classOwners);
    EXPECT_EQ(kept->value.asInt32(), 49);
}

// ---- Records handed on --------------------------------------------------------------------

// A return hands on a result nobody else holds, and copies one that a
// variable, member or other holder has, so that its block code never lands
// in a record others see.
TEST_F(CallReuseTest, ReturnHandsOnOnlyUnsharedRecords) {
    Value* made = nullptr;
    ValueRef r = run(ret(fresh(made)));
    EXPECT_EQ(r.get(), made);
    EXPECT_EQ(r->breakBlock, kBlockReturn);

    const ValueRef kept = Value::make(intType(), Var(std::int32_t{8}));
    r = run(ret(held(kept)));
    EXPECT_NE(r.get(), kept.get());
    EXPECT_EQ(kept->breakBlock, kBlockNormal);
    EXPECT_EQ(r->value.asInt32(), 8);

    // Through a call: the member's record stays the member's.
    ScriptClass c(*env, u"C");
    c.member(u"m", intType(), lit(5));
    c.function(u"get", {}, block({ret(get(u"m"))}));
    Ref<SInstance> i = c.instance(*content);
    callFrom(c, i);
    r = run(call(u"get"));
    Value& m = c.memberOf(i, u"m");
    EXPECT_NE(r.get(), &m);
    EXPECT_EQ(m.breakBlock, kBlockNormal);
    r->value = Var(std::int32_t{6});
    EXPECT_EQ(m.value.asInt32(), 5);
}

// A returned parameter or local goes to the caller as it is once the call's
// content has let it go: the argument record a caller made comes back, and a
// write into it reaches no variable of the finished call.
TEST_F(CallReuseTest, ReturnedVariablesAreHandedOnWithoutACopy) {
    ScriptClass c(*env, u"C");
    c.staticFunction(u"id", {{u"p", intType()}}, block({ret(get(u"p"))}));
    c.function(u"own", {{u"p", intType()}}, block({ret(get(u"p"))}));
    c.staticFunction(u"local", {{u"p", intType()}},
                     block({define(intType(), u"q", get(u"p")), ret(get(u"q"))}));
    Ref<SInstance> self = c.instance(*content);
    struct Form {
        const char* name;
        std::function<ExprRef(ExprRef)> call;
        bool argumentBack;    // the result is the argument's record
        std::size_t records;  // records made by the whole call
    };
    const Form forms[] = {
        {"by name", [](ExprRef a) { return call(u"id", {a}); }, true, 1},
        {"static", [&](ExprRef a) -> ExprRef { return staticCall(c.type, u"id", {a}); }, true, 1},
        // The object's leaf makes a record too.
        {"member", [&](ExprRef a) -> ExprRef { return memberCall(c.held(self), u"own", {a}); },
         true, 2},
        // The parameter is shared while the local is defined, so the local
        // gets a copy, which goes back.
        {"through a local", [](ExprRef a) { return call(u"local", {a}); }, false, 2},
    };
    callFrom(c);
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        const ExprRef site = form.call(fresh(made_, 7));
        for (int pass = 0; pass < 2; ++pass) {  // the site's first and linked calls
            RecordCounter counter;
            ValueRef r = site->ComputeValue(*content);
            EXPECT_EQ(r.get() == made_, form.argumentBack);
            EXPECT_EQ(r->useCount(), 1);
            EXPECT_EQ(r->value.asInt32(), 7);
            EXPECT_EQ(content->flow(), kBlockNormal);
            EXPECT_EQ(counter.count(), form.records);
        }
    }
}

// A definition takes an unshared result as the variable's own record and
// copies one that is held elsewhere or needs converting.
TEST_F(CallReuseTest, DefinitionTakesOnlyUnsharedResults) {
    content->DepthAdd();
    Value* made = nullptr;
    run(define(intType(), u"x", fresh(made)));
    EXPECT_EQ(variable(u"x"), made);
    EXPECT_EQ(made->breakBlock, kBlockNormal);

    run(define(intType(), u"y", get(u"x")));
    ASSERT_NE(variable(u"y"), nullptr);
    EXPECT_NE(variable(u"y"), variable(u"x"));
    run(set(u"y", lit(9)));
    EXPECT_EQ(variable(u"x")->value.asInt32(), 5);

    // var takes the value's type; a held record is still copied.
    const ValueRef kept = Value::make(intType(), Var(std::int32_t{2}));
    run(define(varType(), u"v", held(kept)));
    EXPECT_NE(variable(u"v"), kept.get());
    EXPECT_EQ(variable(u"v")->type, intType());

    // A converted value gets a record of the declared type.
    run(define(longType(), u"l", fresh(made, 4)));
    EXPECT_NE(variable(u"l"), made);
    EXPECT_EQ(variable(u"l")->type, longType());
    EXPECT_EQ(variable(u"l")->value.asSigned(), 4);
}

// A call by bare name hands its argument records over: an unshared one
// becomes the parameter's record, a variable's is copied, so that assigning
// the parameter leaves the caller's variable alone.
// Calls by name, static and member calls and constructors alike.
TEST_F(CallReuseTest, ArgumentsHandedOverOnlyWhenUnshared) {
    // What the parameter's record is, seen from inside the call.
    Value* made = nullptr;
    const Value* x = nullptr;
    std::vector<std::string> seen;
    const ExprRef body =
        block({probe([&](ZLS_Content& k) {
                   const Value* p = k.FindVariable(Ident::of(u"p"));
                   seen.push_back(p == made ? "handed" : p == x ? "shared" : "copy");
                   seen.push_back(p->type == longType() ? "long" : "other");
                   return ValueRef();
               }),
               set(u"p", lit(0))});
    const std::vector<ScriptClass::Param> params = {{u"p", longType()}};
    ScriptClass c(*env, u"C");
    c.staticFunction(u"f", params, body).function(u"m", params, body);
    Ref<SInstance> self = c.instance(*content);
    c.function(u"C", params, body);
    struct Form {
        const char* name;
        std::function<ExprRef(ExprRef)> call;
    };
    const Form forms[] = {
        {"by name", [](ExprRef a) { return call(u"f", {a}); }},
        {"static", [&](ExprRef a) -> ExprRef { return staticCall(c.type, u"f", {a}); }},
        {"member", [&](ExprRef a) -> ExprRef { return memberCall(c.held(self), u"m", {a}); }},
        {"new", [&](ExprRef a) { return newObject(c.type, {a}); }},
    };
    callFrom(c);
    content->DepthAdd();
    content->DefineAndSet(Ident::of(u"x"), intType(), Var(std::int32_t{4}));
    x = variable(u"x");
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        seen.clear();
        run(form.call(fresh(made, 3)));
        // The freed record's place may serve the next record made.
        made = nullptr;
        run(form.call(get(u"x")));
        // The declared type, the value unconverted, in both cases.
        EXPECT_EQ(seen, (std::vector<std::string>{"handed", "long", "copy", "long"}));
        EXPECT_EQ(variable(u"x")->value.asInt32(), 4);
    }
}

// A return of an unshared result makes no record of its own.
TEST_F(CallReuseTest, ReturnOfAResultMakesNoRecord) {
    Value* made = nullptr;
    const ExprRef tree = ret(fresh(made));
    RecordCounter counter;
    tree->ComputeValue(*content);
    EXPECT_EQ(counter.count(), 1u);  // the probe's own
}

// ---- Interned names -------------------------------------------------------------------------

// Calls only read their class's function table, so its version, which what
// is derived from the table is checked against, stays as it was.
TEST_F(CallReuseTest, CallsLeaveTheFunctionTablesVersion) {
    ScriptClass c(*env, u"C");
    c.staticFunction(u"s", {{u"a", intType()}}, ret(get(u"a")));
    c.function(u"m", {{u"a", intType()}}, ret(get(u"a")));
    c.function(u"C", {}, block({}));
    callFrom(c);
    const std::uint64_t before = c.stype().functions.version();
    const ValueRef made = run(newObject(c.type));
    const ExprRef byName = call(u"s", {lit(1)});
    const ExprRef byClass = staticCall(c.type, u"s", {lit(2)});
    const ExprRef onInstance = memberCall(held(made), u"m", {lit(3)});
    for (int i = 0; i < 2; ++i) {  // a site's second call goes by its guess
        EXPECT_EQ(run(byName)->value.asInt32(), 1);
        EXPECT_EQ(run(byClass)->value.asInt32(), 2);
        EXPECT_EQ(run(onInstance)->value.asInt32(), 3);
    }
    EXPECT_EQ(c.stype().functions.version(), before);
}

// The parameter names are interned when the function is built; a call
// defines the names the function has then.
TEST_F(CallReuseTest, RenamedParametersTakeEffectAtTheNextCall) {
    ScriptClass c(*env, u"C");
    c.staticFunction(u"f", {{u"a", intType()}}, ret(get(u"b")));
    callFrom(c);
    EXPECT_EQ(errorOf([&] { eval(call(u"f", {lit(1)})); }, ErrorKind::Exception), "值b没有定义过");
    SType::Function& f = *c.stype().functions.find(u"f");
    EXPECT_EQ(f.paramNames().front(), Ident::of(u"a"));
    f.setParameters({Ident::of(u"b")}, f.paramTypes());
    content = make<ZLS_Content>(env, true);
    callFrom(c);
    EXPECT_EQ(run(call(u"f", {lit(2)}))->value.asInt32(), 2);
    // The function's name follows the name it is called by.
    EXPECT_EQ(f.nameIdent(u"f"), Ident::of(u"f"));
    EXPECT_EQ(f.nameIdent(u"g"), Ident::of(u"g"));
}

TEST(IdentTest, IsComparesTheText) {
    const Ident ab = Ident::of(u"ab");
    const std::u16string same = u"ab";
    struct Case {
        std::u16string_view text;
        bool is;
    } cases[] = {{ab.view(), true}, {same, true},   {u"a", false},
                 {u"abc", false},   {u"aB", false}, {u"", false}};
    for (const Case& c : cases) EXPECT_EQ(ab.is(c.text), c.is) << utf8(c.text);
    EXPECT_TRUE(Ident().is(u""));
}

// "this" is one interned name however its text arrives, so reads compare
// it by address; a text that only starts or ends like it is another name.
TEST(IdentTest, ThisIsOneNameFromAnyText) {
    const std::u16string built = std::u16string(u"th") + u"is";
    const Ident fromBuilt = Ident::of(built);
    EXPECT_EQ(fromBuilt, ZLS_Content::thisName());
    EXPECT_EQ(Ident::of(u"this"), ZLS_Content::thisName());
    EXPECT_EQ(Ident::of(fromBuilt.view()), fromBuilt);
    EXPECT_TRUE(ZLS_Content::thisName().is(built));
    for (std::u16string_view other : {u"thi", u"this ", u"This", u"thiss"})
        EXPECT_FALSE(Ident::of(other) == ZLS_Content::thisName()) << utf8(other);
}

// ---- Lookup hints ---------------------------------------------------------------------------

// A hint is a guess: whatever happened to the table since, it finds what a
// look-up by hash finds.
TEST(LookupHintTest, FindsWhatTheTableHolds) {
    OrderedMap<int> map;
    map.set(u"a", 1);
    map.set(u"b", 2);
    LookupHint hint;
    ASSERT_NE(hint.find(map, u"b"), nullptr);
    EXPECT_EQ(*hint.find(map, u"b"), 2);
    map.clear();  // the same names in another order, other values
    map.set(u"b", 20);
    map.set(u"c", 30);
    map.set(u"a", 10);
    EXPECT_EQ(*hint.find(map, u"b"), 20);
    EXPECT_EQ(*hint.find(map, u"a"), 10);
    EXPECT_EQ(hint.find(map, u"z"), nullptr);
    EXPECT_EQ(*hint.find(map, u"a"), 10);
    OrderedMap<int> other;  // another table altogether
    other.set(u"x", 7);
    EXPECT_EQ(hint.find(other, u"a"), nullptr);
    EXPECT_EQ(*hint.find(other, u"x"), 7);
    map.clear();
    EXPECT_EQ(hint.find(map, u"x"), nullptr);
}

// One read node met in two classes (the member at another place in each, once
// static) and on two instances reads each one's own member.
TEST_F(CallReuseTest, MemberSitesFollowTheirClassAndInstance) {
    ScriptClass a(*env, u"A");
    a.member(u"x", intType(), lit(1)).member(u"y", intType(), lit(2));
    ScriptClass b(*env, u"B");
    b.member(u"y", intType(), lit(30), true);
    b.stype().NewStatic(*env);
    Ref<SInstance> a1 = a.instance(*content);
    Ref<SInstance> a2 = a.instance(*content);
    a.memberOf(a2, u"y").value = Var(std::int32_t{22});
    const ExprRef read = get(u"y");
    const ExprRef write = set(u"y", lit(7));
    struct Step {
        ScriptClass* cls;
        Ref<SInstance> self;
        std::int32_t expected;
    } steps[] = {{&a, a1, 2}, {&b, nullptr, 30}, {&a, a2, 22}, {&a, a1, 2}, {&b, nullptr, 30}};
    for (const Step& s : steps) {
        callFrom(*s.cls, s.self);
        EXPECT_EQ(run(read)->value.asInt32(), s.expected);
    }
    callFrom(a, a2);
    run(write);
    EXPECT_EQ(a.memberOf(a2, u"y").value.asInt32(), 7);
    EXPECT_EQ(a.memberOf(a1, u"y").value.asInt32(), 2);
    callFrom(b);
    run(write);
    EXPECT_EQ(b.stype().staticMemberInstance->find(u"y")->get()->value.asInt32(), 7);
    EXPECT_EQ(a.memberOf(a1, u"y").value.asInt32(), 2);
}

// One call node met in two classes whose functions of that name sit at
// different places, and one member call site on instances of both.
TEST_F(CallReuseTest, CallSitesFollowTheirClass) {
    ScriptClass a(*env, u"A");
    a.function(u"g", {}, text(u"A.g")).function(u"f", {}, text(u"A.f"));
    ScriptClass b(*env, u"B");
    b.function(u"f", {}, text(u"B.f"));
    Ref<SInstance> ia = a.instance(*content);
    Ref<SInstance> ib = b.instance(*content);
    const ExprRef byName = call(u"f");
    for (int round = 0; round < 2; ++round) {
        callFrom(a, ia);
        EXPECT_EQ(textOf(run(byName)), "A.f");
        callFrom(b, ib);
        EXPECT_EQ(textOf(run(byName)), "B.f");
    }
    // One member call site on instances of both, through a var variable.
    content->CallType = nullptr;
    content->CallThis = nullptr;
    const Ident o = Ident::of(u"o");
    content->Define(o, varType());
    const ExprRef site = memberCall(get(u"o"), u"f");
    for (int round = 0; round < 2; ++round) {
        content->Set(o, Var(ia));
        EXPECT_EQ(textOf(run(site)), "A.f");
        content->Set(o, Var(ib));
        EXPECT_EQ(textOf(run(site)), "B.f");
    }
    // The class's functions made anew, in another order.
    a.stype().functions.clear();
    a.function(u"f", {}, text(u"A.f2")).function(u"g", {}, text(u"A.g2"));
    content->Set(o, Var(ia));
    EXPECT_EQ(textOf(run(site)), "A.f2");
}

// ---- Member tables --------------------------------------------------------------------------

// Instances share their class's names, never their records; a name added to
// one table, or a member added to the class, changes no other table.
TEST_F(CallReuseTest, InstancesShareNamesNotRecords) {
    ScriptClass c(*env, u"C");
    c.member(u"a", intType(), lit(1)).member(u"s", intType(), lit(9), true);
    c.member(u"b", intType(), lit(2));
    Ref<SInstance> one = c.instance(*content);
    Ref<SInstance> two = c.instance(*content);
    EXPECT_EQ(one->member.size(), 2u);  // no static member
    EXPECT_EQ(one->member.find(u"s"), nullptr);
    EXPECT_NE(&c.memberOf(one, u"a"), &c.memberOf(two, u"a"));
    c.memberOf(one, u"a").value = Var(std::int32_t{5});
    EXPECT_EQ(c.memberOf(two, u"a").value.asInt32(), 1);

    one->member.set(u"extra", Value::make(intType(), Var(std::int32_t{3})));
    EXPECT_EQ(one->member.find(u"extra")->get()->value.asInt32(), 3);
    EXPECT_EQ(two->member.find(u"extra"), nullptr);
    EXPECT_EQ(c.instance(*content)->member.find(u"extra"), nullptr);

    c.member(u"late", intType(), lit(4));
    Ref<SInstance> three = c.instance(*content);
    ASSERT_NE(three->member.find(u"late"), nullptr);
    EXPECT_EQ(two->member.find(u"late"), nullptr);
    std::vector<std::int32_t> order;
    for (std::size_t i = 0; i < three->member.size(); ++i)
        order.push_back(three->member.peek(i).value.asInt32());
    EXPECT_EQ(order, (std::vector<std::int32_t>{1, 2, 4}));
}

// Instances follow their class's members however these changed: a member
// made static through the table, the table replaced by another.
TEST_F(CallReuseTest, InstancesFollowChangedMembers) {
    ScriptClass c(*env, u"C");
    c.member(u"a", intType(), lit(1)).member(u"b", intType(), lit(2));
    EXPECT_EQ(c.instance(*content)->member.size(), 2u);
    c.stype().members.find(u"a")->bStatic = true;
    Ref<SInstance> one = c.instance(*content);
    EXPECT_EQ(one->member.size(), 1u);
    EXPECT_EQ(one->member.find(u"a"), nullptr);

    OrderedMap<SType::Member> replaced;
    replaced.set(u"z", *c.stype().members.find(u"b"));
    c.stype().members = replaced;
    Ref<SInstance> two = c.instance(*content);
    EXPECT_EQ(two->member.find(u"b"), nullptr);
    ASSERT_NE(two->member.find(u"z"), nullptr);
    EXPECT_EQ(two->member.find(u"z")->get()->value.asInt32(), 2);
}

// A map's version moves on every access that can write, and never returns
// to one it showed before, whatever the writes, copies and moves.
TEST(OrderedMapTest, VersionMovesOnEveryWritingAccess) {
    OrderedMap<int> m;
    m.set(u"a", 1);
    const OrderedMap<int>& seen = m;
    const std::uint64_t before = seen.version();
    EXPECT_EQ(*seen.find(u"a"), 1);
    EXPECT_EQ(seen.at(0).second, 1);
    EXPECT_TRUE(seen.contains(u"a"));
    EXPECT_EQ(seen.begin()->second, 1);
    EXPECT_EQ(seen.version(), before);  // reads leave it

    OrderedMap<int> other;
    other.set(u"q", 7);
    const std::vector<std::function<void()>> writes = {
        [&] { m.find(u"a"); },
        [&] { m.at(0); },
        [&] { m.begin(); },
        [&] { m.end(); },
        [&] { m[u"b"]; },
        [&] { m.set(u"a", 2); },
        [&] { m.clear(); },
        [&] { m = other; },
        [&] { OrderedMap<int> taken = std::move(m); },
        [&] { m = std::move(other); },
        [&] { m = OrderedMap<int>(); },
    };
    std::vector<std::uint64_t> shown{before};
    for (const auto& write : writes) {
        write();
        EXPECT_EQ(std::count(shown.begin(), shown.end(), seen.version()), 0);
        EXPECT_GT(seen.version(), shown.back());
        shown.push_back(seen.version());
    }
}

}  // namespace
}  // namespace zoka::test
