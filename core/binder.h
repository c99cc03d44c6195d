#pragma once
// The binder: a host type is described once, next to its C++ class, by a
// short declarative block:
//
//   const HostType& Foo::staticType() {
//       static const HostType type = describe<Foo>(u"Game", u"Foo", [](TypeBuilder<Foo>& b) {
//           b.ctor<std::int32_t>()
//               .method(u"Bar", &Foo::bar).args(u"name", u"tag").arg(u"count", Var(1))
//               .property(u"Size", &Foo::size, &Foo::setSize)
//               .staticMethod(u"Sum", &Foo::sum).params({&intArray}).paramArray()
//               .field(u"x", &Foo::x);
//       });
//       return type;
//   }
//
// Overloads are grouped by name in declaration order. Every thunk checks the
// kinds and types of what it is given and raises an argument error instead of
// reading a value as the wrong C++ type.
//
// Functions may be member function pointers or plain functions / captureless
// lambdas. For an instance method given as a plain function the first
// parameter is the receiver (a class reference, or a scalar for methods of a
// scalar type). A leading `const MethodInfo&` parameter receives the method
// being called (its declaring type, its generic arguments) and is not a
// script parameter.

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "core/exception.h"
#include "core/host_type.h"
#include "core/messages.h"
#include "core/string.h"
#include "core/widening.h"

namespace zoka {

class Delegate;

// ---- The descriptor of a C++ type. -----------------------------------------

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Element = T;
};

template <class T>
const HostType& hostTypeFor();

namespace detail {

template <class T>
using Bare = std::remove_cvref_t<T>;

// clang-format off: version 14 reads `>> &&` as an rvalue reference.
template <class T>
constexpr bool isObjectPointer =
    std::is_pointer_v<Bare<T>>&& std::is_base_of_v<Object, std::remove_pointer_t<Bare<T>>>;

template <class T>
constexpr bool isObjectRef = IsRef<Bare<T>>::value;

template <class T>
constexpr bool isObjectClass = std::is_class_v<Bare<T>>&& std::is_base_of_v<Object, Bare<T>>;
// clang-format on

template <class T>
constexpr bool isText =
    std::is_same_v<Bare<T>, std::u16string> || std::is_same_v<Bare<T>, std::u16string_view>;

template <class T>
auto objectClassOf() {
    if constexpr (isObjectRef<T>)
        return static_cast<typename IsRef<Bare<T>>::Element*>(nullptr);
    else if constexpr (isObjectPointer<T>)
        return static_cast<std::remove_pointer_t<Bare<T>>*>(nullptr);
    else
        return static_cast<Bare<T>*>(nullptr);
}
template <class T>
using ObjectClassOf = std::remove_pointer_t<decltype(objectClassOf<T>())>;

}  // namespace detail

// An enumeration declares its descriptor next to it, found by argument-
// dependent lookup:  const zoka::HostType& hostEnumType(MyEnum);
template <class T>
const HostType& hostTypeFor() {
    using U = detail::Bare<T>;
    if constexpr (std::is_void_v<U>)
        return types::voidType();
    else if constexpr (std::is_same_v<U, Var>)
        return types::object();
    else if constexpr (scalarKindOf<U>() != Kind::None)
        return *types::scalar(scalarKindOf<U>());
    else if constexpr (detail::isText<U>)
        return types::string();
    else if constexpr (std::is_enum_v<U>)
        return hostEnumType(U{});
    else
        return detail::ObjectClassOf<U>::staticType();
}

// ---- Var to C++ and back. ----------------------------------------------------

[[noreturn]] void throwCannotConvert(const Var& v, const HostType& target);

template <class T>
struct FromVar {
    using U = detail::Bare<T>;

