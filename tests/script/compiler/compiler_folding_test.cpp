// Constant folding: operators over constants and conditionals over a
// constant condition are rewritten; nothing else is touched or evaluated.

#include <gtest/gtest.h>

#include "core/exception.h"
#include "script/runtime/expression.h"
#include "tests/script/compiler_test_util.h"

namespace zoka::test {
namespace {

class FoldingTest : public ::testing::Test, public CompilerFixture {
protected:
    ExprRef compiled(std::string_view source) {
        ExprRef e = env->Expr_CompileToken(tokens(source), true);
        EXPECT_TRUE(e) << source;
        return e;
    }
    std::string folded(std::string_view source) {
        return treeText(env->Expr_Optimize(compiled(source)).get());
    }
};

TEST_F(FoldingTest, ConstantsFold) {
    const struct {
        const char* source;
        const char* tree;
    } cases[] = {
        {"1 + 2", "Int32:3"},
        {"(1 + 2) * 3", "Int32:9"},
        {"1 < 2", "Boolean:True"},
        {"\"a\" + \"b\"", "String:ab"},
        {"true && false || true", "Boolean:True"},
        {"1.5 * 2", "Double:3"},
        {"true ? a : b", "a"},
        {"false ? f() : g()", "g()"},
        {"1 > 2 ? a : b", "b"},
        {"x + 1", "(x + Int32:1)"},
        {"x + (2 * 3)", "(x + Int32:6)"},
        {"c == 1 ? a : b", "((c == Int32:1) ? a : b)"},
        {"f(1 + 1, 2 * 2)", "f(Int32:2, Int32:4)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(folded(c.source), c.tree) << c.source;
    }
}

// The folded constant spans its operands: the start of the first, the end
// of the second.
TEST_F(FoldingTest, FoldedConstantTakesTheOperandsRange) {
    ExprRef e = compiled("1 + 2");
    auto& sum = dynamic_cast<ZLS_Expression&>(*e);
    auto& left = dynamic_cast<IZLS_Value&>(*sum.children()[0]);
    auto& right = dynamic_cast<IZLS_Value&>(*sum.children()[1]);
    left.setTokenBegin(4);
    left.setLineBegin(2);
    right.setTokenEnd(9);
    right.setLineEnd(3);
    ExprRef result = env->Expr_Optimize(e);
    EXPECT_EQ(treeText(result.get()), "Int32:3");
    EXPECT_EQ(result->tokenBegin(), 4);
    EXPECT_EQ(result->lineBegin(), 2);
    EXPECT_EQ(result->tokenEnd(), 9);
    EXPECT_EQ(result->lineEnd(), 3);
}

// A conditional over a variable is left alone and nothing is read.
TEST_F(FoldingTest, NothingIsEvaluatedThatIsNotConstant) {
    EXPECT_EQ(folded("undefined > 0 ? missing() : 1 + 1"),
              "((undefined > Int32:0) ? missing() : Int32:2)");
}

TEST_F(FoldingTest, ErrorsOfConstantOperationsPassOut) {
    ExprRef e = compiled("x + 1 / 0");
    EXPECT_THROW(env->Expr_Optimize(e), HostError);
    EXPECT_EQ(env->Expr_Optimize(nullptr), nullptr);
}

// The walk keeps its own stack: a tree as deep as the compiler allows folds.
TEST_F(FoldingTest, DeepTreesFold) {
    std::string chain = "1";
    for (int i = 0; i < 3000; ++i) chain += " + 1";
    EXPECT_EQ(folded(chain), "Int32:3001");
}

}  // namespace
}  // namespace zoka::test
