#include "script/runtime/script_lock.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "core/object_cycles.h"

namespace zoka {
namespace {

using Clock = std::chrono::steady_clock;

struct LockState {
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false;
    int waiting = 0;
    // How often the lock was taken: a thread that gave it away waits for
    // this to move before it competes again.
    std::uint64_t grants = 0;
    // When the longest waiter still waiting began, in clock ticks; read
    // without the mutex by the safe points.
    std::atomic<Clock::rep> waitingSince{0};
};

// Made once and never destroyed: threads may still leave scripts while the
// process exits.
LockState& lockState() {
    static LockState* state = new LockState;
    return *state;
}

// How deep this thread holds the lock; 0 when it does not.
thread_local int tDepth = 0;
// The thread's stop flag; none outside a ScriptStopScope.
thread_local const std::atomic<bool>* tStop = nullptr;

void markWaitingSince(LockState& s) {
    s.waitingSince.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
}

// Takes the free or busy lock for this thread at `depth`; `lock` holds the
// state's mutex.
void acquire(LockState& s, std::unique_lock<std::mutex>& lock, int depth) {
    if (s.held) {
        if (s.waiting++ == 0) markWaitingSince(s);
        detail::scriptLockWanted.store(true, std::memory_order_relaxed);
        s.changed.wait(lock, [&] { return !s.held; });
        if (--s.waiting == 0)
            detail::scriptLockWanted.store(false, std::memory_order_relaxed);
        else
            markWaitingSince(s);
    }
    s.held = true;
    ++s.grants;
    tDepth = depth;
    detail::cycleTracking = true;
    // A thread that gave the lock away waits for this grant.
    s.changed.notify_all();
}

void release(LockState& s) {
    const std::lock_guard lock(s.mutex);
    s.held = false;
    tDepth = 0;
    detail::cycleTracking = false;
    if (s.waiting > 0) s.changed.notify_all();
}

}  // namespace

ScriptLock::ScriptLock() {
    if (tDepth > 0) {
        ++tDepth;
        return;
    }
    LockState& s = lockState();
    std::unique_lock lock(s.mutex);
    acquire(s, lock, 1);
}

ScriptLock::~ScriptLock() {
    if (tDepth > 1) {
        --tDepth;
        return;
    }
    // Leaving script is a safe point: no node is half way through a change.
    if (CycleCollector::candidates() >= kCollectCyclesAfter) CycleCollector::collect();
    release(lockState());
}

CycleCollection collectScriptCycles() {
    const ScriptLock lock;
    return CycleCollector::collect();
}

bool ScriptLock::held() noexcept {
    return tDepth > 0;
}

ScriptUnlock::ScriptUnlock() noexcept : depth_(tDepth) {
    if (depth_ > 0) release(lockState());
}

ScriptUnlock::~ScriptUnlock() {
    if (depth_ == 0) return;
    LockState& s = lockState();
    std::unique_lock lock(s.mutex);
    acquire(s, lock, depth_);
}

void detail::yieldScriptLock() noexcept {
    if (tDepth == 0) return;
    LockState& s = lockState();
    const Clock::time_point since{Clock::duration(s.waitingSince.load(std::memory_order_relaxed))};
    if (Clock::now() - since < kYieldAfter) return;
    std::unique_lock lock(s.mutex);
    if (s.waiting == 0) return;
    const int depth = tDepth;
    const std::uint64_t grants = s.grants;
    s.held = false;
    tDepth = 0;
    detail::cycleTracking = false;
    s.changed.notify_all();
    s.changed.wait(lock, [&] { return s.grants != grants || s.waiting == 0; });
    acquire(s, lock, depth);
}

void detail::slowSafePoint() {
    if (scriptLockWanted.load(std::memory_order_relaxed)) yieldScriptLock();
    if (tStop && tStop->load(std::memory_order_relaxed)) throw ScriptStopped{};
}

ScriptStopScope::ScriptStopScope(const std::atomic<bool>& stop) noexcept : previous_(tStop) {
    tStop = &stop;
    detail::scriptStopScopes.fetch_add(1, std::memory_order_relaxed);
}

ScriptStopScope::~ScriptStopScope() {
    detail::scriptStopScopes.fetch_sub(1, std::memory_order_relaxed);
    tStop = previous_;
}

}  // namespace zoka
