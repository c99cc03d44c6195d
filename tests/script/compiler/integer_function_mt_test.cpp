// Threads calling the same integer functions through the same sites, each
// call under the script lock as every entry into script takes it: one with
// the forms on and one with them off, each with arguments of its own. A
// thread waiting for the lock makes the others' forms miss at their safe
// points, so the calls run their general paths and let it in. Every answer
// must be the function's, and the forms still answer once the threads are
// done.

#include <gtest/gtest.h>

#include <latch>
#include <thread>

#include "script/runtime/detail/integer_function.h"
#include "script/runtime/script_lock.h"
#include "tests/script/compiler_test_util.h"

namespace zoka::test {
namespace {

std::int64_t fib(int n) {
    return n < 2 ? n : fib(n - 1) + fib(n - 2);
}

TEST(IntegerFunctionThreads, ThreadsShareTheFormsOfASite) {
    constexpr int kThreads = 4;
    constexpr int kCalls = 300;
    CompilerFixture fx;
    ProjectMap project;
    project.set(u"a.cs", fx.tokens(R"(class Program {
        static int Fib(int n) { if (n < 2) return n; return Fib(n - 1) + Fib(n - 2); }
        static int Run(int n) { return Fib(n); }
    })"));
    fx.env->Project_Compile(project, true);
    auto* program = dynamic_cast<ZLS_Type_Class*>(fx.env->GetTypeByKeywordQuiet(u"Program"));
    ASSERT_NE(program, nullptr);
    IntegerTypes::init();
    const auto run = [&](ZLS_Content& content, int n) {
        const ScriptLock lock;
        const ValueRef arg = Value::make(IntegerTypes::intHandle(), Var(n));
        ValueRef r = program->stype().StaticCall(content, u"Run", Params(&arg, 1), nullptr);
        return r && r->type == IntegerTypes::intHandle() && r->value.asSigned() == fib(n);
    };
    std::vector<Ref<ZLS_Content>> contents;
    for (int t = 0; t < kThreads; ++t) contents.push_back(fx.env->CreateContent());
    // The sites link at their first calls and answer from their second on;
    // a form that has answered is never given up.
    ASSERT_TRUE(run(*contents[0], 12));
    ASSERT_TRUE(run(*contents[0], 12));
    std::vector<int> wrong(kThreads);
    std::vector<std::uint64_t> answers(kThreads);
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            const auto i = static_cast<std::size_t>(t);
            std::optional<IntegerFunctionsOff> off;
            if (t % 2 == 1) off.emplace();
            start.arrive_and_wait();
            const std::uint64_t before = detail::integerFunctionAnswers;
            for (int k = 0; k < kCalls; ++k)
                if (!run(*contents[i], (k + 3 * t) % 16)) ++wrong[i];
            answers[i] = detail::integerFunctionAnswers - before;
        });
    for (std::thread& th : threads) th.join();
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(wrong[static_cast<std::size_t>(t)], 0) << t;
        // The forms were off on the odd threads.
        if (t % 2 == 1) {
            EXPECT_EQ(answers[static_cast<std::size_t>(t)], 0u) << t;
        }
    }
    const std::uint64_t before = detail::integerFunctionAnswers;
    EXPECT_TRUE(run(*contents[0], 15));
    EXPECT_TRUE(run(*contents[0], 15));
    EXPECT_GT(detail::integerFunctionAnswers, before);
}

}  // namespace
}  // namespace zoka::test
