#include "core/system_delegates.h"

#include "core/binder.h"
#include "core/delegate.h"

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
    static const HostType type = makeDefinition(
        u"Action`1", [](HostType& t) { bindDelegateInvoke(t, types::voidType(), {T0()}); });
    return type;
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

}  // namespace zoka::delegates
