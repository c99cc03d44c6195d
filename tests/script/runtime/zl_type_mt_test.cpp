// Type handles are interned for the process and reached from every thread.
#include <gtest/gtest.h>

#include <array>
#include <thread>
#include <vector>

#include "core/collections.h"
#include "script/runtime/value.h"
#include "script/runtime/zl_type.h"

namespace zoka {
namespace {

TEST(ZLTypeThreads, EveryThreadGetsTheSameHandle) {
    constexpr int kThreads = 8;
    // Host types none of the threads has seen yet, constructed on the spot.
    std::vector<const HostType*> hosts;
    for (Kind k : {Kind::Byte, Kind::Int16, Kind::UInt64, Kind::Double, Kind::Char})
        hosts.push_back(&List::typeOf(*types::scalar(k)));
    std::array<std::vector<const ZLType*>, kThreads> seen;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 200; ++round)
                for (const HostType* h : hosts) seen[t].push_back(ZLType::From(h));
        });
    for (auto& th : threads) th.join();
    for (int t = 0; t < kThreads; ++t)
        for (std::size_t i = 0; i < seen[t].size(); ++i)
            EXPECT_EQ(seen[t][i], seen[0][i % hosts.size()]);
}

TEST(ZLTypeThreads, RecordsMadeAndDroppedOnManyThreads) {
    // Records come from per-thread free lists; a record made on one thread
    // and dropped on another must be fine.
    constexpr int kThreads = 4;
    std::vector<ValueRef> handover(1000);
    std::thread maker([&] {
        for (auto& r : handover) r = Value::make(nullptr, Var(std::int32_t{1}));
    });
    maker.join();
    std::vector<std::thread> droppers;
    for (int t = 0; t < kThreads; ++t)
        droppers.emplace_back([&, t] {
            for (std::size_t i = static_cast<std::size_t>(t); i < handover.size(); i += kThreads)
                handover[i] = nullptr;
            for (int i = 0; i < 1000; ++i) Value::make();
        });
    for (auto& th : droppers) th.join();
    for (const auto& r : handover) EXPECT_FALSE(r);
}

}  // namespace
}  // namespace zoka
