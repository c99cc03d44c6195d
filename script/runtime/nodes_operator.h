#pragma once
// The operator nodes: two-operand arithmetic, short-circuit and/or,
// comparisons, the conditional operator, logical not, unary minus, stepping
// a variable, compound assignment, the type test `is`, and casts and `as`.
//
// The nodes hold no arithmetic of their own: every computation, comparison
// and conversion is asked of the script type of the left or only operand.
// Only bool equality, comparisons with a typeless side, and the bool
// conditions of and/or, not and the conditional operator are decided here.
// Each node keeps the script type of the handle it last met (OperandType), so
// a loop does not look its operand types up on every pass. Constant operands
// are read in place (OperandSlot) instead of making records of them; where
// every operand is a constant or a variable and the numeric fast path
// answers, the node takes no counted reference at all.

#include <atomic>

#include "script/runtime/constants.h"
#include "script/runtime/detail/integer_pass.h"
#include "script/runtime/detail/node_support.h"
#include "script/runtime/detail/numeric_form.h"
#include "script/runtime/update_target.h"

namespace zoka {

class ZLS_Leaf;
class ZLS_Value_Value;
class ZLS_Type_Numeric;
class ZLS_Type_String;
class ZLS_Expression_Math2Value;
class OperandSlot;
class ZLS_Expression_IndexFind;
class ZLS_Expression_MemberFunction;

// The script type of a handle an operand had, found through an environment,
// and the same type as a numeric type when it is one: its operations are
// final, so the node calls them without the virtual detour. Never changed
// once made, so threads running one node read it safely.
class OperandType {
public:
    bool numeric() const noexcept { return numeric_ != nullptr; }
    // Whether the type is the string type.
    bool text() const noexcept { return text_; }
    // The type's own handle.
    const ZLType* handle() const { return type_->type(); }
    // The numeric type code of a handle (-1 for none of them).
    int codeOf(const ZLType* handle) const noexcept;
    // The type's code when it is a numeric type with its fast paths, else -1.
    int fastCode() const noexcept { return fast_; }
    // The fast paths of a numeric type's operations, with the right operand
    // (or target) as its handle and value: what the operation itself would
    // answer first; false where it must run. A step of a variable of the
    // type's own handle is Math2Value with the int 1 and ConvertTo back.
    // Operands read in place by slots may come with them, so that a floating
    // constant is not widened again.
    bool FastMath2Value(char16_t code, const Var& left, const ZLType* rightType, const Var& right,
                        Var& out, const ZLType*& returntype, const OperandSlot* leftSlot = nullptr,
                        const OperandSlot* rightSlot = nullptr) const noexcept;
    bool FastMathLogic(logictoken code, const Var& left, const ZLType* rightType, const Var& right,
                       bool& out) const noexcept;
    bool FastConvertTo(const Var& src, const ZLType* targetType, Var& out) const noexcept;
    bool FastStep(char16_t code, const Var& value, const ZLType* handle, Var& out) const noexcept {
        return fast_ >= 0 && own_ == handle && numeric::fastStep(fast_, code, value, out);
    }
    // A compound assignment to `target`, a record of the type's own handle,
    // whose fast result converts back unchanged: written straight into the
    // record's value.
    bool FastUpdate(char16_t code, Value& target, const ZLType* rightType,
                    const Var& right) const noexcept;
    Var ConvertTo(ZLS_Content& content, const Var& src, const ZLType* targetType) const;
    Var Math2Value(ZLS_Content& content, char16_t code, const Var& left, const Value& right,
                   const ZLType*& returntype) const;
    bool MathLogic(ZLS_Content& content, logictoken code, const Var& left,
                   const Value& right) const;

private:
    friend class OperandTypeCache;
    OperandType(const IZLS_Environment* env, const ZLType* handle, TypeRef type);

    // The numeric code of the right operand's handle; an operand of the
    // type's own handle, the usual case, is answered inline.
    int rightCode(const ZLType* handle) const noexcept {
        return fast_ >= 0 && handle == fastHandle_ ? fast_ : otherCode(handle);
    }
    int otherCode(const ZLType* handle) const noexcept;

