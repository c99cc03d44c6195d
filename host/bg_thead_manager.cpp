/*
 * Runs script calls on one worker thread and hands their results back to the main thread. RunAsync
 * ties an operation to the state shared by its function name and queues it under mLock; the worker
 * swaps that queue out, makes one attempt per operation and keeps failed ones in a retry list of
 * its own. It signals the end through an atomic flag, which CheckFinish polls before making the
 * callback. Shutdown has to join the worker before the shared lists are dropped.
 */
#include "host/bg_thead_manager.h"

#include <algorithm>
#include <condition_variable>
#include <ctime>
#include <map>
#include <thread>

#include "core/collections.h"
#include "core/exception.h"
#include "host/dyn_scirpt_behaviour.h"
#include "host/messages.h"
#include "script/runtime/script_lock.h"
#include "shell/logger.h"

namespace zoka {

using Op = AsyncTheadOperation;
using Clock = Op::Clock;

// ---- MyThreadParam ----------------------------------------------------------------------

MyThreadParam::MyThreadParam()
    : mStringValue(String::make(u"")),
      mDoValue(DynObject::NewInstance(DynObjectDataType::DT_ALL)) {}

// Each getter returns a copy made under the lock. The lock covers one get or one set, so a read
// followed by a write is not one atomic step.
#define ZOKA_GUARDED(Type, get, set, field) \
    Type MyThreadParam::get() const {       \
        const std::lock_guard lock(guard);  \
        return field;                       \
    }                                       \
    void MyThreadParam::set(Type v) {       \
        const std::lock_guard lock(guard);  \
        field = std::move(v);               \
    }
ZOKA_GUARDED(bool, running, setRunning, mRunning)
ZOKA_GUARDED(std::int32_t, iValue, setIValue, mIntValue)
ZOKA_GUARDED(bool, bValue, setBValue, mBooleanValue)
ZOKA_GUARDED(float, fValue, setFValue, mFloatValue)
ZOKA_GUARDED(Ref<String>, strValue, setStrValue, mStringValue)
ZOKA_GUARDED(Ref<DynObject>, doValue, setDoValue, mDoValue)
#undef ZOKA_GUARDED

void MyThreadParam::visitRefs(RefVisitor& v) const {
    const std::lock_guard lock(guard);
    v.visit(Ref<Object>(mStringValue));
    v.visit(Ref<Object>(mDoValue));
}

// ---- The manager's state ----------------------------------------------------------------

namespace {

struct Manager {
    std::mutex mLock;
    std::vector<Ref<Op>> mAllOperation;
    // Main thread only.
    std::map<std::u16string, Ref<MyThreadParam>, std::less<>> mMyThreadParams;
    // Accepted calls from submission until CheckFinish hands them back, in submit order, held ones
    // included.
    std::vector<Ref<Op>> mRunningMyThreadParams;

    std::thread worker;
    std::mutex wakeMutex;
    std::condition_variable wake;
    // The worker's stop flag: also ends a script it is running.
    std::atomic<bool> ending{false};
    BgTheadManager::Platform platform = BgTheadManager::defaultPlatform();
};

// Created on first use and never deleted: destroying a std::thread that is still joinable would
// end the process through std::terminate.
Manager& manager() {
    static Manager* m = new Manager;
    return *m;
}

std::u16string number(std::int64_t n) {
    const std::string s = std::to_string(n);
    return std::u16string(s.begin(), s.end());
}

// Rethrows the stored exception to sort it by type. A HostError already carries a script
// exception; other errors are wrapped in one first.
std::u16string errorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const HostError& e) {
        return e.exception()->toString()->text();
    } catch (const std::exception& e) {
        return Exception::make(ErrorKind::Exception, String::fromUtf8(e.what())->view())
            ->toString()
            ->text();
    } catch (...) {
        return Exception::make(ErrorKind::Exception)->toString()->text();
    }
}

