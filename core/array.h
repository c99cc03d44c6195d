#pragma once
// Arrays: one C++ class for every element type, one per rank. The
// descriptors of T[] and T[,] are interned per element type; elements are
// Vars of the element type (the zero value for a new array of a value type).

#include <cstdint>
#include <span>
#include <vector>

#include "core/enumeration.h"
#include "core/host_type.h"

namespace zoka {

class Array final : public Object, public Enumerable {
public:
    Array(const HostType& arrayType, std::size_t length);

    const HostType& hostType() const override { return *type_; }
    static const HostType& staticType() { return types::arrayBase(); }
    static Ref<Array> make(const HostType& elementType, std::size_t length);

    const HostType& elementType() const noexcept { return *type_->elementType(); }
    std::size_t length() const noexcept { return items_.size(); }
    // Bounds-checked access (an index error outside the array).
    const Var& at(std::int64_t index) const;
    // Stores `value` after checking that the element type can hold it.
    void set(std::int64_t index, const Var& value);
    const std::vector<Var>& items() const noexcept { return items_; }

    std::unique_ptr<Enumerator> enumerate() const override;
    void visitRefs(RefVisitor& v) const override;
    void clearRefs() override;

private:
    std::size_t checkedIndex(std::int64_t index) const;

    const HostType* type_;
    std::vector<Var> items_;
};

// A two-dimensional (rectangular) array, stored row by row. Scripts have no
// syntax for it: they reach it by its keyword ("T[,]") and its members.
class Array2D final : public Object, public Enumerable {
public:
    Array2D(const HostType& arrayType, std::size_t rows, std::size_t columns);

    const HostType& hostType() const override { return *type_; }
    static const HostType& staticType() { return types::arrayBase(); }
    // An overflow error for a negative length, or more elements than an int
    // can count.
    static Ref<Array2D> make(const HostType& elementType, std::int64_t rows, std::int64_t columns);
    static constexpr std::int64_t kMaxElements = 0x7FFFFFFF;

    const HostType& elementType() const noexcept { return *type_->elementType(); }
    std::size_t length() const noexcept { return items_.size(); }
    // The length of dimension 0 (rows) or 1 (columns); an index error for
    // any other.
    std::size_t length(std::int32_t dimension) const;
    const Var& at(std::int64_t row, std::int64_t column) const;
    void set(std::int64_t row, std::int64_t column, const Var& value);
    const std::vector<Var>& items() const noexcept { return items_; }

    std::unique_ptr<Enumerator> enumerate() const override;
    void visitRefs(RefVisitor& v) const override;
    void clearRefs() override;

private:
    std::size_t checkedIndex(std::int64_t row, std::int64_t column) const;

    const HostType* type_;
    std::size_t rows_;
    std::size_t columns_;
    std::vector<Var> items_;
};

// A byte[] of `bytes`, and the bytes of a byte[] (an argument error for none).
Ref<Array> byteArray(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> bytesOf(const Array& bytes);
std::vector<std::uint8_t> bytesOf(const Ref<Array>& bytes);
// Stores `bytes` over the first elements of the byte[] `into`.
void storeBytes(Array& into, std::span<const std::uint8_t> bytes);

}  // namespace zoka
