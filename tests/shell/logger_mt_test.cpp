#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <charconv>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/log.h"
#include "shell/logger.h"

namespace zoka {
namespace {

using engine::CaptureLogSink;
using engine::LogSeverity;

constexpr int kThreads = 4;
constexpr int kStep = 400;  // calls of all threads between two level changes

// What a thread wrote, per severity: the iteration numbers in order.
using Written = std::array<std::vector<int>, 3>;

// Whether `t` has the form of a time text, with the hour 01..12.
bool isTimeText(std::string_view t) {
    constexpr std::string_view form = "dddd-dd-dd dd:dd:dd ddd";
    if (t.size() != form.size()) return false;
    for (std::size_t i = 0; i < form.size(); ++i) {
        const bool ok = form[i] == 'd' ? t[i] >= '0' && t[i] <= '9' : t[i] == form[i];
        if (!ok) return false;
    }
    const int hour = (t[11] - '0') * 10 + (t[12] - '0');
    return hour >= 1 && hour <= 12;
}

// Reads a decimal number at the front of `text` and drops it from there.
std::optional<int> takeNumber(std::string_view& text) {
    int n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end == text.data()) return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return n;
}

// Checks the form "<letter> <thread>:<iteration>", followed for warnings and
// errors by " at " and the time text, and records the iteration.
void collect(const CaptureLogSink::Entry& e, std::vector<Written>& out) {
    constexpr std::string_view kLetters = "iwe";
    const auto sev = static_cast<std::size_t>(e.severity);
    std::string_view text = e.text;
    ASSERT_TRUE(text.size() > 2 && text[0] == kLetters[sev] && text[1] == ' ') << e.text;
    text.remove_prefix(2);
    const std::optional<int> thread = takeNumber(text);
    ASSERT_TRUE(thread && *thread < kThreads && text.starts_with(":")) << e.text;
    text.remove_prefix(1);
    const std::optional<int> iteration = takeNumber(text);
    ASSERT_TRUE(iteration) << e.text;
    if (e.severity != LogSeverity::Information) {
        ASSERT_TRUE(text.starts_with(" at ") && isTimeText(text.substr(4))) << e.text;
    } else {
        ASSERT_TRUE(text.empty()) << e.text;
    }
    out[static_cast<std::size_t>(*thread)][sev].push_back(*iteration);
}

// Threads log all three severities while another lowers the level 3, 2, 1, 0,
// one step after each kStep calls. A thread stops after an iteration that
// began with the level at 0, so every thread's last calls were suppressed.
// Since the level only goes down and each call reads it anew, what a thread
// wrote of each severity is a prefix of its iterations.
TEST(LoggerThreads, LevelChangesReachLoggingThreadsAtTheirNextLine) {
    const std::int32_t savedLevel = Logger::LOG_LEVEL.load();
    Logger::LOG_LEVEL.store(3);
    CaptureLogSink capture;
    std::atomic<int> calls{0};
    {
        engine::ScopedLogSink guard(capture);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([t, &calls] {
                bool lastRound = false;
                for (int i = 0; !lastRound; ++i) {
                    lastRound = Logger::LOG_LEVEL.load(std::memory_order_relaxed) == 0;
                    const std::string id = std::to_string(t) + ":" + std::to_string(i);
                    Logger::LogInfo("i " + id);
                    Logger::LogWarning(u"w " + std::u16string(id.begin(), id.end()));
                    Logger::LogError("e " + id);
                    calls.fetch_add(1, std::memory_order_relaxed);
                }
            });
        }
        std::thread changer([&calls] {
            for (std::int32_t level = 2; level >= 0; --level) {
                while (calls.load(std::memory_order_relaxed) < (3 - level) * kStep) {
                    std::this_thread::yield();
                }
                Logger::LOG_LEVEL.store(level, std::memory_order_relaxed);
            }
        });
        changer.join();
        for (std::thread& th : threads) th.join();
    }
    Logger::LOG_LEVEL.store(savedLevel);

    std::vector<Written> written(kThreads);
    for (const auto& e : capture.entries()) collect(e, written);
    std::size_t infos = 0;
    for (const Written& w : written) {
        for (const std::vector<int>& iterations : w) {
            for (std::size_t k = 0; k < iterations.size(); ++k) {
                ASSERT_EQ(iterations[k], static_cast<int>(k)) << "not a prefix";
            }
        }
        // An info line of iteration i passed, so the warning of iteration i - 1,
        // read before it, passed too; likewise for errors after warnings.
        EXPECT_LE(w[0].size(), w[1].size() + 1);
        EXPECT_LE(w[1].size(), w[2].size() + 1);
        infos += w[0].size();
    }
    // The first kStep iterations all ran at level 3.
    EXPECT_GE(infos, static_cast<std::size_t>(kStep));
    EXPECT_LT(infos, static_cast<std::size_t>(calls.load()));
}

}  // namespace
}  // namespace zoka
