// The cycle collector: garbage cycles of containers are freed, whatever
// anything outside holds stays, and a candidate's last drop still frees it
// at once.

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

#include "core/collections.h"
#include "core/object_cycles.h"
#include "tests/core/host_fixtures.h"

namespace zoka {
namespace {

using fixture::Census;
using fixture::Gadget;

// Each list holds a counted gadget, so that its freeing shows.
Ref<List> listWithGadget() {
    Ref<List> l = List::makeArrayList();
    l->add(Var(make<Gadget>()));
    return l;
}

class ObjectCyclesTest : public testing::Test {
protected:
    ObjectCyclesTest() { CycleCollector::collect(); }
    const int before_ = Census::alive();
    CycleTracking tracking_;
};

TEST_F(ObjectCyclesTest, GarbageCyclesOfEveryShapeAreFreed) {
    struct Case {
        const char* name;
        int lists;
        std::function<void(const std::vector<Ref<List>>&)> link;
    } const cases[] = {
        {"a list holding itself", 1, [](auto& l) { l[0]->add(Var(l[0])); }},
        {"two lists holding each other", 2,
         [](auto& l) {
             l[0]->add(Var(l[1]));
             l[1]->add(Var(l[0]));
         }},
        {"a ring of five with a chord", 5,
         [](auto& l) {
             for (std::size_t i = 0; i < l.size(); ++i) l[i]->add(Var(l[(i + 1) % l.size()]));
             l[0]->add(Var(l[3]));
         }},
        {"a cycle with a tail hanging off it", 3,
         [](auto& l) {
             l[0]->add(Var(l[1]));
             l[1]->add(Var(l[0]));
             l[1]->add(Var(l[2]));
         }},
    };
    for (const Case& c : cases) {
        {
            std::vector<Ref<List>> lists;
            for (int i = 0; i < c.lists; ++i) lists.push_back(listWithGadget());
            c.link(lists);
        }
        EXPECT_EQ(Census::alive(), before_ + c.lists) << c.name << ": leaked until collected";
        const CycleCollection run = CycleCollector::collect();
        EXPECT_EQ(Census::alive(), before_) << c.name;
        EXPECT_EQ(run.freed, static_cast<std::size_t>(c.lists) * 2) << c.name;  // lists and gadgets
        EXPECT_EQ(CycleCollector::candidates(), 0u) << c.name;
    }
}

TEST_F(ObjectCyclesTest, WhatIsHeldFromOutsideStaysWithAllItReaches) {
    Ref<List> kept = listWithGadget();
    {
        Ref<List> other = listWithGadget();
        kept->add(Var(other));
        other->add(Var(kept));
        Ref<List> self = listWithGadget();
        self->add(Var(self));
        other->add(Var(self));
    }
    CycleCollector::collect();
    EXPECT_EQ(Census::alive(), before_ + 3);
    EXPECT_EQ(kept->size(), 2u);
    kept = nullptr;
    EXPECT_EQ(CycleCollector::collect().freed, 6u);
    EXPECT_EQ(Census::alive(), before_);
}

TEST_F(ObjectCyclesTest, ACandidatesLastDropFreesItAtOnce) {
    for (const std::size_t owners : {1u, 2u, 5u}) {
        Ref<List> l = listWithGadget();
        { Ref<List> copy = l; }  // a candidate now
        EXPECT_EQ(CycleCollector::candidates(), 1u) << owners;
        // The candidate's drops that leave owners count down and free nothing.
        std::vector<Ref<List>> copies(owners - 1, l);
        EXPECT_EQ(l->useCount(), static_cast<std::int32_t>(owners)) << owners;
        copies.clear();
        EXPECT_EQ(l->useCount(), 1) << owners;
        EXPECT_EQ(Census::alive(), before_ + 1) << owners;
        EXPECT_EQ(CycleCollector::candidates(), 1u) << owners;
        l = nullptr;
        EXPECT_EQ(Census::alive(), before_) << owners;
        EXPECT_EQ(CycleCollector::candidates(), 0u) << owners;
    }
}

TEST_F(ObjectCyclesTest, ACandidateCycleDroppedDownToItselfIsFound) {
    Ref<List> l = listWithGadget();
    l->add(Var(l));
    { Ref<List> copy = l; }  // a candidate now
    std::vector<Ref<List>> copies(3, l);
    copies.clear();
    l = nullptr;  // the list's hold on itself is its last owner
    EXPECT_EQ(Census::alive(), before_ + 1);
    EXPECT_EQ(CycleCollector::collect().freed, 2u);  // the list and its gadget
    EXPECT_EQ(Census::alive(), before_);
}

TEST_F(ObjectCyclesTest, OtherThreadsDropsMakeCandidatesOnlyOfScriptObjects) {
    Ref<List> l = listWithGadget();
    l->add(Var(l));
    auto dropACopy = [&] { std::thread([copy = l]() mutable { copy = nullptr; }).join(); };
    dropACopy();  // never dropped by a tracking thread: another thread's own
    EXPECT_EQ(CycleCollector::candidates(), 0u);
    { Ref<List> copy = l; }
    EXPECT_EQ(CycleCollector::candidates(), 1u);
    EXPECT_EQ(CycleCollector::collect().freed, 0u);
    EXPECT_EQ(CycleCollector::candidates(), 0u);
    dropACopy();
    EXPECT_EQ(CycleCollector::candidates(), 1u);
    // Dropped from everywhere on another thread, the cycle is still found.
    std::thread([last = std::move(l)]() mutable { last = nullptr; }).join();
    EXPECT_EQ(CycleCollector::collect().freed, 2u);
    EXPECT_EQ(Census::alive(), before_);
}

}  // namespace
}  // namespace zoka
