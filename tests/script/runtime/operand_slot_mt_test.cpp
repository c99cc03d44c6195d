// Operator trees never run before, evaluated by several threads at once, each
// in a content of its own: what each node learns of its operands when it
// first meets them is settled once, and every thread gets its own answers.
// The operands are uint, which no one-pass form reads, so every node reads
// them through its operand slots.

#include <latch>
#include <thread>
#include <vector>

#include "tests/script/runtime/operator_trees.h"

namespace zoka::test {
namespace {

TEST(OperandSlotThreads, ThreadsFirstRunningOneTreeGetTheirOwnAnswers) {
    constexpr int kThreads = 6;
    constexpr std::uint32_t kSteps = 3000;
    Ref<TestEnvironment> env = runtimeEnvironment();
    const ZLType* uintT = numberType(NumericTypeUtils::T_UInt);
    // u * 3 + 7 - u, u < kSteps, and s += u * 2 over the uint u and the long s.
    ExprRef value = math(u'-', math(u'+', math(u'*', get(u"u"), lit(3)), lit(7)), get(u"u"));
    ExprRef test = logic(logictoken::less, get(u"u"), lit(static_cast<std::int32_t>(kSteps)));
    ExprRef add = compound(u'+', get(u"s"), math(u'*', get(u"u"), lit(2)));
    std::vector<std::int64_t> sums(kThreads), added(kThreads);
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            Ref<ZLS_Content> content = make<ZLS_Content>(env, true);
            content->DefineAndSet(Ident::of(u"u"), uintT, Var(static_cast<std::uint32_t>(t)));
            content->DefineAndSet(Ident::of(u"s"), numberType(NumericTypeUtils::T_Long),
                                  Var(std::int64_t{0}));
            Value& u = *content->FindVariable(Ident::of(u"u"));
            std::int64_t sum = 0;
            start.arrive_and_wait();
            while (unboxBool(test->ComputeValue(*content)->value)) {
                sum += value->ComputeValue(*content)->value.asSigned();
                add->ComputeValue(*content);
                u.value = Var(static_cast<std::uint32_t>(u.value.asUnsigned() + 1));
            }
            sums[static_cast<std::size_t>(t)] = sum;
            added[static_cast<std::size_t>(t)] =
                content->FindVariable(Ident::of(u"s"))->value.asSigned();
        });
    for (std::thread& th : threads) th.join();
    for (int t = 0; t < kThreads; ++t) {
        std::int64_t expected = 0, twice = 0;
        for (std::int64_t u = t; u < kSteps; ++u) {
            expected += u * 3 + 7 - u;
            twice += u * 2;
        }
        EXPECT_EQ(sums[static_cast<std::size_t>(t)], expected) << "thread " << t;
        EXPECT_EQ(added[static_cast<std::size_t>(t)], twice) << "thread " << t;
    }
}

}  // namespace
}  // namespace zoka::test
