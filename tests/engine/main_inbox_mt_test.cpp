// The main-thread inbox under several posting threads while frames run:
// every task runs once, on the main thread, in the order its thread posted it.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "engine/main_inbox.h"

namespace zoka::engine {
namespace {

TEST(MainInboxThreads, TasksFromManyThreadsRunOnceInPostingOrderOnTheMainThread) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 2000;
    Engine engine;
    const std::thread::id mainThread = std::this_thread::get_id();
    // Written by tasks only, so only on the main thread: no lock.
    std::vector<std::vector<int>> seen(kThreads);
    bool wrongThread = false;
    std::atomic<int> posting{kThreads};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                mainInbox().post([&, t, i] {
                    if (std::this_thread::get_id() != mainThread) wrongThread = true;
                    seen[t].push_back(i);
                });
                if (i % 100 == 0) std::this_thread::yield();
            }
            posting.fetch_sub(1);
        });
    }
    // Bounded: the posters finish long before this many frames.
    for (int frame = 0; frame < 1'000'000 && posting.load() > 0; ++frame) engine.runFrames(1, 0.01);
    for (std::thread& t : threads) t.join();
    engine.runFrames(1, 0.01);

    EXPECT_FALSE(wrongThread);
    EXPECT_EQ(mainInbox().pending(), 0u);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kPerThread)) << "thread " << t;
        for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
    }
}

}  // namespace
}  // namespace zoka::engine
