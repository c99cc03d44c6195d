#include "script/runtime/value.h"

#include <new>

#include "core/object_cycles.h"
#include "core/reflection.h"
#include "core/sanitizers.h"
#include "script/runtime/interfaces.h"
#include "script/runtime/record_count.h"
#include "script/runtime/zl_type.h"

namespace zoka {
namespace {

// The sanitizer builds take records from the general heap, so that they
// still see every use after free.
#if ZOKA_UNDER_ASAN || ZOKA_UNDER_TSAN
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

static_assert(sizeof(Value) >= sizeof(detail::RecordBlock));

// Frees the thread's free list when the thread ends; records freed after
// that (by other thread-local destructors) go straight to the heap.
struct PoolReaper {
    ~PoolReaper() {
        detail::RecordPool& pool = detail::recordPool;
        pool.gone = true;
        pool.takesBlocks = false;
        while (detail::RecordBlock* b = pool.head) {
            pool.head = b->next;
            ::operator delete(b);
        }
        pool.size = 0;
    }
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
    detail::RecordBlock* b = pool.head;
    if (!b || size != sizeof(Value)) return ::operator new(size);
    pool.head = b->next;
    --pool.size;
    pool.takesBlocks = true;
    return b;
}

// What the inline path leaves: a list not in use yet, full, or gone.
void Value::deallocate(void* p) noexcept {
    detail::RecordPool& pool = detail::recordPool;
    if (!kPooled || pool.gone || pool.size >= detail::RecordPool::kCapacity)
        return ::operator delete(p);
    // The thread's first freed record sets up the reaper, once.
    static thread_local PoolReaper reaper;
    (void)reaper;
    pool.takesBlocks = true;
    operator delete(p);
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
