#pragma once
// Flow control. The engine has no jumps: break, continue and return leave
// a block code on the content (ZLS_Content::flow), which blocks pass upward
// and loops take (1 goes on, 2 ends the loop, 3 and more end it and its
// result is the body's). Exceptions are host exceptions, caught by the
// try node.
//
// A body or part that is a lone definition runs in a scope of its own, so
// that its name ends with it.

#include "script/runtime/detail/integer_pass.h"
#include "script/runtime/nodes_block.h"

namespace zoka {

// The flow nodes' base: the common node shape, with a child list unless said
// otherwise.
class ZLS_FlowNode : public ZLS_Expression {
public:
    ZLS_FlowNode(std::int32_t tbegin, std::int32_t tend, std::int32_t lbegin, std::int32_t lend,
                 bool withChildren = true)
        : ZLS_Expression(tbegin, tend, lbegin, lend, withChildren) {}
};

// Children: [0] the thrown expression.
class ZLS_Expression_Throw final : public ZLS_FlowNode {
public:
    using ZLS_FlowNode::ZLS_FlowNode;
    ValueRef ComputeValue(ZLS_Content& content) override;
    std::u16string ToString() const override { return u"throw|"; }
};

// No child list.
class ZLS_Expression_LoopBreak final : public ZLS_FlowNode {
public:
    ZLS_Expression_LoopBreak(std::int32_t tbegin, std::int32_t tend, std::int32_t lbegin,
                             std::int32_t lend)
        : ZLS_FlowNode(tbegin, tend, lbegin, lend, false) {}
    ValueRef ComputeValue(ZLS_Content& content) override;
    std::u16string ToString() const override { return u"break;"; }
};

// No child list.
class ZLS_Expression_LoopContinue final : public ZLS_FlowNode {
public:
    ZLS_Expression_LoopContinue(std::int32_t tbegin, std::int32_t tend, std::int32_t lbegin,
                                std::int32_t lend)
        : ZLS_FlowNode(tbegin, tend, lbegin, lend, false) {}
    ValueRef ComputeValue(ZLS_Content& content) override;
    std::u16string ToString() const override { return u"continue;"; }
};

// Children: optional [0] the returned expression (may be an empty slot).
class ZLS_Expression_LoopReturn final : public ZLS_FlowNode {
public:
    using ZLS_FlowNode::ZLS_FlowNode;
    ValueRef ComputeValue(ZLS_Content& content) override;
    std::u16string ToString() const override { return u"return|"; }
};

// Children: [0] condition, [1] then-part (may be empty), optional [2] else-part.
class ZLS_Expression_LoopIf final : public ZLS_FlowNode {
public:
    using ZLS_FlowNode::ZLS_FlowNode;
    ValueRef ComputeValue(ZLS_Content& content) override;
    std::u16string ToString() const override { return u"If|"; }
};

// Children: [0] condition, [1] body (may be empty).
class ZLS_Expression_LoopWhile final : public ZLS_FlowNode {
public:
    using ZLS_FlowNode::ZLS_FlowNode;
    ValueRef ComputeValue(ZLS_Content& content) override;
    std::u16string ToString() const override { return u"While|"; }

private:
    IntegerTypes integers_;  // whether its counter may be read in place
};

// Children: [0] body (may be empty), [1] condition.
class ZLS_Expression_LoopDowhile final : public ZLS_FlowNode {
public:
    using ZLS_FlowNode::ZLS_FlowNode;
    ValueRef ComputeValue(ZLS_Content& content) override;
    std::u16string ToString() const override { return u"Do{}While|"; }

private:
    IntegerTypes integers_;  // whether its counter may be read in place
};

// Children: [0] initialiser, [1] condition, [2] step, [3] body; each may be
// empty (no condition runs until a break or return).
class ZLS_Expression_LoopFor final : public ZLS_FlowNode {
public:
    using ZLS_FlowNode::ZLS_FlowNode;
    ValueRef ComputeValue(ZLS_Content& content) override;
    std::u16string ToString() const override { return u"For|"; }

private:
    IntegerTypes integers_;  // whether its counter may be read in place
};

// Children: [0] the loop variable's definition, [1] the collection, [2] body
// (may be empty). The variable is one record, updated in place each step.
class ZLS_Expression_LoopForEach final : public ZLS_FlowNode {
public:
    using ZLS_FlowNode::ZLS_FlowNode;
    ValueRef ComputeValue(ZLS_Content& content) override;
    std::u16string ToString() const override { return u"ForEach|"; }

private:
    IntegerTypes integers_;  // whether an integer update body may be bound
};

// Children: [0] the protected body, then per catch clause the definition of
// the catch variable and the catch body. A clause catches the host type of
// its variable's declared type and every kind derived from it; only host
// exceptions are caught, anything else passes.
class ZLS_Expression_LoopTry final : public ZLS_FlowNode {
public:
    using ZLS_FlowNode::ZLS_FlowNode;
    ValueRef ComputeValue(ZLS_Content& content) override;
    std::u16string ToString() const override { return u"Try|"; }
};

}  // namespace zoka
