// The statement compiler: blocks, definitions, keyword statements, the
// error log form, and the refusal of every unit that would otherwise be
// dropped.

#include <gtest/gtest.h>

#include "core/exception.h"
#include "core/utf.h"
#include "script/compiler/detail/messages.h"
#include "script/compiler/zls_token_parser.h"
#include "script/runtime/reg_helper_type.h"
#include "tests/script/compiler_test_util.h"
#include "tests/script/token_test_util.h"

namespace zoka::test {
namespace {

struct Case {
    const char* source;
    const char* tree;
};

// Googletest builds a new fixture for each test, so a type registered in one, such as int[] or
// Exception, does not carry over to the next.
class StatementTest : public ::testing::Test, public CompilerFixture {};

void expectBlocks(CompilerFixture& f, std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(f.block(c.source), c.tree) << c.source;
        // front() is evaluated only when the check fails, because googletest skips the streamed
        // message otherwise, and then the list has an entry.
        EXPECT_TRUE(f.errors().empty()) << c.source << ": " << f.errors().front();
        f.clearLog();
    }
}

TEST_F(StatementTest, Statements) {
    // In the trees _ stands for an absent part, so for (;;) {} has four. Several statements are
    // joined in braces. A block of one call is reduced to that call, but a block with a definition
    // keeps its braces. Prefix and postfix steps print alike, and a[i]++ becomes a[i] += 1.
    expectBlocks(
        *this,
        {
            {"int x = 1;", "Int32 x = Int32:1"},
            {"bool b;", "Boolean b"},
            {"var v = null;", "var v = null"},
            {"List<int> l = new List<int>();", "List`1 l = new List<int>()"},
            {"int a = 1, b, c = a + 1;", "{Int32 a = Int32:1; Int32 b; Int32 c = (a + Int32:1)}"},
            {"x = 1; y = 2; z = 3;", "{(x = Int32:1); (y = Int32:2); (z = Int32:3)}"},
            {"i++;", "i++"},
            {"++i;", "i++"},
            {"--i;", "i--"},
            {"a[i]++;", "(a[i] += Int32:1)"},
            {"x += 2;", "(x += Int32:2)"},
            {"for (int i = 0; i < n; i++) s += i;",
             "for(Int32 i = Int32:0, (i < n), i++, (s += i))"},
            {"for (;;) {}", "for(_, _, _, _)"},
            {"foreach (var x in list) {}", "foreach(var x, list, _)"},
            {"if (a) f(); else if (b) g(); else h();", "if(a, f(), if(b, g(), h()))"},
            {"if (a) { f(); g(); }", "if(a, {f(); g()})"},
            {"if (a);", "if(a, _)"},
            {"while (x) x--;", "while(x, x--)"},
            {"do { f(); } while (x);", "do(f(), x)"},
            {"do x++; while (x < 3);", "do(x++, (x < Int32:3))"},
            {"return;", "return()"},
            {"return a + b;", "return((a + b))"},
            {"return (a + b) * c;", "return(((a + b) * c))"},
            {"trace x;", "trace(x)"},
            {"trace(x, y);", "trace(x, y)"},
            {"break;", "break"},
            {"{ }", "<none>"},
            {"{ int x = 1; }", "{Int32 x = Int32:1}"},
            {"{ f(); }", "f()"},
            {"(a).f();", "a.f()"},
            {"x = c ? -1 : 1;", "(x = (c ? Int32:-1 : Int32:1))"},
        });
}

// A list from a tokenizer that did not know List has "List<int>" as one
// identifier; its base is a registered type, so it is that type.
TEST_F(StatementTest, GenericNamesOfRegisteredTypesAreTypes) {
    ZLS_TokenParser bare;
    // The list goes straight to Expr_CompileToken, so the names are resolved by the compiler and
    // not by the tokenizer.
    ExprRef e = env->Expr_CompileToken(bare.Parse(u"List<int> l = new List<int>();"));
    ASSERT_TRUE(e);
    EXPECT_EQ(treeText(e.get()), "List`1 l = new List<int>()");
    // a is not a registered type, so a<b,c> stays the name of a called function.
    EXPECT_EQ(block("x = a<b, c>(d);"), "(x = a<b,c>(d))");
}

TEST_F(StatementTest, TryAndCatch) {
    env->RegType(RegHelper_Type::MakeType(Exception::staticType(), u"Exception"));
    const std::string tree = block("try { f(); } catch (Exception e) { g(); } x = 1;");
    // The try statement ends with the brace of its catch clause, so x = 1 starts a new statement
    // with no semicolon between.
    EXPECT_EQ(tree, "{try(f(), Exception e, g()); (x = Int32:1)}");
    // A catch without a variable gets a made-up name that starts with catch#, and a bare catch
    // takes Exception as its type. The comparison stops at that prefix.
    EXPECT_EQ(block("try { f(); } catch { g(); }").rfind("try(f(), Exception catch#", 0), 0u);
    EXPECT_EQ(block("try { f(); } catch (Exception) { }").rfind("try(f(), Exception catch#", 0),
              0u);
    EXPECT_TRUE(errors().empty());
}

// The one error form: text, ":", the covered tokens each with a blank, then
// the first and last index; every enclosing level logs again.
TEST_F(StatementTest, ErrorLogForm) {
    // The brace is never closed, so there is no end to report: the range is printed as 0 and -1
    // and lists no tokens.
    EXPECT_EQ(block("{ a = 1;"), "<none>");
    EXPECT_EQ(errors(), std::vector<std::string>{"CodeBlock 识别问题,异常结尾:(0--1)"});
    clearLog();
    // The closing brace at index 4 has no partner; the range stops at 3, the token before it.
    EXPECT_EQ(block("a = 1; }"), "<none>");
    EXPECT_EQ(errors(), std::vector<std::string>{"CodeBlock 识别问题,异常结尾:a = 1 ; (0-3)"});
    clearLog();
    EXPECT_EQ(block("x = 1; y = ;"), "<none>");
    // The errors run from the inside out: the operator at index 5, the expression from 4 to 5, the
    // whole list from 0 to 6.
    EXPECT_EQ(errors(), (std::vector<std::string>{
                            "missing operand:= (5-5)",
                            "表达式编译失败:y = (4-5)",
                            "编译失败::x = 1 ; y = ; (0-6)",
                        }));
    clearLog();
    EXPECT_EQ(block(""), "<none>");
    EXPECT_TRUE(errors().empty());
    ASSERT_EQ(log().texts(CaptureLogger::Level::Warn), std::vector<std::string>{"编译为null:"});
}

// Comments are not compiled, but indices in errors and nodes stay those of
// the list the caller gave.
TEST_F(StatementTest, CommentsKeepSourceIndices) {
    // The comments are tokens 0 and 3, which puts + at 5; without counting them it would be 3.
    EXPECT_EQ(block("// lead\nx = // mid\n1 +;"), "<none>");
    ASSERT_GE(errors().size(), 3u);
    EXPECT_EQ(errors()[0], "missing operand:+ (5-5)");
    EXPECT_EQ(errors()[2], "表达式编译失败:x = // mid 1 + (1-5)");
    ExprRef e = env->Expr_CompileToken(tokens("// lead\nx = 1;"));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->tokenBegin(), 1);
    EXPECT_EQ(e->tokenEnd(), 3);
    EXPECT_EQ(e->lineBegin(), 2);
}

