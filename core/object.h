#pragma once
// The host object model: every host reference object derives from Object and
// is owned through Ref<T>, an intrusive pointer over an atomic count.
//
// Counts are atomic because objects cross threads (records built on the decode
// thread are read on the main thread, script threads share store objects).
// Hot paths move refs instead of copying them, so most handovers cost nothing.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace zoka {

class HostType;
class Object;
class String;
template <class T>
class Ref;

namespace detail {
// Set while the thread holds the lock cycle collections run under (the
// script lock): only its drops make cycle candidates (object_cycles.h).
inline constinit thread_local bool cycleTracking = false;
}  // namespace detail

// Walks the references an object holds, for the cycle collector
// (object_cycles.h).
class RefVisitor {
public:
    virtual void visit(const Ref<Object>& ref) = 0;

protected:
    ~RefVisitor() = default;
};

class Object {
public:
    Object() = default;
    // A copy is a new object: it starts with no owners of its own.
    Object(const Object&) noexcept {}
    Object& operator=(const Object&) noexcept { return *this; }
    virtual ~Object() = default;

    // The registered descriptor of the object's run-time type.
    virtual const HostType& hostType() const = 0;

    // Text form and value equality as scripts see them (reference identity by
    // default, as on the platform).
    virtual Ref<String> toString() const;
    virtual bool equals(const Object& other) const { return this == &other; }
    virtual std::size_t hashCode() const { return std::hash<const void*>{}(this); }

    // Container types report every reference they hold.
    virtual void visitRefs(RefVisitor&) const {}
    // Drops every reference the object holds. The collector calls it on
    // garbage only, so types whose references can change after they are
    // made (those that can close a cycle) implement it.
    virtual void clearRefs() {}

    void retain() const noexcept { refs_.fetch_add(1, std::memory_order_relaxed); }
    // A drop that leaves owners, on a tracking thread or of a script object,
    // marks the object a cycle candidate, once until the next collection;
    // the rest is one relaxed load and the decrement.
    void release() const noexcept {
        const std::uint32_t word = refs_.load(std::memory_order_relaxed);
        if (word & kCycleFlags) return releaseFlagged();
        if ((word & kCountMask) != 1 && (detail::cycleTracking || (word & kShared)))
            return releaseTracked();
        const std::uint32_t old = refs_.fetch_sub(1, std::memory_order_acq_rel);
        if (old == 1) delete this;
        // A flag set since the load, by another thread.
        else if ((old & kCountMask) == 1)
            releaseLast(old, kNoEpoch);
    }
    std::int32_t useCount() const noexcept {
        return static_cast<std::int32_t>(refs_.load(std::memory_order_relaxed) & kCountMask);
    }

private:
    friend class CycleCollector;

    // The count word: the owners in the low bits, the collector's flags above.
    // Once a tracking thread dropped it, an object is a script one for good,
    // and drops on any thread make it a candidate.
    static constexpr std::uint32_t kShared = 1u << 29;
    static constexpr std::uint32_t kCandidate = 1u << 30;   // in the candidate buffer
    static constexpr std::uint32_t kCollecting = 1u << 31;  // garbage being let go
    static constexpr std::uint32_t kCycleFlags = kCandidate | kCollecting;
    static constexpr std::uint32_t kCountMask = kShared - 1;
    static constexpr std::uint64_t kNoEpoch = ~std::uint64_t{0};

    void releaseTracked() const noexcept;
    void releaseFlagged() const noexcept;
    void releaseLast(std::uint32_t old, std::uint64_t epoch) const noexcept;

    mutable std::atomic<std::uint32_t> refs_{0};
};

// Owning pointer: copying adds an owner, moving hands the owner over.
template <class T>
class Ref {
public:
    constexpr Ref() noexcept = default;
    constexpr Ref(std::nullptr_t) noexcept {}
    explicit Ref(T* p) noexcept : p_(p) {
        if (p_) p_->retain();
    }
    Ref(const Ref& o) noexcept : p_(o.p_) {
        if (p_) p_->retain();
    }
    Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) noexcept : p_(o.get()) {
        if (p_) p_->retain();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(Ref<U>&& o) noexcept : p_(o.detach()) {}
    ~Ref() {
        if (p_) p_->release();
    }

    Ref& operator=(const Ref& o) noexcept {
        Ref(o).swap(*this);
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept {
        Ref(std::move(o)).swap(*this);
        return *this;
    }
    Ref& operator=(std::nullptr_t) noexcept {
        Ref().swap(*this);
        return *this;
    }

    T* get() const noexcept { return p_; }
    T* operator->() const noexcept { return p_; }
    T& operator*() const noexcept { return *p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }
    void swap(Ref& o) noexcept { std::swap(p_, o.p_); }
    // Gives up ownership without releasing; the caller takes over the count.
    T* detach() noexcept { return std::exchange(p_, nullptr); }

    friend bool operator==(const Ref& a, const Ref& b) noexcept { return a.p_ == b.p_; }
    friend bool operator==(const Ref& a, std::nullptr_t) noexcept { return a.p_ == nullptr; }

private:
    T* p_ = nullptr;
};

template <class T, class... Args>
Ref<T> make(Args&&... args) {
    return Ref<T>(new T(std::forward<Args>(args)...));
}

// A checked downcast: null when the object is not a T.
template <class T, class U>
Ref<T> refCast(const Ref<U>& r) noexcept {
    return Ref<T>(dynamic_cast<T*>(r.get()));
}

}  // namespace zoka

// Declares the descriptor accessors of a host class; the descriptor itself is
// defined next to the class's binding block (see binder.h).
#define ZOKA_HOST_CLASS(Class)                          \
public:                                                 \
    static const ::zoka::HostType& staticType();        \
    const ::zoka::HostType& hostType() const override { \
        return staticType();                            \
    }