    static decltype(auto) get(const Var& v) {
        if constexpr (std::is_same_v<U, Var>) {
            return (v);
        } else if constexpr (std::is_same_v<U, bool>) {
            if (v.kind() == Kind::Bool) return v.asBool();
            if (v.isNone()) return false;
            throwCannotConvert(v, hostTypeFor<U>());
        } else if constexpr (scalarKindOf<U>() != Kind::None) {
            constexpr Kind k = scalarKindOf<U>();
            if (v.kind() == k) return read(v);
            if (v.isNone()) return U{};
            if (widens(v.kind(), k)) return read(widen(v, k));
            throwCannotConvert(v, hostTypeFor<U>());
        } else if constexpr (detail::isText<U>) {
            if (v.isNone()) return U{};
            if (auto* s = v.as<String>()) return U(s->text());
            throwCannotConvert(v, types::string());
        } else if constexpr (std::is_enum_v<U>) {
            if (v.kind() == Kind::Enum && &v.enumType() == &hostTypeFor<U>())
                return static_cast<U>(v.enumValue());
            if (v.isNone()) return U{};
            throwCannotConvert(v, hostTypeFor<U>());
        } else if constexpr (detail::isObjectRef<U> || detail::isObjectPointer<U>) {
            using C = detail::ObjectClassOf<U>;
            if (v.isNone()) return U{};
            if (auto* p = v.as<C>()) {
                if constexpr (detail::isObjectRef<U>)
                    return U(p);
                else
                    return static_cast<U>(p);
            }
            throwCannotConvert(v, C::staticType());
        } else {
            static_assert(detail::isObjectClass<U>, "no conversion from Var to this type");
            if (auto* p = v.as<U>()) return static_cast<std::add_lvalue_reference_t<U>>(*p);
            if (v.isNone()) throwError(ErrorKind::NullReference);
            throwCannotConvert(v, U::staticType());
        }
    }

private:
    static U read(const Var& v) {
        if constexpr (std::is_same_v<U, Decimal>)
            return v.asDecimal();
        else if constexpr (std::is_same_v<U, float>)
            return v.asSingle();
        else if constexpr (std::is_same_v<U, double>)
            return v.asDouble();
        else if constexpr (std::is_same_v<U, char16_t>)
            return v.asChar();
        else if constexpr (std::is_signed_v<U>)
            return static_cast<U>(v.asSigned());
        else
            return static_cast<U>(v.asUnsigned());
    }
};

template <class T>
Var toVar(T&& value) {
    using U = detail::Bare<T>;
    if constexpr (std::is_same_v<U, Var>)
        return std::forward<T>(value);
    else if constexpr (scalarKindOf<U>() != Kind::None)
        return Var(value);
    else if constexpr (detail::isText<U>)
        return Var(String::make(std::u16string(value)));
    else if constexpr (std::is_enum_v<U>)
        return Var::enumValue(hostTypeFor<U>(), static_cast<std::int64_t>(value));
    else if constexpr (detail::isObjectRef<U>)
        return Var(std::forward<T>(value));
    else if constexpr (detail::isObjectPointer<U>)
        return Var(Ref<std::remove_pointer_t<U>>(value));
    else
        static_assert(sizeof(U) == 0, "no conversion from this type to Var");
}

// ---- Function signatures. -----------------------------------------------------

namespace detail {

// A function object (a lambda) is called as a plain function.
template <class F>
struct Signature {
    using Result = typename Signature<decltype(&F::operator())>::Result;
    using Args = typename Signature<decltype(&F::operator())>::Args;
    using Class = void;
};
template <class R, class... A>
struct Signature<R (*)(A...)> {
    using Result = R;
    using Args = std::tuple<A...>;
    using Class = void;
};
template <class R, class... A>
struct Signature<R (*)(A...) noexcept> : Signature<R (*)(A...)> {};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...)> {
    using Result = R;
    using Args = std::tuple<A...>;
    using Class = C;
};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) const> : Signature<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) noexcept> : Signature<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) const noexcept> : Signature<R (C::*)(A...)> {};

