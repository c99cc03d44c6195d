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
// callStackLimit until it is found: above every stack address, so that the
// guard's one test sends the first call to checkCallRoom.
inline constexpr std::uintptr_t kStackLimitUnknown = UINTPTR_MAX;
// The lowest stack address this thread's calls may reach (stacks grow down);
// 1 when it cannot be known.
inline thread_local constinit std::uintptr_t callStackLimit = kStackLimitUnknown;
// The guard's step once its test failed, at stack address `sp`: finds the
// limit when it is still unknown, then fails the call if it is still too deep.
[[gnu::cold]] void checkCallRoom(std::uintptr_t sp);

}  // namespace detail

inline constexpr int kMaxCallDepth = 4000;

// Whether one more call fits at stack address `sp`: below the depth bound
// and above the stack limit (false while the limit is unknown).
inline bool callFits(std::uintptr_t sp) noexcept {
    return detail::callDepth < kMaxCallDepth && sp >= detail::callStackLimit;
}

class CallDepthGuard {
public:
    static constexpr int kMaxDepth = kMaxCallDepth;

    CallDepthGuard() {
        char here;
        const auto sp = reinterpret_cast<std::uintptr_t>(&here);
        if (!callFits(sp)) [[unlikely]]
            detail::checkCallRoom(sp);
        safePoint();
        ++detail::callDepth;
    }
    ~CallDepthGuard() { --detail::callDepth; }
    CallDepthGuard(const CallDepthGuard&) = delete;
    CallDepthGuard& operator=(const CallDepthGuard&) = delete;

    static int depth() noexcept { return detail::callDepth; }
};

}  // namespace zoka
