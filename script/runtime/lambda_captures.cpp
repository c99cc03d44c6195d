/*
 * Gathers the names a lambda body mentions by walking its expression tree depth first. namesOf
 * starts the walk, the collector sorts each node's name into used or defined, and uses and defines
 * then search those lists. The two lists are independent: for `int x = 1; x = y`, x lands in both
 * and y only in used.
 */
#include "script/runtime/lambda_captures.h"

#include <algorithm>

#include "script/runtime/nodes_block.h"
#include "script/runtime/nodes_call.h"
#include "script/runtime/nodes_operator.h"

namespace zoka {

namespace {

void addOnce(std::vector<Ident>& names, Ident name) {
    // Repeats are expected, as an AssignPart reports the expression it stands for, which its
    // wrapper holds too. First-seen order is kept.
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

// Walks the tree through the references each node reports, so a node kind
// that holds a child outside its child list is walked too.
class NameCollector final : public RefVisitor {
public:
    explicit NameCollector(LambdaNames& names) : names_(names) {}

    void visit(const Ref<Object>& ref) override {
        // The cast gives null for an empty reference or an object that is no expression, so both
        // are skipped.
        if (const auto* node = dynamic_cast<const IZLS_Expression*>(ref.get())) collect(*node);
    }

    void collect(const IZLS_Expression& node) {
        if (const auto* get = dynamic_cast<const ZLS_Expression_GetValue*>(&node))
            addOnce(names_.used, get->value_name);
        else if (const auto* set = dynamic_cast<const ZLS_Expression_SetValue*>(&node))
            addOnce(names_.used, set->value_name);
        else if (const auto* step = dynamic_cast<const ZLS_Expression_SelfOp*>(&node))
            addOnce(names_.used, step->value_name);
        else if (const auto* call = dynamic_cast<const ZLS_Expression_Function*>(&node))
            addOnce(names_.used, call->funcname);
        else if (const auto* def = dynamic_cast<const ZLS_Expression_Define*>(&node))
            addOnce(names_.defined, def->value_name);
        // Runs for matched nodes too: in `x = y`, x is added first, then the descent finds y.
        node.visitRefs(*this);
    }

private:
    LambdaNames& names_;
};

}  // namespace

bool LambdaNames::uses(Ident name) const noexcept {
    return std::find(used.begin(), used.end(), name) != used.end();
}

bool LambdaNames::defines(Ident name) const noexcept {
    return std::find(defined.begin(), defined.end(), name) != defined.end();
}

LambdaNames namesOf(const IZLS_Expression* body) {
    LambdaNames names;
    if (body) NameCollector(names).collect(*body);
    return names;
}

}  // namespace zoka
