// The grid path finder on a 256 x 256 map with one cell in five walled at
// random (a fixed seed): one search corner to corner per iteration.

#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "assets/castar.h"

namespace zoka {
namespace {

constexpr std::int32_t kSide = 256;

Ref<CAStar> randomGrid() {
    std::mt19937 random(20261231);
    std::u16string map(static_cast<std::size_t>(kSide * kSide), u'1');
    for (char16_t& c : map)
        if (random() % 5 == 0) c = u'0';
    // The corners stay open.
    map.front() = map.back() = map[kSide - 1] = map[map.size() - kSide] = u'1';
    return make<CAStar>(*String::make(map), kSide - 1, kSide - 1);
}

void BM_AStarSearch(benchmark::State& state) {
    const Ref<CAStar> finder = randomGrid();
    const engine::Vec2Int start(0, 0), end(kSide - 1, kSide - 1);
    if (!finder->getWay(start, end)) state.SkipWithError("the random grid has no way");
    for (auto _ : state) benchmark::DoNotOptimize(finder->getWay(start, end));
    state.counters["way"] = static_cast<double>(finder->ways->size());
}
BENCHMARK(BM_AStarSearch)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zoka
