// What a log line costs when the level suppresses it (one comparison) and
// when it is written with its time text.

#include <benchmark/benchmark.h>

#include "engine/log.h"
#include "shell/logger.h"

namespace zoka {
namespace {

// Counts entries without keeping them, so that the timing is the logger's.
class CountingSink final : public engine::LogSink {
public:
    void write(engine::LogSeverity, std::string_view text) override {
        ++count;
        lastSize = text.size();
    }
    std::size_t count = 0;
    std::size_t lastSize = 0;
};

// Logs one warning at `level` and times it after checking what reached the sink.
void timeWarning(benchmark::State& state, std::int32_t level, std::size_t expectedCount) {
    CountingSink sink;
    engine::ScopedLogSink guard(sink);
    const std::int32_t saved = Logger::LOG_LEVEL.exchange(level);
    // The caller builds the message before the call, so it is built once here.
    const std::u16string_view msg = u"connection slow";
    Logger::LogWarning(msg);
    // "connection slow" + " at " + "yyyy-MM-dd hh:mm:ss fff"
    const bool ok = sink.count == expectedCount && (expectedCount == 0 || sink.lastSize == 42);
    if (!ok) {
        state.SkipWithError("the warning did not reach the log as expected");
    } else {
        for (auto _ : state) Logger::LogWarning(msg);
    }
    Logger::LOG_LEVEL.store(saved);
}

void BM_SuppressedWarning(benchmark::State& state) {
    timeWarning(state, 1, 0);
}
void BM_WrittenWarning(benchmark::State& state) {
    timeWarning(state, 3, 1);
}

BENCHMARK(BM_SuppressedWarning);
BENCHMARK(BM_WrittenWarning);

}  // namespace
}  // namespace zoka
