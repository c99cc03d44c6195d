#include "script/runtime/value.h"

#include <new>

#include "core/object_cycles.h"
#include "core/reflection.h"
#include "script/runtime/interfaces.h"
#include "script/runtime/record_count.h"
#include "script/runtime/zl_type.h"

namespace zoka {
namespace {

static_assert(sizeof(Value) >= sizeof(detail::FreeBlock));

// Frees the thread's free list when the thread ends; records freed after
// that (by other thread-local destructors) go straight to the heap.
struct PoolReaper {
    ~PoolReaper() { detail::recordPool.freeAll(); }
};

const ZLType* intType() {
    return ZLType::From(*types::scalar(Kind::Int32));
}

}  // namespace

RecordCounter::RecordCounter() noexcept : outer_(detail::recordPool.counter) {
    detail::recordPool.counter = this;
}

RecordCounter::~RecordCounter() {
    detail::recordPool.counter = outer_;
}

// What the inline paths leave: an empty list, a counter to count into.
void Value::suspectValue() const noexcept {
    if (const Object* o = value.object()) CycleCollector::suspect(*o);
}

void* Value::allocate(std::size_t size) {
    detail::RecordPool& pool = detail::recordPool;
    if (pool.counter) ++pool.counter->count_;
    if (size == sizeof(Value))
        if (void* b = pool.take()) return b;
    return ::operator new(size);
}

// What the inline path leaves: a list not in use yet, full, or gone.
void Value::deallocate(void* p) noexcept {
    // The thread's first kept record sets up the reaper, once.
    detail::recordPool.keepOrFree(p, [] {
        static thread_local PoolReaper reaper;
        (void)reaper;
    });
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
    std::u16string text = u"<";
    text += type ? type->ToString() : std::u16string(u"null");
    text += u'>';
    if (!value.isNone()) text += reflect::textOf(value)->view();
    return text;
}

}  // namespace zoka
