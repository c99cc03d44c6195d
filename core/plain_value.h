#pragma once
// Scalars kept in collections as their bare bits instead of as Var.
//
// A collection whose element type is a scalar (not an enumeration, not a
// decimal) keeps its elements in 32 bits (bool, char, the integers up to 32
// bits, float) or 64 bits (long, ulong, double) and gives them back as a Var
// of the element's exact kind. Every value it keeps plain has that kind; one
// of any other kind makes the collection go back to Var for good, so what
// anyone reads is what they stored.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

#include "core/host_type.h"
#include "core/reflection.h"
#include "core/var.h"

namespace zoka::plain {

// The kind kept plain for elements of `type`, or None when they stay Var.
inline Kind kindFor(const HostType& type) {
    if (type.isEnum()) return Kind::None;
    const Kind k = type.scalarKind();
    return k >= Kind::Bool && k <= Kind::Double ? k : Kind::None;
}

// Whether `k` needs 64 bits.
constexpr bool isWide(Kind k) noexcept {
    return k == Kind::Int64 || k == Kind::UInt64 || k == Kind::Double;
}

// The bits of `v`, whose kind is `k`.
inline std::uint64_t pack(Kind k, const Var& v) noexcept {
    if (k == Kind::Single) {
        std::uint32_t bits;
        const float f = v.asSingle();
        std::memcpy(&bits, &f, sizeof bits);
        return bits;
    }
    if (k == Kind::Double) {
        std::uint64_t bits;
        const double d = v.asDouble();
        std::memcpy(&bits, &d, sizeof bits);
        return bits;
    }
    return v.asUnsigned();
}

// What Var::asUnsigned() gives for the value of integral (or bool or char)
// kind `k` whose bits pack() gave.
constexpr std::uint64_t widened(Kind k, std::uint64_t bits) noexcept {
    switch (k) {
        case Kind::SByte:
            return static_cast<std::uint64_t>(std::int64_t{static_cast<std::int8_t>(bits)});
        case Kind::Int16:
            return static_cast<std::uint64_t>(std::int64_t{static_cast<std::int16_t>(bits)});
        case Kind::Int32:
            return static_cast<std::uint64_t>(std::int64_t{static_cast<std::int32_t>(bits)});
        default:
            return bits;
    }
}

constexpr bool isFloating(Kind k) noexcept {
    return k == Kind::Single || k == Kind::Double;
}

// The value of kind `k` whose bits pack() gave.
[[gnu::always_inline]] inline Var unpack(Kind k, std::uint64_t bits) noexcept {
    switch (k) {
        case Kind::Bool:
            return Var(bits != 0);
        case Kind::Char:
            return Var(static_cast<char16_t>(bits));
        case Kind::SByte:
            return Var(static_cast<std::int8_t>(bits));
        case Kind::Byte:
            return Var(static_cast<std::uint8_t>(bits));
        case Kind::Int16:
            return Var(static_cast<std::int16_t>(bits));
        case Kind::UInt16:
            return Var(static_cast<std::uint16_t>(bits));
        case Kind::Int32:
            return Var(static_cast<std::int32_t>(bits));
        case Kind::UInt32:
            return Var(static_cast<std::uint32_t>(bits));
        case Kind::Int64:
            return Var(static_cast<std::int64_t>(bits));
        case Kind::UInt64:
            return Var(bits);
        case Kind::Single: {
            float f;
            const auto low = static_cast<std::uint32_t>(bits);
            std::memcpy(&f, &low, sizeof f);
            return Var(f);
        }
        case Kind::Double: {
            double d;
            std::memcpy(&d, &bits, sizeof d);
            return Var(d);
        }
        default:
            return Var();
    }
}

// How one stored element of type T (Var, or the bits of a plain kind `k`)
// meets the Vars the collection is given and gives out.
template <class T>
struct Cell {
    static_assert(std::is_same_v<T, std::uint32_t> || std::is_same_v<T, std::uint64_t>);
    static bool holds(Kind k, const Var& v) noexcept { return v.kind() == k; }
    [[gnu::always_inline]] static T store(Kind k, const Var& v) noexcept {
        return static_cast<T>(pack(k, v));
    }
    [[gnu::always_inline]] static Var box(Kind k, T bits) noexcept { return unpack(k, bits); }
    // Value equality, as reflect::valueEquals gives it for boxed values.
    static bool equals(Kind k, T bits, const Var& v) {
        if (v.kind() != k) return false;
        if (isFloating(k)) return reflect::valueEquals(box(k, bits), v);
        return bits == store(k, v);
    }
};

template <>
struct Cell<Var> {
    static bool holds(Kind, const Var&) noexcept { return true; }
    static Var store(Kind, Var v) noexcept { return v; }
    static const Var& box(Kind, const Var& v) noexcept { return v; }
    static bool equals(Kind, const Var& stored, const Var& v) {
        return reflect::valueEquals(stored, v);
    }
};

// A growable array of a trivially copyable T that grows by realloc, so a
// large one is moved by remapping its pages instead of being copied beside
// the old one. Growth by push_back doubles, as std::vector's does.
template <class T>
class PlainArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    PlainArray() noexcept = default;
    PlainArray(const PlainArray& o) : PlainArray() {
        reserve(o.size_);
        if (o.size_ > 0) std::memcpy(data_, o.data_, o.size_ * sizeof(T));
        size_ = o.size_;
    }
    PlainArray(PlainArray&& o) noexcept
        : data_(std::exchange(o.data_, nullptr)),
          size_(std::exchange(o.size_, 0)),
          capacity_(std::exchange(o.capacity_, 0)) {}
    PlainArray& operator=(PlainArray o) noexcept {
        std::swap(data_, o.data_);
        std::swap(size_, o.size_);
        std::swap(capacity_, o.capacity_);
        return *this;
    }
    ~PlainArray() { std::free(data_); }

    std::size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    std::size_t capacity() const noexcept { return capacity_; }
    T& operator[](std::size_t i) noexcept { return data_[i]; }
    const T& operator[](std::size_t i) const noexcept { return data_[i]; }

    void reserve(std::size_t n) {
        if (n <= capacity_) return;
        void* p = std::realloc(data_, n * sizeof(T));
        if (!p) throw std::bad_alloc();
        data_ = static_cast<T*>(p);
        capacity_ = n;
    }
    void push_back(T v) {
        if (size_ == capacity_) reserve(size_ + (size_ > 0 ? size_ : 1));
        data_[size_++] = v;
    }
    void insert(std::size_t at, T v) {
        if (size_ == capacity_) reserve(size_ + (size_ > 0 ? size_ : 1));
        std::memmove(data_ + at + 1, data_ + at, (size_ - at) * sizeof(T));
        data_[at] = v;
        ++size_;
    }
    void erase(std::size_t at) noexcept {
        std::memmove(data_ + at, data_ + at + 1, (size_ - at - 1) * sizeof(T));
        --size_;
    }
    // New elements are value-initialised.
    void resize(std::size_t n) {
        reserve(n);
        for (std::size_t i = size_; i < n; ++i) new (data_ + i) T();
        size_ = n;
    }
    // Keeps the room, as std::vector does.
    void clear() noexcept { size_ = 0; }

private:
    T* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace zoka::plain
