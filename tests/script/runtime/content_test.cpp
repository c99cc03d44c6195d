// The execution context: definitions and scopes, assignment and lookup
// rules, the debug stacks, unwinding, clones and dumps.

#include "script/runtime/content.h"

#include <algorithm>

#include "tests/script/runtime/statement_trees.h"

namespace zoka::test {
namespace {

Ident id(std::u16string_view s) {
    return Ident::of(s);
}

class ContentTest : public TreeTest {
protected:
    ZLS_Content& c() { return *content; }
};

TEST_F(ContentTest, DefiningTwiceFails) {
    c().Define(id(u"a"), intType());
    EXPECT_EQ(errorOf([&] { c().Define(id(u"a"), intType()); }, ErrorKind::Exception),
              "已经定义过");
    EXPECT_EQ(errorOf([&] { c().DefineAndSet(id(u"a"), intType(), Var(std::int32_t{1})); },
                      ErrorKind::Exception),
              "System.Int32:a已经定义过");
    EXPECT_EQ(errorOf([&] { c().DefineAndSet(id(u"a"), nullptr, Var()); }, ErrorKind::Exception),
              ":a已经定义过");
    // Also from an inner block: there is no shadowing.
    c().DepthAdd();
    EXPECT_EQ(errorOf([&] { c().Define(id(u"a"), intType()); }, ErrorKind::Exception),
              "已经定义过");
}

// A block's close knows the name it let go last is free, until something
// defines it again. Every definer, after every order of blocks below, fails
// exactly when a name-by-name model of the open blocks has the name live.
TEST_F(ContentTest, ANameLetGoByABlockIsFreeUntilDefinedAgain) {
    // "{" opens a block, "}" closes one, a letter defines that name.
    const char* const cases[] = {
        "{p}{p}{pp}",    // a loop body reopened, then defined twice in it
        "{p}p{p}",       // let go, defined outside, then again inside
        "{p}{{p}p}p",    // let go by a nested block, redefined around it
        "{pq}qq{p}p",    // the block let two names go: both are free once
        "q{p}{q}p{p}",   // an outer name kept live through the closes
        "{{p}}{p{q}p}",  // closes of nested blocks one after the other
    };
    using Definer = void (*)(ZLS_Content&, Ident);
    const Definer definers[] = {
        [](ZLS_Content& c, Ident n) { c.Define(n, intType()); },
        [](ZLS_Content& c, Ident n) { c.DefineAndSet(n, intType(), Var(std::int32_t{1})); },
        [](ZLS_Content& c, Ident n) {
            c.DefineAndTake(n, intType(), Value::make(intType(), Var(std::int32_t{2})));
        },
    };
    for (const char* steps : cases) {
        for (const Definer define : definers) {
            SCOPED_TRACE(steps);
            content = make<ZLS_Content>(env, true);
            std::vector<std::string> open{""};  // the names each open block defined
            for (const char* s = steps; *s; ++s) {
                if (*s == '{') {
                    c().DepthAdd();
                    open.emplace_back();
                } else if (*s == '}') {
                    c().DepthRemove();
                    open.pop_back();
                } else {
                    const bool live = std::any_of(
                        open.begin(), open.end(),
                        [&](const std::string& b) { return b.find(*s) != std::string::npos; });
                    const Ident name = id(std::u16string(1, static_cast<char16_t>(*s)));
                    bool failed = false;
                    try {
                        define(c(), name);
                    } catch (const HostError& e) {
                        failed = true;
                        EXPECT_NE(utf8(e.message()).find("已经定义过"), std::string::npos);
                    }
                    EXPECT_EQ(failed, live) << "defining " << *s << " at " << (s - steps);
                    if (!failed) open.back() += *s;
                    EXPECT_NE(c().FindVariable(name), nullptr);
                }
            }
        }
    }
}

TEST_F(ContentTest, BlockEndRemovesItsNamesOnly) {
    c().Define(id(u"param"), intType());  // no block open: stays for the call
    c().DepthAdd();
    c().Define(id(u"a"), intType());
    c().DepthAdd();
    c().Define(id(u"b"), intType());
    c().DepthRemove();
    EXPECT_EQ(c().FindVariable(id(u"b")), nullptr);
    EXPECT_NE(c().FindVariable(id(u"a")), nullptr);
    c().Define(id(u"b"), longType());
    c().DepthRemove();
    EXPECT_EQ(c().FindVariable(id(u"a")), nullptr);
    EXPECT_EQ(c().FindVariable(id(u"b")), nullptr);
    EXPECT_NE(c().FindVariable(id(u"param")), nullptr);
}

// A node's slot guess is checked before use: it finds its own name's record
// in another content, and never a record that took its freed slot.
TEST_F(ContentTest, SlotGuessesAreCheckedBeforeUse) {
    SlotHint hint;
    c().DepthAdd();
    c().DefineAndSet(id(u"a"), intType(), Var(std::int32_t{1}));
    c().DefineAndSet(id(u"b"), intType(), Var(std::int32_t{2}));
    EXPECT_EQ(c().FindVariable(id(u"b"), hint), c().FindVariable(id(u"b")));
    // The same guess in a content whose slots hold other names, or fewer.
    auto other = make<ZLS_Content>(env, true);
    EXPECT_EQ(other->FindVariable(id(u"b"), hint), nullptr);
    other->DefineAndSet(id(u"b"), intType(), Var(std::int32_t{7}));
    other->DefineAndSet(id(u"x"), intType(), Var(std::int32_t{8}));
    EXPECT_EQ(other->FindVariable(id(u"b"), hint), other->FindVariable(id(u"b")));
    EXPECT_EQ(c().FindVariable(id(u"b"), hint)->value.asInt32(), 2);
    // The slot freed and taken by another name: the guess misses, and finds
    // the name again once it is defined anew elsewhere.
    c().DepthRemove();
    c().DefineAndSet(id(u"c"), intType(), Var(std::int32_t{3}));
    EXPECT_EQ(c().FindVariable(id(u"b"), hint), nullptr);
    EXPECT_EQ(c().FindVariable(id(u"a"), hint), nullptr);
    c().DefineAndSet(id(u"b"), intType(), Var(std::int32_t{4}));
    EXPECT_EQ(c().FindVariable(id(u"b"), hint)->value.asInt32(), 4);
    EXPECT_EQ(c().FindVariable(id(u"c"), hint)->value.asInt32(), 3);
}

TEST_F(ContentTest, DepthRemoveNeedsAnOpenBlockAndRestoreAPointOnTheStack) {
    errorOf([&] { c().DepthRemove(); }, ErrorKind::InvalidOperation);
    c().DepthAdd();
    const ZLS_Content::BlockPoint point = c().Record();
    c().DepthRemove();
    errorOf([&] { c().Restore(point, nullptr); }, ErrorKind::InvalidOperation);
}

// A body of one statement runs with no block open (a call defines its
// parameters in none): a try there records that point and unwinds to it.
TEST_F(ContentTest, RecordWithNoBlockOpenUnwindsToNone) {
    c().Define(id(u"parameter"), intType());
    const ZLS_Content::BlockPoint point = c().Record();
    EXPECT_EQ(point.blocks, 0u);
    c().DepthAdd();
    c().Define(id(u"x"), intType());
    c().DepthAdd();
    c().Restore(point, nullptr);
    EXPECT_EQ(c().Record().blocks, 0u);
    EXPECT_EQ(c().FindVariable(id(u"x")), nullptr);
    EXPECT_NE(c().FindVariable(id(u"parameter")), nullptr);
}

TEST_F(ContentTest, RestoreUnwindsBlocksCallsAndExpressions) {
    ExprRef outer = block();
    ExprRef tryNode = block();
    ExprRef inner = block();
    c().InStack(*outer);
    c().DepthAdd();
    c().InStack(*tryNode);
    const ZLS_Content::BlockPoint point = c().Record();
    c().DepthAdd();
    c().Define(id(u"x"), intType());
    c().DepthAdd();
    c().Define(id(u"y"), intType());
    c().InStack(*inner);
    auto nested = make<ZLS_Content>(env, true);
    c().InStack(*nested);

    c().Restore(point, tryNode.get());
    EXPECT_EQ(c().Record().blocks, point.blocks);
    EXPECT_EQ(c().FindVariable(id(u"x")), nullptr);
    EXPECT_EQ(c().FindVariable(id(u"y")), nullptr);
    EXPECT_TRUE(c().stackContent().empty());
    // The try node stays on top.
    EXPECT_EQ(c().stackExpr(), (std::vector<const IZLS_Expression*>{outer.get(), tryNode.get()}));
}

TEST_F(ContentTest, SetOfAVarVariableTakesTheRunTimeType) {
    c().Define(id(u"v"), varType());
    c().Set(id(u"v"), Var(std::int32_t{5}));
    EXPECT_EQ(c().FindVariable(id(u"v"))->type, intType());
    c().Set(id(u"v"), Var());
    EXPECT_EQ(c().FindVariable(id(u"v"))->type, intType());
    EXPECT_TRUE(c().FindVariable(id(u"v"))->value.isNone());
    // A declared type never changes.
    c().Define(id(u"d"), doubleType());
    c().Set(id(u"d"), Var(String::make(u"s")));
    EXPECT_EQ(c().FindVariable(id(u"d"))->type, doubleType());
}

TEST_F(ContentTest, SetWithoutClassOrVariableFails) {
    errorOf([&] { c().Set(id(u"x"), Var()); }, ErrorKind::InvalidOperation);
    EXPECT_FALSE(c().GetQuiet(id(u"x")));
    EXPECT_EQ(errorOf([&] { c().Get(id(u"x")); }, ErrorKind::Exception), "值x没有定义过");
    errorOf([&] { c().GetQuiet(id(u"this")); }, ErrorKind::Argument);
}

// ---- The calling class ------------------------------------------------------------

class ClassContentTest : public ContentTest {
protected:
    ClassContentTest() {
        for (auto [name, isStatic] : {std::pair{u"a", false}, std::pair{u"b", true}}) {
            SType::Member m;
            m.type = TypeRef(env->GetType(intType()));
            m.bStatic = isStatic;
            klass->members.set(name, std::move(m));
        }
        klass->functions.set(u"Run", SType::Function{});
        klass->NewStatic(*env);
        instance = Ref<SInstance>(klass->New(c(), {})->value.as<SInstance>());
        c().CallType = klass;
    }
    Value* instanceMember(std::u16string_view n) { return instance->member.find(n)->get(); }
    Value* staticMember(std::u16string_view n) {
        return klass->staticMemberInstance->find(n)->get();
    }

