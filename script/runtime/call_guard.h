#pragma once
// Bounds script call depth. Every script function call holds a guard; past a
// fixed depth, or when the thread's stack runs low, the call fails with a
// script error instead of overflowing the C++ stack.

#include <cstddef>

namespace zoka {

class CallDepthGuard {
public:
    static constexpr int kMaxDepth = 4000;

    CallDepthGuard();
    ~CallDepthGuard();
    CallDepthGuard(const CallDepthGuard&) = delete;
    CallDepthGuard& operator=(const CallDepthGuard&) = delete;

    static int depth() noexcept;
};

}  // namespace zoka
