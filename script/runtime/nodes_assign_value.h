#pragma once
// An assignment used as the value of another expression: a = b = 5,
// if ((x = F()) != 0), trace(o.m = 2). The assignment nodes yield no record,
// and as statements they keep doing so; where the compiler finds one as an
// operand it wraps it in this node, which runs the assignment unchanged and
// then reads the target back, so the value is the one stored, after the
// conversion to the target's type.
//
// A member or indexer target has an object (and a key) that must be
// evaluated once, as C# evaluates them. The wrapper evaluates them itself and
// hands them to the assignment and to the read through part nodes that stand
// where the assignment had those expressions; so the write goes through the
// very node the statement form uses, with its surfaces, conversions and error
// texts, and the read is the plain read of the same place.

#include "script/runtime/expression.h"

namespace zoka {

// Children: [0] the target's object expression or an empty slot, [1] its key
// expression or an empty slot, [2] the assignment, [3] the read of the target.
class ZLS_Expression_AssignValue final : public ZLS_Expression {
public:
    ZLS_Expression_AssignValue(std::int32_t tbegin, std::int32_t tend, std::int32_t lbegin,
                               std::int32_t lend)
        : ZLS_Expression(tbegin, tend, lbegin, lend, true) {}

    // `assignment` as a value. It is a node the compiler built to write
    // `target` (a SetValue, MemberSetValue, StaticSetValue or IndexSetValue
    // for a variable, member, static member or indexer read, or a
    // SelfOpWithValue over one of them); both are rewired to take the
    // target's object and key from the wrapper. Another shape is refused as
    // an argument error.
    static Ref<ZLS_Expression_AssignValue> Wrap(const ExprRef& assignment, const ExprRef& target);

    ValueRef ComputeValue(ZLS_Content& content) override;
    std::u16string ToString() const override { return u"AssignValue|"; }
};

// The object (`index` 0) or key (1) of an assignment in progress of its
// wrapper `owner`. The wrapper keeps what it evaluated on a stack of the
// evaluating thread while the assignment and the read run, since the
// assigned value may evaluate the same wrapper again, and trees may run on
// several threads. The part's text is the text of the expression it stands
// for, so errors read as in the statement form.
class ZLS_Expression_AssignPart final : public ZLS_Expression {
public:
    ZLS_Expression_AssignPart(const ZLS_Expression_AssignValue& owner, std::size_t index,
                              ExprRef original);

    ValueRef ComputeValue(ZLS_Content& content) override;
    std::u16string ToString() const override { return original_->ToString(); }
    void visitRefs(RefVisitor& v) const override;

    // The expression the wrapper evaluates in its place.
    const IZLS_Expression& original() const noexcept { return *original_; }

private:
    // Compared only: the part does not own its wrapper.
    const ZLS_Expression_AssignValue* owner_;
    std::size_t index_;
    ExprRef original_;
};

}  // namespace zoka