    const IZLS_Environment* env_;
    const ZLType* met_;  // the handle it was found for
    TypeRef type_;       // held, so a re-registration cannot leave it dangling
    ZLS_Type_Numeric* numeric_;
    bool text_;
    int fast_;
    const ZLType* own_;                     // a numeric type's own handle, else none
    const ZLType* fastHandle_;              // the handle of the code `fast_`, else none
    const OperandType* earlier_ = nullptr;  // the one made before, in the cache
};

// The script types of the handles a node's operand had, each made once and
// kept while the node lives; the one last met is tried first, so a loop does
// not look its operand types up on every pass.
class OperandTypeCache {
public:
    OperandTypeCache() = default;
    OperandTypeCache(const OperandTypeCache&) = delete;
    OperandTypeCache& operator=(const OperandTypeCache&) = delete;
    ~OperandTypeCache();

    const OperandType& get(ZLS_Content& content, const ZLType* handle) {
        const OperandType* t = last_.load(std::memory_order_acquire);
        return t && t->met_ == handle && t->env_ == &content.environment() ? *t
                                                                           : find(content, handle);
    }
    // Whether the type last met, if any, has fast paths: a guess of whether
    // its operations can answer in place.
    bool mayBeFast() const noexcept {
        const OperandType* t = last_.load(std::memory_order_acquire);
        return !t || t->fastCode() >= 0;
    }

private:
    const OperandType& find(ZLS_Content& content, const ZLType* handle);

    std::atomic<const OperandType*> last_{nullptr};
    std::atomic<const OperandType*> made_{nullptr};  // every one made, newest first
};

// What an operator knows of one of its children, settled once per child:
// whether it is a constant leaf, a read of a variable by name, or arithmetic.
// Each can be read in place: evaluating a constant or a variable read only
// pushes it, makes or finds a record that nothing can fail to give, and pops
// it, and arithmetic is read in place only where its own operands are and
// its fast path answers, so reading in place leaves the debug stack as
// evaluating does. A host indexer read is read in place where its site's
// shortcut answers; it is a pure read, and its failure is raised as
// evaluating raises it, so a consumer peeks it only where it would evaluate
// it next. A method call without arguments on a script instance is read in
// place where its body is member arithmetic answered without a call, which
// runs no code and raises nothing. What is settled is published whole,
// once, so threads first running one tree together all read a finished
// reading.
class OperandSlot {
public:
    OperandSlot() = default;
    OperandSlot(const OperandSlot&) = delete;
    OperandSlot& operator=(const OperandSlot&) = delete;
    ~OperandSlot();

