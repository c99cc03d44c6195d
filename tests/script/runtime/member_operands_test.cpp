// Arithmetic over members of the calling instance, and variables stored into
// them, by bare name in the class's code: the integer pass reads a name that
// is no variable as the member a read by name finds, and `member = variable`
// stores the value straight into the member's record. Every case runs over the fast types and over
// the decimal path alone, on a fresh tree and on one that has run before,
// and the value, type, error text, debug stack and the members afterwards
// must be the same.

#include "script/runtime/record_count.h"
#include "tests/script/runtime/call_trees.h"

namespace zoka::test {
namespace {

using U = NumericTypeUtils;

// Values for the members a and b: integers at the edges, then records the
// integer pass must leave alone.
std::vector<Typed> memberValues() {
    const ZLType* intT = numberType(U::T_Int);
    const ZLType* longT = numberType(U::T_Long);
    return {{intT, Var(0)},
            {intT, Var(7)},
            {intT, Var(-3)},
            {intT, Var(INT32_MAX)},
            {intT, Var(INT32_MIN)},
            {longT, Var(std::int64_t{INT32_MAX} + 1)},
            {longT, Var(INT64_MAX)},
            {numberType(U::T_Double), Var(2.5)},
            {intT, Var()},
            {longT, Var(5)},
            {stringType(), Var(String::make(u"x"))}};
}

struct Shape {
    const char* name;
    ExprRef (*build)();
};

const Shape kShapes[] = {
    {"a+b", [] { return math(u'+', get(u"a"), get(u"b")); }},
    {"a*b", [] { return math(u'*', get(u"a"), get(u"b")); }},
    {"a/b", [] { return math(u'/', get(u"a"), get(u"b")); }},
    {"a%b-1L",
     [] {
         return math(u'-', math(u'%', get(u"a"), get(u"b")), ZLS_Value_Value::of(std::int64_t{1}));
     }},
    {"a+v", [] { return math(u'+', get(u"a"), get(u"v")); }},
    {"v-b", [] { return math(u'-', get(u"v"), get(u"b")); }},
    {"v=a+b", [] { return set(u"v", math(u'+', get(u"a"), get(u"b"))); }},
    {"a=a*b", [] { return set(u"a", math(u'*', get(u"a"), get(u"b"))); }},
    {"a+=b", [] { return compound(u'+', get(u"a"), get(u"b")); }},
    {"v+=a*b", [] { return compound(u'+', get(u"v"), math(u'*', get(u"a"), get(u"b"))); }},
    {"a=v", [] { return set(u"a", get(u"v")); }},
    {"b=w", [] { return set(u"b", get(u"w")); }},
    {"a=b", [] { return set(u"a", get(u"b")); }},
    {"v=a", [] { return set(u"v", get(u"a")); }},
};

class MemberOperandsTest : public FastAndDecimalTest {
protected:
    MemberOperandsTest() {
        for (ScriptClass* c : {&fastClass, &slowClass})
            c->member(u"a", numberType(U::T_Int), lit(0))
                .member(u"b", numberType(U::T_Int), lit(0))
                .member(u"s", numberType(U::T_Int), lit(0), true);
        define({u"v", numberType(U::T_Int), Var(10)});
        define({u"w", numberType(U::T_Long), Var(std::int64_t{5})});
        enter(fastClass.instance(*fast), slowClass.instance(*slow));
    }
    // Runs both contents on these instances of their classes.
    void enter(Ref<SInstance> f, Ref<SInstance> s) {
        fast->CallType = Ref<SType>(&fastClass.stype());
        slow->CallType = Ref<SType>(&slowClass.stype());
        fast->CallThis = std::move(f);
        slow->CallThis = std::move(s);
    }
    void setMember(std::u16string_view name, const Typed& t) {
        for (ZLS_Content* c : {fast.get(), slow.get()}) {
            Value& record = **c->CallThis->member.find(name);
            record.type = t.type;
            record.value = t.value;
        }
    }
    void reset(const Typed& a, const Typed& b) {
        setMember(u"a", a);
        setMember(u"b", b);
        setValue(u"v", numberType(U::T_Int), Var(10));
    }
    // The outcome of one run with the members and the variable afterwards.
    static std::string runIn(const ExprRef& tree, ZLS_Content& content) {
        std::string s = outcome(tree, content, u"v");
        auto print = [&](const Value& m) {
            s += std::string(" / ") + encode(m.value) + " in " + utf8(m.type->Name());
        };
        if (content.CallThis)
            for (const char16_t* name : {u"a", u"b"}) print(**content.CallThis->member.find(name));
        print(**content.CallType->staticMemberInstance->find(u"s"));
        return s;
    }
    // The shape's outcome over the fast types, fresh and warm, checked
    // against the decimal path's.
    std::string checked(const Shape& shape, const ExprRef& warmFast, const ExprRef& warmSlow,
                        const Typed& a, const Typed& b) {
        reset(a, b);
        const std::string cold = runIn(shape.build(), *fast);
        EXPECT_EQ(cold, runIn(shape.build(), *slow));
        reset(a, b);
        const std::string warm = runIn(warmFast, *fast);
        EXPECT_EQ(warm, runIn(warmSlow, *slow));
        EXPECT_EQ(cold, warm);
        return cold;
    }