TEST_F(StatementTest, NothingIsDropped) {
    struct Bad {
        const char* source;
        const char* firstError;
    };
    // The ranges count tokens, and List<int> is a single one, so in new List<int>() { 1 } the
    // refused braces span 4 to 6.
    for (const Bad& b : {
             Bad{"x = 1, y = 2;", "unexpected token:, (3-3)"},
             Bad{"f(); , g();", "unexpected token:, (4-4)"},
             Bad{"f(); ) g();", "unmatched bracket:) (4-4)"},
             Bad{"x = 1 y = 2;", "unexpected token:y (3-3)"},
             Bad{"for (i = 0; i < n) {}", "不可识别的For头::for ( i = 0 ; i < n ) { } (0-11)"},
             Bad{"foreach (x) {}", "不可识别的ForEach头::foreach ( x ) { } (0-5)"},
             Bad{"if (a) ", "missing operand:) (3-3)"},
             Bad{"int x = ;", "missing operand:= (2-2)"},
             Bad{"return +;", "missing operand:+ (1-1)"},
             Bad{"throw;", "throw needs a value:throw (0-0)"},
             Bad{"try { f(); }", "try needs a catch clause:try { f ( ) ; } (0-6)"},
             Bad{"break 1;", "unexpected token:1 (1-1)"},
             Bad{"else f();", "unexpected token:else (0-0)"},
             Bad{"public;", "unexpected token:public (0-0)"},
             Bad{"do { } (x);", "不可识别的while头::do { } (0-2)"},
             Bad{"x = () => a +;", "missing operand:+ (6-6)"},
             Bad{"f(a, g(b,));", "missing operand:, (7-7)"},
             Bad{"new List<int>() { 1 };", "unexpected token:{ 1 } (4-6)"},
         }) {
        EXPECT_EQ(block(b.source), "<none>") << b.source;
        // front and back need an entry, hence an assertion that leaves the test.
        ASSERT_FALSE(errors().empty()) << b.source;
        EXPECT_EQ(errors().front(), b.firstError) << b.source;
        // The innermost error comes first and the failure of the whole unit last; the levels
        // between are not compared.
        EXPECT_EQ(errors().back().rfind(utf16ToUtf8(msg::kCompileFailed), 0), 0u) << b.source;
        clearLog();
    }
}

