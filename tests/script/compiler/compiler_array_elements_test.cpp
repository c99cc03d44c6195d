// Constant elements of array initialisers: the conversions C# makes of them
// into the element type (constants of the element type in the tree), and
// the compile errors for those it does not make.

#include <gtest/gtest.h>

#include "core/reflection.h"
#include "core/utf.h"
#include "script/compiler/detail/element_fit.h"
#include "script/environment/language_library.h"
#include "tests/script/compiler_test_util.h"

namespace zoka::test {
namespace {

using Verdict = ElementFit::Verdict;

// Dereferences the looked-up pointer at once, so k must be a kind that has a scalar type.
const HostType& scalarType(Kind k) {
    return *types::scalar(k);
}

// The verdict as text: "keep", "refuse", or the converted value's kind and
// text ("Byte:255").
std::string verdictText(const ElementFit& fit) {
    // Only Convert reaches the code after the switch, so fit.value is read for no other verdict.
    switch (fit.verdict) {
        case Verdict::Keep:
            return "keep";
        case Verdict::Refuse:
            return "refuse";
        case Verdict::Convert:
            break;
    }
    // The name comes from the converted value itself, so "Int64:-2" proves that the int -2 really
    // became a long and not merely that a conversion was announced.
    return utf16ToUtf8(fit.value.runtimeType()->name()) + ":" +
           utf16ToUtf8(reflect::textOf(fit.value)->view());
}

// Runs fitElement directly, without compiling anything, on pairs of element kind and constant.
// Widening is accepted even where digits are lost: 16777217 is 2^24 + 1, which a float cannot
// hold, so it becomes 16777216 and prints as 1.677722E+07. Narrowing depends on the value as well
// as the type: the int 255 fits a byte, 256 does not.
TEST(ElementFit, FollowsTheImplicitConversionsOfConstants) {
    struct Case {
        Kind element;
        Var constant;
        const char* verdict;
    };
    // The type of the constant matters, not just its size: the int 1 would fit a byte, but the
    // uint 1 is refused, and the long 1 is refused even for an int element.
    const Case cases[] = {
        // The element type itself.
        {Kind::Int32, Var(std::int32_t{5}), "keep"},
        {Kind::Bool, Var(true), "keep"},
        // Implicit numeric conversions, whatever the value.
        {Kind::Int64, Var(std::int32_t{-2}), "Int64:-2"},
        {Kind::Double, Var(std::int32_t{1}), "Double:1"},
        {Kind::Double, Var(0.5f), "Double:0.5"},
        {Kind::Single, Var(std::int64_t{16777217}), "Single:1.677722E+07"},
        {Kind::Int32, Var(u'A'), "Int32:65"},
        {Kind::Int64, Var(std::uint32_t{4000000000u}), "Int64:4000000000"},
        // An int constant into a narrower integer type, within its range.
        {Kind::Byte, Var(std::int32_t{255}), "Byte:255"},
        {Kind::Byte, Var(std::int32_t{256}), "refuse"},
        {Kind::Byte, Var(std::int32_t{-1}), "refuse"},
        {Kind::SByte, Var(std::int32_t{-128}), "SByte:-128"},
        {Kind::SByte, Var(std::int32_t{128}), "refuse"},
        {Kind::Int16, Var(std::int32_t{-32768}), "Int16:-32768"},
        {Kind::UInt16, Var(std::int32_t{65536}), "refuse"},
        {Kind::UInt32, Var(std::int32_t{7}), "UInt32:7"},
        {Kind::UInt32, Var(std::int32_t{-7}), "refuse"},
        {Kind::UInt64, Var(std::int32_t{7}), "UInt64:7"},
        {Kind::UInt64, Var(std::int64_t{5000000000}), "UInt64:5000000000"},
        {Kind::UInt64, Var(std::int64_t{-1}), "refuse"},
        // Only int constants narrow: not long, uint, char or floating ones.
        {Kind::Int32, Var(std::int64_t{1}), "refuse"},
        {Kind::Byte, Var(std::uint32_t{1}), "refuse"},
        {Kind::Char, Var(std::int32_t{65}), "refuse"},
        {Kind::Byte, Var(u'a'), "refuse"},
        {Kind::Single, Var(2.5), "refuse"},
        {Kind::Int32, Var(1.0), "refuse"},
        // Truth values, text and null never go into a scalar array.
        {Kind::Int32, Var(true), "refuse"},
        {Kind::Bool, Var(std::int32_t{1}), "refuse"},
        {Kind::Int32, Var(String::make(u"1")), "refuse"},
        {Kind::Int32, Var(), "refuse"},
    };
    for (const Case& c : cases) {
        const ElementFit fit = fitElement(scalarType(c.element), c.constant);
        EXPECT_EQ(verdictText(fit), c.verdict)
            << utf16ToUtf8(scalarType(c.element).name()) << " <- "
            << utf16ToUtf8(reflect::textOf(c.constant)->view());
    }
}

// For a reference element the value stays as it is: the int 1 is kept in an object array without a
// change of type. A string array takes text or null, and neither the int 1 nor the char 'x' is
// turned into text for it.
TEST(ElementFit, ReferenceElementsTakeInstancesAndNull) {
    EXPECT_EQ(verdictText(fitElement(types::object(), Var(std::int32_t{1}))), "keep");
    EXPECT_EQ(verdictText(fitElement(types::object(), Var())), "keep");
    EXPECT_EQ(verdictText(fitElement(types::string(), Var(String::make(u"x")))), "keep");
    EXPECT_EQ(verdictText(fitElement(types::string(), Var())), "keep");
    EXPECT_EQ(verdictText(fitElement(types::string(), Var(std::int32_t{1}))), "refuse");
    EXPECT_EQ(verdictText(fitElement(types::string(), Var(u'x'))), "refuse");
}

class ArrayElementsTest : public ::testing::Test, public CompilerFixture {
protected:
    // CompilerFixture is a base class, so env already exists when this body runs.
    ArrayElementsTest() { registerLanguageLibrary(*env); }
};

// Checks the same conversions through the whole compiler. In the expected trees "_" stands where
// the source gives no length, while long[2] shows its length as Int32:2. The literal 4000000000 is
// a uint by itself and is widened to Int64, and 'a' becomes the double 97.
TEST_F(ArrayElementsTest, ConstantsBecomeConstantsOfTheElementType) {
    struct Case {
        const char* source;
        const char* tree;
    };
    const Case cases[] = {
        {"new byte[] { 1, 255 }", "new byte[](_){Byte:1, Byte:255}"},
        {"new float[] { 1, 2.5f }", "new float[](_){Single:1, Single:2.5}"},
        {"new double[] { 1, 'a' }", "new double[](_){Double:1, Double:97}"},
        {"new long[2] { -1, 4000000000 }", "new long[](Int32:2){Int64:-1, Int64:4000000000}"},
        {"new object[] { 1, \"s\", null }", "new object[](_){Int32:1, String:s, null}"},
        // Elements that are not constants are stored as they come.
        {"new byte[] { x, (byte)1 + b }", "new byte[](_){x, ((Byte)Int32:1 + b)}"},
    };
    // The log is cleared after each case, so errors() speaks of the current source only. The text
    // after << is evaluated only when the check fails, so front() is not called on an empty list.
    for (const Case& c : cases) {
        EXPECT_EQ(single(c.source), c.tree) << c.source;
        EXPECT_TRUE(errors().empty()) << c.source << ": " << errors().front();
        clearLog();
    }
}

// A bad element does not end the check: both "two" and null are reported from one compile, in
// source order. The numbers in brackets are token positions counted from 0: new, int, [, ], { and
// 1 take 0 to 5, the comma 6, so "two" is token 7 and null token 9.
TEST_F(ArrayElementsTest, EveryConstantThatDoesNotConvertIsAnError) {
    EXPECT_EQ(single("new int[] { 1, \"two\", null, 3 }"), "<none>");
    const std::vector<std::string> errorLines = errors();
    // Stops the test before the indexing below if fewer than two errors came; further lines may
    // follow them.
    ASSERT_GE(errorLines.size(), 2u);
    EXPECT_EQ(errorLines[0],
              "array element does not convert to the array's element type:\"two\" (7-7)");
    EXPECT_EQ(errorLines[1],
              "array element does not convert to the array's element type:null (9-9)");
    // Without this, front() below would still return the error of the first source.
    clearLog();
    EXPECT_EQ(single("new byte[] { -1 }"), "<none>");
    ASSERT_FALSE(errors().empty());
    // The minus and the digit are separate tokens, 5 and 6, so the range covers both and the text
    // shows them with a space between.
    EXPECT_EQ(errors().front(),
              "array element does not convert to the array's element type:- 1 (5-6)");
}

}  // namespace
}  // namespace zoka::test
