#pragma once
// Engine: the headless stand-in's frame runner, owning the clock, the world
// of scene objects, the routines, the templates and the scenes.
//
// One frame (`step`) runs in this fixed order:
//   1. the clock begins the frame, input latches this frame's keys, pointer
//      and touches; phase work of FramePhase::Begin
//   2. the main-thread inbox (work finished on other threads)
//   3. pending wakes (of scenes built last frame), then pending starts
//   4. frame hooks, in the order the behaviours were added; phase work of
//      FramePhase::AfterFrame (the widget toolkit's tweens)
//   5. routine resumption, in the order the routines were started
//   6. late-frame hooks; phase work of FramePhase::AfterLateFrame
//   7. end-of-frame waits
//   8. due destructions
//   9. scene requests; phase work of FramePhase::End
//  10. when quit was asked for: the quit hooks, and the runner stops
// Phase work is where later layers hook their per-frame work (tweens); it
// runs in the order added, and a failure is logged. The engine's own: the
// sound mixer moves playback on at Begin, the content serves its requests
// first thing at End.
//
// Tests drive frames with `runFrames(n, dt)` on the stepped time source; the
// program calls `run`, which paces real time to the target frame rate. One
// engine at a time is the running one, which the script-facing statics use.

#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "engine/clock.h"
#include "engine/content.h"
#include "engine/permissions.h"
#include "engine/phone_bridge.h"
#include "engine/routine.h"
#include "engine/scenes.h"
#include "engine/sound_mixer.h"
#include "engine/templates.h"
#include "engine/world.h"

namespace zoka::engine {

enum class FramePhase { Begin, AfterFrame, AfterLateFrame, End };

class Engine {
public:
    // With a stepped time source of its own (tests).
    Engine();
    explicit Engine(TimeSource& time);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    // Destroys every scene object (with their hooks) while all else still stands.
    ~Engine();

    // The engine made last that is still alive, or none.
    static Engine* current() noexcept;
    // The same; none is a script error (invalid operation).
    static Engine& running();
    // Whether the calling thread made the running engine: its main thread,
    // the only one that may use the world. Any thread is when none runs.
    static bool onMainThread() noexcept;

    Clock& clock() noexcept { return clock_; }
    const Clock& clock() const noexcept { return clock_; }
    World& world() noexcept { return world_; }
    RoutineRunner& routines() noexcept { return routines_; }
    Templates& templates() noexcept { return templates_; }
    Scenes& scenes() noexcept { return scenes_; }
    Content& content() noexcept { return content_; }
    SoundMixer& sound() noexcept { return sound_; }
    PhoneBridge& phone() noexcept { return phone_; }
    Permissions& permissions() noexcept { return permissions_; }

    // One frame that lasted `unscaledSeconds`. Refused (with an error line)
    // when called from inside a frame.
    void step(double unscaledSeconds);
    // `count` frames of `dt` seconds, the time source moved on by dt before
    // each; stops after the frame in which quit was asked for. Returns the
    // number of frames run.
    int runFrames(int count, double dt);
    // Frames paced to the target frame rate until quit (or `maxFrames`, when
    // not negative). Returns the exit code.
    int run(std::int64_t maxFrames = -1);

    using PhaseWorkId = std::uint64_t;
    PhaseWorkId addPhaseWork(FramePhase phase, std::function<void()> work);
    void removePhaseWork(PhaseWorkId id);

    // Ends the program at the end of the current (or next) frame.
    void quit(int exitCode = 0) noexcept;
    bool hasQuit() const noexcept { return quitDone_; }
    int exitCode() const noexcept { return exitCode_; }

    // The application was paused or resumed: pause hooks when it changes.
    void setPaused(bool paused);
    bool paused() const noexcept { return paused_; }

private:
    struct PhaseWork {
        PhaseWorkId id;
        FramePhase phase;
        std::function<void()> work;
    };

    void runPhase(FramePhase phase);

    // Used by the default constructor only.
    SteppedTimeSource ownTime_;
    Clock clock_;
    RoutineRunner routines_;
    World world_;
    Templates templates_;
    Scenes scenes_;
    std::vector<PhaseWork> phaseWork_;
    PhaseWorkId nextPhaseWork_ = 1;
    bool stepping_ = false;
    bool quitAsked_ = false;
    bool quitDone_ = false;
    int exitCode_ = 0;
    bool paused_ = false;
    std::thread::id thread_;
    Engine* previous_;
    // Made after the phase work list, since they add phase work.
    Content content_;
    SoundMixer sound_;
    PhoneBridge phone_;
    Permissions permissions_;
};

// Raises a script error (invalid operation) on any thread but the main
// thread. The script-facing engine types check it before every member use,
// so a script thread that reaches for the world fails instead of racing.
void requireMainThread();

}  // namespace zoka::engine
