// Comparisons and the conditions of if statements give what the general
// evaluation gives: every operator over sides of every kind, read as a value
// and as an if's condition, over the fast types and over the decimal path
// alone, on a fresh tree and on one that has met every earlier value.

#include <algorithm>
#include <functional>

#include "core/decimal.h"
#include "core/reflection.h"
#include "script/runtime/record_count.h"
#include "tests/script/runtime/operator_trees.h"

namespace zoka::test {
namespace {

using U = NumericTypeUtils;

const ZLType* decimalType() {
    return ZLType::From(*types::scalar(Kind::Decimal));
}

// Values for the variables a and b: integers at and around the limits of
// both widths, then kinds the integer order must leave alone.
std::vector<Typed> values() {
    const ZLType* intT = numberType(U::T_Int);
    const ZLType* longT = numberType(U::T_Long);
    std::vector<Typed> v;
    for (const std::int32_t x : {0, 1, 2, 3, -2, INT32_MAX, INT32_MIN}) v.push_back({intT, Var(x)});
    for (const std::int64_t x :
         {std::int64_t{2}, std::int64_t{INT32_MAX} + 1, INT64_MAX, INT64_MIN, INT64_MIN + 1})
        v.push_back({longT, Var(x)});
    v.push_back({numberType(U::T_Byte), Var(std::uint8_t{2})});
    v.push_back({numberType(U::T_Double), Var(2.0)});
    v.push_back({numberType(U::T_Double), Var(1.5)});
    v.push_back({decimalType(), Var(Decimal::parse(u"2.0"))});
    v.push_back({stringType(), Var(String::make(u"x"))});
    v.push_back({intT, Var()});                 // null in an int variable
    v.push_back({longT, Var(2)});               // an int under the long handle
    v.push_back({intT, Var(std::int64_t{2})});  // a long under the int handle
    return v;
}

constexpr logictoken kOperators[] = {logictoken::less,  logictoken::less_equal,
                                     logictoken::more,  logictoken::more_equal,
                                     logictoken::equal, logictoken::not_equal};

// The sides a comparison is built of: a variable against a variable or a
// constant of each kind, and a constant on the left.
struct Sides {
    const char* name;
    ExprRef (*left)();
    ExprRef (*right)();
};
const Sides kSides[] = {
    {"a ? b", [] { return get(u"a"); }, [] { return get(u"b"); }},
    {"a ? 2", [] { return get(u"a"); }, [] { return lit(2); }},
    {"a ? 2^31", [] { return get(u"a"); }, [] { return lng(std::int64_t{INT32_MAX} + 1); }},
    {"a ? long.MinValue", [] { return get(u"a"); }, [] { return lng(INT64_MIN); }},
    {"a ? 1.5", [] { return get(u"a"); }, [] { return lit(1.5); }},
    {"a ? 2m", [] { return get(u"a"); },
     [] { return typed(decimalType(), Var(Decimal::parse(u"2"))); }},
    {"a ? (byte)2", [] { return get(u"a"); },
     [] { return typed(numberType(U::T_Byte), Var(std::uint8_t{2})); }},
    {"a ? null", [] { return get(u"a"); }, [] { return null(); }},
    {"a ? \"x\"", [] { return get(u"a"); }, [] { return text(u"x"); }},
    {"2 ? a", [] { return lit(2); }, [] { return get(u"a"); }},
    {"2L ? b", [] { return lng(2); }, [] { return get(u"b"); }},
};

ExprRef comparison(logictoken op, const Sides& sides) {
    return logic(op, sides.left(), sides.right());
}

// `if (condition) r = 1; else r = 2;` whose outcome is r.
ExprRef ifOf(ExprRef condition) {
    return node<ZLS_Expression_LoopIf>(
        {std::move(condition), set(u"r", lit(1)), set(u"r", lit(2))});
}

class ComparisonTest : public FastAndDecimalTest {
protected:
    ComparisonTest() {
        define({u"a", numberType(U::T_Int), Var(0)});
        define({u"b", numberType(U::T_Int), Var(0)});
        define({u"r", numberType(U::T_Int), Var(0)});
        define({u"flag", boolType(), Var(true)});
    }
    void reset(const Typed& a, const Typed& b) {
        setValue(u"a", a.type, a.value);
        setValue(u"b", b.type, b.value);
        setValue(u"r", numberType(U::T_Int), Var(0));
    }
};

// Every operator over every pair of sides and values, as a value and as an
// if's condition, fresh and warm, is the decimal path's; many of them are
// true, many false and many fail, so every way out is compared.
TEST_F(ComparisonTest, EveryOperatorAndSideGivesWhatTheGeneralPathGives) {
    const std::vector<Typed> all = values();
    int yes = 0, no = 0, failed = 0;
    for (const logictoken op : kOperators)
        for (const Sides& sides : kSides) {
            const ExprRef warm[] = {comparison(op, sides), comparison(op, sides),
                                    ifOf(comparison(op, sides)), ifOf(comparison(op, sides))};
            for (const Typed& a : all)
                for (const Typed& b : all) {
                    SCOPED_TRACE(std::string(sides.name) + " op " +
                                 std::to_string(static_cast<int>(op)) +
                                 " with a=" + encode(a.value) + " b=" + encode(b.value));
                    reset(a, b);
                    const std::string value = outcome(comparison(op, sides), *fast, u"r");
                    EXPECT_EQ(value, outcome(comparison(op, sides), *slow, u"r"));
                    EXPECT_EQ(value, outcome(warm[0], *fast, u"r"));
                    EXPECT_EQ(value, outcome(warm[1], *slow, u"r"));
                    const std::string taken = outcome(ifOf(comparison(op, sides)), *fast, u"r");
                    EXPECT_EQ(taken, outcome(ifOf(comparison(op, sides)), *slow, u"r"));
                    EXPECT_EQ(taken, outcome(warm[2], *fast, u"r"));
                    EXPECT_EQ(taken, outcome(warm[3], *slow, u"r"));
                    if (value.rfind("True", 0) == 0) {
                        ++yes;
                        EXPECT_EQ(taken, "Int32:1 in Int32");
                    } else if (value.rfind("False", 0) == 0) {
                        ++no;
                        EXPECT_EQ(taken, "Int32:2 in Int32");
                    } else {
                        ++failed;
                    }
                }
        }
    EXPECT_GT(yes, 2000);
    EXPECT_GT(no, 2000);
    EXPECT_GT(failed, 1000);
}

// A warm if whose condition's variable is retyped between its passes (by
// the statement before it) answers each pass as the general path does: the
// integer order misses where the variable holds another kind and answers
// again once it holds an int or a long.
TEST_F(ComparisonTest, AConditionsVariableRetypedInTheBody) {
    static const Typed seq[] = {{numberType(U::T_Int), Var(1)},
                                {numberType(U::T_Long), Var(std::int64_t{1})},
                                {numberType(U::T_Double), Var(0.5)},
                                {numberType(U::T_Int), Var(5)},
                                {numberType(U::T_Byte), Var(std::uint8_t{1})},
                                {stringType(), Var(String::make(u"x"))},
                                {numberType(U::T_Long), Var(INT64_MIN)},
                                {numberType(U::T_Int), Var(INT32_MAX)}};
    // a = seq[b++], retyping a, before the if reads it.
    const auto retype = [](ZLS_Content& c) {
        Value* pass = c.FindVariable(Ident::of(u"b"));
        Value* a = c.FindVariable(Ident::of(u"a"));
        const Typed& next = seq[static_cast<std::size_t>(pass->value.asSigned()) % std::size(seq)];
        pass->value = Var(pass->value.asSigned() + 1);
        a->type = next.type;
        a->value = next.value;
        return ValueRef();
    };
    const auto body = [&] {
        return block({probe(retype), ifOf(logic(logictoken::less, get(u"a"), lit(2)))});
    };
    const ExprRef fastBody = body(), slowBody = body();
    setValue(u"b", numberType(U::T_Long), Var(std::int64_t{0}));
    std::vector<std::string> taken;
    for (std::size_t pass = 0; pass < 2 * std::size(seq); ++pass) {
        SCOPED_TRACE(pass);
        setValue(u"r", numberType(U::T_Int), Var(0));
        taken.push_back(outcome(fastBody, *fast, u"r"));
        EXPECT_EQ(taken.back(), outcome(slowBody, *slow, u"r"));
    }
    // 1 < 2, 1L < 2 and 0.5 < 2 take the if; 5 < 2 does not; "x" < 2 fails.
    for (std::size_t round : {std::size_t{0}, std::size(seq)}) {
        EXPECT_EQ(taken[round + 0], taken[round + 1]);
        EXPECT_EQ(taken[round + 0], taken[round + 2]);
        EXPECT_NE(taken[round + 0], taken[round + 3]);
        EXPECT_EQ(taken[round + 3], taken[round + 6 + 1]);
        EXPECT_NE(taken[round + 5].find("Exception"), std::string::npos) << taken[round + 5];
    }
}

// The conditions an if asks for a bool: a bool variable, a call's result,
// a negation and and/or, whose right side runs only when the left does not
// decide; none and a value of another kind fail as the general path fails.
TEST_F(ComparisonTest, ConditionsOfEveryShape) {
    std::vector<std::string> log;
    const auto side = [&log](const char* name, ExprRef value) {
        return probe([&log, name, value](ZLS_Content& c) {
            log.push_back(name);
            return value->ComputeValue(c);
        });
    };
    struct Case {
        const char* name;
        std::function<ExprRef()> condition;
        const char* outcome;
        const char* ran;
    };
    const Case cases[] = {
        {"flag", [] { return get(u"flag"); }, "Int32:1 in Int32", ""},
        {"!flag", [] { return notOf(get(u"flag")); }, "Int32:2 in Int32", ""},
        {"call()", [&] { return side("call", lit(false)); }, "Int32:2 in Int32", "call"},
        {"!call()", [&] { return notOf(side("call", lit(false))); }, "Int32:1 in Int32", "call"},
        {"!(a < 2)", [] { return notOf(logic(logictoken::less, get(u"a"), lit(2))); },
         "Int32:2 in Int32", ""},
        {"l && r", [&] { return andOr(u'&', side("l", lit(false)), side("r", lit(true))); },
         "Int32:2 in Int32", "l"},
        {"l || r", [&] { return andOr(u'|', side("l", lit(true)), side("r", lit(false))); },
         "Int32:1 in Int32", "l"},
        {"l && r, both", [&] { return andOr(u'&', side("l", lit(true)), side("r", lit(true))); },
         "Int32:1 in Int32", "lr"},
        {"l || r, both", [&] { return andOr(u'|', side("l", lit(false)), side("r", lit(false))); },
         "Int32:2 in Int32", "lr"},
        {"a < 2 && !flag",
         [] {
             return andOr(u'&', logic(logictoken::less, get(u"a"), lit(2)), notOf(get(u"flag")));
         },
         "Int32:2 in Int32", ""},
        {"none", [&] { return side("none", probe([](ZLS_Content&) { return ValueRef(); })); },
         "NullReferenceException", "none"},
        {"!none",
         [&] { return notOf(side("none", probe([](ZLS_Content&) { return ValueRef(); }))); },
         "NullReferenceException", "none"},
        {"an int", [&] { return side("int", lit(1)); }, "InvalidCastException", "int"},
        {"l && an int", [&] { return andOr(u'&', side("l", lit(true)), side("int", lit(1))); },
         "InvalidCastException", "lint"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string ran[2];
        std::string got[2];
        int i = 0;
        for (ZLS_Content* content : {fast.get(), slow.get()}) {
            const ExprRef tree = ifOf(c.condition());
            for (int pass = 0; pass < 2; ++pass) {
                log.clear();
                setValue(u"r", numberType(U::T_Int), Var(0));
                const std::string o = outcome(tree, *content, u"r");
                if (pass == 0) got[i] = o;
                EXPECT_EQ(o, got[i]);
                std::string r;
                for (const std::string& s : log) r += s;
                if (pass == 0) ran[i] = r;
                EXPECT_EQ(r, ran[i]);
            }
            ++i;
        }
        EXPECT_EQ(got[0], got[1]);
        // A failure by its exception's type, a result whole.
        const std::string expected = c.outcome;
        EXPECT_EQ(expected.find("Exception") != std::string::npos
                      ? got[0].substr(0, got[0].find(':'))
                      : got[0],
                  expected);
        EXPECT_EQ(ran[0], c.ran);
        EXPECT_EQ(ran[1], c.ran);
        // The condition evaluated as a value, its record read as the if
        // would read it: the same truth, or the same failure with the same
        // nodes on the debug stack, the if outermost.
        setValue(u"r", numberType(U::T_Int), Var(0));
        const std::string value = outcome(c.condition(), *fast, u"r");
        if (value.rfind("True as", 0) == 0 || value.rfind("False as", 0) == 0) {
            EXPECT_EQ(got[0], value[0] == 'T' ? "Int32:1 in Int32" : "Int32:2 in Int32");
        } else if (value.find("Exception") != std::string::npos) {
            const std::size_t stack = std::min(value.find(" | "), value.size());
            EXPECT_EQ(got[0], value.substr(0, stack) + " | If|" + value.substr(stack));
        }
    }
}

// Over the fast types an if over integer comparisons, negated or joined by
// and/or, makes no record (its parts are empty here, so that only the
// condition could make one).
TEST_F(ComparisonTest, AnIntegerConditionMakesNoRecord) {
    const auto records = [](ZLS_Content& c, ExprRef condition) {
        const ExprRef tree = node<ZLS_Expression_LoopIf>({std::move(condition), {}, {}});
        c.FindVariable(Ident::of(u"a"))->value = Var(1);
        c.FindVariable(Ident::of(u"b"))->value = Var(1);
        tree->ComputeValue(c);  // the first run reads the tree
        RecordCounter made;
        tree->ComputeValue(c);
        return made.count();
    };
    const auto a = [](logictoken op, ExprRef right) { return logic(op, get(u"a"), right); };
    for (const logictoken op : kOperators) {
        SCOPED_TRACE(static_cast<int>(op));
        const std::function<ExprRef()> conditions[] = {
            [&] { return a(op, lit(2)); },
            [&] { return a(op, get(u"b")); },
            [&] { return notOf(a(op, lit(2))); },
            [&] { return andOr(u'&', a(op, lit(2)), notOf(a(op, get(u"b")))); },
            [&] { return andOr(u'|', a(op, lit(2)), a(op, get(u"b"))); },
        };
        for (const auto& condition : conditions) {
            EXPECT_EQ(records(*fast, condition()), 0u);
            EXPECT_GT(records(*slow, condition()), 0u);
        }
    }
}

}  // namespace
}  // namespace zoka::test
