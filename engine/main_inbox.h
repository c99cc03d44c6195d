#pragma once
// The main-thread inbox: how work finished on other threads (web requests,
// native and SDK messages, push notifications) reaches the main thread.
// Any thread posts a task; the frame runner drains the inbox at the start of
// every frame and runs the tasks on the main thread, in the order they were
// posted. Posting takes one mutex; draining swaps the queue out under it and
// runs the tasks outside it, so a task may post again (it runs next frame).

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace zoka::engine {

class MainInbox {
public:
    using Task = std::function<void()>;

    void post(Task task);
    // Runs every task posted before the call; returns how many ran. A task
    // that throws is written to the engine log and the others still run.
    std::size_t drain();
    std::size_t pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<Task> tasks_;
};

// The process-wide inbox.
MainInbox& mainInbox();

}  // namespace zoka::engine
