#pragma once
// The value record: what every evaluation yields and what every variable is.
//
// A record is {type handle, boxed value, block code}. It is shared by
// reference: a variable is its record, so every holder sees later
// assignments. Records are made on every evaluation, so they come from a
// per-thread free list instead of the general heap, and their count is
// atomic because lambdas can carry them to other threads.

#include <atomic>
#include <cstdint>
#include <new>
#include <string>

#include "core/object.h"
#include "core/var.h"
#include "script/runtime/detail/block_pool.h"

namespace zoka {

class ZLType;
class IZLS_Value;
class RecordCounter;

namespace detail {

// The calling thread's free list of record blocks; value.cpp frees it when
// the thread ends.
struct RecordPool : BlockPool<4096> {
    RecordCounter* counter;  // the thread's innermost record counter, or none
};
inline constinit thread_local RecordPool recordPool{};

}  // namespace detail

// Block codes carried upward by records.
inline constexpr std::int32_t kBlockNormal = 0;
inline constexpr std::int32_t kBlockContinue = 1;
inline constexpr std::int32_t kBlockBreak = 2;
inline constexpr std::int32_t kBlockReturn = 10;

class Value final {
public:
    Value() noexcept = default;
    Value(const ZLType* t, Var v) noexcept : type(t), value(std::move(v)) {}
    Value(const Value&) = delete;
    Value& operator=(const Value&) = delete;

    static Ref<Value> make() { return Ref<Value>(new Value()); }
    static Ref<Value> make(const ZLType* t, Var v) {
        return Ref<Value>(new Value(t, std::move(v)));
    }

    // Shared records, made on first use; callers treat them as constants.
    static const Ref<Value>& One();       // int 1
    static const Ref<Value>& OneMinus();  // int -1
    static const Ref<Value>& Void();      // the void type, no value
    // A new record with the type and value of a constant leaf.
    static Ref<Value> FromIZLS_Value(const IZLS_Value& leaf);

    // "<" + the type's text + ">" + the value's text; "<null>" + the value's
    // text without a type.
    std::u16string ToString() const;

    // A record without holders is a new one, seen only by the thread that
    // made it, so its first holder needs no atomic step either.
    void retain() const noexcept {
        if (refs_.load(std::memory_order_relaxed) == 0)
            refs_.store(1, std::memory_order_relaxed);
        else
            refs_.fetch_add(1, std::memory_order_relaxed);
    }
    // Most records are dropped by their only holder. No other holder can
    // then appear (one would need a reference to copy), so that case needs
    // no atomic step; the acquire load sees every write other threads made
    // before dropping theirs. A drop that leaves holders, on a thread that
    // tracks cycles, makes the object held a cycle candidate (visitRecord).
    void release() const noexcept {
        if (refs_.load(std::memory_order_acquire) == 1) return delete this;
        if (detail::cycleTracking) suspectValue();
        if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }
    // One means the caller's reference is the only one: no variable, member
    // or other holder can see a write into the record.
    std::int32_t useCount() const noexcept { return refs_.load(std::memory_order_acquire); }

    // Records come from the calling thread's free list; making and freeing
    // one happen on every evaluation, so the common case is inline.
    static void* operator new(std::size_t size) {
        detail::RecordPool& pool = detail::recordPool;
        if (pool.counter || size != sizeof(Value)) return allocate(size);
        if (void* b = pool.take()) return b;
        return ::operator new(size);
    }
    static void operator delete(void* p) noexcept {
        if (!detail::recordPool.keep(p)) deallocate(p);
    }

    const ZLType* type = nullptr;
    Var value;
    std::int32_t breakBlock = kBlockNormal;

private:
    static void* allocate(std::size_t size);
    static void deallocate(void* p) noexcept;
    void suspectValue() const noexcept;

    mutable std::atomic<std::int32_t> refs_{0};
};

using ValueRef = Ref<Value>;

// Reports the object a record holds to a reference walk, when the record has
// no other holder. The walk sees objects, not records, so the object of a
// shared record (a variable two lambdas share, one a running call also has)
// counts as held from outside: what it reaches is never taken for garbage.
inline void visitRecord(RefVisitor& v, const Value& record) {
    if (record.useCount() == 1 && record.value.isObject()) v.visit(record.value.ref());
}

}  // namespace zoka
