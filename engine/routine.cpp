/*
 * Drives coroutines on behalf of behaviours, one step at a time. An await stores a wait record in
 * the coroutine's promise, and the runner tests that record later to decide whether to resume. The
 * first step runs inside start(); after that resumeDue() serves the ordinary waits and
 * resumeEndOfFrame() the end-of-frame ones. An ended routine leaves an empty slot that is erased
 * only after a pass, so indices stay valid while routines start and stop one another.
 */
#include "engine/routine.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/binder.h"
#include "core/exception.h"
#include "engine/behaviour.h"
#include "engine/clock.h"
#include "engine/failure.h"
#include "engine/messages.h"
#include "engine/node.h"

namespace zoka::engine {
namespace {

// Ten frames of 0.1 s add up to a little less than 1 s in binary; a wait
// counts as over within this margin of its end.
constexpr double kTimeMargin = 1e-9;

// The stored exception is thrown again so that it is the one being handled when
// currentFailureText() runs.
std::string failureText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (...) {
        return currentFailureText();
    }
}

}  // namespace

using Kind = detail::RoutineWait::Kind;

// Clears the condition and operation of the previous wait, so callers must store theirs after this
// call. The frame number recorded here keeps isDue() from passing within the same frame.
detail::WaitAwaiter Routine::promise_type::begin(Kind kind, double until) {
    wait.kind = kind;
    wait.until = until;
    wait.frame = clock->frameCount();
    wait.condition = nullptr;
    wait.operation = nullptr;
    return {};
}

detail::WaitAwaiter Routine::promise_type::await_transform(wait::Seconds w) {
    // The deadline is absolute and fixed at the await: 0.5 seconds awaited at time 2 end at 2.5.
    return begin(Kind::ScaledSeconds, clock->time() + w.seconds);
}

detail::WaitAwaiter Routine::promise_type::await_transform(const Ref<WaitSeconds>& w) {
    // No wait object means a wait of one frame.
    if (!w) return begin(Kind::Frame, 0.0);
    return await_transform(wait::seconds(w->seconds()));
}

detail::WaitAwaiter Routine::promise_type::await_transform(wait::RealSeconds w) {
    return begin(Kind::RealSeconds, clock->realTimeSinceStart() + w.seconds);
}

detail::WaitAwaiter Routine::promise_type::await_transform(wait::Frame) {
    return begin(Kind::Frame, 0.0);
}

detail::WaitAwaiter Routine::promise_type::await_transform(wait::EndOfFrame) {
    return begin(Kind::EndOfFrame, 0.0);
}

detail::WaitAwaiter Routine::promise_type::await_transform(wait::Until w) {
    begin(Kind::Condition, 0.0);
    wait.condition = std::move(w.condition);
    return {};
}

detail::WaitAwaiter Routine::promise_type::await_transform(Ref<AsyncOperation> op) {
    if (!op) return begin(Kind::Frame, 0.0);
    begin(Kind::Operation, 0.0);
    wait.operation = std::move(op);
    return {};
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

RoutineRunner::~RoutineRunner() {
    for (Entry& e : entries_) {
        // Frames are destroyed directly and not through end(), so the owners' counters are left
        // alone.
        if (e.handle) e.handle.destroy();
    }
}

void RoutineRunner::start(Behaviour& owner, std::string name, Routine routine) {
    // From here the runner owns the coroutine frame and must destroy it. An empty routine is
    // ignored.
    Routine::Handle handle = routine.release();
    if (!handle) return;
    // The clock must be set before the first step, because every await reads it in begin().
    handle.promise().clock = &clock_;
    entries_.push_back({handle, &owner, std::move(name)});
    ++live_;
    ++owner.routineCount_;
    // The routine runs to its first wait before start() returns; one that never waits has already
    // ended by then.
    resume(entries_.size() - 1);
}

void RoutineRunner::stop(const Behaviour& owner, std::string_view name) {
    // An empty name matches nothing, so unnamed routines can be stopped only through stopAll().
    if (!name.empty()) endMatching(owner, &name);
}

void RoutineRunner::stopAll(const Behaviour& owner) {
    endMatching(owner, nullptr);
}

void RoutineRunner::endMatching(const Behaviour& owner, const std::string_view* name) {
    if (owner.routineCount_ == 0) return;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (!e.handle || e.owner != &owner || (name && e.name != *name)) continue;
        // A coroutine that is executing cannot have its frame destroyed under it. The request is
        // noted, and resume() or isDue() ends the routine once control is back.
        if (e.running) {
            e.stopRequested = true;
        } else {
            end(i);
        }
    }
}

