#include "script/runtime/call_guard.h"

#include <pthread.h>

#include <cstdint>

#include "core/exception.h"
#include "core/sanitizers.h"
#include "script/runtime/messages.h"
#include "script/runtime/script_lock.h"

namespace zoka {
namespace {

// Sanitizer builds use much larger frames.
#if ZOKA_UNDER_ASAN || ZOKA_UNDER_TSAN
constexpr std::size_t kHeadroom = 1024 * 1024;
#else
constexpr std::size_t kHeadroom = 256 * 1024;
#endif

thread_local int tDepth = 0;

// The lowest usable stack address of this thread (stacks grow down), found
// once per thread; 0 when it cannot be known.
std::uintptr_t stackLimit() {
    thread_local std::uintptr_t limit = [] {
        pthread_attr_t attr;
        std::uintptr_t low = 0;
        if (pthread_getattr_np(pthread_self(), &attr) == 0) {
            void* addr = nullptr;
            std::size_t size = 0;
            if (pthread_attr_getstack(&attr, &addr, &size) == 0)
                low = reinterpret_cast<std::uintptr_t>(addr) + kHeadroom;
            pthread_attr_destroy(&attr);
        }
        return low;
    }();
    return limit;
}

}  // namespace

CallDepthGuard::CallDepthGuard() {
    char here;
    const auto sp = reinterpret_cast<std::uintptr_t>(&here);
    if (tDepth >= kMaxDepth || sp < stackLimit())
        throwError(ErrorKind::Exception, msg::kCallTooDeep);
    safePoint();
    ++tDepth;
}

CallDepthGuard::~CallDepthGuard() {
    --tDepth;
}

int CallDepthGuard::depth() noexcept {
    return tDepth;
}

}  // namespace zoka