template <class Tuple>
struct TakesMethodInfo : std::false_type {};
template <class First, class... Rest>
struct TakesMethodInfo<std::tuple<First, Rest...>> : std::is_same<Bare<First>, MethodInfo> {};

template <std::size_t Skip, class Tuple,
          class Seq = std::make_index_sequence<std::tuple_size_v<Tuple> - Skip>>
struct DropFront;
template <std::size_t Skip, class Tuple, std::size_t... I>
struct DropFront<Skip, Tuple, std::index_sequence<I...>> {
    using Type = std::tuple<std::tuple_element_t<Skip + I, Tuple>...>;
};

// How a bound function is laid out: [MethodInfo] [receiver] script-params...
template <class F, bool Instance>
struct Layout {
    using Sig = Signature<std::decay_t<F>>;
    using All = typename Sig::Args;
    static constexpr bool isMember = !std::is_void_v<typename Sig::Class>;
    static constexpr std::size_t infoCount = TakesMethodInfo<All>::value ? 1 : 0;
    static constexpr std::size_t selfCount = (Instance && !isMember) ? 1 : 0;
    using Params = typename DropFront<infoCount + selfCount, All>::Type;
    using Result = typename Sig::Result;
};

// A Var parameter may keep what it is given (a collection's element, an
// object argument), so a boxed host value that others hold reaches it as a
// copy of its own, as a C# struct passed as object or T is copied.
class VarArgument {
public:
    explicit VarArgument(const Var& v) : passed_(&v) {
        if (!v.isObject()) return;
        own_ = sharedBoxCopy(v);
        if (!own_.isNone()) passed_ = &own_;
    }
    VarArgument(const VarArgument&) = delete;
    VarArgument& operator=(const VarArgument&) = delete;
    operator const Var&() const noexcept { return *passed_; }

private:
    const Var* passed_;
    Var own_;
};

// A script argument as the bound function's parameter of type P takes it.
template <class P>
decltype(auto) argumentAs(const Var& v) {
    if constexpr (std::is_same_v<Bare<P>, Var>)
        return VarArgument(v);
    else
        return FromVar<P>::get(v);
}

template <class F, bool Instance>
class FunctionInvoker final : public Invoker {
public:
    explicit FunctionInvoker(F fn) : fn_(std::move(fn)) {}

    Var invoke(const MethodInfo& m, const Var& self, std::span<const Var> args) const override {
        return call(m, self, args,
                    std::make_index_sequence<std::tuple_size_v<typename L::Params>>{});
    }

private:
    using L = Layout<F, Instance>;

    template <std::size_t... I>
    Var call(const MethodInfo& m, const Var& self, std::span<const Var> args,
             std::index_sequence<I...>) const {
        if constexpr (std::is_void_v<typename L::Result>) {
            dispatch(m, self, argumentAs<std::tuple_element_t<I, typename L::Params>>(args[I])...);
            return {};
        } else {
            return toVar(dispatch(
                m, self, argumentAs<std::tuple_element_t<I, typename L::Params>>(args[I])...));
        }
    }

    template <class... P>
    decltype(auto) dispatch(const MethodInfo& m, const Var& self, P&&... params) const {
        if constexpr (L::isMember) {
            using C = typename L::Sig::Class;
            C& receiver = FromVar<C&>::get(self);
            return (receiver.*fn_)(std::forward<P>(params)...);
        } else if constexpr (L::selfCount == 1) {
            using S = std::tuple_element_t<L::infoCount, typename L::Sig::Args>;
            if constexpr (L::infoCount == 1)
                return fn_(m, FromVar<S>::get(self), std::forward<P>(params)...);
            else
                return fn_(FromVar<S>::get(self), std::forward<P>(params)...);
        } else {
            if constexpr (L::infoCount == 1)
                return fn_(m, std::forward<P>(params)...);
            else
                return fn_(std::forward<P>(params)...);
        }
    }

    F fn_;
};

