#pragma once
// Host-type descriptors: what the script engine knows of a host type.
//
// C++ has no run-time reflection, so every host type that scripts may touch
// is described once, next to its class, by a binding block (binder.h). A
// descriptor lives for the process and is compared by address. Its members
// are bound lazily, on the first question about them, so that binding blocks
// may name each other's types freely without any order of initialisation.
//
// Properties and indexers appear as methods named get_X / set_X and
// get_Item / set_Item, operators as op_Addition and so on, as on the platform.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "core/var.h"

namespace zoka {

class HostType;
struct MethodInfo;

struct TypeFlags {
    enum : std::uint32_t {
        None = 0,
        ValueType = 1u << 0,
        Enum = 1u << 1,
        Delegate = 1u << 2,
        Interface = 1u << 3,
        Abstract = 1u << 4,
        GenericDefinition = 1u << 5,
        Array = 1u << 6,            // a one-dimensional array (class Array)
        TypeParameter = 1u << 7,    // a type parameter of a generic type
        MethodParameter = 1u << 8,  // a type parameter of a generic method
        Array2D = 1u << 9,          // a two-dimensional array (class Array2D)
    };
};

struct ParamInfo {
    const HostType* type = nullptr;
    std::u16string name;
    bool optional = false;
    Var defaultValue;
    // The last parameter, an array, that a call may also fill one element
    // per argument (the platform's "params").
    bool isParamArray = false;
};

// Calls one bound C++ function. `self` is none for statics and constructors;
// `args` already match the parameters in number.
class Invoker {
public:
    virtual ~Invoker() = default;
    virtual Var invoke(const MethodInfo& method, const Var& self,
                       std::span<const Var> args) const = 0;
};

// A typed way into a bound method, set by its binding block
// (TypeBuilder::shortcut). Call sites take it only for a receiver of the
// method's own type, which it does not test again, and arguments that pass
// to their parameters unchanged (each one non-null and of the parameter's
// exact type), where the general path's checks and conversions all pass and
// change nothing; so it does the bound operation alone, with the
// operation's own errors. It gives the result and true, or false having
// changed nothing, and the call then takes the general path.
using Shortcut = bool (*)(const Var& self, std::span<const Var* const> args, Var& result);
// A bound method's form over integers, set beside its shortcut for a method
// whose parameters are ints or longs: taken as the shortcut is, with each
// argument given as a 64-bit integer, for a receiver whose storage keeps
// plain ints or longs. It gives an integer result and whether it is a long,
// or false having changed nothing, and the call then takes the shortcut.
using IntegerShortcut = bool (*)(Object& self, const std::int64_t* args, std::int64_t& result,
                                 bool& wide);

struct MethodInfo {
    std::u16string name;
    const HostType* declaringType = nullptr;
    bool isStatic = false;
    bool isConstructor = false;
    std::vector<ParamInfo> params;
    const HostType* returnType = nullptr;           // the void descriptor when nothing is returned
    int genericArity = 0;                           // type parameters of a generic method
    std::vector<const HostType*> genericArguments;  // set on a concrete generic method
    const MethodInfo* genericDefinition = nullptr;
    std::shared_ptr<const Invoker> invoker;
    Shortcut shortcut = nullptr;
    IntegerShortcut integerShortcut = nullptr;

    bool isGenericDefinition() const noexcept {
        return genericArity > 0 && genericArguments.empty();
    }
};

class FieldAccess {
public:
    virtual ~FieldAccess() = default;
    virtual Var get(const Var& self) const = 0;
    virtual void set(const Var& self, const Var& value) const = 0;
};

struct FieldInfo {
    std::u16string name;
    const HostType* declaringType = nullptr;
    const HostType* type = nullptr;
    bool isStatic = false;
    bool isReadOnly = false;
    std::shared_ptr<const FieldAccess> access;
};

class EventAccess {
public:
    virtual ~EventAccess() = default;
    virtual void add(const Var& self, const Var& handler) const = 0;
    virtual void remove(const Var& self, const Var& handler) const = 0;
};

struct EventInfo {
    std::u16string name;
    const HostType* declaringType = nullptr;
    const HostType* handlerType = nullptr;
    bool isStatic = false;
    std::shared_ptr<const EventAccess> access;
};

struct EnumMember {
    std::u16string name;
    std::int64_t value;
};

class HostType {
public:
    using Binder = std::function<void(HostType&)>;

