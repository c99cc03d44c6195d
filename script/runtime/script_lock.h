#pragma once
// The script lock: one process-wide, re-entrant lock that a thread holds
// while it runs script code, so that whatever scripts do with threads the
// interpreter's state (environments, their caches, shared instances) is
// never raced.
//
// Every entry from host code into script takes it (engine events, calls by
// name, delegate invocations, background calls, script threads), and host
// code that waits while it may hold it (pauses, polls, sleeps, joins)
// releases it for the wait. A thread that runs script for long lets waiting
// threads in at safe points: every loop back-edge and every script call
// entry, where no node is half way through a change (the same nodes are
// already re-entered there by recursion on one thread). The same points
// check the thread's stop flag, if it has one. It gives the lock
// away only when another thread has waited for kYieldAfter, and waits until
// that thread has had it before it competes again.
//
// Leaf locks (pools, registries, queues) are taken under the script lock,
// never the other way round: code holding a leaf lock runs no script.

#include <atomic>
#include <chrono>
#include <cstddef>

#include "core/object_cycles.h"

namespace zoka {

namespace detail {
// Raised while some thread waits for the script lock.
inline std::atomic<bool> scriptLockWanted{false};
// How many threads run under a stop flag (ScriptStopScope).
inline std::atomic<int> scriptStopScopes{0};
void yieldScriptLock() noexcept;
void slowSafePoint();
}  // namespace detail

// Raised at a safe point of a thread whose stop flag is set. It is no script
// error, so no script catch sees it; the host code that set up the stop
// scope catches it.
struct ScriptStopped {};

// Makes `stop` the calling thread's stop flag for its scope: once it is set,
// the thread's next safe point raises ScriptStopped.
class ScriptStopScope {
public:
    explicit ScriptStopScope(const std::atomic<bool>& stop) noexcept;
    ~ScriptStopScope();
    ScriptStopScope(const ScriptStopScope&) = delete;
    ScriptStopScope& operator=(const ScriptStopScope&) = delete;

private:
    const std::atomic<bool>* previous_;
};

// How long a waiting thread waits before a safe point lets it in.
inline constexpr std::chrono::milliseconds kYieldAfter{2};

// Holds the script lock for its scope (again, when the thread holds it).
class ScriptLock {
public:
    ScriptLock();
    ~ScriptLock();
    ScriptLock(const ScriptLock&) = delete;
    ScriptLock& operator=(const ScriptLock&) = delete;

    // Whether the calling thread holds the lock.
    static bool held() noexcept;
};

// Reclaims the reference cycles scripts left, holding the script lock: the
// end of a frame, and of a run, call it. Leaving script (the outermost lock
// released) runs one as well once kCollectCyclesAfter candidates wait.
CycleCollection collectScriptCycles();
inline constexpr std::size_t kCollectCyclesAfter = 10000;

// Lets go of the script lock, however deep the thread holds it, for its
// scope (a host wait), and takes it back to the same depth after. Nothing
// when the thread does not hold it.
class ScriptUnlock {
public:
    ScriptUnlock() noexcept;
    ~ScriptUnlock();
    ScriptUnlock(const ScriptUnlock&) = delete;
    ScriptUnlock& operator=(const ScriptUnlock&) = delete;

private:
    int depth_;
};

// Whether a safe point has work: a thread waits or a stop scope is open.
[[gnu::always_inline]] inline bool safePointDue() noexcept {
    return detail::scriptLockWanted.load(std::memory_order_relaxed) ||
           detail::scriptStopScopes.load(std::memory_order_relaxed) > 0;
}

// A safe point: with no thread waiting and no stop scope, two relaxed loads.
// May raise ScriptStopped.
inline void safePoint() {
    if (safePointDue()) [[unlikely]]
        detail::slowSafePoint();
}

}  // namespace zoka
