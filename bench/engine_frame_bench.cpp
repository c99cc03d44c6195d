// What one frame costs with 1,000 scene objects, each carrying one behaviour
// with frame and late-frame work, and with routines waiting on half of them.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/engine.h"

namespace zoka {
namespace {

using namespace engine;

constexpr int kNodes = 1000;

// Counts its hooks, so that the benchmark can check every one ran.
class Counter final : public Behaviour {
public:
    explicit Counter(std::int64_t& count) : count_(&count) {}
    Ref<Attachment> clone() const override { return make<Counter>(*this); }
    void onFrame() override { ++*count_; }
    void onLateFrame() override { ++*count_; }

private:
    std::int64_t* count_;
};

Routine everyFrame(std::int64_t& count) {
    for (;;) {
        ++count;
        co_await wait::frame();
    }
}

void frameOf1000Nodes(benchmark::State& state, bool withRoutines) {
    Engine engine;
    std::int64_t hooks = 0;
    std::int64_t steps = 0;
    for (int i = 0; i < kNodes; ++i) {
        Node& n = engine.world().create("Node" + std::to_string(i));
        Counter& c = n.add<Counter>(hooks);
        if (withRoutines && i % 2 == 0) c.startRoutine(everyFrame(steps));
    }
    // The first frame starts every behaviour; from then on frames are alike.
    engine.runFrames(1, 1.0 / 30);
    hooks = 0;
    steps = 0;
    engine.runFrames(1, 1.0 / 30);
    const std::int64_t expectedSteps = withRoutines ? kNodes / 2 : 0;
    if (hooks != 2 * kNodes || steps != expectedSteps) {
        state.SkipWithError("a frame did not run every hook and routine once");
        return;
    }
    for (auto _ : state) engine.runFrames(1, 1.0 / 30);
    state.counters["hooks/frame"] = 2.0 * kNodes;
}

void BM_FrameOf1000Behaviours(benchmark::State& state) {
    frameOf1000Nodes(state, false);
}
void BM_FrameOf1000BehavioursAnd500Routines(benchmark::State& state) {
    frameOf1000Nodes(state, true);
}

BENCHMARK(BM_FrameOf1000Behaviours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameOf1000BehavioursAnd500Routines)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zoka
