#pragma once
// Routines: work of a behaviour that waits and resumes on later frames,
// written as C++20 coroutines returning `Routine`.
//
//   Routine Panel::fadeOut(float seconds) {
//       co_await wait::seconds(seconds);        // scaled time
//       co_await loadOperation;                 // any AsyncOperation
//       co_await scriptWait;                    // a Ref<WaitSeconds>
//       co_await wait::until([&] { return ready; });
//   }
//   panel.startRoutine("fadeOut", panel.fadeOut(0.3f));
//
// Starting runs the first step at once, up to the first wait. A wait that
// begins in a frame is over at the earliest in the next frame's resumption
// step, except the end-of-frame wait, which is over at the end of the frame
// it began in. So a wait of 0 seconds or less lasts until the next
// resumption, and scaled waits stand still while the time scale is 0.
//
// The runner keeps every routine in start order. A routine ends when its body
// returns, when it is stopped (by name, every run under that name, or all of
// its behaviour's), when its behaviour's node stops being active in the
// hierarchy, and when the behaviour or its node is destroyed; an ended
// routine is never resumed again. A failure escaping a step is written to the
// engine log and ends that routine; the frame goes on.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/async_operation.h"

namespace zoka::engine {

class Behaviour;
class Clock;

// The waits a routine may `co_await`.
namespace wait {

struct Seconds {
    double seconds;
};
struct RealSeconds {
    double seconds;
};
struct Frame {};
struct EndOfFrame {};
struct Until {
    std::function<bool()> condition;
};

// Scaled seconds (time scale 0 stops them; t <= 0 lasts to the next resumption).
inline Seconds seconds(double t) noexcept {
    return {t};
}
// Real seconds, whatever the time scale.
inline RealSeconds realSeconds(double t) noexcept {
    return {t};
}
inline Frame frame() noexcept {
    return {};
}
inline EndOfFrame endOfFrame() noexcept {
    return {};
}
// Checked at every resumption step until it holds.
inline Until until(std::function<bool()> condition) {
    return {std::move(condition)};
}

}  // namespace wait

// A scaled wait as a host object, so scripts can make one and hand it to a
// routine (Engine.WaitSeconds): awaiting it is awaiting wait::seconds of its
// seconds, and awaiting none waits one frame. Not a number is an argument
// error, as it would never be over.
class WaitSeconds final : public Object {
    ZOKA_HOST_CLASS(WaitSeconds)

public:
    explicit WaitSeconds(double seconds);
    double seconds() const noexcept { return seconds_; }

private:
    double seconds_;
};

namespace detail {

struct RoutineWait {
    enum class Kind { Frame, ScaledSeconds, RealSeconds, EndOfFrame, Condition, Operation };
    Kind kind = Kind::Frame;
    // The clock reading at which a timed wait is over.
    double until = 0.0;
    // The frame in which the wait began.
    std::int64_t frame = 0;
    std::function<bool()> condition;
    Ref<AsyncOperation> operation;
};

// Every wait is recorded in the promise by await_transform; the awaiter
// itself only suspends.
struct WaitAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
};

}  // namespace detail

class Routine {
public:
    struct promise_type {
        Routine get_return_object() noexcept {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        detail::WaitAwaiter await_transform(wait::Seconds w);
        detail::WaitAwaiter await_transform(wait::RealSeconds w);
        detail::WaitAwaiter await_transform(wait::Frame w);
        detail::WaitAwaiter await_transform(wait::EndOfFrame w);
        detail::WaitAwaiter await_transform(wait::Until w);
        // A none operation waits one frame.
        detail::WaitAwaiter await_transform(Ref<AsyncOperation> op);
        detail::WaitAwaiter await_transform(const Ref<WaitSeconds>& w);

        // Set by the runner before the first step.
        const Clock* clock = nullptr;
        detail::RoutineWait wait;
        std::exception_ptr error;

    private:
        detail::WaitAwaiter begin(detail::RoutineWait::Kind kind, double until);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    // A routine never handed to a behaviour is dropped unstarted.
    ~Routine();

private:
    friend class RoutineRunner;
    explicit Routine(Handle handle) noexcept : handle_(handle) {}
    Handle release() noexcept { return std::exchange(handle_, {}); }

    Handle handle_;
};

class RoutineRunner {
public:
    explicit RoutineRunner(const Clock& clock) : clock_(clock) {}
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;
    ~RoutineRunner();

    // Runs the routine's first step at once. `name` may be empty (then no
    // stop by name reaches it). The owner must be live; Behaviour checks.
    void start(Behaviour& owner, std::string name, Routine routine);
    // Ends every routine of `owner` started under `name`.
    void stop(const Behaviour& owner, std::string_view name);
    void stopAll(const Behaviour& owner);

    // Routines not yet ended.
    std::size_t size() const noexcept { return live_; }

    // The frame's resumption step, and its end-of-frame step.
    void resumeDue();
    void resumeEndOfFrame();

private:
    struct Entry {
        Routine::Handle handle;
        Behaviour* owner;
        std::string name;
        bool running = false;
        // Stopped while running: ended once its step returns.
        bool stopRequested = false;
    };

    bool isDue(std::size_t i);
    void resume(std::size_t i);
    void end(std::size_t i);
    void endMatching(const Behaviour& owner, const std::string_view* name);
    void reportFailure(const Entry& e, std::string_view what) const;
    void compact();

    const Clock& clock_;
    std::vector<Entry> entries_;
    std::size_t live_ = 0;
};

}  // namespace zoka::engine
