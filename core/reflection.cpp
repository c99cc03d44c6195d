#include "core/reflection.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "core/array.h"
#include "core/binder.h"
#include "core/delegate.h"
#include "core/widening.h"

#include "core/exception.h"
#include "core/messages.h"
#include "core/number_text.h"

namespace zoka {

void throwCannotConvert(const Var& v, const HostType& target) {
    const HostType* source = v.runtimeType();
    throwError(ErrorKind::Argument,
               core::msg::cannotConvert(source ? std::u16string_view(source->fullName()) : u"null",
                                        target.fullName()));
}

}  // namespace zoka

namespace zoka::reflect {
namespace {

std::size_t floatHash(double d) noexcept {
    if (d == 0 || d != d) return 0;
    return std::hash<double>{}(d);
}

}  // namespace

bool isAssignableFrom(const HostType& target, const HostType& source) {
    if (&target == &source || &target == &types::object()) return true;
    if (target.isInterface()) {
        for (const HostType* i : source.interfaces())
            if (i == &target) return true;
        return false;
    }
    for (const HostType* t = source.base(); t; t = t->base())
        if (t == &target) return true;
    // Arrays of references are covariant in their element type, rank for rank.
    if (target.arrayRank() > 0 && target.arrayRank() == source.arrayRank()) {
        const HostType& te = *target.elementType();
        const HostType& se = *source.elementType();
        return !te.isValueType() && !se.isValueType() && isAssignableFrom(te, se);
    }
    return false;
}

bool isInstanceOf(const HostType& target, const Var& value) {
    if (value.isNone()) return !target.isValueType();
    return isAssignableFrom(target, *value.runtimeType());
}

Ref<String> textOf(const Var& value) {
    if (value.isNone()) return String::empty();
    if (Object* o = value.object()) return o->toString();
    return String::make(formatScalar(value));
}

bool valueEquals(const Var& a, const Var& b) {
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
        case Kind::None:
            return true;
        case Kind::Object:
            return a.object()->equals(*b.object());
        case Kind::Enum:
            return &a.enumType() == &b.enumType() && a.enumValue() == b.enumValue();
        case Kind::Single:
            return a.asSingle() == b.asSingle() ||
                   (a.asSingle() != a.asSingle() && b.asSingle() != b.asSingle());
        case Kind::Double:
            return a.asDouble() == b.asDouble() ||
                   (a.asDouble() != a.asDouble() && b.asDouble() != b.asDouble());
        case Kind::Decimal:
            return a.asDecimal() == b.asDecimal();
        default:
            return a.asUnsigned() == b.asUnsigned();
    }
}

std::size_t valueHash(const Var& v) {
    switch (v.kind()) {
        case Kind::None:
            return 0;
        case Kind::Object:
            return v.object()->hashCode();
        // Values that compare equal hash alike: 0.0 and -0.0, every NaN, 1.0m and 1m.
        case Kind::Single:
            return floatHash(v.asSingle());
        case Kind::Double:
            return floatHash(v.asDouble());
        case Kind::Decimal:
            return static_cast<std::size_t>(v.asDecimal().hashCode());
        default:
            return std::hash<std::uint64_t>{}(v.asUnsigned());
    }
}

}  // namespace zoka::reflect

