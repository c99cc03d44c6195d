// A constructor whose body only stores its parameters into members of their
// own type runs as those stores, without a call of its own. Each case makes
// an instance through a warm `new` site (linked by its first run, then
// storing) and through a new one (the general call) and must give the same
// members, statics, error text and caller's dump; the cases are bodies that
// store and bodies that only look as if they did, and changes to what the
// stores were settled for.

#include <algorithm>
#include <functional>
#include <utility>

#include "script/runtime/call_guard.h"
#include "script/runtime/keyword_alias.h"
#include "script/runtime/record_count.h"
#include "script/runtime/stype.h"
#include "tests/script/runtime/call_trees.h"

namespace zoka::test {
namespace {

class ConstructorStoresTest : public CallTest {
protected:
    ConstructorStoresTest() {
        c.member(u"x", intType()).member(u"y", intType()).member(u"l", longType());
        c.member(u"s", intType(), {}, true);
    }

    ExprRef site(std::initializer_list<ExprRef> args) { return newObject(c.type, args); }
    // One evaluation of `tree` in a new calling content holding the int
    // variable v = 5: the instance's members in order and the static s, or
    // the error, then the caller's dump. The caller runs in the class.
    std::string outcome(const ExprRef& tree) {
        content = make<ZLS_Content>(env, true);
        content->CallType = Ref<SType>(&c.stype());
        content->DefineAndSet(Ident::of(u"v"), intType(), Var(5));
        std::string out;
        try {
            const ValueRef r = tree->ComputeValue(*content);
            const SInstance* made = r ? instanceIn(r->value) : nullptr;
            if (!made) return "no instance";
            for (const auto& [name, slot] : *made->member.index()) {
                const Value& m = made->member.peek(slot);
                out += utf8(name) + "=" + encode(m.value) + "/" + utf8(m.type->Name()) + " ";
            }
            out += "s=" + encode((*c.stype().staticMemberInstance->find(u"s"))->value);
        } catch (const HostError& e) {
            out = utf8(e.exception()->hostType().name()) + ": " + utf8(e.message());
        }
        return out + "\n" + utf8(content->Dump());
    }
    // The warm site's outcome, checked against a new site's.
    std::string same(const ExprRef& warm, std::initializer_list<ExprRef> args) {
        const std::string stored = outcome(warm);
        EXPECT_EQ(stored, outcome(site(args)));
        return stored.substr(0, stored.find('\n'));
    }
    bool onlyStores() { return c.stype().constructorOnlyStores(*c.stype().constructor()); }