template <class Tuple, std::size_t... I>
std::vector<ParamInfo> paramsOf(std::index_sequence<I...>) {
    return {ParamInfo{&hostTypeFor<std::tuple_element_t<I, Tuple>>(), {}, false, {}}...};
}

template <class F, bool Instance>
MethodInfo methodOf(std::u16string name, bool isStatic, F fn) {
    using L = Layout<F, Instance>;
    MethodInfo m;
    m.name = std::move(name);
    m.isStatic = isStatic;
    m.params = paramsOf<typename L::Params>(
        std::make_index_sequence<std::tuple_size_v<typename L::Params>>{});
    m.returnType = &hostTypeFor<typename L::Result>();
    m.invoker = std::make_shared<FunctionInvoker<F, Instance>>(std::move(fn));
    return m;
}

// A const C++ variable is the platform's constant field: reads only.
// The shortcut of an instance method bound from `Fn`: the receiver must be
// a T, and the call sites give arguments of the parameter types, so the
// conversions only read them.
template <auto Fn, class T>
void callOn(T& receiver, std::span<const Var* const> args, Var& result) {
    using L = Layout<decltype(Fn), true>;
    static_assert(L::infoCount == 0, "a shortcut's function takes no MethodInfo");
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        if constexpr (std::is_void_v<typename L::Result>)
            std::invoke(Fn, receiver,
                        argumentAs<std::tuple_element_t<I, typename L::Params>>(*args[I])...);
        else
            result = toVar(
                std::invoke(Fn, receiver,
                            argumentAs<std::tuple_element_t<I, typename L::Params>>(*args[I])...));
    }
    (std::make_index_sequence<std::tuple_size_v<typename L::Params>>{});
}

// A shortcut's receiver. Every caller has tested that it reports the
// method's own host type, which only a T does, so it is not tested again.
template <class T>
T& shortcutReceiver(const Var& self) noexcept {
    return static_cast<T&>(*self.object());
}

template <auto Fn, class T>
bool shortcutOf(const Var& self, std::span<const Var* const> args, Var& result) {
    callOn<Fn>(shortcutReceiver<T>(self), args, result);
    return true;
}

// The shortcut of `Fn` that first lets `Fast` answer: Fast(receiver, args,
// result) serves the calls it can as Fn would and declines the rest, having
// changed nothing.
template <auto Fn, auto Fast, class T>
bool fastFirst(const Var& self, std::span<const Var* const> args, Var& result) {
    T& receiver = shortcutReceiver<T>(self);
    if (!Fast(receiver, args, result)) callOn<Fn>(receiver, args, result);
    return true;
}

// The integer form `Integer` of a method of T. A call site takes it only for
// a receiver of exactly the method's host type, which only a T reports.
template <auto Integer, class T>
bool integerFormOf(Object& self, const std::int64_t* args, std::int64_t& result, bool& wide) {
    return Integer(static_cast<T&>(self), args, result, wide);
}

// integerFormOf<Integer, T> for a caller that calls it inline, and tests the
// receiver with it: `form` is the member's integer form as its binding block
// sets it, by which the caller knows the member; `read` answers as the form
// does for a receiver of host type `type`, and declines any other. As T is
// final, the receiver is a T by its dynamic type alone, and its host type is
// read without a virtual call. The type's descriptor is compared by address:
// one the same is T's, and one copied elsewhere (never so in one program)
// would only decline.
template <auto Integer, class T>
struct InlineIntegerForm {
    static_assert(std::is_final_v<T>);
    static constexpr IntegerShortcut form = &integerFormOf<Integer, T>;
    [[gnu::always_inline]] static bool read(Object& self, const HostType& type,
                                            const std::int64_t* args, std::int64_t& result,
                                            bool& wide) noexcept {
        if (&typeid(self) != &typeid(T)) return false;
        T& receiver = static_cast<T&>(self);
        return &receiver.hostType() == &type && Integer(receiver, args, result, wide);
    }
};