    ScriptClass fastClass{*fastEnv, u"C"};
    ScriptClass slowClass{*slowEnv, u"C"};
};

TEST_F(MemberOperandsTest, EveryShapeGivesWhatTheGeneralPathGives) {
    const std::vector<Typed> all = memberValues();
    int answered = 0;
    for (const Shape& shape : kShapes) {
        const ExprRef warmFast = shape.build(), warmSlow = shape.build();
        for (const Typed& a : all)
            for (const Typed& b : all) {
                SCOPED_TRACE(std::string(shape.name) + " with a=" + encode(a.value) +
                             " b=" + encode(b.value));
                const std::string r = checked(shape, warmFast, warmSlow, a, b);
                if (r.find("Exception") == std::string::npos) ++answered;
            }
    }
    EXPECT_GT(answered, 500);
}

// A variable of a member's name hides the member from a warm tree as from a
// fresh one, and the member is read again once its block closes.
TEST_F(MemberOperandsTest, VariablesHideMembers) {
    const ExprRef warmFast = kShapes[0].build(), warmSlow = kShapes[0].build();
    const Typed one{numberType(U::T_Int), Var(1)}, two{numberType(U::T_Int), Var(2)};
    EXPECT_EQ(checked(kShapes[0], warmFast, warmSlow, one, two).substr(0, 12), "Int32:3 as I");
    for (ZLS_Content* c : {fast.get(), slow.get()}) {
        c->DepthAdd();
        c->DefineAndSet(Ident::of(u"b"), numberType(U::T_Int), Var(40));
    }
    EXPECT_EQ(checked(kShapes[0], warmFast, warmSlow, one, two).substr(0, 13), "Int32:41 as I");
    for (ZLS_Content* c : {fast.get(), slow.get()}) c->DepthRemove();
    EXPECT_EQ(checked(kShapes[0], warmFast, warmSlow, one, two).substr(0, 12), "Int32:3 as I");
}

// Without a calling instance a warm tree fails as a fresh one, with the
// same debug stack; a static member and a reloaded class with the members
// in other slots are read by name again.
TEST_F(MemberOperandsTest, NoInstanceStaticsAndChangedClasses) {
    const ExprRef warmFast = kShapes[0].build(), warmSlow = kShapes[0].build();
    const Typed one{numberType(U::T_Int), Var(1)}, two{numberType(U::T_Int), Var(2)};
    checked(kShapes[0], warmFast, warmSlow, one, two);

    const Ref<SInstance> keptFast = fast->CallThis.ref(), keptSlow = slow->CallThis.ref();
    fast->CallThis = nullptr;
    slow->CallThis = nullptr;
    const std::string failed = outcome(warmFast, *fast, u"v");
    EXPECT_EQ(failed, outcome(warmSlow, *slow, u"v"));
    EXPECT_NE(failed.find("NullReferenceException"), std::string::npos) << failed;
    EXPECT_NE(failed.find(" | GetValue|a"), std::string::npos) << failed;

    for (ScriptClass* c : {&fastClass, &slowClass}) {
        c->stype().members.find(u"b")->bStatic = true;
        c->stype().staticMemberInstance->set(u"b", Value::make(numberType(U::T_Int), Var(30)));
    }
    enter(keptFast, keptSlow);
    const std::string withStatic = outcome(warmFast, *fast, u"v");
    EXPECT_EQ(withStatic, outcome(warmSlow, *slow, u"v"));
    EXPECT_EQ(withStatic, "Int32:31 as Int32");

    for (ScriptClass* c : {&fastClass, &slowClass}) {
        OrderedMap<SType::Member> members;
        members.set(u"b", *c->stype().members.find(u"a"));
        members.set(u"z", *c->stype().members.find(u"a"));
        members.set(u"a", *c->stype().members.find(u"a"));
        c->stype().members = members;
    }
    enter(fastClass.instance(*fast), slowClass.instance(*slow));
    const Typed five{numberType(U::T_Int), Var(5)};
    EXPECT_EQ(checked(kShapes[0], warmFast, warmSlow, five, two).substr(0, 12), "Int32:7 as I");
    enter(keptFast, keptSlow);
    EXPECT_EQ(checked(kShapes[0], warmFast, warmSlow, five, one).substr(0, 12), "Int32:6 as I");
}

// `member = variable` stored straight into the member's record gives what
// the general assignment gives: the same assignment with the value read by
// a probe, which takes the general path. A variable of the target's name is
// the target; without a calling instance both fail alike.
TEST_F(MemberOperandsTest, StoresGiveWhatTheGeneralAssignmentGives) {
    auto general = [](const char16_t* target, const char16_t* source) {
        const Ident name = Ident::of(source);
        return set(target, probe([name](ZLS_Content& c) { return c.Get(name); }));
    };
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"a", u"v"}, {u"b", u"w"}, {u"s", u"v"}, {u"s", u"w"}, {u"v", u"w"}};
    const Ref<SInstance> instance = fast->CallThis.ref();
    for (const char* scene : {"members", "hidden by variables", "no instance"}) {
        if (scene[0] == 'h') {
            fast->DepthAdd();
            fast->DefineAndSet(Ident::of(u"a"), numberType(U::T_Long), Var(std::int64_t{1}));
            fast->DefineAndSet(Ident::of(u"s"), numberType(U::T_Int), Var(2));
        } else if (scene[0] == 'n') {
            fast->DepthRemove();
            fast->CallThis = nullptr;
        }
        for (const auto& [target, source] : cases) {
            const ExprRef warm = set(target, get(source)), warmGeneral = general(target, source);
            for (const Typed& a : memberValues()) {
                SCOPED_TRACE(std::string(scene) + ": " + utf8(target) + "=" + utf8(source) +
                             " with a=" + encode(a.value));
                for (const ExprRef& tree : {warm, set(target, get(source))}) {
                    fast->CallThis = scene[0] == 'n' ? nullptr : instance;
                    if (fast->CallThis) reset(a, a);
                    fast->CallType->staticMemberInstance->set(u"s", Value::make(a.type, a.value));
                    const std::string fastStore = runIn(tree, *fast);
                    if (fast->CallThis) reset(a, a);
                    fast->CallType->staticMemberInstance->set(u"s", Value::make(a.type, a.value));
                    EXPECT_EQ(fastStore, runIn(warmGeneral, *fast));
                }
            }
        }
    }
}

// Over the fast types a sum of members into a variable makes no record.
TEST_F(MemberOperandsTest, MemberSumsMakeNoRecords) {
    auto records = [&](ZLS_Content& c) {
        const ExprRef tree = kShapes[6].build();
        tree->ComputeValue(c);
        RecordCounter made;
        tree->ComputeValue(c);
        return made.count();
    };
    reset({numberType(U::T_Int), Var(3)}, {numberType(U::T_Int), Var(4)});
    EXPECT_EQ(records(*fast), 0u);
    EXPECT_GT(records(*slow), 0u);
    EXPECT_EQ(fast->FindVariable(Ident::of(u"v"))->value.asInt32(), 7);
}

}  // namespace
}  // namespace zoka::test
