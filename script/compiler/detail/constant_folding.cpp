/*
 * Rewrites an expression tree from the leaves up, putting each result back into the slot its node
 * came from. OptimizeDepth sets the order and OptimizeSingle handles one node, looking no deeper
 * than its direct children because those are already done. Values come from the node's own
 * ComputeValue, run with one content that optimizeTree makes for the whole walk.
 */
#include "script/compiler/detail/constant_folding.h"

#include <vector>

#include "script/compiler/detail/node_kinds.h"
#include "script/runtime/constants.h"
#include "script/runtime/content.h"
#include "script/runtime/expression.h"
#include "script/runtime/nodes_operator.h"

namespace zoka {
namespace {

// A kind listed here is evaluated during compilation as soon as both children are constants, so
// its result must depend on nothing else.
bool isTwoOperandNode(const IZLS_Expression& e) {
    switch (detail::nodeKind(e)) {
        case detail::NodeKind::Math2Value:
        case detail::NodeKind::Math2ValueAndOr:
        case detail::NodeKind::Math2ValueLogic:
            return true;
        default:
            return false;
    }
}

ExprRef OptimizeSingle(const ExprRef& expr, ZLS_Content& content) {
    auto* node = dynamic_cast<ZLS_Expression*>(expr.get());
    if (!node) return expr;
    const auto* left = dynamic_cast<const IZLS_Value*>(node->child(0));
    if (isTwoOperandNode(*node) && left && dynamic_cast<const IZLS_Value*>(node->child(1))) {
        const ValueRef r = node->ComputeValue(content);
        // No result means the operation stays in the tree unchanged.
        if (!r) return expr;
        Ref<IZLS_Value> leaf = r->type == boolHandle()
                                   ? Ref<IZLS_Value>(ZLS_Value_Value::of<bool>(r->value.asBool()))
                                   : content.environment().GetType(r->type)->MakeValue(r->value);
        const IZLS_Expression& right = *node->child(1);
        leaf->setTokenBegin(left->tokenBegin());
        leaf->setLineBegin(left->lineBegin());
        leaf->setTokenEnd(right.tokenEnd());
        leaf->setLineEnd(right.lineEnd());
        return leaf;
    }
    // Child 0 is the condition, child 1 the branch for true and child 2 the branch for false.
    if (detail::nodeKind(*node) == detail::NodeKind::Math3Value && left &&
        left->type() == boolHandle() && node->children().size() == 3)
        return node->children()[left->value().asBool() ? 1 : 2];
    return expr;
}

// Post-order: the children of a node are rewritten before the node. The walk
// keeps its own stack, so a deep tree cannot exhaust the C++ stack.
ExprRef OptimizeDepth(const ExprRef& root, ZLS_Content& content) {
    struct Frame {
        ExprRef* slot;
        bool childrenDone;
    };
    ExprRef result = root;
    std::vector<Frame> stack{{&result, false}};
    while (!stack.empty()) {
        Frame& top = stack.back();
        auto* node = dynamic_cast<ZLS_Expression*>(top.slot->get());
        if (!top.childrenDone && node && node->listParam()) {
            // The flag must be set before the pushes: push_back may move the frames, after which
            // `top` is no longer valid.
            top.childrenDone = true;
            // Pushed last to first, so they are rewritten first to last.
            ExprList& children = node->children();
            for (auto child = children.rbegin(); child != children.rend(); ++child)
                if (*child) stack.push_back({&*child, false});
            continue;
        }
        // The slot is copied out because pop_back destroys the frame. It points into the parent's
        // child list, which stays in place since the parent is rewritten later.
        ExprRef* slot = top.slot;
        stack.pop_back();
        *slot = OptimizeSingle(*slot, content);
    }
    return result;
}

}  // namespace

ExprRef optimizeTree(const ExprRef& value, IZLS_Environment& env) {
    if (!value) return nullptr;
    const auto content = make<ZLS_Content>(Ref<IZLS_Environment>(&env));
    return OptimizeDepth(value, *content);
}

}  // namespace zoka
