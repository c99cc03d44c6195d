/*
 * Runs, compares and garbage-traces delegates, and gives delegate types their bound Invoke method.
 * An entry calls either its callable or its host method's invoker, and equality and hashing rest
 * on the delegate type and the entry list. Only the constructor and clearRefs write that list, so
 * adding or removing a handler assigns a new value to the slot and leaves the old delegate as it
 * was.
 */
#include "core/delegate.h"

#include "core/binder.h"
#include "core/reflection.h"

namespace zoka {

// An entry with a callable never equals one with a method. Two callables match when they are the
// same object or when equals says so.
bool Delegate::Entry::operator==(const Entry& o) const noexcept {
    if (callable || o.callable)
        return callable && o.callable && (callable == o.callable || callable->equals(*o.callable));
    if (method != o.method) return false;
    // Object receivers compare by identity, so the same method on two distinct but equal objects
    // gives different entries; other receivers compare by value.
    if (target.isObject() || o.target.isObject()) return target.object() == o.target.object();
    return reflect::valueEquals(target, o.target);
}

Delegate::Delegate(const HostType& type, std::vector<Entry> entries)
    : type_(&type), entries_(std::move(entries)) {}

Ref<Delegate> Delegate::forMethod(const HostType& type, Var target, const MethodInfo& method) {
    return make<Delegate>(type, std::vector<Entry>{Entry{std::move(target), &method, {}}});
}

Ref<Delegate> Delegate::forCallable(const HostType& type, Ref<Callable> callable) {
    return make<Delegate>(type, std::vector<Entry>{Entry{{}, nullptr, std::move(callable)}});
}

Var Delegate::invoke(std::span<const Var> args) const {
    // Hold the list: a handler may replace the delegate that runs it.
    Ref<const Delegate> self(this);
    // Stays a default Var when the list is empty. An exception from an entry leaves the loop, so
    // later entries do not run.
    Var result;
    for (const Entry& e : entries_)
        result = e.callable ? e.callable->call(args)
                            : e.method->invoker->invoke(*e.method, e.target, args);
    return result;
}

bool Delegate::equals(const Object& other) const {
    const auto* d = dynamic_cast<const Delegate*>(&other);
    return d && d->type_ == type_ && d->entries_ == entries_;
}

std::size_t Delegate::hashCode() const {
    // Equal delegates share type and entry count, so they hash alike; the entries themselves are
    // not hashed, so lists of equal length collide.
    return std::hash<const void*>{}(type_) ^ entries_.size();
}

void Delegate::visitRefs(RefVisitor& v) const {
    for (const Entry& e : entries_) {
        if (e.target.isObject()) v.visit(e.target.ref());
        if (e.callable) v.visit(Ref<Object>(e.callable));
    }
}

void Delegate::clearRefs() {
    // The member is emptied before the old entries are destroyed at scope end, so code run by
    // releasing them finds an empty list, not a half-destroyed one.
    const auto gone = std::exchange(entries_, {});
}

namespace {

class InvokeThunk final : public Invoker {
public:
    Var invoke(const MethodInfo&, const Var& self, std::span<const Var> args) const override {
        return FromVar<const Delegate&>::get(self).invoke(args);
    }
};

}  // namespace

void bindDelegateInvoke(HostType& delegateType, const HostType& result,
                        std::vector<const HostType*> params) {
    MethodInfo m;
    m.name = u"Invoke";
    // Only the addresses of the result and parameter types are kept, so those types must outlive
    // the delegate type.
    m.returnType = &result;
    for (const HostType* p : params) m.params.push_back(ParamInfo{p, {}, false, {}});
    m.invoker = std::make_shared<InvokeThunk>();
    delegateType.addMethod(std::move(m));
}

void addHandler(Ref<Delegate>& slot, const Var& handler) {
    slot = reflect::combine(slot, Ref<Delegate>(FromVar<Delegate*>::get(handler)));
}

void removeHandler(Ref<Delegate>& slot, const Var& handler) {
    slot = reflect::remove(slot, Ref<Delegate>(FromVar<Delegate*>::get(handler)));
}

}  // namespace zoka
