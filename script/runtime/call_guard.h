#pragma once
// Bounds script call depth. Every script function call holds a guard; past a
// fixed depth, or when the thread's stack runs low, the call fails with a
// script error instead of overflowing the C++ stack. Every call takes one, so
// the common case is inline.

#include <cstddef>
#include <cstdint>

#include "script/runtime/script_lock.h"

namespace zoka {
namespace detail {

// The thread's script call depth.
inline thread_local constinit int callDepth = 0;
// The lowest stack address this thread's calls may reach (stacks grow down),
// 0 until found; 1 when it cannot be known.
inline thread_local constinit std::uintptr_t callStackLimit = 0;
// Finds and stores the limit.
std::uintptr_t findCallStackLimit() noexcept;
[[noreturn, gnu::cold]] void throwCallTooDeep();

}  // namespace detail

class CallDepthGuard {
public:
    static constexpr int kMaxDepth = 4000;

    CallDepthGuard() {
        char here;
        const auto sp = reinterpret_cast<std::uintptr_t>(&here);
        std::uintptr_t limit = detail::callStackLimit;
        if (limit == 0) [[unlikely]]
            limit = detail::findCallStackLimit();
        if (detail::callDepth >= kMaxDepth || sp < limit) detail::throwCallTooDeep();
        safePoint();
        ++detail::callDepth;
    }
    ~CallDepthGuard() { --detail::callDepth; }
    CallDepthGuard(const CallDepthGuard&) = delete;
    CallDepthGuard& operator=(const CallDepthGuard&) = delete;

    static int depth() noexcept { return detail::callDepth; }
};

}  // namespace zoka
