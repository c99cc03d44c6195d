// The clocks, the frame runner's pacing and the frame-phase work.

#include <gtest/gtest.h>

#include <limits>

#include "core/exception.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/main_inbox.h"
#include "recorder.h"

namespace zoka::engine {
namespace {

using testing::Journal;
using testing::Lines;
using testing::Recorder;
using testing::Scripted;

// One tick is 100 nanoseconds.
constexpr std::int64_t kTicksPerSecond = 10'000'000;

TEST(Clock, FrameClocksAccumulateScaledAndUnscaledTime) {
    Engine engine;
    Clock& clock = engine.clock();
    EXPECT_EQ(clock.frameCount(), 0);
    engine.runFrames(4, 0.25);
    EXPECT_EQ(clock.frameCount(), 4);
    EXPECT_DOUBLE_EQ(clock.time(), 1.0);
    EXPECT_DOUBLE_EQ(clock.deltaTime(), 0.25);
    clock.setTimeScale(0.5);
    engine.runFrames(2, 0.25);
    // Four full frames give 1.0, and two frames of 0.25 at half speed add 0.125 each, making 1.25.
    // Unscaled time gets the full 0.5 and reaches 1.5.
    EXPECT_DOUBLE_EQ(clock.time(), 1.25);
    EXPECT_DOUBLE_EQ(clock.deltaTime(), 0.125);
    EXPECT_DOUBLE_EQ(clock.unscaledTime(), 1.5);
    EXPECT_DOUBLE_EQ(clock.unscaledDeltaTime(), 0.25);
    EXPECT_DOUBLE_EQ(clock.realTimeSinceStart(), 1.5);
    EXPECT_DOUBLE_EQ(clock.monotonicSeconds(), 1.5);
    // A frame of a negative or not finite length counts as 0.
    engine.step(-1.0);
    engine.step(std::numeric_limits<double>::quiet_NaN());
    EXPECT_DOUBLE_EQ(clock.unscaledTime(), 1.5);
    // The two frames with bad lengths add no time but are still counted: 4 + 2 + 2.
    EXPECT_EQ(clock.frameCount(), 8);
}

TEST(Clock, ABadTimeScaleIsRefusedWithAWarning) {
    CaptureLogSink log;
    ScopedLogSink guard(log);
    Engine engine;
    engine.clock().setTimeScale(2.0);
    engine.clock().setTimeScale(-1.0);
    engine.clock().setTimeScale(std::numeric_limits<double>::infinity());
    // A refused scale leaves the last good one in force, and each refusal logs one warning.
    EXPECT_EQ(engine.clock().timeScale(), 2.0);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log.entries()[0].text, "time scale refused (negative or not a number): -1.000000");
}

TEST(Clock, TheLocalWallClockIsUniversalTimePlusTheZone) {
    SteppedTimeSource time(SteppedTimeSource::kDefaultStartTicks);
    Engine engine(time);
    Clock& clock = engine.clock();
    clock.setZoneOffset(8 * 3600 * kTicksPerSecond);
    EXPECT_EQ(clock.localTicks(),
              SteppedTimeSource::kDefaultStartTicks + 8 * 3600 * kTicksPerSecond);
    engine.runFrames(3, 0.1);
    // The frames move the time source along: three times 0.1 s is 0.3 s, or 3,000,000 ticks.
    EXPECT_EQ(clock.localTicks(),
              SteppedTimeSource::kDefaultStartTicks + 8 * 3600 * kTicksPerSecond + 3'000'000);
    clock.setZoneOffset(0);
    EXPECT_EQ(clock.localTicks(), time.utcTicks());
}

TEST(Clock, TheProgramFormPacesFramesToTheTargetRate) {
    SteppedTimeSource time;
    Engine engine(time);
    engine.clock().setTargetFrameRate(30);
    std::vector<double> deltas;
    // Notes the real length of each frame from inside it, since the clock only holds the latest
    // one.
    engine.addPhaseWork(FramePhase::Begin,
                        [&] { deltas.push_back(engine.clock().unscaledDeltaTime()); });
    EXPECT_EQ(engine.run(4), 0);
    ASSERT_EQ(deltas.size(), 4u);
    // The first frame has no earlier one to measure from, so its delta is 0. From then on the
    // delta is the 1/30 s of the target rate.
    EXPECT_EQ(deltas[0], 0.0);
    for (std::size_t i = 1; i < deltas.size(); ++i) EXPECT_NEAR(deltas[i], 1.0 / 30, 1e-12);
    // Four frame lengths have passed although the deltas add up to three, so the runner also waits
    // out the last frame.
    EXPECT_NEAR(time.monotonicSeconds(), 4.0 / 30, 1e-12);
}

TEST(Clock, TheProgramFormStopsWithTheQuitsExitCode) {
    Engine engine;
    engine.addPhaseWork(FramePhase::End, [&] {
        // Without a frame limit, run() goes on until a quit. This one comes in the last phase of
        // frame 3, and no fourth frame starts.
        if (engine.clock().frameCount() == 3) engine.quit(7);
    });
    EXPECT_EQ(engine.run(), 7);
    EXPECT_EQ(engine.clock().frameCount(), 3);
}

TEST(FrameOrder, EveryStepRunsInItsPlace) {
    Journal journal;
    Engine engine;
    Node& a = engine.world().create("A");
    a.add<Recorder>(journal, "A");
    Scripted& s = a.add<Scripted>();
    // The phase work is registered out of running order: AfterFrame comes last here but runs
    // before AfterLateFrame. The phase decides the place, not the registration.
    engine.addPhaseWork(FramePhase::Begin, [&] { journal.add("phase begin"); });
    engine.addPhaseWork(FramePhase::AfterLateFrame, [&] { journal.add("phase after late"); });
    engine.addPhaseWork(FramePhase::End, [&] { journal.add("phase end"); });
    engine.addPhaseWork(FramePhase::AfterFrame, [&] { journal.add("phase after frame"); });
    mainInbox().post([&] { journal.add("inbox"); });
    // The coroutine reaches `journal` through this lambda's captures after it has been suspended,
    // so the lambda must be a named local that outlives the frame. Called as a temporary, it would
    // leave the routine with dangling captures.
    const auto r = [&]() -> Routine {
        co_await wait::frame();
        journal.add("routine");
        co_await wait::endOfFrame();
        journal.add("end of frame");
    };
    s.startRoutine(r());
    s.destroy = [&](Scripted&) { journal.add("destruction"); };
    // The destruction is only queued. The routine belongs to the same attachment and still gets
    // both of its turns in the coming frame, before "destruction" is written.
    engine.world().destroy(s);
    Node& gone = engine.world().create("Gone");
    engine.world().destroy(gone);
    engine.scenes().add("S", [&](World&) { journal.add("scene"); });
    engine.scenes().loadAdditive("S");
    // Drops what the set-up wrote; the expected lines are those of a single frame.
    journal.take();
    engine.runFrames(1, 0.1);
    EXPECT_EQ(journal.take(), (Lines{"phase begin", "inbox", "A:start", "A:frame",
                                     "phase after frame", "routine", "A:late", "phase after late",
                                     "end of frame", "destruction", "scene", "phase end"}));
}

TEST(FrameOrder, PhaseWorkCanBeRemovedAndAFailureIsLogged) {
    CaptureLogSink log;
    ScopedLogSink guard(log);
    Engine engine;
    int runs = 0;
    const Engine::PhaseWorkId id = engine.addPhaseWork(FramePhase::End, [&] { ++runs; });
    engine.addPhaseWork(FramePhase::Begin, [] { throw std::runtime_error("input broke"); });
    engine.runFrames(2, 0.1);
    engine.removePhaseWork(id);
    engine.runFrames(1, 0.1);
    // The counter ran in the two frames before its removal and not in the third.
    EXPECT_EQ(runs, 2);
    // The failing work stays registered and logs once in each of the three frames. Its exception
    // does not end the frame, as the End work of the same frames still ran.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log.entries()[0].text, "frame phase work failed: begin: input broke");
}

TEST(FrameOrder, AFrameCannotBeRunFromInsideAFrame) {
    CaptureLogSink log;
    ScopedLogSink guard(log);
    Engine engine;
    engine.addPhaseWork(FramePhase::End, [&] { engine.step(0.1); });
    engine.runFrames(1, 0.1);
    EXPECT_EQ(engine.clock().frameCount(), 1);
    ASSERT_EQ(log.size(), 1u);
    // The text has no "frame phase work failed" prefix: the inner step logs the refusal itself and
    // returns, without throwing into the phase work.
    EXPECT_EQ(log.entries()[0].text, "a frame cannot be run from inside a frame");
}

TEST(FrameOrder, TheRunningEngineIsTheLatestAlive) {
    // With no engine alive, current() answers null while running() throws.
    EXPECT_EQ(Engine::current(), nullptr);
    EXPECT_THROW(Engine::running(), HostError);
    {
        Engine outer;
        EXPECT_EQ(&Engine::running(), &outer);
        {
            Engine inner;
            EXPECT_EQ(Engine::current(), &inner);
        }
        // When the inner engine ends, the outer one becomes current again, so engines may be
        // nested.
        EXPECT_EQ(Engine::current(), &outer);
    }
    EXPECT_EQ(Engine::current(), nullptr);
}

}  // namespace
}  // namespace zoka::engine
