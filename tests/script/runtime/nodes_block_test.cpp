// Blocks, definitions, reads and assignments, evaluated as C++-built trees.
// Conversions go to FakeType (statement_trees.h) until the numeric types land.

#include "tests/script/runtime/statement_trees.h"

namespace zoka::test {
namespace {

using BlockTest = TreeTest;

// A statement that leaves `code` with a record it made, so that the record's
// identity can be checked.
ExprRef coded(ValueRef& made, std::int32_t code) {
    return probe([&made, code](ZLS_Content& c) {
        made = Value::make(intType(), Var(std::int32_t{code}));
        c.setFlow(code);
        return made;
    });
}

TEST_F(BlockTest, DebugTexts) {
    auto init = define(intType(), u"a", lit(1));
    struct Case {
        ExprRef node;
        const char16_t* text;
    } cases[] = {
        {block(), u"Block|"},
        {init, u"Define|Int32 a="},
        {define(intType(), u"a"), u"Define|Int32 a"},
        {define(stringType(), u"s"), u"Define|String s"},
        {get(u"x"), u"GetValue|x"},
        {set(u"x", lit(1)), u"SetValue|x="},
    };
    for (const Case& c : cases) EXPECT_EQ(utf8(c.node->ToString()), utf8(c.text));
}

TEST_F(BlockTest, ChildListsFollowTheCommonShape) {
    EXPECT_EQ(get(u"x")->listParam(), nullptr);
    ASSERT_NE(define(intType(), u"a")->listParam(), nullptr);
    EXPECT_TRUE(define(intType(), u"a")->listParam()->empty());
    EXPECT_EQ(block({lit(1), lit(2)})->listParam()->size(), 2u);
}

TEST_F(BlockTest, ReturnStopsTheBlockAndKeepsItsCode) {
    std::vector<std::string> log;
    ValueRef r = run(block({mark(log, "first"), ret(lit(7)), mark(log, "third")}));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->breakBlock, kBlockReturn);
    EXPECT_EQ(r->type, intType());
    EXPECT_EQ(r->value.asInt32(), 7);
    EXPECT_EQ(log, std::vector<std::string>{"first"});
}

TEST_F(BlockTest, EveryCodePassesUpThroughNestedBlocksUnchanged) {
    for (std::int32_t code : {kBlockContinue, kBlockBreak, kBlockReturn, 3}) {
        std::vector<std::string> log;
        ValueRef made;
        ValueRef r =
            block({block({block({coded(made, code)}), mark(log, "inner")}), mark(log, "outer")})
                ->ComputeValue(*content);
        EXPECT_EQ(r.get(), made.get()) << code;
        EXPECT_EQ(content->flow(), code);
        EXPECT_TRUE(log.empty()) << code;
        // Host code sees the code on the result.
        made = nullptr;
        r = content->takeFlow(std::move(r));
        EXPECT_EQ(r->breakBlock, code);
        EXPECT_EQ(content->flow(), kBlockNormal);
    }
}

TEST_F(BlockTest, ResultIsTheLastStatementsResult) {
    EXPECT_FALSE(run(block()));
    // Three assignments yield no record.
    EXPECT_FALSE(run(block({define(intType(), u"x", lit(0)), set(u"x", lit(1)), set(u"x", lit(2)),
                            set(u"x", lit(3))})));
    // A value followed by an assignment: the assignment's none.
    EXPECT_FALSE(run(block({define(intType(), u"y", lit(0)), lit(5), set(u"y", lit(1))})));
    // An empty slot is skipped, so the statement before it gives the result.
    ValueRef r = run(block({lit(5), ExprRef()}));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->value.asInt32(), 5);
    EXPECT_EQ(r->breakBlock, kBlockNormal);
}

TEST_F(BlockTest, ScopeClosesSoTheBlockCanRunAgain) {
    ExprRef body = block({define(intType(), u"x", lit(1))});
    run(body);
    run(body);
    EXPECT_EQ(variable(u"x"), nullptr);
    // Defined in an inner block, the name is free again after it.
    run(block({block({define(intType(), u"x", lit(1))}), define(intType(), u"x", lit(2)),
               probe([&](ZLS_Content&) {
                   EXPECT_EQ(variable(u"x")->value.asInt32(), 2);
                   return ValueRef();
               })}));
}