[[noreturn]] inline void throwConstantField() {
    throwError(ErrorKind::FieldAccess, core::msg::kConstantField);
}

template <class C, class M>
class MemberFieldAccess final : public FieldAccess {
public:
    explicit MemberFieldAccess(M C::*field) : field_(field) {}
    Var get(const Var& self) const override { return toVar(FromVar<C&>::get(self).*field_); }
    void set(const Var& self, const Var& value) const override {
        if constexpr (std::is_const_v<M>)
            throwConstantField();
        else
            FromVar<C&>::get(self).*field_ = FromVar<M>::get(value);
    }

private:
    M C::*field_;
};

template <class M>
class StaticFieldAccess final : public FieldAccess {
public:
    explicit StaticFieldAccess(M* field) : field_(field) {}
    Var get(const Var&) const override { return toVar(*field_); }
    void set(const Var&, const Var& value) const override {
        if constexpr (std::is_const_v<M>)
            throwConstantField();
        else
            *field_ = FromVar<M>::get(value);
    }

private:
    M* field_;
};

// A member of an enumeration read as a field.
class EnumConstantAccess final : public FieldAccess {
public:
    EnumConstantAccess(const HostType& type, std::int64_t value) : type_(&type), value_(value) {}
    Var get(const Var&) const override { return Var::enumValue(*type_, value_); }
    void set(const Var&, const Var&) const override { throwConstantField(); }

private:
    const HostType* type_;
    std::int64_t value_;
};

}  // namespace detail

// Adds and removes handlers on a delegate slot (events).
void addHandler(Ref<Delegate>& slot, const Var& handler);
void removeHandler(Ref<Delegate>& slot, const Var& handler);

namespace detail {

template <class C>
class MemberEventAccess final : public EventAccess {
public:
    explicit MemberEventAccess(Ref<Delegate> C::*slot) : slot_(slot) {}
    void add(const Var& self, const Var& h) const override {
        addHandler(FromVar<C&>::get(self).*slot_, h);
    }
    void remove(const Var& self, const Var& h) const override {
        removeHandler(FromVar<C&>::get(self).*slot_, h);
    }

private:
    Ref<Delegate> C::*slot_;
};

class StaticEventAccess final : public EventAccess {
public:
    explicit StaticEventAccess(Ref<Delegate>* slot) : slot_(slot) {}
    void add(const Var&, const Var& h) const override { addHandler(*slot_, h); }
    void remove(const Var&, const Var& h) const override { removeHandler(*slot_, h); }

private:
    Ref<Delegate>* slot_;
};

// A check run before each use of a member (a type that only one thread may
// use checks the thread); it throws to refuse.
using MemberGuard = void (*)();

class GuardedInvoker final : public Invoker {
public:
    GuardedInvoker(std::shared_ptr<const Invoker> inner, MemberGuard guard)
        : inner_(std::move(inner)), guard_(guard) {}
    Var invoke(const MethodInfo& m, const Var& self, std::span<const Var> args) const override {
        guard_();
        return inner_->invoke(m, self, args);
    }

private:
    std::shared_ptr<const Invoker> inner_;
    MemberGuard guard_;
};

class GuardedFieldAccess final : public FieldAccess {
public:
    GuardedFieldAccess(std::shared_ptr<const FieldAccess> inner, MemberGuard guard)
        : inner_(std::move(inner)), guard_(guard) {}
    Var get(const Var& self) const override {
        guard_();
        return inner_->get(self);
    }
    void set(const Var& self, const Var& value) const override {
        guard_();
        inner_->set(self, value);
    }

private:
    std::shared_ptr<const FieldAccess> inner_;
    MemberGuard guard_;
};

class GuardedEventAccess final : public EventAccess {
public:
    GuardedEventAccess(std::shared_ptr<const EventAccess> inner, MemberGuard guard)
        : inner_(std::move(inner)), guard_(guard) {}
    void add(const Var& self, const Var& handler) const override {
        guard_();
        inner_->add(self, handler);
    }
    void remove(const Var& self, const Var& handler) const override {
        guard_();
        inner_->remove(self, handler);
    }

private:
    std::shared_ptr<const EventAccess> inner_;
    MemberGuard guard_;
};

}  // namespace detail

