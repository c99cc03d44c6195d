// Integer trees computed in one pass give what the nodes' own evaluation
// gives: each case runs over the real numeric types with their fast paths
// (where the one-pass form answers) and without them (every step on the
// decimal path), and the value, the result kind, the error and the debug
// stack a failure leaves must be the same.

#include "script/runtime/record_count.h"
#include "tests/script/runtime/operator_trees.h"

namespace zoka::test {
namespace {

using U = NumericTypeUtils;

class IntegerFormTest : public FastAndDecimalTest {};

const std::int64_t kEdges[] = {0,         1,         -1,         7,          -7,
                               46341,     65536,     INT32_MAX,  INT32_MIN,  INT32_MAX - 1LL,
                               INT64_MAX, INT64_MIN, 3037000500, -3037000500};

// Every operator over int and long variables and constants, at the edges of
// both ranges: overflow, a zero divisor, MinValue / -1 and MinValue % -1
// included.
TEST_F(IntegerFormTest, ArithmeticAtTheEdgesIsTheDecimalPaths) {
    int answered = 0, failed = 0;
    const ZLType* intT = numberType(U::T_Int);
    const ZLType* longT = numberType(U::T_Long);
    define({u"a", intT, Var(0)});
    define({u"b", intT, Var(0)});
    for (const bool aLong : {false, true})
        for (const bool bLong : {false, true})
            for (const std::int64_t x : kEdges)
                for (const std::int64_t y : kEdges) {
                    if ((!aLong && (x < INT32_MIN || x > INT32_MAX)) ||
                        (!bLong && (y < INT32_MIN || y > INT32_MAX)))
                        continue;
                    setValue(u"a", aLong ? longT : intT,
                             aLong ? Var(x) : Var(static_cast<std::int32_t>(x)));
                    setValue(u"b", bLong ? longT : intT,
                             bLong ? Var(y) : Var(static_cast<std::int32_t>(y)));
                    for (const char16_t op : {u'+', u'-', u'*', u'/', u'%'}) {
                        const std::string r = both([&] { return math(op, get(u"a"), get(u"b")); });
                        (r.find(" as ") != std::string::npos ? answered : failed)++;
                        // A nested tree with a constant on either side.
                        both([&] {
                            return math(u'+', math(op, get(u"a"), get(u"b")),
                                        bLong ? lng(1) : lit(1));
                        });
                        both([&] { return math(op, lit(3), math(u'-', get(u"b"), get(u"a"))); });
                    }
                }
    EXPECT_GT(answered, 500);
    EXPECT_GT(failed, 50);
}

// Operands of other kinds, or of a kind that does not match their handle,
// are the nodes' own business.
TEST_F(IntegerFormTest, MixedKindsGoTheGeneralWay) {
    define({u"i", numberType(U::T_Int), Var(6)});
    define({u"l", numberType(U::T_Long), Var(std::int64_t{5})});
    define({u"u", numberType(U::T_UInt), Var(std::uint32_t{7})});
    define({u"s", numberType(U::T_Short), Var(std::int16_t{3})});
    define({u"d", numberType(U::T_Double), Var(2.5)});
    define({u"o", objectType(), Var(4)});
    define({u"t", stringType(), Var(String::make(u"x"))});
    EXPECT_EQ(both([] { return math(u'*', get(u"i"), get(u"l")); }), "Int64:30 as Int64");
    EXPECT_EQ(both([] { return math(u'+', get(u"i"), get(u"u")); }), "Int64:13 as Int64");
    EXPECT_EQ(both([] { return math(u'-', get(u"s"), get(u"i")); }), "Int32:-3 as Int32");
    EXPECT_EQ(both([] { return math(u'*', get(u"i"), get(u"d")); }),
              both([] { return math(u'*', lit(6.0), lit(2.5)); }));
    both([] { return math(u'+', get(u"o"), get(u"i")); });
    both([] { return math(u'+', get(u"t"), get(u"i")); });
    both([] { return math(u'+', get(u"i"), lit(1.5)); });
    // An int record of the long handle: the kind does not match.
    define({u"odd", numberType(U::T_Long), Var(0)});
    setValue(u"odd", numberType(U::T_Long), Var(9));
    both([] { return math(u'+', get(u"odd"), get(u"i")); });
    both([] { return math(u'+', get(u"missing"), get(u"i")); });
}

// A var-typed variable holds an int, then text, then a long: each
// evaluation of the same tree answers as the general path does.
TEST_F(IntegerFormTest, AVariableWhoseKindChanges) {
    define({u"v", varType(), Var()});
    define({u"n", numberType(U::T_Int), Var(2)});
    ExprRef fastTree = math(u'*', get(u"v"), get(u"n"));
    ExprRef slowTree = math(u'*', get(u"v"), get(u"n"));
    const struct {
        const ZLType* type;
        Var value;
    } steps[] = {
        {numberType(U::T_Int), Var(21)},         {stringType(), Var(String::make(u"ab"))},
        {numberType(U::T_Long), Var(INT64_MAX)}, {numberType(U::T_Long), Var(std::int64_t{-4})},
        {numberType(U::T_Double), Var(0.25)},    {numberType(U::T_Int), Var(INT32_MIN)},
    };
    std::vector<std::string> seen;
    for (const auto& s : steps) {
        setValue(u"v", s.type, s.value);
        const std::string f = outcome(fastTree, *fast, u"");
        EXPECT_EQ(f, outcome(slowTree, *slow, u""));
        seen.push_back(f);
    }
    EXPECT_EQ(seen[0], "Int32:42 as Int32");
    EXPECT_EQ(seen[3], "Int64:-8 as Int64");
}

// Comparisons of integer trees, and assignments and compound assignments
// of their results, including a result that must be converted to the
// variable's type and one that does not fit it.
TEST_F(IntegerFormTest, ComparisonsAndAssignments) {
    define({u"i", numberType(U::T_Int), Var(INT32_MAX)});
    define({u"l", numberType(U::T_Long), Var(std::int64_t{INT32_MAX} + 1)});
    define({u"target", numberType(U::T_Long), Var(std::int64_t{0})});
    define({u"small", numberType(U::T_Int), Var(0)});
    for (const logictoken op : {logictoken::less, logictoken::less_equal, logictoken::more,
                                logictoken::more_equal, logictoken::equal, logictoken::not_equal}) {
        both([&] { return logic(op, get(u"i"), get(u"l")); });
        both([&] { return logic(op, math(u'+', get(u"i"), lng(1)), get(u"l")); });
        both([&] { return logic(op, math(u'+', get(u"i"), lit(1)), get(u"l")); });
    }
    EXPECT_EQ(both([] { return set(u"target", math(u'-', get(u"i"), lit(1))); }, u"target"),
              "Int64:2147483646 in Int64");
    EXPECT_EQ(both([] { return set(u"target", math(u'*', get(u"l"), lng(2))); }, u"target"),
              "Int64:4294967296 in Int64");
    EXPECT_EQ(both([] { return set(u"small", math(u'-', get(u"l"), lng(1))); }, u"small"),
              "Int32:2147483647 in Int32");
    both([] { return set(u"small", math(u'+', get(u"l"), lng(1))); }, u"small");
    both([] { return set(u"small", math(u'+', get(u"i"), lit(1))); }, u"small");
    both([] { return compound(u'+', get(u"small"), math(u'-', get(u"l"), get(u"i"))); }, u"small");
    both([] { return compound(u'*', get(u"target"), math(u'%', get(u"l"), lit(0))); }, u"target");
}

// The one pass is what answers over the fast types: an integer assignment
// and a comparison make no record there, while the decimal path makes some.
TEST_F(IntegerFormTest, TheOnePassMakesNoRecords) {
    define({u"i", numberType(U::T_Long), Var(std::int64_t{12})});
    define({u"s", numberType(U::T_Long), Var(std::int64_t{1})});
    // The records one assignment and one in-place comparison make, and
    // whether the comparison answered in place.
    auto records = [](ZLS_Content& c) {
        ExprRef assign =
            set(u"s", math(u'+', get(u"s"), math(u'%', math(u'*', get(u"i"), get(u"i")), lit(7))));
        auto test = node<ZLS_Expression_Math2ValueLogic>({get(u"i"), lit(100)});
        test->mathop = logictoken::less;
        c.FindVariable(Ident::of(u"s"))->value = Var(std::int64_t{1});
        RecordCounter counter;
        assign->ComputeValue(c);
        bool less = false;
        const bool inPlace = test->TestInPlace(c, less);
        EXPECT_EQ(c.FindVariable(Ident::of(u"s"))->value.asSigned(), 1 + 144 % 7);
        return std::make_pair(counter.count(), inPlace && less);
    };
    EXPECT_EQ(records(*fast), std::make_pair(std::uint64_t{0}, true));
    EXPECT_GT(records(*slow).first, 0u);
}

}  // namespace
}  // namespace zoka::test