TEST_F(BlockTest, RedefinitionFails) {
    // Without initialiser the engine's bare text; with one, the type's text first.
    EXPECT_EQ(errorOf(
                  [&] {
                      run(block({define(intType(), u"a"), define(intType(), u"a")}));
                  },
                  ErrorKind::Exception),
              "已经定义过");
    content = make<ZLS_Content>(env, true);
    EXPECT_EQ(errorOf(
                  [&] {
                      run(block({define(intType(), u"a"), define(intType(), u"a", lit(1))}));
                  },
                  ErrorKind::Exception),
              "System.Int32:a已经定义过");
    content = make<ZLS_Content>(env, true);
    EXPECT_EQ(errorOf(
                  [&] {
                      run(block({define(intType(), u"a"), block({define(intType(), u"a")})}));
                  },
                  ErrorKind::Exception),
              "已经定义过");
    // A name a closed block let go, defined twice in the next block: the
    // first definition needs no search, the second still fails; the same
    // tree run again (warm) in a new content fails the same way.
    const ExprRef reopened =
        block({block({define(intType(), u"a", lit(1))}),
               block({define(intType(), u"a", lit(1)), define(intType(), u"a", lit(2))})});
    for (int pass = 0; pass < 2; ++pass) {
        content = make<ZLS_Content>(env, true);
        EXPECT_EQ(errorOf([&] { run(reopened); }, ErrorKind::Exception),
                  "System.Int32:a已经定义过");
    }
}

TEST_F(BlockTest, FailedBlockLeavesItsScopeAndEntry) {
    ExprRef thrower = throwing(error(ErrorKind::Format));
    ExprRef tree = block({define(intType(), u"x", lit(1)), thrower});
    EXPECT_THROW(tree->ComputeValue(*content), HostError);
    ASSERT_EQ(content->stackExpr().size(), 2u);
    EXPECT_EQ(content->stackExpr()[0], tree.get());
    EXPECT_EQ(content->stackExpr()[1], thrower.get());
    EXPECT_NE(variable(u"x"), nullptr);
}

TEST_F(BlockTest, DefinitionWithoutInitialiserHoldsNoValue) {
    run(block({define(longType(), u"n"), probe([&](ZLS_Content&) {
                   Value* n = variable(u"n");
                   EXPECT_EQ(n->type, longType());
                   EXPECT_TRUE(n->value.isNone());
                   return ValueRef();
               })}));
    EXPECT_TRUE(asked.empty());
}

// int x = 2.5 and string s = 1: the source value's type converts.
TEST_F(BlockTest, DefinitionConvertsThroughTheSourceType) {
    content->DepthAdd();
    run(define(intType(), u"x", lit(2.5)));
    run(define(stringType(), u"s", lit(1)));
    run(define(intType(), u"same", lit(4)));
    EXPECT_EQ(asked, (std::vector<std::string>{"Double>Int32", "Int32>String"}));
    EXPECT_EQ(variable(u"x")->type, intType());
    EXPECT_EQ(variable(u"x")->value.kind(), Kind::Int32);
    EXPECT_EQ(variable(u"x")->value.asInt32(), 2);
    // What the int type's conversion to string gives: none.
    EXPECT_EQ(variable(u"s")->type, stringType());
    EXPECT_TRUE(variable(u"s")->value.isNone());
    EXPECT_EQ(variable(u"same")->value.asInt32(), 4);
}

TEST_F(BlockTest, DefinitionMakesANewRecord) {
    content->DepthAdd();
    run(define(intType(), u"a", lit(1)));
    run(define(intType(), u"b", get(u"a")));
    EXPECT_NE(variable(u"a"), variable(u"b"));
    run(set(u"a", lit(5)));
    EXPECT_EQ(variable(u"b")->value.asInt32(), 1);
}

