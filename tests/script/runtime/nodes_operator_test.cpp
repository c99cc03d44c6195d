// The operator nodes over the real numeric and built-in types: arithmetic,
// and/or, comparisons, the conditional operator, negations, steps, compound
// assignment with its write-back places, type tests, casts and `as`.

#include "script/runtime/detail/form_state.h"
#include "script/runtime/record_count.h"
#include "tests/script/runtime/call_trees.h"
#include "tests/script/runtime/operator_trees.h"

namespace zoka::test {
namespace {

using U = NumericTypeUtils;

const ZLType* intT() {
    return numberType(U::T_Int);
}
const ZLType* byteT() {
    return numberType(U::T_Byte);
}
const ZLType* doubleT() {
    return numberType(U::T_Double);
}

using NodesOperatorTest = OperatorTest;

enum class Shade : std::int32_t { Light = 1, Dark = 2 };
const HostType& hostEnumType(Shade) {
    static const HostType type = describe<Shade>(u"Test", u"Shade", [](TypeBuilder<Shade>& b) {
        b.value(u"Light", Shade::Light).value(u"Dark", Shade::Dark);
    });
    return type;
}

TEST_F(NodesOperatorTest, DebugTexts) {
    struct Case {
        ExprRef node;
        const char* text;
    } cases[] = {
        {math(u'%', lit(1), lit(2)), "Math2Value|a%b"},
        {andOr(u'|', lit(true), lit(false)), "Math2ValueAndOr|a|b"},
        {logic(logictoken::less_equal, lit(1), lit(2)), "Math2ValueLogic|aless_equalb"},
        {logic(logictoken::not_equal, lit(1), lit(2)), "Math2ValueLogic|anot_equalb"},
        {conditional(lit(true), lit(1), lit(2)), "Math3Value|a?b:c"},
        {notOf(lit(true)), "(!)|"},
        {minus(lit(1)), "(-)|"},
        {step(u"i", u'-'), "MathSelfOp|i-"},
        {compound(u'*', get(u"i"), lit(2)), "MathSelfOp|*"},
        {isOf(lit(1), intT()), "convert<Int32>"},
        {castTo(doubleT(), lit(1)), "convert<Double>"},
        {asOf(lit(1), objectType()), "convert<Object>"},
    };
    for (const Case& c : cases) EXPECT_EQ(utf8(c.node->ToString()), c.text);
    EXPECT_EQ(step(u"i")->listParam(), nullptr);
    EXPECT_NE(compound(u'+', get(u"i"), lit(1))->listParam(), nullptr);
}

// ---- Arithmetic and negation ----------------------------------------------------------

TEST_F(NodesOperatorTest, ArithmeticRecordsCarryTheReportedResultType) {
    ValueRef r = run(math(u'+', num(Var(std::uint8_t{200})), num(Var(std::uint8_t{100}))));
    EXPECT_EQ(r->type, intT());
    EXPECT_EQ(encode(r->value), "Int32:300");
    r = run(math(u'+', lit(1), text(u"a")));
    EXPECT_EQ(r->type, ZLType::From(types::string()));
    EXPECT_EQ(encode(r->value), "string:1a");
    EXPECT_EQ(failure(math(u'+', lit(2147483647), lit(1))), "NullReferenceException");
}

// One node met with operands of other types on later evaluations answers
// for the types it meets then, not for the first ones.
TEST_F(NodesOperatorTest, OperatorsFollowTheirOperandsTypesFromOneEvaluationToTheNext) {
    struct Case {
        const ZLType* xType;
        Var x;
        const ZLType* yType;
        Var y;
        std::string product;
        std::string less;
    } cases[] = {
        {intT(), Var(6), intT(), Var(7), "Int32:42", "True"},
        {intT(), Var(6), doubleT(), Var(0.5), encode(Var(3.0)), "False"},
        {doubleT(), Var(0.1), intT(), Var(3), encode(Var(0.3)), "True"},
        {numberType(U::T_Long), Var(std::int64_t{1} << 40), intT(), Var(4), "Int64:4398046511104",
         "False"},
        {byteT(), Var(std::uint8_t{200}), byteT(), Var(std::uint8_t{2}), "Int32:400", "False"},
        {intT(), Var(6), ZLType::From(types::string()), Var(String::make(u"a")), "!", "!"},
        {intT(), Var(6), intT(), Var(7), "Int32:42", "True"},
    };
    ExprRef product = math(u'*', get(u"x"), get(u"y"));
    ExprRef less = logic(logictoken::less, get(u"x"), get(u"y"));
    for (const Case& c : cases) {
        auto scope = make<ZLS_Content>(env, true);
        scope->DefineAndSet(Ident::of(u"x"), c.xType, c.x);
        scope->DefineAndSet(Ident::of(u"y"), c.yType, c.y);
        auto outcome = [&](const ExprRef& tree) -> std::string {
            try {
                return encode(tree->ComputeValue(*scope)->value);
            } catch (const HostError&) {
                return "!";
            }
        };
        EXPECT_EQ(outcome(product), c.product) << encode(c.x) << " * " << encode(c.y);
        EXPECT_EQ(outcome(less), c.less) << encode(c.x) << " < " << encode(c.y);
    }
}

// Numeric operators read constant operands in place: evaluating x + 5 or
// x < 5 makes only the result's record, and leaves the constant as it was.
TEST_F(NodesOperatorTest, NumericOperatorsMakeNoRecordsOfTheirConstants) {
    defineVar(u"x", intT(), Var(2));
    ExprRef five = lit(5);
    ExprRef trees[] = {math(u'+', get(u"x"), five), logic(logictoken::less, get(u"x"), five),
                       math(u'-', five, get(u"x")), compound(u'+', get(u"x"), five)};
    const std::uint64_t expected[] = {1, 1, 1, 0};
    for (std::size_t i = 0; i < std::size(trees); ++i) {
        RecordCounter counter;
        run(trees[i]);
        EXPECT_EQ(counter.count(), expected[i]) << utf8(trees[i]->ToString());
    }
    EXPECT_EQ(encode(variable(u"x").value), "Int32:7");
    EXPECT_EQ(value(five), "Int32:5");
}

// Arithmetic inside an operator reads in place too: x * y + 1 makes only the
// result's record, sum += x * y and x * y < 10 none of their own (the
// comparison's record is its result).
TEST_F(NodesOperatorTest, NestedArithmeticMakesNoRecords) {
    defineVar(u"x", intT(), Var(3));
    defineVar(u"y", intT(), Var(4));
    defineVar(u"sum", numberType(U::T_Long), Var(std::int64_t{0}));
    ExprRef product = math(u'*', get(u"x"), get(u"y"));
    ExprRef trees[] = {math(u'+', product, lit(1)), compound(u'+', get(u"sum"), product),
                       logic(logictoken::less, product, lit(10))};
    const std::uint64_t expected[] = {1, 0, 1};
    const char* values[] = {"Int32:13", "no record", "False"};
    for (std::size_t i = 0; i < std::size(trees); ++i) {
        RecordCounter counter;
        EXPECT_EQ(value(trees[i]), values[i]);
        EXPECT_EQ(counter.count(), expected[i]) << utf8(trees[i]->ToString());
    }
    EXPECT_EQ(encode(variable(u"sum").value), "Int64:12");
}

// Nested arithmetic that its fast path does not answer (an overflow, text)
// is evaluated as before: the same result or error, and a failure leaves the
// inner node on the debug stack above the outer one.
TEST_F(NodesOperatorTest, NestedArithmeticOffTheFastPathEvaluatesAsBefore) {
    defineVar(u"m", intT(), Var(std::numeric_limits<std::int32_t>::max()));
    defineVar(u"d", doubleT(), Var(0.1));
    ExprRef inner = math(u'+', get(u"m"), lit(1));
    ExprRef outer = math(u'*', inner, lit(2));
    auto scope = content->Clone();
    EXPECT_THROW(outer->ComputeValue(*scope), HostError);
    ASSERT_EQ(scope->stackExpr().size(), 2u);
    EXPECT_EQ(scope->stackExpr()[0], outer.get());
    EXPECT_EQ(scope->stackExpr()[1], inner.get());
    struct Case {
        ExprRef tree;
        std::string result;
    } cases[] = {
        {math(u'+', math(u'+', text(u"a"), lit(1)), lit(2)), "string:a12"},
        {math(u'*', math(u'*', get(u"d"), lit(3)), lit(1)), encode(Var(0.3))},
        {math(u'-', math(u'+', get(u"m"), lit(0)), lit(1)), "Int32:2147483646"},
        {logic(logictoken::more, math(u'*', get(u"m"), lit(2)), lit(1)), "!"},
    };
    // One nested node met with text, then with a number, then text again.
    ExprRef twice = math(u'*', math(u'+', get(u"v"), lit(1)), lit(2));
    const std::pair<Var, std::string> passes[] = {
        {Var(String::make(u"a")), "!"}, {Var(20), "Int32:42"}, {Var(String::make(u"b")), "!"}};
    for (const auto& [v, expected] : passes) {
        auto scope = make<ZLS_Content>(env, true);
        scope->DefineAndSet(Ident::of(u"v"), ZLType::From(*v.runtimeType()), v);
        std::string got;
        try {
            got = encode(twice->ComputeValue(*scope)->value);
        } catch (const HostError&) {
            got = "!";
        }
        EXPECT_EQ(got, expected) << encode(v);
    }
    for (const Case& c : cases) {
        std::string got;
        try {
            got = value(c.tree);
        } catch (const HostError&) {
            got = "!";
            content = content->Clone();  // the failure left the stack as it was
        }
        EXPECT_EQ(got, c.result) << utf8(c.tree->ToString());
    }
}

// A type that is no numeric type gets the constant right operand as a record
// of its own on every evaluation, as evaluating the constant gives it: one it
// may keep and write into without changing the constant or another record.
class KeepingType final : public IZLS_Type {
public:
    explicit KeepingType(const ZLType* handle) : handle_(handle) {}