bool RoutineRunner::isDue(std::size_t i) {
    const detail::RoutineWait& w = entries_[i].handle.promise().wait;
    // A wait begun in frame 7 is due in frame 8 at the earliest, even for zero or negative
    // seconds.
    if (w.kind == Kind::EndOfFrame || clock_.frameCount() <= w.frame) return false;
    switch (w.kind) {
        case Kind::Frame:
            return true;
        case Kind::ScaledSeconds:
            return clock_.time() + kTimeMargin >= w.until;
        case Kind::RealSeconds:
            return clock_.realTimeSinceStart() + kTimeMargin >= w.until;
        case Kind::Operation:
            return w.operation->isDone();
        case Kind::Condition:
            break;
        case Kind::EndOfFrame:
            return false;
    }
    // The condition may start or stop routines, so the entry is looked up
    // again after it; a failing condition ends the routine like a failing step.
    const std::function<bool()> condition = w.condition;
    Routine::Handle handle = entries_[i].handle;
    entries_[i].running = true;
    bool holds = false;
    try {
        holds = condition();
    } catch (...) {
        handle.promise().error = std::current_exception();
        // Reporting the wait as over sends the routine to resume(), which sees the stored error,
        // logs it and ends the routine without running another step.
        holds = true;
    }
    entries_[i].running = false;
    if (entries_[i].stopRequested) {
        end(i);
        return false;
    }
    return holds;
}

void RoutineRunner::resume(std::size_t i) {
    Routine::Handle handle = entries_[i].handle;
    // An error present before the step comes from a failed condition, so the body is not entered
    // again.
    if (!handle.promise().error) {
        entries_[i].running = true;
        handle.resume();
        // The step may have started routines: the vector may have moved.
        entries_[i].running = false;
    }
    Entry& e = entries_[i];
    // The error lives in the promise, so it must be reported before end() destroys the frame.
    if (handle.promise().error) reportFailure(e, failureText(handle.promise().error));
    if (handle.done() || handle.promise().error || e.stopRequested) end(i);
}

void RoutineRunner::end(std::size_t i) {
    Entry& e = entries_[i];
    Routine::Handle handle = std::exchange(e.handle, {});
    --live_;
    --e.owner->routineCount_;
    // Destroying the frame runs the destructors of the routine's locals last,
    // when the entry already reads as ended.
    handle.destroy();
}

void RoutineRunner::reportFailure(const Entry& e, std::string_view what) const {
    engine::logFailure(msg::kRoutineFailed, e.name.empty() ? msg::kUnnamedRoutine : e.name,
                       e.owner->node(), what);
}

void RoutineRunner::resumeDue() {
    // The count is taken up front, so routines started during the pass, whose first step has
    // already run, are not visited until the next one.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (entries_[i].handle && !entries_[i].running && isDue(i)) resume(i);
    }
    compact();
}

void RoutineRunner::resumeEndOfFrame() {
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Entry& e = entries_[i];
        // There is no frame check here, so a routine that began this wait earlier in the frame
        // resumes in the same frame. The fixed count matters more for that reason: a routine
        // started in this pass that waits for the end of the frame stays waiting until the next
        // pass.
        if (e.handle && !e.running && e.handle.promise().wait.kind == Kind::EndOfFrame) resume(i);
    }
    compact();
}

void RoutineRunner::compact() {
    std::erase_if(entries_, [](const Entry& e) { return !e.handle; });
}

WaitSeconds::WaitSeconds(double seconds) : seconds_(seconds) {
    // Comparisons with NaN are false, so a NaN deadline would never be reached and the routine
    // would wait forever.
    if (std::isnan(seconds)) throwArgumentError(ErrorKind::ArgumentOutOfRange, {}, u"seconds");
}

const HostType& WaitSeconds::staticType() {
    static const HostType type =
        describe<WaitSeconds>(u"Engine", u"WaitSeconds", [](TypeBuilder<WaitSeconds>& b) {
            b.ctor<float>().arg(u"seconds").property(u"seconds", [](const WaitSeconds& w) {
                return static_cast<float>(w.seconds());
            });
        });
    return type;
}

ZOKA_DESCRIBE_AT_START(WaitSeconds::staticType())

}  // namespace zoka::engine