// A result nothing else holds becomes the variable's record; any other is
// copied and let go, and a failed definition lets go of its result too.
TEST_F(BlockTest, ADefinitionTakesAResultNothingElseHoldsAndLetsGoOfAnyOther) {
    const Ref<String> text = String::make(u"t");
    ValueRef kept;
    bool keep = false;
    const Value* given = nullptr;
    auto result = [&] {
        return probe([&](ZLS_Content&) {
            ValueRef r = Value::make(stringType(), Var(text));
            given = r.get();
            if (keep) kept = r;
            return r;
        });
    };
    auto redefine = [&] {
        errorOf([&] { run(define(stringType(), u"a", result())); }, ErrorKind::Exception);
    };
    content->DepthAdd();
    run(define(stringType(), u"a", result()));
    EXPECT_EQ(variable(u"a"), given);
    EXPECT_EQ(text->useCount(), 2);

    keep = true;
    run(define(stringType(), u"b", result()));
    EXPECT_NE(variable(u"b"), given);
    EXPECT_EQ(kept->useCount(), 1);
    EXPECT_EQ(text->useCount(), 4);
    redefine();
    EXPECT_EQ(kept->useCount(), 1);
    kept = nullptr;
    EXPECT_EQ(text->useCount(), 3);

    keep = false;
    redefine();
    EXPECT_EQ(text->useCount(), 3);
    EXPECT_EQ(variable(u"a")->value.object(), text.get());
}

// var v = 1 types the node: on a later pass a string converts to int (which
// the string type answers with none).
TEST_F(BlockTest, VarDefinitionKeepsTheFirstType) {
    int pass = 0;
    ExprRef value = probe([&](ZLS_Content&) {
        return ++pass == 1 ? Value::make(intType(), Var(std::int32_t{1}))
                           : Value::make(stringType(), Var(String::make(u"42")));
    });
    auto def = define(varType(), u"v", value);
    std::vector<Kind> kinds;
    ExprRef loopBody = block({def, probe([&](ZLS_Content&) {
                                  EXPECT_EQ(variable(u"v")->type, intType());
                                  kinds.push_back(variable(u"v")->value.kind());
                                  return ValueRef();
                              })});
    run(loopBody);
    EXPECT_EQ(def->value_type, intType());
    EXPECT_TRUE(asked.empty());
    run(loopBody);
    EXPECT_EQ(asked, std::vector<std::string>{"String>Int32"});
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Int32, Kind::None}));
    EXPECT_EQ(utf8(def->ToString()), "Define|Int32 v=");
}

// var v = null stays var; v = 3 then makes v an int.
TEST_F(BlockTest, VarDefinitionOfNullStaysVar) {
    auto def = define(varType(), u"v", null());
    content->DepthAdd();
    run(def);
    EXPECT_EQ(def->value_type, varType());
    EXPECT_EQ(variable(u"v")->type, varType());
    run(set(u"v", lit(3)));
    EXPECT_EQ(variable(u"v")->type, intType());
    EXPECT_EQ(variable(u"v")->value.asInt32(), 3);
    EXPECT_TRUE(asked.empty());
}

TEST_F(BlockTest, AssignmentConvertsToTheVariablesType) {
    content->DepthAdd();
    run(define(floatType(), u"f", lit(1.5)));
    asked.clear();
    run(set(u"f", lit(3)));
    EXPECT_EQ(asked, std::vector<std::string>{"Int32>Single"});
    EXPECT_EQ(variable(u"f")->value.kind(), Kind::Single);
    EXPECT_EQ(variable(u"f")->value.asSingle(), 3.0f);
    // A var variable takes the value as it is, and its type.
    run(define(varType(), u"v"));
    asked.clear();
    run(set(u"v", lit(3)));
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(variable(u"v")->type, intType());
    EXPECT_EQ(variable(u"v")->value.asInt32(), 3);
}

TEST_F(BlockTest, ReadGivesTheVariablesOwnRecord) {
    content->DepthAdd();
    run(define(intType(), u"x", lit(1)));
    ValueRef r = run(get(u"x"));
    EXPECT_EQ(r.get(), variable(u"x"));
    EXPECT_EQ(errorOf([&] { run(get(u"nothing")); }, ErrorKind::Exception), "值nothing没有定义过");
}

