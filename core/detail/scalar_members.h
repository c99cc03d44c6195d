#pragma once
// The members scripts call on the platform's scalar types: ToString with and
// without a format, Parse, CompareTo, Equals, the constants (NaN, Epsilon,
// TrueString ...) and the static tests of Char and of the floating types.
// The scalar descriptors (builtin_types.cpp) bind them in their block.

#include "core/binder.h"

namespace zoka {

void bindScalarMembers(Kind kind, TypeBuilder<Object>& b);

}  // namespace zoka
