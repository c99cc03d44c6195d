#pragma once
// ScriptThread: the thread object scripts get from MyThread.NewThread
// (System.Threading.Thread to scripts). C++ has no thread abort, so Abort
// sets a stop flag: the script the thread runs stops at its next safe point
// (ScriptStopped, which no script catch sees), and the thread's own sleeps
// and joins end at once. Blocking I/O the thread is in is not interrupted.

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

#include "core/object.h"

namespace zoka {

class ScriptThread final : public Object {
    ZOKA_HOST_CLASS(ScriptThread)

public:
    explicit ScriptThread(std::function<void()> body) : body_(std::move(body)) {}
    ~ScriptThread() override;

    // Starts the body on a new thread; a second start raises an error.
    void Start();
    bool IsAlive() const noexcept { return alive_.load(); }
    bool started() const noexcept { return started_.load(); }
    // Asks the thread to stop; does not wait.
    void Abort();
    bool aborted() const noexcept { return stop_.load(); }
    // Waits for the thread's end, without the script lock; on a script
    // thread an abort ends the wait at once with ScriptStopped.
    void Join();

    // Sleeps on the calling thread; on a script thread an abort ends it at
    // once with ScriptStopped.
    static void Sleep(std::chrono::milliseconds ms);

private:
    std::function<void()> body_;
    // Guards thread_ (Start, Join).
    std::mutex threadMutex_;
    std::thread thread_;
    std::atomic<bool> started_{false};
    // Changed under the shared wake mutex, whose condition variable wakes
    // the sleeps and joins of every script thread.
    std::atomic<bool> alive_{false};
    std::atomic<bool> stop_{false};
};

}  // namespace zoka
