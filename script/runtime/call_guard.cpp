/*
 * Handles the rare path of the call guard: it works out once per thread how far down the stack may
 * grow, then decides whether the call must fail.
 */
#include "script/runtime/call_guard.h"

#include <pthread.h>

#include "core/exception.h"
#include "core/sanitizers.h"
#include "script/runtime/messages.h"

namespace zoka::detail {
namespace {

// Sanitizer builds use much larger frames.
#if ZOKA_UNDER_ASAN || ZOKA_UNDER_TSAN
constexpr std::size_t kHeadroom = 1024 * 1024;
#else
// Bytes kept free at the stack's low end for code that runs after a guard has passed.
constexpr std::size_t kHeadroom = 256 * 1024;
#endif

// Finds and stores the limit.
void findCallStackLimit() noexcept {
    // Stays 1 if either query fails, and then only the depth bound of 4000 applies.
    std::uintptr_t low = 1;
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
        void* addr = nullptr;
        std::size_t size = 0;
        if (pthread_attr_getstack(&attr, &addr, &size) == 0)
            low = reinterpret_cast<std::uintptr_t>(addr) + kHeadroom;
        pthread_attr_destroy(&attr);
    }
    callStackLimit = low;
}

}  // namespace

void checkCallRoom(std::uintptr_t sp) {
    if (callStackLimit == kStackLimitUnknown) findCallStackLimit();
    // Tested again because a thread's first call comes here merely to find the limit, and usually
    // fits.
    if (callDepth >= CallDepthGuard::kMaxDepth || sp < callStackLimit)
        throwError(ErrorKind::Exception, msg::kCallTooDeep);
}

}  // namespace zoka::detail
