// An instance function without parameters whose body only returns integer
// arithmetic over members is answered without a call of its own. Each case
// calls it through a warm site (linked by its first run, then answered) and
// through a new one (the general call) and must give the same record, error
// text and caller's dump; the cases are bodies of that form and bodies that
// only look like it, members whose values the pass does not answer, and
// changes to what the form was settled for.

#include <functional>
#include <limits>
#include <utility>

#include "script/runtime/call_guard.h"
#include "script/runtime/record_count.h"
#include "script/runtime/stype.h"
#include "tests/script/runtime/call_trees.h"

namespace zoka::test {
namespace {

class MemberArithmeticTest : public ::testing::Test {
protected:
    MemberArithmeticTest() {
        c.member(u"x", intType()).member(u"y", intType()).member(u"l", longType());
        c.member(u"d", doubleType()).member(u"s", intType(), {}, true);
        c.function(u"C", {{u"a", intType()}, {u"b", intType()}},
                   block({set(u"x", get(u"a")), set(u"y", get(u"b"))}));
    }

    // The call `p.F()` on the variable p of a new calling content, p
    // holding `instance`.
    ExprRef site() { return memberCall(get(u"p"), u"F"); }
    // One evaluation of `tree` with p holding `instance` (none: null): the
    // result and its type, or the error, then the caller's dump.
    std::string outcome(const ExprRef& tree, const Ref<SInstance>& instance) {
        content = make<ZLS_Content>(env, true);
        content->DefineAndSet(Ident::of(u"p"), c.handle(), instance ? Var(instance) : Var());
        std::string out;
        try {
            const ValueRef r = tree->ComputeValue(*content);
            out = r ? encode(r->value) + "/" + utf8(r->type->Name()) : "no record";
        } catch (const HostError& e) {
            out = utf8(e.exception()->hostType().name()) + ": " + utf8(e.message());
        }
        return out + "\n" + utf8(content->Dump());
    }
    // The warm site's outcome, run twice, checked against a new site's.
    std::string same(const ExprRef& warm, const Ref<SInstance>& instance) {
        const std::string first = outcome(warm, instance);
        const std::string answered = outcome(warm, instance);
        EXPECT_EQ(first, answered);
        EXPECT_EQ(answered, outcome(site(), instance));
        return answered.substr(0, answered.find('\n'));
    }
    // Whether `instance`'s F is answered without a call.
    bool answers(const Ref<SInstance>& instance) {
        const SType::Function* f = std::as_const(c.stype().functions).find(u"F");
        return c.stype().ArithmeticWithoutCall(*content, *instance, *f) != nullptr;
    }
    Ref<SInstance> point(int x, int y) {
        const std::vector<ValueRef> args = {Value::make(intType(), Var(x)),
                                            Value::make(intType(), Var(y))};
        Ref<SInstance> made = c.instance(*content, args);
        c.memberOf(made, u"l").value = Var(std::int64_t{5000000000});
        c.memberOf(made, u"d").value = Var(0.5);
        return made;
    }

    TypeRef typeOf(const ZLType* handle) { return TypeRef(env->GetType(handle)); }

    // One evaluation of the update `tree` with p holding `receiver` of
    // `handle` and t starting as `start`: "updated" or the error, then the
    // caller's dump (which shows t); the records the evaluation made go to
    // `records`.
    std::string updated(const ExprRef& tree, const ZLType* handle, const Var& receiver,
                        const Value& start, std::uint64_t& records) {
        content = make<ZLS_Content>(env, true);
        content->DefineAndSet(Ident::of(u"p"), handle, receiver);
        content->DefineAndSet(Ident::of(u"t"), start.type, start.value);
        std::string out = "updated";
        RecordCounter made;
        try {
            tree->ComputeValue(*content);
        } catch (const HostError& e) {
            out = utf8(e.exception()->hostType().name()) + ": " + utf8(e.message());
        }
        records = made.count();
        return out + "\n" + utf8(content->Dump());
    }

