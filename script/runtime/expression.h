#pragma once
// The shape every expression node shares: a source range (first and last
// token index and their lines) and, for nodes that take them, a child list.
// A failure leaves the nodes it passes on the content's debug stack: each
// node runs `unwound` as the failure leaves it, and nothing on a normal run.

#include "script/runtime/content.h"
#include "script/runtime/interfaces.h"

namespace zoka {

class ZLS_Expression : public IZLS_Expression {
public:
    // `withChildren`: whether the node has a child list (empty at first).
    ZLS_Expression(std::int32_t tbegin, std::int32_t tend, std::int32_t lbegin, std::int32_t lend,
                   bool withChildren)
        : tokenBegin_(tbegin),
          tokenEnd_(tend),
          lineBegin_(lbegin),
          lineEnd_(lend),
          hasChildren_(withChildren) {}

    const ExprList* listParam() const override { return hasChildren_ ? &children_ : nullptr; }
    // The child list, for the compiler that fills it.
    ExprList& children() { return children_; }
    // Child i, or none for an empty slot or a missing child.
    IZLS_Expression* child(std::size_t i) const noexcept {
        return i < children_.size() ? children_[i].get() : nullptr;
    }

    std::int32_t tokenBegin() const override { return tokenBegin_; }
    std::int32_t tokenEnd() const override { return tokenEnd_; }
    std::int32_t lineBegin() const override { return lineBegin_; }
    std::int32_t lineEnd() const override { return lineEnd_; }
    void setRange(std::int32_t tbegin, std::int32_t tend, std::int32_t lbegin, std::int32_t lend) {
        tokenBegin_ = tbegin, tokenEnd_ = tend, lineBegin_ = lbegin, lineEnd_ = lend;
    }

    void visitRefs(RefVisitor& v) const override;

    // Leaves the node on the debug stack of `content`, as a failure leaves it.
    [[gnu::cold]] void unwound(ZLS_Content& content) const { content.Unwound(*this, &children_); }

protected:
    ExprList children_;

private:
    std::int32_t tokenBegin_;
    std::int32_t tokenEnd_;
    std::int32_t lineBegin_;
    std::int32_t lineEnd_;
    bool hasChildren_;
};

// The failure of evaluateRequired.
[[noreturn, gnu::cold]] void throwNoValue(std::u16string_view what);

// Evaluates `expr` and insists on a record (`what` names the place for the
// error text). Inline: most nodes evaluate their operands through it.
inline ValueRef evaluateRequired(IZLS_Expression& expr, ZLS_Content& content,
                                 std::u16string_view what) {
    ValueRef r = expr.ComputeValue(content);
    if (!r) throwNoValue(what);
    return r;
}

}  // namespace zoka