    // The child as a constant leaf, or none.
    const ZLS_Leaf* constant(IZLS_Expression& child) { return of(child).leaf; }
    // constant and variable in one look: the child as a constant leaf, or
    // none with `variable` the record a variable read names (or none).
    [[gnu::always_inline]] const ZLS_Leaf* constantOrVariable(IZLS_Expression& child,
                                                              const ZLS_Content& content,
                                                              Value*& variable) {
        const Reading& r = of(child);
        variable = r.shape == Shape::Variable ? content.FindVariable(r.variable, slot_) : nullptr;
        return r.leaf;
    }
    // The type and value of a constant, of the variable a variable read names
    // (as the variable's own record holds them, no count taken), or of
    // arithmetic or an indexer read computed into `scratch`; false for any
    // other child, for a name that is no variable of `content`, and for
    // arithmetic or a read that its fast path does not answer.
    // Every operand of a loop's arithmetic is peeked on every pass, so the
    // variable and literal cases are inline.
    [[gnu::always_inline]] bool peek(IZLS_Expression& child, ZLS_Content& content,
                                     const ZLType*& type, const Var*& value, Var& scratch) {
        const Reading& r = of(child);
        if (r.shape == Shape::Variable) {
            const Value* variable = content.FindVariable(r.variable, slot_);
            if (!variable) return false;
            type = variable->type;
            value = &variable->value;
            return true;
        }
        if (r.shape != Shape::Literal)
            return r.shape != Shape::Other && peekOther(r, content, type, value, scratch);
        type = r.literal->type();
        value = &r.literal->value();
        return true;
    }
    // The child as arithmetic, or none.
    ZLS_Expression_Math2Value* arithmetic(IZLS_Expression& child) { return of(child).math; }
    // The child as a method call without arguments, or none.
    ZLS_Expression_MemberFunction* call(IZLS_Expression& child) { return of(child).call; }
    // Whether peek may answer for the child: false for a child of a shape
    // never read in place.
    bool mayPeek(IZLS_Expression& child) { return of(child).shape != Shape::Other; }
    // The record of the variable a variable read names, or none. Inline:
    // the receiver and argument reads of calls and updates start with it.
    [[gnu::always_inline]] Value* variable(IZLS_Expression& child, const ZLS_Content& content) {
        const Reading& r = of(child);
        return r.shape == Shape::Variable ? content.FindVariable(r.variable, slot_) : nullptr;
    }
    // The decimal form of a floating constant child as the type `code` reads
    // it, widened once when the child was first met; none for any other
    // child or code, and before the first child was met.
    const numeric::DecimalForm* form(int code) const noexcept {
        const Reading* r = reading_.load(std::memory_order_acquire);
        return r && code == r->formCode ? &r->form : nullptr;
    }

private:
    // How the child is read in place.
    enum class Shape : std::uint8_t { Other, Literal, Leaf, Variable, Math, Index, Call };
    // What is settled of one child; never changed once published.
    struct Reading {
        ExprRef child;  // held, so that no other node can take its address
        Shape shape = Shape::Other;
        const ZLS_Leaf* leaf = nullptr;
        // A literal's class is final, so its type and value are read without
        // the virtual detour other leaves take.
        const ZLS_Value_Value* literal = nullptr;
        ZLS_Expression_Math2Value* math = nullptr;
        ZLS_Expression_IndexFind* index = nullptr;
        ZLS_Expression_MemberFunction* call = nullptr;  // with no arguments
        numeric::DecimalForm form;
        int formCode = -1;
        Ident variable;
        // The reading of an earlier child, kept for threads still reading it.
        const Reading* earlier = nullptr;
    };

    [[gnu::always_inline]] const Reading& of(IZLS_Expression& child) {
        const Reading* r = reading_.load(std::memory_order_acquire);
        return r && r->child.get() == &child ? *r : classify(child);
    }
    const Reading& classify(IZLS_Expression& child);
    // peek for the shapes other than a variable or a literal.
    static bool peekOther(const Reading& r, ZLS_Content& content, const ZLType*& type,
                          const Var*& value, Var& scratch);

    std::atomic<const Reading*> reading_{nullptr};
    SlotHint slot_;
};

// `value` unboxed as a truth value: none fails as a null object, a value of
// another kind as an invalid cast (never read as the wrong C++ type).
bool unboxBool(const Var& value);

// The truth (truthOf) of the record `operand` yields, which must yield one.
// A comparison, a negation and an and/or, which always yield a bool record,
// answer without making it (TestInPlace, Test).
bool truthOfOperand(IZLS_Expression& operand, ZLS_Content& content);

// A value that `type` computed for a record of `handle` (a step, a compound
// assignment), converted back to `handle` by the same type. A numeric record
// keeps its own kind: where the conversion cannot make one, a number fails as
// an overflow and anything else as an invalid cast, instead of a value of the
// wrong kind being stored.
Var convertBack(ZLS_Content& content, const OperandType& type, const Var& value,
                const ZLType* handle);

// a op b for op '+', '-', '*', '/', '%'; children: [0] left, [1] right.
class ZLS_Expression_Math2Value final : public ZLS_Expression {
public:
    ZLS_Expression_Math2Value(std::int32_t tbegin, std::int32_t tend, std::int32_t lbegin,
                              std::int32_t lend)
        : ZLS_Expression(tbegin, tend, lbegin, lend, true) {}