    ScriptClass c{*env, u"C"};
};

using Params = std::vector<ScriptClass::Param>;

struct Case {
    const char* name;
    Params params;
    std::function<ExprRef()> body;
    bool stores;  // taken as stores only
    const char* members;
};

TEST_F(ConstructorStoresTest, StoresGiveWhatTheCallGives) {
    const Params ab = {{u"a", intType()}, {u"b", intType()}};
    const Case cases[] = {
        {"two stores", ab,
         [] {
             return block({set(u"x", get(u"a")), set(u"y", get(u"b"))});
         },
         true, "x=Int32:3/Int32 y=Int32:4/Int32 l=Int64:0/Int64 s=Int32:0"},
        {"one member twice", ab,
         [] {
             return block({set(u"x", get(u"a")), set(u"x", get(u"b"))});
         },
         true, "x=Int32:4/Int32 y=Int32:0/Int32 l=Int64:0/Int64 s=Int32:0"},
        {"empty slots", ab,
         [] {
             return block({ExprRef(), set(u"y", get(u"a")), ExprRef()});
         },
         true, "x=Int32:0/Int32 y=Int32:3/Int32 l=Int64:0/Int64 s=Int32:0"},
        {"empty body", ab, [] { return block(); }, true,
         "x=Int32:0/Int32 y=Int32:0/Int32 l=Int64:0/Int64 s=Int32:0"},
        {"a store that widens", ab, [] { return block({set(u"l", get(u"a"))}); }, false,
         "x=Int32:0/Int32 y=Int32:0/Int32 l=Int64:3/Int64 s=Int32:0"},
        {"a parameter as target",
         {{u"x", intType()}, {u"b", intType()}},
         [] { return block({set(u"x", get(u"b"))}); },
         false,
         "x=Int32:0/Int32 y=Int32:0/Int32 l=Int64:0/Int64 s=Int32:0"},
        {"a member as source", ab, [] { return block({set(u"x", get(u"y"))}); }, false,
         "x=Int32:0/Int32 y=Int32:0/Int32 l=Int64:0/Int64 s=Int32:0"},
        {"arithmetic", ab, [] { return block({set(u"x", math(u'+', get(u"a"), lit(1)))}); }, false,
         "x=Int32:4/Int32 y=Int32:0/Int32 l=Int64:0/Int64 s=Int32:0"},
        {"a static target", ab, [] { return block({set(u"s", get(u"a"))}); }, false,
         "x=Int32:0/Int32 y=Int32:0/Int32 l=Int64:0/Int64 s=Int32:3"},
        {"a definition", ab,
         [] {
             return block({define(intType(), u"t", get(u"a")), set(u"x", get(u"t"))});
         },
         false, "x=Int32:3/Int32 y=Int32:0/Int32 l=Int64:0/Int64 s=Int32:0"},
        {"a local of a member's name", ab,
         [] { return block({define(intType(), u"x", get(u"a"))}); }, false,
         "x=Int32:0/Int32 y=Int32:0/Int32 l=Int64:0/Int64 s=Int32:0"},
        {"a body that is no block", ab, [] { return set(u"x", get(u"a")); }, false,
         "x=Int32:3/Int32 y=Int32:0/Int32 l=Int64:0/Int64 s=Int32:0"},
    };
    for (const Case& k : cases) {
        c.function(u"C", k.params, k.body());
        const ExprRef warm = site({lit(3), lit(4)});
        outcome(warm);
        EXPECT_EQ(same(warm, {lit(3), lit(4)}), k.members) << k.name;
        EXPECT_EQ(onlyStores(), k.stores) << k.name;
        c.stype().staticMemberInstance->set(u"s", Value::make(intType(), Var(0)));
    }
}

// Stores into a member past the records kept inline, and arguments read
// from a variable: the member gets a copy, not the variable's record.
TEST_F(ConstructorStoresTest, SpilledMembersAndVariableArguments) {
    for (const char16_t* name : {u"m0", u"m1", u"m2", u"m3"}) c.member(name, intType());
    c.function(u"C", {{u"a", intType()}, {u"b", intType()}},
               block({set(u"m3", get(u"a")), set(u"x", get(u"b"))}));
    const ExprRef warm = site({get(u"v"), lit(4)});
    outcome(warm);
    EXPECT_EQ(same(warm, {get(u"v"), lit(4)}),
              "x=Int32:4/Int32 y=Int32:0/Int32 l=Int64:0/Int64 m0=Int32:0/Int32 m1=Int32:0/Int32 "
              "m2=Int32:0/Int32 m3=Int32:5/Int32 s=Int32:0");
    EXPECT_TRUE(onlyStores());
    const ValueRef made = warm->ComputeValue(*content);
    Value* v = content->FindVariable(Ident::of(u"v"));
    const Value* m3 = instanceIn(made->value)->member.find(u"m3")->get();
    EXPECT_NE(m3, v);
    v->value = Var(9);
    EXPECT_EQ(encode(m3->value), "Int32:5");
}

// An instance the stores made holds its members' values itself: the only
// record made is the one `new` gives back. A reader that may keep a member
// makes it a record once, the same one every time after, and the table
// then reads and writes through it, moved or not; the other members stay
// where they were.
TEST_F(ConstructorStoresTest, MembersBecomeRecordsOnlyForReadersThatMayKeepThem) {
    c.function(u"C", {{u"a", intType()}, {u"b", intType()}},
               block({set(u"x", get(u"a")), set(u"y", get(u"b"))}));
    const ExprRef warm = site({lit(3), lit(4)});
    outcome(warm);
    ASSERT_TRUE(onlyStores());
    ValueRef made;
    {
        RecordCounter counter;
        made = warm->ComputeValue(*content);
        EXPECT_EQ(counter.count(), 1u);
    }
    MemberTable& members = instanceIn(made->value)->member;
    const std::size_t x = *members.index()->find(u"x");
    const std::size_t y = *members.index()->find(u"y");
    ValueRef record;
    {
        RecordCounter counter;
        record = *members.find(u"x");
        EXPECT_EQ(members.find(u"x")->get(), record.get());
        EXPECT_EQ(members.at(x).get(), record.get());
        EXPECT_EQ(counter.count(), 1u);
    }
    EXPECT_EQ(&members.peek(x), record.get());
    record->value = Var(8);
    EXPECT_EQ(members.peek(x).value.asInt32(), 8);
    members.peek(x).value = Var(9);
    EXPECT_EQ(record->value.asInt32(), 9);
    EXPECT_EQ(encode(members.peek(y).value), "Int32:4");

    MemberTable moved = std::move(members);
    EXPECT_EQ(&moved.peek(x), record.get());
    EXPECT_EQ(encode(moved.peek(y).value), "Int32:4");
    {
        RecordCounter counter;
        EXPECT_EQ(moved.find(u"x")->get(), record.get());
        EXPECT_EQ(counter.count(), 0u);
    }
}

// Arguments of every shape: constants and variables read where they stand,
// a member, arithmetic and a call evaluated; a later argument that changes
// a variable read before it; and each shape handed to the constructor's call
// after all when the initialisers replace it.
TEST_F(ConstructorStoresTest, ArgumentsOfEveryShape) {
    c.member(u"n", intType(), lit(40));
    const auto body = [] { return block({set(u"x", get(u"a")), set(u"y", get(u"b"))}); };
    c.function(u"C", {{u"a", intType()}, {u"b", intType()}}, body());
    const auto setsV = [] {
        return probe([](ZLS_Content& caller) {
            caller.FindVariable(Ident::of(u"v"))->value = Var(7);
            return Value::make(intType(), Var(4));
        });
    };
    const std::function<std::vector<ExprRef>()> shapes[] = {
        [] {
            return std::vector<ExprRef>{lit(3), get(u"v")};
        },
        [] {
            return std::vector<ExprRef>{math(u'+', get(u"v"), lit(1)), lit(2)};
        },
        [] {
            return std::vector<ExprRef>{call(u"f", {}), get(u"v")};
        },
        [&] {
            return std::vector<ExprRef>{get(u"v"), setsV()};
        },
    };
    c.staticFunction(u"f", {}, ret(lit(11)));
    const char* expected[] = {"x=Int32:3/Int32 y=Int32:5/Int32", "x=Int32:6/Int32 y=Int32:2/Int32",
                              "x=Int32:11/Int32 y=Int32:5/Int32",
                              "x=Int32:7/Int32 y=Int32:4/Int32"};
    // `f` is found through the calling content's class.
    const auto siteOf = [&](const std::vector<ExprRef>& args) {
        auto node = make<ZLS_Expression_FunctionNew>(0, 0, 0, 0);
        node->type = c.type;
        for (const ExprRef& a : args) node->children().push_back(a);
        return ExprRef(node);
    };
    bool replace = false;
    c.member(u"r", intType(), probe([&](ZLS_Content&) {
                 if (replace) c.function(u"C", {{u"a", intType()}, {u"b", intType()}}, body());
                 return Value::make(intType(), Var(0));
             }));
    for (std::size_t i = 0; i < std::size(shapes); ++i) {
        for (bool replacing : {false, true}) {
            const ExprRef warm = siteOf(shapes[i]());
            replace = false;
            outcome(warm);
            replace = replacing;
            const std::string stored = outcome(warm);
            replace = false;
            EXPECT_EQ(stored, outcome(siteOf(shapes[i]()))) << i << replacing;
            EXPECT_EQ(stored.substr(0, stored.find(" l=")), expected[i]) << i << replacing;
        }
    }
}

// The records of arguments that ran code are let go however the
// evaluation ends: the stores answer, the class's call takes them after
// all (the initialisers replace the constructor), or a later argument
// fails. Each way through a warm site and a new one, which must agree.
TEST_F(ConstructorStoresTest, ArgumentRecordsAreLetGoOnEveryWay) {
    c.member(u"n", intType(), lit(40));
    const auto body = [] { return block({set(u"x", get(u"a")), set(u"y", get(u"b"))}); };
    c.function(u"C", {{u"a", intType()}, {u"b", intType()}}, body());
    bool replace = false;
    c.member(u"r", intType(), probe([&](ZLS_Content&) {
                 if (replace) c.function(u"C", {{u"a", intType()}, {u"b", intType()}}, body());
                 return Value::make(intType(), Var(0));
             }));
    const ValueRef first = Value::make(intType(), Var(8));
    const ValueRef second = Value::make(intType(), Var(9));
    // The probe refers to the record, so that only an evaluation holds it.
    const auto yields = [](const ValueRef& record) {
        return probe([&record](ZLS_Content&) { return record; });
    };
    // Fails once the site is warm: a failing argument leaves a site unlinked.
    bool failing = false;
    const auto fails = [&] {
        return probe([&failing](ZLS_Content&) {
            if (failing) throwError(ErrorKind::InvalidOperation, u"argument");
            return Value::make(intType(), Var(1));
        });
    };
    struct Way {
        const char* name;
        std::function<std::vector<ExprRef>()> arguments;
        bool replacing;
        bool failingArgument;
        const char* members;
    };
    const Way ways[] = {
        {"both ran code",
         [&] {
             return std::vector<ExprRef>{yields(first), yields(second)};
         },
         false, false, "x=Int32:8/Int32 y=Int32:9/Int32"},
        {"one ran code",
         [&] {
             return std::vector<ExprRef>{lit(3), yields(second)};
         },
         false, false, "x=Int32:3/Int32 y=Int32:9/Int32"},
        {"handed to the call",
         [&] {
             return std::vector<ExprRef>{yields(first), get(u"v")};
         },
         true, false, "x=Int32:8/Int32 y=Int32:5/Int32"},
        {"the second fails",
         [&] {
             return std::vector<ExprRef>{yields(first), fails()};
         },
         false, true, "InvalidOperationException: argument"},
    };
    const auto siteOf = [&](const std::vector<ExprRef>& args) {
        auto node = make<ZLS_Expression_FunctionNew>(0, 0, 0, 0);
        node->type = c.type;
        for (const ExprRef& a : args) node->children().push_back(a);
        return ExprRef(node);
    };
    for (const Way& way : ways) {
        const ExprRef warm = siteOf(way.arguments());
        outcome(warm);
        replace = way.replacing;
        failing = way.failingArgument;
        const std::string stored = outcome(warm);
        replace = way.replacing;
        EXPECT_EQ(stored, outcome(siteOf(way.arguments()))) << way.name;
        replace = false;
        failing = false;
        EXPECT_EQ(stored.substr(0, std::min(stored.find(" l="), stored.find('\n'))), way.members)
            << way.name;
        EXPECT_EQ(first->useCount(), 1) << way.name;
        EXPECT_EQ(second->useCount(), 1) << way.name;
    }
}

// A linked constructor that does more and fails: its call's content, kept
// for the caller's dump, holds the instance it ran on (borrowed until then),
// run after run.
TEST_F(ConstructorStoresTest, AFailingConstructorLeavesItsCallToTheDump) {
    c.function(
        u"C", {{u"a", intType()}, {u"b", intType()}},
        block({set(u"x", get(u"a")), throwing(error(ErrorKind::InvalidOperation, u"late"))}));
    const ExprRef warm = site({lit(3), lit(4)});
    for (int run = 0; run < 3; ++run) {
        const std::string failed = same(warm, {lit(3), lit(4)});
        EXPECT_EQ(failed, "InvalidOperationException: late") << run;
        ASSERT_EQ(content->stackContent().size(), 1u);
        const Ref<SInstance> held = content->stackContent()[0]->CallThis.ref();
        ASSERT_TRUE(held);
        EXPECT_EQ(encode((*held->member.find(u"x"))->value), "Int32:3");
    }
}

// The stores stand in for a call only where the call would pass its depth
// guard: at the bound both fail alike.
TEST_F(ConstructorStoresTest, AtTheCallDepthBoundBothFail) {
    c.function(u"C", {{u"a", intType()}, {u"b", intType()}},
               block({set(u"x", get(u"a")), set(u"y", get(u"b"))}));
    const ExprRef warm = site({lit(3), lit(4)});
    outcome(warm);
    const int depth = std::exchange(detail::callDepth, CallDepthGuard::kMaxDepth);
    const std::string failed = outcome(warm);
    const std::string general = outcome(site({lit(3), lit(4)}));
    detail::callDepth = depth;
    EXPECT_EQ(failed, general);
    EXPECT_NE(failed.find("script call depth limit reached"), std::string::npos) << failed;
    EXPECT_EQ(same(warm, {lit(3), lit(4)}),
              "x=Int32:3/Int32 y=Int32:4/Int32 l=Int64:0/Int64 s=Int32:0");
}

// What the stores were settled for changes after they ran: the members'
// slots and types, the parameters and the body in place.
TEST_F(ConstructorStoresTest, ChangesAfterTheStoresWereSettled) {
    const auto body = [] { return block({set(u"x", get(u"a")), set(u"y", get(u"b"))}); };
    c.function(u"C", {{u"a", intType()}, {u"b", intType()}}, body());
    const ExprRef warm = site({lit(3), lit(4)});
    outcome(warm);
    ASSERT_TRUE(onlyStores());

    // The members in other slots.
    OrderedMap<SType::Member> moved;
    for (const char16_t* name : {u"l", u"y", u"s", u"x"})
        moved.set(name, *std::as_const(c.stype().members).find(name));
    c.stype().members = moved;
    EXPECT_EQ(same(warm, {lit(3), lit(4)}),
              "l=Int64:0/Int64 y=Int32:4/Int32 x=Int32:3/Int32 s=Int32:0");

    // y declared long: its store widens.
    c.member(u"y", longType());
    EXPECT_EQ(same(warm, {lit(3), lit(4)}),
              "l=Int64:0/Int64 y=Int64:4/Int64 x=Int32:3/Int32 s=Int32:0");
    EXPECT_FALSE(onlyStores());
    c.member(u"y", intType());

    // The parameters renamed in place: the body's names are no parameters.
    SType::Function& ctor = *c.stype().functions.find(u"C");
    outcome(warm);
    ASSERT_TRUE(onlyStores());
    ctor.setParameters({Ident::of(u"b"), Ident::of(u"a")}, {typeOf(intType()), typeOf(intType())});
    EXPECT_EQ(same(warm, {lit(3), lit(4)}),
              "l=Int64:0/Int64 y=Int32:3/Int32 x=Int32:4/Int32 s=Int32:0");

    // The body replaced in place.
    ctor.expr_runtime = block({set(u"x", get(u"a"))});
    EXPECT_EQ(same(warm, {lit(3), lit(4)}),
              "l=Int64:0/Int64 y=Int32:0/Int32 x=Int32:4/Int32 s=Int32:0");
}

// `new` of a type that is not the class's own but whose surface is the
// class makes what `new` of the class's type makes, warm and fresh, for a
// constructor that only stores, one that does more and one that fails.
TEST_F(ConstructorStoresTest, ANewThroughAKeywordAliasMakesWhatTheClassTypeMakes) {
    const TypeRef alias = make<KeywordAlias>(c.type->keyword(), c.type);
    const std::function<ExprRef()> bodies[] = {
        [] {
            return block({set(u"x", get(u"a")), set(u"y", get(u"b"))});
        },
        [] {
            return block({set(u"x", math(u'+', get(u"a"), get(u"b"))), set(u"y", get(u"b"))});
        },
        [] {
            return block(
                {set(u"x", get(u"a")), throwing(error(ErrorKind::InvalidOperation, u"late"))});
        },
    };
    const char* expected[] = {"x=Int32:3/Int32 y=Int32:5/Int32 l=Int64:0/Int64 s=Int32:0",
                              "x=Int32:8/Int32 y=Int32:5/Int32 l=Int64:0/Int64 s=Int32:0",
                              "InvalidOperationException: late"};
    for (std::size_t i = 0; i < std::size(bodies); ++i) {
        c.function(u"C", {{u"a", intType()}, {u"b", intType()}}, bodies[i]());
        const ExprRef warm = newObject(alias, {lit(3), get(u"v")});
        for (int run = 0; run < 3; ++run) {
            const std::string made = outcome(warm);
            EXPECT_EQ(made, outcome(site({lit(3), get(u"v")}))) << i << run;
            EXPECT_EQ(made.substr(0, made.find('\n')), expected[i]) << i << run;
            EXPECT_EQ(made, outcome(newObject(alias, {lit(3), get(u"v")}))) << i << run;
        }
        EXPECT_EQ(onlyStores(), i == 0) << i;
    }
}

}  // namespace
}  // namespace zoka::test
