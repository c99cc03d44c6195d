#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "engine/log.h"

namespace zoka::engine {
namespace {

// Threads log while the main thread keeps installing and dropping short-lived
// capture sinks: every entry lands in exactly one sink, whole, and no sink is
// written after its guard is gone (ThreadSanitizer and AddressSanitizer would
// see that; the sizes recorded at each guard's end show it too).
TEST(EngineLogThreads, EntriesSurviveSinkSwapsWhole) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 2000;
    CaptureLogSink outer;
    ScopedLogSink outerGuard(outer);
    std::vector<std::unique_ptr<CaptureLogSink>> dropped;
    std::vector<std::size_t> sizeAtDrop;
    std::atomic<int> running{kThreads};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &running] {
            for (int i = 0; i < kPerThread; ++i) {
                writeLog(LogSeverity::Warning, std::to_string(t) + ":" + std::to_string(i));
            }
            running.fetch_sub(1);
        });
    }
    while (running.load() > 0) {
        auto sink = std::make_unique<CaptureLogSink>();
        {
            ScopedLogSink guard(*sink);
            std::this_thread::yield();
        }
        sizeAtDrop.push_back(sink->size());
        dropped.push_back(std::move(sink));
    }
    for (std::thread& th : threads) th.join();
    for (std::size_t i = 0; i < dropped.size(); ++i) {
        EXPECT_EQ(dropped[i]->size(), sizeAtDrop[i]);
    }

    std::set<std::string> seen;
    auto collect = [&seen](const CaptureLogSink& sink) {
        for (const CaptureLogSink::Entry& e : sink.entries()) {
            EXPECT_EQ(e.severity, LogSeverity::Warning);
            EXPECT_TRUE(seen.insert(e.text).second) << "twice: " << e.text;
        }
    };
    collect(outer);
    for (const auto& sink : dropped) collect(*sink);
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(kThreads * kPerThread));
    EXPECT_TRUE(seen.count("3:1999"));
}

}  // namespace
}  // namespace zoka::engine
