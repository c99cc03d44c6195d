#include "script/runtime/value.h"

#include <vector>

#include "core/reflection.h"
#include "script/runtime/interfaces.h"
#include "script/runtime/record_count.h"
#include "script/runtime/zl_type.h"

namespace zoka {
namespace {

// A per-thread free list of record-sized blocks. The sanitizer builds use
// the general heap, so that they still see every use after free.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

// Set once the thread's pool is gone; records freed after that (by other
// thread-local destructors) go straight to the heap. A plain bool, so it
// outlives the pool.
thread_local bool poolGone = false;

class RecordPool {
  public:
    static constexpr std::size_t kCapacity = 4096;

    RecordPool() { free_.reserve(kCapacity); }
    ~RecordPool() {
        poolGone = true;
        for (void* p : free_) ::operator delete(p);
    }

    void* take() {
        if (free_.empty()) return ::operator new(sizeof(Value));
        void* p = free_.back();
        free_.pop_back();
        return p;
    }
    // Never allocates: the list was reserved at its full size.
    void give(void* p) noexcept {
        if (free_.size() < kCapacity)
            free_.push_back(p);
        else
            ::operator delete(p);
    }

  private:
    std::vector<void*> free_;
};

thread_local RecordPool pool;

const ZLType* intType() {
    return ZLType::From(*types::scalar(Kind::Int32));
}

// The thread's innermost record counter, or none (tests and benchmarks only).
thread_local RecordCounter* recordCounter = nullptr;

}  // namespace

RecordCounter::RecordCounter() noexcept : outer_(recordCounter) {
    recordCounter = this;
}

RecordCounter::~RecordCounter() {
    recordCounter = outer_;
}

void* Value::operator new(std::size_t size) {
    if (recordCounter) ++recordCounter->count_;
    if (!kPooled || poolGone || size != sizeof(Value)) return ::operator new(size);
    return pool.take();
}

void Value::operator delete(void* p) noexcept {
    if (kPooled && !poolGone)
        pool.give(p);
    else
        ::operator delete(p);
}

// The shared records live for the process (never freed, so no record is
// released after the pools are gone).
const Ref<Value>& Value::One() {
    static const Ref<Value>& one = *new Ref<Value>(make(intType(), Var(std::int32_t{1})));
    return one;
}

const Ref<Value>& Value::OneMinus() {
    static const Ref<Value>& minus = *new Ref<Value>(make(intType(), Var(std::int32_t{-1})));
    return minus;
}

const Ref<Value>& Value::Void() {
    static const Ref<Value>& v = *new Ref<Value>(make(ZLType::From(types::voidType()), Var()));
    return v;
}

Ref<Value> Value::FromIZLS_Value(const IZLS_Value& leaf) {
    return make(leaf.type(), leaf.value());
}

std::u16string Value::ToString() const {
    std::u16string text = type ? u"<" + type->ToString() + u">" : std::u16string(u"<null>");
    if (!value.isNone()) text += reflect::textOf(value)->view();
    return text;
}

}  // namespace zoka