    ValueRef ComputeValue(ZLS_Content& content) override;
    std::u16string ToString() const override;
    // The result's type and value in `type` and `out` when both operands
    // read in place and the fast path answers; false otherwise, nothing
    // evaluated (`out` is then unchanged, `type` may have changed).
    bool ComputeInPlace(ZLS_Content& content, const ZLType*& type, Var& out) {
        return ComputeNumeric(content, type, out) || inPlace(content, type, out);
    }
    // The result of a numeric tree (NumericForm) in `type` and `out` when
    // its guards hold; false otherwise, nothing evaluated.
    // An integer tree (IntegerPass) is tried first.
    bool ComputeNumeric(ZLS_Content& content, const ZLType*& type, Var& out) {
        return (integer_.ready(*this) && integerValue(content, type, out)) ||
               (form_.ready(*this) && numericValue(content, type, out));
    }
    // Whether the tree is one the integer pass reads.
    bool IntegerReady() { return integer_.ready(*this); }
    // The integer pass, once IntegerReady; else none.
    IntegerPass* ReadyIntegerPass() { return integer_.ready(*this) ? &integer_ : nullptr; }
    // The numeric form, once it reads the tree; else none.
    NumericForm* ReadyForm() { return form_.ready(*this) ? &form_ : nullptr; }
    // The same as the integer pass's own number, once IntegerReady.
    bool ComputeInteger(ZLS_Content& content, IntegerPass::Number& n) {
        return integer_.evaluate(content, n);
    }
    // ComputeInteger, with the record of the variable `name` when the pass
    // read it first or last (else none) in `record`.
    bool ComputeIntegerReading(ZLS_Content& content, IntegerPass::Number& n, Ident name,
                               Value*& record) {
        return integer_.evaluateReading(content, n, name, record);
    }
    // The same as the form's own number.
    bool ComputeNumber(ZLS_Content& content, NumericForm::Number& n) {
        return form_.ready(*this) && form_.evaluate(content, n);
    }
    // Whether either one-pass reading holds this tree.
    bool MayComputeNumeric() { return integer_.ready(*this) || form_.ready(*this); }
    // Whether ComputeInPlace is worth asking: false when the left operand's
    // type had no fast paths last time (a string concatenation), so that a
    // chain of such nodes is not tried in place at every level.
    bool MayComputeInPlace() const noexcept { return leftType_.mayBeFast(); }
    // `value` as `name + x`, the value of an assignment to `name`; else none.
    static ZLS_Expression_Math2Value* ConcatenationOf(IZLS_Expression& value, Ident name);
    // This node, a ConcatenationOf, as the value of its assignment when the
    // variable holds a string: x is evaluated as the right operand and
    // appended in place where nothing else holds the variable's text (then
    // `sum` stays none), else `sum` is the new text's record. False, nothing
    // evaluated, when the name is no variable of a string.
    bool ConcatenateOnto(ZLS_Content& content, ValueRef& sum);

    char16_t mathop = u'+';

private:
    // ComputeNumeric once the pass or the form is known to exist.
    bool integerValue(ZLS_Content& content, const ZLType*& type, Var& out);
    bool numericValue(ZLS_Content& content, const ZLType*& type, Var& out);
    // Whether inPlace may answer: both operands are of shapes read in
    // place (a call's result never is) and MayComputeInPlace.
    bool mayPeekBoth();
    // ComputeInPlace on the operands' own fast paths.
    bool inPlace(ZLS_Content& content, const ZLType*& type, Var& out);
    // Notes that neither one-pass reading holds the tree and an operand is
    // never read in place (a call): neither changes once so, since a
    // reading once given up is not read again and the children stay.
    void settlePlain();

    OperandTypeCache leftType_;
    OperandSlot leftSlot_, rightSlot_;
    IntegerPass integer_;
    NumericForm form_;
    IntegerTypes integers_;
    // Whether the evaluation goes straight to the operands (settlePlain).
    std::atomic<bool> plain_{false};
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
    // The truth of the record ComputeValue would yield, without the records
    // of this node or of operands that are conditions themselves.
    bool Test(ZLS_Content& content);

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
    // The answer, without a record, when both operands read in place and the
    // fast path answers; false (nothing evaluated) otherwise. Conditions ask
    // this first. An integer variable against a constant or another
    // variable (`n < 2`) is answered inline.
    bool TestInPlace(ZLS_Content& content, bool& answer) {
        return (order_.formed() && order_.test(content, answer)) || testOther(content, answer);
    }

