// The client's frames end with a collection of the reference cycles scripts
// left.

#include <gtest/gtest.h>

#include "core/collections.h"
#include "core/object_cycles.h"
#include "engine/engine.h"
#include "host/script_host.h"
#include "script/runtime/script_lock.h"
#include "shell/script_host_links.h"
#include "tests/core/host_fixtures.h"

namespace zoka::test {
namespace {

TEST(FrameCycles, EachFrameEndFreesTheCyclesScriptsLeft) {
    engine::Engine engine;
    installScriptHost(engine);
    collectScriptCycles();
    const int before = fixture::Census::alive();
    for (int frame = 0; frame < 3; ++frame) {
        {
            const ScriptLock lock;
            Ref<List> list = List::makeArrayList();
            list->add(Var(list));
            list->add(Var(make<fixture::Gadget>()));
        }
        // Only the cycle holds the gadget now.
        EXPECT_EQ(fixture::Census::alive(), before + 1) << frame;
        EXPECT_GT(CycleCollector::candidates(), 0u) << frame;
        engine.runFrames(1, 0.02);
        EXPECT_EQ(fixture::Census::alive(), before) << frame;
        EXPECT_EQ(CycleCollector::candidates(), 0u) << frame;
    }
    installScriptHostHooks({});
}

}  // namespace
}  // namespace zoka::test
