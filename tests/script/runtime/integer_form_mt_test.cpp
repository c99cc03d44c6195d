// One integer tree, never run before, evaluated by several threads at once,
// each in a content of its own: the form is read once and every thread gets
// its own answers.

#include <thread>
#include <vector>

#include "tests/script/runtime/operator_trees.h"

namespace zoka::test {
namespace {

TEST(IntegerFormThreads, ThreadsFirstRunningOneTreeGetTheirOwnAnswers) {
    constexpr int kThreads = 6;
    constexpr std::int32_t kSteps = 2000;
    Ref<TestEnvironment> env = runtimeEnvironment();
    // (a * 3 + 7) % 5 - a, and a < kSteps, over the one variable a.
    ExprRef value = math(
        u'-', math(u'%', math(u'+', math(u'*', get(u"a"), lit(3)), lit(7)), lit(5)), get(u"a"));
    ExprRef test = logic(logictoken::less, get(u"a"), lit(kSteps));
    std::vector<std::int64_t> sums(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            Ref<ZLS_Content> content = make<ZLS_Content>(env, true);
            content->DefineAndSet(Ident::of(u"a"), numberType(NumericTypeUtils::T_Int), Var(t));
            Value& a = *content->FindVariable(Ident::of(u"a"));
            std::int64_t sum = 0;
            while (unboxBool(test->ComputeValue(*content)->value)) {
                sum += value->ComputeValue(*content)->value.asInt32();
                a.value = Var(a.value.asInt32() + 1);
            }
            sums[static_cast<std::size_t>(t)] = sum;
        });
    for (std::thread& th : threads) th.join();
    for (int t = 0; t < kThreads; ++t) {
        std::int64_t expected = 0;
        for (std::int32_t a = t; a < kSteps; ++a) expected += (a * 3 + 7) % 5 - a;
        EXPECT_EQ(sums[static_cast<std::size_t>(t)], expected) << "thread " << t;
    }
}

// One counted loop, never run before, run by several threads at once: each
// steps its own counter and sum.
TEST(IntegerFormThreads, ThreadsFirstRunningOneLoopCountTheirOwnVariables) {
    constexpr int kThreads = 6;
    constexpr std::int32_t kSteps = 3000;
    Ref<TestEnvironment> env = runtimeEnvironment();
    // for (; a < n; a++) s += a % 7 + 1;
    ExprRef loop = node<ZLS_Expression_LoopFor>(
        {ExprRef(), logic(logictoken::less, get(u"a"), get(u"n")), step(u"a"),
         compound(u'+', get(u"s"), math(u'+', math(u'%', get(u"a"), lit(7)), lit(1)))});
    const ZLType* intT = numberType(NumericTypeUtils::T_Int);
    std::vector<std::int64_t> sums(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            Ref<ZLS_Content> content = make<ZLS_Content>(env, true);
            content->DefineAndSet(Ident::of(u"a"), intT, Var(t));
            content->DefineAndSet(Ident::of(u"n"), intT, Var(kSteps + t));
            content->DefineAndSet(Ident::of(u"s"), intT, Var(0));
            loop->ComputeValue(*content);
            sums[static_cast<std::size_t>(t)] =
                content->FindVariable(Ident::of(u"s"))->value.asInt32();
        });
    for (std::thread& th : threads) th.join();
    for (int t = 0; t < kThreads; ++t) {
        std::int64_t expected = 0;
        for (std::int32_t a = t; a < kSteps + t; ++a) expected += a % 7 + 1;
        EXPECT_EQ(sums[static_cast<std::size_t>(t)], expected) << "thread " << t;
    }
}

}  // namespace
}  // namespace zoka::test
