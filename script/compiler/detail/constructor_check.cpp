/*
 * Judges constructor calls by argument count, not by argument types. Host types are checked
 * against their constructors' parameter lists, script classes against their own function table.
 * checkConstructorCalls applies the script rule to the creations found in the function bodies and
 * member default values of the given classes, which should be compiled by then, since an
 * uncompiled class accepts any count.
 */
#include "script/compiler/detail/constructor_check.h"

#include <algorithm>

#include "script/compiler/detail/compile_error.h"
#include "script/compiler/detail/messages.h"
#include "script/compiler/detail/node_kinds.h"
#include "script/runtime/nodes_call.h"

namespace zoka {
namespace {

// The creations of script classes in a tree, depth first. The walk keeps its
// own stack: trees are as deep as the compiler allows, not as the C++ stack.
template <class F>
void forEachScriptCreation(const ExprRef& root, F&& f) {
    std::vector<const IZLS_Expression*> pending;
    if (root) pending.push_back(root.get());
    while (!pending.empty()) {
        const IZLS_Expression* e = pending.back();
        pending.pop_back();
        if (auto* n = detail::nodeAs<ZLS_Expression_FunctionNew>(e))
            if (auto* cls = dynamic_cast<const ZLS_Type_Class*>(n->type.get())) f(*n, *cls);
        if (const ExprList* children = e->listParam())
            for (const ExprRef& c : *children)
                if (c) pending.push_back(c.get());
    }
}

}  // namespace

bool scriptConstructorTakes(const ZLS_Type_Class& cls, std::size_t count) {
    if (!cls.compiled) return true;
    const SType& stype = cls.stype();
    // The constructor is the function that bears the class's own name. A class without one takes
    // zero arguments.
    const SType::Function* ctor = stype.functions.find(stype.Name);
    return ctor ? ctor->paramNames().size() == count : count == 0;
}

bool hostConstructorTakes(const IZLS_Type& type, std::size_t count) {
    const HostType* host = hostTypeOf(type.type());
    // These cases are accepted without looking at any constructor, a call without arguments among
    // them.
    if (!host || count == 0 || host->isDelegate() || host->isGenericDefinition()) return true;
    for (const MethodInfo& ctor : host->constructors()) {
        const auto required =
            static_cast<std::size_t>(std::count_if(ctor.params.begin(), ctor.params.end(),
                                                   [](const ParamInfo& p) { return !p.optional; }));
        // With three parameters of which one is optional, two or three arguments fit.
        if (count >= required && count <= ctor.params.size()) return true;
    }
    return false;
}

bool checkConstructorCalls(IZLS_Logger& logger, const TokenList& tokens,
                           const std::vector<TypeRef>& classes) {
    bool ok = true;
    const auto check = [&](const ZLS_Expression_FunctionNew& n, const ZLS_Type_Class& cls) {
        if (scriptConstructorTakes(cls, n.listParam()->size())) return;
        // The walk continues after a mismatch, so all of them are logged in one run.
        ok = false;
        logger.Log_Error(
            compileErrorLine(tokens, msg::kNoConstructor, n.tokenBegin(), n.tokenEnd()));
    };
    for (const TypeRef& type : classes) {
        const auto* cls = dynamic_cast<const ZLS_Type_Class*>(type.get());
        if (!cls) continue;
        for (const auto& [_, f] : cls->stype().functions)
            forEachScriptCreation(f.expr_runtime, check);
        for (const auto& [_, m] : cls->stype().members)
            forEachScriptCreation(m.expr_defvalue, check);
    }
    return ok;
}

}  // namespace zoka
