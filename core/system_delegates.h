#pragma once
// The platform's delegate types: Predicate<T> (bool (T)), Comparison<T>
// (int (T, T)) and Action<T> (void (T)), which collection members take, and
// Action (void ()), Action<T1, T2>, Action<T1, T2, T3> and Func<...> (the
// result is the last type argument) for scripts that keep delegates in
// their own variables and collections. Script lambdas become delegates of
// their constructed types.

#include "core/host_type.h"

namespace zoka::delegates {

const HostType& predicateDefinition();
const HostType& comparisonDefinition();
const HostType& actionDefinition();

// The definition over `element`.
const HostType& predicateOf(const HostType& element);
const HostType& comparisonOf(const HostType& element);
const HostType& actionOf(const HostType& element);

// Action, without type parameters.
const HostType& plainAction();
// Action`1 to Action`3 and Func`1 to Func`4 by their number of type
// parameters (Action`1 is actionDefinition()).
inline constexpr int kMaxActionArity = 3;
inline constexpr int kMaxFuncArity = 4;
const HostType& actionDefinition(int arity);
const HostType& funcDefinition(int arity);

}  // namespace zoka::delegates
