#include "engine/engine.h"

#include <algorithm>
#include <atomic>

#include "core/exception.h"
#include "core/utf.h"
#include "engine/failure.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/main_inbox.h"
#include "engine/messages.h"

namespace zoka::engine {
namespace {

// Read by other threads, which ask whether they are the main thread.
std::atomic<Engine*>& currentEngine() {
    static std::atomic<Engine*> engine{nullptr};
    return engine;
}

constexpr std::string_view kPhaseNames[] = {"begin", "after frame", "after late frame", "end"};
static_assert(std::size(kPhaseNames) == static_cast<std::size_t>(FramePhase::End) + 1);

}  // namespace

// The own source is the first member, made before the clock reads it.
Engine::Engine() : Engine(ownTime_) {}

Engine::Engine(TimeSource& time)
    : clock_(time),
      routines_(clock_),
      world_(*this),
      templates_(world_),
      scenes_(world_),
      thread_(std::this_thread::get_id()),
      previous_(currentEngine().load()),
      content_(*this),
      sound_(*this),
      phone_(*this) {
    currentEngine() = this;
}

Engine::~Engine() {
    world_.destroyAll();
    currentEngine() = previous_;
}

Engine* Engine::current() noexcept {
    return currentEngine();
}

Engine& Engine::running() {
    if (Engine* e = currentEngine()) return *e;
    throwError(ErrorKind::InvalidOperation, utf8ToUtf16(msg::kNoEngine));
}

bool Engine::onMainThread() noexcept {
    const Engine* e = currentEngine();
    return !e || e->thread_ == std::this_thread::get_id();
}

void requireMainThread() {
    if (!Engine::onMainThread())
        throwError(ErrorKind::InvalidOperation, utf8ToUtf16(msg::kOffMainThread));
}

void Engine::step(double unscaledSeconds) {
    if (stepping_) {
        writeLog(LogSeverity::Error, msg::kStepInsideFrame);
        return;
    }
    stepping_ = true;
    clock_.beginFrame(unscaledSeconds);
    input().beginFrame(clock_.unscaledTime());
    runPhase(FramePhase::Begin);
    mainInbox().drain();
    world_.runPendingWakes();
    world_.runPendingStarts();
    world_.runFrameHooks();
    runPhase(FramePhase::AfterFrame);
    routines_.resumeDue();
    world_.runLateFrameHooks();
    runPhase(FramePhase::AfterLateFrame);
    routines_.resumeEndOfFrame();
    world_.runDueDestructions();
    scenes_.serveRequests();
    runPhase(FramePhase::End);
    if (quitAsked_ && !quitDone_) {
        world_.notifyQuit();
        quitDone_ = true;
    }
    stepping_ = false;
}

int Engine::runFrames(int count, double dt) {
    int frames = 0;
    for (; frames < count && !quitDone_; ++frames) {
        clock_.source().advance(dt);
        step(dt);
    }
    return frames;
}

int Engine::run(std::int64_t maxFrames) {
    TimeSource& time = clock_.source();
    double last = time.monotonicSeconds();
    for (std::int64_t frames = 0; !quitDone_ && (maxFrames < 0 || frames < maxFrames); ++frames) {
        const double start = time.monotonicSeconds();
        step(start - last);
        last = start;
        if (const int fps = clock_.targetFrameRate(); fps > 0) time.sleepUntil(start + 1.0 / fps);
    }
    return exitCode_;
}

Engine::PhaseWorkId Engine::addPhaseWork(FramePhase phase, std::function<void()> work) {
    const PhaseWorkId id = nextPhaseWork_++;
    phaseWork_.push_back({id, phase, std::move(work)});
    return id;
}

void Engine::removePhaseWork(PhaseWorkId id) {
    std::erase_if(phaseWork_, [id](const PhaseWork& w) { return w.id == id; });
}

void Engine::runPhase(FramePhase phase) {
    // A copy: work may add or remove work.
    const std::vector<PhaseWork> work = phaseWork_;
    for (const PhaseWork& w : work) {
        if (w.phase != phase) continue;
        runGuarded(msg::kPhaseWorkFailed, kPhaseNames[static_cast<std::size_t>(phase)], nullptr,
                   w.work);
    }
}

void Engine::quit(int exitCode) noexcept {
    if (quitAsked_) return;
    quitAsked_ = true;
    exitCode_ = exitCode;
}

void Engine::setPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    world_.notifyPause(paused);
}

}  // namespace zoka::engine
