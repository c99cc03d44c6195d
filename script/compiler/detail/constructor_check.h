#pragma once
// Whether a creation's arguments fit a constructor, by their number (their
// types are only known when the creation runs). A creation whose arguments
// fit no constructor is a compile error, never a call that ignores them.
//
// A script class is complete only when its file is compiled, so in a project
// its creations are checked after every file (checkConstructorCalls); a host
// type is checked where the creation is compiled.

#include <cstddef>
#include <string_view>
#include <vector>

#include "script/runtime/class_type.h"

namespace zoka {

// A class not compiled yet takes anything: it is checked later.
bool scriptConstructorTakes(const ZLS_Type_Class& cls, std::size_t count);
// A host type whose constructors are not known (no host type, a delegate, an
// open generic) takes anything; no arguments always fit.
bool hostConstructorTakes(const IZLS_Type& type, std::size_t count);

// Logs, in the error form over `tokens`, each creation of a script class in
// the function bodies and member initialisers of `classes` whose arguments
// fit no constructor; answers whether there was none.
bool checkConstructorCalls(IZLS_Logger& logger, const TokenList& tokens,
                           const std::vector<TypeRef>& classes);

}  // namespace zoka
