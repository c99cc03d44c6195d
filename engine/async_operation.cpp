/*
 * Runs completion callbacks once, either when the operation completes or at once for one added
 * later, and describes the operation to scripts.
 */
#include "engine/async_operation.h"

#include "core/binder.h"
#include "engine/engine.h"

namespace zoka::engine {

void AsyncOperation::complete() {
    if (done_) return;
    done_ = true;
    // The list is moved out first and done_ is already set, so a callback that calls onCompleted
    // runs its new callback directly instead of growing the list being walked.
    auto callbacks = std::exchange(completed_, {});
    for (auto& callback : callbacks) callback();
}

void AsyncOperation::onCompleted(std::function<void()> callback) {
    if (done_) {
        callback();
        return;
    }
    completed_.push_back(std::move(callback));
}

const HostType& AsyncOperation::staticType() {
    static const HostType type =
        describe<AsyncOperation>(u"Engine", u"AsyncOperation", [](TypeBuilder<AsyncOperation>& b) {
            b.guard(&requireMainThread)
                .property(u"isDone", &AsyncOperation::isDone)
                .property(u"progress", &AsyncOperation::progress);
        });
    return type;
}

ZOKA_DESCRIBE_AT_START(AsyncOperation::staticType())

}  // namespace zoka::engine
