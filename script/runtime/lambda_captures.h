#pragma once
// What a lambda keeps of the content it is made in: the variables its body
// names, and the calling instance only when one of its names may reach it (a
// member, a function of the class, "this" or "base"). Keeping the whole
// content would make every lambda stored on its own instance a cycle.

#include <span>
#include <vector>

#include "script/runtime/ident.h"

namespace zoka {

class IZLS_Expression;

struct LambdaNames {
    // Read, written, stepped or called by bare name, nested lambdas included.
    std::vector<Ident> used;
    // The body's own definitions (locals, loop and catch variables).
    std::vector<Ident> defined;

    bool uses(Ident name) const noexcept;
    bool defines(Ident name) const noexcept;
};

// The names of `body` and every node below it; none for no body.
LambdaNames namesOf(const IZLS_Expression* body);

}  // namespace zoka
