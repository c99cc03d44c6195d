#include "script/runtime/nodes_operator.h"

#include <climits>
#include <memory>

#include "core/exception.h"
#include "core/number_text.h"
#include "core/reflection.h"
#include "script/runtime/builtin_types.h"
#include "script/runtime/class_type.h"
#include "script/runtime/constants.h"
#include "script/runtime/messages.h"
#include "script/runtime/nodes_block.h"
#include "script/runtime/nodes_call.h"
#include "script/runtime/nodes_member.h"
#include "script/runtime/numeric_paths.h"
#include "script/runtime/numeric_types.h"
#include "script/runtime/truth.h"

namespace zoka {
namespace {

bool isBool(const ZLType* type) noexcept {
    return type == boolHandle();
}

// The record of a result: an operand's own when nothing else holds it (no
// one else can see the write, so it serves as a new record), else a new one.
bool unshared(const ValueRef& operand) noexcept {
    return operand && operand->useCount() == 1;
}

ValueRef reuse(ValueRef& operand, const ZLType* type, Var&& value) {
    ValueRef r = std::move(operand);
    r->type = type;
    r->value = std::move(value);
    r->breakBlock = kBlockNormal;
    return r;
}

ValueRef resultRecord(ValueRef& operand, const ZLType* type, Var&& value) {
    if (unshared(operand)) return reuse(operand, type, std::move(value));
    return Value::make(type, std::move(value));
}

ValueRef resultRecord(ValueRef& left, ValueRef& right, const ZLType* type, Var&& value) {
    if (unshared(left)) return reuse(left, type, std::move(value));
    if (unshared(right)) return reuse(right, type, std::move(value));
    return Value::make(type, std::move(value));
}

// Whether a read of `name` gives the variable of that name when there is
// one: every name but "this", which gives the calling instance.
bool readsVariable(Ident name) {
    return !(name == ZLS_Content::thisName());
}

ValueRef operand(const ZLS_Expression& node, std::size_t i, ZLS_Content& content) {
    return evaluateRequired(requiredChild(node, i), content, msg::kWhatValue);
}

// An operand's type and value: a constant's read in place, any other
// child's from the record its evaluation yields, held here.
struct Read {
    ValueRef record;
    const ZLType* type;
    const Var* value;
};

// Inline: every operator reads its operands through it.
[[gnu::always_inline]] inline Read read(const ZLS_Expression& node, std::size_t i,
                                        ZLS_Content& content, OperandSlot& slot) {
    IZLS_Expression& child = requiredChild(node, i);
    if (const ZLS_Leaf* leaf = slot.constant(child)) return {nullptr, leaf->type(), &leaf->value()};
    // evaluateRequired's two steps, written out: called through it, the
    // operand reads of the operators that read two are not inlined.
    ValueRef r = child.ComputeValue(content);
    if (!r) throwNoValue(msg::kWhatValue);
    const ZLType* type = r->type;
    const Var* value = &r->value;
    return {std::move(r), type, value};
}

// An operand's type and value read as the integer pass reads a variable.
[[gnu::always_inline]] inline bool integerOf(const ZLType* type, const Var& value,
                                             IntegerPass::Number& n) noexcept {
    const Kind kind = value.kind();
    if (type == IntegerTypes::intHandle() && kind == Kind::Int32)
        n.wide = false;
    else if (type == IntegerTypes::longHandle() && kind == Kind::Int64)
        n.wide = true;
    else
        return false;
    n.value = value.asSigned();
    return true;
}
bool integerOf(const Read& operand, IntegerPass::Number& n) noexcept {
    return integerOf(operand.type, *operand.value, n);
}

// Two operands read in place as integers, combined into `a` as the integer
// pass combines them; false where either is no integer or the pass has no
// answer.
[[gnu::always_inline]] inline bool combineIntegers(char16_t op, IntegerTypes& integers,
                                                   ZLS_Content& content, const ZLType* leftType,
                                                   const Var& left, const ZLType* rightType,
                                                   const Var& right, IntegerPass::Number& a) {
    IntegerPass::Number b;
    return integers.hold(content) && integerOf(leftType, left, a) &&
           integerOf(rightType, right, b) && IntegerPass::combine(op, a, b);
}

// Calls `f` with the right operand as the record an operation takes: its
// own; for a constant and a numeric type, which reads the record and keeps
// nothing, one on the stack; otherwise a new one, as evaluating the constant
// makes.
template <class F>
decltype(auto) withRecord(Read& right, bool onStack, F&& f) {
    if (!right.record) {
        if (onStack) {
            const Value record(right.type, *right.value);
            return f(record);
        }
        right.record = Value::make(right.type, *right.value);
    }
    return f(*right.record);
}

// ---- Type tests ----

// Whether the script class `cls` is `target` or derives from it through its
// declared bases (the depth bound keeps a malformed cycle of bases finite).
bool derivesFrom(ZLS_Content& content, const SType& cls, const SType& target, int depth = 0) {
    constexpr int kMaxDepth = 64;
    if (&cls == &target) return true;
    if (depth >= kMaxDepth) return false;
    auto* type = dynamic_cast<ZLS_Type_Class*>(content.environment().GetType(cls.handle()));
    if (!type) return false;
    for (const TypeRef& base : type->baseTypes())
        if (const SType* b = stypeOf(base->type());
            b && derivesFrom(content, *b, target, depth + 1))
            return true;
    return false;
}

// Whether `value` is a T: an instance of the host type T, or a script
// instance of the class T or of a class derived from it.
bool holdsA(ZLS_Content& content, const Var& value, const ZLType* target) {
    if (value.isNone() || !target) return false;
    if (const HostType* t = target->type()) return reflect::isInstanceOf(*t, value);
    const SType* cls = target->stype();
    const auto* instance = value.as<SInstance>();
    return cls && instance && instance->type && derivesFrom(content, *instance->type, *cls);
}

// What `operand as target` gives: the value when it is a T; for a number
// and a value-type target what a cast gives; otherwise none, never an error.
Var asValue(ZLS_Content& content, const ZLType* type, const Var& value, const ZLType* target,
            OperandTypeCache& cache) {
    if (holdsA(content, value, target)) return value;
    const HostType* t = hostTypeOf(target);
    if (value.isNone() || !t || !t->isValueType() || NumericTypeUtils::codeOf(type) < 0) return {};
    return cache.get(content, type).ConvertTo(content, value, target);
}

std::u16string convertText(const ZLType* target) {
    return u"convert<" + (target ? target->Name() : std::u16string()) + u">";
}

}  // namespace

// ---- Operand types and constants ----------------------------------------------------

OperandType::OperandType(const IZLS_Environment* env, const ZLType* handle, TypeRef type)
    : env_(env),
      met_(handle),
      type_(std::move(type)),
      numeric_(dynamic_cast<ZLS_Type_Numeric*>(type_.get())),
      text_(dynamic_cast<ZLS_Type_String*>(type_.get()) != nullptr),
      fast_(numeric_ && numeric_->fastPaths() ? numeric_->code() : -1),
      own_(numeric_ ? numeric_->type() : nullptr),
      fastHandle_(fast_ >= 0 ? NumericTypeUtils::handleOf(fast_) : nullptr) {}

OperandTypeCache::~OperandTypeCache() {
    for (const OperandType* t = made_.load(std::memory_order_acquire); t;) {
        const OperandType* earlier = t->earlier_;
        delete t;
        t = earlier;
    }
}

const OperandType& OperandTypeCache::find(ZLS_Content& content, const ZLType* handle) {
    const IZLS_Environment* env = &content.environment();
    const OperandType* made = made_.load(std::memory_order_acquire);
    for (const OperandType* t = made; t; t = t->earlier_)
        if (t->met_ == handle && t->env_ == env) {
            last_.store(t, std::memory_order_release);
            return *t;
        }
    TypeRef type(content.environment().GetType(handle));
    if (!type) throwError(ErrorKind::NullReference);
    auto fresh = std::unique_ptr<OperandType>(new OperandType(env, handle, std::move(type)));
    // Another thread may add one for the same handle meanwhile: both are
    // kept, and either serves.
    do {
        fresh->earlier_ = made;
    } while (!made_.compare_exchange_weak(made, fresh.get(), std::memory_order_acq_rel,
                                          std::memory_order_acquire));
    const OperandType* t = fresh.release();
    last_.store(t, std::memory_order_release);
    return *t;
}

Var OperandType::ConvertTo(ZLS_Content& content, const Var& src, const ZLType* targetType) const {
    return numeric_ ? numeric_->ConvertTo(content, src, targetType)
                    : type_->ConvertTo(content, src, targetType);
}

Var OperandType::Math2Value(ZLS_Content& content, char16_t code, const Var& left,
                            const Value& right, const ZLType*& returntype) const {
    return numeric_ ? numeric_->Math2Value(content, code, left, right, returntype)
                    : type_->Math2Value(content, code, left, right, returntype);
}

int OperandType::codeOf(const ZLType* handle) const noexcept {
    return numeric_ ? numeric_->codeOf(handle) : NumericTypeUtils::codeOf(handle);
}

int OperandType::otherCode(const ZLType* handle) const noexcept {
    return fast_ >= 0 ? NumericTypeUtils::sameOrCodeOf(fast_, handle)
                      : NumericTypeUtils::codeOf(handle);
}

bool OperandType::FastMath2Value(char16_t code, const Var& left, const ZLType* rightType,
                                 const Var& right, Var& out, const ZLType*& returntype,
                                 const OperandSlot* leftSlot,
                                 const OperandSlot* rightSlot) const noexcept {
    const int own = fastCode();
    if (own < 0) return false;
    const int rc = rightCode(rightType);
    return numeric::fastMath(own, numeric_->handles(), code, left, rc, right, out, returntype,
                             leftSlot ? leftSlot->form(own) : nullptr,
                             rightSlot ? rightSlot->form(rc) : nullptr);
}

bool OperandType::FastMathLogic(logictoken code, const Var& left, const ZLType* rightType,
                                const Var& right, bool& out) const noexcept {
    const int own = fastCode();
    return own >= 0 && numeric::fastLogicOf(own, code, left, rightCode(rightType), right, out);
}

bool OperandType::FastConvertTo(const Var& src, const ZLType* targetType, Var& out) const noexcept {
    const int own = fastCode();
    return own >= 0 && numeric::fastConvertOf(own, src, numeric_->codeOf(targetType), out);
}

bool OperandType::FastUpdate(char16_t code, Value& target, const ZLType* rightType,
                             const Var& right) const noexcept {
    const int own = fastCode();
    return own >= 0 && own_ == target.type &&
           numeric::fastUpdate(own, code, target.value, rightCode(rightType), right);
}

bool OperandType::MathLogic(ZLS_Content& content, logictoken code, const Var& left,
                            const Value& right) const {
    return numeric_ ? numeric_->MathLogic(content, code, left, right)
                    : type_->MathLogic(content, code, left, right);
}

OperandSlot::~OperandSlot() {
    for (const Reading* r = reading_.load(std::memory_order_acquire); r;) {
        const Reading* earlier = r->earlier;
        delete r;
        r = earlier;
    }
}

const OperandSlot::Reading& OperandSlot::classify(IZLS_Expression& child) {
    auto fresh = std::make_unique<Reading>();
    Reading& r = *fresh;
    r.child = ExprRef(&child);
    r.leaf = dynamic_cast<const ZLS_Leaf*>(&child);
    r.literal = dynamic_cast<const ZLS_Value_Value*>(&child);
    r.math = dynamic_cast<ZLS_Expression_Math2Value*>(&child);
    r.index = dynamic_cast<ZLS_Expression_IndexFind*>(&child);
    r.call = dynamic_cast<ZLS_Expression_MemberFunction*>(&child);
    if (const ExprList* c = r.call ? r.call->listParam() : nullptr; !c || c->size() != 1)
        r.call = nullptr;
    const auto* get = dynamic_cast<const ZLS_Expression_GetValue*>(&child);
    r.variable = get && readsVariable(get->value_name) ? get->value_name : Ident();
    const int code = r.literal ? NumericTypeUtils::codeOf(r.literal->type()) : -1;
    const bool floating = code == NumericTypeUtils::T_Double || code == NumericTypeUtils::T_Float;
    r.formCode = floating && numeric::exactForm(code, r.literal->value(), r.form) ? code : -1;
    r.shape = r.literal             ? Shape::Literal
              : r.leaf              ? Shape::Leaf
              : r.math              ? Shape::Math
              : r.index             ? Shape::Index
              : r.call              ? Shape::Call
              : !r.variable.empty() ? Shape::Variable
                                    : Shape::Other;
    // Published whole; a thread that published a reading of this child
    // first is the one kept.
    const Reading* seen = reading_.load(std::memory_order_acquire);
    for (;;) {
        if (seen && seen->child.get() == &child) return *seen;
        r.earlier = seen;
        if (reading_.compare_exchange_weak(seen, &r, std::memory_order_acq_rel,
                                           std::memory_order_acquire))
            return *fresh.release();
    }
}

bool OperandSlot::peekOther(const Reading& r, ZLS_Content& content, const ZLType*& type,
                            const Var*& value, Var& scratch) {
    switch (r.shape) {
        case Shape::Leaf:
            type = r.leaf->type();
            value = &r.leaf->value();
            return true;
        case Shape::Math:
            value = &scratch;
            return r.math->MayComputeInPlace() && r.math->ComputeInPlace(content, type, scratch);
        case Shape::Index:
            value = &scratch;
            return r.index->ReadInPlace(content, type, scratch);
        default:
            // Call is tested here, not as a case of its own: with one more
            // case GCC no longer inlines Math2Value's numeric path.
            value = &scratch;
            return r.shape == Shape::Call && r.call->ReadInPlace(content, type, scratch);
    }
}

bool unboxBool(const Var& value) {
    if (value.kind() == Kind::Bool) return value.asBool();
    throwError(value.isNone() ? ErrorKind::NullReference : ErrorKind::InvalidCast);
}

// convertBack on the fast path alone: false where the type's conversion
// must run. What the fast conversion would hand back unchanged needs no call.
bool fastConvertBack(const OperandType& type, const Var& value, const ZLType* handle, Var& back) {
    const int code = type.codeOf(handle);
    if (code >= 0 && numeric::convertsUnchanged(type.fastCode(), value, code)) {
        back = value;
        return true;
    }
    return type.FastConvertTo(value, handle, back);
}

// A compound assignment to a variable on the fast path, where its result
// cannot be written in place: computed, converted back, then stored.
bool fastAssign(const OperandType& target, char16_t op, Value& variable, const ZLType* type,
                const Var& value) {
    const ZLType* returntype;
    Var result, back;
    if (!target.FastMath2Value(op, variable.value, type, value, result, returntype) ||
        !fastConvertBack(target, result, variable.type, back))
        return false;
    variable.value = std::move(back);
    return true;
}

Var convertBack(ZLS_Content& content, const OperandType& type, const Var& value,
                const ZLType* handle) {
    Var back;
    if (fastConvertBack(type, value, handle, back)) return back;
    back = type.ConvertTo(content, value, handle);
    const int code = type.codeOf(handle);
    if (code < 0 || back.isNone() || back.kind() == numeric::kindOfCode(code)) return back;
    // The fall-back hands back its source when the target is the type itself.
    const Kind k = back.kind();
    throwError(isNumericKind(k) || k == Kind::Char ? ErrorKind::Overflow : ErrorKind::InvalidCast);
}

// ---- Arithmetic -------------------------------------------------------------------

namespace {

// Runs `f`, a part of `node`'s evaluation outside its ComputeValue (an
// in-place evaluation, the general path after a fast path): a failure leaves
// the node on the debug stack as evaluating it does.
template <class Node, class F>
auto recordingFailure(ZLS_Content& content, const Node& node, F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (...) {
        node.unwound(content);
        throw;
    }
}

// Both operands of `node` read in place by its slots, into the scratch values
// when they are arithmetic.
struct InPlaceOperands {
    const ZLType *leftType, *rightType;
    const Var *left, *right;
    Var leftScratch, rightScratch;

