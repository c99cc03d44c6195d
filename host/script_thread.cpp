#include "host/script_thread.h"

#include "core/binder.h"
#include "core/exception.h"
#include "script/runtime/script_lock.h"

namespace zoka {
namespace {

// The script thread the calling thread runs, if any.
thread_local ScriptThread* tCurrent = nullptr;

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
        self->alive_ = false;
    });
}

void ScriptThread::Abort() {
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    woken_.notify_all();
}

void ScriptThread::Join() {
    if (!thread_.joinable() || thread_.get_id() == std::this_thread::get_id()) return;
    const ScriptUnlock unlocked;
    thread_.join();
}

void ScriptThread::Sleep(std::chrono::milliseconds ms) {
    const ScriptUnlock unlocked;
    ScriptThread* self = tCurrent;
    if (!self) {
        std::this_thread::sleep_for(ms);
        return;
    }
    std::unique_lock lock(self->mutex_);
    if (self->woken_.wait_for(lock, ms, [self] { return self->stop_.load(); }))
        throw ScriptStopped{};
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
