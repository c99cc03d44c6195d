#pragma once
// Var: a boxed host value, the C++ form of "any host object or none".
//
// A Var keeps the exact kind of a scalar (a byte stays a byte), so arithmetic
// and overload resolution see the same kinds the platform would. Enumeration
// values carry their enumeration type. Everything else is a reference to an
// Object, including strings, arrays, delegates and boxed value-type structs.

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <typeinfo>

#include "core/decimal.h"
#include "core/object.h"

namespace zoka {

enum class Kind : std::uint8_t {
    None,
    Bool,
    Char,
    SByte,
    Byte,
    Int16,
    UInt16,
    Int32,
    UInt32,
    Int64,
    UInt64,
    Single,
    Double,
    Decimal,
    Enum,
    Object,
};
inline constexpr int kKindCount = static_cast<int>(Kind::Object) + 1;

constexpr bool isIntegralKind(Kind k) noexcept {
    return k >= Kind::SByte && k <= Kind::UInt64;
}
constexpr bool isNumericKind(Kind k) noexcept {
    return k >= Kind::SByte && k <= Kind::Decimal;
}
constexpr bool isSignedKind(Kind k) noexcept {
    return k == Kind::SByte || k == Kind::Int16 || k == Kind::Int32 || k == Kind::Int64;
}

class Var {
public:
    Var() noexcept : kind_(Kind::None) { u_.i = 0; }
    Var(std::nullptr_t) noexcept : Var() {}
    Var(bool v) noexcept : kind_(Kind::Bool) { u_.i = v; }
    Var(char16_t v) noexcept : kind_(Kind::Char) { u_.u = v; }
    Var(std::int8_t v) noexcept : kind_(Kind::SByte) { u_.i = v; }
    Var(std::uint8_t v) noexcept : kind_(Kind::Byte) { u_.u = v; }
    Var(std::int16_t v) noexcept : kind_(Kind::Int16) { u_.i = v; }
    Var(std::uint16_t v) noexcept : kind_(Kind::UInt16) { u_.u = v; }
    Var(std::int32_t v) noexcept : kind_(Kind::Int32) { u_.i = v; }
    Var(std::uint32_t v) noexcept : kind_(Kind::UInt32) { u_.u = v; }
    Var(std::int64_t v) noexcept : kind_(Kind::Int64) { u_.i = v; }
    Var(std::uint64_t v) noexcept : kind_(Kind::UInt64) { u_.u = v; }
    Var(float v) noexcept : kind_(Kind::Single) { u_.f = v; }
    Var(double v) noexcept : kind_(Kind::Double) { u_.d = v; }
    Var(const Decimal& v) noexcept : kind_(Kind::Decimal) { u_.m = v; }
    template <class T, class = std::enable_if_t<std::is_base_of_v<Object, T>>>
    Var(Ref<T> r) noexcept {
        if (T* p = r.detach()) {
            kind_ = Kind::Object;
            u_.o = p;
        } else {
            kind_ = Kind::None;
            u_.i = 0;
        }
    }
    // No implicit pointer-to-bool surprises: text goes through String.
    template <class T>
    Var(T*) = delete;

    // An enumeration value of `type` (an enumeration descriptor).
    static Var enumValue(const HostType& type, std::int64_t value) noexcept {
        Var v;
        v.kind_ = Kind::Enum;
        v.u_.e = {value, &type};
        return v;
    }

    Var(const Var& o) noexcept : kind_(o.kind_), u_(o.u_) {
        if (kind_ == Kind::Object) u_.o->retain();
    }
    Var(Var&& o) noexcept : kind_(o.kind_), u_(o.u_) { o.kind_ = Kind::None; }
    Var& operator=(const Var& o) noexcept {
        Var(o).swap(*this);
        return *this;
    }
    Var& operator=(Var&& o) noexcept {
        Var(std::move(o)).swap(*this);
        return *this;
    }
    ~Var() {
        if (kind_ == Kind::Object) u_.o->release();
    }
    void swap(Var& o) noexcept {
        std::swap(kind_, o.kind_);
        std::swap(u_, o.u_);
    }

    Kind kind() const noexcept { return kind_; }
    bool isNone() const noexcept { return kind_ == Kind::None; }
    bool isObject() const noexcept { return kind_ == Kind::Object; }

    // Unchecked readers: the caller has tested the kind.
    bool asBool() const noexcept { return u_.i != 0; }
    char16_t asChar() const noexcept { return static_cast<char16_t>(u_.u); }
    std::int64_t asSigned() const noexcept { return u_.i; }
    std::uint64_t asUnsigned() const noexcept { return u_.u; }
    std::int32_t asInt32() const noexcept { return static_cast<std::int32_t>(u_.i); }
    float asSingle() const noexcept { return u_.f; }
    double asDouble() const noexcept { return u_.d; }
    const Decimal& asDecimal() const noexcept { return u_.m; }
    std::int64_t enumValue() const noexcept { return u_.e.value; }
    const HostType& enumType() const noexcept { return *u_.e.type; }
    Object* object() const noexcept { return kind_ == Kind::Object ? u_.o : nullptr; }
    Ref<Object> ref() const noexcept { return Ref<Object>(object()); }
    // The object as a T, or null when the value holds no T. Host calls test
    // their target on every call, and a final class is a T exactly when its
    // dynamic type is, so that case compares type descriptors instead of
    // walking the class graph.
    template <class T>
    T* as() const noexcept {
        Object* o = object();
        if constexpr (std::is_final_v<T> && std::is_base_of_v<Object, T>)
            return o && typeid(*o) == typeid(T) ? static_cast<T*>(o) : nullptr;
        else
            return dynamic_cast<T*>(o);
    }

    // The run-time host type; null for none.
    const HostType* runtimeType() const noexcept;

private:
    struct EnumPart {
        std::int64_t value;
        const HostType* type;
    };
    Kind kind_;
    union Payload {
        Payload() noexcept : i(0) {}
        std::int64_t i;   // every signed kind, bool, and the enum's value
        std::uint64_t u;  // every unsigned kind and char
        float f;
        double d;
        Decimal m;
        Object* o;
        EnumPart e;
    } u_;
};

static_assert(sizeof(Var) <= 24, "Var stays small: records hold one each");

// The scalar kind of a C++ type, or None when it is not a scalar.
template <class T>
constexpr Kind scalarKindOf() noexcept {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, bool>)
        return Kind::Bool;
    else if constexpr (std::is_same_v<U, char16_t>)
        return Kind::Char;
    else if constexpr (std::is_same_v<U, std::int8_t>)
        return Kind::SByte;
    else if constexpr (std::is_same_v<U, std::uint8_t>)
        return Kind::Byte;
    else if constexpr (std::is_same_v<U, std::int16_t>)
        return Kind::Int16;
    else if constexpr (std::is_same_v<U, std::uint16_t>)
        return Kind::UInt16;
    else if constexpr (std::is_same_v<U, std::int32_t>)
        return Kind::Int32;
    else if constexpr (std::is_same_v<U, std::uint32_t>)
        return Kind::UInt32;
    else if constexpr (std::is_same_v<U, std::int64_t>)
        return Kind::Int64;
    else if constexpr (std::is_same_v<U, std::uint64_t>)
        return Kind::UInt64;
    else if constexpr (std::is_same_v<U, float>)
        return Kind::Single;
    else if constexpr (std::is_same_v<U, double>)
        return Kind::Double;
    else if constexpr (std::is_same_v<U, Decimal>)
        return Kind::Decimal;
    else
        return Kind::None;
}

}  // namespace zoka
