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
#include <string>

#include "core/object.h"
#include "core/var.h"

namespace zoka {

class ZLType;
class IZLS_Value;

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

    void retain() const noexcept { refs_.fetch_add(1, std::memory_order_relaxed); }
    void release() const noexcept {
        if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }

    // Records come from the calling thread's free list.
    static void* operator new(std::size_t size);
    static void operator delete(void* p) noexcept;

    const ZLType* type = nullptr;
    Var value;
    std::int32_t breakBlock = kBlockNormal;

  private:
    mutable std::atomic<std::int32_t> refs_{0};
};

using ValueRef = Ref<Value>;

}  // namespace zoka
