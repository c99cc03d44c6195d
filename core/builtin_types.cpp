// Descriptors of the platform's root types and scalar types.
#include <array>
#include <limits>

#include "core/binder.h"
#include "core/detail/scalar_members.h"
#include "core/reflection.h"

namespace zoka {
namespace {

// The lambdas take Var instead of Object&, so the values they handle need not be objects; reflect
// does the work by looking at the value itself.
void bindObject(TypeBuilder<Object>& b) {
    b.method(u"ToString", [](const Var& self) { return reflect::textOf(self); })
        .method(u"Equals",
                [](const Var& self, const Var& other) { return reflect::valueEquals(self, other); })
        .arg(u"obj")
        .method(u"GetHashCode",
                [](const Var& self) { return static_cast<std::int32_t>(reflect::valueHash(self)); })
        .staticMethod(u"ReferenceEquals",
                      [](const Var& a, const Var& b) {
                          // Two objects are the same when their pointers are. A value that is
                          // neither an object nor none gives false even against itself, so
                          // comparing the number 5 with 5 yields false, while none against none
                          // yields true.
                          return a.isObject() ? a.object() == b.object() : a.isNone() && b.isNone();
                      })
        .args(u"objA", u"objB");
}

template <class T>
void bindLimits(TypeBuilder<Object>& b) {
    // The builder is given the addresses of these two, so they must outlive the call; being
    // static, there is one pair for each T. lowest() is needed because min() of a floating type is
    // its smallest positive normal value, not the most negative one.
    static const T max = std::numeric_limits<T>::max();
    static const T min = std::numeric_limits<T>::lowest();
    b.staticField(u"MaxValue", &max).staticField(u"MinValue", &min);
}

// One scalar type to describe. The limits pointer is called without a null check, so a row with
// nothing to add names noLimits.
struct ScalarRow {
    Kind kind;
    const char16_t* name;
    void (*limits)(TypeBuilder<Object>&);
};

void noLimits(TypeBuilder<Object>&) {}

// Row order is free, since makeScalarTable places each type by its kind. The rows must keep static
// storage because the binding callbacks hold pointers to them.
constexpr std::array<ScalarRow, 13> kScalars{{
    {Kind::Bool, u"Boolean", &noLimits},
    {Kind::Char, u"Char", &bindLimits<char16_t>},
    {Kind::SByte, u"SByte", &bindLimits<std::int8_t>},
    {Kind::Byte, u"Byte", &bindLimits<std::uint8_t>},
    {Kind::Int16, u"Int16", &bindLimits<std::int16_t>},
    {Kind::UInt16, u"UInt16", &bindLimits<std::uint16_t>},
    {Kind::Int32, u"Int32", &bindLimits<std::int32_t>},
    {Kind::UInt32, u"UInt32", &bindLimits<std::uint32_t>},
    {Kind::Int64, u"Int64", &bindLimits<std::int64_t>},
    {Kind::UInt64, u"UInt64", &bindLimits<std::uint64_t>},
    {Kind::Single, u"Single", &bindLimits<float>},
    {Kind::Double, u"Double", &bindLimits<double>},
    {Kind::Decimal, u"Decimal", &noLimits},
}};

// Allocated once by each caller's static reference and never deleted, so the descriptor stays
// valid even while other statics are being destroyed at exit.
HostType& makeRoot(const char16_t* name, std::uint32_t flags) {
    return *new HostType(u"System", name, flags, nullptr);
}

}  // namespace

namespace types {

const HostType& object() {
    // Built on the first call, not at program start, so another file's static initialisation may
    // ask for it in any order.
    static const HostType t = describe<Object>(u"System", u"Object", &bindObject);
    return t;
}
const HostType& valueType() {
    static const HostType& t = makeRoot(u"ValueType", TypeFlags::Abstract);
    return t;
}
const HostType& enumBase() {
    // Not a value type itself, but derived from ValueType, as on the platform.
    static const HostType t(u"System", u"Enum", TypeFlags::Abstract,
                            [](HostType& self) { self.setBase(&valueType()); });
    return t;
}
const HostType& delegateBase() {
    static const HostType& t = makeRoot(u"Delegate", TypeFlags::Abstract);
    return t;
}
const HostType& multicastDelegate() {
    static const HostType t(u"System", u"MulticastDelegate", TypeFlags::Abstract,
                            [](HostType& self) { self.setBase(&delegateBase()); });
    return t;
}
const HostType& arrayBase() {
    static const HostType& t = makeRoot(u"Array", TypeFlags::Abstract);
    return t;
}
const HostType& voidType() {
    static const HostType& t = makeRoot(u"Void", TypeFlags::ValueType);
    return t;
}
const HostType& string() {
    return String::staticType();
}

namespace {

using ScalarTable = std::array<const HostType*, kKindCount>;

ScalarTable makeScalarTable() {
    // The braces set every entry to null; a kind without a row in kScalars keeps that null.
    ScalarTable t{};
    for (const ScalarRow& row : kScalars) {
        // The callback takes a copy of this pointer, which stays valid after the loop because it
        // points into the constexpr table.
        const ScalarRow* r = &row;
        t[static_cast<int>(row.kind)] =
            new HostType(u"System", row.name, TypeFlags::ValueType, [r](HostType& self) {
                self.setScalarKind(r->kind);
                TypeBuilder<Object> b(self);
                r->limits(b);
                bindScalarMembers(r->kind, b);
            });
    }
    return t;
}

}  // namespace

const HostType* const* detail::makeScalarTableOnce() {
    // The static initialiser runs once even when several threads arrive together. The release
    // store comes after it, so a thread that loads the pointer with acquire order also sees the
    // filled entries. A later call stores the same pointer again.
    static const ScalarTable table = makeScalarTable();
    scalarTable.store(table.data(), std::memory_order_release);
    return table.data();
}

}  // namespace types
}  // namespace zoka
