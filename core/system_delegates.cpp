#include "core/system_delegates.h"

#include <array>

#include "core/binder.h"
#include "core/delegate.h"
#include "core/exception.h"
#include "core/number_text.h"

namespace zoka::delegates {
namespace {

const HostType* T0() {
    return &HostType::typeParameter(0);
}

HostType makeDefinition(const char16_t* name, void (*bind)(HostType&)) {
    return HostType(u"System", name, TypeFlags::Delegate | TypeFlags::GenericDefinition, bind, 1);
}

const HostType& over(const HostType& definition, const HostType& element) {
    const HostType* args[] = {&element};
    return HostType::construct(definition, args);
}

// Action`n takes its n type parameters and returns nothing; Func`n takes
// the first n - 1 and returns the last.
HostType* familyMember(const char16_t* stem, int arity, bool returns) {
    const int params = returns ? arity - 1 : arity;
    return new HostType(
        u"System", stem + (u"`" + formatInteger(arity)),
        TypeFlags::Delegate | TypeFlags::GenericDefinition,
        [params, returns](HostType& t) {
            std::vector<const HostType*> types;
            for (int i = 0; i < params; ++i) types.push_back(&HostType::typeParameter(i));
            bindDelegateInvoke(t, returns ? HostType::typeParameter(params) : types::voidType(),
                               std::move(types));
        },
        arity);
}

template <std::size_t N>
const HostType& member(const std::array<const HostType*, N>& family, int arity) {
    if (arity < 1 || static_cast<std::size_t>(arity) > N) throwError(ErrorKind::ArgumentOutOfRange);
    return *family[static_cast<std::size_t>(arity - 1)];
}

}  // namespace

const HostType& predicateDefinition() {
    static const HostType type = makeDefinition(u"Predicate`1", [](HostType& t) {
        bindDelegateInvoke(t, *types::scalar(Kind::Bool), {T0()});
    });
    return type;
}

const HostType& comparisonDefinition() {
    static const HostType type = makeDefinition(u"Comparison`1", [](HostType& t) {
        bindDelegateInvoke(t, *types::scalar(Kind::Int32), {T0(), T0()});
    });
    return type;
}

const HostType& actionDefinition() {
    return actionDefinition(1);
}

const HostType& predicateOf(const HostType& e) {
    return over(predicateDefinition(), e);
}
const HostType& comparisonOf(const HostType& e) {
    return over(comparisonDefinition(), e);
}
const HostType& actionOf(const HostType& e) {
    return over(actionDefinition(), e);
}

const HostType& plainAction() {
    static const HostType type(u"System", u"Action", TypeFlags::Delegate,
                               [](HostType& t) { bindDelegateInvoke(t, types::voidType(), {}); });
    return type;
}

// Never destroyed, as every descriptor: objects at exit may still use them.
const HostType& actionDefinition(int arity) {
    static const std::array<const HostType*, kMaxActionArity> family = {
        familyMember(u"Action", 1, false), familyMember(u"Action", 2, false),
        familyMember(u"Action", 3, false)};
    return member(family, arity);
}

const HostType& funcDefinition(int arity) {
    static const std::array<const HostType*, kMaxFuncArity> family = {
        familyMember(u"Func", 1, true), familyMember(u"Func", 2, true),
        familyMember(u"Func", 3, true), familyMember(u"Func", 4, true)};
    return member(family, arity);
}

}  // namespace zoka::delegates