    Ref<SType> klass = make<SType>(u"C", u"", u"", false);
    Ref<SInstance> instance;
};

TEST_F(ClassContentTest, SetWritesTheMembersOwnRecord) {
    c().CallThis = instance;
    c().Set(id(u"a"), Var(std::int32_t{5}));
    EXPECT_EQ(instanceMember(u"a")->value.asInt32(), 5);
    EXPECT_EQ(c().Get(id(u"a")).get(), instanceMember(u"a"));
    // Static members from a static function.
    c().CallThis = nullptr;
    c().Set(id(u"b"), Var(std::int32_t{6}));
    EXPECT_EQ(staticMember(u"b")->value.asInt32(), 6);
    EXPECT_EQ(c().Get(id(u"b")).get(), staticMember(u"b"));
    // An instance member without an instance fails.
    EXPECT_THROW(c().Set(id(u"a"), Var()), HostError);
    EXPECT_THROW(c().GetQuiet(id(u"a")), HostError);
}

TEST_F(ClassContentTest, UndefinedNameListsTheMembers) {
    EXPECT_EQ(errorOf([&] { c().Set(id(u"x"), Var()); }, ErrorKind::Exception),
              "值没有定义过x,C\na,b,");
}

TEST_F(ClassContentTest, VariablesComeBeforeMembers) {
    c().CallThis = instance;
    c().Define(id(u"a"), longType());
    c().Set(id(u"a"), Var(std::int64_t{9}));
    EXPECT_EQ(instanceMember(u"a")->value.asInt32(), 0);
    EXPECT_EQ(c().Get(id(u"a")).get(), c().FindVariable(id(u"a")));
}

TEST_F(ClassContentTest, FunctionNamesAndThis) {
    c().CallThis = instance;
    ValueRef f = c().GetQuiet(id(u"Run"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->type, ZLType::From(DeleFunction::staticType()));
    auto* fn = f->value.as<DeleFunction>();
    ASSERT_NE(fn, nullptr);
    EXPECT_EQ(fn->calltype.get(), klass.get());
    EXPECT_EQ(fn->callthis.get(), instance.get());
    EXPECT_EQ(utf8(fn->function), "Run");
    EXPECT_NE(c().GetQuiet(id(u"Run"))->value.object(), fn) << "a new value for every read";

    ValueRef self = c().GetQuiet(id(u"this"));
    EXPECT_EQ(self->type, klass->handle());
    EXPECT_EQ(self->value.object(), instance.get());
    EXPECT_FALSE(c().GetQuiet(id(u"nothing")));
}

// A read by name through its node (which tries its slot guess inline) finds
// what the look-up finds, the first time and warm: a variable, in the slot
// guessed or in another, a member, "this" (never a variable of that name),
// a function of the class; an undefined name fails the same way.
TEST_F(ClassContentTest, ReadsThroughANodeFindWhatTheLookUpFinds) {
    c().CallThis = instance;
    c().DefineAndSet(id(u"this"), intType(), Var(std::int32_t{1}));
    c().DefineAndSet(id(u"v"), intType(), Var(std::int32_t{2}));
    const ExprRef reads[] = {get(u"v"), get(u"a"), get(u"b"), get(u"this"), get(u"Run")};
    const auto same = [&](const ValueRef& read, const ValueRef& looked) {
        ASSERT_TRUE(read);
        ASSERT_TRUE(looked);
        EXPECT_EQ(read->type, looked->type);
        if (const auto* f = read->value.as<DeleFunction>()) {
            ASSERT_NE(looked->value.as<DeleFunction>(), nullptr);
            EXPECT_EQ(f->function, looked->value.as<DeleFunction>()->function);
            EXPECT_EQ(f->callthis.get(), looked->value.as<DeleFunction>()->callthis.get());
        } else {
            EXPECT_EQ(read->value.object(), looked->value.object());
            EXPECT_EQ(utf8(read->ToString()), utf8(looked->ToString()));
        }
    };
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        if (pass == 2) {
            // Another content, whose slots hold the names elsewhere.
            content = make<ZLS_Content>(env, true);
            c().CallType = klass;
            c().CallThis = instance;
            c().DefineAndSet(id(u"w"), intType(), Var(std::int32_t{3}));
            c().DefineAndSet(id(u"v"), intType(), Var(std::int32_t{4}));
            c().DefineAndSet(id(u"this"), intType(), Var(std::int32_t{5}));
        }
        for (const ExprRef& r : reads) {
            const Ident name = static_cast<ZLS_Expression_GetValue&>(*r).value_name;
            same(r->ComputeValue(c()), c().Get(name));
        }
        EXPECT_EQ(reads[0]->ComputeValue(c()).get(), c().FindVariable(id(u"v")));
        EXPECT_EQ(reads[3]->ComputeValue(c())->value.object(), instance.get());
    }
    const ExprRef missing = get(u"nothing");
    for (int pass = 0; pass < 2; ++pass)
        EXPECT_EQ(errorOf([&] { missing->ComputeValue(c()); }, ErrorKind::Exception),
                  errorOf([&] { c().Get(id(u"nothing")); }, ErrorKind::Exception));
}

TEST_F(ClassContentTest, CallNameShowsFileClassAndFunction) {
    c().function = id(u"Main");
    EXPECT_EQ(utf8(c().CallName()), "C:Main");
    klass->filename = u"game.cs";
    EXPECT_EQ(utf8(c().CallName()), "(game.cs)C:Main");
    c().CallType = nullptr;
    EXPECT_EQ(utf8(c().CallName()), "Main");
}

// ---- Debug stacks -----------------------------------------------------------------

TEST_F(ContentTest, ExpressionStackRefusesMisuse) {
    ExprRef a = get(u"a");
    ExprRef b = get(u"b");
    c().InStack(*a);
    EXPECT_EQ(errorOf([&] { c().InStack(*a); }, ErrorKind::Exception), "InStack error");
    c().InStack(*b);
    c().InStack(*a);  // not on top twice in a row: allowed
    c().OutStack(*a);
    EXPECT_EQ(errorOf([&] { c().OutStack(*a); }, ErrorKind::Exception),
              "OutStack error:GetValue|a err:GetValue|b");
    c().OutStack(*b);
    c().OutStack(*a);
    EXPECT_TRUE(c().stackExpr().empty());
}

TEST_F(ContentTest, ContentStackRefusesMisuse) {
    auto one = make<ZLS_Content>(env, true);
    auto two = make<ZLS_Content>(env, true);
    one->function = id(u"one");
    two->function = id(u"two");
    c().InStack(*one);
    EXPECT_EQ(errorOf([&] { c().InStack(*one); }, ErrorKind::Exception), "InStackContent error");
    EXPECT_EQ(errorOf([&] { c().OutStack(*two); }, ErrorKind::Exception),
              "OutStackContent error:two err:one");
    c().OutStack(*one);
    EXPECT_TRUE(c().stackContent().empty());
}

// A failure leaves the nodes it passes innermost first; the stack reads
// outermost first, under the statements pushed when it began, and a second
// failure goes on top of what the first left.
TEST_F(ContentTest, UnwoundNodesReadOutermostFirst) {
    ExprRef leaf = get(u"x");
    ExprRef mid = block({leaf});
    ExprRef root = block({mid});
    ExprRef holder = block({root});
    const auto unwind = [&](std::initializer_list<const ExprRef*> nodes) {
        for (const ExprRef* n : nodes) c().Unwound(**n, (*n)->listParam());
    };
    using Stack = std::vector<const IZLS_Expression*>;

    c().InStack(*holder);
    unwind({&leaf, &mid, &root});
    EXPECT_EQ(c().stackExpr(), (Stack{holder.get(), root.get(), mid.get(), leaf.get()}));
    // The same path failing again: its entries follow the first failure's.
    unwind({&leaf, &mid, &root});
    EXPECT_EQ(c().stackExpr(), (Stack{holder.get(), root.get(), mid.get(), leaf.get(), root.get(),
                                      mid.get(), leaf.get()}));

    // A node that pushed itself and failed stays under its parent.
    content = make<ZLS_Content>(env, true);
    c().InStack(*leaf);
    unwind({&mid});
    EXPECT_EQ(c().stackExpr(), (Stack{mid.get(), leaf.get()}));
    // One whose last entry is no child of its own begins a new failure.
    unwind({&holder});
    EXPECT_EQ(c().stackExpr(), (Stack{mid.get(), leaf.get(), holder.get()}));

    // The last entry taken off again (a cut back by count): the next failure
    // is new, though the top is a child of its node.
    content = make<ZLS_Content>(env, true);
    c().InStack(*mid);
    unwind({&leaf});
    c().OutStack(*leaf);
    unwind({&root});
    EXPECT_EQ(c().stackExpr(), (Stack{mid.get(), root.get()}));

    content = make<ZLS_Content>(env, false);
    unwind({&leaf, &mid});
    EXPECT_TRUE(c().stackExpr().empty());
}

TEST_F(ContentTest, DebuggingOffKeepsNoStacks) {
    content = make<ZLS_Content>(env, false);
    ExprRef a = get(u"a");
    c().InStack(*a);
    c().InStack(*a);
    c().OutStack(*get(u"other"));
    auto nested = make<ZLS_Content>(env, true);
    c().InStack(*nested);
    EXPECT_TRUE(c().stackExpr().empty());
    EXPECT_TRUE(c().stackContent().empty());
    EXPECT_EQ(utf8(c().DumpStack(nullptr)), "");
}

// ---- Dumps ------------------------------------------------------------------------

TokenList numberedTokens(int n) {
    TokenList tokens;
    for (int i = 0; i < n; ++i) tokens.push_back(Token{u"t" + utf8ToUtf16(std::to_string(i))});
    return tokens;
}

ExprRef ranged(std::int32_t tbegin, std::int32_t tend, std::int32_t lbegin, std::int32_t lend) {
    auto b = node<ZLS_Expression_Block>();
    b->setRange(tbegin, tend, lbegin, lend);
    return b;
}

TEST_F(ContentTest, DumpStackShortensLongRanges) {
    const TokenList tokens = numberedTokens(50);
    struct Case {
        ExprRef expr;
        const TokenList* list;
        const char* line;
    } cases[] = {
        {ranged(10, 40, 3, 5), &tokens,
         "<VEXO>:line(3-5)t10 t11 t12 t13 t14 t15 t16 t17 ...t33 t34 t35 t36 t37 t38 t39 t40 \n"},
        {ranged(10, 40, 3, 5), nullptr, "<VEXO>:line(3-5)\n"},
        // 20 apart (21 tokens) is shortened, 19 apart printed whole.
        {ranged(0, 20, 1, 1), &tokens,
         "<VEXO>:line(1-1)t0 t1 t2 t3 t4 t5 t6 t7 ...t13 t14 t15 t16 t17 t18 t19 t20 \n"},
        {ranged(1, 20, 1, 2), &tokens,
         "<VEXO>:line(1-2)t1 t2 t3 t4 t5 t6 t7 t8 t9 t10 t11 t12 t13 t14 t15 t16 t17 t18 t19 "
         "t20 \n"},
        {ranged(0, 0, 7, 7), &tokens, "<VEXO>:line(7-7)\n"},
        // Indexes outside the list print nothing.
        {ranged(48, 52, 9, 9), &tokens, "<VEXO>:line(9-9)t48 t49 \n"},
    };
    for (const Case& k : cases) {
        content = make<ZLS_Content>(env, true);
        c().InStack(*k.expr);
        EXPECT_EQ(utf8(c().DumpStack(k.list)), std::string("DumpStack:\n") + k.line);
    }
}

TEST_F(ContentTest, DumpStackListsInnermostFirstAndTheClassTokensWin) {
    const TokenList given = numberedTokens(5);
    auto klass = make<SType>(u"K", u"", u"", false);
    klass->EmbDebugToken(TokenList{Token{u"own0"}, Token{u"own1"}});
    c().CallType = klass;
    c().function = id(u"F");
    ExprRef outer = ranged(0, 1, 1, 2);
    ExprRef inner = ranged(1, 1, 2, 2);
    c().InStack(*outer);
    c().InStack(*inner);
    EXPECT_EQ(utf8(c().DumpStack(&given)),
              "DumpStack:K:F\n<VEXO>:line(2-2)own1 \n<VEXO>:line(1-2)own0 own1 \n");
}

TEST_F(ContentTest, DumpShowsNestedCallsFirst) {
    auto nested = make<ZLS_Content>(env, true);
    nested->function = id(u"Inner");
    nested->DefineAndSet(id(u"n"), intType(), Var(std::int32_t{2}));
    ExprRef running = ranged(0, 0, 4, 4);
    nested->InStack(*running);
    c().function = id(u"Outer");
    c().DefineAndSet(id(u"s"), stringType(), Var(String::make(u"hi")));
    c().Define(id(u"none"), nullptr);
    c().InStack(*nested);
    EXPECT_EQ(utf8(c().Dump()),
              "DumpValue:Inner\nV:n=<System.Int32>2\n"
              "DumpValue:Outer\nV:s=<System.String>hi\nV:none=<null>\n"
              "DumpStack:Inner\n<VEXO>:line(4-4)\n"
              "DumpStack:Outer\n");
}

// Freed slots are reused last-freed first, and dumps follow the slots.
TEST_F(ContentTest, DumpOrderFollowsReusedSlots) {
    c().Define(id(u"a"), nullptr);
    c().DepthAdd();
    c().Define(id(u"b"), nullptr);
    c().Define(id(u"c"), nullptr);
    c().DepthRemove();
    c().Define(id(u"x"), nullptr);
    c().Define(id(u"y"), nullptr);
    c().Define(id(u"z"), nullptr);
    EXPECT_EQ(utf8(c().DumpValue()),
              "DumpValue:\nV:a=<null>\nV:y=<null>\nV:x=<null>\nV:z=<null>\n");
}

// Closing a block frees the slots its variables were given, unless the table
// was emptied while it was open: then it frees each name where it stands now,
// and a slot is freed once even when a name it had held was defined again.
TEST_F(ContentTest, BlockCloseAfterTheTableWasEmptiedFreesOnlyItsOwnNames) {
    c().DepthAdd();
    c().Define(id(u"a"), nullptr);  // slot 0
    c().clearRefs();
    c().Define(id(u"b"), nullptr);  // slot 0 again
    c().DepthAdd();
    c().Define(id(u"a"), nullptr);  // slot 1
    c().DepthRemove();
    EXPECT_EQ(c().FindVariable(id(u"a")), nullptr);
    EXPECT_NE(c().FindVariable(id(u"b")), nullptr);
    c().Define(id(u"c"), nullptr);  // slot 1 again
    c().DepthRemove();
    for (const char16_t* name : {u"a", u"b", u"c"}) EXPECT_EQ(c().FindVariable(id(name)), nullptr);
    c().Define(id(u"p"), nullptr);
    c().Define(id(u"q"), nullptr);
    c().Define(id(u"r"), nullptr);
    EXPECT_EQ(utf8(c().DumpValue()), "DumpValue:\nV:q=<null>\nV:p=<null>\nV:r=<null>\n");
}

// ---- Clones -----------------------------------------------------------------------

TEST_F(ContentTest, CloneSharesRecordsButNotDefinitions) {
    c().function = id(u"F");
    c().DepthAdd();
    c().DefineAndSet(id(u"x"), intType(), Var(std::int32_t{1}));
    ExprRef running = block();
    c().InStack(*running);
    Ref<ZLS_Content> clone = c().Clone();
    EXPECT_TRUE(clone->useDebug());
    EXPECT_TRUE(clone->stackExpr().empty());
    EXPECT_TRUE(clone->function.empty());
    clone->Set(id(u"x"), Var(std::int32_t{2}));
    EXPECT_EQ(c().FindVariable(id(u"x"))->value.asInt32(), 2);
    clone->Define(id(u"only"), intType());
    EXPECT_EQ(c().FindVariable(id(u"only")), nullptr);
    // The original's block end does not touch the clone, which has no blocks.
    c().DepthRemove();
    EXPECT_NE(clone->FindVariable(id(u"x")), nullptr);
    errorOf([&] { clone->DepthRemove(); }, ErrorKind::InvalidOperation);
}

// ---- Held references ----------------------------------------------------------------

class Collect final : public RefVisitor {
public:
    void visit(const Ref<Object>& ref) override { seen.push_back(ref.get()); }
    std::vector<const Object*> seen;
};

// A cycle collector must see every reference a content holds, including the
// nested contents a failure left and the environment.
TEST_F(ClassContentTest, VisitReportsEveryHeldReference) {
    c().CallThis = instance;
    auto held = String::make(u"held");
    c().DefineAndSet(id(u"s"), stringType(), Var(held));
    auto nested = make<ZLS_Content>(env, true);
    c().InStack(*nested);
    Collect collect;
    c().visitRefs(collect);
    for (const Object* o :
         {static_cast<const Object*>(held.get()), static_cast<const Object*>(klass.get()),
          static_cast<const Object*>(instance.get()), static_cast<const Object*>(nested.get()),
          static_cast<const Object*>(env.get())})
        EXPECT_EQ(std::count(collect.seen.begin(), collect.seen.end(), o), 1);
}

}  // namespace
}  // namespace zoka::test
