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

// A rectangular array as the platform gives it: its ranks' lengths, its
// elements by row and column, and the elements row by row to foreach.
void bindArray2D(HostType& t) {
    TypeBuilder<Array2D> b(t);
    b.implements(EnumeratorObject::enumerableInterface())
        .ctor([](const MethodInfo& m, std::int32_t rows, std::int32_t columns) {
            return Array2D::make(*m.declaringType->elementType(), rows, columns);
        })
        .args(u"rows", u"columns")
        .property(u"Length", [](const Array2D& a) { return static_cast<std::int32_t>(a.length()); })
        .property(u"Rank", [](const Array2D&) { return std::int32_t{2}; })
        .method(u"GetLength",
                [](const Array2D& a, std::int32_t dimension) {
                    return static_cast<std::int32_t>(a.length(dimension));
                })
        .arg(u"dimension")
        .method(u"GetValue", [](const Array2D& a, std::int32_t row,
                                std::int32_t column) { return a.at(row, column); })
        .args(u"index1", u"index2")
        .method(u"SetValue", [](Array2D& a, const Var& v, std::int32_t row,
                                std::int32_t column) { a.set(row, column, v); })
        .args(u"value", u"index1", u"index2")
        .method(u"GetEnumerator", [](const Var& a) { return EnumeratorObject::of(a); })
        .returns(EnumeratorObject::enumeratorInterface());
}

// The elements of an array of either rank, in storage order.
template <class A>
class ItemsEnumerator final : public Enumerator {
public:
    explicit ItemsEnumerator(const A& a) : array_(const_cast<A*>(&a)) {}
    bool moveNext(Var& current) override {
        if (position_ >= array_->items().size()) return false;
        current = array_->items()[position_++];
        return true;
    }

private:
    Ref<A> array_;
    std::size_t position_ = 0;
};

// Stores in an element of type `element`: none is its zero; a scalar of a
// narrower kind widens; anything else must be an instance of it.
Var storable(const HostType& element, const Var& value) {
    if (value.isNone()) return element.zeroValue();
    if (reflect::isInstanceOf(element, value)) return value;
    const Kind k = element.scalarKind();
    if (k != Kind::None && widens(value.kind(), k)) return widen(value, k);
    throwError(ErrorKind::InvalidCast, core::msg::kArrayStoreType);
}

// Elements of a new array: each a value type's own zero, since a struct's
// zero is a boxed object that must not be shared.
std::vector<Var> zeroElements(const HostType& element, std::size_t count) {
    Var zero = element.zeroValue();
    if (!zero.isObject()) return std::vector<Var>(count, zero);
    std::vector<Var> items;
    items.reserve(count);
    for (std::size_t i = 0; i < count; ++i) items.push_back(element.zeroValue());
    return items;
}

}  // namespace

const HostType& HostType::arrayOf(const HostType& element) {
    return internArray(element, 1);
}

const HostType& HostType::array2DOf(const HostType& element) {
    return internArray(element, 2);
}

const HostType& HostType::internArray(const HostType& element, int rank) {
    static std::mutex mutex;
    // Never destroyed: descriptors must outlive every object at exit.
    static auto& interned =
        *new std::map<std::pair<const HostType*, int>, std::unique_ptr<HostType>>();
    std::lock_guard lock(mutex);
    auto& slot = interned[{&element, rank}];
    if (!slot) {
        const std::u16string suffix = rank == 1 ? u"[]" : u"[,]";
        slot.reset(new HostType(Derived{}, element.nameSpace(), element.name() + suffix,
                                rank == 1 ? TypeFlags::Array : TypeFlags::Array2D,
                                rank == 1 ? &bindArray : &bindArray2D));
        // The element's full name keeps its generic arguments: "List`1[System.Int32][]".
        slot->fullName_ = element.fullName() + suffix;
        slot->element_ = &element;
        slot->open_ = element.open_;
    }
    return *slot;
}

Array::Array(const HostType& arrayType, std::size_t length)
    : type_(&arrayType), items_(zeroElements(*arrayType.elementType(), length)) {}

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
    items_[i] = storable(elementType(), value);
}

std::unique_ptr<Enumerator> Array::enumerate() const {
    return std::make_unique<ItemsEnumerator<Array>>(*this);
}

void Array::visitRefs(RefVisitor& v) const {
    for (const Var& item : items_)
        if (item.isObject()) v.visit(item.ref());
}

void Array::clearRefs() {
    const auto gone = std::exchange(items_, {});
}

Array2D::Array2D(const HostType& arrayType, std::size_t rows, std::size_t columns)
    : type_(&arrayType),
      rows_(rows),
      columns_(columns),
      items_(zeroElements(*arrayType.elementType(), rows * columns)) {}

Ref<Array2D> Array2D::make(const HostType& elementType, std::int64_t rows, std::int64_t columns) {
    // Negative lengths overflow, as on the platform; so does a count of
    // elements past what an int Length can tell.
    if (rows < 0 || columns < 0 || (columns > 0 && rows > kMaxElements / columns))
        throwError(ErrorKind::Overflow);
    return zoka::make<Array2D>(HostType::array2DOf(elementType), static_cast<std::size_t>(rows),
                               static_cast<std::size_t>(columns));
}

std::size_t Array2D::length(std::int32_t dimension) const {
    if (dimension == 0) return rows_;
    if (dimension == 1) return columns_;
    throwError(ErrorKind::IndexOutOfRange);
}

std::size_t Array2D::checkedIndex(std::int64_t row, std::int64_t column) const {
    if (row < 0 || column < 0 || static_cast<std::uint64_t>(row) >= rows_ ||
        static_cast<std::uint64_t>(column) >= columns_)
        throwError(ErrorKind::IndexOutOfRange);
    return static_cast<std::size_t>(row) * columns_ + static_cast<std::size_t>(column);
}

const Var& Array2D::at(std::int64_t row, std::int64_t column) const {
    return items_[checkedIndex(row, column)];
}

void Array2D::set(std::int64_t row, std::int64_t column, const Var& value) {
    const std::size_t i = checkedIndex(row, column);
    items_[i] = storable(elementType(), value);
}

std::unique_ptr<Enumerator> Array2D::enumerate() const {
    return std::make_unique<ItemsEnumerator<Array2D>>(*this);
}

void Array2D::visitRefs(RefVisitor& v) const {
    for (const Var& item : items_)
        if (item.isObject()) v.visit(item.ref());
}

void Array2D::clearRefs() {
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
