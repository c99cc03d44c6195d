// The expression compiler: operator priority and associativity as C# has
// them, unary operators, casts, literals and their types, accesses, calls,
// lambdas, and the refusals of malformed expressions.

#include <gtest/gtest.h>

#include "core/utf.h"
#include "script/compiler/detail/messages.h"
#include "tests/script/compiler_test_util.h"
#include "tests/script/token_test_util.h"

namespace zoka::test {
namespace {

// An expression and the text of the tree expected for it. Each binary operation prints in its own
// brackets, which makes the grouping visible, and a constant prints with its type, as in Int32:2.
struct Case {
    const char* source;
    const char* tree;
};

class ExpressionTest : public ::testing::Test, public CompilerFixture {};

// Compiles each source as a single expression and compares the printed tree. The checks do not
// stop the loop, so one run shows every wrong case, and clearing the log keeps the errors of one
// case out of the next.
void expectTrees(CompilerFixture& f, std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(f.single(c.source), c.tree) << c.source;
        EXPECT_TRUE(f.errors().empty()) << c.source << ": " << f.errors().front();
        f.clearLog();
    }
}

// Operators of equal priority group to the left, while the conditional and the assignment group to
// the right. In "a = b = c" the inner assignment is an operand, so it appears inside value(...),
// and the outer one does not.
TEST_F(ExpressionTest, PriorityAndAssociativity) {
    expectTrees(*this, {
                           {"a - b - c", "((a - b) - c)"},
                           {"a + b * c", "(a + (b * c))"},
                           {"a * b + c * d", "((a * b) + (c * d))"},
                           {"a / b * c % d", "(((a / b) * c) % d)"},
                           {"a || b && c", "(a || (b && c))"},
                           {"a && b || c && d", "((a && b) || (c && d))"},
                           {"a == b && c != d", "((a == b) && (c != d))"},
                           {"a < b == c > d", "((a < b) == (c > d))"},
                           {"a + b < c - d", "((a + b) < (c - d))"},
                           {"a ? b : c ? d : e", "(a ? b : (c ? d : e))"},
                           {"a ? b ? c : d : e", "(a ? (b ? c : d) : e)"},
                           {"a || b ? c : d", "((a || b) ? c : d)"},
                           {"x = c ? 1 : 2", "(x = (c ? Int32:1 : Int32:2))"},
                           {"o.x = c ? 1 : 2", "(o.x = (c ? Int32:1 : Int32:2))"},
                           {"a = b = c", "(a = value(b = c))"},
                           {"a += b * 2", "(a += (b * Int32:2))"},
                           {"x = a == b", "(x = (a == b))"},
                       });
}

// A minus is unary at the start or after another operator, so "a - -b" holds one of each kind. It
// binds tighter than * but looser than member access: "-x.y" negates x.y. On a literal it gives a
// negative constant instead of a node, and a unary plus leaves no trace in the tree.
TEST_F(ExpressionTest, UnaryOperatorsBindToTheirOperand) {
    expectTrees(*this, {
                           {"-a + b", "(-(a) + b)"},
                           {"-a - b", "(-(a) - b)"},
                           {"a - -b", "(a - -(b))"},
                           {"-a * b", "(-(a) * b)"},
                           {"!(x == y)", "!((x == y))"},
                           {"!a && b", "(!(a) && b)"},
                           {"!a == b", "(!(a) == b)"},
                           {"!flag ? a : b", "(!(flag) ? a : b)"},
                           {"c ? -1 : x", "(c ? Int32:-1 : x)"},
                           {"-(a + b)", "-((a + b))"},
                           {"!!a", "!(!(a))"},
                           {"+a", "a"},
                           {"-x.y", "-(x.y)"},
                       });
}

// Brackets make a cast only around a type: "(int)-x" casts the negated x, while "(a) - b" is a
// subtraction. A cast takes just the operand next to it, so in "(int)x + 1" the sum is not cast.
// "as" binds looser than +, so it applies to the whole of a + b.
TEST_F(ExpressionTest, CastsAndTypeOperators) {
    expectTrees(*this, {
                           {"(int)x", "(Int32)x"},
                           {"(int)x + 1", "((Int32)x + Int32:1)"},
                           {"(int)-x", "(Int32)-(x)"},
                           {"(float)(a + b)", "(Single)(a + b)"},
                           {"(int)(long)x", "(Int32)(Int64)x"},
                           {"(a) - b", "(a - b)"},
                           {"x as string", "(x as String)"},
                           {"x is int", "(x is Int32)"},
                           {"x is int && y", "((x is Int32) && y)"},
                           {"a + b as string", "((a + b) as String)"},
                       });
}

// Accesses chain from the left, and a type keyword such as int may begin a chain, be assigned
// through and be incremented through. Brackets around a plain target vanish, so "(a) = 5" is an
// ordinary assignment. "GetValue<int>(x)" keeps its type argument because a call follows it.
TEST_F(ExpressionTest, AccessesAndCalls) {
    expectTrees(*this, {
                           {"a.b.c", "a.b.c"},
                           {"a.b(x).c", "a.b(x).c"},
                           {"a[i].b", "a[i].b"},
                           {"a[i][j]", "a[i][j]"},
                           {"f(a, (b + c) * 2)", "f(a, ((b + c) * Int32:2))"},
                           {"f()", "f()"},
                           {"int.Parse(s)", "int.Parse(s)"},
                           {"int.MaxValue", "int.MaxValue"},
                           {"int.MaxValue.ToString()", "int.MaxValue.ToString()"},
                           {"a.b = 5", "(a.b = Int32:5)"},
                           {"a[i] = 5", "(a[i] = Int32:5)"},
                           {"int.x = 5", "(int.x = Int32:5)"},
                           {"(a) = 5", "(a = Int32:5)"},
                           {"i++", "i++"},
                           {"a.x--", "a.x--"},
                           {"int.x++", "int.x++"},
                           {"new List<int>()", "new List<int>()"},
                           {"new List<int>().Count", "new List<int>().Count"},
                           {"trace(1)", "trace(Int32:1)"},
                           {"GetValue<int>(x)", "GetValue<int>(x)"},
                       });
}

// The tokenizer merges "a < b, c >" into one generic-looking name; without a
// call after it, the compiler reads the two comparisons C# reads.
TEST_F(ExpressionTest, ComparisonsAreNotGenericNames) {
    // Both calls must end up with two arguments; the second has a type keyword between the angle
    // brackets and still splits at the comma.
    expectTrees(*this, {
                           {"f(a < b, c > d)", "f((a < b), (c > d))"},
                           {"g(a < int, c > d)", "g((a < int), (c > d))"},
                       });
}

// A lambda body ends at the comma of the surrounding call, so "f((a) => a < 1, 2)" passes two
// arguments. A body that is an assignment is wrapped in value(...), but an increment is left as it
// is.
TEST_F(ExpressionTest, Lambdas) {
    expectTrees(*this, {
                           {"(x, y) => x + y", "((x, y) => (x + y))"},
                           {"(v) => v > 2", "((v) => (v > Int32:2))"},
                           {"v => v * 2", "((v) => (v * Int32:2))"},
                           {"(int a) => a", "((Int32 a) => a)"},
                           {"() => { trace(1); }", "(() => trace(Int32:1))"},
                           {"f((a) => a < 1, 2)", "f(((a) => (a < Int32:1)), Int32:2)"},
                           {"x = (a) => a = 1", "(x = ((a) => value(a = Int32:1)))"},
                           {"() => i++", "(() => i++)"},
                       });
}

// A whole number without a suffix takes the first of int, uint, long and ulong that holds it:
// 2147483648 is one above the int maximum and becomes a UInt32. A leading minus is counted in
// before the type is chosen, so -2147483648 is still an Int32 and -2147483649 an Int64. The char
// cases are escaped twice, once for C++ and once for the script: the first of them is a single
// backslash.
TEST_F(ExpressionTest, LiteralsTakeTheirCSharpTypes) {
    expectTrees(*this, {
                           {"7", "Int32:7"},
                           {"2147483647", "Int32:2147483647"},
                           {"2147483648", "UInt32:2147483648"},
                           {"4294967295", "UInt32:4294967295"},
                           {"4294967296", "Int64:4294967296"},
                           {"9223372036854775807", "Int64:9223372036854775807"},
                           {"9223372036854775808", "UInt64:9223372036854775808"},
                           {"18446744073709551615", "UInt64:18446744073709551615"},
                           {"-2147483648", "Int32:-2147483648"},
                           {"-2147483649", "Int64:-2147483649"},
                           {"-9223372036854775808", "Int64:-9223372036854775808"},
                           {"7f", "Single:7"},
                           {"7.5", "Double:7.5"},
                           {"-7.5", "Double:-7.5"},
                           {"1.5f", "Single:1.5"},
                           {"'.'", "Char:."},
                           {"'\\\\'", "Char:\\"},
                           {"'\\''", "Char:'"},
                           {"\"a b\"", "String:a b"},
                           {"true", "Boolean:True"},
                           {"null", "null"},
                       });
}

// The first number is 2^64, one above the ulong maximum, and the second is one below the long
// minimum. Hexadecimal digits and an empty char literal are refused as well.
TEST_F(ExpressionTest, LiteralsNoTypeHoldsAreRefused) {
    struct Refusal {
        const char* source;
        std::u16string_view text;
    };
    // Each element names its type because the loop cannot deduce one from bare nested braces.
    for (const Refusal& r :
         {Refusal{"18446744073709551616", msg::kIntegerTooLarge},
          Refusal{"-9223372036854775809", msg::kIntegerTooLarge}, Refusal{"0x10", msg::kNotDecimal},
          Refusal{"''", msg::kBadCharLiteral}}) {
        EXPECT_EQ(single(r.source), "<none>") << r.source;
        ASSERT_FALSE(errors().empty());
        // rfind with start 0 can match only at index 0, so this checks that the error begins with
        // the message and leaves the position after it open.
        EXPECT_EQ(errors().front().rfind(utf16ToUtf8(r.text), 0), 0u) << errors().front();
        clearLog();
    }
}

// Every malformed expression gives a compile error whose first line names
// the fault; nothing of it is dropped while the rest compiles.
TEST_F(ExpressionTest, MalformedExpressionsAreErrors) {
    // The numbers that end each message are the first and last token of the fault, counted from 0.
    // In "f(a, , b)" the tokens f, (, a and the first comma are 0 to 3, so the second comma is 4.
    struct Bad {
        const char* source;
        const char* firstError;
    };
    for (const Bad& b : {
             Bad{"a +", "missing operand:+ (1-1)"},
             Bad{"* a", "missing operand:* (0-0)"},
             Bad{"f(a, , b)", "missing operand:, (4-4)"},
             Bad{"f(a,)", "missing operand:, (3-3)"},
             Bad{"f(a b)", "unexpected token:b (3-3)"},
             Bad{"(a + b", "unmatched bracket:( a + b (0-3)"},
             Bad{"a ] b", "unmatched bracket:] (1-1)"},
             Bad{"a & b", "unexpected token:& (1-1)"},
             Bad{"x = ++5", "无法识别的表达式::++ 5 (2-3)"},
             Bad{"a[i]++ + 1",
                 "this increment or decrement has no value: it must stand as a "
                 "statement:a [ i ] ++ (0-4)"},
             Bad{"x is 5", "unexpected token:is 5 (1-2)"},
             Bad{"(a, b) => ", "missing operand:=> (5-5)"},
             Bad{"a.b c", "unexpected token:c (3-3)"},
         }) {
        EXPECT_EQ(single(b.source), "<none>") << b.source;
        ASSERT_FALSE(errors().empty()) << b.source;
        EXPECT_EQ(errors().front(), b.firstError) << b.source;
        // The log closes with the general failure line, after the error that names the fault.
        EXPECT_EQ(errors().back().rfind(utf16ToUtf8(msg::kCompileFailed), 0), 0u) << b.source;
        clearLog();
    }
}

// These faults are thrown instead of logged, so scriptErrorOf collects their texts. They give a
// line and a character offset, not token numbers: in "c ? x" the question mark is character 2.
TEST_F(ExpressionTest, RaisedErrorsKeepTheirTexts) {
    EXPECT_EQ(scriptErrorOf([&] { single("c ? x"); }), "三元表达式异常PUNCTUATION|?|2@line1,pos2");
    // A target that is no place names where it begins.
    EXPECT_EQ(scriptErrorOf([&] { single("1 = 2"); }), "非法的Member Set表达式Int32|1@line1,pos0");
    EXPECT_EQ(scriptErrorOf([&] { single("\n  a + b = 2"); }),
              "非法的Member Set表达式Math2Value|a+b@line2,pos3");
    EXPECT_EQ(scriptErrorOf([&] { single("int.5"); }).rfind("不可识别的表达式:PUNCTUATION|.|3", 0),
              0u);
}

// An unknown type in a plain "new" is logged twice, first by name and then with its token, here
// number 6. Inside a generic keyword it is thrown instead, and pos9 is the offset of List counted
// from the start of the source, including the first line.
TEST_F(ExpressionTest, UnregisteredTypesAreErrors) {
    EXPECT_EQ(single("(int)x + new Nope()"), "<none>");
    ASSERT_GE(errors().size(), 2u);
    EXPECT_EQ(errors()[0], "(ZLScript)类型未注册:Nope");
    EXPECT_EQ(errors()[1], "type is not registered:Nope (6-6)");
    // A generic keyword over an unregistered type fails where it is written.
    EXPECT_EQ(scriptErrorOf([&] { single("1 +\n new List<Nope>()"); }),
              "generic keyword with an argument that is no registered type: List<Nope>@line2,pos9");
}

// One argument compiles, while three match no constructor of the list. The range 0-8 shows that
// List<int> counts as a single token: new is 0, List<int> is 1 and the closing bracket is 8.
TEST_F(ExpressionTest, HostConstructorsAreCheckedByArgumentCount) {
    EXPECT_EQ(single("new List<int>(4)"), "new List<int>(Int32:4)");
    EXPECT_EQ(single("new List<int>(1, 2, 3)"), "<none>");
    ASSERT_FALSE(errors().empty());
    EXPECT_EQ(errors().front(),
              "no constructor takes this number of arguments:new List<int> ( 1 , 2 , 3 ) (0-8)");
}

// The tree evaluates as C# evaluates the same source.
TEST_F(ExpressionTest, EvaluatedAsCSharp) {
    // The operands are chosen so that wrong grouping changes the result: 10 - (4 - 3) would give 9
    // instead of 3, and 100 / (10 / 5) would give 50 instead of 2.
    EXPECT_EQ(eval("trace(10 - 4 - 3, 2 * 3 + 4 * 5, 100 / 10 / 5, 7 - -2);"), "trace:3,26,2,9");
    // If || bound tighter than &&, the first two results would both be False.
    EXPECT_EQ(eval("bool t = true; bool f = false; trace(f && f || t, t || f && f, !f && f);"),
              "trace:True,True,False");
    // a > b fails and a < b holds, so the nested conditional gives -2. Were the minus applied to
    // the whole sum, -a + b would give -3 instead of 1.
    EXPECT_EQ(eval("int a = 1; int b = 2; trace(a > b ? -1 : a < b ? -2 : 0, -a + b, -a - b);"),
              "trace:-2,1,-3");
    // Casting to int cuts towards zero, so 2.5 gives 2 and -2.5 gives -2. The last sum starts from
    // a uint literal and must not wrap round at the int limit.
    EXPECT_EQ(eval("double d = -2.5; trace((int)-d, (int)d, 2147483648 + 1);"),
              "trace:2,-2,2147483649");
    // Addition runs from the left, so once a string is on the left every later number is appended
    // as text ("x12"), while 1 + 2 is still added as numbers before s joins it ("3x").
    EXPECT_EQ(eval("string s = \"x\"; trace(s + 1 + 2, 1 + 2 + s, '\\\\');"), "trace:x12,3x,\\");
}

}  // namespace
}  // namespace zoka::test
