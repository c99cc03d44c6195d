#pragma once
// Background script calls: scripts ask BgTheadManager to run one of their
// own functions on the one background worker. At most one call per function
// name is under way; a failed attempt is retried with a growing pause (up to
// ten retries); Main hands each finished call back, one per frame, in submit
// order, by calling the function the script named in callWhenFinished.
//
// The worker starts with the first call and wakes every 25 ms. Script code
// it runs holds the script lock, so it never races the main thread on a
// shared instance. Retries are scheduled on the monotonic clock; retryNextMs
// keeps the local clock's ticks for scripts that read it. Each operation
// knows when it is done, so a call of a name accepted before the previous
// one was handed back waits until then: the first completion never sees the
// second call's results.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "core/object.h"
#include "core/string.h"
#include "core/var.h"
#include "host/dyn_object.h"

namespace zoka {

class DynScirptBehaviour;
class List;

// The state and result values of one script function name, shared by all
// its calls and kept for the life of the process.
class MyThreadParam final : public Object {
    ZOKA_HOST_CLASS(MyThreadParam)

public:
    MyThreadParam();

    bool running() const;
    void setRunning(bool v);
    std::int32_t iValue() const;
    void setIValue(std::int32_t v);
    bool bValue() const;
    void setBValue(bool v);
    float fValue() const;
    void setFValue(float v);
    Ref<String> strValue() const;
    void setStrValue(Ref<String> v);
    Ref<DynObject> doValue() const;
    void setDoValue(Ref<DynObject> v);

    void visitRefs(RefVisitor& v) const override;

    // 100-nanosecond ticks of the local clock; 0 when no retry is due.
    std::int64_t retryNextMs = 0;
    std::int64_t retryCount = 0;

private:
    mutable std::mutex guard;
    bool mRunning = false;
    std::int32_t mIntValue = 0;
    bool mBooleanValue = false;
    float mFloatValue = 0.0f;
    Ref<String> mStringValue;
    Ref<DynObject> mDoValue;
};

// One submitted call.
class AsyncTheadOperation final : public Object {
    ZOKA_HOST_CLASS(AsyncTheadOperation)

public:
    using Clock = std::chrono::steady_clock;

    void MarkRunning();
    bool CanRetry(std::int64_t ms) const { return ms >= mtp->retryNextMs; }
    // Whether the call will be retried; `errorText` is the failure's full text.
    bool OnError(std::u16string_view errorText);
    // One attempt.
    void run();

    void visitRefs(RefVisitor& v) const override;

    Ref<DynScirptBehaviour> dsb;
    std::u16string strFuncName;
    std::u16string callWhenFinished;
    Ref<MyThreadParam> mtp;
    Ref<List> param;

    // ---- The manager's bookkeeping.
    // When the next attempt may start, on the monotonic clock.
    Clock::time_point retryAt;
    // Set by the worker when the call is over (done or given up).
    std::atomic<bool> finished{false};
    // Accepted while an earlier call of the name awaited its hand-back.
    bool held = false;
};

class BgTheadManager final : public Object {
    ZOKA_HOST_CLASS(BgTheadManager)

public:
    // The clocks and the worker's pause, injectable for tests.
    struct Platform {
        std::function<AsyncTheadOperation::Clock::time_point()> now;
        // The local clock in 100-nanosecond ticks.
        std::function<std::int64_t()> localTicks;
        // The worker's pause between passes; returns early when asked to end.
        std::function<void(std::chrono::milliseconds)> pause;
    };
    static void setPlatform(Platform p);
    static Platform defaultPlatform();

    static constexpr std::chrono::milliseconds kPassPause{25};
    static constexpr int kMaxRetries = 10;
    static constexpr std::size_t kMaxValues = 9;

    // Makes, submits and returns the operation, also when it is dropped.
    static Ref<AsyncTheadOperation> RunAsync(std::u16string strFuncName,
                                             const Ref<DynScirptBehaviour>& dsb,
                                             std::span<const Var> values);
    // Hands back at most one finished call (main thread, once per frame).
    static void CheckFinish();

    // The worker ends after its current pass once this is false.
    static std::atomic<bool> running;

    // Ends and joins the worker, and forgets every call and name (at quit,
    // and between tests). The next call starts a new worker.
    static void Shutdown();
    // Whether the worker thread exists.
    static bool workerAlive();
};

}  // namespace zoka