TEST_F(StatementTest, DefinitionsWithUnregisteredTypesFail) {
    // The array type is looked up under its own keyword, so knowing int is not enough.
    EXPECT_EQ(block("int[] a = new int[]{1, 2};"), "<none>");
    EXPECT_EQ(errors().front(), "(ZLScript)类型未注册:int[]");
    clearLog();
    env->RegType(
        RegHelper_Type::MakeType(HostType::arrayOf(*types::scalar(Kind::Int32)), u"int[]"));
    // The comma after 2 adds no third element. The size prints as _ when only the elements are
    // given.
    EXPECT_EQ(block("int[] a = new int[]{1, 2,};"), "Int32[] a = new int[](_){Int32:1, Int32:2}");
    EXPECT_EQ(block("int[] a = new int[3];"), "Int32[] a = new int[](Int32:3){}");
    // An unreadable size is raised, not logged, and the text names the new token at offset 4.
    EXPECT_EQ(scriptErrorOf([&] { block("a = new int[+];"); }),
              "数组数量无法识别:KEYWORD|new|4@line1,pos4");
}

// Deep nesting is refused with a compile error before it can exhaust the
// stack; nesting that real code has compiles.
TEST_F(StatementTest, DeepNestingIsAnError) {
    // Puts inner between depth copies of open and as many of close. An empty close makes a chain:
    // depth 2 with " + 1" gives " + 1 + 1".
    const auto nested = [](int depth, std::string_view open, std::string_view inner,
                           std::string_view close) {
        std::string s;
        for (int i = 0; i < depth; ++i) s += open;
        s += inner;
        for (int i = 0; i < depth; ++i) s += close;
        return s;
    };
    // Close to the limits, on this thread's ordinary stack (also under the
    // sanitizers): compiling, evaluating and dropping the tree all fit.
    EXPECT_EQ(eval("int x = " + nested(395, "(", "1", ")") + "; trace(x);"), "trace:1");
    // 190 negations are an even number, so the signs cancel and 1 is left.
    EXPECT_EQ(eval("int x = " + nested(190, "-(", "1", ")") + "; trace(x);"), "trace:1");
    EXPECT_EQ(eval("int x = 0" + nested(3900, " + 1", "", "") + "; trace(x);"), "trace:3900");
    EXPECT_EQ(eval(nested(100, "{ ", "trace(2);", " }")), "trace:2");
    EXPECT_EQ(eval(nested(100, "if (true) ", "trace(3);", "")), "trace:3");
    // Each source repeats one kind of nesting 20000 times, among them brackets, blocks, calls,
    // lambdas, assignments, conditionals and member chains, so a kind that lost its bound fails on
    // its own.
    for (const std::string& deep :
         {"x = " + nested(20000, "(", "1", ")") + ";", nested(20000, "{", "", "}"),
          nested(20000, "if (a) ", "f();", ""), "x = " + nested(20000, "- ", "a", "") + ";",
          "x = " + nested(20000, "f(", "1", ")") + ";", nested(20000, "a + ", "1", ";"),
          nested(20000, "x => ", "1", ";"), nested(20000, "a = ", "1", ";"),
          nested(20000, "c ? a : ", "1", ";"), "x = a" + nested(20000, ".b", "", "") + ";",
          "x = a" + nested(20000, "[0]", "", "") + ";"}) {
        const std::string error = scriptErrorOf([&] { block(deep); });
        EXPECT_EQ(error.rfind(utf16ToUtf8(msg::kNestedTooDeeply), 0), 0u) << error;
    }
}

}  // namespace
}  // namespace zoka::test