namespace zoka::reflect {
namespace {

// The numeric widenings as the platform's reflection binder applies them: the
// language's, less those to decimal, which the binder does not count as a
// primitive. (So f(double) and f(decimal) given an int find f(double), where
// the full table would make them a tie.)
bool bindWidens(Kind from, Kind to) noexcept {
    return to != Kind::Decimal && widens(from, to);
}

// Whether a value of type `arg` passes as a parameter of type `param`.
bool accepts(const HostType& param, const HostType& arg) {
    if (isAssignableFrom(param, arg)) return true;
    const Kind to = param.scalarKind();
    const Kind from = arg.scalarKind();
    return !param.isEnum() && !arg.isEnum() && to != Kind::None && from != Kind::None &&
           bindWidens(from, to);
}

bool acceptsAll(const MethodInfo& m, std::span<const HostType* const> argTypes) {
    if (m.params.size() != argTypes.size() || m.isGenericDefinition()) return false;
    for (std::size_t i = 0; i < argTypes.size(); ++i)
        if (!accepts(*m.params[i].type, *argTypes[i])) return false;
    return true;
}

// The type argument i passes as: its parameter's, or, with the params array
// expanded, the array's element type from the array's place on.
const HostType& passesAs(const MethodInfo& m, std::size_t i, bool expanded) {
    if (!expanded || i + 1 < m.params.size()) return *m.params[i].type;
    return *m.params.back().type->elementType();
}

bool acceptsExpanded(const MethodInfo& m, std::span<const HostType* const> argTypes) {
    if (!paramArrayElement(m) || m.isGenericDefinition() || argTypes.size() + 1 < m.params.size())
        return false;
    for (std::size_t i = 0; i < argTypes.size(); ++i)
        if (!accepts(passesAs(m, i, true), *argTypes[i])) return false;
    return true;
}

// Whether `a` is at least as specific as `b` in every parameter (expanded:
// in every argument place, the element types included).
bool atLeastAsSpecific(const MethodInfo& a, const MethodInfo& b, bool expanded) {
    const std::size_t n = expanded ? std::max(a.params.size(), b.params.size()) : a.params.size();
    for (std::size_t i = 0; i < n; ++i)
        if (!accepts(passesAs(b, i, expanded), passesAs(a, i, expanded))) return false;
    return true;
}

// The one candidate more specific than every other; an ambiguity error on a
// tie; null for no candidates.
const MethodInfo* mostSpecific(const std::vector<const MethodInfo*>& candidates,
                               bool expanded = false) {
    if (candidates.empty()) return nullptr;
    for (const MethodInfo* c : candidates) {
        bool best = true;
        for (const MethodInfo* other : candidates)
            if (other != c && !(atLeastAsSpecific(*c, *other, expanded) &&
                                !atLeastAsSpecific(*other, *c, expanded)))
                best = false;
        if (best) return c;
    }
    throwError(ErrorKind::AmbiguousMatch);
}

void checkArgTypes(std::span<const HostType* const> argTypes) {
    for (const HostType* t : argTypes)
        if (!t) throwArgumentError(ErrorKind::ArgumentNull, {}, u"types");
}

// Arguments as they pass to a parameter list: widened or zeroed where the
// parameter needs it. Holds a copy only when something changed.
class PassedArgs {
public:
    PassedArgs(const std::vector<ParamInfo>& params, std::span<const Var> args) : view_(args) {
        for (std::size_t i = 0; i < args.size(); ++i) {
            Var passed;
            if (!pass(*params[i].type, args[i], passed)) continue;
            if (copy_.empty()) copy_.assign(args.begin(), args.end());
            copy_[i] = std::move(passed);
            view_ = copy_;
        }
    }
    std::span<const Var> view() const noexcept { return view_; }

private:
    // True when the argument must change on its way in (into `out`).
    static bool pass(const HostType& param, const Var& arg, Var& out) {
        if (arg.isNone()) {
            if (!param.isValueType()) return false;
            out = param.zeroValue();
            return true;
        }
        const HostType& type = *arg.runtimeType();
        if (&type == &param || isAssignableFrom(param, type)) return false;
        const Kind to = param.scalarKind();
        if (!param.isEnum() && to != Kind::None && bindWidens(arg.kind(), to)) {
            out = widen(arg, to);
            return true;
        }
        throwCannotConvert(arg, param);
    }

