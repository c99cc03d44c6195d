// The numeric types: promotion, the decimal arithmetic and its edge cases,
// the fall-back for what the decimal path cannot do, the table of cases C#
// computed, and each fast path held to the decimal path, over edge values
// and over fractions of every sort.

#include <cmath>
#include <limits>
#include <optional>
#include <random>

#include "script/runtime/numeric_paths.h"
#include "tests/core/number_cases.h"
#include "tests/script/runtime/operator_trees.h"

namespace zoka::test {
namespace {

using U = NumericTypeUtils;

// Operations asked of the numeric types directly, with the fall-back.
class NumericTest : public OperatorTest {
protected:
    // Passes the switch to OperatorTest: with true the fast paths may answer, with false the
    // decimal path does the work. Plain TEST_F cases run with the default, while NumericTableTest
    // passes its parameter.
    explicit NumericTest(bool fastPaths = true) : OperatorTest(fastPaths) {}

    // left op right through the left operand's type; "!" + the error's type
    // name when it fails.
    std::string compute(char16_t op, const Var& left, const Var& right) {
        // Takes both types from the values themselves. A null has no type of its own, so a case
        // with a null operand has to name the types through the longer overload.
        return compute(op, left, typeOfValue(left), right, typeOfValue(right));
    }
    // The declared types may differ from what the values hold: a null with the type int stands for
    // an int variable without a value, and a null with the type string for a null text. The type
    // object of lt does the work, so a case tests the left operand's implementation.
    std::string compute(char16_t op, const Var& left, const ZLType* lt, const Var& right,
                        const ZLType* rt) {
        // The right operand travels as a Value so that its declared type goes with it; the left
        // one is a bare Var because its type is already settled by the object the call is made on.
        ValueRef r = Value::make(rt, right);
        try {
            // Math2Value reports the result's type through this pointer. The check after the call
            // holds the reported type to the value's real one, since a sum labelled long that
            // carries an Int32 would otherwise pass on its text alone. A result without a value is
            // exempt.
            const ZLType* returntype = nullptr;
            Var v = typeOf(lt).Math2Value(*content, op, left, *r, returntype);
            if (hostTypeOf(returntype) != v.runtimeType() && !v.isNone()) return "bad result type";
            return encode(v);
        } catch (const HostError& e) {
            // Only host errors become text that a case can expect. Any other exception leaves the
            // helper and fails the test.
            return "!" + utf8(e.exception()->hostType().name());
        }
    }
    // Works as compute does, for the comparison operators. The left type is read from the left
    // value, so a null on the left cannot be tested here; the fall-back test calls MathLogic
    // itself for that.
    std::string compare(logictoken op, const Var& left, const Var& right,
                        const ZLType* rt = nullptr) {
        ValueRef r = Value::make(rt ? rt : typeOfValue(right), right);
        try {
            return typeOf(typeOfValue(left)).MathLogic(*content, op, left, *r) ? "True" : "False";
        } catch (const HostError& e) {
            return "!" + utf8(e.exception()->hostType().name());
        }
    }
    // The type object asked is that of `from`, or of the value when none is given. Naming another
    // type than the value's makes the value be read as that type first, which can change the
    // result: 2.9 as a double converts to the int 2, but 3.5 declared as int gives 4.
    std::string convert(const Var& v, const ZLType* target, const ZLType* from = nullptr) {
        return encode(typeOf(from ? from : typeOfValue(v)).ConvertTo(*content, v, target));
    }
    // The null check comes first because the runtime type is dereferenced; a null is given no type
    // instead.
    static const ZLType* typeOfValue(const Var& v) {
        return v.isNone() ? nullptr : ZLType::From(*v.runtimeType());
    }
};

const ZLType* t(int code) {
    return numberType(code);
}

// ---- Promotion ---------------------------------------------------------------------

TEST(NumericPromotion, ResultTypes) {
    // Codes of the two operands and of the type their arithmetic gives. Two bytes, ushorts or
    // chars give int, and int with uint gives long in either order, as in C#. Other rows part from
    // C#: short or sbyte with uint stays uint, where C# gives long, and ulong with a signed long
    // or sbyte gives ulong, where C# refuses the pair.
    struct Case {
        int left, right, result;
    } cases[] = {
        {U::T_Byte, U::T_Byte, U::T_Int},       {U::T_Char, U::T_Int, U::T_Int},
        {U::T_Short, U::T_UInt, U::T_UInt},     {U::T_SByte, U::T_UInt, U::T_UInt},
        {U::T_Int, U::T_UInt, U::T_Long},       {U::T_UInt, U::T_Int, U::T_Long},
        {U::T_UInt, U::T_UInt, U::T_UInt},      {U::T_UInt, U::T_Long, U::T_Long},
        {U::T_ULong, U::T_Long, U::T_ULong},    {U::T_SByte, U::T_ULong, U::T_ULong},
        {U::T_Long, U::T_Float, U::T_Float},    {U::T_ULong, U::T_Float, U::T_Float},
        {U::T_Float, U::T_Double, U::T_Double}, {U::T_Char, U::T_Double, U::T_Double},
        {U::T_UShort, U::T_UShort, U::T_Int},   {U::T_Char, U::T_Char, U::T_Int},
    };
    for (const Case& c : cases) {
        // The addresses are compared, not names: the function must return a reference to the very
        // type object that stands in the list.
        EXPECT_EQ(&U::GetReturnType_Math2Value(*U::_TypeList()[c.left], *U::_TypeList()[c.right]),
                  U::_TypeList()[c.result])
            << c.left << "," << c.right;
    }
    // A type outside the eleven takes part as "otherwise".
    EXPECT_EQ(&U::GetReturnType_Math2Value(types::string(), *types::scalar(Kind::Byte)),
              types::scalar(Kind::Int32));
}

TEST(NumericTypes, KeywordsDefaultsAndHandles) {
    // The position in this list is the type's code, which ties together the order of
    // makeNumericTypes, numberType and codeOf. Double and float come first, and the tests below
    // rely on that when they take `code <= U::T_Float` to mean a floating type.
    const char* keywords[] = {"double", "float",  "long",  "ulong", "int", "uint",
                              "short",  "ushort", "sbyte", "byte",  "char"};
    std::vector<TypeRef> all = makeNumericTypes();
    // Fatal on purpose, because the loop indexes the vector up to kTypeCount.
    ASSERT_EQ(all.size(), std::size_t{U::kTypeCount});
    for (int i = 0; i < U::kTypeCount; ++i) {
        IZLS_Type& type = *all[i];
        EXPECT_EQ(utf8(type.keyword()), keywords[i]);
        EXPECT_EQ(utf8(type._namespace()), "System");
        EXPECT_EQ(type.type(), t(i));
        EXPECT_EQ(U::codeOf(type.type()), i);
        const Var zero = type.DefValue();
        EXPECT_EQ(zero.kind(), numeric::kindOfCode(i));
        // The encoded text has the form kind, colon, value, so a zero ends in the digit 0; for
        // char this is the code 0, not the character '0'.
        EXPECT_EQ(encode(zero).back(), '0') << keywords[i];
    }
    // Types that are not numeric, and no type at all, share the one answer -1, so a caller needs a
    // single test before it uses the code as an index.
    EXPECT_EQ(U::codeOf(ZLType::From(types::string())), -1);
    EXPECT_EQ(U::codeOf(static_cast<const ZLType*>(nullptr)), -1);
}

TEST(NumericTypes, UnknownTypesAreRefusedWithTheirTexts) {
    // FAIL returns from the test when no error is thrown; when one is, control skips it and the
    // message is compared in the handler.
    try {
        U::GetDecimalValue(&types::string(), Var(1));
        FAIL();
    } catch (const HostError& e) {
        EXPECT_EQ(utf8(e.message()), "unknown decimal type...");
    }
    try {
        U::Decimal2TargetType(&types::string(), Decimal::fromInt64(1));
        FAIL();
    } catch (const HostError& e) {
        EXPECT_EQ(utf8(e.message()), "unknown target type...");
    }
}

TEST(NumericTypes, GenericOperationsReportFailureThroughTheFlag) {
    // The same flag and type pointer go through all the calls below, so the order matters: each
    // check shows what the last call left in them.
    bool ok = true;
    const ZLType* rt = t(U::T_Int);
    ValueRef one = Value::make(t(U::T_Int), Var(1));
    // 2147483647 + 1 is 2147483648, one more than an Int32 holds. The generic call does not throw
    // for it: it gives no value, clears the flag and resets the result type to null.
    EXPECT_TRUE(
        U::Math2Value<std::int32_t>(u'+', Var(std::int32_t{2147483647}), *one, rt, ok).isNone());
    EXPECT_FALSE(ok);
    EXPECT_EQ(rt, nullptr);
    // An operator outside the five arithmetic ones is reported in the same way as an overflow.
    U::Math2Value<std::int32_t>(u'^', Var(1), *one, rt, ok);
    EXPECT_FALSE(ok);
    U::MathLogic<std::int32_t>(static_cast<logictoken>(9), Var(1), *one, ok);
    EXPECT_FALSE(ok);
    // The flag is still false from the call before, so this also shows that a success sets it back
    // to true and does not merely leave it alone.
    EXPECT_TRUE(U::MathLogic<std::int32_t>(logictoken::equal, Var(1), *one, ok));
    EXPECT_TRUE(ok);
    // The value is a fine double; it is the target, string, that has no numeric conversion.
    EXPECT_TRUE(U::TryConvertTo<double>(Var(1.0), ZLType::From(types::string()), ok).isNone());
    EXPECT_FALSE(ok);
}

// ---- Edge cases of the arithmetic ------------------------------------------------------

TEST_F(NumericTest, IntegerResultsAreExactOrAnError) {
    using I = std::int32_t;
    // A result must fit the promoted type. The short -5 plus the uint 3 is promoted to uint, where
    // -2 has no place, so it fails, while 5 plus 3 gives 8. 4294967296 squared is 2 to the 64th,
    // past Int64. Division cuts towards zero and the remainder takes the sign of the left operand:
    // -7 / 2 is -3, and -7 - (-3 * 2) leaves -1. The failures arrive as a NullReferenceException,
    // which the fall-back raises.
    struct Case {
        char16_t op;
        Var left, right;
        const char* expected;
    } cases[] = {
        {u'+', Var(I{2147483647}), Var(I{1}), "!NullReferenceException"},
        {u'-', Var(std::uint32_t{1}), Var(std::uint32_t{2}), "!NullReferenceException"},
        {u'+', Var(std::uint8_t{200}), Var(std::uint8_t{100}), "Int32:300"},
        {u'+', Var(u'a'), Var(I{1}), "Int32:98"},
        {u'+', Var(std::int16_t{-5}), Var(std::uint32_t{3}), "!NullReferenceException"},
        {u'+', Var(std::int16_t{5}), Var(std::uint32_t{3}), "UInt32:8"},
        {u'+', Var(I{1}), Var(std::uint32_t{3}), "Int64:4"},
        {u'+', Var(std::uint64_t{5}), Var(std::int64_t{-1}), "UInt64:4"},
        {u'/', Var(I{7}), Var(I{2}), "Int32:3"},
        {u'/', Var(I{-7}), Var(I{2}), "Int32:-3"},
        {u'%', Var(I{-7}), Var(I{2}), "Int32:-1"},
        {u'%', Var(I{7}), Var(I{-2}), "Int32:1"},
        {u'/', Var(I{5}), Var(I{0}), "!NullReferenceException"},
        {u'%', Var(I{5}), Var(I{0}), "!NullReferenceException"},
        {u'/', Var(5.0), Var(0.0), "!NullReferenceException"},
        {u'*', Var(std::int64_t{4294967296}), Var(std::int64_t{4294967296}),
         "!NullReferenceException"},
        {u'^', Var(I{1}), Var(I{1}), "!NullReferenceException"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(compute(c.op, c.left, c.right), c.expected)
            << encode(c.left) << " " << static_cast<char>(c.op) << " " << encode(c.right);
}

TEST_F(NumericTest, FloatingResultsAreComputedOnTheirDecimalForms) {
    // In binary the sum would be 0.30000000000000004. Here both operands become the decimals 0.1
    // and 0.2, whose sum is exactly 0.3, and that is turned back into a double.
    EXPECT_EQ(compute(u'+', Var(0.1), Var(0.2)), encode(Var(0.3)));
    // This left operand was added in C++ and really is 0.30000000000000004; it equals 0.3 because
    // widening keeps 15 significant digits.
    EXPECT_EQ(compare(logictoken::equal, Var(0.1 + 0.2), Var(0.3)), "True");
    // Two doubles that agree in 15 significant digits: equal, neither less.
    const double a = 1.0000000000000002, b = 1.0000000000000004;
    EXPECT_EQ(compare(logictoken::equal, Var(a), Var(b)), "True");
    EXPECT_EQ(compare(logictoken::less, Var(a), Var(b)), "False");
    // A float keeps seven significant digits when widened. 0.1000001 needs all seven, so it stays
    // apart from 0.1.
    EXPECT_EQ(compare(logictoken::equal, Var(0.1f), Var(0.1000001f)), "False");
    EXPECT_EQ(compare(logictoken::equal, Var(1.0000001f), Var(1.00000012f)), "True");
    // Adding 0 to a double of more than 15 digits gives its 15-digit form.
    EXPECT_EQ(compute(u'+', Var(0.12345678901234567), Var(0.0)), encode(Var(0.123456789012346)));
    // The float 0.1 is the decimal 0.1 once widened.
    EXPECT_EQ(compute(u'+', Var(0.1f), Var(0.0)), encode(Var(0.1)));
    // Beyond the decimal range: arithmetic and ordering fail, equality falls
    // back to value equality.
    EXPECT_EQ(compute(u'+', Var(1e30), Var(1.0)), "!NullReferenceException");
    // 1e30 is past the largest decimal, about 7.9e28, so neither operand can be widened and the
    // outcome is the fall-back's.
    EXPECT_EQ(compare(logictoken::equal, Var(1e30), Var(1e30)), "True");
    EXPECT_EQ(compare(logictoken::less, Var(1e30), Var(2e30)), "!NullReferenceException");
    // Value equality holds a NaN equal to itself, unlike the == of C++, so this comparison gives
    // True. Arithmetic has no such way out and fails, as there is no decimal for a NaN.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(compare(logictoken::equal, Var(nan), Var(nan)), "True");
    EXPECT_EQ(compute(u'*', Var(nan), Var(1.0)), "!NullReferenceException");
}

TEST_F(NumericTest, ComparisonsAreNumericAcrossTypes) {
    EXPECT_EQ(compare(logictoken::equal, Var(1), Var(1.0)), "True");
    EXPECT_EQ(compare(logictoken::equal, Var(u'a'), Var(97)), "True");
    // Both sides are compared as decimals, so -1 stays negative. Cast to ulong it would become the
    // largest value of that type and the answer would flip.
    EXPECT_EQ(compare(logictoken::less, Var(std::int64_t{-1}), Var(std::uint64_t{0})), "True");
    EXPECT_EQ(compare(logictoken::more_equal, Var(std::uint8_t{255}), Var(255.0f)), "True");
    // The long is widened exactly, but the double 9007199254740992 is cut to 15 digits and becomes
    // 9007199254740990, so the left side is greater. Compared as doubles, the two would be equal.
    EXPECT_EQ(compare(logictoken::less_equal, Var(std::int64_t{9007199254740993}),
                      Var(9007199254740992.0)),
              "False");
}

TEST_F(NumericTest, TextAndNullOperandsTakeTheFallBack) {
    const ZLType* str = ZLType::From(types::string());
    // With a string type on the right, + joins texts. The null in the next case adds nothing to
    // the text, since its declared type is still string.
    EXPECT_EQ(compute(u'+', Var(1), t(U::T_Int), Var(String::make(u"a")), str), "string:1a");
    EXPECT_EQ(compute(u'+', Var(1), t(U::T_Int), Var(), str), "string:1");
    // Equality between a number and a text has an answer, even where the text spells the same
    // number: they are not equal. Ordering them has none and fails.
    EXPECT_EQ(compare(logictoken::equal, Var(1), Var(String::make(u"1"))), "False");
    EXPECT_EQ(compare(logictoken::not_equal, Var(1), Var(String::make(u"1"))), "True");
    EXPECT_EQ(compare(logictoken::less, Var(1), Var(String::make(u"1"))),
              "!NullReferenceException");
    // Here the right operand has neither a value nor a type, and the error is another one than
    // that of failed arithmetic.
    EXPECT_EQ(compute(u'+', Var(1), t(U::T_Int), Var(), nullptr), "!ArgumentNullException");
    // A variable without a value reads as zero.
    EXPECT_EQ(compute(u'+', Var(), t(U::T_Int), Var(1), t(U::T_Int)), "Int32:1");
    // MathLogic is called directly because compare would look for the type of the null on the left
    // and find none.
    ValueRef zero = Value::make(t(U::T_Int), Var(0));
    EXPECT_TRUE(typeOf(t(U::T_Int)).MathLogic(*content, logictoken::equal, Var(), *zero));
}

TEST_F(NumericTest, ConversionsNarrowOrGiveNoValue) {
    // Conversion from a double cuts the fraction off towards zero, for both signs; it does not
    // round.
    EXPECT_EQ(convert(Var(2.9), t(U::T_Int)), "Int32:2");
    EXPECT_EQ(convert(Var(-2.9), t(U::T_Int)), "Int32:-2");
    // A value that the target cannot hold gives null and no exception. 1e20 still has a decimal
    // form but no int, whereas NaN already lacks the decimal form; both end in the same way.
    EXPECT_EQ(convert(Var(300), t(U::T_Byte)), "null");
    EXPECT_EQ(convert(Var(1e20), t(U::T_Int)), "null");
    EXPECT_EQ(convert(Var(std::numeric_limits<double>::quiet_NaN()), t(U::T_Int)), "null");
    EXPECT_EQ(convert(Var(0.1), t(U::T_Float)), encode(Var(0.1f)));
    // The result is the double 0.1 and not 0.10000000149011612, which a plain C++ cast of the
    // float gives, because the way leads through the seven-digit decimal.
    EXPECT_EQ(convert(Var(0.1f), t(U::T_Double)), encode(Var(0.1)));
    // No value converts as zero of the target.
    EXPECT_EQ(convert(Var(), t(U::T_Double), t(U::T_Int)), encode(Var(0.0)));
    // The source type has to be named in these two cases, as a null carries none from which to
    // choose the type object.
    EXPECT_EQ(convert(Var(), t(U::T_Int), t(U::T_Int)), "Int32:0");
    // To its own type the fall-back hands back the source when the decimal
    // path fails; to object the same value; to string none.
    EXPECT_EQ(convert(Var(300), t(U::T_Byte), t(U::T_Byte)), "Int32:300");
    EXPECT_EQ(convert(Var(5), objectType()), "Int32:5");
    EXPECT_EQ(convert(Var(5), ZLType::From(types::string())), "null");
}

// Naming the value's declared type changes the rounding. Where a double converted to int loses its
// fraction, a double read as an int is rounded, with halves going to the even neighbour: 3.5 gives
// 4 and 2.5 gives 2.
TEST_F(NumericTest, ReadingAsTheDeclaredTypeRoundsHalfToEvenAndParsesText) {
    // What a compound assignment hands its conversion: a value of another
    // kind, read as the declared type.
    EXPECT_EQ(convert(Var(3.5), t(U::T_Int), t(U::T_Int)), "Int32:4");
    EXPECT_EQ(convert(Var(2.5), t(U::T_Int), t(U::T_Int)), "Int32:2");
    EXPECT_EQ(convert(Var(-2.5f), t(U::T_Short), t(U::T_Short)), "Int16:-2");
    // Spaces around the digits and a leading zero are accepted for an int, and a thousands
    // separator for a double in the next case.
    EXPECT_EQ(convert(Var(String::make(u" 05 ")), t(U::T_Int), t(U::T_Int)), "Int32:5");
    EXPECT_EQ(convert(Var(String::make(u"1,000.5")), t(U::T_Double), t(U::T_Double)),
              encode(Var(1000.5)));
    // For char the text is read as its single character, not as digits: 'x' is 120.
    EXPECT_EQ(convert(Var(String::make(u"x")), t(U::T_Char), t(U::T_Char)), "Char:120");
    EXPECT_EQ(convert(Var(true), t(U::T_Long), t(U::T_Long)), "Int64:1");
    // A text that does not read, a truth value as char: the fall-back gives
    // the source back for the type itself.
    EXPECT_EQ(convert(Var(String::make(u"1.5")), t(U::T_Int), t(U::T_Int)), "string:1.5");
    EXPECT_EQ(convert(Var(true), t(U::T_Char), t(U::T_Char)), "True");
}

TEST_F(NumericTest, DecimalValuesReadAsIntegersRoundHalfToEven) {
    // The parts are the low, middle and high words, the sign and the scale, so these are 2.5, -3.5
    // and 2.6.
    const Decimal d25 = Decimal::fromParts(25, 0, 0, false, 1);
    const Decimal d35 = Decimal::fromParts(35, 0, 0, true, 1);
    const Decimal d26 = Decimal::fromParts(26, 0, 0, false, 1);
    EXPECT_EQ(
        encode(U::Decimal2TargetType(types::scalar(Kind::Int32),
                                     U::GetDecimalValue(types::scalar(Kind::Int32), Var(d25)))),
        "Int32:2");
    EXPECT_EQ(
        encode(U::Decimal2TargetType(types::scalar(Kind::Int64),
                                     U::GetDecimalValue(types::scalar(Kind::Int64), Var(d35)))),
        "Int64:-4");
    // 2.6 tells rounding from cutting, which would give 2; the halves above show which way a tie
    // goes.
    EXPECT_EQ(
        encode(U::Decimal2TargetType(types::scalar(Kind::Byte),
                                     U::GetDecimalValue(types::scalar(Kind::Byte), Var(d26)))),
        "Byte:3");
}

// ---- The table C# computed ------------------------------------------------------------

std::string expectedOf(const std::string& result) {
    // Outcomes without a kind and a colon are passed on as they stand. The others are decoded and
    // encoded again, so that both sides of the comparison are spelled by encode and a different
    // notation in the table does not count as a mismatch.
    if (result.empty() || result == "!" || result == "null" || result == "True" ||
        result == "False")
        return result;
    const std::size_t colon = result.find(':');
    return encode(decodeNumber(result.substr(0, colon), result.substr(colon + 1)));
}

// The parameter says whether the fast paths are on, so the whole table is run once with them and
// once on the decimal path alone.
class NumericTableTest : public NumericTest, public ::testing::WithParamInterface<bool> {
protected:
    NumericTableTest() : NumericTest(GetParam()) {}

    // Columns 0 to 2 hold the operation and the left operand's kind and text. A cast has the
    // target's keyword in column 3 and its result in column 4; the other operations have the right
    // operand in columns 3 and 4 and the result in column 5.
    std::string outcome(const cases::Row& row) {
        const std::string& op = row.cols[0];
        const Var left = decodeNumber(row.cols[1], row.cols[2]);
        // The cast leaves here, before columns 3 and 4 are read as a right operand.
        if (op == "cast")
            return encode(typeOf(typeOfValue(left)).ConvertTo(*content, left, byName(row.cols[3])));
        const Var right = decodeNumber(row.cols[3], row.cols[4]);
        std::string r;
        // The table's "lt" and "eq" are comparisons; the rest is looked up with at(), which throws
        // for an unknown name, so a misspelt operation fails the test and is not skipped.
        if (op == "lt" || op == "eq")
            r = compare(op == "lt" ? logictoken::less : logictoken::equal, left, right);
        else
            r = compute(kOps.at(op), left, right);
        // Every failure of the script arithmetic is the fall-back's.
        return r == "!NullReferenceException" ? "!" : r;
    }
    // Looks the keyword up in the environment, so a cast's target is the type registered there
    // under that name.
    const ZLType* byName(const std::string& keyword) {
        return env->GetTypeByKeyword(utf8ToUtf16(keyword))->type();
    }
    // Within this class the name means this map from the table's words to operators; the array
    // kOps further down is a separate constant for the tests of the fast paths.
    inline static const std::map<std::string, char16_t> kOps = {
        {"add", u'+'}, {"sub", u'-'}, {"mul", u'*'}, {"div", u'/'}, {"mod", u'%'}};
};

TEST_P(NumericTableTest, MatchesTheRulesAsMonoComputedThem) {
    // Static, so the file is read once and both instances of the test use the same rows.
    static const std::vector<cases::Row> rows = cases::readTable("numeric_cases.txt");
    // Without this a cut or empty table would leave the loop with little to do and the test would
    // pass.
    ASSERT_GT(rows.size(), 30000u);
    cases::Mismatches mismatches("numeric_cases.txt");
    int agreeing = 0;
    for (const cases::Row& row : rows) {
        const bool cast = row.cols[0] == "cast";
        // A cast has one operand column fewer than its result's usual place allows for, hence 4
        // and not 5.
        const std::string& result = row.cols[cast ? 4 : 5];
        // Adds 1 for a row whose last column is "cs".
        agreeing += row.cols.back() == "cs";
        mismatches.check(row, expectedOf(result), outcome(row));
    }
    EXPECT_EQ(mismatches.failed(), 0);
    // Most cases are ones where C# itself gives the same result.
    EXPECT_GT(agreeing, 20000);
}

INSTANTIATE_TEST_SUITE_P(FastAndDecimal, NumericTableTest, ::testing::Values(true, false));

// ---- The fast paths against the decimal path ---------------------------------------------

// Edge values of each type: limits and their neighbours, zero and negative
// zero, signs, the bounds of the fast paths, fractions and non-numbers.
std::vector<Var> edgeValues(int code) {
    // Some values sit where widening changes them: 2.9999999999999996 becomes 3 and
    // 0.99999999999999989 becomes 1 at 15 digits. 7.9e28 is just inside the decimal range and 1e30
    // outside it. 2147483647.5 fits an int when its fraction is cut off but not when it is rounded
    // up.
    if (code == U::T_Double) {
        const double inf = std::numeric_limits<double>::infinity();
        return {Var(0.0),
                Var(-0.0),
                Var(1.0),
                Var(-1.0),
                Var(0.5),
                Var(-0.5),
                Var(2.5),
                Var(3.0),
                Var(-7.0),
                Var(0.1),
                Var(1e15 - 1),
                Var(1e15),
                Var(-1e15 + 1),
                Var(9007199254740992.0),
                Var(9007199254740994.0),
                Var(1e-12),
                Var(1e-13),
                Var(123456.789),
                Var(2.9999999999999996),
                Var(0.99999999999999989),
                Var(1e27),
                Var(7.9e28),
                Var(1e30),
                Var(std::numeric_limits<double>::max()),
                Var(std::numeric_limits<double>::denorm_min()),
                Var(inf),
                Var(-inf),
                Var(std::numeric_limits<double>::quiet_NaN()),
                Var(4294967296.0),
                Var(-2147483648.0),
                Var(2147483647.5)};
    }
    if (code == U::T_Float) {
        // 9999999 is the largest whole number of seven digits and 1e7 the first of eight. From
        // 16777216, which is 2 to the 24th, floats no longer hold every whole number.
        return {Var(0.0f),
                Var(-0.0f),
                Var(1.0f),
                Var(-1.0f),
                Var(0.5f),
                Var(2.5f),
                Var(9999999.0f),
                Var(1e7f),
                Var(16777216.0f),
                Var(0.1f),
                Var(3e38f),
                Var(1e-12f),
                Var(-7.0f),
                Var(123.456f),
                Var(std::numeric_limits<float>::infinity()),
                Var(std::numeric_limits<float>::quiet_NaN())};
    }
    // The candidates run from the least Int64 to the greatest UInt64, a span that no 64-bit type
    // covers.
    __extension__ using Int128 = __int128;
    const Int128 candidates[] = {0,
                                 1,
                                 -1,
                                 2,
                                 -2,
                                 7,
                                 -7,
                                 100,
                                 255,
                                 65535,
                                 2147483647,
                                 -Int128{2147483648},
                                 4294967295,
                                 Int128{1} << 53,
                                 (Int128{1} << 53) + 1,
                                 -(Int128{1} << 53) - 1,
                                 std::numeric_limits<std::int64_t>::max(),
                                 std::numeric_limits<std::int64_t>::min(),
                                 Int128{std::numeric_limits<std::uint64_t>::max()},
                                 Int128{1} << 63};
    // Each candidate written as the type, when it fits.
    std::vector<Var> out;
    for (Int128 c : candidates) {
        // Negative candidates fit Int64 and the others UInt64, so the sign chooses the cast that
        // loses nothing.
        const Decimal d = c < 0 ? Decimal::fromInt64(static_cast<std::int64_t>(c))
                                : Decimal::fromUInt64(static_cast<std::uint64_t>(c));
        try {
            // Throws when the candidate is out of the type's range, and the candidate is then left
            // out. For byte 0, 1, 2, 7, 100 and 255 remain.
            out.push_back(U::Decimal2TargetType(U::_TypeList()[code], d));
        } catch (const HostError&) {
        }
    }
    return out;
}

// The encoded text includes the kind, so an Int32 1 and an Int64 1 count as different outcomes.
bool sameOutcome(const Var& fast, const Var& slow) {
    return encode(fast) == encode(slow);
}

const char16_t kOps[] = {u'+', u'-', u'*', u'/', u'%'};

// Whether the fast path answers a op b; where it does, its answer must be
// the decimal path's (a failure is recorded otherwise).
bool fastMathAnswersAsDecimal(int lc, char16_t op, const Var& a, int rc, const Var& b) {
    Var fast;
    // Declining is allowed, since the caller then takes the decimal path; a declined case is not
    // compared and not counted.
    if (!numeric::fastMath(lc, op, a, rc, b, fast)) return false;
    Var slow;
    try {
        slow = numeric::decimalMath(lc, op, a, rc, b);
    } catch (const HostError& e) {
        // The failures recorded here are non-fatal ones, because the fatal assertions of
        // GoogleTest need a function that returns void. The caller checks HasFailure to stop.
        ADD_FAILURE() << "fast answered where decimal fails: " << e.what();
        return true;
    }
    EXPECT_TRUE(sameOutcome(fast, slow))
        << encode(a) << " " << static_cast<char>(op) << " " << encode(b) << ": fast "
        << encode(fast) << ", decimal " << encode(slow);
    return true;
}

TEST(NumericFastPaths, ArithmeticGivesWhatTheDecimalPathGives) {
    int answered = 0, integers = 0, floating = 0;
    for (int lc = 0; lc < U::kTypeCount; ++lc)
        for (int rc = 0; rc < U::kTypeCount; ++rc)
            for (const Var& a : edgeValues(lc))
                for (const Var& b : edgeValues(rc))
                    for (char16_t op : kOps) {
                        if (!fastMathAnswersAsDecimal(lc, op, a, rc, b)) continue;
                        // Ends the test at the first mismatch; the loops would otherwise print
                        // thousands of them.
                        ASSERT_FALSE(HasFailure());
                        ++answered;
                        (lc > U::T_Float && rc > U::T_Float ? integers : floating)++;
                    }
    // The paths are not vacuous: they answer most integer cases and many
    // floating ones.
    EXPECT_GT(integers, 30000);
    EXPECT_GT(floating, 5000);
    EXPECT_GT(answered, integers);
}

TEST(NumericFastPaths, ComparisonsGiveWhatTheDecimalPathGives) {
    const logictoken tokens[] = {logictoken::less,  logictoken::less_equal,
                                 logictoken::more,  logictoken::more_equal,
                                 logictoken::equal, logictoken::not_equal};
    int answered = 0, floating = 0;
    for (int lc = 0; lc < U::kTypeCount; ++lc)
        for (int rc = 0; rc < U::kTypeCount; ++rc)
            for (const Var& a : edgeValues(lc))
                for (const Var& b : edgeValues(rc))
                    for (logictoken op : tokens) {
                        // Left unset because fastLogic must fill it in when it returns true, and
                        // it is not read otherwise.
                        bool fast;
                        if (!numeric::fastLogic(lc, op, a, rc, b, fast)) continue;
                        ++answered;
                        // Counts a case as floating when either side is, as the arithmetic test
                        // does.
                        floating += lc <= U::T_Float || rc <= U::T_Float;
                        bool slow = false;
                        try {
                            slow = numeric::decimalLogic(lc, op, a, rc, b);
                        } catch (const HostError& e) {
                            ADD_FAILURE() << "fast answered where decimal fails: " << e.what();
                            continue;
                        }
                        ASSERT_EQ(fast, slow)
                            << encode(a) << " op " << static_cast<int>(op) << " " << encode(b);
                    }
    EXPECT_GT(answered, 80000);
    EXPECT_GT(floating, 20000);
}

TEST(NumericFastPaths, ConversionsGiveWhatTheDecimalPathGives) {
    int answered = 0;
    for (int sc = 0; sc < U::kTypeCount; ++sc) {
        std::vector<Var> sources = edgeValues(sc);
        // A source of another kind than its type, as compound assignments
        // hand over.
        sources.push_back(Var(std::int32_t{200}));
        // With the 200 before it and the 2.5 after it, this gives most types a value they cannot
        // hold as it is: -3 has no place in an unsigned type, 200 none in an sbyte, and 2.5 must
        // be rounded for an integer.
        sources.push_back(Var(std::int64_t{-3}));
        sources.push_back(Var(2.5));
        // No value, which converts as zero of the target.
        sources.push_back(Var());
        for (int tc = 0; tc < U::kTypeCount; ++tc)
            for (const Var& v : sources) {
                Var fast;
                // The fast path may decline any of these sources, but where it answers it must
                // agree.
                if (!numeric::fastConvert(sc, v, tc, fast)) continue;
                ++answered;
                Var slow;
                try {
                    slow = numeric::decimalConvert(sc, v, tc);
                } catch (const HostError& e) {
                    ADD_FAILURE() << "fast answered where decimal fails: " << e.what();
                    continue;
                }
                ASSERT_TRUE(sameOutcome(fast, slow))
                    << encode(v) << " as " << sc << " to " << tc << ": fast " << encode(fast)
                    << ", decimal " << encode(slow);
            }
    }
    EXPECT_GT(answered, 1000);
}

// ---- Fractions, decimal forms and steps -----------------------------------------------

// Doubles (or floats) of the sorts scripts compute with: short decimals of
// both signs with up to nine places, powers of ten, values of 15 to 17 digits
// (quotients), and random values of every magnitude, from a fixed seed.
std::vector<Var> fractionalValues(int code, std::size_t randomCount) {
    std::vector<double> d;
    const std::int64_t shorts[] = {
        1, 3, 5, 25, 7, 125, 999, 1234567, 314159, 99999999999999, 123456789012345};
    // Gives 25 with k = 3 as 0.025. Numerator and power of ten are both exact as doubles, so the
    // one division rounds once and yields the double nearest to the short decimal, the same as a
    // literal would.
    for (int k = 0; k <= 9; ++k)
        for (std::int64_t r : shorts)
            for (int sign : {1, -1}) d.push_back(sign * static_cast<double>(r) / std::pow(10.0, k));
    for (int j = -12; j <= 15; ++j) d.push_back(std::pow(10.0, j));
    for (double q : {1.0 / 3, 2.0 / 3, 1.0 / 7, 10.0 / 3, 0.1 + 0.2, 1e15 / 7, 6249998750000.5})
        d.push_back(q);
    // The fixed seed makes a failure repeatable with the same standard library; the distributions
    // may give other numbers with another one.
    std::mt19937_64 random(20240601);
    std::uniform_real_distribution<double> spread(-1e6, 1e6);
    // The scaled values lie below 2 to the 60th, about 1.2e18, so the random values stay within
    // the decimal range and widening does not fail on them.
    std::uniform_int_distribution<int> exponent(-40, 60);
    // Adds two values per round: an evenly spread one, and one whose size varies by powers of two.
    for (std::size_t i = 0; i < randomCount; ++i) {
        d.push_back(spread(random));
        d.push_back(std::ldexp(spread(random) / 1e6, exponent(random)));
    }
    std::vector<Var> out;
    for (double v : d) out.push_back(code == U::T_Float ? Var(static_cast<float>(v)) : Var(v));
    return out;
}

// Each operand the fast paths hold in decimal form is held as widening
// gives it, to the coefficient and the scale (so that results computed on
// the form are the decimal path's, whatever digits Decimal keeps).
TEST(NumericFastPaths, DecimalFormsAreWhatWideningGives) {
    int answered = 0, total = 0;
    for (int code : {U::T_Double, U::T_Float}) {
        std::vector<Var> values = fractionalValues(code, 2000);
        values.push_back(Var());
        for (const Var& v : values) {
            ++total;
            // Filled by exactForm when it returns true: a signed 128-bit coefficient and a scale.
            numeric::DecimalForm form;
            if (!numeric::exactForm(code, v, form)) continue;
            ++answered;
            const Decimal w = numeric::widen(code, v);
            const numeric::Int128 c = form.c;
            // The form keeps its sign in the coefficient, whereas Decimal keeps a magnitude of
            // three 32-bit words and a separate sign, so the two are compared piece by piece.
            const numeric::Int128 magnitude = c < 0 ? -c : c;
            // The high word is bits 64 to 95. Comparing it with the whole upper half of the
            // coefficient also shows that nothing lies above bit 95.
            EXPECT_EQ(static_cast<std::uint64_t>(magnitude >> 64), w.hi) << encode(v);
            EXPECT_EQ(static_cast<std::uint64_t>(magnitude), std::uint64_t{w.mid} << 32 | w.lo)
                << encode(v);
            // The scale counts even where the value would be the same: 10 with scale 1 and 1 with
            // scale 0 are both one, but they are different forms.
            EXPECT_EQ(w.scale(), form.scale) << encode(v);
            // An integer coefficient has no negative zero, so the sign of a zero is left out of
            // the comparison.
            if (c != 0) {
                EXPECT_EQ(w.isNegative(), c < 0) << encode(v);
            }
        }
    }
    // Everything inside the decimal range is held.
    EXPECT_GT(answered, total * 9 / 10);
}

TEST(NumericFastPaths, FractionalArithmeticGivesWhatTheDecimalPathGives) {
    const int codes[] = {U::T_Double, U::T_Float, U::T_Int, U::T_Long};
    auto operands = [](int code) {
        // Only ten rounds of random values here, because the operands are paired: about 275 values
        // on each side already make some 75000 pairs for every two floating types, each with five
        // operators.
        return code <= U::T_Float ? fractionalValues(code, 10) : edgeValues(code);
    };
    int answered = 0, compared = 0, converted = 0;
    for (int lc : codes)
        for (int rc : codes)
            for (const Var& a : operands(lc))
                for (const Var& b : operands(rc)) {
                    for (char16_t op : kOps) {
                        if (!fastMathAnswersAsDecimal(lc, op, a, rc, b)) continue;
                        ASSERT_FALSE(HasFailure());
                        ++answered;
                    }
                    bool less;
                    if (numeric::fastLogic(lc, logictoken::less, a, rc, b, less)) {
                        ++compared;
                        // No handler stands around the decimal calls in this test, so an error
                        // there, where the fast path gave an answer, ends the test as a failure.
                        ASSERT_EQ(less, numeric::decimalLogic(lc, logictoken::less, a, rc, b))
                            << encode(a) << " < " << encode(b);
                    }
                }
    for (int sc : codes)
        for (const Var& v : operands(sc))
            for (int tc = 0; tc < U::kTypeCount; ++tc) {
                Var fast;
                if (!numeric::fastConvert(sc, v, tc, fast)) continue;
                ++converted;
                ASSERT_TRUE(sameOutcome(fast, numeric::decimalConvert(sc, v, tc)))
                    << encode(v) << " as " << sc << " to " << tc;
            }
    EXPECT_GT(answered, 50000);
    EXPECT_GT(compared, 20000);
    EXPECT_GT(converted, 1000);
}

// x op y converted back to the type of x, as a compound assignment does, on
// the decimal path; none where either step fails.
std::optional<Var> updatedByDecimal(int code, char16_t op, const Var& x, int rightCode,
                                    const Var& y) {
    try {
        // The result of the arithmetic is handed over under the type of x whatever its own kind
        // is, so it is read as that type. The int 7 plus 0.5 is the double 7.5 and becomes 8; the
        // byte 255 plus 1 is the int 256, which no byte holds, so the second step fails.
        return numeric::decimalConvert(code, numeric::decimalMath(code, op, x, rightCode, y), code);
    } catch (const HostError&) {
        // An empty optional stands for failure and stays distinct from a Var without a value.
        return std::nullopt;
    }
}

// A compound assignment's fast path writes into the variable only what the
// decimal path would store there, and reads it before it writes.
TEST(NumericFastPaths, CompoundAssignmentsGiveWhatTheDecimalPathGives) {
    const int codes[] = {U::T_Double, U::T_Float, U::T_Long, U::T_Int, U::T_ULong, U::T_Byte};
    auto operands = [](int code) {
        std::vector<Var> v = edgeValues(code);
        if (code <= U::T_Float)
            for (const Var& f : fractionalValues(code, 10)) v.push_back(f);
        return v;
    };
    int answered = 0, doubles = 0;
    for (int code : codes)
        for (int rc : codes)
            for (const Var& x : operands(code))
                for (const Var& y : operands(rc))
                    for (char16_t op : kOps) {
                        // A copy, since fastUpdate works in place and the original is needed
                        // afterwards, both to see that nothing was written and as the operand of
                        // the decimal path.
                        Var target = x;
                        if (!numeric::fastUpdate(code, op, target, rc, y)) {
                            // After a refusal the slow path starts from the same variable, so a
                            // half-done write would spoil its operand.
                            EXPECT_TRUE(sameOutcome(target, x)) << "written without an answer";
                            continue;
                        }
                        ++answered;
                        doubles += code == U::T_Double;
                        const std::optional<Var> slow = updatedByDecimal(code, op, x, rc, y);
                        // Must be fatal: the next check dereferences the optional.
                        ASSERT_TRUE(slow) << encode(x) << " " << static_cast<char>(op) << "= "
                                          << encode(y) << " where decimal fails";
                        ASSERT_TRUE(sameOutcome(target, *slow))
                            << encode(x) << " " << static_cast<char>(op) << "= " << encode(y)
                            << ": fast " << encode(target) << ", decimal " << encode(*slow);
                    }
    EXPECT_GT(answered, 20000);
    EXPECT_GT(doubles, 10000);
}

// A step is x op 1 (the int 1) converted back to the type of x: the fast
// step answers only where that succeeds, and with the same value and kind.
TEST(NumericFastPaths, StepsGiveWhatTheDecimalPathGives) {
    int answered = 0;
    for (int code = 0; code < U::kTypeCount; ++code) {
        std::vector<Var> values = edgeValues(code);
        values.push_back(Var());
        if (code <= U::T_Float)
            for (const Var& f : fractionalValues(code, 100)) values.push_back(f);
        for (const Var& v : values)
            for (char16_t op : {u'+', u'-', u'*'}) {
                Var fast;
                if (!numeric::fastStep(code, op, v, fast)) continue;
                ++answered;
                // Reached only when fastStep gave an answer, so an answer for '*' is a failure in
                // itself.
                EXPECT_NE(op, u'*');
                // The right operand is the int 1 whatever the type of x, so a byte is promoted to
                // int for the sum and then converted back: 7 gives the byte 8, not the int 8.
                const std::optional<Var> slow = updatedByDecimal(code, op, v, U::T_Int, Var(1));
                ASSERT_TRUE(slow) << "fast step where decimal fails: " << encode(v) << " "
                                  << static_cast<char>(op);
                EXPECT_EQ(encode(fast), encode(*slow)) << encode(v) << " " << static_cast<char>(op);
            }
    }
    EXPECT_GT(answered, 500);
}

}  // namespace
}  // namespace zoka::test
