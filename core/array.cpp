#include "core/array.h"

#include <map>

#include "core/binder.h"
#include "core/enumerator_object.h"
#include "core/messages.h"
#include "core/reflection.h"

namespace zoka {
namespace {

// Every array is an IEnumerable, so library members that take a collection
// as IEnumerable take arrays too.
void bindArray(HostType& t) {
    TypeBuilder<Array> b(t);
    b.implements(EnumeratorObject::enumerableInterface())
        .ctor([](const MethodInfo& m, std::int32_t length) {
            if (length < 0) throwError(ErrorKind::Overflow);
            return zoka::make<Array>(*m.declaringType, static_cast<std::size_t>(length));
        })
        .arg(u"length")
        .property<[](const Array& a) { return static_cast<std::int32_t>(a.length()); }>(u"Length")
        .method<[](const Array& a, std::int32_t i) { return a.at(i); }>(u"GetValue")
        .arg(u"index")
        .method(u"SetValue", [](Array& a, const Var& v, std::int32_t i) { a.set(i, v); })
        .args(u"value", u"index")
        .method(u"GetEnumerator", [](const Var& a) { return EnumeratorObject::of(a); })
        .returns(EnumeratorObject::enumeratorInterface());
}

}  // namespace

const HostType& HostType::arrayOf(const HostType& element) {
    static std::mutex mutex;
    // Never destroyed: descriptors must outlive every object at exit.
    static auto& interned = *new std::map<const HostType*, std::unique_ptr<HostType>>();
    std::lock_guard lock(mutex);
    auto& slot = interned[&element];
    if (!slot) {
        slot.reset(new HostType(Derived{}, element.nameSpace(), element.name() + u"[]",
                                TypeFlags::Array, &bindArray));
        // The element's full name keeps its generic arguments: "List`1[System.Int32][]".
        slot->fullName_ = element.fullName() + u"[]";
        slot->element_ = &element;
        slot->open_ = element.open_;
    }
    return *slot;
}

Array::Array(const HostType& arrayType, std::size_t length) : type_(&arrayType) {
    // A struct's zero is a boxed object: each element gets its own, not a shared one.
    Var zero = arrayType.elementType()->zeroValue();
    if (!zero.isObject()) {
        items_.assign(length, zero);
        return;
    }
    items_.reserve(length);
    for (std::size_t i = 0; i < length; ++i) items_.push_back(arrayType.elementType()->zeroValue());
}

Ref<Array> Array::make(const HostType& elementType, std::size_t length) {
    return zoka::make<Array>(HostType::arrayOf(elementType), length);
}

std::size_t Array::checkedIndex(std::int64_t index) const {
    if (index < 0 || static_cast<std::uint64_t>(index) >= items_.size())
        throwError(ErrorKind::IndexOutOfRange);
    return static_cast<std::size_t>(index);
}

const Var& Array::at(std::int64_t index) const {
    return items_[checkedIndex(index)];
}

void Array::set(std::int64_t index, const Var& value) {
    const std::size_t i = checkedIndex(index);
    const HostType& element = elementType();
    if (value.isNone()) {
        items_[i] = element.zeroValue();
        return;
    }
    if (!reflect::isInstanceOf(element, value)) {
        const Kind k = element.scalarKind();
        if (k != Kind::None && widens(value.kind(), k)) {
            items_[i] = widen(value, k);
            return;
        }
        throwError(ErrorKind::InvalidCast, core::msg::kArrayStoreType);
    }
    items_[i] = value;
}

std::unique_ptr<Enumerator> Array::enumerate() const {
    class ArrayEnumerator final : public Enumerator {
    public:
        explicit ArrayEnumerator(const Array& a) : array_(const_cast<Array*>(&a)) {}
        bool moveNext(Var& current) override {
            if (position_ >= array_->items_.size()) return false;
            current = array_->items_[position_++];
            return true;
        }

    private:
        Ref<Array> array_;
        std::size_t position_ = 0;
    };
    return std::make_unique<ArrayEnumerator>(*this);
}

void Array::visitRefs(RefVisitor& v) const {
    for (const Var& item : items_)
        if (item.isObject()) v.visit(item.ref());
}

void Array::clearRefs() {
    const auto gone = std::exchange(items_, {});
}

Ref<Array> byteArray(std::span<const std::uint8_t> bytes) {
    Ref<Array> array = Array::make(*types::scalar(Kind::Byte), bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i)
        array->set(static_cast<std::int64_t>(i), Var(bytes[i]));
    return array;
}

std::vector<std::uint8_t> bytesOf(const Array& bytes) {
    std::vector<std::uint8_t> out;
    out.reserve(bytes.length());
    for (const Var& b : bytes.items()) out.push_back(FromVar<std::uint8_t>::get(b));
    return out;
}

std::vector<std::uint8_t> bytesOf(const Ref<Array>& bytes) {
    if (!bytes) throwError(ErrorKind::ArgumentNull);
    return bytesOf(*bytes);
}

void storeBytes(Array& into, std::span<const std::uint8_t> bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i)
        into.set(static_cast<std::int64_t>(i), Var(bytes[i]));
}

}  // namespace zoka
