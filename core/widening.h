#pragma once
// The platform's implicit numeric conversions (the widenings): the one table
// that overload resolution and argument passing consult.

#include "core/var.h"

namespace zoka {

// Whether a value of kind `from` converts implicitly to kind `to` (the same
// kind included). Only numeric kinds and char take part.
bool widens(Kind from, Kind to) noexcept;

// `v` widened to kind `to`; the caller has checked widens(v.kind(), to).
Var widen(const Var& v, Kind to) noexcept;

}  // namespace zoka
