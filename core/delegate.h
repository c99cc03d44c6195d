#pragma once
// Delegates: a delegate object has its delegate type and an invocation list.
// Each entry is either a bound host method (target + method) or a script
// callable. Combination, removal and invocation follow the platform: the list
// runs in order and the last entry's result is the delegate's result.

#include <span>
#include <vector>

#include "core/host_type.h"

namespace zoka {

// Something a delegate can call that is not a host method: script methods and
// lambdas become callables (the script runtime implements this).
class Callable : public Object {
public:
    virtual Var call(std::span<const Var> args) const = 0;
};

class Delegate final : public Object {
public:
    struct Entry {
        Var target;  // the receiver of a bound instance method; none otherwise
        const MethodInfo* method = nullptr;
        Ref<Callable> callable;  // set instead of `method`

        bool operator==(const Entry& o) const noexcept;
    };

    Delegate(const HostType& type, std::vector<Entry> entries);

    const HostType& hostType() const override { return *type_; }
    static const HostType& staticType() { return types::delegateBase(); }

    // A delegate of `type` with one entry.
    static Ref<Delegate> forMethod(const HostType& type, Var target, const MethodInfo& method);
    static Ref<Delegate> forCallable(const HostType& type, Ref<Callable> callable);

    const std::vector<Entry>& entries() const noexcept { return entries_; }
    // Runs every entry in order with `args` (already of the signature's
    // types) and returns the last result.
    Var invoke(std::span<const Var> args) const;

    // Two delegates are equal when they have the same type and entries.
    bool equals(const Object& other) const override;
    std::size_t hashCode() const override;
    void visitRefs(RefVisitor& v) const override;
    void clearRefs() override;

private:
    const HostType* type_;
    std::vector<Entry> entries_;
};

// Describes a delegate type: binds its "Invoke" method with the given result
// and parameter types (type parameters allowed, for generic delegate types).
// For use inside a binding block of a delegate type.
void bindDelegateInvoke(HostType& delegateType, const HostType& result,
                        std::vector<const HostType*> params);

}  // namespace zoka
