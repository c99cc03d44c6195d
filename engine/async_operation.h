#pragma once
// AsyncOperation: the handle of work that finishes on a later frame (a web
// request, a bundle or asset load, a scene load). Routines wait on it; callers
// poll `isDone` and `progress`. The work itself may run on another thread,
// but it reports through the main-thread inbox (engine/main_inbox.h), so the
// handle is only ever read and written on the main thread and needs no lock.

#include <functional>
#include <utility>
#include <vector>

#include "core/object.h"

namespace zoka::engine {

class AsyncOperation : public Object {
    ZOKA_HOST_CLASS(AsyncOperation)

public:
    bool isDone() const noexcept { return done_; }
    // 0 to 1; 1 once done.
    float progress() const noexcept { return done_ ? 1.0f : progress_; }

    void setProgress(float progress) noexcept { progress_ = progress; }
    // Marks the operation done and runs the completion callbacks, in the
    // order they were added. A second call does nothing.
    void complete();
    // Runs `callback` when the operation completes (at once when it is done).
    void onCompleted(std::function<void()> callback);

private:
    bool done_ = false;
    float progress_ = 0.0f;
    std::vector<std::function<void()>> completed_;
};

}  // namespace zoka::engine