    bool read(const ZLS_Expression& node, ZLS_Content& content, OperandSlot& leftSlot,
              OperandSlot& rightSlot) {
        return leftSlot.peek(requiredChild(node, 0), content, leftType, left, leftScratch) &&
               rightSlot.peek(requiredChild(node, 1), content, rightType, right, rightScratch);
    }
    // Both operands as integers, combined as the integer pass combines them,
    // into `type` and `out`; false, `out` unchanged, where either is no
    // integer or the pass has no answer.
    bool combineIntegers(char16_t op, IntegerTypes& integers, ZLS_Content& content,
                         const ZLType*& type, Var& out) const {
        IntegerPass::Number a;
        if (!::zoka::combineIntegers(op, integers, content, leftType, *left, rightType, *right, a))
            return false;
        type = a.wide ? IntegerTypes::longHandle() : IntegerTypes::intHandle();
        out = varOfInteger(a.value, a.wide);
        return true;
    }
};

}  // namespace

namespace {

// `left op right` past the integer case, on the left operand's type. Out of
// line, so that the integer case does not pay for its frame.
[[gnu::noinline]] ValueRef operate(ZLS_Content& content, char16_t op, OperandTypeCache& leftType,
                                   Read& left, Read& right) {
    const OperandType& type = leftType.get(content, left.type);
    // A text that only this sum holds (`a + b + c`) grows in place.
    if (op == u'+' && type.text() && unshared(left.record) &&
        ZLS_Type_String::AppendInPlace(left.record->value, *right.value)) {
        ValueRef result = std::move(left.record);
        result->type = type.handle();
        result->breakBlock = kBlockNormal;
        return result;
    }
    const ZLType* returntype = nullptr;
    Var v;
    if (!type.FastMath2Value(op, *left.value, right.type, *right.value, v, returntype))
        v = withRecord(right, type.numeric(), [&](const Value& r) {
            return type.Math2Value(content, op, *left.value, r, returntype);
        });
    return resultRecord(left.record, right.record, returntype, std::move(v));
}

}  // namespace

[[gnu::always_inline]] inline bool ZLS_Expression_Math2Value::integerValue(ZLS_Content& content,
                                                                           const ZLType*& type,
                                                                           Var& out) {
    IntegerPass::Number n;
    if (!integer_.evaluate(content, n)) return false;
    type = n.wide ? IntegerTypes::longHandle() : IntegerTypes::intHandle();
    out = varOfInteger(n.value, n.wide);
    return true;
}

bool ZLS_Expression_Math2Value::numericValue(ZLS_Content& content, const ZLType*& type, Var& out) {
    NumericForm::Number n;
    if (!form_.evaluate(content, n)) return false;
    type = NumericForm::handleOf(n.code);
    out = NumericForm::toVar(n);
    return true;
}

bool ZLS_Expression_Math2Value::mayPeekBoth() {
    IZLS_Expression *l = child(0), *r = child(1);
    return MayComputeInPlace() && l && r && leftSlot_.mayPeek(*l) && rightSlot_.mayPeek(*r);
}

void ZLS_Expression_Math2Value::settlePlain() {
    IZLS_Expression *l = child(0), *r = child(1);
    if (l && r && !(leftSlot_.mayPeek(*l) && rightSlot_.mayPeek(*r)))
        plain_.store(true, std::memory_order_relaxed);
}

bool ZLS_Expression_Math2Value::inPlace(ZLS_Content& content, const ZLType*& type, Var& out) {
    return recordingFailure(content, *this, [&] {
        InPlaceOperands in;
        if (!in.read(*this, content, leftSlot_, rightSlot_)) return false;
        // Two integers that are no tree of the integer pass (indexer reads,
        // say) as the pass computes them.
        return in.combineIntegers(mathop, integers_, content, type, out) ||
               leftType_.get(content, in.leftType)
                   .FastMath2Value(mathop, *in.left, in.rightType, *in.right, out, type, &leftSlot_,
                                   &rightSlot_);
    });
}

ValueRef ZLS_Expression_Math2Value::ComputeValue(ZLS_Content& content) {
    // The result is written into its record where it is made: a value made
    // elsewhere and moved in costs a store-forwarding stall on the payload.
    if (!plain_.load(std::memory_order_relaxed)) {
        if (MayComputeNumeric() || mayPeekBoth()) {
            ValueRef result = Value::make();
            if (ComputeNumeric(content, result->type, result->value) ||
                (mayPeekBoth() && inPlace(content, result->type, result->value)))
                return result;
        } else {
            settlePlain();
        }
    }
    return recordingFailure(content, *this, [&] {
        Read left = read(*this, 0, content, leftSlot_);
        Read right = read(*this, 1, content, rightSlot_);
        // Two integers (call results, say) as the integer pass computes them,
        // written into the left record when nothing else holds it.
        if (IntegerPass::Number a, b; integers_.hold(content) && integerOf(left, a) &&
                                      integerOf(right, b) && IntegerPass::combine(mathop, a, b)) {
            const ZLType* type = a.wide ? IntegerTypes::longHandle() : IntegerTypes::intHandle();
            if (!unshared(left.record))
                return resultRecord(left.record, right.record, type, varOfInteger(a.value, a.wide));
            Value& sum = *left.record;
            sum.type = type;
            overwriteInteger(sum.value, a.value, a.wide);
            sum.breakBlock = kBlockNormal;
            return std::move(left.record);
        }
        return operate(content, mathop, leftType_, left, right);
    });
}

ZLS_Expression_Math2Value* ZLS_Expression_Math2Value::ConcatenationOf(IZLS_Expression& value,
                                                                      Ident name) {
    auto* sum = dynamic_cast<ZLS_Expression_Math2Value*>(&value);
    if (!sum || sum->mathop != u'+' || !sum->child(1) || !readsVariable(name)) return nullptr;
    const auto* left = dynamic_cast<const ZLS_Expression_GetValue*>(sum->child(0));
    return left && left->value_name == name ? sum : nullptr;
}

bool ZLS_Expression_Math2Value::ConcatenateOnto(ZLS_Content& content, ValueRef& sum) {
    IZLS_Expression& left = *child(0);
    Value* variable = leftSlot_.variable(left, content);
    if (!variable || !variable->value.isObject()) return false;
    const OperandType& type = leftType_.get(content, variable->type);
    if (!type.text()) return false;
    // Read as the general path reads it: the variable's record, its value
    // taken after the right operand ran.
    const ValueRef held(variable);
    return recordingFailure(content, *this, [&] {
        ValueRef right = evaluateRequired(*child(1), content, msg::kWhatValue);
        if (leftSlot_.variable(left, content) == held.get() &&
            ZLS_Type_String::AppendInPlace(held->value, right->value)) {
            return true;
        }
        const ZLType* returntype = nullptr;
        Var v = type.Math2Value(content, mathop, held->value, *right, returntype);
        sum = resultRecord(right, returntype, std::move(v));
        return true;
    });
}

std::u16string ZLS_Expression_Math2Value::ToString() const {
    return u"Math2Value|a" + std::u16string(1, mathop) + u"b";
}

ValueRef ZLS_Expression_NegativeValue::ComputeValue(ZLS_Content& content) try {
    ValueRef r = operand(*this, 0, content);
    const ZLType* returntype = nullptr;
    Var v = operandType_.get(content, r->type)
                .Math2Value(content, u'*', r->value, *Value::OneMinus(), returntype);
    return resultRecord(r, returntype, std::move(v));
} catch (...) {
    unwound(content);
    throw;
}

// ---- Logic --------------------------------------------------------------------------

bool truthOfOperand(IZLS_Expression& operand, ZLS_Content& content) {
    // The operator classes are final, so their exact types are compared.
    const std::type_info& type = typeid(operand);
    if (type == typeid(ZLS_Expression_Math2ValueLogic)) {
        auto& comparison = static_cast<ZLS_Expression_Math2ValueLogic&>(operand);
        if (bool b; comparison.TestInPlace(content, b)) return b;
    } else if (type == typeid(ZLS_Expression_NegativeLogic)) {
        return static_cast<ZLS_Expression_NegativeLogic&>(operand).Test(content);
    } else if (type == typeid(ZLS_Expression_Math2ValueAndOr)) {
        return static_cast<ZLS_Expression_Math2ValueAndOr&>(operand).Test(content);
    }
    return truthOf(content, *evaluateRequired(operand, content, msg::kWhatValue));
}

bool ZLS_Expression_Math2ValueAndOr::Test(ZLS_Content& content) try {
    const bool left = truthOfOperand(requiredChild(*this, 0), content);
    // '|' is decided by a true left side, '&' by a false one.
    if (mathop == u'|' ? left : !left) return left;
    return truthOfOperand(requiredChild(*this, 1), content);
} catch (...) {
    unwound(content);
    throw;
}

ValueRef ZLS_Expression_Math2ValueAndOr::ComputeValue(ZLS_Content& content) try {
    ValueRef left = operand(*this, 0, content);
    bool b = truthOf(content, *left);
    // '|' is decided by a true left side, '&' by a false one.
    const bool decided = mathop == u'|' ? b : !b;
    ValueRef right;
    if (!decided) {
        right = operand(*this, 1, content);
        b = truthOf(content, *right);
    }
    return resultRecord(left, right, boolHandle(), Var(b));
} catch (...) {
    unwound(content);
    throw;
}

std::u16string ZLS_Expression_Math2ValueAndOr::ToString() const {
    return u"Math2ValueAndOr|a" + std::u16string(1, mathop) + u"b";
}

namespace {

// x op y for a comparison token, as the fast path orders two integers.
inline bool orderIntegers(logictoken op, std::int64_t x, std::int64_t y, bool& answer) {
    using U = NumericTypeUtils;
    return NumericForm::order(op, {U::T_Long, 0, x, 0.0}, {U::T_Long, 0, y, 0.0}, answer);
}

}  // namespace

bool ZLS_Expression_Math2ValueLogic::testOther(ZLS_Content& content, bool& answer) {
    // An order is read here the first time; TestInPlace tries a formed one.
    if (IZLS_Expression* l = child(0), *r = child(1);
        l && r && !order_.formed() && order_.ready(mathop, *l, *r) && order_.test(content, answer))
        return true;
    // Two integer sides (`i + 1 < n`) are ordered as 64-bit integers.
    if (IZLS_Expression* l = child(0), *r = child(1);
        l && r && leftInteger_.ready(*l) && rightInteger_.ready(*r)) {
        const IntegerPass::Number* k = rightInteger_.constant();
        IntegerPass::Number a, b;
        if (leftInteger_.evaluate(content, a) && (k || rightInteger_.evaluate(content, b))) {
            const std::int64_t y = k ? k->value : b.value;
            if (orderIntegers(mathop, a.value, y, answer)) return true;
        }
    }
    // Numbers of both sides computed in one pass are ordered as the fast
    // path orders them.
    if (IZLS_Expression* l = child(0), *r = child(1);
        l && r && leftForm_.ready(*l) && rightForm_.ready(*r)) {
        // A constant right side (`i < n`) needs no check of its own: the
        // left side's guards checked the same environment's types.
        const NumericForm::Number* k = rightForm_.constant();
        NumericForm::Number a, b;
        if (leftForm_.evaluate(content, a) && (k || rightForm_.evaluate(content, b)) &&
            NumericForm::order(mathop, a, k ? *k : b, answer))
            return true;
    }
    return recordingFailure(content, *this, [&] {
        InPlaceOperands in;
        // Two bools and a typeless side are decided by the node, not by the type.
        return in.read(*this, content, leftSlot_, rightSlot_) && in.leftType && in.rightType &&
               !(isBool(in.leftType) && isBool(in.rightType)) &&
               leftType_.get(content, in.leftType)
                   .FastMathLogic(mathop, *in.left, in.rightType, *in.right, answer);
    });
}

ValueRef ZLS_Expression_Math2ValueLogic::ComputeValue(ZLS_Content& content) {
    if (bool b; TestInPlace(content, b)) {
        ValueRef result = Value::make();
        result->type = boolHandle();
        result->value = Var(b);
        return result;
    }
    return recordingFailure(content, *this, [&] {
        Read left = read(*this, 0, content, leftSlot_);
        Read right = read(*this, 1, content, rightSlot_);
        const bool eq = mathop == logictoken::equal;
        const bool ne = mathop == logictoken::not_equal;
        Var b;
        if (left.type && right.type) {
            if (isBool(left.type) && isBool(right.type)) {
                if (!eq && !ne) throwError(ErrorKind::Exception, msg::kBoolOperator);
                b = Var((unboxBool(*left.value) == unboxBool(*right.value)) == eq);
            } else {
                const OperandType& type = leftType_.get(content, left.type);
                bool answer;
                if (!type.FastMathLogic(mathop, *left.value, right.type, *right.value, answer))
                    answer = withRecord(right, type.numeric(), [&](const Value& r) {
                        return type.MathLogic(content, mathop, *left.value, r);
                    });
                b = Var(answer);
            }
        } else if (eq || ne) {
            // A typeless side: the same object, or both none.
            const Var& l = *left.value;
            const Var& r = *right.value;
            const bool same = l.isObject() ? l.object() == r.object() : l.isNone() && r.isNone();
            b = Var(same == eq);
        }
        // Other comparisons with a typeless side give a bool record without a value.
        return resultRecord(left.record, right.record, boolHandle(), std::move(b));
    });
}

std::u16string ZLS_Expression_Math2ValueLogic::ToString() const {
    std::u16string_view name = logictokenName(mathop);
    return u"Math2ValueLogic|a" +
           (name.empty() ? formatInteger(static_cast<std::int32_t>(mathop))
                         : std::u16string(name)) +
           u"b";
}

ValueRef ZLS_Expression_Math3Value::ComputeValue(ZLS_Content& content) try {
    ValueRef condition = requiredChild(*this, 0).ComputeValue(content);
    if (!condition) throwError(ErrorKind::Exception, msg::kConditionNotBool);
    bool yes;
    if (isBool(condition->type))
        yes = unboxBool(condition->value);
    else if (!convertedTruth(content, *condition, yes))
        throwError(ErrorKind::Exception, msg::kConditionNotBool);
    ValueRef result = requiredChild(*this, yes ? 1 : 2).ComputeValue(content);
    return result;
} catch (...) {
    unwound(content);
    throw;
}

bool ZLS_Expression_NegativeLogic::Test(ZLS_Content& content) try {
    return !truthOfOperand(requiredChild(*this, 0), content);
} catch (...) {
    unwound(content);
    throw;
}

ValueRef ZLS_Expression_NegativeLogic::ComputeValue(ZLS_Content& content) try {
    ValueRef r = operand(*this, 0, content);
    const std::int32_t breakBlock = r->breakBlock;
    ValueRef result = resultRecord(r, boolHandle(), Var(!truthOf(content, *r)));
    result->breakBlock = breakBlock;
    return result;
} catch (...) {
    unwound(content);
    throw;
}

// ---- Steps and compound assignment ----------------------------------------------------

Var ZLS_Expression_SelfOp::stepped(ZLS_Content& content, const Value& variable) {
    const OperandType& type = variableType_.get(content, variable.type);
    const ZLType* returntype = nullptr;
    Var v = type.Math2Value(content, mathop, variable.value, *Value::One(), returntype);
    return convertBack(content, type, v, variable.type);
}

// target and step are inlined into both of their callers: a loop steps its
// counter on every pass, and the calls cost more than the step.
[[gnu::always_inline]] inline Value& ZLS_Expression_SelfOp::target(ZLS_Content& content,
                                                                   ValueRef& held) {
    // Writing into the record is the assignment. A variable of the content
    // needs no counted reference while it steps on the fast path.
    if (readsVariable(value_name))
        if (Value* variable = content.FindVariable(value_name, slot_)) return *variable;
    held = content.Get(value_name);
    return *held;
}

[[gnu::always_inline]] inline void ZLS_Expression_SelfOp::step(ZLS_Content& content,
                                                               Value& variable, ValueRef& held) {
    // An int or long counter of an environment whose integers have fast
    // paths steps inline; out of range it goes down the type's path.
    std::int64_t v;
    bool wide;
    if ((mathop == u'+' || mathop == u'-') && integers_.hold(content) &&
        integerOf(variable, v, wide)) {
        const bool up = mathop == u'+';
        const std::int64_t limit =
            up ? (wide ? INT64_MAX : INT32_MAX) : (wide ? INT64_MIN : INT32_MIN);
        if (v != limit) {
            overwriteInteger(variable.value, up ? v + 1 : v - 1, wide);
            return;
        }
    }
    // The fast step reads the value before it writes it back.
    if (variableType_.get(content, variable.type)
            .FastStep(mathop, variable.value, variable.type, variable.value))
        return;
    if (!held) held = ValueRef(&variable);
    variable.value = stepped(content, variable);
}

ValueRef ZLS_Expression_SelfOp::ComputeValue(ZLS_Content& content) try {
    ValueRef held;
    Value& variable = target(content, held);
    ValueRef before = Value::make(variable.type, variable.value);
    step(content, variable, held);
    return before;
} catch (...) {
    unwound(content);
    throw;
}

void ZLS_Expression_SelfOp::Run(ZLS_Content& content) try {
    ValueRef held;
    step(content, target(content, held), held);
} catch (...) {
    unwound(content);
    throw;
}

std::u16string ZLS_Expression_SelfOp::ToString() const {
    return u"MathSelfOp|" + value_name.text() + std::u16string(1, mathop);
}

ZLS_UpdateTarget* ZLS_Expression_SelfOpWithValue::updateTarget(IZLS_Expression& target) {
    if (classified_.load(std::memory_order_acquire) != &target) {
        place_.store(dynamic_cast<ZLS_UpdateTarget*>(&target), std::memory_order_relaxed);
        classified_.store(&target, std::memory_order_release);
    }
    return place_.load(std::memory_order_relaxed);
}

IntegerPass* ZLS_Expression_SelfOpWithValue::IntegerUpdate(Ident& target) {
    IZLS_Expression* t = child(0);
    IZLS_Expression* value = child(1);
    if (!t || !value || !integer_.readyAsUpdate(*t, mathop, *value)) return nullptr;
    // A pass of an update reads a target that is a read by name.
    target = static_cast<const ZLS_Expression_GetValue&>(*t).value_name;
    return &integer_;
}

NumericForm* ZLS_Expression_SelfOpWithValue::NumericUpdate() {
    IZLS_Expression* t = child(0);
    IZLS_Expression* value = child(1);
    return t && value && form_.readyAsUpdate(*t, mathop, *value) ? &form_ : nullptr;
}

// Inlined into the evaluation, as updateNumeric is.
[[gnu::always_inline]] inline bool ZLS_Expression_SelfOpWithValue::updateInteger(
    ZLS_Content& content) {
    IZLS_Expression* target = child(0);
    IZLS_Expression* value = child(1);
    IntegerPass::Number n;
    if (!target || !value || !integer_.readyAsUpdate(*target, mathop, *value)) return false;
    // The pass read the target as an int or a long, and an integer of its
    // own width converts back unchanged.
    Value* current = integer_.evaluateUpdate(content, n);
    if (!current ||
        current->type != (n.wide ? IntegerTypes::longHandle() : IntegerTypes::intHandle()))
        return false;
    overwriteInteger(current->value, n.value, n.wide);
    return true;
}

// Inlined into the evaluation, with the target look-up inlined into it.
[[gnu::always_inline, gnu::flatten]] inline bool ZLS_Expression_SelfOpWithValue::updateNumeric(
    ZLS_Content& content) {
    IZLS_Expression* target = child(0);
    IZLS_Expression* value = child(1);
    NumericForm::Number n;
    if (!target || !value || !form_.readyAsUpdate(*target, mathop, *value)) return false;
    Value* current = form_.evaluateUpdate(content, n);
    if (!current || current->type != NumericForm::handleOf(n.code) || !NumericForm::convertsBack(n))
        return false;
    storeNumber(current->value, NumericForm::toVar(n));
    return true;
}

bool ZLS_Expression_SelfOpWithValue::inPlace(ZLS_Content& content) {
    IZLS_Expression* value = child(1);
    if (!value || !valueSlot_.mayPeek(*value)) return false;
    // The target before the value, as the general path evaluates them: a
    // value read in place may fail.
    Value* current = targetSlot_.variable(requiredChild(*this, 0), content);
    const ZLType* type;
    Var scratch;
    const Var* v = &scratch;
    if (!current) return false;
    // A call is read straight off its node, without the other shapes' tests.
    if (ZLS_Expression_MemberFunction* call = valueSlot_.call(*value)) {
        if (!call->ReadInPlace(content, type, scratch)) return false;
    } else if (!valueSlot_.peek(*value, content, type, v, scratch)) {
        return false;
    }
    // An integer target and value as the integer pass computes them, where
    // the result is of the target's own type (so it converts back
    // unchanged).
    if (IntegerPass::Number t;
        combineIntegers(mathop, integers_, content, current->type, current->value, type, *v, t) &&
        t.wide == (current->type == IntegerTypes::longHandle())) {
        overwriteInteger(current->value, t.value, t.wide);
        return true;
    }
    const OperandType& target = targetType_.get(content, current->type);
    return target.FastUpdate(mathop, *current, type, *v) ||
           fastAssign(target, mathop, *current, type, *v);
}

void ZLS_Expression_SelfOpWithValue::settleRoute() {
    IZLS_Expression* target = child(0);
    IZLS_Expression* value = child(1);
    if (target && value && !integer_.readyAsUpdate(*target, mathop, *value) &&
        !form_.readyAsUpdate(*target, mathop, *value))
        route_.store(valueSlot_.mayPeek(*value) ? kInPlace : kPlain, std::memory_order_relaxed);
}

ValueRef ZLS_Expression_SelfOpWithValue::ComputeValue(ZLS_Content& content) try {
    switch (route_.load(std::memory_order_relaxed)) {
        case kEveryPath:
            if (updateInteger(content) || updateNumeric(content)) return nullptr;
            settleRoute();
            [[fallthrough]];
        case kInPlace:
            if (inPlace(content)) return nullptr;
            break;
        default:
            break;
    }
    return update(content);
} catch (...) {
    unwound(content);
    throw;
}

namespace {

// `current op value` as an integer of the target's own width, the value read
// off its record; false where either is no int or long of its own handle,
// the pass has no answer, or an int target would widen.
[[gnu::always_inline]] inline bool integerUpdate(char16_t op, IntegerTypes& integers,
                                                 ZLS_Content& content, const Value& current,
                                                 const Read& value, IntegerPass::Number& t) {
    return combineIntegers(op, integers, content, current.type, current.value, value.type,
                           *value.value, t) &&
           t.wide == (current.type == IntegerTypes::longHandle());
}

// A compound assignment past the integer case, on the target's type: the
// result converted back and stored into `current`, a variable's record, or
// through `place`. Out of line, so that the integer case does not pay for
// its frame.
[[gnu::noinline]] void assignByType(ZLS_Content& content, char16_t op, OperandTypeCache& targetType,
                                    Value& current, Read& value, ZLS_UpdateTarget* place,
                                    const UpdatePlace& where) {
    const OperandType& type = targetType.get(content, current.type);
    if (!place && (type.FastUpdate(op, current, value.type, *value.value) ||
                   (op == u'+' && type.text() &&
                    ZLS_Type_String::AppendInPlace(current.value, *value.value)))) {
        return;
    }
    const ZLType* returntype = nullptr;
    Var result;
    if (!type.FastMath2Value(op, current.value, value.type, *value.value, result, returntype))
        result = withRecord(value, type.numeric(), [&](const Value& r) {
            return type.Math2Value(content, op, current.value, r, returntype);
        });
    Var back = convertBack(content, type, result, current.type);
    if (place)
        place->WriteBack(content, where, back);
    else
        current.value = std::move(back);
}

}  // namespace

ValueRef ZLS_Expression_SelfOpWithValue::update(ZLS_Content& content) {
    IZLS_Expression& target = requiredChild(*this, 0);
    if (ZLS_UpdateTarget* place = updateTarget(target)) return updatePlace(content, *place);
    // A variable's own record is the place; the content holds it while the
    // value runs, as it holds a loop's counter while its body runs.
    Value* variable = targetSlot_.variable(target, content);
    ValueRef held;
    if (!variable) {
        held = evaluateRequired(target, content, msg::kWhatAssignment);
        variable = held.get();
    }
    Value& current = *variable;
    Read value = read(*this, 1, content, valueSlot_);
    // An integer value (a call's or an indexer's result, say) combined with
    // an integer target of the result's own width.
    if (IntegerPass::Number t; integerUpdate(mathop, integers_, content, current, value, t))
        overwriteInteger(current.value, t.value, t.wide);
    else
        assignByType(content, mathop, targetType_, current, value, nullptr, UpdatePlace());
    return nullptr;
}

ValueRef ZLS_Expression_SelfOpWithValue::updatePlace(ZLS_Content& content,
                                                     ZLS_UpdateTarget& place) {
    UpdatePlace where;
    const ValueRef held = place.ReadForUpdate(content, where);
    if (!held) throwError(ErrorKind::NullReference);
    Read value = read(*this, 1, content, valueSlot_);
    if (IntegerPass::Number t; integerUpdate(mathop, integers_, content, *held, value, t))
        place.WriteBack(content, where, varOfInteger(t.value, t.wide));
    else
        assignByType(content, mathop, targetType_, *held, value, &place, where);
    return nullptr;
}

std::u16string ZLS_Expression_SelfOpWithValue::ToString() const {
    return u"MathSelfOp|" + std::u16string(1, mathop);
}

// ---- Type tests and conversions ---------------------------------------------------------

ValueRef ZLS_Expression_TypeCheck::ComputeValue(ZLS_Content& content) try {
    Read r = read(*this, 0, content, operandSlot_);
    const bool is = !asValue(content, r.type, *r.value, targettype, operandType_).isNone();
    return resultRecord(r.record, boolHandle(), Var(is));
} catch (...) {
    unwound(content);
    throw;
}

std::u16string ZLS_Expression_TypeCheck::ToString() const {
    return convertText(targettype);
}

ValueRef ZLS_Expression_TypeConvert::ComputeValue(ZLS_Content& content) try {
    Read r = read(*this, 0, content, operandSlot_);
    Var v = isAs ? asValue(content, r.type, *r.value, targettype, operandType_)
                 : operandType_.get(content, r.type).ConvertTo(content, *r.value, targettype);
    return resultRecord(r.record, targettype, std::move(v));
} catch (...) {
    unwound(content);
    throw;
}

std::u16string ZLS_Expression_TypeConvert::ToString() const {
    return convertText(targettype);
}

}  // namespace zoka