TEST_F(BlockTest, ValueExpressionWithoutRecordFails) {
    content->DepthAdd();
    run(define(intType(), u"x", lit(1)));
    EXPECT_THROW(run(define(intType(), u"y", set(u"x", lit(2)))), HostError);
    EXPECT_EQ(variable(u"y"), nullptr);
    content = make<ZLS_Content>(env, true);
    content->DepthAdd();
    run(define(intType(), u"x", lit(1)));
    errorOf([&] { run(set(u"x", set(u"x", lit(2)))); }, ErrorKind::NullReference);
    // An assignment node without its value child fails as the child list does.
    content = make<ZLS_Content>(env, true);
    errorOf([&] { node<ZLS_Expression_SetValue>()->ComputeValue(*content); },
            ErrorKind::ArgumentOutOfRange);
}

TEST_F(BlockTest, DebuggingOffRunsTheSameWithoutStacks) {
    content = make<ZLS_Content>(env, false);
    ValueRef r = run(block({define(intType(), u"x", lit(2.5)), ret(get(u"x"))}));
    EXPECT_EQ(r->value.asInt32(), 2);
    EXPECT_EQ(r->breakBlock, kBlockReturn);
}

// ---- Members of the calling class -------------------------------------------------

class BlockMemberTest : public TreeTest {
protected:
    BlockMemberTest() {
        addMember(u"m", longType(), false);
        addMember(u"s", intType(), true);
        klass->NewStatic(*env);
        instance = Ref<SInstance>(klass->New(*content, {})->value.as<SInstance>());
        content->CallType = klass;
    }
    void addMember(std::u16string_view name, const ZLType* type, bool isStatic) {
        SType::Member m;
        m.type = TypeRef(env->GetType(type));
        m.bStatic = isStatic;
        klass->members.set(name, std::move(m));
    }

    Ref<SType> klass = make<SType>(u"C", u"", u"", false);
    Ref<SInstance> instance;
};

// m = 1 for a long member m stores a long.
TEST_F(BlockMemberTest, AssignmentToAMemberConvertsToItsType) {
    content->CallThis = instance;
    run(set(u"m", lit(1)));
    const Value& m = **instance->member.find(u"m");
    EXPECT_EQ(m.value.kind(), Kind::Int64);
    EXPECT_EQ(m.value.asSigned(), 1);
    EXPECT_EQ(asked, std::vector<std::string>{"Int32>Int64"});
}

TEST_F(BlockMemberTest, StaticMemberFromAStaticFunction) {
    run(set(u"s", lit(2.5)));
    const Value& s = **klass->staticMemberInstance->find(u"s");
    EXPECT_EQ(s.value.kind(), Kind::Int32);
    EXPECT_EQ(s.value.asInt32(), 2);
}

TEST_F(BlockMemberTest, InstanceMemberFromAStaticFunctionFails) {
    EXPECT_THROW(run(set(u"m", lit(1))), HostError);
    EXPECT_EQ(instance->member.find(u"m")->get()->value.asSigned(), 0);
}

TEST_F(BlockMemberTest, UndefinedNameListsTheMembers) {
    content->CallThis = instance;
    EXPECT_EQ(errorOf([&] { run(set(u"x", lit(1))); }, ErrorKind::Exception),
              "值没有定义过x,C\nm,s,");
}

// A variable hides a member of the same name.
TEST_F(BlockMemberTest, VariableHidesMember) {
    content->CallThis = instance;
    content->DepthAdd();
    run(define(doubleType(), u"m", lit(1.0)));
    run(set(u"m", lit(2)));
    EXPECT_EQ(variable(u"m")->value.asDouble(), 2.0);
    EXPECT_EQ(instance->member.find(u"m")->get()->value.asSigned(), 0);
    EXPECT_EQ(run(get(u"m")).get(), variable(u"m"));
}

}  // namespace
}  // namespace zoka::test