    const std::u16string& keyword() const override { return keyword_; }
    const std::u16string& _namespace() const override { return keyword_; }
    const ZLType* type() const override { return handle_; }
    Var DefValue() override { return {}; }
    Ref<IZLS_Value> MakeValue(const Var&) override { throwError(ErrorKind::NotImplemented); }
    Var ConvertTo(ZLS_Content&, const Var& src, const ZLType*) override { return src; }
    Var Math2Value(ZLS_Content&, char16_t, const Var& left, const Value& right,
                   const ZLType*& returntype) override {
        kept.push_back(ValueRef(const_cast<Value*>(&right)));
        returntype = handle_;
        return left;
    }
    bool MathLogic(ZLS_Content&, logictoken, const Var&, const Value& right) override {
        kept.push_back(ValueRef(const_cast<Value*>(&right)));
        return true;
    }
    IZLS_TypeFunction* function() override { return nullptr; }

    std::vector<ValueRef> kept;

private:
    const ZLType* handle_;
    std::u16string keyword_ = u"keeping";
};

TEST_F(NodesOperatorTest, OtherTypesGetANewRecordOfAConstantOnEveryEvaluation) {
    auto keeping = make<KeepingType>(intT());
    env->RegType(keeping);
    defineVar(u"x", intT(), Var(2));
    ExprRef five = lit(5);
    ExprRef sum = math(u'+', get(u"x"), five);
    ExprRef less = logic(logictoken::less, get(u"x"), five);
    // The registered type answers, not the numeric fast path.
    EXPECT_EQ(value(sum), "Int32:2");
    EXPECT_EQ(value(less), "True");
    EXPECT_EQ(value(sum), "Int32:2");
    ASSERT_EQ(keeping->kept.size(), 3u);
    EXPECT_NE(keeping->kept[0], keeping->kept[2]);
    keeping->kept[0]->value = Var(99);
    EXPECT_EQ(encode(keeping->kept[1]->value), "Int32:5");
    EXPECT_EQ(encode(keeping->kept[2]->value), "Int32:5");
    EXPECT_EQ(value(five), "Int32:5");
}

// A failure inside an operator leaves the operator on the debug stack and
// nothing of its constant operand, as when the constant was evaluated.
TEST_F(NodesOperatorTest, AFailingOperatorLeavesItselfOnTheStack) {
    defineVar(u"m", intT(), Var(std::numeric_limits<std::int32_t>::max()));
    ExprRef sum = math(u'+', get(u"m"), lit(1));
    auto scope = content->Clone();
    EXPECT_THROW(sum->ComputeValue(*scope), HostError);
    ASSERT_EQ(scope->stackExpr().size(), 1u);
    EXPECT_EQ(scope->stackExpr()[0], sum.get());
}

TEST_F(NodesOperatorTest, NegationLeavesTheVariableAndKeepsTheType) {
    defineVar(u"x", intT(), Var(5));
    ValueRef r = run(minus(get(u"x")));
    EXPECT_EQ(r->type, intT());
    EXPECT_EQ(encode(r->value), "Int32:-5");
    EXPECT_EQ(encode(variable(u"x").value), "Int32:5");
    EXPECT_EQ(value(minus(lit(2.5))), encode(Var(-2.5)));
    // The int minimum has no negation: an error, not a wrapped value.
    EXPECT_EQ(failure(minus(num(Var(std::numeric_limits<std::int32_t>::min())))),
              "NullReferenceException");
}

// ---- Logic ------------------------------------------------------------------------------

TEST_F(NodesOperatorTest, BoolEqualityIsDecidedHereAndOrderingRefused) {
    EXPECT_EQ(value(logic(logictoken::equal, lit(true), lit(true))), "True");
    EXPECT_EQ(value(logic(logictoken::not_equal, lit(false), lit(true))), "True");
    EXPECT_EQ(value(logic(logictoken::equal, lit(false), lit(true))), "False");
    EXPECT_EQ(message(logic(logictoken::less, lit(true), lit(false))), "bool 不支持此运算符");
    // A bool against an int goes to the bool type, which refuses it; the
    // other way round the numeric fall-back says unequal.
    EXPECT_EQ(failure(logic(logictoken::equal, lit(true), lit(1))), "NotImplementedException");
    EXPECT_EQ(value(logic(logictoken::equal, lit(1), lit(true))), "False");
    // A bool variable without a value is no truth value.
    defineVar(u"b", boolType(), Var());
    EXPECT_EQ(failure(logic(logictoken::equal, get(u"b"), lit(true))), "NullReferenceException");
}

TEST_F(NodesOperatorTest, TypelessSidesCompareByIdentity) {
    defineVar(u"x", intT(), Var());
    defineVar(u"s", ZLType::From(types::string()), Var(String::make(u"a")));
    EXPECT_EQ(value(logic(logictoken::equal, get(u"x"), null())), "True");
    EXPECT_EQ(value(logic(logictoken::not_equal, get(u"s"), null())), "True");
    EXPECT_EQ(value(logic(logictoken::equal, null(), null())), "True");
    // Equal but distinct objects, both typeless: unequal; the same: equal.
    Ref<String> one = String::make(u"t"), other = String::make(u"t");
    EXPECT_EQ(value(logic(logictoken::equal, typed(nullptr, Var(one)), typed(nullptr, Var(other)))),
              "False");
    EXPECT_EQ(value(logic(logictoken::equal, typed(nullptr, Var(one)), typed(nullptr, Var(one)))),
              "True");
    // Ordering against a typeless side leaves the record without a value.
    ValueRef r = run(logic(logictoken::less, lit(1), null()));
    EXPECT_EQ(r->type, boolType());
    EXPECT_TRUE(r->value.isNone());
}

TEST_F(NodesOperatorTest, AndOrShortCircuit) {
    std::vector<std::string> log;
    auto right = [&log](bool b) {
        return probe([&log, b](ZLS_Content&) {
            log.push_back("right");
            return boolRecord(b);
        });
    };
    EXPECT_EQ(value(andOr(u'&', lit(false), right(true))), "False");
    EXPECT_EQ(value(andOr(u'|', lit(true), right(false))), "True");
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(value(andOr(u'&', lit(true), right(false))), "False");
    EXPECT_EQ(value(andOr(u'|', lit(false), right(true))), "True");
    EXPECT_EQ(log.size(), 2u);
    // Operands are unboxed with a check.
    EXPECT_EQ(failure(andOr(u'&', lit(1), lit(true))), "InvalidCastException");
    EXPECT_EQ(failure(andOr(u'|', lit(false), null())), "NullReferenceException");
    EXPECT_EQ(failure(notOf(lit(2.0))), "InvalidCastException");
}

TEST_F(NodesOperatorTest, ConditionalEvaluatesOneBranchAndHandsItsRecordOn) {
    std::vector<std::string> log;
    defineVar(u"v", intT(), Var(7));
    ValueRef r = run(conditional(lit(true), get(u"v"), mark(log, "no")));
    EXPECT_EQ(r.get(), &variable(u"v"));
    EXPECT_EQ(run(conditional(lit(false), mark(log, "no"), mark(log, "yes"))), nullptr);
    EXPECT_EQ(log, std::vector<std::string>{"yes"});
    EXPECT_EQ(message(conditional(lit(1), lit(1), lit(2))), "三元表达式要求条件为bool型");
    EXPECT_EQ(message(conditional(null(), lit(1), lit(2))), "三元表达式要求条件为bool型");
}

TEST_F(NodesOperatorTest, NotKeepsTypeAndBlockCode) {
    ValueRef flagged = Value::make(boolType(), Var(true));
    flagged->breakBlock = kBlockBreak;
    ValueRef r = run(notOf(probe([flagged](ZLS_Content&) { return flagged; })));
    EXPECT_EQ(r->type, boolType());
    EXPECT_EQ(encode(r->value), "False");
    EXPECT_EQ(r->breakBlock, kBlockBreak);
    EXPECT_TRUE(flagged->value.asBool());
}

// ---- Steps ----------------------------------------------------------------------------------

TEST_F(NodesOperatorTest, PostfixStepYieldsTheValueBeforeTheStep) {
    defineVar(u"i", intT(), Var(5));
    ValueRef before = run(step(u"i"));
    EXPECT_EQ(encode(before->value), "Int32:5");
    EXPECT_EQ(before->type, intT());
    EXPECT_EQ(encode(variable(u"i").value), "Int32:6");
    // The yielded record is not the variable: a later step leaves it alone.
    EXPECT_NE(before.get(), &variable(u"i"));
    run(step(u"i", u'-'));
    run(step(u"i", u'-'));
    EXPECT_EQ(encode(before->value), "Int32:5");
    EXPECT_EQ(encode(variable(u"i").value), "Int32:4");
}

TEST_F(NodesOperatorTest, SteppedVariablesKeepTheirType) {
    struct Case {
        const ZLType* type;
        Var start;
        char16_t op;
        std::string after;
    } cases[] = {
        {byteT(), Var(std::uint8_t{7}), u'+', "Byte:8"},
        {numberType(U::T_Char), Var(u'a'), u'+', "Char:98"},
        {numberType(U::T_SByte), Var(std::int8_t{-128}), u'+', "SByte:-127"},
        {numberType(U::T_ULong), Var(std::uint64_t{1}), u'-', "UInt64:0"},
        {doubleT(), Var(0.5), u'+', encode(Var(1.5))},
        {numberType(U::T_Float), Var(2.0f), u'-', encode(Var(1.0f))},
    };
    for (const Case& c : cases) {
        auto scope = make<ZLS_Content>(env, true);
        scope->DefineAndSet(Ident::of(u"v"), c.type, c.start);
        step(u"v", c.op)->ComputeValue(*scope);
        const Value& v = *scope->FindVariable(Ident::of(u"v"));
        EXPECT_EQ(v.type, c.type);
        EXPECT_EQ(encode(v.value), c.after);
    }
}

TEST_F(NodesOperatorTest, AStepOutOfTheTypesRangeFailsAndLeavesTheVariable) {
    defineVar(u"b", byteT(), Var(std::uint8_t{255}));
    EXPECT_EQ(failure(step(u"b")), "OverflowException");
    EXPECT_EQ(encode(variable(u"b").value), "Byte:255");
    defineVar(u"m", intT(), Var(std::numeric_limits<std::int32_t>::max()));
    EXPECT_EQ(failure(step(u"m")), "NullReferenceException");
    EXPECT_EQ(message(step(u"nope")), "值nope没有定义过");
}

// ---- Compound assignment --------------------------------------------------------------------

TEST_F(NodesOperatorTest, CompoundAssignmentConvertsBackRoundingWherePlainAssignmentTruncates) {
    struct Case {
        std::int32_t start;
        const char* compound;
        const char* plain;
    } cases[] = {
        {3, "Int32:4", "Int32:3"}, {2, "Int32:2", "Int32:2"}, {-4, "Int32:-4", "Int32:-3"}};
    for (const Case& c : cases) {
        auto scope = make<ZLS_Content>(env, true);
        scope->DefineAndSet(Ident::of(u"x"), intT(), Var(c.start));
        scope->DefineAndSet(Ident::of(u"y"), intT(), Var(c.start));
        EXPECT_EQ(compound(u'+', get(u"x"), lit(0.5))->ComputeValue(*scope), nullptr);
        set(u"y", math(u'+', get(u"y"), lit(0.5)))->ComputeValue(*scope);
        EXPECT_EQ(encode(scope->FindVariable(Ident::of(u"x"))->value), c.compound) << c.start;
        EXPECT_EQ(encode(scope->FindVariable(Ident::of(u"y"))->value), c.plain) << c.start;
    }
}

TEST_F(NodesOperatorTest, CompoundAssignmentKeepsTheTargetsKind) {
    defineVar(u"b", byteT(), Var(std::uint8_t{250}));
    run(compound(u'+', get(u"b"), lit(5)));
    EXPECT_EQ(encode(variable(u"b").value), "Byte:255");
    EXPECT_EQ(failure(compound(u'+', get(u"b"), lit(1))), "OverflowException");
    EXPECT_EQ(encode(variable(u"b").value), "Byte:255");
    // The number's text joined with text that reads as the target's number
    // converts ("0" + "5" is 5); other text is no int.
    defineVar(u"n", intT(), Var(0));
    run(compound(u'+', get(u"n"), text(u"5")));
    EXPECT_EQ(encode(variable(u"n").value), "Int32:5");
    EXPECT_EQ(failure(compound(u'+', get(u"n"), text(u"x"))), "InvalidCastException");
    // A string target concatenates.
    defineVar(u"s", ZLType::From(types::string()), Var(String::make(u"a")));
    run(compound(u'+', get(u"s"), lit(1)));
    EXPECT_EQ(encode(variable(u"s").value), "string:a1");
}

class CompoundPlaceTest : public NodesOperatorTest {
protected:
    CompoundPlaceTest() {
        widget_->declare(u"f");
        env->RegType(widget_);
    }
    std::vector<std::string> hostLog;
    Ref<FakeHostType> widget_ = make<FakeHostType>(widgetHostType(u"Widget"), hostLog);
};

TEST_F(CompoundPlaceTest, AMemberTargetEvaluatesItsObjectOnceAndWritesBack) {
    Ref<Widget> w = widget_->widget();
    w->members[u"x"] = Value::make(intT(), Var(5));
    int evaluations = 0;
    ExprRef object = counted(evaluations, Value::make(widget_->type(), Var(w)));
    EXPECT_EQ(run(compound(u'*', member(object, u"x"), lit(3))), nullptr);
    EXPECT_EQ(evaluations, 1);
    EXPECT_EQ(encode(w->members[u"x"]->value), "Int32:15");
    EXPECT_EQ(hostLog,
              (std::vector<std::string>{"Widget:MemberValueGet x", "Widget:MemberValueSet x"}));
}

TEST_F(CompoundPlaceTest, AnIndexerTargetEvaluatesObjectAndKeyOnceAndWritesBack) {
    Ref<Widget> w = widget_->widget();
    w->items[2] = Var(10);
    int objects = 0, keys = 0;
    ExprRef object = counted(objects, Value::make(widget_->type(), Var(w)));
    ExprRef key = counted(keys, Value::make(intT(), Var(2)));
    run(compound(u'-', index(object, key), lit(4)));
    EXPECT_EQ(objects, 1);
    EXPECT_EQ(keys, 1);
    EXPECT_EQ(encode(w->items[2]), "Int32:6");
    EXPECT_EQ(hostLog, (std::vector<std::string>{"Widget:IndexGet 2", "Widget:IndexSet 2=6"}));
}

TEST_F(CompoundPlaceTest, AStaticTargetWritesBack) {
    widget_->statics[u"s"] = Value::make(byteT(), Var(std::uint8_t{1}));
    run(compound(u'+', staticFind(widget_, u"s"), lit(2)));
    EXPECT_EQ(encode(widget_->statics[u"s"]->value), "Byte:3");
}

// A compound assignment whose value runs code (a call, say) is never read in
// place: its value's record meets the target, an int or long pair combined
// inline and everything else on the target's type. Each case runs fresh and
// warm on one tree, over the fast types and over the decimal path alone, and
// the fast outcome must be the decimal path's and the outcome of the same
// value as a constant, which the in-place path takes.
class CompoundValueTest : public FastAndDecimalTest {
protected:
    // The value as a node that yields a new record of it on every evaluation.
    static ExprRef produced(const Typed& v) {
        return probe([v](ZLS_Content&) { return Value::make(v.type, v.value); });
    }
    // The target `t` after two evaluations of `t op= value` in `content`.
    static std::string twice(ZLS_Content& content, const ExprRef& tree) {
        return outcome(tree, content, u"t") + " / " + outcome(tree, content, u"t");
    }
};

TEST_F(CompoundValueTest, AValueThatRunsCodeCombinesAsTheDecimalPathAndAConstantDo) {
    const ZLType* longT = numberType(U::T_Long);
    const ZLType* stringT = ZLType::From(types::string());
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kLongMax = std::numeric_limits<std::int64_t>::max();
    struct Case {
        char16_t op;
        Typed target, value;
    } cases[] = {
        {u'+', {intT(), Var(5)}, {intT(), Var(3)}},
        {u'-', {intT(), Var(5)}, {intT(), Var(-7)}},
        {u'+', {intT(), Var(kMax)}, {intT(), Var(1)}},
        {u'-', {intT(), Var(kMin)}, {intT(), Var(1)}},
        {u'*', {intT(), Var(100000)}, {intT(), Var(100000)}},
        {u'/', {intT(), Var(7)}, {intT(), Var(0)}},
        {u'/', {intT(), Var(kMin)}, {intT(), Var(-1)}},
        {u'%', {intT(), Var(-7)}, {intT(), Var(3)}},
        {u'+', {longT, Var(std::int64_t{5})}, {intT(), Var(kMax)}},
        {u'*', {longT, Var(std::int64_t{3000000000})}, {intT(), Var(3)}},
        {u'+', {longT, Var(kLongMax)}, {longT, Var(std::int64_t{1})}},
        {u'+', {intT(), Var(5)}, {longT, Var(std::int64_t{1})}},
        {u'+', {doubleT(), Var(1.5)}, {intT(), Var(2)}},
        {u'+', {doubleT(), Var(0.1)}, {doubleT(), Var(0.2)}},
        {u'*', {intT(), Var(3)}, {doubleT(), Var(0.5)}},
        {u'+', {byteT(), Var(std::uint8_t{250})}, {intT(), Var(5)}},
        {u'+', {byteT(), Var(std::uint8_t{250})}, {intT(), Var(6)}},
        {u'+', {stringT, Var(String::make(u"a"))}, {intT(), Var(1)}},
        {u'+', {intT(), Var(5)}, {stringT, Var(String::make(u"x"))}},
        {u'+', {intT(), Var(5)}, {nullptr, Var()}},
    };
    for (ZLS_Content* content : {fast.get(), slow.get()})
        content->DefineAndSet(Ident::of(u"t"), intT(), Var(0));
    for (const Case& c : cases) {
        const std::string label = utf8(std::u16string(1, c.op)) + " " + encode(c.target.value) +
                                  " " + encode(c.value.value);
        std::string ran[3];
        int i = 0;
        for (ZLS_Content* content : {fast.get(), slow.get(), fast.get()}) {
            Value& t = *content->FindVariable(Ident::of(u"t"));
            t.type = c.target.type;
            t.value = c.target.value;
            const ExprRef value = i < 2 ? produced(c.value) : typed(c.value.type, c.value.value);
            ran[i++] = twice(*content, compound(c.op, get(u"t"), value));
        }
        EXPECT_EQ(ran[0], ran[1]) << label;
        EXPECT_EQ(ran[0], ran[2]) << label;
    }
}

TEST_F(CompoundValueTest, AWarmAssignmentMeetsATargetRetypedBetweenPasses) {
    const Typed one{intT(), Var(1)};
    for (ZLS_Content* content : {fast.get(), slow.get()})
        content->DefineAndSet(Ident::of(u"t"), intT(), Var(1));
    const ExprRef onFast = compound(u'+', get(u"t"), produced(one));
    const ExprRef onSlow = compound(u'+', get(u"t"), produced(one));
    const Typed retyped[] = {{doubleT(), Var(0.5)},
                             {numberType(U::T_Long), Var(std::int64_t{1} << 40)},
                             {byteT(), Var(std::uint8_t{255})},
                             {intT(), Var(7)}};
    for (const Typed& t : retyped) {
        setValue(u"t", t.type, t.value);
        const std::string f = twice(*fast, onFast);
        EXPECT_EQ(f, twice(*slow, onSlow)) << encode(t.value);
    }
    // Back to an int, the warm assignment goes on combining on the fast path.
    EXPECT_EQ(outcome(onFast, *fast, u"t"), "Int32:10 in Int32");
}

// A target the one-pass forms never answer for (a text) makes them give up;
// the warm assignment then goes straight to its in-place update, which must
// still meet every target and value as a fresh assignment and the decimal
// path do.
TEST_F(CompoundValueTest, AnAssignmentWhoseOnePassFormsGaveUpStillMeetsEveryType) {
    const ZLType* stringT = ZLType::From(types::string());
    const ZLType* longT = numberType(U::T_Long);
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    define({u"t", stringT, Var(String::make(u"a"))});
    define({u"v", intT(), Var(2)});
    const Typed targets[] = {{intT(), Var(5)},
                             {intT(), Var(kMax)},
                             {longT, Var(std::int64_t{1} << 40)},
                             {doubleT(), Var(0.5)},
                             {byteT(), Var(std::uint8_t{254})},
                             {stringT, Var(String::make(u"b"))},
                             {nullptr, Var()},
                             {intT(), Var(-7)}};
    for (const bool constant : {true, false}) {
        const auto valueNode = [&] { return constant ? typed(intT(), Var(2)) : get(u"v"); };
        const ExprRef onFast = compound(u'+', get(u"t"), valueNode());
        const ExprRef onSlow = compound(u'+', get(u"t"), valueNode());
        setValue(u"t", stringT, Var(String::make(u"a")));
        for (int i = 0; i <= 2 * FormState::kMaxMisses; ++i)
            EXPECT_EQ(outcome(onFast, *fast, u"t"), outcome(onSlow, *slow, u"t")) << i;
        for (const Typed& t : targets) {
            const std::string label = (constant ? "constant " : "variable ") + encode(t.value);
            setValue(u"t", t.type, t.value);
            const std::string warm = outcome(onFast, *fast, u"t");
            setValue(u"t", t.type, t.value);
            EXPECT_EQ(warm, outcome(compound(u'+', get(u"t"), valueNode()), *fast, u"t")) << label;
            setValue(u"t", t.type, t.value);
            EXPECT_EQ(warm, outcome(onSlow, *slow, u"t")) << label;
        }
    }
}

// ---- Type tests, casts and as ---------------------------------------------------------------

TEST_F(NodesOperatorTest, CastsAreTheOperandTypesConversion) {
    ValueRef r = run(castTo(byteT(), lit(300)));
    EXPECT_EQ(r->type, byteT());
    EXPECT_TRUE(r->value.isNone());
    EXPECT_EQ(value(castTo(intT(), lit(2.9))), "Int32:2");
    EXPECT_EQ(value(castTo(intT(), lit(-2.9))), "Int32:-2");
    EXPECT_EQ(value(castTo(objectType(), lit(5))), "Int32:5");
    EXPECT_EQ(value(castTo(ZLType::From(types::string()), lit(5))), "null");
    EXPECT_EQ(value(castTo(intT(), null())), "null");
    defineVar(u"u", intT(), Var());
    EXPECT_EQ(value(castTo(intT(), get(u"u"))), "Int32:0");
    // To an enumeration: its member of that number.
    ValueRef shade = run(castTo(ZLType::From(hostTypeFor<Shade>()), lit(2)));
    ASSERT_EQ(shade->value.kind(), Kind::Enum);
    EXPECT_EQ(&shade->value.enumType(), &hostTypeFor<Shade>());
    EXPECT_EQ(shade->value.enumValue(), 2);
    // The way back from object is the object type's conversion.
    defineVar(u"o", objectType(), Var(5));
    EXPECT_EQ(value(castTo(intT(), get(u"o"))), "Int32:5");
    EXPECT_EQ(value(castTo(doubleT(), get(u"o"))), "null");
}

TEST_F(NodesOperatorTest, IsAndAsOnHostValues) {
    const ZLType* str = ZLType::From(types::string());
    defineVar(u"o", objectType(), Var(String::make(u"t")));
    defineVar(u"n", objectType(), Var(5));
    EXPECT_EQ(value(isOf(get(u"o"), str)), "True");
    EXPECT_EQ(value(asOf(get(u"o"), str)), "string:t");
    EXPECT_EQ(value(isOf(get(u"n"), str)), "False");
    EXPECT_EQ(value(asOf(get(u"n"), str)), "null");
    EXPECT_EQ(value(asOf(lit(5), str)), "null");
    EXPECT_EQ(value(isOf(get(u"n"), intT())), "True");
    EXPECT_EQ(value(isOf(null(), objectType())), "False");
    // A number is and as converts to a value type as a cast does; other
    // values give none rather than the refusal of their type.
    EXPECT_EQ(value(isOf(lit(5), doubleT())), "True");
    EXPECT_EQ(value(asOf(lit(2.5), intT())), "Int32:2");
    EXPECT_EQ(value(asOf(lit(true), intT())), "null");
    EXPECT_EQ(value(isOf(lit(true), intT())), "False");
    EXPECT_EQ(value(isOf(lit(true), boolType())), "True");
    ValueRef r = run(asOf(get(u"n"), str));
    EXPECT_EQ(r->type, str);
}

class ScriptClassAsTest : public NodesOperatorTest {
protected:
    ScriptClass base{*env, u"Base"};
    ScriptClass derived{*env, u"Derived"};
    ScriptClass other{*env, u"Other"};
    ScriptClass iface{*env, u"IThing", true};

