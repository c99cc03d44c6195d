// The integer paths of the operator and assignment nodes (a counter step,
// a comparison of integer sides, arithmetic, assignment and compound
// assignment of int and long variables) give what the general evaluation
// gives: every shape runs over the fast types and over the decimal path
// alone, on a fresh tree (cold) and on one tree that has met every earlier
// value (warm), and the value, kind, type, error text and debug stack must
// be the same.

#include "script/runtime/record_count.h"
#include "tests/script/runtime/operator_trees.h"
#include "tests/script/runtime/statement_trees.h"

namespace zoka::test {
namespace {

using U = NumericTypeUtils;

// Values for the variables a and b: integers at the edges of both ranges,
// then kinds the integer paths must leave alone.
std::vector<Typed> values() {
    const ZLType* intT = numberType(U::T_Int);
    const ZLType* longT = numberType(U::T_Long);
    std::vector<Typed> v;
    for (const std::int32_t x : {0, 1, -1, 7, -7, 46341, INT32_MAX, INT32_MIN, INT32_MAX - 1})
        v.push_back({intT, Var(x)});
    for (const std::int64_t x : {std::int64_t{0}, std::int64_t{-3}, std::int64_t{INT32_MAX} + 1,
                                 std::int64_t{3037000500}, INT64_MAX, INT64_MIN, INT64_MAX - 1})
        v.push_back({longT, Var(x)});
    v.push_back({numberType(U::T_UInt), Var(std::uint32_t{7})});
    v.push_back({numberType(U::T_Short), Var(std::int16_t{3})});
    v.push_back({numberType(U::T_Byte), Var(std::uint8_t{250})});
    v.push_back({numberType(U::T_Double), Var(2.5)});
    v.push_back({objectType(), Var(4)});
    v.push_back({stringType(), Var(String::make(u"x"))});
    v.push_back({intT, Var()});                 // null in an int variable
    v.push_back({longT, Var(5)});               // an int under the long handle
    v.push_back({intT, Var(std::int64_t{5})});  // a long under the int handle
    v.push_back({intT, Var(std::int64_t{1} << 40)});
    v.push_back({intT, Var(2.5)});
    v.push_back({longT, Var(-2.5)});
    return v;
}

// How a shape's tree is run: evaluated, or as a loop runs its step.
enum class Run { Evaluate, Step };

struct Shape {
    const char* name;
    ExprRef (*build)();
    Run run = Run::Evaluate;
};

// A variable's value as a new record, which no one-pass reading reads (as
// a call's result).
ExprRef result(std::u16string_view name) {
    const Ident id = Ident::of(name);
    return probe([id](ZLS_Content& c) -> ValueRef {
        const Value* v = c.FindVariable(id);
        return Value::make(v->type, v->value);
    });
}

ExprRef stepped(char16_t op) {
    return step(u"a", op);
}

const Shape kShapes[] = {
    {"a+b", [] { return math(u'+', get(u"a"), get(u"b")); }},
    {"a-b", [] { return math(u'-', get(u"a"), get(u"b")); }},
    {"a*b", [] { return math(u'*', get(u"a"), get(u"b")); }},
    {"a/b", [] { return math(u'/', get(u"a"), get(u"b")); }},
    {"a%b", [] { return math(u'%', get(u"a"), get(u"b")); }},
    {"a*a%7+b",
     [] { return math(u'+', math(u'%', math(u'*', get(u"a"), get(u"a")), lit(7)), get(u"b")); }},
    {"a-1L", [] { return math(u'-', get(u"a"), lng(1)); }},
    {"a-1", [] { return math(u'-', get(u"a"), lit(1)); }},
    {"a%3", [] { return math(u'%', get(u"a"), lit(3)); }},
    // A pair of each operation, as call arguments are.
    {"a+1", [] { return math(u'+', get(u"a"), lit(1)); }},
    {"a*3", [] { return math(u'*', get(u"a"), lit(3)); }},
    {"a/-1", [] { return math(u'/', get(u"a"), lit(-1)); }},
    {"a%0", [] { return math(u'%', get(u"a"), lit(0)); }},
    {"missing-1", [] { return math(u'-', get(u"missing"), lit(1)); }},
    {"b+a*a", [] { return math(u'+', get(u"b"), math(u'*', get(u"a"), get(u"a"))); }},
    {"2*(a-b)", [] { return math(u'*', lit(2), math(u'-', get(u"a"), get(u"b"))); }},
    {"b-a*a", [] { return math(u'-', get(u"b"), math(u'*', get(u"a"), get(u"a"))); }},
    {"(a-b)/(b+1)",
     [] { return math(u'/', math(u'-', get(u"a"), get(u"b")), math(u'+', get(u"b"), lit(1))); }},
    {"(a)+(b)", [] { return math(u'+', result(u"a"), result(u"b")); }},
    {"(a)-b", [] { return math(u'-', result(u"a"), get(u"b")); }},
    // The variable's own record on the left, which the sum must not write.
    {"a+(b)", [] { return math(u'+', get(u"a"), result(u"b")); }},
    {"a*(b)", [] { return math(u'*', get(u"a"), result(u"b")); }},
    {"(a)*(b)", [] { return math(u'*', result(u"a"), result(u"b")); }},
    {"7/(b)", [] { return math(u'/', lit(7), result(u"b")); }},
    {"(a)%(b)", [] { return math(u'%', result(u"a"), result(u"b")); }},
    {"(a)-1L", [] { return math(u'-', result(u"a"), lng(1)); }},
    {"a<b", [] { return logic(logictoken::less, get(u"a"), get(u"b")); }},
    {"a>=b", [] { return logic(logictoken::more_equal, get(u"a"), get(u"b")); }},
    {"a==b", [] { return logic(logictoken::equal, get(u"a"), get(u"b")); }},
    {"a<100", [] { return logic(logictoken::less, get(u"a"), lit(100)); }},
    {"a!=2^31", [] { return logic(logictoken::not_equal, get(u"a"), lng(std::int64_t{1} << 31)); }},
    {"a+1<=b",
     [] { return logic(logictoken::less_equal, math(u'+', get(u"a"), lit(1)), get(u"b")); }},
    {"a++", [] { return stepped(u'+'); }},
    {"a--", [] { return stepped(u'-'); }},
    {"a++ as a step", [] { return stepped(u'+'); }, Run::Step},
    {"a-- as a step", [] { return stepped(u'-'); }, Run::Step},
    {"a+=b", [] { return compound(u'+', get(u"a"), get(u"b")); }},
    {"a*=b", [] { return compound(u'*', get(u"a"), get(u"b")); }},
    {"a%=b", [] { return compound(u'%', get(u"a"), get(u"b")); }},
    {"a+=b%7", [] { return compound(u'+', get(u"a"), math(u'%', get(u"b"), lit(7))); }},
    {"a-=b*2", [] { return compound(u'-', get(u"a"), math(u'*', get(u"b"), lit(2))); }},
    {"a*=b-1", [] { return compound(u'*', get(u"a"), math(u'-', get(u"b"), lit(1))); }},
    {"a+=b*b+a",
     [] {
         return compound(u'+', get(u"a"), math(u'+', math(u'*', get(u"b"), get(u"b")), get(u"a")));
     }},
    {"a/=b", [] { return compound(u'/', get(u"a"), get(u"b")); }},
    {"a+=(b)", [] { return compound(u'+', get(u"a"), result(u"b")); }},
    {"a-=(b)", [] { return compound(u'-', get(u"a"), result(u"b")); }},
    {"a*=(b)", [] { return compound(u'*', get(u"a"), result(u"b")); }},
    {"a/=(b)", [] { return compound(u'/', get(u"a"), result(u"b")); }},
    {"a%=(b)", [] { return compound(u'%', get(u"a"), result(u"b")); }},
    {"l+=(b)", [] { return compound(u'+', get(u"l"), result(u"b")); }},
    {"l-=(a)", [] { return compound(u'-', get(u"l"), result(u"a")); }},
    {"i-=(a)", [] { return compound(u'-', get(u"i"), result(u"a")); }},
    {"i=a+b", [] { return set(u"i", math(u'+', get(u"a"), get(u"b"))); }},
    {"l=a*b", [] { return set(u"l", math(u'*', get(u"a"), get(u"b"))); }},
    {"a=a+b", [] { return set(u"a", math(u'+', get(u"a"), get(u"b"))); }},
    {"a=b+a", [] { return set(u"a", math(u'+', get(u"b"), get(u"a"))); }},
    {"a=b-a-1", [] { return set(u"a", math(u'-', math(u'-', get(u"b"), get(u"a")), lit(1))); }},
    {"l=b-l", [] { return set(u"l", math(u'-', get(u"b"), get(u"l"))); }},
    {"a=a*a%7", [] { return set(u"a", math(u'%', math(u'*', get(u"a"), get(u"a")), lit(7))); }},
    {"a=missing+b", [] { return set(u"a", math(u'+', get(u"missing"), get(u"b"))); }},
};

class IntegerPassTest : public FastAndDecimalTest {
protected:
    IntegerPassTest() {
        define({u"a", numberType(U::T_Int), Var(0)});
        define({u"b", numberType(U::T_Int), Var(0)});
        define({u"i", numberType(U::T_Int), Var(0)});
        define({u"l", numberType(U::T_Long), Var(std::int64_t{0})});
    }
    void reset(const Typed& a, const Typed& b) {
        setValue(u"a", a.type, a.value);
        setValue(u"b", b.type, b.value);
        setValue(u"i", numberType(U::T_Int), Var(0));
        setValue(u"l", numberType(U::T_Long), Var(std::int64_t{0}));
    }
    // The outcome of one run, with every variable it may write afterwards.
    static std::string runIn(const Shape& shape, const ExprRef& tree, ZLS_Content& content) {
        if (shape.run == Run::Evaluate) {
            const std::string r = outcome(tree, content, u"a");
            return r + " / " + watched(content);
        }
        Ref<ZLS_Content> c = content.Clone();
        const std::size_t depth = c->stackExpr().size();
        std::string r = "stepped";
        try {
            static_cast<ZLS_Expression_SelfOp&>(*tree).Run(*c);
        } catch (const HostError& e) {
            r = failure(e, *c, depth);
        }
        return r + " / " + watched(content);
    }
    static std::string watched(ZLS_Content& content) {
        std::string s;
        for (const char16_t* name : {u"a", u"i", u"l"}) {
            const Value* v = content.FindVariable(Ident::of(name));
            s += encode(v->value) + " in " + utf8(v->type->Name()) + ";";
        }
        return s;
    }
};

// Every shape over every pair of values, cold and warm, is the decimal
// path's; the integer paths must have answered many of them and left many
// to the general path.
TEST_F(IntegerPassTest, EveryShapeGivesWhatTheGeneralPathGives) {
    const std::vector<Typed> all = values();
    int integers = 0, others = 0;
    for (const Shape& shape : kShapes) {
        const ExprRef warmFast = shape.build(), warmSlow = shape.build();
        for (const Typed& a : all)
            for (const Typed& b : all) {
                SCOPED_TRACE(std::string(shape.name) + " with a=" + encode(a.value) +
                             " b=" + encode(b.value));
                reset(a, b);
                const std::string cold = runIn(shape, shape.build(), *fast);
                EXPECT_EQ(cold, runIn(shape, shape.build(), *slow));
                reset(a, b);
                const std::string warm = runIn(shape, warmFast, *fast);
                EXPECT_EQ(warm, runIn(shape, warmSlow, *slow));
                EXPECT_EQ(cold, warm);
                const std::string result = cold.substr(0, cold.find(" / "));
                const bool integer = result.find("Exception") == std::string::npos &&
                                     (result.find(" Int32") != std::string::npos ||
                                      result.find(" Int64") != std::string::npos);
                (integer ? integers : others)++;
            }
    }
    EXPECT_GT(integers, 2000);
    EXPECT_GT(others, 1000);
}

// A warm tree whose variables turn to other kinds and back answers as the
// general path each time, and an overflowing step or sum fails as it does.
TEST_F(IntegerPassTest, OverflowAndChangingKindsOnAWarmTree) {
    define({u"v", varType(), Var()});
    const ExprRef sumFast = compound(u'+', get(u"v"), lit(1)),
                  sumSlow = compound(u'+', get(u"v"), lit(1));
    const ExprRef stepFast = step(u"v"), stepSlow = step(u"v");
    const Typed seq[] = {
        {numberType(U::T_Int), Var(INT32_MAX - 2)}, {numberType(U::T_Double), Var(0.5)},
        {numberType(U::T_Int), Var(INT32_MAX - 1)}, {numberType(U::T_Long), Var(INT64_MAX - 1)},
        {stringType(), Var(String::make(u"t"))},    {numberType(U::T_Int), Var(INT32_MIN)}};
    std::vector<std::string> seen;
    for (const Typed& t : seq)
        for (int round = 0; round < 2; ++round) {
            setValue(u"v", t.type, t.value);
            const std::string f = outcome(sumFast, *fast, u"v");
            EXPECT_EQ(f, outcome(sumSlow, *slow, u"v"));
            const std::string g = outcome(stepFast, *fast, u"v");
            EXPECT_EQ(g, outcome(stepSlow, *slow, u"v"));
            seen.push_back(f + " then " + g);
        }
    EXPECT_EQ(seen[0], "Int32:2147483646 in Int32 then Int32:2147483646 as Int32");
    // Stepped to MaxValue by the sum, the step fails as the general path
    // fails it.
    EXPECT_NE(seen[4].find(" then "), std::string::npos);
    EXPECT_NE(seen[4].substr(seen[4].find(" then ")).find("Exception: "), std::string::npos)
        << seen[4];
    EXPECT_NE(seen[6].substr(seen[6].find(" then ")).find("Exception: "), std::string::npos)
        << seen[6];
}

// Over the fast types the integer paths are what answer: a loop's counter
// step, its condition and an integer sum make no record.
TEST_F(IntegerPassTest, TheIntegerPathsMakeNoRecords) {
    define({u"s", numberType(U::T_Long), Var(std::int64_t{0})});
    auto records = [](ZLS_Content& c) {
        c.FindVariable(Ident::of(u"a"))->value = Var(3);
        c.FindVariable(Ident::of(u"s"))->value = Var(std::int64_t{10});
        ExprRef sum = compound(u'+', get(u"s"), math(u'%', get(u"a"), lit(7)));
        ExprRef assign = set(u"s", math(u'+', get(u"s"), math(u'*', get(u"a"), get(u"a"))));
        auto counter = step(u"a");
        auto test = node<ZLS_Expression_Math2ValueLogic>({get(u"a"), lit(100)});
        test->mathop = logictoken::less;
        RecordCounter made;
        sum->ComputeValue(c);
        assign->ComputeValue(c);
        static_cast<ZLS_Expression_SelfOp&>(*counter).Run(c);
        bool less = false;
        const bool inPlace = test->TestInPlace(c, less);
        EXPECT_EQ(c.FindVariable(Ident::of(u"s"))->value.asSigned(), 10 + 3 + 9);
        EXPECT_EQ(c.FindVariable(Ident::of(u"a"))->value.asSigned(), 4);
        return std::make_pair(made.count(), inPlace && less);
    };
    EXPECT_EQ(records(*fast), std::make_pair(std::uint64_t{0}, true));
    EXPECT_GT(records(*slow).first, 0u);
}

// Where the environment's int type is not the runtime's, two int results
// are that type's to add (here one that computes nothing).
TEST(IntegerResultsTest, AnotherIntTypeAddsThem) {
    std::vector<std::string> asked;
    Ref<TestEnvironment> env = runtimeEnvironment(true);
    env->RegType(make<FakeType>(numberType(U::T_Int), asked));
    Ref<ZLS_Content> c = make<ZLS_Content>(env, false);
    c->DefineAndSet(Ident::of(u"a"), numberType(U::T_Int), Var(2));
    errorOf([&] { math(u'+', result(u"a"), result(u"a"))->ComputeValue(*c); },
            ErrorKind::NotImplemented);
}

}  // namespace
}  // namespace zoka::test
