#pragma once
// The operator nodes: two-operand arithmetic, short-circuit and/or,
// comparisons, the conditional operator, logical not, unary minus, stepping
// a variable, compound assignment, the type test `is`, and casts and `as`.
//
// The nodes hold no arithmetic of their own: every computation, comparison
// and conversion is asked of the script type of the left or only operand.
// Only bool equality, comparisons with a typeless side, and the bool
// conditions of and/or, not and the conditional operator are decided here.
// Each node keeps the script type of the handle it last met (TypeCache), so
// a loop does not look its operand types up on every pass.

#include "script/runtime/node_support.h"
#include "script/runtime/update_target.h"

namespace zoka {

// `value` unboxed as a truth value: none fails as a null object, a value of
// another kind as an invalid cast (never read as the wrong C++ type).
bool unboxBool(const Var& value);

// A value that `type` computed for a record of `handle` (a step, a compound
// assignment), converted back to `handle` by the same type. A numeric record
// keeps its own kind: where the conversion cannot make one, a number fails as
// an overflow and anything else as an invalid cast, instead of a value of the
// wrong kind being stored.
Var convertBack(ZLS_Content& content, IZLS_Type& type, const Var& value, const ZLType* handle);

// a op b for op '+', '-', '*', '/', '%'; children: [0] left, [1] right.
class ZLS_Expression_Math2Value final : public ZLS_Expression {
public:
    ZLS_Expression_Math2Value(std::int32_t tbegin, std::int32_t tend, std::int32_t lbegin,
                              std::int32_t lend)
        : ZLS_Expression(tbegin, tend, lbegin, lend, true) {}

    ValueRef ComputeValue(ZLS_Content& content) override;
    std::u16string ToString() const override;

    char16_t mathop = u'+';

private:
    TypeCache leftType_;
};

// a && b ('&') and a || b ('|'); the right side is evaluated only when the
// left does not decide. Children: [0] left, [1] right.
class ZLS_Expression_Math2ValueAndOr final : public ZLS_Expression {
public:
    ZLS_Expression_Math2ValueAndOr(std::int32_t tbegin, std::int32_t tend, std::int32_t lbegin,
                                   std::int32_t lend)
        : ZLS_Expression(tbegin, tend, lbegin, lend, true) {}

    ValueRef ComputeValue(ZLS_Content& content) override;
    std::u16string ToString() const override;

    char16_t mathop = u'&';
};

// a < b and the other comparisons; children: [0] left, [1] right.
class ZLS_Expression_Math2ValueLogic final : public ZLS_Expression {
public:
    ZLS_Expression_Math2ValueLogic(std::int32_t tbegin, std::int32_t tend, std::int32_t lbegin,
                                   std::int32_t lend)
        : ZLS_Expression(tbegin, tend, lbegin, lend, true) {}

    ValueRef ComputeValue(ZLS_Content& content) override;
    std::u16string ToString() const override;

    logictoken mathop = logictoken::equal;

private:
    TypeCache leftType_;
};

// c ? x : y; children: [0] condition, [1] value when true, [2] when false.
class ZLS_Expression_Math3Value final : public ZLS_Expression {
public:
    ZLS_Expression_Math3Value(std::int32_t tbegin, std::int32_t tend, std::int32_t lbegin,
                              std::int32_t lend)
        : ZLS_Expression(tbegin, tend, lbegin, lend, true) {}

    ValueRef ComputeValue(ZLS_Content& content) override;
    std::u16string ToString() const override { return u"Math3Value|a?b:c"; }
};

// !a; children: [0] the operand.
class ZLS_Expression_NegativeLogic final : public ZLS_Expression {
public:
    ZLS_Expression_NegativeLogic(std::int32_t tbegin, std::int32_t tend, std::int32_t lbegin,
                                 std::int32_t lend)
        : ZLS_Expression(tbegin, tend, lbegin, lend, true) {}

    ValueRef ComputeValue(ZLS_Content& content) override;
    std::u16string ToString() const override { return u"(!)|"; }
};

// -a, computed as a * -1 by the operand's type; children: [0] the operand.
class ZLS_Expression_NegativeValue final : public ZLS_Expression {
public:
    ZLS_Expression_NegativeValue(std::int32_t tbegin, std::int32_t tend, std::int32_t lbegin,
                                 std::int32_t lend)
        : ZLS_Expression(tbegin, tend, lbegin, lend, true) {}

    ValueRef ComputeValue(ZLS_Content& content) override;
    std::u16string ToString() const override { return u"(-)|"; }

private:
    TypeCache operandType_;
};

// name++ ('+') and name-- ('-'); no child list. The new value is converted
// back to the variable's type, so a byte stays a byte (a step out of the
// type's range fails as an overflow). As a postfix operator does, the node
// yields the value before the step.
class ZLS_Expression_SelfOp final : public ZLS_Expression {
public:
    ZLS_Expression_SelfOp(std::int32_t tbegin, std::int32_t tend, std::int32_t lbegin,
                          std::int32_t lend)
        : ZLS_Expression(tbegin, tend, lbegin, lend, false) {}

    ValueRef ComputeValue(ZLS_Content& content) override;
    std::u16string ToString() const override;

    Ident value_name;
    char16_t mathop = u'+';

private:
    TypeCache variableType_;
};

// target op= value for op '+', '-', '*', '/', '%'; children: [0] the target
// (a variable, member, static member or indexer read), [1] the value. The
// target's object and key are evaluated once and the new value, converted
// back to the target's type, is written where it was read. It yields no
// record.
class ZLS_Expression_SelfOpWithValue final : public ZLS_Expression {
public:
    ZLS_Expression_SelfOpWithValue(std::int32_t tbegin, std::int32_t tend, std::int32_t lbegin,
                                   std::int32_t lend)
        : ZLS_Expression(tbegin, tend, lbegin, lend, true) {}

    ValueRef ComputeValue(ZLS_Content& content) override;
    std::u16string ToString() const override;

    char16_t mathop = u'+';

private:
    // The target child as a place to write back, or none for a target whose
    // own record is the place (a variable); settled once per child.
    ZLS_UpdateTarget* updateTarget(IZLS_Expression& target);

    TypeCache targetType_;
    const IZLS_Expression* classified_ = nullptr;
    ZLS_UpdateTarget* place_ = nullptr;
};

// a is T: true when `a as T` gives a value. Children: [0] the operand.
class ZLS_Expression_TypeCheck final : public ZLS_Expression {
public:
    ZLS_Expression_TypeCheck(std::int32_t tbegin, std::int32_t tend, std::int32_t lbegin,
                             std::int32_t lend)
        : ZLS_Expression(tbegin, tend, lbegin, lend, true) {}

    ValueRef ComputeValue(ZLS_Content& content) override;
    std::u16string ToString() const override;

    const ZLType* targettype = nullptr;

private:
    TypeCache operandType_;
};

// (T)a, or a as T when `isAs` is set; children: [0] the operand. A cast is
// the operand type's conversion. `as` gives the operand itself when it holds
// a T (a script class, interface or host type) and none when it does not,
// never an error; a number it converts to a value type as a cast does.
class ZLS_Expression_TypeConvert final : public ZLS_Expression {
public:
    ZLS_Expression_TypeConvert(std::int32_t tbegin, std::int32_t tend, std::int32_t lbegin,
                               std::int32_t lend)
        : ZLS_Expression(tbegin, tend, lbegin, lend, true) {}

    ValueRef ComputeValue(ZLS_Content& content) override;
    std::u16string ToString() const override;

    const ZLType* targettype = nullptr;
    bool isAs = false;

private:
    TypeCache operandType_;
};

}  // namespace zoka
