#pragma once
// What the one-pass numeric forms share: how a tree read once for a fast
// path stands, and whether an environment's numeric types are the ones with
// fast paths.

#include <atomic>
#include <cstdint>
#include <span>

#include "script/runtime/content.h"
#include "script/runtime/interfaces.h"

namespace zoka {

// A form's state: not read yet, read into a form, or none (not such a tree,
// or given up). A form whose guards failed the first kMaxMisses times it was
// asked, and that never answered, is given up. Only the answer changes
// then: the nodes' own evaluation is what a miss runs anyway.
class FormState {
public:
    static constexpr std::uint8_t kMaxMisses = 8;

    // Whether no thread has read the tree yet.
    bool unread() const noexcept { return state_.load(std::memory_order_acquire) == kUnread; }
    // Whether another thread read it first (asked under the build lock).
    bool readAlready() const noexcept { return state_.load(std::memory_order_relaxed) != kUnread; }
    // Whether the tree was read into a form that is still tried.
    bool formed() const noexcept { return state_.load(std::memory_order_relaxed) == kFormed; }
    // Publishes what reading the tree gave.
    void settle(bool formed) noexcept {
        state_.store(formed ? kFormed : kNone, std::memory_order_release);
    }
    // An evaluation's guard failed; false, the evaluation's answer.
    bool missed() noexcept {
        if (answered_.load(std::memory_order_relaxed)) return false;
        const std::uint8_t n = misses_.load(std::memory_order_relaxed) + 1;
        misses_.store(n, std::memory_order_relaxed);
        if (n >= kMaxMisses) state_.store(kNone, std::memory_order_relaxed);
        return false;
    }
    // An evaluation answered; true, the evaluation's answer.
    bool answered() noexcept {
        if (!answered_.load(std::memory_order_relaxed))
            answered_.store(true, std::memory_order_relaxed);
        return true;
    }

private:
    static constexpr std::uint8_t kUnread = 0, kFormed = 1, kNone = 2;

    std::atomic<std::uint8_t> state_{kUnread};
    // Evaluations whose variables held other kinds, while none answered.
    std::atomic<std::uint8_t> misses_{0};
    std::atomic<bool> answered_{false};
};

// Whether an environment's numeric types of the codes asked for are the
// numeric types with fast paths; the last environment that held is kept.
class FastTypes {
public:
    bool hold(ZLS_Content& content, std::span<const int> codes) {
        return heldFor(content) || check(content, codes);
    }
    // Whether `content`'s environment is the one that held last.
    bool heldFor(const ZLS_Content& content) const noexcept {
        return &content.environment() == checkedFor_.load(std::memory_order_relaxed);
    }
    // The check itself, which keeps an environment that holds.
    bool check(ZLS_Content& content, std::span<const int> codes);

private:
    std::atomic<const IZLS_Environment*> checkedFor_{nullptr};
};

}  // namespace zoka
