// Type-handle interning: the one table every script thread reaches.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/collections.h"
#include "script/runtime/zl_type.h"

namespace zoka {
namespace {

// A spread of host types, some constructed on the spot.
const std::vector<const HostType*>& sampleTypes() {
    static const std::vector<const HostType*> types = [] {
        std::vector<const HostType*> t;
        for (Kind k : {Kind::Bool, Kind::Int32, Kind::Int64, Kind::Double, Kind::Decimal}) {
            t.push_back(types::scalar(k));
            t.push_back(&List::typeOf(*types::scalar(k)));
            t.push_back(&HostType::arrayOf(*types::scalar(k)));
        }
        t.push_back(&types::string());
        return t;
    }();
    return types;
}

// Handles asked for again and again by 1 to 8 threads at once (the steady
// state of running scripts: every record's type is a handle). The per-thread
// memo in front of the locked table is what keeps this flat as threads grow.
void BM_InternSeenTypes(benchmark::State& state) {
    const auto& types = sampleTypes();
    if (ZLType::From(types[0]) != ZLType::From(types[0])) state.SkipWithError("not interned");
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ZLType::From(types[i]));
        if (++i == types.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InternSeenTypes)->ThreadRange(1, 8)->UseRealTime();

}  // namespace
}  // namespace zoka
