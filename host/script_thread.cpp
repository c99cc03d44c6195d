#include "host/script_thread.h"

#include <condition_variable>

#include "core/binder.h"
#include "core/exception.h"
#include "script/runtime/script_lock.h"

namespace zoka {
namespace {

// The script thread the calling thread runs, if any.
thread_local ScriptThread* tCurrent = nullptr;

// The waits of every script thread share one condition variable: a stop or
// a thread's end wakes them all, and each looks at the flags it waits for.
struct Wake {
    std::mutex mutex;
    std::condition_variable changed;
};

Wake& wake() {
    static Wake* w = new Wake;
    return *w;
}

void setAndWake(std::atomic<bool>& flag, bool value) {
    Wake& w = wake();
    {
        const std::lock_guard lock(w.mutex);
        flag = value;
    }
    w.changed.notify_all();
}

// Whether the calling thread is a script thread asked to stop.
bool stopAsked() {
    return tCurrent && tCurrent->aborted();
}

}  // namespace

ScriptThread::~ScriptThread() {
    if (!thread_.joinable()) return;
    // The last reference may go on the thread itself, as its body ends.
    if (thread_.get_id() == std::this_thread::get_id())
        thread_.detach();
    else
        thread_.join();
}

void ScriptThread::Start() {
    if (started_.exchange(true))
        throwError(ErrorKind::InvalidOperation,
                   u"Thread is running or terminated; it cannot restart.");
    alive_ = true;
    Ref<ScriptThread> self(this);
    const std::lock_guard lock(threadMutex_);
    thread_ = std::thread([self] {
        tCurrent = self.get();
        {
            const ScriptStopScope stopScope(self->stop_);
            try {
                self->body_();
            } catch (...) {
                // The body catches what it raises; nothing may end the process.
            }
        }
        self->body_ = nullptr;
        tCurrent = nullptr;
        setAndWake(self->alive_, false);
    });
}

void ScriptThread::Abort() {
    setAndWake(stop_, true);
}

void ScriptThread::Join() {
    if (this == tCurrent) return;
    const ScriptUnlock unlocked;
    {
        Wake& w = wake();
        std::unique_lock lock(w.mutex);
        w.changed.wait(lock, [this] { return !alive_ || stopAsked(); });
        if (alive_) throw ScriptStopped{};
    }
    const std::lock_guard lock(threadMutex_);
    if (thread_.joinable()) thread_.join();
}

void ScriptThread::Sleep(std::chrono::milliseconds ms) {
    const ScriptUnlock unlocked;
    ScriptThread* self = tCurrent;
    if (!self) {
        std::this_thread::sleep_for(ms);
        return;
    }
    Wake& w = wake();
    std::unique_lock lock(w.mutex);
    if (w.changed.wait_for(lock, ms, [self] { return self->stop_.load(); })) throw ScriptStopped{};
}

const HostType& ScriptThread::staticType() {
    static const HostType type =
        describe<ScriptThread>(u"System.Threading", u"Thread", [](TypeBuilder<ScriptThread>& b) {
            b.method(u"Start", &ScriptThread::Start)
                .property(u"IsAlive", &ScriptThread::IsAlive)
                .method(u"Abort", &ScriptThread::Abort)
                .method(u"Join", &ScriptThread::Join);
        });
    return type;
}
ZOKA_DESCRIBE_AT_START(ScriptThread::staticType())

}  // namespace zoka