    // `arity` is the number of type parameters of a generic definition, whose
    // name carries it as the platform writes it ("List`1"). The descriptor
    // enters the process's table of named types (findByName).
    HostType(std::u16string nameSpace, std::u16string name, std::uint32_t flags, Binder binder,
             int arity = 0);
    HostType(const HostType&) = delete;
    HostType& operator=(const HostType&) = delete;

    // The named descriptor of a full name ("System.Int32", "ZOKA.ZLS_Environment",
    // "DynScirptBehaviour+OnEvenInt" for a nested type), or null when no type
    // of that name has been made yet. The first descriptor of a name keeps
    // it; constructed generic types, arrays and type parameters have no entry.
    static const HostType* findByName(std::u16string_view fullName);

    // Names: "Int32" / "System" / "System.Int32"; a constructed generic type
    // is "List`1" / "System.Collections.Generic" /
    // "System.Collections.Generic.List`1[System.Int32]".
    const std::u16string& name() const noexcept { return name_; }
    const std::u16string& nameSpace() const noexcept { return nameSpace_; }
    const std::u16string& fullName() const noexcept { return fullName_; }
    std::string debugName() const;  // the full name in UTF-8

    std::uint32_t flags() const noexcept { return flags_; }
    bool isValueType() const noexcept { return flags_ & TypeFlags::ValueType; }
    bool isEnum() const noexcept { return flags_ & TypeFlags::Enum; }
    bool isDelegate() const noexcept { return flags_ & TypeFlags::Delegate; }
    bool isInterface() const noexcept { return flags_ & TypeFlags::Interface; }
    bool isArray() const noexcept { return flags_ & TypeFlags::Array; }
    // 1 for a one-dimensional array, 2 for a two-dimensional one, else 0.
    int arrayRank() const noexcept { return isArray() ? 1 : (flags_ & TypeFlags::Array2D) ? 2 : 0; }
    bool isGenericDefinition() const noexcept { return flags_ & TypeFlags::GenericDefinition; }
    bool isGenericParameter() const noexcept {
        return flags_ & (TypeFlags::TypeParameter | TypeFlags::MethodParameter);
    }
    // Whether the type mentions a type parameter anywhere (open).
    bool containsGenericParameters() const noexcept { return open_; }

    // The scalar kind of a scalar type or of an enumeration's underlying
    // type; None otherwise.
    Kind scalarKind() const;

    const HostType* base() const;
    // Every interface the type implements (for an interface: extends), own
    // declarations first, then those of the bases, without repeats.
    const std::vector<const HostType*>& interfaces() const;

    // Own methods in declaration order.
    const std::vector<MethodInfo>& ownMethods() const;
    // Own methods, then the public instance methods inherited from the bases
    // that no own method of the same name and parameters hides.
    const std::vector<const MethodInfo*>& methods() const;
    const std::vector<MethodInfo>& constructors() const;
    const std::vector<FieldInfo>& fields() const;
    const std::vector<EventInfo>& events() const;
    const std::vector<EnumMember>& enumMembers() const;

    // Generic types: the definition and arguments of a constructed type; the
    // arity of a definition; the position of a type parameter.
    const HostType* genericDefinition() const noexcept { return definition_; }
    const std::vector<const HostType*>& genericArguments() const noexcept { return arguments_; }
    int genericArity() const noexcept { return arity_; }
    int genericPosition() const noexcept { return position_; }
    // The element type of an array type of either rank.
    const HostType* elementType() const noexcept { return element_; }

    // default(T): the zero of a scalar or enumeration, a new default struct
    // for other value types, none for reference types.
    Var zeroValue() const;

    // A new box with the value of `box`, a boxed value of this value type,
    // as assigning a struct copies it; null where the binding gives none.
    Ref<Object> copyBox(const Object& box) const;
    using BoxCopy = Ref<Object> (*)(const Object&);
    void setBoxCopy(BoxCopy copy) noexcept { boxCopy_ = copy; }

    // ---- Used by binding blocks while the type is being bound. ----
    void setBase(const HostType* base) { base_ = base; }
    void addInterface(const HostType* iface) { ownInterfaces_.push_back(iface); }
    MethodInfo& addMethod(MethodInfo m);
    MethodInfo& addConstructor(MethodInfo m);
    FieldInfo& addField(FieldInfo f);
    EventInfo& addEvent(EventInfo e);
    void addEnumMember(std::u16string name, std::int64_t value);
    void setScalarKind(Kind k) noexcept { scalarKind_ = k; }

