#pragma once
// HeldRef: what a call content refers to (its environment, class and
// instance). Usually these are what the calling content refers to as well,
// and the caller keeps them until the call returns, so the call borrows them
// ("lent") instead of taking and dropping a count on each: those atomic
// operations were a large part of a script call's cost. A content that
// outlives its call must keep() what it borrowed before the call returns
// (CallContent does so).

#include <cstddef>
#include <utility>

#include "core/object.h"

namespace zoka {

template <class T>
class HeldRef {
public:
    HeldRef() = default;
    HeldRef(Ref<T> r) noexcept : p_(r.detach()), owned_(p_ != nullptr) {}
    HeldRef(const HeldRef&) = delete;
    HeldRef& operator=(const HeldRef&) = delete;
    ~HeldRef() { drop(); }

    HeldRef& operator=(Ref<T> r) noexcept {
        T* p = r.detach();
        drop();
        p_ = p;
        owned_ = p != nullptr;
        return *this;
    }
    HeldRef& operator=(std::nullptr_t) noexcept {
        // Only a held count is dropped; an empty or lent one is owned by no one.
        if (owned_) {
            p_->release();
            owned_ = false;
        }
        p_ = nullptr;
        return *this;
    }
    // Refers to `p` without a count: its holder keeps it while this does.
    HeldRef& lend(T* p) noexcept {
        drop();
        p_ = p;
        owned_ = false;
        return *this;
    }
    // lend for one that refers to nothing: it holds no count (only one
    // that refers to something may), so none is dropped.
    HeldRef& lendToEmpty(T* p) noexcept {
        p_ = p;
        return *this;
    }
    // Takes a count on what was lent, so that it stays beyond its lender.
    void keep() noexcept {
        if (p_ && !owned_) p_->retain();
        owned_ = p_ != nullptr;
    }

    T* get() const noexcept { return p_; }
    T* operator->() const noexcept { return p_; }
    T& operator*() const noexcept { return *p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }
    // A counted reference to the same object.
    Ref<T> ref() const noexcept { return Ref<T>(p_); }
    // Whether this holds a count (what a reference walk may report).
    bool owned() const noexcept { return owned_; }

private:
    void drop() noexcept {
        if (owned_) p_->release();
    }

    T* p_ = nullptr;
    bool owned_ = false;
};

}  // namespace zoka
