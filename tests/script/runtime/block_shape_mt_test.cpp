// Blocks never run before, run by several threads at once, each in a content
// of its own: what a block reads of its statements at its first run is the
// same for every thread, and every thread gets the block's own answers.

#include <latch>
#include <thread>
#include <vector>

#include "tests/script/runtime/statement_trees.h"

namespace zoka::test {
namespace {

// A block that returns 1 from an if when `early`, else defines y = 2 and
// returns it; or, without an if, defines y = 2 and yields it.
ExprRef shaped(bool withIf, bool early) {
    ExprRef y = define(intType(), u"y", lit(2));
    if (!withIf) return block({y, get(u"y")});
    return block({node<ZLS_Expression_LoopIf>({lit(early), ret(lit(1))}), y, ret(get(u"y"))});
}

TEST(BlockShapeThreads, ThreadsFirstRunningOneBlockGetItsAnswers) {
    constexpr int kThreads = 6;
    constexpr int kTrees = 300;
    Ref<TestEnvironment> env = make<TestEnvironment>();
    std::vector<ExprRef> trees;
    std::vector<int> expected;
    for (int i = 0; i < kTrees; ++i) {
        const bool withIf = i % 3 != 0, early = i % 2 == 0;
        trees.push_back(shaped(withIf, early));
        expected.push_back(withIf && early ? 1 : 2);
    }
    std::vector<std::vector<int>> answers(kThreads);
    std::vector<std::size_t> open(kThreads);
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            Ref<ZLS_Content> content = make<ZLS_Content>(env, true);
            std::vector<int>& mine = answers[static_cast<std::size_t>(t)];
            start.arrive_and_wait();
            for (const ExprRef& tree : trees) {
                ValueRef r = content->takeFlow(tree->ComputeValue(*content));
                mine.push_back(r ? r->value.asInt32() : 0);
            }
            open[static_cast<std::size_t>(t)] = content->Record().blocks;
        });
    for (std::thread& th : threads) th.join();
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(answers[static_cast<std::size_t>(t)], expected) << "thread " << t;
        EXPECT_EQ(open[static_cast<std::size_t>(t)], 0u) << "thread " << t;
    }
}

}  // namespace
}  // namespace zoka::test
