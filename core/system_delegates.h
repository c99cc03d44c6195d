#pragma once
// The platform's generic delegate types that collection members take:
// Predicate<T> (bool (T)), Comparison<T> (int (T, T)) and Action<T>
// (void (T)). Script lambdas become delegates of their constructed types.

#include "core/host_type.h"

namespace zoka::delegates {

const HostType& predicateDefinition();
const HostType& comparisonDefinition();
const HostType& actionDefinition();

// The definition over `element`.
const HostType& predicateOf(const HostType& element);
const HostType& comparisonOf(const HostType& element);
const HostType& actionOf(const HostType& element);

}  // namespace zoka::delegates