// ---- The binding block. -------------------------------------------------------

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(HostType& type) : type_(type) {}
    HostType& type() { return type_; }

    // Every member bound after this runs `check` first, on each call, get,
    // set, add and remove.
    TypeBuilder& guard(detail::MemberGuard check) {
        guard_ = check;
        return *this;
    }

    template <class B>
    TypeBuilder& base() {
        // A base's shortcuts take a receiver of the derived type as a B.
        static_assert(std::is_base_of_v<B, T>, "a host base must be a base class");
        type_.setBase(&hostTypeFor<B>());
        return *this;
    }
    TypeBuilder& base(const HostType& b) {
        type_.setBase(&b);
        return *this;
    }
    template <class I>
    TypeBuilder& implements() {
        type_.addInterface(&hostTypeFor<I>());
        return *this;
    }
    TypeBuilder& implements(const HostType& i) {
        type_.addInterface(&i);
        return *this;
    }

    // A constructor that builds T from the given script parameters.
    template <class... A>
    TypeBuilder& ctor() {
        return ctor([](A... a) { return make<T>(std::move(a)...); });
    }
    // A constructor made by a factory function of the script parameters.
    template <class F>
    TypeBuilder& ctor(F factory) {
        setLast(
            type_.addConstructor(detail::methodOf<F, false>(u".ctor", true, std::move(factory))));
        return *this;
    }

    template <class F>
    TypeBuilder& method(std::u16string name, F fn) {
        setLast(type_.addMethod(detail::methodOf<F, true>(std::move(name), false, std::move(fn))));
        return *this;
    }
    // An instance method bound from a function named at compile time (a
    // member function, or a function or captureless lambda taking the
    // receiver first), which also gets a shortcut (MethodInfo::shortcut)
    // calling the same function. A guarded type's methods get none: the
    // general path runs the guard.
    template <auto Fn>
    TypeBuilder& method(std::u16string name) {
        method(std::move(name), Fn);
        if (!guard_) last_->shortcut = &detail::shortcutOf<Fn, T>;
        return *this;
    }
    // The same, with a shortcut that tries `Fast` first (detail::fastFirst).
    template <auto Fn, auto Fast>
    TypeBuilder& method(std::u16string name) {
        method<Fn>(std::move(name));
        if (!guard_) last_->shortcut = &detail::fastFirst<Fn, Fast, T>;
        return *this;
    }
    // The same, with the integer form `Integer` (IntegerShortcut) besides.
    template <auto Fn, auto Fast, auto Integer>
    TypeBuilder& method(std::u16string name) {
        method<Fn, Fast>(std::move(name));
        if (!guard_) last_->integerShortcut = &detail::integerFormOf<Integer, T>;
        return *this;
    }
    template <auto Getter>
    TypeBuilder& property(std::u16string_view name) {
        return method<Getter>(accessor(u"get_", name));
    }
    template <class F>
    TypeBuilder& staticMethod(std::u16string name, F fn) {
        setLast(type_.addMethod(detail::methodOf<F, false>(std::move(name), true, std::move(fn))));
        return *this;
    }
    // A generic method definition with `arity` type parameters; `fn` reads
    // them from its leading MethodInfo.
    template <class F>
    TypeBuilder& genericMethod(std::u16string name, int arity, F fn) {
        method(std::move(name), std::move(fn));
        last_->genericArity = arity;
        return *this;
    }
    template <class F>
    TypeBuilder& staticGenericMethod(std::u16string name, int arity, F fn) {
        staticMethod(std::move(name), std::move(fn));
        last_->genericArity = arity;
        return *this;
    }

    template <class G>
    TypeBuilder& property(std::u16string_view name, G getter) {
        return method(accessor(u"get_", name), std::move(getter));
    }
    template <class G, class S>
    TypeBuilder& property(std::u16string_view name, G getter, S setter) {
        method(accessor(u"get_", name), std::move(getter));
        return method(accessor(u"set_", name), std::move(setter));
    }
    template <class G>
    TypeBuilder& staticProperty(std::u16string_view name, G getter) {
        return staticMethod(accessor(u"get_", name), std::move(getter));
    }
    template <class G, class S>
    TypeBuilder& staticProperty(std::u16string_view name, G getter, S setter) {
        staticMethod(accessor(u"get_", name), std::move(getter));
        return staticMethod(accessor(u"set_", name), std::move(setter));
    }
    template <class G>
    TypeBuilder& indexer(G getter) {
        return method(u"get_Item", std::move(getter));
    }
    template <class G, class S>
    TypeBuilder& indexer(G getter, S setter) {
        method(u"get_Item", std::move(getter));
        return method(u"set_Item", std::move(setter));
    }

    // The class C is deduced, not T itself: a member pointer of T must not be
    // formed before use, since T may be an enumeration. C is T or a base of it.
    template <class M, class C>
    TypeBuilder& field(std::u16string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "a field of the bound class or of a base");
        FieldInfo f;
        f.name = std::move(name);
        f.type = &hostTypeFor<M>();
        f.isReadOnly = std::is_const_v<M>;
        f.access = guarded<FieldAccess>(std::make_shared<detail::MemberFieldAccess<C, M>>(member));
        lastField_ = &type_.addField(std::move(f));
        return *this;
    }
    template <class M>
    TypeBuilder& staticField(std::u16string name, M* variable) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = &hostTypeFor<std::remove_const_t<M>>();
        f.isStatic = true;
        f.isReadOnly = std::is_const_v<M>;
        f.access = guarded<FieldAccess>(std::make_shared<detail::StaticFieldAccess<M>>(variable));
        lastField_ = &type_.addField(std::move(f));
        return *this;
    }
    // Marks the last field read-only (a constant or readonly field).
    TypeBuilder& readOnly() {
        lastField_->isReadOnly = true;
        return *this;
    }
    // Overrides the declared type of the last field.
    TypeBuilder& fieldType(const HostType& t) {
        lastField_->type = &t;
        return *this;
    }

    template <class C>
    TypeBuilder& event(std::u16string name, Ref<Delegate> C::*slot, const HostType& handler) {
        static_assert(std::is_base_of_v<C, T>, "an event of the bound class or of a base");
        EventInfo e;
        e.name = std::move(name);
        e.handlerType = &handler;
        e.access = guarded<EventAccess>(std::make_shared<detail::MemberEventAccess<C>>(slot));
        type_.addEvent(std::move(e));
        return *this;
    }
    TypeBuilder& staticEvent(std::u16string name, Ref<Delegate>* slot, const HostType& handler) {
        EventInfo e;
        e.name = std::move(name);
        e.handlerType = &handler;
        e.isStatic = true;
        e.access = guarded<EventAccess>(std::make_shared<detail::StaticEventAccess>(slot));
        type_.addEvent(std::move(e));
        return *this;
    }

    // ---- Modifiers of the last method or constructor. ----
    // Names the next parameter; with a default value it becomes optional.
    TypeBuilder& arg(std::u16string name) {
        nextParam().name = std::move(name);
        return *this;
    }
    TypeBuilder& arg(std::u16string name, Var defaultValue) {
        ParamInfo& p = nextParam();
        p.name = std::move(name);
        p.optional = true;
        p.defaultValue = std::move(defaultValue);
        return *this;
    }
    // Names the next parameters, one name each, none optional.
    template <class... N>
    requires(std::is_convertible_v<const N&, std::u16string_view>&&...)
        TypeBuilder& args(const N&... names) {
        (arg(std::u16string(std::u16string_view(names))), ...);
        return *this;
    }
    // Overrides the declared parameter types (for Var parameters that stand
    // for a type parameter or a more precise type).
    TypeBuilder& params(std::initializer_list<const HostType*> types) {
        std::size_t i = 0;
        for (const HostType* t : types) last_->params.at(i++).type = t;
        return *this;
    }
    TypeBuilder& returns(const HostType& t) {
        last_->returnType = &t;
        return *this;
    }
    // Makes the last parameter, an array, a params array: a call may give
    // its elements one by one instead of the array.
    TypeBuilder& paramArray() {
        ParamInfo& p = last_->params.back();
        if (!p.type->isArray()) throwError(ErrorKind::Argument, core::msg::kParamsNotArray);
        p.isParamArray = true;
        return *this;
    }

    // ---- Enumerations. ----
    // A member is also the public constant field of its name, as on the
    // platform, so that scripts read it as `Kind.Member`.
    TypeBuilder& value(std::u16string name, T v) {
        const auto number = static_cast<std::int64_t>(v);
        FieldInfo f;
        f.name = name;
        f.type = &type_;
        f.isStatic = true;
        f.isReadOnly = true;
        f.access = std::make_shared<detail::EnumConstantAccess>(type_, number);
        type_.addField(std::move(f));
        type_.addEnumMember(std::move(name), number);
        return *this;
    }

