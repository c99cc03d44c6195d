// Script instances come from a per-thread free list. These check that a
// block is never handed out twice: instances alive at once are distinct and
// keep their own members while others are dropped and made again, on the
// thread that made them or on another, and after threads ended with blocks
// in their lists.

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "script/runtime/stype.h"

namespace zoka {
namespace {

const ZLType* intHandle() {
    return ZLType::From(*types::scalar(Kind::Int32));
}

Ref<SInstance> numbered(int n) {
    Ref<SInstance> instance = make<SInstance>();
    instance->member.set(u"n", Value::make(intHandle(), Var(std::int32_t{n})));
    return instance;
}

// The instances that are alive, by address, each still holding its number.
void expectDistinctAndIntact(const std::vector<Ref<SInstance>>& live,
                             const std::vector<int>& numbers) {
    std::set<const SInstance*> seen;
    for (std::size_t i = 0; i < live.size(); ++i) {
        if (!live[i]) continue;
        EXPECT_TRUE(seen.insert(live[i].get()).second) << "block handed out twice at " << i;
        EXPECT_EQ(live[i]->member.find(u"n")->get()->value.asInt32(), numbers[i]) << i;
    }
}

// More than a list holds: the list fills, overflows to the heap and refills.
constexpr int kMany = 3 * static_cast<int>(detail::InstancePool::kCapacity);

TEST(InstancePoolThreads, RecycledBlocksAreNeverSharedByLiveInstances) {
    std::vector<Ref<SInstance>> live;
    std::vector<int> numbers;
    for (int i = 0; i < kMany; ++i) {
        live.push_back(numbered(i));
        numbers.push_back(i);
    }
    for (int round = 1; round <= 3; ++round) {
        // Drop every other one, then refill those places with new instances.
        for (std::size_t i = static_cast<std::size_t>(round % 2); i < live.size(); i += 2)
            live[i] = nullptr;
        for (std::size_t i = 0; i < live.size(); ++i)
            if (!live[i]) {
                numbers[i] = round * kMany + static_cast<int>(i);
                live[i] = numbered(numbers[i]);
            }
        expectDistinctAndIntact(live, numbers);
    }
}

TEST(InstancePoolThreads, InstancesDroppedOnOtherThreadsAndAfterTheirEnd) {
    constexpr int kThreads = 4;
    std::vector<std::vector<Ref<SInstance>>> made(kThreads);
    std::vector<std::thread> threads;
    // Each thread makes instances, drops some (filling its own list) and
    // ends holding blocks in its list; the rest outlive it.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&made, t] {
            std::vector<Ref<SInstance>>& mine = made[static_cast<std::size_t>(t)];
            for (int i = 0; i < kMany; ++i) mine.push_back(numbered(t * kMany + i));
            for (std::size_t i = 0; i < mine.size(); i += 2) mine[i] = nullptr;
            for (std::size_t i = 0; i < mine.size(); i += 2)
                mine[i] = numbered(t * kMany + static_cast<int>(i));
        });
    for (std::thread& th : threads) th.join();
    // This thread drops them all into its own list, then makes as many
    // again from it while the other half is alive.
    std::vector<Ref<SInstance>> live;
    std::vector<int> numbers;
    for (int t = 0; t < kThreads; ++t)
        for (std::size_t i = 0; i < made[static_cast<std::size_t>(t)].size(); ++i) {
            Ref<SInstance>& r = made[static_cast<std::size_t>(t)][i];
            EXPECT_EQ(r->member.find(u"n")->get()->value.asInt32(),
                      t * kMany + static_cast<int>(i));
            if (i % 2) {
                numbers.push_back(r->member.find(u"n")->get()->value.asInt32());
                live.push_back(std::move(r));
            }
            r = nullptr;
        }
    const std::size_t kept = live.size();
    for (std::size_t i = 0; i < kept; ++i) {
        numbers.push_back(-static_cast<int>(i));
        live.push_back(numbered(-static_cast<int>(i)));
    }
    expectDistinctAndIntact(live, numbers);
}

}  // namespace
}  // namespace zoka
