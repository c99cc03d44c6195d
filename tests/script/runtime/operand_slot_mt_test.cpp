// Operator trees never run before, evaluated by several threads at once, each
// in a content of its own: what each node learns of its operands when it
// first meets them is settled once, and every thread gets its own answers.
// The operand is a uint, which no one-pass form reads, so every node reads
// it through its operand slots. In the first test each content holds that
// one variable, at the slot every node first guesses; in the second the
// contents lay their variables out apart, so the nodes' slot guesses miss
// and are written again by every thread.

#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "tests/script/runtime/operator_trees.h"

namespace zoka::test {
namespace {

// Runs the trees over u on kThreads threads, each with `fillers(t)`
// variables defined before u, and checks every thread's sums.
void runOnThreads(int (*fillers)(int)) {
    constexpr int kThreads = 6;
    constexpr std::uint32_t kSteps = 3000;
    Ref<TestEnvironment> env = runtimeEnvironment();
    const ZLType* uintT = numberType(NumericTypeUtils::T_UInt);
    // u * 3 + 7 - u, u < kSteps and (long)(u * 2) over the uint u.
    ExprRef value = math(u'-', math(u'+', math(u'*', get(u"u"), lit(3)), lit(7)), get(u"u"));
    ExprRef test = logic(logictoken::less, get(u"u"), lit(static_cast<std::int32_t>(kSteps)));
    ExprRef twice = castTo(longType(), math(u'*', get(u"u"), lit(2)));
    std::vector<std::int64_t> sums(kThreads), added(kThreads);
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            Ref<ZLS_Content> content = make<ZLS_Content>(env, true);
            for (int f = 0; f < fillers(t); ++f)
                content->DefineAndSet(Ident::of(u"filler" + std::u16string(1, char16_t(u'a' + f))),
                                      uintT, Var(0u));
            content->DefineAndSet(Ident::of(u"u"), uintT, Var(static_cast<std::uint32_t>(t)));
            Value& u = *content->FindVariable(Ident::of(u"u"));
            std::int64_t sum = 0, doubled = 0;
            start.arrive_and_wait();
            while (unboxBool(test->ComputeValue(*content)->value)) {
                sum += value->ComputeValue(*content)->value.asSigned();
                doubled += twice->ComputeValue(*content)->value.asSigned();
                u.value = Var(static_cast<std::uint32_t>(u.value.asUnsigned() + 1));
            }
            sums[static_cast<std::size_t>(t)] = sum;
            added[static_cast<std::size_t>(t)] = doubled;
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

TEST(OperandSlotThreads, ThreadsFirstRunningOneTreeGetTheirOwnAnswers) {
    runOnThreads([](int) { return 0; });
}

TEST(OperandSlotThreads, ThreadsWhoseVariablesLieApartShareTheSlotGuesses) {
    runOnThreads([](int t) { return t % 3; });
}

}  // namespace
}  // namespace zoka::test