private:
    static std::u16string accessor(std::u16string_view prefix, std::u16string_view name) {
        return std::u16string(prefix) + std::u16string(name);
    }
    ParamInfo& nextParam() {
        if (lastSerial_ != namedSerial_) {
            namedSerial_ = lastSerial_;
            nextIndex_ = 0;
        }
        return last_->params.at(nextIndex_++);
    }
    MethodInfo* setLast(MethodInfo& m) {
        ++lastSerial_;
        m.invoker = guarded(std::move(m.invoker));
        return last_ = &m;
    }
    template <class A>
    std::shared_ptr<const A> guarded(std::shared_ptr<const A> access) const {
        if (!guard_) return access;
        if constexpr (std::is_same_v<A, Invoker>)
            return std::make_shared<detail::GuardedInvoker>(std::move(access), guard_);
        else if constexpr (std::is_same_v<A, FieldAccess>)
            return std::make_shared<detail::GuardedFieldAccess>(std::move(access), guard_);
        else
            return std::make_shared<detail::GuardedEventAccess>(std::move(access), guard_);
    }

    HostType& type_;
    detail::MemberGuard guard_ = nullptr;
    MethodInfo* last_ = nullptr;
    FieldInfo* lastField_ = nullptr;
    // Which member `arg` is naming, by the order members were added in.
    std::size_t lastSerial_ = 0;
    std::size_t namedSerial_ = 0;
    std::size_t nextIndex_ = 0;
};

// A descriptor whose members the block binds on first use.
template <class T>
HostType describe(std::u16string nameSpace, std::u16string name, void (*block)(TypeBuilder<T>&),
                  std::uint32_t flags = TypeFlags::None, int arity = 0) {
    if constexpr (std::is_enum_v<T>) flags |= TypeFlags::Enum | TypeFlags::ValueType;
    return HostType(
        std::move(nameSpace), std::move(name), flags,
        [block](HostType& t) {
            if constexpr (std::is_enum_v<T>)
                t.setScalarKind(scalarKindOf<std::underlying_type_t<T>>());
            if constexpr (std::is_base_of_v<Object, T> && std::is_copy_constructible_v<T>)
                if (t.isValueType())
                    t.setBoxCopy([](const Object& box) -> Ref<Object> {
                        return make<T>(static_cast<const T&>(box));
                    });
            TypeBuilder<T> b(t);
            block(b);
        },
        arity);
}

}  // namespace zoka
