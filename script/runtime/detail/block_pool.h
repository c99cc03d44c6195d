#pragma once
// A thread's free list of same-sized blocks, linked through the blocks
// themselves: records and script instances are made and dropped on every
// few evaluations. Plain data with a constant start (a constinit
// thread_local), so reaching it costs no per-access set-up.

#include <cstdint>
#include <new>

#include "core/sanitizers.h"

namespace zoka::detail {

// The sanitizer builds take blocks from the general heap, so that they
// still see every use after free.
#if ZOKA_UNDER_ASAN || ZOKA_UNDER_TSAN
inline constexpr bool kPooledBlocks = false;
#else
inline constexpr bool kPooledBlocks = true;
#endif

struct FreeBlock {
    FreeBlock* next;
};

template <std::uint32_t Capacity>
struct BlockPool {
    static constexpr std::uint32_t kCapacity = Capacity;

    FreeBlock* head;
    std::uint32_t size;
    bool takesBlocks;  // the list is in use and still has room
    bool gone;         // the thread's end freed the list

    // A kept block, or none.
    void* take() noexcept {
        FreeBlock* b = head;
        if (!b) return nullptr;
        head = b->next;
        --size;
        takesBlocks = true;
        return b;
    }
    // Keeps `p` while the list is in use and has room: the inline case.
    bool keep(void* p) noexcept {
        if (!takesBlocks) return false;
        head = new (p) FreeBlock{head};
        takesBlocks = ++size < kCapacity;
        return true;
    }
    // What `keep` leaves: a list not in use yet is taken into use; a full
    // or gone one, or a sanitizer build, gives `p` to the heap. `reap`, run
    // on taking the list into use, sets up the freeing at the thread's end.
    template <class Reap>
    void keepOrFree(void* p, Reap reap) noexcept {
        if (!kPooledBlocks || gone || size >= kCapacity) return ::operator delete(p);
        reap();
        takesBlocks = true;
        keep(p);
    }
    // Frees the kept blocks as the thread ends; blocks freed after that go
    // straight to the heap.
    void freeAll() noexcept {
        gone = true;
        takesBlocks = false;
        while (FreeBlock* b = head) {
            head = b->next;
            ::operator delete(b);
        }
        size = 0;
    }
};

}  // namespace zoka::detail