// One pass of the worker: the queued calls, then the retries that are due.
void workerPass(std::vector<Ref<Op>>& batch, std::vector<Ref<Op>>& retries) {
    Manager& m = manager();
    {
        // The lock is held just for the swap, so submitting need not wait while a batch runs.
        // batch arrives empty, which leaves the queue empty.
        const std::lock_guard lock(m.mLock);
        std::swap(batch, m.mAllOperation);
    }
    if (!retries.empty()) {
        const Clock::time_point now = m.platform.now();
        // Walks from the back so that erase does not shift entries still to be visited. With A and
        // C due out of A, B, C, batch receives C, then A.
        for (std::size_t i = retries.size(); i-- > 0;) {
            if (retries[i]->retryAt > now) continue;
            batch.push_back(std::move(retries[i]));
            retries.erase(retries.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    for (const Ref<Op>& op : batch) {
        bool retry = false;
        try {
            op->run();
            // running drops before finished is set. A call of the same name submitted between the
            // two finds this one still awaiting and is held.
            op->mtp->setRunning(false);
        } catch (const ScriptStopped&) {
            // A stop request must not count as a failed attempt, or the call would be put up for
            // retry.
            throw;
        } catch (...) {
            retry = op->OnError(errorText(std::current_exception()));
        }
        // The release store pairs with the acquire load in CheckFinish, which makes the worker's
        // earlier writes visible to the main thread.
        if (retry)
            retries.push_back(op);
        else
            op->finished.store(true, std::memory_order_release);
    }
    batch.clear();
}

void workerBody() {
    Manager& m = manager();
    std::vector<Ref<Op>> batch;
    std::vector<Ref<Op>> retries;
    const ScriptStopScope stopScope(m.ending);
    while (!m.ending) {
        // Nothing may leave a thread: whatever a pass raises is logged.
        try {
            workerPass(batch, retries);
        } catch (const ScriptStopped&) {
            return;
        } catch (...) {
            Logger::LogError(errorText(std::current_exception()));
            batch.clear();
        }
        m.platform.pause(BgTheadManager::kPassPause);
        if (!BgTheadManager::running.load()) return;
    }
}

void queue(const Ref<Op>& op) {
    Manager& m = manager();
    // Comes before the push: once the operation is queued, the worker may run it and change the
    // same state.
    op->MarkRunning();
    const std::lock_guard lock(m.mLock);
    m.mAllOperation.push_back(op);
}

}  // namespace

// ---- AsyncTheadOperation ----------------------------------------------------------------

void Op::MarkRunning() {
    mtp->retryNextMs = 0;
    mtp->retryCount = 0;
    mtp->setRunning(true);
}

bool Op::OnError(std::u16string_view text) {
    const BgTheadManager::Platform& p = manager().platform;
    std::u16string line = u"do" + strFuncName + u"retryCount=" + number(mtp->retryCount);
    if (mtp->retryCount < BgTheadManager::kMaxRetries) {
        Logger::LogError(line + u"retryNextMs=" + number(mtp->retryNextMs / 10000) + u"faild for" +
                         std::u16string(text));
        ++mtp->retryCount;
        // The count has already been raised, so the first failure waits 100 + 50 * 1 = 150 ms and
        // the tenth 600 ms; the eleventh gives up. In ticks, 150 ms is 150,000,000 ns / 100 =
        // 1,500,000.
        const auto delay = std::chrono::milliseconds(100 + 50 * mtp->retryCount);
        mtp->retryNextMs =
            p.localTicks() +
            std::chrono::duration_cast<std::chrono::nanoseconds>(delay).count() / 100;
        retryAt = p.now() + delay;
        return true;
    }
    Logger::LogError(line + u"reach max retry.faild for" + std::u16string(text));
    mtp->retryNextMs = 0;
    mtp->retryCount = 0;
    mtp->setRunning(false);
    return false;
}

void Op::run() {
    const BgTheadManager::Platform& p = manager().platform;
    const Clock::time_point start = p.now();
    const std::size_t count = param ? param->size() : 0;
    // Returning normally makes the worker treat the call as done, so it is not retried.
    if (count > BgTheadManager::kMaxValues) {
        Logger::LogError(host::msg::kTooMuchParams);
        return;
    }
    if (!dsb) throwError(ErrorKind::NullReference, host::msg::kNoBehaviour);
    // The shared state goes first, so a call with three values passes four arguments.
    std::vector<Var> args{Var(mtp)};
    for (std::size_t i = 0; i < count; ++i) args.push_back(param->at(static_cast<std::int64_t>(i)));
    {
        const ScriptLock lock;
        dsb->MemberCall(strFuncName, args);
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(p.now() - start).count();
    // The clock started before the script lock was taken, so waiting for that lock counts too.
    if (ms > 500) Logger::LogError(u"do" + strFuncName + u"use time" + number(ms) + u"ms");
}

void Op::visitRefs(RefVisitor& v) const {
    v.visit(Ref<Object>(dsb));
    v.visit(Ref<Object>(mtp));
    v.visit(Ref<Object>(param));
}

// ---- BgTheadManager ---------------------------------------------------------------------

std::atomic<bool> BgTheadManager::running{true};

BgTheadManager::Platform BgTheadManager::defaultPlatform() {
    return {[] { return Clock::now(); },
            [] {
                // Ticks since 0001-01-01 of the local time, as the platform counts them.
                using namespace std::chrono;
                const auto now = system_clock::now();
                const std::time_t t = system_clock::to_time_t(now);
                std::tm local{};
                localtime_r(&t, &local);
                constexpr std::int64_t kUnixEpochTicks = 621355968000000000;
                // tm_gmtoff is in seconds: one hour east of UTC adds 3600 * 1,000,000,000 / 100 =
                // 36,000,000,000 ticks.
                return kUnixEpochTicks +
                       (duration_cast<nanoseconds>(now.time_since_epoch()).count() +
                        std::int64_t{local.tm_gmtoff} * 1000000000) /
                           100;
            },
            [](std::chrono::milliseconds ms) {
                Manager& m = manager();
                std::unique_lock lock(m.wakeMutex);
                m.wake.wait_for(lock, ms, [&] { return m.ending.load(); });
            }};
}

void BgTheadManager::setPlatform(Platform p) {
    // The worker reads platform without a lock, so it is joined before the functions are replaced.
    Shutdown();
    manager().platform = std::move(p);
}

Ref<Op> BgTheadManager::RunAsync(std::u16string strFuncName, const Ref<DynScirptBehaviour>& dsb,
                                 std::span<const Var> values) {
    Manager& m = manager();
    auto op = make<Op>();
    op->dsb = dsb;
    op->strFuncName = std::move(strFuncName);
    op->param = List::make(types::object());
    for (const Var& v : values) op->param->add(v);

    if (!m.worker.joinable()) {
        // Reset before the thread starts; the true left by an earlier Shutdown would end its loop
        // at once.
        m.ending = false;
        m.worker = std::thread(&workerBody);
    }
    auto found = m.mMyThreadParams.find(op->strFuncName);
    if (found != m.mMyThreadParams.end()) {
        op->mtp = found->second;
        if (op->mtp->running()) return op;  // dropped: never runs, never completes
    } else {
        op->mtp = make<MyThreadParam>();
        m.mMyThreadParams.emplace(op->strFuncName, op->mtp);
    }
    // running can already be false while the earlier call still awaits its callback, so the
    // awaiting list decides.
    const bool earlierAwaits =
        std::any_of(m.mRunningMyThreadParams.begin(), m.mRunningMyThreadParams.end(),
                    [&](const Ref<Op>& o) { return o->mtp == op->mtp; });
    m.mRunningMyThreadParams.push_back(op);
    if (earlierAwaits) {
        // Runs once the earlier call is handed back, which still owns the results.
        op->held = true;
        // Marks the name as busy although nothing is queued: with A awaiting its callback and B
        // held, a third call C is dropped.
        op->mtp->setRunning(true);
    } else {
        queue(op);
    }
    return op;
}

void BgTheadManager::CheckFinish() {
    Manager& m = manager();
    auto& awaiting = m.mRunningMyThreadParams;
    const auto done = std::find_if(awaiting.begin(), awaiting.end(), [](const Ref<Op>& o) {
        return !o->held && o->finished.load(std::memory_order_acquire);
    });
    if (done == awaiting.end()) return;
    // Takes its own reference, because erase removes the list's one and the operation is used
    // below.
    const Ref<Op> op = *done;
    awaiting.erase(done);
    auto releaseNext = [&] {
        const auto next = std::find_if(awaiting.begin(), awaiting.end(),
                                       [&](const Ref<Op>& o) { return o->mtp == op->mtp; });
        if (next == awaiting.end()) return;
        (*next)->held = false;
        queue(*next);
    };
    try {
        if (!op->callWhenFinished.empty() && op->dsb) {
            const Var args[] = {Var(op->mtp)};
            op->dsb->MemberCall(op->callWhenFinished, args);
        }
    } catch (...) {
        // Without this, a throwing callback would leave a held call of the name unqueued.
        releaseNext();
        throw;
    }
    releaseNext();
}

void BgTheadManager::Shutdown() {
    Manager& m = manager();
    if (m.worker.joinable()) {
        {
            // Setting ending under wakeMutex keeps it from falling between the worker's test and
            // its wait, where the notify would be lost.
            const std::lock_guard lock(m.wakeMutex);
            m.ending = true;
        }
        m.wake.notify_all();  // ends the pause; a running script stops at its next safe point
        // The worker may be waiting for the script lock, so joining while holding it could block
        // both threads.
        const ScriptUnlock unlocked;
        m.worker.join();
    }
    {
        const std::lock_guard lock(m.mLock);
        m.mAllOperation.clear();
    }
    m.mMyThreadParams.clear();
    m.mRunningMyThreadParams.clear();
    running = true;
}

bool BgTheadManager::workerAlive() {
    return manager().worker.joinable();
}

}  // namespace zoka
