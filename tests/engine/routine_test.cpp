// Routines: their first step, every kind of wait, stopping, and their end
// with their node.

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "core/exception.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "recorder.h"

namespace zoka::engine {
namespace {

using testing::Journal;
using testing::Lines;
using testing::Recorder;
using testing::Scripted;

constexpr double kFrame = 0.1;

// A routine that notes each step with the frame it ran in.
Routine steps(Journal& j, const Clock& clock, std::string name) {
    j.add(name + " 0 @" + std::to_string(clock.frameCount()));
    co_await wait::seconds(0.25);
    j.add(name + " 1 @" + std::to_string(clock.frameCount()));
}

class RoutineTest : public ::testing::Test {
protected:
    std::string at() const { return " @" + std::to_string(engine.clock().frameCount()); }

    CaptureLogSink log;
    ScopedLogSink guard{log};
    // Before the engine: routines and hooks still write to it while the
    // engine ends.
    Journal journal;
    Engine engine;
    Node& node = engine.world().create("Host");
    Scripted& host = node.add<Scripted>();
};

TEST_F(RoutineTest, TheFirstStepRunsAtOnceAndScaledWaitsCountScaledTime) {
    EXPECT_TRUE(host.startRoutine(steps(journal, engine.clock(), "r")));
    EXPECT_EQ(journal.take(), (Lines{"r 0 @0"}));
    engine.runFrames(2, kFrame);
    EXPECT_TRUE(journal.lines.empty());
    engine.runFrames(1, kFrame);
    EXPECT_EQ(journal.take(), (Lines{"r 1 @3"}));
    EXPECT_EQ(engine.routines().size(), 0u);
    EXPECT_EQ(host.routineCount(), 0);
}

TEST_F(RoutineTest, AWaitOfZeroOrLessLastsToTheNextResumption) {
    const auto r = [&](double t) -> Routine {
        journal.add("before" + at());
        co_await wait::seconds(t);
        journal.add("after" + at());
    };
    host.startRoutine(r(0.0));
    host.startRoutine(r(-1.0));
    engine.runFrames(1, kFrame);
    EXPECT_EQ(journal.take(), (Lines{"before @0", "before @0", "after @1", "after @1"}));
}

TEST_F(RoutineTest, TenFramesOfATenthEndAOneSecondWait) {
    const auto r = [&]() -> Routine {
        co_await wait::seconds(1.0);
        journal.add("done" + at());
    };
    host.startRoutine(r());
    engine.runFrames(10, kFrame);
    EXPECT_EQ(journal.take(), (Lines{"done @10"}));
}

TEST_F(RoutineTest, TimeScaleZeroStopsScaledWaitsButNotRealOnesOrFrames) {
    const auto scaled = [&]() -> Routine {
        co_await wait::seconds(0.5);
        journal.add("scaled" + at());
    };
    const auto real = [&]() -> Routine {
        co_await wait::realSeconds(0.5);
        journal.add("real" + at());
    };
    const auto frames = [&]() -> Routine {
        co_await wait::frame();
        journal.add("frame" + at());
    };
    engine.clock().setTimeScale(0.0);
    host.startRoutine(scaled());
    host.startRoutine(real());
    host.startRoutine(frames());
    engine.runFrames(10, kFrame);
    EXPECT_EQ(journal.take(), (Lines{"frame @1", "real @5"}));
    EXPECT_EQ(engine.clock().time(), 0.0);
    EXPECT_NEAR(engine.clock().unscaledTime(), 1.0, 1e-12);
    engine.clock().setTimeScale(2.0);
    engine.runFrames(3, kFrame);
    EXPECT_EQ(journal.take(), (Lines{"scaled @13"}));
}

TEST_F(RoutineTest, AWaitObjectWaitsItsScaledSecondsAndNoneWaitsAFrame) {
    const auto r = [&](Ref<WaitSeconds> w, std::string name) -> Routine {
        co_await w;
        journal.add(name + at());
    };
    engine.clock().setTimeScale(0.5);
    host.startRoutine(r(make<WaitSeconds>(0.1), "tenth"));
    host.startRoutine(r(make<WaitSeconds>(-3.0), "negative"));
    host.startRoutine(r(nullptr, "none"));
    engine.runFrames(2, kFrame);
    EXPECT_EQ(journal.take(), (Lines{"negative @1", "none @1", "tenth @2"}));
    EXPECT_THROW(WaitSeconds(std::nan("")), HostError);
}

TEST_F(RoutineTest, EndOfFrameWaitsRunAfterTheLateFrameAndBeforeDestructions) {
    Node& other = engine.world().create("Other");
    other.add<Scripted>().late = [&](Scripted&) { journal.add("late" + at()); };
    other.add<Scripted>().destroy = [&](Scripted&) { journal.add("destroyed" + at()); };
    const auto r = [&]() -> Routine {
        co_await wait::endOfFrame();
        journal.add("end of frame" + at());
        engine.world().destroy(other);
        co_await wait::endOfFrame();
        journal.add("end of frame" + at());
    };
    host.frame = [&](Scripted&) {
        if (engine.clock().frameCount() == 1) host.startRoutine(r());
    };
    engine.runFrames(2, kFrame);
    EXPECT_EQ(journal.take(),
              (Lines{"late @1", "end of frame @1", "destroyed @1", "end of frame @2"}));
}

TEST_F(RoutineTest, ConditionAndOperationWaitsAreCheckedFromTheNextFrame) {
    bool ready = false;
    Ref<AsyncOperation> op = make<AsyncOperation>();
    const auto r = [&]() -> Routine {
        co_await wait::until([&] { return ready; });
        journal.add("ready" + at());
        co_await op;
        journal.add("loaded" + at());
        co_await Ref<AsyncOperation>();  // none: one frame
        journal.add("none" + at());
    };
    host.startRoutine(r());
    engine.runFrames(2, kFrame);
    ready = true;
    engine.runFrames(1, kFrame);
    op->complete();
    engine.runFrames(2, kFrame);
    EXPECT_EQ(journal.take(), (Lines{"ready @3", "loaded @4", "none @5"}));
}

TEST_F(RoutineTest, StoppingByNameEndsEveryRunOfThatName) {
    Recorder& r = node.add<Recorder>(journal, "R");
    // Disabled: its routines go on, and its frame hooks stay out of the journal.
    r.setEnabled(false);
    journal.take();
    EXPECT_TRUE(r.startRoutineByName("Tick"));
    EXPECT_TRUE(r.startRoutineByName("Tick"));
    EXPECT_TRUE(r.startRoutineByName("Count", Var(3)));
    EXPECT_EQ(journal.take(), (Lines{"R:tick 0", "R:tick 0", "R:count 3"}));
    engine.runFrames(1, kFrame);
    EXPECT_EQ(journal.take(), (Lines{"R:tick 1", "R:tick 1", "R:count 2"}));
    r.stopRoutines("Tick");
    r.stopRoutines("");  // unnamed runs only: none here
    engine.runFrames(1, kFrame);
    EXPECT_EQ(journal.take(), (Lines{"R:count 1"}));
    EXPECT_EQ(r.routineCount(), 1);
    r.stopAllRoutines();
    engine.runFrames(2, kFrame);
    EXPECT_TRUE(journal.lines.empty());
    EXPECT_EQ(engine.routines().size(), 0u);
}

TEST_F(RoutineTest, AnUnknownNameOrAnInactiveNodeStartsNothing) {
    Recorder& r = node.add<Recorder>(journal, "R");
    EXPECT_FALSE(r.startRoutineByName("Nope"));
    node.setActive(false);
    EXPECT_FALSE(r.startRoutineByName("Tick"));
    EXPECT_FALSE(host.startRoutine(steps(journal, engine.clock(), "x")));
    EXPECT_EQ(engine.routines().size(), 0u);
    const std::vector<CaptureLogSink::Entry> expected = {
        {LogSeverity::Error, "no routine of that name: Nope of \"Host\""},
        {LogSeverity::Warning,
         "routine not started, its scene object is inactive: Tick of \"Host\""},
        {LogSeverity::Warning,
         "routine not started, its scene object is inactive: (unnamed) of \"Host\""},
    };
    EXPECT_EQ(log.entries(), expected);
}

// Notes when the routine's frame (and so this local) is destroyed.
struct Local {
    Journal& journal;
    ~Local() { journal.add("local gone"); }
};

TEST_F(RoutineTest, DeactivatingTheNodeEndsItsRoutinesForGood) {
    const auto r = [&]() -> Routine {
        Local local{journal};
        for (;;) {
            journal.add("step" + at());
            co_await wait::frame();
        }
    };
    host.startRoutine(r());
    engine.runFrames(1, kFrame);
    node.setActive(false);
    EXPECT_EQ(journal.take(), (Lines{"step @0", "step @1", "local gone"}));
    node.setActive(true);
    engine.runFrames(3, kFrame);
    EXPECT_TRUE(journal.lines.empty());
    EXPECT_EQ(engine.routines().size(), 0u);
}

TEST_F(RoutineTest, DestroyingTheNodeEndsItsRoutinesAtItsDestruction) {
    const auto r = [&]() -> Routine {
        Local local{journal};
        for (;;) {
            journal.add("step" + at());
            co_await wait::frame();
        }
    };
    host.startRoutine(r());
    engine.world().destroy(node);
    // Still resumed in this frame: the node lives until the destruction step.
    engine.runFrames(1, kFrame);
    EXPECT_EQ(journal.take(), (Lines{"step @0", "step @1", "local gone"}));
    engine.runFrames(2, kFrame);
    EXPECT_TRUE(journal.lines.empty());
}

TEST_F(RoutineTest, ARoutineThatDeactivatesItsOwnNodeFinishesItsStepAndEnds) {
    const auto r = [&]() -> Routine {
        Local local{journal};
        journal.add("first");
        co_await wait::frame();
        node.setActive(false);
        journal.add("rest of the step");
        co_await wait::frame();
        journal.add("never");
    };
    host.startRoutine(r());
    engine.runFrames(3, kFrame);
    EXPECT_EQ(journal.take(), (Lines{"first", "rest of the step", "local gone"}));
}

TEST_F(RoutineTest, AFailingStepOrConditionIsLoggedAndEndsOnlyThatRoutine) {
    const auto failing = [&]() -> Routine {
        co_await wait::frame();
        throw std::runtime_error("boom");
    };
    const auto failingCondition = [&]() -> Routine {
        co_await wait::until([]() -> bool { throw std::runtime_error("bad condition"); });
        journal.add("never");
    };
    host.startRoutine("Boom", failing());
    host.startRoutine(failingCondition());
    host.startRoutine(steps(journal, engine.clock(), "ok"));
    engine.runFrames(3, kFrame);
    EXPECT_EQ(journal.take(), (Lines{"ok 0 @0", "ok 1 @3"}));
    const std::vector<CaptureLogSink::Entry> expected = {
        {LogSeverity::Error, "routine failed: Boom of \"Host\": boom"},
        {LogSeverity::Error, "routine failed: (unnamed) of \"Host\": bad condition"},
    };
    EXPECT_EQ(log.entries(), expected);
    EXPECT_EQ(engine.routines().size(), 0u);
}

TEST_F(RoutineTest, ARoutineMayStartAndStopOthers) {
    const auto inner = [&]() -> Routine {
        journal.add("inner" + at());
        co_await wait::frame();
        journal.add("inner again" + at());
    };
    const auto outer = [&]() -> Routine {
        co_await wait::frame();
        host.startRoutine("inner", inner());
        host.startRoutine("inner", inner());
        co_await wait::frame();
        host.stopRoutines("inner");
        journal.add("outer done" + at());
    };
    host.startRoutine(outer());
    engine.runFrames(3, kFrame);
    // The outer routine was started first, so it stops the inner runs before
    // their turn in the same resumption step.
    EXPECT_EQ(journal.take(), (Lines{"inner @1", "inner @1", "outer done @2"}));
}

}  // namespace
}  // namespace zoka::engine