    std::vector<Var> copy_;
    std::span<const Var> view_;
};

void checkCallable(const MethodInfo& m, const Var& target, std::size_t argCount) {
    if (m.isGenericDefinition() ||
        (m.declaringType && m.declaringType->containsGenericParameters()))
        throwError(ErrorKind::InvalidOperation, core::msg::kLateBound);
    if (argCount != m.params.size()) throwError(ErrorKind::TargetParameterCount);
    if (m.isStatic) return;
    if (target.isNone()) throwError(ErrorKind::Target, core::msg::kNoTarget);
    if (!isInstanceOf(*m.declaringType, target))
        throwError(ErrorKind::Target, core::msg::kWrongTarget);
}

template <class Member>
const Member* findByName(const HostType& type, std::u16string_view name,
                         const std::vector<Member>& (HostType::*list)() const) {
    for (const HostType* t = &type; t; t = t->base())
        for (const Member& m : (t->*list)())
            if (m.name == name && (t == &type || !m.isStatic)) return &m;
    return nullptr;
}

// The platform's checks of an instance field's target, with its texts.
void checkFieldTarget(const FieldInfo& field, const Var& target) {
    if (field.isStatic) return;
    if (target.isNone()) throwError(ErrorKind::Target, core::msg::kNoFieldTarget);
    if (!isInstanceOf(*field.declaringType, target))
        throwArgumentError(ErrorKind::Argument,
                           core::msg::fieldNotOnTarget(field.name, field.declaringType->fullName(),
                                                       target.runtimeType()->fullName()),
                           u"obj");
}

// The platform words the checks of adding a handler apart from those of
// removing one, which go through an ordinary method call.
void checkHandler(const EventInfo& event, const Var& target, const Ref<Delegate>& handler,
                  bool adding) {
    if (!event.isStatic && target.isNone())
        throwError(ErrorKind::Target,
                   adding ? core::msg::kNullHandlerTarget : core::msg::kNoTarget);
    if (!event.isStatic && !isInstanceOf(*event.declaringType, target))
        throwError(ErrorKind::Target, adding ? core::msg::kHandlerTarget : core::msg::kWrongTarget);
    if (!handler || isAssignableFrom(*event.handlerType, handler->hostType())) return;
    if (!adding) throwCannotConvert(Var(handler), *event.handlerType);
    throwError(ErrorKind::Argument, core::msg::handlerCannotConvert(handler->hostType().fullName(),
                                                                    event.handlerType->fullName()));
}

// Delegate variance: the same type, or reference types related by assignment
// (a value-type result or parameter must match exactly).
bool bindsAs(const HostType& to, const HostType& from) {
    return &to == &from || (!to.isValueType() && !from.isValueType() && isAssignableFrom(to, from));
}

void checkSameType(const Delegate& a, const Delegate& b) {
    if (&a.hostType() != &b.hostType())
        throwError(ErrorKind::Argument, core::msg::incompatibleDelegates(a.hostType().fullName(),
                                                                         b.hostType().fullName()));
}

std::mutex& genericMethodsMutex() {
    static std::mutex m;
    return m;
}

}  // namespace

const HostType& constructGeneric(const HostType& definition,
                                 std::span<const HostType* const> arguments) {
    return HostType::construct(definition, arguments);
}

const MethodInfo* findMethod(const HostType& type, std::u16string_view name) {
    const MethodInfo* found = nullptr;
    for (const MethodInfo* m : type.methods()) {
        if (m->name != name) continue;
        if (found) throwError(ErrorKind::AmbiguousMatch);
        found = m;
    }
    return found;
}

const MethodInfo* findMethod(const HostType& type, std::u16string_view name,
                             std::span<const HostType* const> argTypes) {
    checkArgTypes(argTypes);
    std::vector<const MethodInfo*> candidates;
    for (const MethodInfo* m : type.methods())
        if (m->name == name && acceptsAll(*m, argTypes)) candidates.push_back(m);
    return mostSpecific(candidates);
}

const MethodInfo& makeGenericMethod(const MethodInfo& definition,
                                    std::span<const HostType* const> typeArguments) {
    if (!definition.isGenericDefinition())
        throwError(ErrorKind::InvalidOperation, core::msg::kNotGenericMethod);
    if (typeArguments.size() != static_cast<std::size_t>(definition.genericArity))
        throwError(ErrorKind::Argument, core::msg::kIncorrectLength);
    checkArgTypes(typeArguments);

    using Key = std::pair<const MethodInfo*, std::vector<const HostType*>>;
    // Never destroyed: delegates at exit may still point at these methods.
    static auto& interned = *new std::map<Key, std::unique_ptr<MethodInfo>>();
    std::lock_guard lock(genericMethodsMutex());
    auto& slot = interned[Key{&definition, {typeArguments.begin(), typeArguments.end()}}];
    if (!slot) {
        slot = std::make_unique<MethodInfo>(definition);
        for (ParamInfo& p : slot->params) p.type = substituteTypes(p.type, {}, typeArguments);
        slot->returnType = substituteTypes(slot->returnType, {}, typeArguments);
        slot->genericArguments.assign(typeArguments.begin(), typeArguments.end());
        slot->genericDefinition = &definition;
    }
    return *slot;
}

Var invoke(const MethodInfo& method, const Var& target, std::span<const Var> args) {
    checkCallable(method, target, args.size());
    PassedArgs passed(method.params, args);
    // The target as it is: a copy would count the object up and down again.
    if (method.isStatic) return method.invoker->invoke(method, Var(), passed.view());
    return method.invoker->invoke(method, target, passed.view());
}

const HostType* paramArrayElement(const MethodInfo& m) {
    if (m.params.empty() || !m.params.back().isParamArray) return nullptr;
    return m.params.back().type->elementType();
}

const MethodInfo* findExpandedMethod(const HostType& type, std::u16string_view name,
                                     std::span<const HostType* const> argTypes) {
    checkArgTypes(argTypes);
    std::vector<const MethodInfo*> candidates;
    for (const MethodInfo* m : type.methods())
        if (m->name == name && acceptsExpanded(*m, argTypes)) candidates.push_back(m);
    return mostSpecific(candidates, true);
}

bool fillsParamArray(const MethodInfo& m, std::span<const Var> args) {
    if (!paramArrayElement(m)) return false;
    return args.size() != m.params.size() || !isInstanceOf(*m.params.back().type, args.back());
}

Var invokeBound(const MethodInfo& method, const Var& target, std::span<const Var> args) {
    if (!fillsParamArray(method, args)) return invoke(method, target, args);
    const std::size_t fixed = method.params.size() - 1;
    if (args.size() < fixed) throwError(ErrorKind::TargetParameterCount);
    // Each element passes as the element type, widened as an argument is.
    const HostType& element = *paramArrayElement(method);
    const std::span<const Var> rest = args.subspan(fixed);
    const std::vector<ParamInfo> elementParams(rest.size(), ParamInfo{&element, {}, false, {}});
    PassedArgs passed(elementParams, rest);
    Ref<Array> array = Array::make(element, rest.size());
    for (std::size_t i = 0; i < rest.size(); ++i)
        array->set(static_cast<std::int64_t>(i), passed.view()[i]);
    std::vector<Var> bound(args.begin(), args.begin() + static_cast<std::ptrdiff_t>(fixed));
    bound.emplace_back(std::move(array));
    return invoke(method, target, bound);
}

const MethodInfo* findConstructor(const HostType& type, std::span<const HostType* const> argTypes) {
    checkArgTypes(argTypes);
    std::vector<const MethodInfo*> candidates;
    for (const MethodInfo& c : type.constructors())
        if (acceptsAll(c, argTypes)) candidates.push_back(&c);
    return mostSpecific(candidates);
}

const MethodInfo* firstConstructor(const HostType& type) {
    const auto& ctors = type.constructors();
    return ctors.empty() ? nullptr : &ctors.front();
}

Var createInstance(const HostType& type) {
    if (type.containsGenericParameters())
        throwError(ErrorKind::Argument, core::msg::openGenericInstance(type.fullName()));
    for (const MethodInfo& c : type.constructors())
        if (c.params.empty()) return invoke(c, Var(), {});
    if (type.isValueType()) return type.zeroValue();
    throwError(ErrorKind::MissingMethod, core::msg::noDefaultConstructor(type.fullName()));
}

const FieldInfo* findField(const HostType& type, std::u16string_view name) {
    return findByName(type, name, &HostType::fields);
}

Var getField(const FieldInfo& field, const Var& target) {
    checkFieldTarget(field, target);
    return field.access->get(target);
}

void setField(const FieldInfo& field, const Var& target, const Var& value) {
    checkFieldTarget(field, target);
    const Var args[] = {value};
    const std::vector<ParamInfo> params{ParamInfo{field.type, {}, false, {}}};
    PassedArgs passed(params, args);
    field.access->set(target, passed.view()[0]);
}

const EventInfo* findEvent(const HostType& type, std::u16string_view name) {
    return findByName(type, name, &HostType::events);
}

void addEventHandler(const EventInfo& event, const Var& target, const Ref<Delegate>& handler) {
    checkHandler(event, target, handler, true);
    event.access->add(target, Var(handler));
}

void removeEventHandler(const EventInfo& event, const Var& target, const Ref<Delegate>& handler) {
    checkHandler(event, target, handler, false);
    event.access->remove(target, Var(handler));
}

const MethodInfo& delegateSignature(const HostType& delegateType) {
    if (delegateType.isDelegate())
        for (const MethodInfo& m : delegateType.ownMethods())
            if (m.name == u"Invoke") return m;
    throwError(ErrorKind::Argument, core::msg::kNotDelegateType);
}

Ref<Delegate> makeDelegate(const HostType& delegateType, const Var& target,
                           const MethodInfo& method) {
    const MethodInfo& sig = delegateSignature(delegateType);
    // The platform checks the result first, then parameters and target.
    if (!bindsAs(*sig.returnType, *method.returnType))
        throwError(ErrorKind::Argument, core::msg::kReturnIncompatible);
    bool fits = sig.params.size() == method.params.size() && !method.isGenericDefinition() &&
                !method.isConstructor;
    for (std::size_t i = 0; fits && i < sig.params.size(); ++i)
        fits = bindsAs(*method.params[i].type, *sig.params[i].type);
    if (fits && !method.isStatic && !target.isNone())
        fits = isInstanceOf(*method.declaringType, target);
    if (!fits) throwError(ErrorKind::Argument, core::msg::kArgumentsIncompatible);
    // The platform would make a delegate that fails only when called; refuse it here.
    if (!method.isStatic && target.isNone()) throwError(ErrorKind::Argument, core::msg::kNullThis);
    return Delegate::forMethod(delegateType, method.isStatic ? Var() : target, method);
}

Ref<Delegate> combine(const Ref<Delegate>& a, const Ref<Delegate>& b) {
    if (!a) return b;
    if (!b) return a;
    checkSameType(*a, *b);
    std::vector<Delegate::Entry> entries = a->entries();
    entries.insert(entries.end(), b->entries().begin(), b->entries().end());
    return make<Delegate>(a->hostType(), std::move(entries));
}

Ref<Delegate> remove(const Ref<Delegate>& a, const Ref<Delegate>& b) {
    if (!a || !b) return a;
    checkSameType(*a, *b);
    const auto& list = a->entries();
    const auto& gone = b->entries();
    if (gone.size() > list.size()) return a;
    for (std::size_t start = list.size() - gone.size() + 1; start-- > 0;) {
        if (!std::equal(gone.begin(), gone.end(),
                        list.begin() + static_cast<std::ptrdiff_t>(start)))
            continue;
        std::vector<Delegate::Entry> rest(list.begin(),
                                          list.begin() + static_cast<std::ptrdiff_t>(start));
        rest.insert(rest.end(), list.begin() + static_cast<std::ptrdiff_t>(start + gone.size()),
                    list.end());
        if (rest.empty()) return nullptr;
        return make<Delegate>(a->hostType(), std::move(rest));
    }
    return a;
}

Var dynamicInvoke(const Delegate& d, std::span<const Var> args) {
    const MethodInfo& sig = delegateSignature(d.hostType());
    if (args.size() != sig.params.size()) throwError(ErrorKind::TargetParameterCount);
    PassedArgs passed(sig.params, args);
    return d.invoke(passed.view());
}

}  // namespace zoka::reflect
