// Loading a table of 10,000 rows from the table bundle, and looking cells up
// in it, as the loading screen and the scripts do.

#include <benchmark/benchmark.h>

#include <string>

#include "assets/resource_manager.h"
#include "engine/bundle.h"
#include "shell/csv_table.h"

namespace zoka {
namespace {

constexpr int kRows = 10000;

// Each value follows from the row number, so that cells can be checked. Row 1234 has level 46
// (1234 % 99), hp 2234 (1000 + 1234), attack 34 (1234 % 300) and a description with 2 (1234 % 7).
std::string tableText() {
    std::string s = "id,name,level,hp,attack,defense,icon,desc\n";
    for (int i = 0; i < kRows; ++i) {
        const std::string n = std::to_string(i);
        s += n + ",monster_" + n + "," + std::to_string(i % 99) + "," + std::to_string(1000 + i) +
             "," + std::to_string(i % 300) + ",12|34|56,icon_" + n + ".png,\"a monster of the " +
             std::to_string(i % 7) + "th kind\"\n";
    }
    return s;
}

// Registers the table bundle for the benchmark's lifetime.
class TableBundle {
public:
    TableBundle() {
        engine::BundleWriter w;
        w.addText("monsters", tableText());
        ResourceManager::AddAssetBundle(engine::Bundle::openBytes(w.bytes()),
                                        ResourceManager::AssetKind::Csv, true);
    }
    // Each benchmark registers its own bundle, so this one is taken out before the next begins.
    ~TableBundle() { ResourceManager::ClearCsvAB(false); }
};

// Row 9999 is the last one written, so finding it together with the right row count shows that the
// text was read to its end.
bool tableIsRight(const CsvTable& t) {
    return t.rowCount() == kRows && t.GetString(u"9999", u"name") == u"monster_9999" &&
           t.GetInt(u"1234", u"hp") == 2234;
}

void BM_CsvLoad10000Rows(benchmark::State& state) {
    TableBundle bundle;
    // This first load is outside the timed loop and proves that the bundle is found.
    if (!tableIsRight(*make<CsvTable>(u"Monsters", u"id"))) {
        state.SkipWithError("the table did not load as written");
        return;
    }
    // Each pass makes a table and drops it again, so the time includes releasing it.
    for (auto _ : state) benchmark::DoNotOptimize(make<CsvTable>(u"Monsters", u"id"));
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_CsvLookup(benchmark::State& state) {
    TableBundle bundle;
    Ref<CsvTable> t = make<CsvTable>(u"Monsters", u"id");
    if (!tableIsRight(*t)) {
        state.SkipWithError("the table did not load as written");
        return;
    }
    // Adding up the cells (4321 % 300 = 121 a pass) and handing over the sum keeps the compiler
    // from dropping the lookups.
    std::int64_t sum = 0;
    for (auto _ : state) sum += t->GetInt(u"4321", u"attack");
    benchmark::DoNotOptimize(sum);
}

BENCHMARK(BM_CsvLoad10000Rows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CsvLookup);

}  // namespace
}  // namespace zoka
