// A function's integer form answers only over an environment whose int and
// long types compute on their fast paths: over the decimal path alone the
// same calls run as before and give the same values.

#include "script/runtime/detail/integer_function.h"
#include "tests/script/runtime/call_trees.h"

namespace zoka::test {
namespace {

ExprRef ifReturns(ExprRef condition, ExprRef value) {
    return node<ZLS_Expression_LoopIf>({std::move(condition), ret(std::move(value))});
}

// fib(n) of class C by bare name from C's code, in an environment with or
// without the fast paths: the value's text and type, and the calls the
// forms answered.
std::string fibThrough(bool fastPaths, std::uint64_t& answers) {
    Ref<TestEnvironment> env = runtimeEnvironment(fastPaths);
    ScriptClass c(*env, u"C");
    c.staticFunction(u"fib", {{u"n", intType()}},
                     block({ifReturns(logic(logictoken::less, get(u"n"), lit(2)), get(u"n")),
                            ret(math(u'+', call(u"fib", {math(u'-', get(u"n"), lit(1))}),
                                     call(u"fib", {math(u'-', get(u"n"), lit(2))})))}));
    c.stype().functions.find(u"fib")->_returntype = TypeRef(env->GetType(intType()));
    Ref<ZLS_Content> content = make<ZLS_Content>(env, true);
    content->CallType = Ref<SType>(&c.stype());
    const ExprRef site = call(u"fib", {lit(18)});
    const std::uint64_t before = detail::integerFunctionAnswers;
    std::string out;
    // Fresh sites, then warm ones.
    for (int run = 0; run < 3; ++run) {
        ValueRef r = site->ComputeValue(*content);
        out += utf8(reflect::textOf(r->value)->view()) + " of " + utf8(r->type->Name()) + ";";
    }
    answers = detail::integerFunctionAnswers - before;
    return out;
}

TEST(IntegerFunctionTypesTest, OnlyTheFastTypesRunTheForm) {
    std::uint64_t fastAnswers = 0, decimalAnswers = 0;
    const std::string fast = fibThrough(true, fastAnswers);
    const std::string decimal = fibThrough(false, decimalAnswers);
    const auto fib = [](auto& self, int n) -> int {
        return n < 2 ? n : self(self, n - 1) + self(self, n - 2);
    };
    const std::string once = std::to_string(fib(fib, 18)) + " of Int32;";
    EXPECT_EQ(fast, once + once + once);
    EXPECT_EQ(decimal, fast);
    EXPECT_GT(fastAnswers, 0u);
    EXPECT_EQ(decimalAnswers, 0u);
}

}  // namespace
}  // namespace zoka::test