    // ---- Factories of derived descriptors, interned for the process. ----
    // The constructed type definition<arguments...>.
    static const HostType& construct(const HostType& definition,
                                     std::span<const HostType* const> arguments);
    // The array type element[].
    static const HostType& arrayOf(const HostType& element);
    // The two-dimensional array type element[,].
    static const HostType& array2DOf(const HostType& element);
    // The type parameter at `position` of generic types, or of generic methods.
    static const HostType& typeParameter(int position);
    static const HostType& methodParameter(int position);

private:
    // A descriptor derived from others (a constructed type, an array, a type
    // parameter): it stays out of the table of named types.
    struct Derived {};
    HostType(Derived, std::u16string nameSpace, std::u16string name, std::uint32_t flags,
             Binder binder);

    static const HostType& parameter(std::uint32_t flag, int position);
    static const HostType& internArray(const HostType& element, int rank);
    void ensureBound() const;
    void bind();
    static std::u16string makeFullName(const std::u16string& ns, const std::u16string& name);

    std::u16string nameSpace_;
    std::u16string name_;
    std::u16string fullName_;
    std::uint32_t flags_;
    Kind scalarKind_ = Kind::None;
    bool open_ = false;
    int arity_ = 0;
    int position_ = -1;
    const HostType* definition_ = nullptr;
    std::vector<const HostType*> arguments_;
    const HostType* element_ = nullptr;

    mutable std::atomic<bool> bound_{false};
    mutable std::once_flag once_;
    Binder binder_;
    const HostType* base_ = nullptr;
    std::vector<const HostType*> ownInterfaces_;
    std::vector<const HostType*> allInterfaces_;
    std::vector<MethodInfo> ownMethods_;
    std::vector<const MethodInfo*> allMethods_;
    std::vector<MethodInfo> constructors_;
    std::vector<FieldInfo> fields_;
    std::vector<EventInfo> events_;
    std::vector<EnumMember> enumMembers_;
    BoxCopy boxCopy_ = nullptr;
};

// Host value types whose values are boxed objects (engine vectors, colours,
// rectangles, ...) behave as C# structs: every variable, member, element and
// argument holds a box of its own. A copy of `v` when it is such a box and
// something besides `v` holds it too; none otherwise.
Var sharedBoxCopy(const Var& v);
// `v` kept at a place of its own: a box that others hold too becomes a copy.
void ownObjectBox(Var& v);
inline void ownBox(Var& v) {
    if (v.isObject() && v.object()->useCount() > 1) [[unlikely]]
        ownObjectBox(v);
}

// `t` with every type parameter replaced: type parameter i by typeArgs[i],
// method parameter i by methodArgs[i] (those beyond the spans stay).
const HostType* substituteTypes(const HostType* t, std::span<const HostType* const> typeArgs,
                                std::span<const HostType* const> methodArgs);

// The descriptors of the platform's root and built-in types.
namespace types {
const HostType& object();
const HostType& valueType();
const HostType& enumBase();
const HostType& delegateBase();
const HostType& multicastDelegate();
const HostType& arrayBase();
const HostType& voidType();
const HostType& string();
namespace detail {
// The scalar descriptors by kind once made. Every run-time type test of a
// scalar asks for one, so the made table is read inline.
inline constinit std::atomic<const HostType* const*> scalarTable{nullptr};
const HostType* const* makeScalarTableOnce();
}  // namespace detail

// The descriptor of a scalar kind (Bool .. Decimal); null for other kinds.
inline const HostType* scalar(Kind kind) {
    const HostType* const* table = detail::scalarTable.load(std::memory_order_acquire);
    if (!table) table = detail::makeScalarTableOnce();
    return table[static_cast<int>(kind)];
}
}  // namespace types

}  // namespace zoka

// Makes a descriptor while the program starts, so that a lookup by name
// (HostType::findByName) finds a type that scripts reach before any C++ code
// has used it. It goes next to the type's binding block, with the call that
// gives the descriptor (`ZOKA_DESCRIBE_AT_START(Foo::staticType())`); the
// block itself still runs on first use.
#define ZOKA_DESCRIBE_AT_START(descriptor)                                               \
    namespace {                                                                          \
    [[maybe_unused]] const ::zoka::HostType& ZOKA_DESCRIBED_NAME(__LINE__) = descriptor; \
    }
#define ZOKA_DESCRIBED_NAME(line) ZOKA_DESCRIBED_NAME2(line)
#define ZOKA_DESCRIBED_NAME2(line) zokaDescribedAt##line
