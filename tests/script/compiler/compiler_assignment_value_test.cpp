// Assignments used as values: the compiler wraps an assignment that is an
// operand of another expression, and no other; the wrapper yields the value
// stored, evaluates the target's object and key once, and fails as the
// statement form fails.

#include <gtest/gtest.h>

#include <cstdio>

#include "core/exception.h"
#include "core/utf.h"
#include "script/runtime/messages.h"
#include "script/runtime/nodes_assign_value.h"
#include "script/runtime/nodes_block.h"
#include "script/runtime/nodes_call.h"
#include "script/runtime/nodes_member.h"
#include "script/runtime/nodes_operator.h"
#include "tests/script/compiler_test_util.h"

namespace zoka::test {
namespace {

class AssignValueTest : public ::testing::Test, public CompilerFixture {};

TEST_F(AssignValueTest, OnlyAssignmentsUsedAsOperandsAreWrapped) {
    struct Case {
        const char* source;
        const char* tree;
    };
    const Case cases[] = {
        {"a = 1;", "(a = Int32:1)"},
        {"o.m = 1;", "(o.m = Int32:1)"},
        {"k += 2;", "(k += Int32:2)"},
        {"a = b = 1;", "(a = value(b = Int32:1))"},
        {"o.m = p.n = 2;", "(o.m = value(p.n = Int32:2))"},
        {"arr[i] = j = 1;", "(arr[i] = value(j = Int32:1))"},
        {"s += t = \"x\";", "(s += value(t = String:x))"},
        {"x = a[i] += 2;", "(x = value(a[i] += Int32:2))"},
        {"x = Math.PI = 1;", "(x = value(Math.PI = Int32:1))"},
        {"trace(y = 3);", "trace(value(y = Int32:3))"},
        {"int v = w = 4;", "Int32 v = value(w = Int32:4)"},
        {"return q = 1;", "return(value(q = Int32:1))"},
        {"if ((x = f()) != 0) g();", "if((value(x = f()) != Int32:0), g())"},
        {"while ((l = r()) != null) n++;", "while((value(l = r()) != null), n++)"},
        {"for (i = j = 0; i < 3; i += k = 1) {}",
         "for((i = value(j = Int32:0)), (i < Int32:3), (i += value(k = Int32:1)), _)"},
        {"f(x => t += x);", "f(((x) => value(t += x)))"},
        {"x = c ? (a = 1) : b;", "(x = (c ? value(a = Int32:1) : b))"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(block(c.source), c.tree) << c.source;
        EXPECT_TRUE(errors().empty()) << c.source << ": " << errors().front();
        clearLog();
    }
}

// The statement form keeps yielding nothing: a block that ends in an
// assignment, chained or not, has no value.
TEST_F(AssignValueTest, StatementsStillYieldNoRecord) {
    for (const char* source : {"int a; a = 1;", "int a; int b; a = b = 2;", "int k = 1; k += 2;"}) {
        ExprRef e = env->Expr_CompileToken(tokens(source));
        ASSERT_TRUE(e) << source;
        EXPECT_FALSE(env->Expr_Execute(e)) << source;
    }
    EXPECT_EQ(eval("int a; int b; a = b = 2; trace(a, b);"), "trace:2,2");
}

// The value is a record of its own: changing it leaves the variable alone.
TEST_F(AssignValueTest, YieldsAFreshRecordOfTheStoredValue) {
    ExprRef e = env->Expr_CompileToken(tokens("(b = 5)"), true);
    ASSERT_TRUE(e);
    ASSERT_TRUE(dynamic_cast<ZLS_Expression_AssignValue*>(e.get()));
    Ref<ZLS_Content> content = env->CreateContent();
    content->DepthAdd();
    const ZLType* longType = ZLType::From(*types::scalar(Kind::Int64));
    content->DefineAndSet(Ident::of(u"b"), longType, Var(std::int64_t{1}));
    ValueRef r = env->Expr_Execute(e, content.get());
    ASSERT_TRUE(r);
    Value* b = content->FindVariable(Ident::of(u"b"));
    EXPECT_NE(r.get(), b);
    EXPECT_EQ(r->type, longType);
    EXPECT_EQ(r->value.kind(), Kind::Int64);  // the int 5, stored as a long
    r->value = Var(std::int64_t{9});
    EXPECT_EQ(b->value.asSigned(), 5);
}

// Where the target's object or key yields no record, the value form fails
// with the statement form's text.
TEST_F(AssignValueTest, FailsAsTheStatementForm) {
    const char* program = R"(
        class Box { public int m; }
        class Program {
            static Box None() { }
            static int NoKey() { }
            static void Main() {
                List<int> cells = new List<int>();
                cells.Add(0);
                %s
            }
        })";
    struct Case {
        const char* statement;
        const char* asValue;
        const char* error;
    };
    const Case cases[] = {
        {"None().m = 1;", "trace(None().m = 1);",
         "<error> 调用空对象的方法:Call|None(params[0):MemberSetvalue|a.m"},
        {"None().m += 1;", "trace(None().m += 1);",
         "<error> 调用空对象的方法:Call|None(params[0):MemberFind|a.m"},
        {"cells[NoKey()] = 1;", "trace(cells[NoKey()] = 1);", "<error> value: no value"},
    };
    for (const Case& c : cases) {
        char source[1024];
        std::snprintf(source, sizeof source, program, c.statement);
        EXPECT_EQ(runProgram(source), c.error) << c.statement;
        std::snprintf(source, sizeof source, program, c.asValue);
        EXPECT_EQ(runProgram(source), c.error) << c.asValue;
    }
}

// A part of a wrapped assignment has no value outside its wrapper (a tree
// taken apart), and the wrapper takes only the shapes the compiler builds.
TEST_F(AssignValueTest, MalformedTreesAreRefused) {
    auto leaf = [] { return ZLS_Value_Value::of<std::int32_t>(1); };
    auto read = make<ZLS_Expression_IndexFind>(0, 0, 0, 0);
    read->children() = {leaf(), leaf()};
    auto write = make<ZLS_Expression_IndexSetValue>(0, 0, 0, 0);
    write->children() = {leaf(), leaf(), leaf()};
    ExprRef wrapped = ZLS_Expression_AssignValue::Wrap(write, read);
    Ref<ZLS_Content> content = env->CreateContent();
    try {
        write->ComputeValue(*content);
        ADD_FAILURE() << "a part evaluated outside its wrapper";
    } catch (const HostError& e) {
        EXPECT_TRUE(e.is(ErrorKind::InvalidOperation));
        EXPECT_EQ(e.message(), msg::kAssignPartOutside);
    }

    auto set = make<ZLS_Expression_SetValue>(0, 0, 0, 0);
    set->children() = {leaf()};
    auto member = make<ZLS_Expression_MemberFind>(0, 0, 0, 0);
    member->children() = {leaf()};
    auto compound = make<ZLS_Expression_SelfOpWithValue>(0, 0, 0, 0);
    compound->children() = {leaf(), leaf()};
    const std::pair<ExprRef, ExprRef> shapes[] = {
        {set, member},       // a variable write for a member read
        {compound, member},  // a compound write over another target
        {leaf(), read},      // no assignment at all
    };
    for (const auto& [assignment, target] : shapes) {
        try {
            ZLS_Expression_AssignValue::Wrap(assignment, target);
            ADD_FAILURE() << "a malformed shape was wrapped";
        } catch (const HostError& e) {
            EXPECT_TRUE(e.is(ErrorKind::Argument));
            EXPECT_EQ(e.message(),
                      std::u16string(msg::kAssignValueShape) + u"\nParameter name: assignment");
        }
    }
}

}  // namespace
}  // namespace zoka::test