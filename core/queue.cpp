#include "core/queue.h"

#include "core/array.h"
#include "core/binder.h"
#include "core/enumerator_object.h"
#include "core/messages.h"
#include "core/reflection.h"

namespace zoka {
namespace {

[[noreturn]] void throwEmpty() {
    throwError(ErrorKind::InvalidOperation, core::msg::kQueueEmpty);
}

Ref<Array> toArray(const Queue& q) {
    const HostType& element = *q.hostType().genericArguments()[0];
    Ref<Array> a = Array::make(element, q.size());
    for (std::size_t i = 0; i < q.size(); ++i) a->set(static_cast<std::int64_t>(i), q.items()[i]);
    return a;
}

void bindQueue(TypeBuilder<Queue>& b) {
    const HostType* T0 = &HostType::typeParameter(0);
    b.implements(EnumeratorObject::enumerableInterface())
        .ctor([](const MethodInfo& m) { return make<Queue>(*m.declaringType); })
        .ctor([](const MethodInfo& m, std::int32_t capacity) {
            // Unlike the list's, the queue's error also shows the value it was given.
            if (capacity < 0) throwOutOfRange(core::msg::kNonNegative, u"capacity", Var(capacity));
            return make<Queue>(*m.declaringType);
        })
        .arg(u"capacity")
        .property(u"Count", [](const Queue& q) { return static_cast<std::int32_t>(q.size()); })
        .method(u"Enqueue", &Queue::enqueue)
        .arg(u"item")
        .params({T0})
        .method(u"Dequeue", &Queue::dequeue)
        .returns(*T0)
        .method(u"Peek", &Queue::peek)
        .returns(*T0)
        .method(u"Contains", &Queue::contains)
        .arg(u"item")
        .params({T0})
        .method(u"Clear", &Queue::clear)
        .method(u"ToArray", &toArray)
        .returns(HostType::arrayOf(*T0))
        .method(u"GetEnumerator", [](const Var& q) { return EnumeratorObject::of(q); })
        .returns(EnumeratorObject::enumeratorInterface());
}

}  // namespace

const HostType& Queue::definition() {
    static const HostType type = describe<Queue>(u"System.Collections.Generic", u"Queue`1",
                                                 &bindQueue, TypeFlags::GenericDefinition, 1);
    return type;
}

const HostType& Queue::typeOf(const HostType& element) {
    const HostType* args[] = {&element};
    return HostType::construct(definition(), args);
}

void Queue::enqueue(Var v) {
    items_.push_back(std::move(v));
    ++version_;
}

Var Queue::dequeue() {
    if (items_.empty()) throwEmpty();
    Var v = std::move(items_.front());
    items_.pop_front();
    ++version_;
    return v;
}

const Var& Queue::peek() const {
    if (items_.empty()) throwEmpty();
    return items_.front();
}

bool Queue::contains(const Var& v) const {
    for (const Var& item : items_)
        if (reflect::valueEquals(item, v)) return true;
    return false;
}

void Queue::clear() {
    items_.clear();
    ++version_;
}

std::unique_ptr<Enumerator> Queue::enumerate() const {
    class QueueEnumerator final : public Enumerator {
    public:
        explicit QueueEnumerator(const Queue& q)
            : queue_(const_cast<Queue*>(&q)), version_(q.version_) {}
        bool moveNext(Var& current) override {
            if (queue_->version_ != version_) throwCollectionModified();
            if (position_ >= queue_->items_.size()) return false;
            current = queue_->items_[position_++];
            return true;
        }

    private:
        Ref<Queue> queue_;
        std::uint32_t version_;
        std::size_t position_ = 0;
    };
    return std::make_unique<QueueEnumerator>(*this);
}

void Queue::visitRefs(RefVisitor& v) const {
    for (const Var& item : items_)
        if (item.isObject()) v.visit(item.ref());
}

void Queue::clearRefs() {
    const auto gone = std::exchange(items_, {});
}

}  // namespace zoka
