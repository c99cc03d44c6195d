#pragma once
// Constant folding: operators over constant leaves become constant leaves,
// and a conditional with a constant condition becomes its chosen branch.
// The tree is rewritten in place, children first, so nested constants fold
// from the leaves up ((1 + 2) * 3 becomes 9; true ? a : b becomes a).
//
// A folded constant takes the start of its first operand's range and the
// end of its second's. An error of a constant operation (a division by zero)
// passes out; the tree may then be partly rewritten, each rewrite keeping
// its meaning.

#include "script/runtime/interfaces.h"

namespace zoka {

// The rewritten tree; none for none.
ExprRef optimizeTree(const ExprRef& value, IZLS_Environment& env);

}  // namespace zoka
