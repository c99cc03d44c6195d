// The script lock: one thread at a time runs script, re-entrantly; a host
// wait lets others in; a long run lets a waiting thread in at a safe point.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "script/runtime/script_lock.h"

namespace zoka {
namespace {

void spinUntil(const std::atomic<bool>& flag) {
    while (!flag.load()) std::this_thread::yield();
}

TEST(ScriptLock, OneThreadAtATimeAndReentrant) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 2000;
    int shared = 0;  // plain: the lock alone guards it
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kRounds; ++i) {
                const ScriptLock outer;
                const ScriptLock inner;  // the same thread again
                EXPECT_TRUE(ScriptLock::held());
                ++shared;
            }
            EXPECT_FALSE(ScriptLock::held());
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(shared, kThreads * kRounds);
}

TEST(ScriptLock, AHostWaitLetsOthersInAndTakesItBackAsDeep) {
    std::atomic<bool> waiting{false};
    std::atomic<bool> otherRan{false};
    const ScriptLock outer;
    const ScriptLock inner;
    std::thread other([&] {
        spinUntil(waiting);
        const ScriptLock lock;
        otherRan = true;
    });
    {
        const ScriptUnlock wait;
        EXPECT_FALSE(ScriptLock::held());
        waiting = true;
        spinUntil(otherRan);
    }
    EXPECT_TRUE(ScriptLock::held());
    other.join();
}

TEST(ScriptLock, ALongRunLetsAWaitingThreadInAtASafePoint) {
    std::atomic<bool> running{false};
    std::atomic<bool> otherRan{false};
    int turns = 0;  // guarded by the lock
    std::thread runner([&] {
        const ScriptLock lock;
        running = true;
        // A script loop that ends only once the other thread has had a turn.
        while (!otherRan.load()) safePoint();
        ++turns;
    });
    spinUntil(running);
    {
        const ScriptLock lock;
        ++turns;
        otherRan = true;
    }
    runner.join();
    EXPECT_EQ(turns, 2);
}

TEST(ScriptLock, ASafePointWithoutThreadHoldingItDoesNothing) {
    std::atomic<bool> holding{false};
    std::atomic<bool> done{false};
    std::thread holder([&] {
        const ScriptLock lock;
        holding = true;
        spinUntil(done);
    });
    spinUntil(holding);
    std::thread waiter([] { const ScriptLock lock; });
    // This thread holds nothing: its safe points neither block nor take the lock.
    for (int i = 0; i < 1000; ++i) safePoint();
    EXPECT_FALSE(ScriptLock::held());
    done = true;
    holder.join();
    waiter.join();
}

}  // namespace
}  // namespace zoka
