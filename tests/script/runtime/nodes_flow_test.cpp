// Flow control: block codes through loops, conditions, foreach over the host
// collections, try and throw, and the unwinding after caught failures.

#include <algorithm>
#include <new>

#include "core/array.h"
#include "core/collections.h"
#include "core/reflection.h"
#include "tests/script/runtime/statement_trees.h"

namespace zoka::test {
namespace {

using FlowTest = TreeTest;

template <class N>
ExprRef loop(std::initializer_list<ExprRef> children) {
    return node<N>(children);
}
ExprRef ifElse(ExprRef condition, ExprRef then, ExprRef otherwise = {}) {
    return otherwise ? node<ZLS_Expression_LoopIf>({condition, then, otherwise})
                     : node<ZLS_Expression_LoopIf>({condition, then});
}
ExprRef forEach(const ZLType* type, std::u16string_view name, ExprRef collection, ExprRef body) {
    return node<ZLS_Expression_LoopForEach>({define(type, name), collection, body});
}
// A probe that counts its evaluations and yields true from the `n`-th on.
ExprRef after(int n) {
    auto count = std::make_shared<int>(0);
    return probe([count, n](ZLS_Content&) { return boolRecord(++*count >= n); });
}
// The debug texts of the expression stack, bottom first.
std::vector<std::string> stackTexts(const ZLS_Content& c) {
    std::vector<std::string> out;
    for (const IZLS_Expression* e : c.stackExpr()) out.push_back(utf8(e->ToString()));
    return out;
}

TEST_F(FlowTest, DebugTexts) {
    struct Case {
        ExprRef node;
        const char* text;
    } cases[] = {
        {throwing(lit(1)), "throw|"},
        {brk(), "break;"},
        {cont(), "continue;"},
        {ret(), "return|"},
        {loop<ZLS_Expression_LoopIf>({}), "If|"},
        {loop<ZLS_Expression_LoopWhile>({}), "While|"},
        {loop<ZLS_Expression_LoopDowhile>({}), "Do{}While|"},
        {loop<ZLS_Expression_LoopFor>({}), "For|"},
        {loop<ZLS_Expression_LoopForEach>({}), "ForEach|"},
        {loop<ZLS_Expression_LoopTry>({}), "Try|"},
    };
    for (const Case& c : cases) EXPECT_EQ(utf8(c.node->ToString()), c.text);
    EXPECT_EQ(brk()->listParam(), nullptr);
    EXPECT_EQ(cont()->listParam(), nullptr);
    ASSERT_NE(ret()->listParam(), nullptr);
}

TEST_F(FlowTest, BreakContinueAndReturnRecords) {
    struct Case {
        ExprRef node;
        std::int32_t code;
        const ZLType* type;
    } cases[] = {{brk(), kBlockBreak, nullptr},
                 {cont(), kBlockContinue, nullptr},
                 {ret(), kBlockReturn, ZLType::From(types::voidType())},
                 {node<ZLS_Expression_LoopReturn>({ExprRef()}), kBlockReturn,
                  ZLType::From(types::voidType())}};
    for (const Case& c : cases) {
        ValueRef r = run(c.node);
        EXPECT_EQ(r->breakBlock, c.code);
        EXPECT_EQ(r->type, c.type);
        EXPECT_TRUE(r->value.isNone());
        EXPECT_NE(r.get(), run(c.node).get()) << "a new record each time";
    }
    // A returned variable is copied, not shared: the function call that
    // receives the record resets its code.
    content->DepthAdd();
    run(define(intType(), u"x", lit(4)));
    ValueRef r = run(ret(get(u"x")));
    EXPECT_NE(r.get(), variable(u"x"));
    EXPECT_EQ(r->value.asInt32(), 4);
    EXPECT_EQ(variable(u"x")->breakBlock, kBlockNormal);
}

TEST_F(FlowTest, IfRunsOnePartAndPassesItsResult) {
    std::vector<std::string> log;
    EXPECT_EQ(run(ifElse(lit(true), ret(lit(1)), ret(lit(2))))->value.asInt32(), 1);
    EXPECT_EQ(run(ifElse(lit(false), ret(lit(1)), ret(lit(2))))->value.asInt32(), 2);
    EXPECT_EQ(run(ifElse(lit(true), brk()))->breakBlock, kBlockBreak);
    EXPECT_FALSE(run(ifElse(lit(true), ExprRef())));
    // False without else yields none, so the enclosing block goes on.
    ValueRef r = run(block({ifElse(lit(false), ret(lit(1))), mark(log, "after"), lit(3)}));
    EXPECT_EQ(r->value.asInt32(), 3);
    EXPECT_EQ(log, std::vector<std::string>{"after"});
}

// An if or a return among a block's statements runs inline: it gives the
// result and the code the node gives run on its own, and the block goes on
// only where the code is normal, on the first run and on later ones.
TEST_F(FlowTest, IfAndReturnInABlockGiveWhatTheirNodesGive) {
    struct Case {
        const char* name;
        ExprRef statement;
        std::int32_t code;
        int value;  // 0 for no record
    } cases[] = {
        {"then returns", ifElse(lit(true), ret(lit(1))), kBlockReturn, 1},
        {"else returns", ifElse(lit(false), ret(lit(1)), ret(lit(2))), kBlockReturn, 2},
        {"false without else", ifElse(lit(false), ret(lit(1))), kBlockNormal, 0},
        {"break in a part", ifElse(lit(false), ret(lit(1)), brk()), kBlockBreak, 0},
        {"continue in a part", ifElse(lit(true), cont()), kBlockContinue, 0},
        {"nested if", ifElse(lit(true), ifElse(lit(true), ret(lit(4)))), kBlockReturn, 4},
        {"block in a part", ifElse(lit(true), block({lit(9), ret(lit(5))})), kBlockReturn, 5},
        {"return", ret(lit(6)), kBlockReturn, 6},
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;
        ExprRef inBlock = block({c.statement, mark(log, "after")});
        for (int pass = 0; pass < 2; ++pass) {
            log.clear();
            ValueRef alone = c.statement->ComputeValue(*content);
            EXPECT_EQ(content->flow(), c.code) << c.name << pass;
            content->setFlow(kBlockNormal);
            ValueRef ran = inBlock->ComputeValue(*content);
            EXPECT_EQ(content->flow(), c.code) << c.name << pass;
            content->setFlow(kBlockNormal);
            EXPECT_EQ(log.size(), c.code == kBlockNormal ? 1u : 0u) << c.name << pass;
            if (c.code == kBlockNormal) continue;  // the block's result is the mark's
            ASSERT_EQ(bool(alone), c.value != 0) << c.name;
            ASSERT_EQ(bool(ran), c.value != 0) << c.name;
            if (c.value) {
                EXPECT_EQ(alone->value.asInt32(), c.value) << c.name;
                EXPECT_EQ(ran->value.asInt32(), c.value) << c.name;
            }
        }
    }
}

// A block whose statements hold an if opens its scope at its first
// definition and closes it as it returns, as any block does, on every run.
TEST_F(FlowTest, ABlockWithAnIfScopesItsDefinitionsAsAnyBlock) {
    std::vector<std::size_t> open;
    const ExprRef depth = probe([&](ZLS_Content& c) {
        open.push_back(c.Record().blocks);
        return ValueRef();
    });
    for (const bool returns : {true, false}) {
        ExprRef last = returns ? ret(get(u"y")) : get(u"y");
        ExprRef tree = block(
            {ifElse(lit(false), ret(lit(1))), depth, define(intType(), u"y", lit(2)), depth, last});
        for (int pass = 0; pass < 2; ++pass) {
            open.clear();
            EXPECT_EQ(run(tree)->value.asInt32(), 2) << returns << pass;
            EXPECT_EQ(open, (std::vector<std::size_t>{0, 1})) << returns << pass;
            EXPECT_EQ(openBlocks(), 0u) << returns << pass;
        }
    }
}

// A failure in an if or a return that a block runs inline leaves the path
// the node leaves run on its own, under the block, on the first run and on
// later ones.
TEST_F(FlowTest, IfAndReturnInABlockFailAsTheirNodes) {
    const auto fails = [] { return throwing(error(ErrorKind::Format)); };
    const ExprRef definition = define(intType(), u"x", fails());
    const std::string defined = utf8(definition->ToString());
    struct Case {
        const char* name;
        ExprRef statement;
        std::vector<std::string> path;
    } cases[] = {
        {"condition", ifElse(fails(), ret(lit(1))), {"If|", "throw|"}},
        {"then part", ifElse(lit(true), ret(fails())), {"If|", "return|", "throw|"}},
        {"else part", ifElse(lit(false), ret(lit(1)), ret(fails())), {"If|", "return|", "throw|"}},
        {"nested if",
         ifElse(lit(true), ifElse(lit(true), ret(fails()))),
         {"If|", "If|", "return|", "throw|"}},
        {"block in a part",
         ifElse(lit(true), block({lit(0), ret(fails())})),
         {"If|", "Block|", "return|", "throw|"}},
        {"definition part", ifElse(lit(true), definition), {"If|", defined, "throw|"}},
        {"return", ret(fails()), {"return|", "throw|"}},
    };
    for (const Case& c : cases) {
        ExprRef inBlock = block({lit(0), c.statement});
        std::vector<std::string> underBlock{"Block|"};
        underBlock.insert(underBlock.end(), c.path.begin(), c.path.end());
        for (int pass = 0; pass < 2; ++pass) {
            content = make<ZLS_Content>(env, true);
            EXPECT_THROW(c.statement->ComputeValue(*content), HostError);
            EXPECT_EQ(stackTexts(*content), c.path) << c.name << pass;
            content = make<ZLS_Content>(env, true);
            EXPECT_THROW(inBlock->ComputeValue(*content), HostError);
            EXPECT_EQ(stackTexts(*content), underBlock) << c.name << pass;
        }
    }
}

TEST_F(FlowTest, ConditionsMustBeBool) {
    ExprRef noRecord = probe([](ZLS_Content&) { return ValueRef(); });
    ExprRef body = block();
    struct Case {
        ExprRef condition;
        ErrorKind kind;
    } cases[] = {{lit(1), ErrorKind::InvalidCast},
                 {text(u"true"), ErrorKind::InvalidCast},
                 {null(), ErrorKind::NullReference},
                 {noRecord, ErrorKind::NullReference}};
    for (const Case& c : cases) {
        const ExprRef trees[] = {
            ifElse(c.condition, body),
            loop<ZLS_Expression_LoopWhile>({c.condition, body}),
            loop<ZLS_Expression_LoopDowhile>({body, c.condition}),
            loop<ZLS_Expression_LoopFor>({ExprRef(), c.condition, ExprRef(), body}),
        };
        for (const ExprRef& t : trees) {
            content = make<ZLS_Content>(env, true);
            errorOf([&] { t->ComputeValue(*content); }, c.kind);
        }
    }
}

TEST_F(FlowTest, WhileStopsOnConditionBreakOrReturn) {
    std::vector<std::string> log;
    EXPECT_FALSE(run(loop<ZLS_Expression_LoopWhile>({countdown(log, 2), mark(log, "b")})));
    EXPECT_EQ(log, (std::vector<std::string>{"c", "b", "c", "b", "c"}));
    log.clear();
    EXPECT_FALSE(run(loop<ZLS_Expression_LoopWhile>(
        {countdown(log, 5), block({mark(log, "b"), ifElse(after(2), brk())})})));
    EXPECT_EQ(log, (std::vector<std::string>{"c", "b", "c", "b"}));
    // An empty body slot is allowed.
    log.clear();
    EXPECT_FALSE(run(loop<ZLS_Expression_LoopWhile>({countdown(log, 3), ExprRef()})));
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(FlowTest, DoWhileRunsFirstAndContinueGoesToTheCondition) {
    std::vector<std::string> log;
    run(loop<ZLS_Expression_LoopDowhile>({mark(log, "b"), countdown(log, 0)}));
    EXPECT_EQ(log, (std::vector<std::string>{"b", "c"}));
    log.clear();
    run(loop<ZLS_Expression_LoopDowhile>(
        {block({mark(log, "b"), cont(), mark(log, "never")}), countdown(log, 1)}));
    EXPECT_EQ(log, (std::vector<std::string>{"b", "c", "b", "c"}));
    // A break ends it without the condition.
    log.clear();
    EXPECT_FALSE(
        run(loop<ZLS_Expression_LoopDowhile>({block({mark(log, "b"), brk()}), countdown(log, 5)})));
    EXPECT_EQ(log, std::vector<std::string>{"b"});
}

TEST_F(FlowTest, ForContinueRunsTheStepBeforeTheCondition) {
    std::vector<std::string> log;
    run(loop<ZLS_Expression_LoopFor>({mark(log, "i"), countdown(log, 2), mark(log, "s"),
                                      block({mark(log, "b"), cont(), mark(log, "never")})}));
    EXPECT_EQ(log, (std::vector<std::string>{"i", "c", "b", "s", "c", "b", "s", "c"}));
}

TEST_F(FlowTest, ForWithoutHeaderRunsUntilBreakOrReturn) {
    int passes = 0;
    ExprRef counting = probe([&](ZLS_Content&) {
        ++passes;
        return ValueRef();
    });
    EXPECT_FALSE(run(loop<ZLS_Expression_LoopFor>(
        {ExprRef(), ExprRef(), ExprRef(), block({counting, ifElse(after(5), brk())})})));
    EXPECT_EQ(passes, 5);
    ValueRef r = run(loop<ZLS_Expression_LoopFor>(
        {ExprRef(), ExprRef(), ExprRef(), block({ifElse(after(3), ret(lit(9)))})}));
    EXPECT_EQ(r->breakBlock, kBlockReturn);
    EXPECT_EQ(r->value.asInt32(), 9);
}

TEST_F(FlowTest, ForInitialiserLivesInTheLoopScope) {
    std::vector<std::string> log;
    ExprRef tree = loop<ZLS_Expression_LoopFor>(
        {define(intType(), u"i", lit(0)), countdown(log, 1), ExprRef(), block()});
    run(block({tree, tree, define(intType(), u"i", lit(1))}));
}

// A return inside a while inside a for ends both, with the value.
TEST_F(FlowTest, ReturnEndsNestedLoops) {
    std::vector<std::string> log;
    ExprRef inner = loop<ZLS_Expression_LoopWhile>(
        {countdown(log, 9), block({mark(log, "w"), ret(lit(42)), mark(log, "never")})});
    ExprRef outer = loop<ZLS_Expression_LoopFor>(
        {ExprRef(), countdown(log, 9), mark(log, "step"), block({inner, mark(log, "never")})});
    ValueRef r = run(block({outer, mark(log, "after for")}));
    EXPECT_EQ(r->breakBlock, kBlockReturn);
    EXPECT_EQ(r->value.asInt32(), 42);
    EXPECT_EQ(log, (std::vector<std::string>{"c", "c", "w"}));
}

TEST_F(FlowTest, BreakEndsOnlyTheInnerLoop) {
    std::vector<std::string> log;
    ExprRef inner = loop<ZLS_Expression_LoopWhile>({countdown(log, 9), brk()});
    EXPECT_FALSE(run(loop<ZLS_Expression_LoopWhile>(
        {countdown(log, 2), block({inner, mark(log, "after inner")})})));
    EXPECT_EQ(log,
              (std::vector<std::string>{"c", "c", "after inner", "c", "c", "after inner", "c"}));
}

// Only a definition puts a name in a scope: a lone definition as a part
// gets a scope of its own, a block opens its own at its first definition,
// and any other part runs in the scope it is in.
TEST_F(FlowTest, APartOpensAScopeOnlyForADefinition) {
    content->DepthAdd();
    std::vector<std::size_t> depths;
    auto depth = [&] {
        return probe([&](ZLS_Content&) {
            depths.push_back(openBlocks());
            return ValueRef();
        });
    };
    run(ifElse(lit(true), depth()));
    run(ifElse(lit(true), block({depth()})));
    run(ifElse(lit(false), ExprRef(), depth()));
    run(ifElse(lit(true), block({depth(), define(intType(), u"a", lit(1)), depth()})));
    std::vector<std::string> log;
    run(loop<ZLS_Expression_LoopWhile>(
        {countdown(log, 1), block({define(intType(), u"b", lit(1)), depth()})}));
    EXPECT_EQ(depths, (std::vector<std::size_t>{1, 1, 1, 1, 2, 3}));
    EXPECT_EQ(variable(u"a"), nullptr);
    EXPECT_EQ(variable(u"b"), nullptr);
    // A bare definition as a loop body ends with each pass, in every loop.
    ExprRef defineOnly = define(intType(), u"x", lit(1));
    auto items = List::make(*types::scalar(Kind::Int32));
    for (std::int32_t i : {1, 2, 3}) items->add(Var(i));
    const ExprRef loops[] = {
        loop<ZLS_Expression_LoopWhile>({countdown(log, 3), defineOnly}),
        loop<ZLS_Expression_LoopDowhile>({defineOnly, countdown(log, 2)}),
        loop<ZLS_Expression_LoopFor>({ExprRef(), countdown(log, 3), mark(log, "s"), defineOnly}),
        forEach(varType(), u"v", object(Var(items)), defineOnly),
    };
    for (const ExprRef& l : loops) run(l);
    run(ifElse(lit(true), defineOnly));
    EXPECT_EQ(variable(u"x"), nullptr);
    EXPECT_EQ(openBlocks(), 1u);
}

// ---- foreach ---------------------------------------------------------------------

// What a foreach body saw of its loop variable on each step.
struct Seen {
    std::vector<const ZLType*> types;
    std::vector<std::string> texts;
    std::vector<const Value*> records;
    std::vector<Var> values;
};
ExprRef watch(Seen& seen, std::u16string_view name) {
    return probe([&seen, id = Ident::of(name)](ZLS_Content& c) {
        Value* v = c.FindVariable(id);
        seen.types.push_back(v->type);
        seen.texts.push_back(v->value.isNone() ? "none" : reflect::textOf(v->value)->toUtf8());
        seen.records.push_back(v);
        seen.values.push_back(v->value);
        return ValueRef();
    });
}

TEST_F(FlowTest, ForEachOverAListOfIntsTypesAVarVariable) {
    auto list = List::make(*types::scalar(Kind::Int32));
    for (std::int32_t i : {3, 4, 5}) list->add(Var(i));
    Seen seen;
    run(forEach(varType(), u"x", object(Var(list)), watch(seen, u"x")));
    EXPECT_EQ(seen.texts, (std::vector<std::string>{"3", "4", "5"}));
    EXPECT_EQ(seen.types, (std::vector<const ZLType*>(3, intType())));
    // One record for the whole loop, gone after it.
    EXPECT_EQ(seen.records[0], seen.records[2]);
    EXPECT_EQ(variable(u"x"), nullptr);
}

TEST_F(FlowTest, ForEachKeepsTheFirstTypeAndDoesNotConvert) {
    auto items = List::makeArrayList();
    items->add(Var());
    items->add(Var(std::int32_t{1}));
    items->add(Var(String::make(u"two")));
    Seen seen;
    run(forEach(varType(), u"x", object(Var(items)), watch(seen, u"x")));
    EXPECT_EQ(seen.types, (std::vector<const ZLType*>{varType(), intType(), intType()}));
    EXPECT_EQ(seen.texts, (std::vector<std::string>{"none", "1", "two"}));
    // A declared type is not converted to either.
    Seen declared;
    run(forEach(doubleType(), u"d", object(Var(items)), watch(declared, u"d")));
    EXPECT_EQ(declared.texts, (std::vector<std::string>{"none", "1", "two"}));
    EXPECT_TRUE(asked.empty());
}

TEST_F(FlowTest, ForEachOverArrayHashtableAndString) {
    auto array = Array::make(*types::scalar(Kind::Int32), 2);
    array->set(0, Var(std::int32_t{7}));
    array->set(1, Var(std::int32_t{8}));
    Seen a;
    run(forEach(varType(), u"x", object(Var(array)), watch(a, u"x")));
    EXPECT_EQ(a.texts, (std::vector<std::string>{"7", "8"}));

    auto table = Dictionary::makeHashtable();
    table->set(Var(String::make(u"k")), Var(std::int32_t{1}));
    Seen pairs;
    run(forEach(varType(), u"e", object(Var(table)), watch(pairs, u"e")));
    ASSERT_EQ(pairs.types.size(), 1u);
    EXPECT_EQ(pairs.types[0], ZLType::From(KeyValue::dictionaryEntryType()));
    const auto* entry = pairs.values[0].as<KeyValue>();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(reflect::textOf(entry->key())->toUtf8(), "k");
    EXPECT_EQ(entry->value().asInt32(), 1);

    Seen chars;
    run(forEach(varType(), u"ch", text(u"ab"), watch(chars, u"ch")));
    EXPECT_EQ(chars.texts, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(chars.types, (std::vector<const ZLType*>(2, charType())));
}

TEST_F(FlowTest, ForEachPassesBreakAndReturn) {
    auto list = List::make(*types::scalar(Kind::Int32));
    for (std::int32_t i : {1, 2, 3}) list->add(Var(i));
    Seen seen;
    EXPECT_FALSE(run(forEach(varType(), u"x", object(Var(list)),
                             block({watch(seen, u"x"), ifElse(after(2), brk())}))));
    EXPECT_EQ(seen.texts.size(), 2u);
    ValueRef r = run(forEach(varType(), u"x", object(Var(list)), ret(get(u"x"))));
    EXPECT_EQ(r->breakBlock, kBlockReturn);
    EXPECT_EQ(r->value.asInt32(), 1);
}

TEST_F(FlowTest, ForEachOverNothingEnumerableIsANullReference) {
    auto instance = make<SInstance>();
    const ExprRef collections[] = {null(), lit(5), object(Var(instance)),
                                   probe([](ZLS_Content&) { return ValueRef(); })};
    for (const ExprRef& c : collections) {
        content = make<ZLS_Content>(env, true);
        errorOf([&] { forEach(varType(), u"x", c, block())->ComputeValue(*content); },
                ErrorKind::NullReference);
    }
}

TEST_F(FlowTest, ForEachOverAListChangedInTheBodyFails) {
    auto list = List::make(*types::scalar(Kind::Int32));
    list->add(Var(std::int32_t{1}));
    ExprRef grow = probe([list](ZLS_Content&) {
        list->add(Var(std::int32_t{2}));
        return ValueRef();
    });
    errorOf([&] { forEach(varType(), u"x", object(Var(list)), grow)->ComputeValue(*content); },
            ErrorKind::InvalidOperation);
}

// ---- throw -------------------------------------------------------------------------

// The exception a tree throws.
Ref<Exception> thrownBy(const ExprRef& tree, ZLS_Content& c) {
    try {
        tree->ComputeValue(c);
    } catch (const HostError& e) {
        return e.exception();
    }
    ADD_FAILURE() << "nothing thrown";
    return {};
}

TEST_F(FlowTest, ThrowGivesTheObjectOrTheRecordsText) {
    auto ex = Exception::make(ErrorKind::Format, u"bad");
    EXPECT_EQ(thrownBy(throwing(object(Var(ex))), *content).get(), ex.get());
    content = make<ZLS_Content>(env, true);
    Ref<Exception> s = thrownBy(throwing(text(u"abc")), *content);
    EXPECT_EQ(&s->hostType(), &Exception::typeOf(ErrorKind::Exception));
    EXPECT_EQ(s->message()->toUtf8(), "<System.String>abc");
    content = make<ZLS_Content>(env, true);
    EXPECT_EQ(thrownBy(throwing(null()), *content)->message()->toUtf8(), "<null>");
    // Without a child: the child list's own error.
    content = make<ZLS_Content>(env, true);
    errorOf([&] { node<ZLS_Expression_Throw>()->ComputeValue(*content); },
            ErrorKind::ArgumentOutOfRange);
}

// ---- try ---------------------------------------------------------------------------

TEST_F(FlowTest, TryPassesTheBodysResult) {
    ValueRef r =
        run(block({tryCatch(block({ret(lit(1))}), {{ErrorKind::Exception, u"e", ret(lit(2))}})}));
    EXPECT_EQ(r->breakBlock, kBlockReturn);
    EXPECT_EQ(r->value.asInt32(), 1);
    r = run(block({tryCatch(block({throwing(error(ErrorKind::Format)), ret(lit(1))}),
                            {{ErrorKind::Exception, u"e", block({ret(lit(2))})}})}));
    EXPECT_EQ(r->breakBlock, kBlockReturn);
    EXPECT_EQ(r->value.asInt32(), 2);
    // An empty catch body yields none.
    EXPECT_FALSE(run(
        block({tryCatch(throwing(error(ErrorKind::Format)), {{ErrorKind::Format, u"e", {}}})})));
}

TEST_F(FlowTest, CatchMatchesTheKindAndItsBases) {
    struct Case {
        ErrorKind thrown;
        ErrorKind caught;
        bool matches;
    } cases[] = {
        {ErrorKind::Format, ErrorKind::Format, true},
        {ErrorKind::ArgumentNull, ErrorKind::Argument, true},
        {ErrorKind::ArgumentNull, ErrorKind::SystemException, true},
        {ErrorKind::DivideByZero, ErrorKind::Arithmetic, true},
        {ErrorKind::MissingMethod, ErrorKind::MemberAccess, true},
        {ErrorKind::NullReference, ErrorKind::Exception, true},
        {ErrorKind::Argument, ErrorKind::ArgumentNull, false},
        {ErrorKind::InvalidCast, ErrorKind::Format, false},
        {ErrorKind::Target, ErrorKind::SystemException, false},
    };
    for (const Case& c : cases) {
        content = make<ZLS_Content>(env, true);
        content->DepthAdd();
        Ref<Exception> held;
        ExprRef keep = probe([&](ZLS_Content& cc) {
            held = Ref<Exception>(cc.FindVariable(Ident::of(u"e"))->value.as<Exception>());
            return ValueRef();
        });
        ExprRef tree = tryCatch(throwing(error(c.thrown)), {{c.caught, u"e", keep}});
        if (c.matches) {
            run(tree);
            ASSERT_TRUE(held);
            EXPECT_EQ(&held->hostType(), &Exception::typeOf(c.thrown));
        } else {
            errorOf([&] { tree->ComputeValue(*content); }, c.thrown);
            EXPECT_FALSE(held);
        }
    }
}

TEST_F(FlowTest, FirstMatchingClauseWins) {
    std::vector<std::string> log;
    run(block({tryCatch(throwing(error(ErrorKind::ArgumentNull)),
                        {{ErrorKind::Format, u"a", mark(log, "format")},
                         {ErrorKind::Argument, u"b", mark(log, "argument")},
                         {ErrorKind::ArgumentNull, u"c", mark(log, "null")}})}));
    EXPECT_EQ(log, std::vector<std::string>{"argument"});
}

// An unmatched exception goes on unchanged to an outer try; the inner try
// stays on the stack until the outer one unwinds it.
TEST_F(FlowTest, UnmatchedExceptionPassesToTheOuterTry) {
    auto ex = Exception::make(ErrorKind::InvalidCast, u"cast");
    ExprRef inner = tryCatch(block({throwing(object(Var(ex)))}), {{ErrorKind::Format, u"e", {}}});
    ExprRef tree = block({inner});  // held: the stack keeps plain pointers
    EXPECT_EQ(thrownBy(tree, *content).get(), ex.get());
    EXPECT_EQ(stackTexts(*content),
              (std::vector<std::string>{"Block|", "Try|", "Block|", "throw|"}));

    content = make<ZLS_Content>(env, true);
    Ref<Exception> held;
    ExprRef keep = probe([&](ZLS_Content& c) {
        held = Ref<Exception>(c.FindVariable(Ident::of(u"outer"))->value.as<Exception>());
        return ValueRef();
    });
    run(block({tryCatch(block({inner}), {{ErrorKind::InvalidCast, u"outer", keep}})}));
    EXPECT_EQ(held.get(), ex.get());
}

// The catch body runs only after the failed body's scopes and stack entries
// are unwound to where the try began.
TEST_F(FlowTest, CatchRunsInTheScopesTheTryBeganIn) {
    std::vector<std::string> seenStack;
    std::size_t blocksInCatch = 0;
    ExprRef inspect = probe([&](ZLS_Content& c) {
        seenStack = stackTexts(c);
        blocksInCatch = c.Record().blocks;
        EXPECT_EQ(c.FindVariable(Ident::of(u"x")), nullptr);
        return ValueRef();
    });
    ExprRef failing =
        block({define(intType(), u"x", lit(1)),
               block({define(intType(), u"y", lit(2)), throwing(error(ErrorKind::Format))})});
    // The catch body defines the failed body's names again.
    ExprRef handler = block({define(intType(), u"w", lit(0)), inspect,
                             define(intType(), u"x", lit(3)), define(intType(), u"y", lit(4))});
    run(block({define(intType(), u"z", lit(0)),
               tryCatch(failing, {{ErrorKind::Exception, u"e", handler}})}));
    // Nothing of the failed body's path is left: only the probe runs.
    EXPECT_EQ(seenStack, (std::vector<std::string>{"Probe|"}));
    // The enclosing block, the catch scope and the handler block.
    EXPECT_EQ(blocksInCatch, 3u);
}

TEST_F(FlowTest, CatchVariableEndsWithTheCatch) {
    content->DepthAdd();
    ExprRef tree =
        tryCatch(throwing(error(ErrorKind::Format)), {{ErrorKind::Format, u"e", block()}});
    run(tree);
    run(tree);
    EXPECT_EQ(variable(u"e"), nullptr);
    EXPECT_EQ(openBlocks(), 1u);
}

// A function or lambda body that is one try runs it with no block open: the
// try catches there, unwinds to none and can run again.
TEST_F(FlowTest, TryWithNoBlockOpenCatchesAndUnwinds) {
    std::vector<std::string> log;
    ExprRef tree =
        tryCatch(block({define(intType(), u"x", lit(1)), throwing(error(ErrorKind::Format))}),
                 {{ErrorKind::Format, u"e", mark(log, "caught")}});
    ASSERT_EQ(openBlocks(), 0u);
    run(tree);
    run(tree);
    EXPECT_EQ(log, (std::vector<std::string>{"caught", "caught"}));
    EXPECT_EQ(openBlocks(), 0u);
    EXPECT_EQ(variable(u"x"), nullptr);
    EXPECT_EQ(variable(u"e"), nullptr);
    // And a body that does not fail passes its result.
    EXPECT_EQ(run(tryCatch(ret(lit(7)), {{ErrorKind::Format, u"e", {}}}))->value.asInt32(), 7);
}

// A variable defined in a try body that throws, with the try in a loop, can
// be defined again on the next pass.
TEST_F(FlowTest, DefinitionInAFailedBodyCanBeRepeated) {
    std::vector<std::string> log;
    ExprRef body =
        tryCatch(block({define(intType(), u"x", lit(1)), throwing(error(ErrorKind::Format))}),
                 {{ErrorKind::Format, u"e", mark(log, "caught")}});
    run(block({loop<ZLS_Expression_LoopWhile>({countdown(log, 3), body})}));
    EXPECT_EQ(std::count(log.begin(), log.end(), "caught"), 3);
}

TEST_F(FlowTest, FailureInACatchBodyPassesOn) {
    auto second = Exception::make(ErrorKind::Overflow, u"second");
    ExprRef tree = tryCatch(throwing(error(ErrorKind::Format)),
                            {{ErrorKind::Format, u"e", throwing(object(Var(second)))}});
    EXPECT_EQ(thrownBy(block({tree}), *content).get(), second.get());
}

// Only host exceptions are caught: anything else passes the try untouched.
TEST_F(FlowTest, NonHostExceptionsPassTheTry) {
    ExprRef fails = probe([](ZLS_Content&) -> ValueRef { throw std::bad_alloc(); });
    std::vector<std::string> log;
    ExprRef tree = tryCatch(fails, {{ErrorKind::Exception, u"e", mark(log, "caught")}});
    EXPECT_THROW(block({tree})->ComputeValue(*content), std::bad_alloc);
    EXPECT_TRUE(log.empty());
}

// ---- unwinding over many caught failures --------------------------------------------

// A script class whose static function "fail" defines a variable and throws,
// and whose "guarded" catches a failure of "fail" itself.
class NestedCallTest : public TreeTest {
protected:
    NestedCallTest() {
        addFunction(u"fail",
                    block({define(intType(), u"z", lit(1)), throwing(error(ErrorKind::Format))}));
        addFunction(u"guarded",
                    block({tryCatch(block({call(u"fail")}), {{ErrorKind::Format, u"e", block()}}),
                           throwing(error(ErrorKind::InvalidCast))}));
        klass->NewStatic(*env);
    }
    void addFunction(std::u16string_view name, ExprRef body) {
        SType::Function f;
        f.bStatic = true;
        f.expr_runtime = std::move(body);
        klass->functions.set(name, std::move(f));
    }
    // A static call of the class's function `name`, as a call node would make it.
    ExprRef call(std::u16string name) {
        return probe(
            [this, name](ZLS_Content& c) { return klass->StaticCall(c, name, {}, nullptr); });
    }

    Ref<SType> klass = make<SType>(u"Helper", u"", u"", false);
};

TEST_F(NestedCallTest, ManyCaughtFailuresLeaveTheStacksAsTheyWere) {
    for (bool debug : {true, false}) {
        content = make<ZLS_Content>(env, debug);
        int passes = 0;
        std::vector<std::size_t> depths;
        ExprRef measure = probe([&](ZLS_Content& c) {
            ++passes;
            depths.push_back(c.stackExpr().size() * 1000 + c.stackContent().size() * 100 +
                             c.Record().blocks);
            return ValueRef();
        });
        ExprRef body = block({
            measure,
            tryCatch(block({define(intType(), u"x", lit(1)), throwing(error(ErrorKind::Format))}),
                     {{ErrorKind::Format, u"e", block({define(intType(), u"x", lit(2))})}}),
            tryCatch(block({call(u"fail")}), {{ErrorKind::Format, u"e", block()}}),
            tryCatch(block({call(u"guarded")}), {{ErrorKind::InvalidCast, u"e", block()}}),
        });
        std::vector<std::string> log;
        run(block({loop<ZLS_Expression_LoopWhile>({countdown(log, 10000), body})}));
        EXPECT_EQ(passes, 10000);
        EXPECT_EQ(std::count(depths.begin(), depths.end(), depths.front()), 10000) << debug;
        EXPECT_EQ(content->stackContent().size(), 0u);
    }
}

// A return record keeps its code through the nested blocks of a function
// body; the call that receives it resets it.
TEST_F(NestedCallTest, CallResetsTheReturnCode) {
    addFunction(u"seven", block({block({block({ret(lit(7))}), lit(0)})}));
    ValueRef r = run(call(u"seven"));
    EXPECT_EQ(r->value.asInt32(), 7);
    EXPECT_EQ(r->breakBlock, kBlockNormal);
}

// An uncaught failure in a nested call leaves its content on the caller's
// stack, so the dump shows the path into the call.
TEST_F(NestedCallTest, UncaughtFailureLeavesTheNestedContent) {
    ExprRef tree = block({call(u"fail")});
    EXPECT_THROW(tree->ComputeValue(*content), HostError);
    ASSERT_EQ(content->stackContent().size(), 1u);
    EXPECT_EQ(stackTexts(*content->stackContent()[0]),
              (std::vector<std::string>{"Block|", "throw|"}));
    EXPECT_NE(utf8(content->Dump()).find("V:z=<System.Int32>1"), std::string::npos);
}

}  // namespace
}  // namespace zoka::test
