// The cycle collector's pause on a heap of a million objects: once when all
// of it is live (held from outside, every list a candidate), once when all
// of it is garbage cycles. Each reports the objects scanned and freed.

#include <benchmark/benchmark.h>

#include <vector>

#include "core/collections.h"
#include "core/object_cycles.h"
#include "core/string.h"

namespace zoka {
namespace {

constexpr int kLists = 1000;
constexpr int kStringsPerList = 999;  // with the lists, a million objects

// A ring of lists, each holding strings and the next list; every list a
// candidate. The returned list holds the ring from outside.
Ref<List> makeRing() {
    std::vector<Ref<List>> lists;
    for (int i = 0; i < kLists; ++i) {
        Ref<List> l = List::makeArrayList();
        for (int k = 0; k < kStringsPerList; ++k) l->add(Var(String::make(u"x")));
        lists.push_back(std::move(l));
    }
    for (int i = 0; i < kLists; ++i) lists[i]->add(Var(lists[(i + 1) % kLists]));
    return lists[0];
}

void report(benchmark::State& state, const CycleCollection& run) {
    state.counters["scanned"] = static_cast<double>(run.scanned);
    state.counters["freed"] = static_cast<double>(run.freed);
}

void BM_PauseAllLive(benchmark::State& state) {
    const CycleTracking tracking;
    const Ref<List> root = makeRing();
    CycleCollection run;
    for (auto _ : state) {
        state.PauseTiming();
        for (const Var& v : root->copyItems())
            if (auto* l = dynamic_cast<List*>(v.object())) {
                Ref<List> copy(l);
            }
        { Ref<List> copy = root; }
        state.ResumeTiming();
        run = CycleCollector::collect();
    }
    if (run.freed != 0 || run.scanned < 1000000) state.SkipWithError("live objects freed");
    report(state, run);
}
BENCHMARK(BM_PauseAllLive)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PauseAllGarbage(benchmark::State& state) {
    const CycleTracking tracking;
    CycleCollection run;
    for (auto _ : state) {
        state.PauseTiming();
        { Ref<List> root = makeRing(); }
        state.ResumeTiming();
        run = CycleCollector::collect();
    }
    if (run.freed < 1000000) state.SkipWithError("garbage left");
    report(state, run);
}
BENCHMARK(BM_PauseAllGarbage)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace zoka