    logictoken mathop = logictoken::equal;

private:
    // TestInPlace past a formed order that answered: its first reading, and
    // the other shapes.
    [[gnu::noinline]] bool testOther(ZLS_Content& content, bool& answer);

    OperandTypeCache leftType_;
    OperandSlot leftSlot_, rightSlot_;
    IntegerOrder order_;
    IntegerPass leftInteger_, rightInteger_;
    NumericForm leftForm_, rightForm_;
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
    // The truth of the record ComputeValue would yield, as the and/or's Test.
    bool Test(ZLS_Content& content);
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
    OperandTypeCache operandType_;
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
    // The step alone, for a caller that drops the value before it (a for
    // loop's step): no record of that value is made.
    void Run(ZLS_Content& content);

    Ident value_name;
    char16_t mathop = u'+';

private:
    // The record stepped: the variable's own, a member's when a member of the
    // calling class is named (then held in `held`).
    Value& target(ZLS_Content& content, ValueRef& held);
    void step(ZLS_Content& content, Value& variable, ValueRef& held);
    // The stepped value of a variable, converted back to its type, by the
    // type's full operations.
    Var stepped(ZLS_Content& content, const Value& variable);

    OperandTypeCache variableType_;
    IntegerTypes integers_;
    SlotHint slot_;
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
    // The integer pass of `t op= tree` for a variable `t` read by name (its
    // name in `target`), once read; else none. Where it answers with the
    // target of its result's handle, the update stores the result there.
    IntegerPass* IntegerUpdate(Ident& target);
    // The numeric form of `t op= tree`, once read; else none. Asked after
    // the integer pass. Where its update answers with a target of its
    // result's handle that converts back, the update stores the result there.
    NumericForm* NumericUpdate();

    char16_t mathop = u'+';

private:
    // The target child as a place to write back, or none for a target whose
    // own record is the place (a variable); settled once per child.
    ZLS_UpdateTarget* updateTarget(IZLS_Expression& target);
    // Whether a variable target took a constant or variable value on the fast
    // path, read and written in place.
    bool inPlace(ZLS_Content& content);
    // Whether a variable target took `target op value` computed in one pass
    // (NumericForm), its result of the target's handle converting back
    // unchanged.
    bool updateNumeric(ZLS_Content& content);
    // The same for an integer target and value (IntegerPass), asked first.
    bool updateInteger(ZLS_Content& content);
    // The assignment past the in-place updates; not inlined, so that those
    // do not pay for its frame.
    [[gnu::noinline]] ValueRef update(ZLS_Content& content);
    // update for a target that is a place to write back (a member, an
    // indexer read); out of line, so that a variable's update keeps a small
    // frame.
    [[gnu::noinline]] ValueRef updatePlace(ZLS_Content& content, ZLS_UpdateTarget& place);
    // Once neither one-pass reading holds the assignment (which then stays
    // so), notes that an evaluation goes straight to the in-place update,
    // or to update where its value is never read in place (as Math2Value
    // does).
    void settleRoute();

    OperandTypeCache targetType_;
    OperandSlot targetSlot_, valueSlot_;
    IntegerTypes integers_;
    IntegerPass integer_;
    NumericForm form_;
    // The child updateTarget classified and what it found; threads that
    // classify one child at once store the same answer.
    std::atomic<const IZLS_Expression*> classified_{nullptr};
    std::atomic<ZLS_UpdateTarget*> place_{nullptr};
    // Where an evaluation starts (settleRoute): every path, the in-place
    // update, or update.
    enum Route : std::uint8_t { kEveryPath, kInPlace, kPlain };
    std::atomic<std::uint8_t> route_{kEveryPath};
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
    OperandTypeCache operandType_;
    OperandSlot operandSlot_;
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
    OperandTypeCache operandType_;
    OperandSlot operandSlot_;
};

}  // namespace zoka
