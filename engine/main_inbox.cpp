/*
 * Hands tasks from any thread to the one that calls drain(), which takes the whole queue at once
 * and runs it in order.
 */
#include "engine/main_inbox.h"

#include <string>
#include <utility>

#include "engine/failure.h"
#include "engine/log.h"
#include "engine/messages.h"

namespace zoka::engine {

void MainInbox::post(Task task) {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
}

std::size_t MainInbox::drain() {
    std::vector<Task> tasks;
    {
        std::lock_guard lock(mutex_);
        tasks.swap(tasks_);
    }
    for (auto& task : tasks) {
        // Caught per task, so a failure costs only that task; it still counts in the returned
        // number.
        try {
            task();
        } catch (...) {
            writeLog(LogSeverity::Error, std::string(msg::kInboxTaskFailed) + currentFailureText());
        }
    }
    return tasks.size();
}

std::size_t MainInbox::pending() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

MainInbox& mainInbox() {
    static MainInbox inbox;
    return inbox;
}

}  // namespace zoka::engine