    ScriptClassAsTest() { derived.type->SetBaseType({base.type, iface.type}); }
    // An instance of `cls` held under the handle `declared`.
    ExprRef held(ScriptClass& cls, const ZLType* declared) {
        return typed(declared, Var(cls.instance(*content)));
    }
};

TEST_F(ScriptClassAsTest, AsGivesTheInstanceWhenItIsATAndNullOtherwise) {
    const ZLType* b = base.type->type();
    const ZLType* d = derived.type->type();
    const ZLType* i = iface.type->type();
    const ZLType* o = other.type->type();
    // Up, to an interface, and down to the instance's own class.
    EXPECT_EQ(run(asOf(held(derived, d), b))->value.as<SInstance>()->type.get(), &derived.stype());
    EXPECT_FALSE(run(asOf(held(derived, d), i))->value.isNone());
    ValueRef down = run(asOf(held(derived, b), d));
    EXPECT_EQ(down->type, d);
    EXPECT_FALSE(down->value.isNone());
    // Not a T: null, for a class, an interface and a host type.
    EXPECT_EQ(value(asOf(held(other, o), b)), "null");
    EXPECT_EQ(value(asOf(held(base, b), d)), "null");
    EXPECT_EQ(value(asOf(held(other, o), i)), "null");
    EXPECT_EQ(value(asOf(held(other, o), ZLType::From(types::string()))), "null");
    EXPECT_EQ(value(asOf(lit(5), b)), "null");
    EXPECT_EQ(value(asOf(held(other, o), numberType(NumericTypeUtils::T_Int))), "null");
    // is answers the same questions.
    EXPECT_EQ(value(isOf(held(derived, b), d)), "True");
    EXPECT_EQ(value(isOf(held(derived, d), i)), "True");
    EXPECT_EQ(value(isOf(held(other, o), b)), "False");
    EXPECT_EQ(value(isOf(held(other, o), objectType())), "True");
    // A cast stays the class type's conversion, which refuses unrelated classes.
    EXPECT_EQ(failure(castTo(b, held(other, o))), "NotImplementedException");
}

// ---- A loop through the operators -------------------------------------------------------------

TEST_F(NodesOperatorTest, ALoopOfStepsAndCompoundAssignments) {
    defineVar(u"i", intT(), Var(0));
    defineVar(u"sum", numberType(U::T_Long), Var(std::int64_t{0}));
    ExprRef condition = logic(logictoken::less, get(u"i"), lit(100));
    ExprRef body = compound(u'+', get(u"sum"), math(u'*', get(u"i"), get(u"i")));
    ExprRef next = step(u"i");
    while (run(condition)->value.asBool()) {
        run(body);
        run(next);
    }
    EXPECT_EQ(encode(variable(u"sum").value), "Int64:328350");
    EXPECT_EQ(encode(variable(u"i").value), "Int32:100");
}

// The for loop asks a comparison condition and a step without records of
// their own: a loop of steps makes none, and gives what evaluating each part
// gives.
TEST_F(NodesOperatorTest, AForLoopOfComparisonsAndStepsMakesNoRecords) {
    defineVar(u"i", intT(), Var(0));
    defineVar(u"sum", numberType(U::T_Long), Var(std::int64_t{0}));
    ExprRef loop = node<ZLS_Expression_LoopFor>(
        {nullptr, logic(logictoken::less, get(u"i"), lit(100)), step(u"i"),
         block({compound(u'+', get(u"sum"), math(u'%', get(u"i"), lit(7)))})});
    RecordCounter counter;
    EXPECT_EQ(run(loop), nullptr);
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_EQ(encode(variable(u"sum").value), "Int64:295");
    EXPECT_EQ(encode(variable(u"i").value), "Int32:100");
}

// A step or a condition off the fast path in a for loop fails as evaluating
// it does: a failing step or comparison is left on the debug stack above the
// loop; a condition that gives no bool leaves the loop alone.
TEST_F(NodesOperatorTest, AForLoopsStepAndConditionFailAsTheirEvaluationDoes) {
    defineVar(u"b", byteT(), Var(std::uint8_t{250}));
    defineVar(u"f", ZLType::From(types::string()), Var(String::make(u"x")));
    struct Case {
        ExprRef condition;
        ExprRef step;
        std::string error;
        bool stepFails;
        bool conditionFails;
        const char* after;  // the byte the step counts
    } cases[] = {
        {logic(logictoken::less, get(u"b"), lit(1000)), step(u"b"), "OverflowException", true,
         false, "Byte:255"},
        {logic(logictoken::less, get(u"b"), lit(1000)), step(u"nope"), "Exception", true, false,
         "Byte:250"},
        {logic(logictoken::less, get(u"b"), null()), step(u"b"), "NullReferenceException", false,
         false, "Byte:250"},
        {logic(logictoken::less, get(u"f"), lit(1)), step(u"b"), "InvalidCastException", false,
         true, "Byte:250"},
    };
    for (const Case& c : cases) {
        variable(u"b").value = Var(std::uint8_t{250});
        ExprRef loop = node<ZLS_Expression_LoopFor>({nullptr, c.condition, c.step, block()});
        auto scope = content->Clone();
        try {
            loop->ComputeValue(*scope);
            ADD_FAILURE() << "no failure for " << c.error;
        } catch (const HostError& e) {
            EXPECT_EQ(utf8(e.exception()->hostType().name()), c.error);
        }
        std::vector<const IZLS_Expression*> expected = {loop.get()};
        if (c.stepFails) expected.push_back(c.step.get());
        if (c.conditionFails) expected.push_back(c.condition.get());
        EXPECT_EQ(scope->stackExpr(), expected) << c.error;
        EXPECT_EQ(encode(variable(u"b").value), c.after) << c.error;
    }
}

}  // namespace
}  // namespace zoka::test
