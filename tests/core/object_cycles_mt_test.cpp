// Collections while another thread holds, copies and drops references into
// the cycles being scanned: what it holds is never freed under it, and all
// is freed once it lets go.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "core/collections.h"
#include "core/object_cycles.h"
#include "tests/core/host_fixtures.h"

namespace zoka {
namespace {

using fixture::Census;
using fixture::Gadget;

TEST(ObjectCyclesMt, AnotherThreadHoldsAndDropsReferencesWhileCollectionsRun) {
    constexpr int kCycles = 3000;
    CycleTracking tracking;
    CycleCollector::collect();
    const int before = Census::alive();

    // Every cycle is a list holding itself and a gadget; the other thread
    // holds each list, or only its gadget (which must outlive the list).
    std::vector<Ref<List>> lists;
    std::vector<Ref<Gadget>> gadgets;
    for (int i = 0; i < kCycles; ++i) {
        Ref<List> l = List::makeArrayList();
        Ref<Gadget> g = make<Gadget>(i);
        l->add(Var(g));
        l->add(Var(l));
        if (i % 2 == 0)
            lists.push_back(l);
        else
            gadgets.push_back(g);
    }  // the drops of l and g here make them candidates
    std::atomic<bool> done{false};
    std::atomic<int> broken{0};
    std::thread holder([&] {
        for (std::size_t i = 0; i < lists.size(); ++i) {
            // Copies and drops of what it holds, then a read through it.
            for (int k = 0; k < 3; ++k) {
                Ref<List> copy = lists[i];
                if (copy->size() != 2 || copy->at(1).ref().get() != copy.get()) ++broken;
            }
            auto* g = dynamic_cast<Gadget*>(lists[i]->at(0).ref().get());
            if (!g || g->getSize() != static_cast<std::int32_t>(2 * i)) ++broken;
            lists[i] = nullptr;
            if (i < gadgets.size()) {
                if (gadgets[i]->getSize() != static_cast<std::int32_t>(2 * i + 1)) ++broken;
                gadgets[i] = nullptr;
            }
        }
        done = true;
    });
    std::size_t freed = 0;
    while (!done) freed += CycleCollector::collect().freed;
    holder.join();
    freed += CycleCollector::collect().freed;

    EXPECT_EQ(broken, 0);
    EXPECT_EQ(Census::alive(), before);
    // Every list, which only the collector can free (it holds itself), and
    // at most every gadget. A gadget may die by its list's clearRefs
    // instead: the thread's read through the list can flag it a candidate
    // while a collection scans, and the collection keeps it live.
    EXPECT_GE(freed, static_cast<std::size_t>(kCycles));
    EXPECT_LE(freed, static_cast<std::size_t>(2 * kCycles));
    EXPECT_EQ(CycleCollector::candidates(), 0u);
}

}  // namespace
}  // namespace zoka