    Ref<TestEnvironment> env = runtimeEnvironment(true);
    Ref<ZLS_Content> content = make<ZLS_Content>(env, true);
    ScriptClass c{*env, u"C"};
};

struct Case {
    const char* name;
    std::vector<ScriptClass::Param> params;
    std::function<ExprRef()> body;
    bool answered;
    const char* result;  // none: a failure, the call's
};

TEST_F(MemberArithmeticTest, AnsweredBodiesGiveWhatTheCallGives) {
    const Case cases[] = {
        {"a sum", {}, [] { return ret(math(u'+', get(u"x"), get(u"y"))); }, true, "Int32:7/Int32"},
        {"one statement in a block",
         {},
         [] {
             return block({ExprRef(), ret(math(u'-', get(u"x"), get(u"y")))});
         },
         true,
         "Int32:-1/Int32"},
        {"constants and a stack",
         {},
         [] {
             return ret(math(u'-', math(u'*', get(u"x"), lit(10)), math(u'%', get(u"y"), lit(3))));
         },
         true,
         "Int32:29/Int32"},
        {"a long member",
         {},
         [] { return ret(math(u'+', get(u"x"), get(u"l"))); },
         true,
         "Int64:5000000003/Int64"},
        {"a static member",
         {},
         [] { return ret(math(u'+', get(u"x"), get(u"s"))); },
         false,
         "Int32:3/Int32"},
        {"a double member",
         {},
         [] { return ret(math(u'+', get(u"x"), get(u"d"))); },
         false,
         "double:400C000000000000/Double"},
        {"a name that is no member",
         {},
         [] { return ret(math(u'+', get(u"x"), get(u"q"))); },
         false,
         "Exception: 值q没有定义过"},
        {"a plain member", {}, [] { return ret(get(u"x")); }, false, "Int32:3/Int32"},
        {"a local first",
         {},
         [] {
             return block({define(intType(), u"t", lit(1)), ret(math(u'+', get(u"x"), get(u"t")))});
         },
         false,
         "Int32:4/Int32"},
        {"two statements",
         {},
         [] {
             return block({set(u"x", lit(9)), ret(math(u'+', get(u"x"), get(u"y")))});
         },
         false,
         "Int32:13/Int32"},
        {"a division by zero",
         {},
         [] { return ret(math(u'/', get(u"x"), math(u'-', get(u"y"), lit(4)))); },
         false,
         nullptr},
    };
    for (const Case& k : cases) {
        c.function(u"F", k.params, k.body());
        const Ref<SInstance> p = point(3, 4);
        const std::string general = same(site(), p);
        // A failure only has to be the call's own.
        if (k.result) {
            EXPECT_EQ(general, k.result) << k.name;
        }
        EXPECT_EQ(answers(p), k.answered) << k.name;
    }
}

// What the pass does not answer falls to the call: an instance with names
// of its own (met first, so nothing is settled from it) and an int sum out
// of int range.
TEST_F(MemberArithmeticTest, MissesRunTheCall) {
    c.function(u"F", {}, ret(math(u'+', get(u"x"), get(u"y"))));
    const ExprRef warm = site();
    // An instance holding a name of its own has its own index, first.
    const Ref<SInstance> own = point(5, 6);
    own->member.set(u"extra", Value::make(intType(), Var(0)));
    EXPECT_EQ(same(warm, own), "Int32:11/Int32");
    EXPECT_FALSE(answers(own));
    const Ref<SInstance> small = point(1, 2);
    const Ref<SInstance> large = point(std::numeric_limits<std::int32_t>::max(), 1);
    EXPECT_EQ(same(warm, small), "Int32:3/Int32");
    EXPECT_TRUE(answers(small));
    const std::string general = outcome(site(), large);
    EXPECT_EQ(same(warm, large), general.substr(0, general.find('\n')));
    EXPECT_FALSE(answers(large));
    EXPECT_EQ(same(warm, own), "Int32:11/Int32");
    EXPECT_EQ(same(warm, small), "Int32:3/Int32");
}

// A null receiver fails as the call fails, warm or not.
TEST_F(MemberArithmeticTest, ANullReceiverFailsAlike) {
    c.function(u"F", {}, ret(math(u'+', get(u"x"), get(u"y"))));
    const ExprRef warm = site();
    EXPECT_EQ(same(warm, point(1, 2)), "Int32:3/Int32");
    const std::string failed = outcome(warm, nullptr);
    EXPECT_EQ(failed, outcome(site(), nullptr));
    EXPECT_NE(failed.find("NullReferenceException"), std::string::npos) << failed;
}

// The arithmetic stands in for a call only where the call would pass its
// depth guard: at the bound both fail alike.
TEST_F(MemberArithmeticTest, AtTheCallDepthBoundBothFail) {
    c.function(u"F", {}, ret(math(u'+', get(u"x"), get(u"y"))));
    const ExprRef warm = site();
    const Ref<SInstance> p = point(1, 2);
    EXPECT_EQ(same(warm, p), "Int32:3/Int32");
    const int depth = std::exchange(detail::callDepth, CallDepthGuard::kMaxDepth);
    const std::string failed = outcome(warm, p);
    const std::string general = outcome(site(), p);
    detail::callDepth = depth;
    EXPECT_EQ(failed, general);
    EXPECT_NE(failed.find("script call depth limit reached"), std::string::npos) << failed;
    EXPECT_EQ(same(warm, p), "Int32:3/Int32");
}

// What the form was settled for changes after it ran: the members' slots
// and types, the body in place, parameters added, and a new function.
TEST_F(MemberArithmeticTest, ChangesAfterTheFormWasSettled) {
    c.function(u"F", {}, ret(math(u'-', get(u"x"), get(u"y"))));
    const ExprRef warm = site();
    EXPECT_EQ(same(warm, point(3, 4)), "Int32:-1/Int32");

    // The members in other slots: instances made since have the new index.
    OrderedMap<SType::Member> moved;
    for (const char16_t* name : {u"d", u"y", u"s", u"l", u"x"})
        moved.set(name, *std::as_const(c.stype().members).find(name));
    c.stype().members = moved;
    const Ref<SInstance> p = point(3, 4);
    EXPECT_EQ(same(warm, p), "Int32:-1/Int32");
    EXPECT_TRUE(answers(p));

    // y declared long: the difference widens.
    c.member(u"y", longType());
    const Ref<SInstance> wide = point(3, 4);
    EXPECT_EQ(same(warm, wide), outcome(site(), wide).substr(0, outcome(site(), wide).find('\n')));
    EXPECT_EQ(same(warm, wide), "Int64:-1/Int64");
    c.member(u"y", intType());

    // The body replaced in place.
    SType::Function& f = *c.stype().functions.find(u"F");
    const Ref<SInstance> q = point(3, 4);
    f.expr_runtime = ret(math(u'*', get(u"x"), get(u"y")));
    EXPECT_EQ(same(warm, q), "Int32:12/Int32");
    EXPECT_TRUE(answers(q));

    // A parameter of a member's name now hides it: no longer the form.
    f.addParameter(Ident::of(u"x"), typeOf(intType()));
    EXPECT_FALSE(answers(q));
    f.setParameters({}, {});

    // The class gains a function: the site links again and still answers.
    c.function(u"G", {}, ret(lit(1)));
    EXPECT_EQ(same(warm, q), "Int32:12/Int32");
    EXPECT_TRUE(answers(q));
}

// `t += p.F()` takes an answered call's value without a record of it, and
// every miss (the receiver null or of another class, either integer out of
// range, the member retyped, the method redefined) does what a new site
// does. A product of the call with a constant reads it the same way.
TEST_F(MemberArithmeticTest, AnUpdateTakesTheAnswerAsTheCallGivesIt) {
    ScriptClass other{*env, u"D"};
    other.member(u"x", intType());
    other.function(u"F", {}, ret(math(u'-', lit(1), get(u"x"))));
    const Ref<SInstance> d = other.instance(*content, {});
    c.function(u"F", {}, ret(math(u'+', get(u"x"), get(u"y"))));
    const auto update = [] { return compound(u'+', get(u"t"), memberCall(get(u"p"), u"F")); };
    const ExprRef warm = update();
    const ExprRef warmProduct = math(u'*', memberCall(get(u"p"), u"F"), lit(2));
    const auto as = [](const ZLType* handle, Var v) { return Value::make(handle, std::move(v)); };
    const ValueRef intStart = as(intType(), Var(10));
    const ValueRef longStart = as(longType(), Var(std::int64_t{5000000000}));
    const ValueRef intLimit = as(intType(), Var(std::numeric_limits<std::int32_t>::max()));
    const ValueRef longLimit = as(longType(), Var(std::numeric_limits<std::int64_t>::max()));
    struct Update {
        const char* name;
        std::function<Ref<SInstance>()> receiver;  // none: null
        bool ofOther;                              // p holds a D
        const Value& start;
        bool answered;
        const char* shows;  // in the dump, when it succeeds
    };
    const Update updates[] = {
        {"an int", [&] { return point(3, 4); }, false, *intStart, true, "17"},
        {"a long", [&] { return point(3, 4); }, false, *longStart, true, "5000000007"},
        {"the int target's limit", [&] { return point(3, 4); }, false, *intLimit, false, nullptr},
        {"the long target's limit", [&] { return point(3, 4); }, false, *longLimit, false, nullptr},
        {"the sum out of int range",
         [&] { return point(std::numeric_limits<std::int32_t>::max(), 1); }, false, *longStart,
         false, nullptr},
        {"a null receiver", [] { return Ref<SInstance>(); }, false, *intStart, false, nullptr},
        {"another class", [&] { return d; }, true, *intStart, true, "11"},
        {"the first class again", [&] { return point(1, 2); }, false, *longStart, true,
         "5000000003"},
    };
    for (const Update& u : updates) {
        const Ref<SInstance> p = u.receiver();
        const ZLType* handle = u.ofOther ? other.handle() : c.handle();
        const Var receiver = p ? Var(p) : Var();
        std::uint64_t records = 0, fresh = 0;
        // The first run meets what the site last learnt (another class, say).
        const std::string first = updated(warm, handle, receiver, u.start, records);
        const std::string answer = updated(warm, handle, receiver, u.start, records);
        const std::string general = updated(update(), handle, receiver, u.start, fresh);
        EXPECT_EQ(first, general) << u.name;
        EXPECT_EQ(answer, general) << u.name;
        EXPECT_EQ(records == 0, u.answered) << u.name << ": " << records << " records";
        EXPECT_GT(fresh, 0u) << u.name;
        if (u.shows) {
            EXPECT_NE(answer.find(u.shows), std::string::npos) << u.name << ": " << answer;
        }
        if (!u.ofOther && p) {
            const std::string product = outcome(math(u'*', site(), lit(2)), p);
            EXPECT_EQ(outcome(warmProduct, p), product) << u.name;
            EXPECT_EQ(outcome(warmProduct, p), product) << u.name;
        }
    }

    // y retyped long: instances made since widen the sum, and a long sum no
    // longer fits an int target.
    c.member(u"y", longType());
    std::uint64_t records = 0, fresh = 0;
    const Ref<SInstance> wide = point(3, 4);
    for (const ValueRef& start : {longStart, intStart}) {
        updated(warm, c.handle(), Var(wide), *start, records);
        EXPECT_EQ(updated(warm, c.handle(), Var(wide), *start, records),
                  updated(update(), c.handle(), Var(wide), *start, fresh));
    }
    c.member(u"y", intType());

    // F redefined: the site answers for the new body.
    c.function(u"F", {}, ret(math(u'*', get(u"x"), get(u"y"))));
    const Ref<SInstance> q = point(3, 4);
    updated(warm, c.handle(), Var(q), *intStart, records);
    const std::string redefined = updated(warm, c.handle(), Var(q), *intStart, records);
    EXPECT_EQ(redefined, updated(update(), c.handle(), Var(q), *intStart, fresh));
    EXPECT_NE(redefined.find("22"), std::string::npos) << redefined;
    EXPECT_EQ(records, 0u);
}

// A warm update site keeps the arithmetic it was answered through with its
// link: every change that arithmetic rests on is seen at the next update,
// which does what a new site does, answered (no record) where the new form
// answers. The receivers' members differ (x - y), so a read from the wrong
// slots shows.
TEST_F(MemberArithmeticTest, AnUpdateThroughTheKeptArithmeticSeesEveryChange) {
    c.function(u"F", {}, ret(math(u'-', get(u"x"), get(u"y"))));
    // Taken before the runs: changes through it leave the functions' version.
    SType::Function& f = *c.stype().functions.find(u"F");
    const auto update = [] { return compound(u'+', get(u"t"), memberCall(get(u"p"), u"F")); };
    const ExprRef warm = update();
    const ValueRef start = Value::make(intType(), Var(100));
    const Ref<SInstance> before = point(3, 40);
    // The warm site's two runs against a new site's: the dump (t), and
    // whether the warm site answered without a record.
    const auto run = [&](const Ref<SInstance>& p) {
        std::uint64_t records = 0, fresh = 0;
        const std::string first = updated(warm, c.handle(), Var(p), *start, records);
        const std::string again = updated(warm, c.handle(), Var(p), *start, records);
        EXPECT_EQ(first, again);
        EXPECT_EQ(again, updated(update(), c.handle(), Var(p), *start, fresh));
        // Where both succeed the new site's call makes records.
        if (again.starts_with("updated")) {
            EXPECT_GT(fresh, 0u);
        }
        return std::pair(again, records == 0);
    };
    const auto shows = [](const std::pair<std::string, bool>& r, const char* t) {
        return r.first.find(t) != std::string::npos;
    };
    auto r = run(before);
    EXPECT_TRUE(shows(r, "63") && r.second) << r.first;

    // x and y swap slots: instances made since are answered from the new
    // slots, one made before from its own, by the call.
    OrderedMap<SType::Member> moved;
    for (const char16_t* name : {u"y", u"x", u"d", u"s", u"l"})
        moved.set(name, *std::as_const(c.stype().members).find(name));
    c.stype().members = moved;
    const Ref<SInstance> after = point(5, 70);
    r = run(after);
    EXPECT_TRUE(shows(r, "35") && r.second) << r.first;
    r = run(before);
    EXPECT_TRUE(shows(r, "63") && !r.second) << r.first;
    r = run(after);
    EXPECT_TRUE(shows(r, "35") && r.second) << r.first;

    // The body replaced in place, then a parameter added and taken away.
    f.expr_runtime = ret(math(u'+', get(u"x"), get(u"y")));
    r = run(after);
    EXPECT_TRUE(shows(r, "175") && r.second) << r.first;
    f.addParameter(Ident::of(u"x"), typeOf(intType()));
    r = run(after);
    EXPECT_FALSE(r.first.starts_with("updated")) << r.first;
    f.setParameters({}, {});
    r = run(after);
    EXPECT_TRUE(shows(r, "175") && r.second) << r.first;

    // y retyped long, settled again in place by another site first: the
    // warm site's kept record is that one, for the new types.
    c.member(u"y", longType());
    const Ref<SInstance> wide = point(5, 70);
    std::uint64_t records = 0;
    updated(update(), c.handle(), Var(wide), *start, records);
    r = run(wide);
    EXPECT_TRUE(r.second) << r.first;
    const ValueRef intLimit = Value::make(intType(), Var(std::numeric_limits<std::int32_t>::max()));
    std::uint64_t fresh = 0;
    EXPECT_EQ(updated(warm, c.handle(), Var(wide), *intLimit, records),
              updated(update(), c.handle(), Var(wide), *intLimit, fresh));
    c.member(u"y", intType());

    // The class gains a function: the site links and learns again.
    c.function(u"G", {}, ret(lit(1)));
    const Ref<SInstance> last = point(6, 7);
    r = run(last);
    EXPECT_TRUE(shows(r, "113") && r.second) << r.first;
}

}  // namespace
}  // namespace zoka::test
