#include "script/runtime/nodes_flow.h"

#include <climits>
#include <memory>
#include <optional>
#include <typeinfo>

#include "core/enumeration.h"
#include "core/exception.h"
#include "script/runtime/constants.h"
#include "script/runtime/messages.h"
#include "script/runtime/nodes_call.h"
#include "script/runtime/nodes_member.h"
#include "script/runtime/nodes_operator.h"
#include "script/runtime/script_lock.h"
#include "script/runtime/truth.h"

namespace zoka {
namespace {

// Runs a body or part in a scope of its own. A block opens its own where it
// defines a name, and only a definition puts one in the scope it runs in, so
// only a lone definition gets one here. An empty slot is not run.
ValueRef runScoped(IZLS_Expression& part, ZLS_Content& content) {
    content.DepthAdd();
    ValueRef r = part.ComputeValue(content);
    content.DepthRemove();
    return r;
}

// A new record of void, for `return;`: only that form reads the type.
ValueRef voidRecord() {
    static const ZLType* const voidType = ZLType::From(types::voidType());
    return Value::make(voidType, Var());
}

// A condition must be a boxed bool or a host value that converts to one:
// none is a null reference, any other value an invalid cast.
bool truthOfValue(IZLS_Expression& condition, ZLS_Content& content) {
    ValueRef r = condition.ComputeValue(content);
    if (!r) throwError(ErrorKind::NullReference);
    return truthOf(content, *r);
}

// Whether `statement` is of the final class T (as isDefinition tests).
template <class T>
T* exactly(IZLS_Expression& statement) {
    return &typeid(statement) == &typeid(T) ? static_cast<T*>(&statement) : nullptr;
}

// A comparison answers without a record where it can (the comparison class
// is final, so the exact type is compared, as for definitions).
ZLS_Expression_Math2ValueLogic* comparisonOf(IZLS_Expression& condition) {
    if (&typeid(condition) != &typeid(ZLS_Expression_Math2ValueLogic)) return nullptr;
    return static_cast<ZLS_Expression_Math2ValueLogic*>(&condition);
}

// A negation and an and/or, which always yield a bool record, answer
// without it too; their operands are read as their own records would be.
bool conditionOf(IZLS_Expression& condition, ZLS_Content& content) {
    if (ZLS_Expression_Math2ValueLogic* comparison = comparisonOf(condition))
        if (bool b; comparison->TestInPlace(content, b)) return b;
    if (auto* n = exactly<ZLS_Expression_NegativeLogic>(condition)) return n->Test(content);
    if (auto* a = exactly<ZLS_Expression_Math2ValueAndOr>(condition)) return a->Test(content);
    return truthOfValue(condition, content);
}

// What `return` does, inline where a block or an if runs one. The value goes
// up as it is (a variable's own record too): the call that runs the body
// hands it on (detail::handOn).
[[gnu::always_inline]] inline ValueRef runReturn(const ZLS_Expression_LoopReturn& node,
                                                 ZLS_Content& content) try {
    IZLS_Expression* value = node.child(0);
    ValueRef r = value ? evaluateRequired(*value, content, msg::kWhatReturn) : voidRecord();
    content.setFlow(kBlockReturn);
    return r;
} catch (...) {
    node.unwound(content);
    throw;
}

// Runs a part of an if or a try; a return runs inline.
[[gnu::always_inline]] inline ValueRef runPart(IZLS_Expression* part, ZLS_Content& content) {
    if (!part) return nullptr;
    if (auto* r = exactly<ZLS_Expression_LoopReturn>(*part)) return runReturn(*r, content);
    return isDefinition(*part) ? runScoped(*part, content) : part->ComputeValue(content);
}

// What `if` does, inline where a block runs one.
[[gnu::always_inline]] inline ValueRef runIf(const ZLS_Expression_LoopIf& node,
                                             ZLS_Content& content) try {
    const bool yes = conditionOf(requiredChild(node, 0), content);
    return runPart(node.child(yes ? 1 : 2), content);
} catch (...) {
    node.unwound(content);
    throw;
}

// A statement of a block without an if or a return, with `next` the
// block's slot after it. The block's value is its last statement's, or the
// one's that leaves it, so a member call that another statement follows
// need not give its value.
[[gnu::always_inline]] inline ValueRef runPlain(IZLS_Expression& statement, ZLS_Content& content,
                                                const ExprRef* next, const ExprRef* end) {
    if (auto* call = exactly<ZLS_Expression_MemberFunction>(statement))
        if (next != end && *next) return call->RunFollowed(content);
    return statement.ComputeValue(content);
}

// One statement of a block: an if or a return runs inline.
[[gnu::always_inline]] inline ValueRef runStatement(IZLS_Expression& statement,
                                                    ZLS_Content& content) {
    if (auto* i = exactly<ZLS_Expression_LoopIf>(statement)) return runIf(*i, content);
    if (auto* r = exactly<ZLS_Expression_LoopReturn>(statement)) return runReturn(*r, content);
    return statement.ComputeValue(content);
}

// A variable read by name as the integer paths read it: an int of the int
// handle or a long of the long handle, else none (any other kind, no such
// variable, a member, "this"). A variable found when the loop run begins
// keeps its record until the run ends (a name is defined once while it
// lives, and a body closes only the blocks it opened), so it is found once;
// a name that was no variable then is looked up on every read.
class CounterRead {
public:
    CounterRead() = default;
    CounterRead(Ident name, ZLS_Content& content)
        : name_(name), set_(!(name == ZLS_Content::thisName())) {
        if (set_) found_ = content.FindVariable(name);
    }
    bool set() const noexcept { return set_; }
    Value* read(ZLS_Content& content, std::int64_t& value, bool& wide) {
        Value* v = found_ ? found_ : content.FindVariable(name_, slot_);
        return v && integerOf(*v, value, wide) ? v : nullptr;
    }

private:
    Ident name_;
    SlotHint slot_;
    Value* found_ = nullptr;
    bool set_ = false;
};

const ZLS_Expression_GetValue* variableRead(IZLS_Expression* node) {
    return node && typeid(*node) == typeid(ZLS_Expression_GetValue)
               ? static_cast<const ZLS_Expression_GetValue*>(node)
               : nullptr;
}

// An int or long literal's value.
bool integerConstant(IZLS_Expression* node, std::int64_t& value) {
    if (!node || typeid(*node) != typeid(ZLS_Value_Value)) return false;
    const auto& leaf = static_cast<const ZLS_Value_Value&>(*node);
    const Var& v = leaf.value();
    if (!((leaf.type() == IntegerTypes::intHandle() && v.kind() == Kind::Int32) ||
          (leaf.type() == IntegerTypes::longHandle() && v.kind() == Kind::Int64)))
        return false;
    value = v.asSigned();
    return true;
}

// A loop's condition, step and body, sorted once when the loop begins, so
// that its steps test no node's type. The tree does not change while it runs.
class LoopCondition {
public:
    // No condition always holds. `integers` says whether the content's
    // environment computes ints and longs on their fast paths; a counter
    // test (`i < n`, an int or long variable against an int or long literal
    // or variable) is then ordered here as the comparison's integer path
    // orders it, while its sides hold such integers.
    LoopCondition(IZLS_Expression* node, ZLS_Content& content, bool integers) : node_(node) {
        ZLS_Expression_Math2ValueLogic* comparison = node ? comparisonOf(*node) : nullptr;
        if (!integers || !comparison) return;
        const ZLS_Expression_GetValue* left = variableRead(comparison->child(0));
        IZLS_Expression* right = comparison->child(1);
        if (!left) return;
        counter_ = CounterRead(left->value_name, content);
        if (const ZLS_Expression_GetValue* r = variableRead(right)) {
            bound_ = CounterRead(r->value_name, content);
            if (!bound_.set()) counter_ = CounterRead();
        } else if (!integerConstant(right, constant_)) {
            counter_ = CounterRead();
        }
        constantBound_ = !bound_.set();
        if (!IntegerOrder::answersOf(comparison->mathop, below_, at_, above_))
            counter_ = CounterRead();
    }
    bool holds(ZLS_Content& content) {
        if (counter_.set())
            if (bool b; testCounter(content, b)) return b;
        return !node_ || conditionOf(*node_, content);
    }

private:
    bool testCounter(ZLS_Content& content, bool& answer) {
        std::int64_t x, y = constant_;
        bool wide;
        if (!counter_.read(content, x, wide) || (!constantBound_ && !bound_.read(content, y, wide)))
            return false;
        answer = x < y ? below_ : x == y ? at_ : above_;
        return true;
    }

    IZLS_Expression* node_;
    CounterRead counter_, bound_;
    std::int64_t constant_ = 0;
    bool constantBound_ = true;
    bool below_ = false, at_ = false, above_ = false;
};

// A for loop's step drops its value, so stepping a variable makes no record
// of the value before the step. An int or long `i++`/`i--` is written in
// place here, as the step's own integer path writes it, where the
// environment's integers are on their fast paths and the value is not at
// its type's limit.
class LoopStep {
public:
    LoopStep(IZLS_Expression* node, ZLS_Content& content, bool integers)
        : node_(node),
          selfOp_(node && &typeid(*node) == &typeid(ZLS_Expression_SelfOp)
                      ? static_cast<ZLS_Expression_SelfOp*>(node)
                      : nullptr) {
        if (integers && selfOp_ && (selfOp_->mathop == u'+' || selfOp_->mathop == u'-')) {
            counter_ = CounterRead(selfOp_->value_name, content);
            const bool up = selfOp_->mathop == u'+';
            by_ = up ? 1 : -1;
            intLimit_ = up ? INT32_MAX : INT32_MIN;
            longLimit_ = up ? INT64_MAX : INT64_MIN;
        }
    }
    void run(ZLS_Content& content) {
        if (counter_.set() && stepCounter(content)) return;
        if (selfOp_) return selfOp_->Run(content);
        if (node_) node_->ComputeValue(content);
    }

private:
    bool stepCounter(ZLS_Content& content) {
        std::int64_t v;
        bool wide;
        Value* variable = counter_.read(content, v, wide);
        if (!variable) return false;
        if (v == (wide ? longLimit_ : intLimit_)) return false;
        overwriteInteger(variable->value, v + by_, wide);
        return true;
    }

    IZLS_Expression* node_;
    ZLS_Expression_SelfOp* selfOp_;
    CounterRead counter_;
    std::int64_t by_ = 1;  // +1 or -1, stopping at the type's limit that way
    std::int64_t intLimit_ = INT32_MAX, longLimit_ = INT64_MAX;
};

// What a body that updates a variable (`t op= tree`, `t = tree`) computes
// in one pass, as the update tries them, with the target's name: its
// integer pass (where `integers`), and its numeric form; `self` for
// `t op= tree`, whose form finds the target itself.
struct UpdateOf {
    IntegerPass* pass = nullptr;
    NumericForm* form = nullptr;
    bool self = false;
    Ident target;
    const ZLS_Expression* node = nullptr;
};
UpdateOf updateOf(IZLS_Expression& node, bool integers) {
    UpdateOf u;
    if (typeid(node) == typeid(ZLS_Expression_SelfOpWithValue)) {
        auto& op = static_cast<ZLS_Expression_SelfOpWithValue&>(node);
        if (integers) u.pass = op.IntegerUpdate(u.target);
        u.form = op.NumericUpdate();
        u.self = true;
        u.node = &op;
    } else if (typeid(node) == typeid(ZLS_Expression_SetValue)) {
        auto& set = static_cast<ZLS_Expression_SetValue&>(node);
        if (integers) u.pass = set.IntegerUpdate();
        u.form = set.NumericUpdate();
        u.target = set.value_name;
        u.node = &set;
    }
    return u;
}

// The record of a variable read, found when the loop run begins (see
// CounterRead), or none: any other node, "this", a name that is no variable.
Value* variableFound(IZLS_Expression* node, ZLS_Content& content) {
    const ZLS_Expression_GetValue* read = variableRead(node);
    return read && !(read->value_name == ZLS_Content::thisName())
               ? content.FindVariable(read->value_name)
               : nullptr;
}

// The statements of a plain body block that the loop runs itself over the
// records found when the run begins: a host call `v.M(a, b)` whose receiver
// and arguments are variables, through the shortcut its site learnt, and an
// indexer write `v[k] = tree` whose receiver and key are variables and whose
// value is integer arithmetic over variables and constants, through its
// member's integer form. What is the same for the run (the environment, the
// arity, the site's member once it has one) is settled once; a pass checks
// what the site's own in-place path checks that can change: the records'
// handles and kinds, the receiver's object and its host type, the width of
// the value. A form that declines has changed nothing, and the statement
// runs as the block runs it. The forms run no script code; a shortcut that
// fails leaves the statement on the debug stack, as its own catch does.
class StatementForms {
public:
    // Forms for the first kMost statements of `block` where `plain`; the
    // arithmetic of the first write is bound into `pass` (the loop's own,
    // which a block body leaves unused).
    StatementForms(ZLS_Expression_Block* block, ZLS_Content& content, bool integers,
                   IntegerPass::Bound& pass)
        : pass_(pass) {
        if (!block) return;
        const ExprList& statements = block->children();
        slots_ = statements.size();
        bool leading = true;
        for (std::size_t i = 0; i < slots_ && i < kMost; ++i) {
            IZLS_Expression* statement = statements[i].get();
            const bool formed = statement && settle(forms_[i], *statement, content, integers);
            leading = leading && formed;
            leading_ += leading;
            any_ = any_ || formed;
        }
    }
    bool any() const noexcept { return any_; }
    // The block's statement slots.
    std::size_t slots() const noexcept { return slots_; }
    // Runs the forms of the statements before the first that has none, in
    // order, up to one that declines: how many ran.
    [[gnu::always_inline]] std::size_t runLeading(ZLS_Content& content) {
        std::size_t i = 0;
        while (i < leading_ && ran(forms_[i], content)) ++i;
        return i;
    }
    // Whether the form of statement slot `i` ran it.
    [[gnu::always_inline]] bool answered(std::size_t i, ZLS_Content& content) {
        return i < kMost && forms_[i].site != Site::None && ran(forms_[i], content);
    }

private:
    static constexpr std::size_t kMost = 4;
    enum class Site : std::uint8_t { None, Call, Write };
    struct Form {
        Site site = Site::None;
        std::uint8_t arity = 0;
        const ZLS_Expression* node = nullptr;
        const HostFast* fast = nullptr;  // the site's member, once it has one
        // The receiver's record, then the arguments' or the key's.
        Value* records[1 + InlineParams::kMost] = {};
    };

    // Whether the form `f` ran its statement.
    [[gnu::always_inline]] bool ran(Form& f, ZLS_Content& content) {
        try {
            return f.site == Site::Call ? call(f, content) : write(f, content);
        } catch (...) {
            f.node->unwound(content);
            throw;
        }
    }
    bool settle(Form& f, IZLS_Expression& statement, ZLS_Content& content, bool integers) {
        if (auto* call = exactly<ZLS_Expression_MemberFunction>(statement))
            return settleCall(f, *call, content);
        auto* write = exactly<ZLS_Expression_IndexSetValue>(statement);
        return integers && write && settleWrite(f, *write, content);
    }
    static bool settleCall(Form& f, ZLS_Expression_MemberFunction& call, ZLS_Content& content) {
        const ExprList& children = call.children();
        if (children.empty() || children.size() - 1 > InlineParams::kMost) return false;
        for (std::size_t i = 0; i < children.size(); ++i)
            if (!(f.records[i] = variableFound(children[i].get(), content))) return false;
        f.arity = static_cast<std::uint8_t>(children.size() - 1);
        f.node = &call;
        f.site = Site::Call;
        return true;
    }
    bool settleWrite(Form& f, ZLS_Expression_IndexSetValue& write, ZLS_Content& content) {
        const ExprList& children = write.children();
        auto* math = !bound_ && children.size() == 3 && children[2]
                         ? exactly<ZLS_Expression_Math2Value>(*children[2])
                         : nullptr;
        IntegerPass* value = math ? math->ReadyIntegerPass() : nullptr;
        f.records[0] = variableFound(children[0].get(), content);
        f.records[1] = variableFound(children[1].get(), content);
        const auto find = [&](std::size_t, Ident name) {
            return name == ZLS_Content::thisName() ? nullptr : content.FindVariable(name);
        };
        if (!value || !f.records[0] || !f.records[1] || !value->bindBy(pass_, find)) return false;
        f.node = &write;
        f.site = Site::Write;
        bound_ = true;
        return true;
    }

    // A shortcut's answer; its result is dropped, as the block drops a
    // followed call's.
    static bool call(Form& f, ZLS_Content& content) {
        if (!f.fast &&
            !(f.fast = static_cast<const ZLS_Expression_MemberFunction*>(f.node)->Learnt(content)))
            return false;
        const HostFast& fast = *f.fast;
        const Value& receiver = *f.records[0];
        if (!fast.receives(content, receiver.type, receiver.value)) return false;
        const Var* args[InlineParams::kMost];
        for (std::size_t i = 0; i < f.arity; ++i) {
            const Value& argument = *f.records[1 + i];
            if (!fast.takes(i, argument.type, argument.value)) return false;
            args[i] = &argument.value;
        }
        Var none;
        return fast.shortcut(receiver.value, std::span<const Var* const>(args, f.arity), none);
    }
    // The value computed over the records bound, written as the site's
    // integer write writes it.
    bool write(Form& f, ZLS_Content& content) {
        if (!f.fast &&
            !(f.fast =
                  static_cast<const ZLS_Expression_IndexSetValue*>(f.node)->Writer().integerMember(
                      content, 2)))
            return false;
        const HostFast& fast = *f.fast;
        const Value& receiver = *f.records[0];
        const Var& key = f.records[1]->value;
        if (!fast.receives(content, receiver.type, receiver.value) || !fast.takesInteger(0, key) ||
            !pass_.compute(value_))
            return false;
        const bool wide = value_.type == IntegerTypes::longHandle();
        if (fast.params.scalars[1] != (wide ? Kind::Int64 : Kind::Int32)) return false;
        const std::int64_t args[] = {key.asSigned(), value_.value.asSigned()};
        std::int64_t none = 0;
        bool noneWide = false;
        return fast.integer(*receiver.value.object(), args, none, noneWide);
    }

    Form forms_[kMost];
    IntegerPass::Bound& pass_;
    Value value_;         // the write's value, computed by the pass
    bool bound_ = false;  // the pass serves a write
    bool any_ = false;
    std::size_t slots_ = 0, leading_ = 0;
};

// runPart with the body's kind read once. A body that is an update
// (UpdateOf) whose target is a variable is computed by the loop, as the
// update computes it, and stored as the update stores it: its integer pass
// over the records its variables and target had when the run began (see
// CounterRead), where it reads variables only, or those and the receivers
// and keys of its indexer reads; else, or where the pass misses, its
// numeric form. A miss of both runs the body, as do the run's later passes.
// A failing indexer read fails as the body fails. A body that is a plain
// block (no if, return or definition) runs its statements here, without
// the block's call.
class LoopBody {
public:
    LoopBody(IZLS_Expression* node, ZLS_Content& content, bool integers)
        : node_(node),
          runs_(runsOf(node)),
          forms_(runs_ == Runs::Plain ? static_cast<ZLS_Expression_Block*>(node) : nullptr, content,
                 integers, pass_) {
        if (!node) return;
        const UpdateOf u = updateOf(*node, integers);
        update_ = u.node;
        self_ = u.self;
        // The pass, and the form of `t = tree`, store into the target found.
        if (u.pass || !self_) target_ = content.FindVariable(u.target);
        bound_ = u.pass && target_ && u.pass->bind(content, *target_, pass_);
        if (!bound_ && u.pass && target_ && u.pass->bindIndexed(content, *target_, indexed_, pass_))
            indexes_ = u.pass;
        indexCodes_ = indexes_;
        if (self_ || target_) form_ = u.form;
        formBound_ = form_ && form_->bind(content, formRecords_);
        updates_ = bound_ || form_;
        if (runs_ == Runs::Plain && forms_.any()) runs_ = Runs::Formed;
    }
    // Whether the body ends the loop, with its result in `loopResult`.
    [[gnu::always_inline]] bool runEnds(ZLS_Content& content, ValueRef& loopResult) {
        if ((bound_ && pass_.store()) || (indexes_ && updateIndexed(content)) ||
            (updates_ && update(content)))
            return false;
        return endsLoop(content, run(content), loopResult);
    }

private:
    // How the body runs where the loop does not compute it.
    enum class Runs : std::uint8_t { Called, Plain, Formed, Scoped, Empty };
    static Runs runsOf(IZLS_Expression* node) {
        if (!node) return Runs::Empty;
        if (isDefinition(*node)) return Runs::Scoped;
        auto* block = exactly<ZLS_Expression_Block>(*node);
        return block && block->Plain() ? Runs::Plain : Runs::Called;
    }
    ValueRef run(ZLS_Content& content) {
        if (runs_ == Runs::Called) [[likely]]
            return node_->ComputeValue(content);
        if (runs_ == Runs::Plain)
            return static_cast<ZLS_Expression_Block*>(node_)->RunPlain(content);
        if (runs_ == Runs::Formed) return runFormed(content);
        return runs_ == Runs::Scoped ? runScoped(*node_, content) : nullptr;
    }
    // The block's leading statements through their forms; the rest, from
    // the first that has none or declines (which is not tried again), as
    // the block runs them, the forms answering for those after it that have
    // one. A failure leaves the block on the debug stack, as its run does.
    [[gnu::noinline]] ValueRef runFormed(ZLS_Content& content) {
        auto* block = static_cast<ZLS_Expression_Block*>(node_);
        std::size_t ran = 0;
        try {
            ran = forms_.runLeading(content);
        } catch (...) {
            block->unwound(content);
            throw;
        }
        if (ran == forms_.slots()) return nullptr;
        return block->RunPlain(content, [&](std::size_t i) {
            return i < ran || (i > ran && forms_.answered(i, content));
        });
    }
    // After a miss of the pass (or with none): the pass leaves the rest of
    // the run to the form. A miss of the form leaves that pass to the body,
    // and a second one the rest of the run (a zero result misses, as a sum's
    // first pass often is).
    [[gnu::noinline]] bool update(ZLS_Content& content) {
        bound_ = false;
        if (form_ && updateNumeric(content)) return true;
        if (!form_ || formMissed_) updates_ = false;
        formMissed_ = true;
        return false;
    }
    // `t op= tree` stores only a result that converts back unchanged. The
    // form reads the records found when the run began where it found them
    // all.
    bool updateNumeric(ZLS_Content& content) {
        NumericForm::Number n;
        Value* target = target_;
        if (self_) {
            target = formBound_ ? form_->evaluateUpdate(formRecords_, n)
                                : form_->evaluateUpdate(content, n);
            if (!target || !NumericForm::convertsBack(n)) return false;
        } else if (!(formBound_ ? form_->evaluate(formRecords_, n) : form_->evaluate(content, n))) {
            return false;
        }
        if (target->type != NumericForm::handleOf(n.code)) return false;
        storeNumber(target->value, NumericForm::toVar(n));
        return true;
    }
    // The pass over the indexed records, stored as the update's integer path
    // stores it (an integer of the target's own width): through the pass's
    // codes (`pass_`), chosen at the first pass every site reads through its
    // integer form, which then run as the bound pass; else step by step. A
    // miss of the codes leaves the rest of the run to the steps, which read
    // as the update does: a read's failure leaves the update on the debug
    // stack, as the update's own catch does. A miss of the steps leaves that
    // pass to the form or the body, and a second one the rest of the run (an
    // indexer site answers in place once it has run).
    [[gnu::noinline]] bool updateIndexed(ZLS_Content& content) {
        if (indexCodes_) {
            bound_ = !pass_.chosen() && pass_.chooseReads() && pass_.store();
            indexCodes_ = bound_ || !pass_.chosen();
            if (bound_) return true;
        }
        if (storeIndexed(content)) return true;
        if (indexMissed_) indexes_ = nullptr;
        indexMissed_ = true;
        return false;
    }
    bool storeIndexed(ZLS_Content& content) {
        IntegerPass::Number n;
        try {
            if (!indexes_->evaluateIndexed(content, indexed_, n)) return false;
        } catch (...) {
            update_->unwound(content);
            throw;
        }
        if (target_->type != (n.wide ? IntegerTypes::longHandle() : IntegerTypes::intHandle()))
            return false;
        overwriteInteger(target_->value, n.value, n.wide);
        return true;
    }
    static bool endsLoop(ZLS_Content& content, ValueRef&& bodyResult, ValueRef& loopResult);

    IZLS_Expression* node_;
    const ZLS_Expression* update_ = nullptr;  // the body as an update
    Runs runs_;
    bool updates_ = false;  // an update is computed here
    bool self_ = false;
    bool formMissed_ = false;
    bool indexMissed_ = false;
    bool bound_ = false;  // the integer pass (or the indexed one's codes) is bound for this run
    IntegerPass::Bound pass_;
    StatementForms forms_;            // a plain block body's statements run here
    IntegerPass* indexes_ = nullptr;  // a pass over indexer reads, bound for this run
    bool indexCodes_ = false;         // its codes are not chosen yet or run as the bound pass
    IntegerPass::IndexedRecords indexed_;
    NumericForm* form_ = nullptr;
    bool formBound_ = false;
    NumericForm::Bound formRecords_;
    Value* target_ = nullptr;
};

// The loop reaction to the code a body left: true when the loop ends (a
// break or a return); a continue or a break is taken, a return goes on up
// with the body's result as the loop's result.
bool LoopBody::endsLoop(ZLS_Content& content, ValueRef&& bodyResult, ValueRef& loopResult) {
    const std::int32_t code = content.flow();
    if (code == kBlockNormal) [[likely]]
        return false;
    if (code > kBlockBreak) {
        loopResult = std::move(bodyResult);
        return true;
    }
    content.setFlow(kBlockNormal);
    return code == kBlockBreak;
}

// The definition at child `i` (a loop or catch variable).
ZLS_Expression_Define& defineAt(const ZLS_Expression& node, std::size_t i) {
    auto* def = dynamic_cast<ZLS_Expression_Define*>(&requiredChild(node, i));
    if (!def) throwError(ErrorKind::InvalidCast);
    return *def;
}

}  // namespace

// ---- Throw, break, continue, return ------------------------------------------------

ValueRef ZLS_Expression_Throw::ComputeValue(ZLS_Content& content) try {
    ValueRef r = evaluateRequired(requiredChild(*this, 0), content, msg::kWhatThrow);
    if (auto* ex = r->value.as<Exception>()) throwError(Ref<Exception>(ex));
    throwError(ErrorKind::Exception, r->ToString());
} catch (...) {
    unwound(content);
    throw;
}

ValueRef ZLS_Expression_LoopBreak::ComputeValue(ZLS_Content& content) {
    content.setFlow(kBlockBreak);
    return nullptr;
}

ValueRef ZLS_Expression_LoopContinue::ComputeValue(ZLS_Content& content) {
    content.setFlow(kBlockContinue);
    return nullptr;
}

ValueRef ZLS_Expression_LoopReturn::ComputeValue(ZLS_Content& content) {
    return runReturn(*this, content);
}

// ---- Blocks, if and the loops ----------------------------------------------------------

std::uint8_t ZLS_Expression_Block::readShape() {
    std::uint8_t shape = kRead;
    for (const ExprRef& c : children_) {
        if (!c) continue;
        if (exactly<ZLS_Expression_LoopIf>(*c) || exactly<ZLS_Expression_LoopReturn>(*c))
            shape |= kFlow;
        if (isDefinition(*c)) shape |= kDefines;
    }
    // Threads reading it at once read the same tree, so store the same.
    shape_.store(shape, std::memory_order_relaxed);
    return shape;
}

namespace {
// No statement is run by the caller.
constexpr auto noneAnswered = [](std::size_t) { return false; };
}  // namespace

template <bool withFlow, bool defines, class Answered>
[[gnu::always_inline]] inline ValueRef ZLS_Expression_Block::runStatements(ZLS_Content& content,
                                                                           Answered&& answered) {
    // The scope opens at the first definition: only a definition puts a name
    // in it, so a block that defines none has nothing to open or close.
    bool scoped = false;
    ValueRef result;
    for (const ExprRef& statement : children_) {
        if (!statement) continue;
        if (defines && !scoped && isDefinition(*statement)) {
            content.DepthAdd();
            scoped = true;
        }
        if constexpr (withFlow) {
            // An if or a return leaves most such blocks: the statement that
            // leaves gives its result straight up, and the block keeps only
            // the result of one it goes on from (dropped before the scope
            // closes, as when the next result replaced it).
            ValueRef r = runStatement(*statement, content);
            if (content.flow() != kBlockNormal) {
                if (scoped) {
                    result = nullptr;
                    content.DepthRemove();
                }
                return r;
            }
            result = std::move(r);
        } else {
            if (answered(static_cast<std::size_t>(&statement - children_.data()))) {
                result = nullptr;
                continue;
            }
            result =
                runPlain(*statement, content, &statement + 1, std::to_address(children_.end()));
            if (content.flow() != kBlockNormal) break;
        }
    }
    if (scoped) content.DepthRemove();
    return result;
}

[[gnu::always_inline]] inline ValueRef ZLS_Expression_Block::RunPlain(ZLS_Content& content) {
    return RunPlain(content, noneAnswered);
}

template <class Answered>
[[gnu::always_inline]] inline ValueRef ZLS_Expression_Block::RunPlain(ZLS_Content& content,
                                                                      Answered&& answered) try {
    return runStatements<false, false>(content, answered);
} catch (...) {
    unwound(content);
    throw;
}

ValueRef ZLS_Expression_Block::ComputeValue(ZLS_Content& content) try {
    switch (shape()) {
        case kRead:
            return runStatements<false, false>(content, noneAnswered);
        case kRead | kDefines:
            return runStatements<false, true>(content, noneAnswered);
        case kRead | kFlow:
            return runStatements<true, false>(content, noneAnswered);
        default:
            return runStatements<true, true>(content, noneAnswered);
    }
} catch (...) {
    unwound(content);
    throw;
}

ValueRef ZLS_Expression_LoopIf::ComputeValue(ZLS_Content& content) {
    return runIf(*this, content);
}

ValueRef ZLS_Expression_LoopWhile::ComputeValue(ZLS_Content& content) try {
    content.DepthAdd();
    const bool integers = integers_.hold(content);
    LoopCondition condition(&requiredChild(*this, 0), content, integers);
    LoopBody body(child(1), content, integers);
    ValueRef result;
    while (condition.holds(content)) {
        if (body.runEnds(content, result)) break;
        safePoint();
    }
    content.DepthRemove();
    return result;
} catch (...) {
    unwound(content);
    throw;
}

ValueRef ZLS_Expression_LoopDowhile::ComputeValue(ZLS_Content& content) try {
    content.DepthAdd();
    const bool integers = integers_.hold(content);
    LoopCondition condition(&requiredChild(*this, 1), content, integers);
    LoopBody body(child(0), content, integers);
    ValueRef result;
    do {
        if (body.runEnds(content, result)) break;
        safePoint();
    } while (condition.holds(content));
    content.DepthRemove();
    return result;
} catch (...) {
    unwound(content);
    throw;
}

ValueRef ZLS_Expression_LoopFor::ComputeValue(ZLS_Content& content) try {
    content.DepthAdd();  // the initialiser's variables live in the loop's scope
    if (IZLS_Expression* init = child(0)) init->ComputeValue(content);
    const bool integers = integers_.hold(content);
    LoopCondition condition(child(1), content, integers);
    LoopStep step(child(2), content, integers);
    LoopBody body(child(3), content, integers);
    ValueRef result;
    while (condition.holds(content)) {
        if (body.runEnds(content, result)) break;
        step.run(content);
        safePoint();
    }
    content.DepthRemove();
    return result;
} catch (...) {
    unwound(content);
    throw;
}

ValueRef ZLS_Expression_LoopForEach::ComputeValue(ZLS_Content& content) try {
    content.DepthAdd();
    ZLS_Expression_Define& variable = defineAt(*this, 0);
    variable.ComputeValue(content);  // defined once, with no value
    ValueRef collection = requiredChild(*this, 1).ComputeValue(content);
    std::unique_ptr<Enumerator> items = collection ? enumerate(collection->value) : nullptr;
    if (!items) throwError(ErrorKind::NullReference);
    // Held: the loop's own scope keeps the variable for the whole loop.
    const ValueRef record(content.FindVariable(variable.value_name));
    LoopBody body(child(2), content, integers_.hold(content));
    ValueRef result;
    Var item;
    while (items->moveNext(item)) {
        // Stored as it comes: a var variable takes the first typed element's type.
        ZLS_Content::SetVariable(*record, std::move(item));
        if (body.runEnds(content, result)) break;
        safePoint();
    }
    content.DepthRemove();
    return result;
} catch (...) {
    unwound(content);
    throw;
}

// ---- Try -------------------------------------------------------------------------

namespace {

// The clause (numbered from 0) whose variable's declared host type `ex` is
// of, or none. A declared type without host type (a script class) catches
// nothing.
std::optional<std::size_t> matchingClause(const ZLS_Expression& node, const Exception& ex) {
    const std::size_t clauses = node.listParam()->size() / 2;
    for (std::size_t i = 0; i < clauses; ++i) {
        const HostType* caught = hostTypeOf(defineAt(node, 1 + 2 * i).value_type);
        if (caught && ex.is(*caught)) return i;
    }
    return std::nullopt;
}

}  // namespace

ValueRef ZLS_Expression_LoopTry::ComputeValue(ZLS_Content& content) try {
    const ZLS_Content::BlockPoint point = content.Record();
    const std::size_t expressions = content.stackExpr().size();
    ValueRef result;
    Ref<Exception> caught;
    std::size_t clause = 0;
    try {
        result = runPart(child(0), content);
    } catch (const HostError& e) {
        const std::optional<std::size_t> match = matchingClause(*this, *e.exception());
        if (!match) throw;
        caught = e.exception();
        clause = *match;
    }
    if (caught) {
        // Unwind what the failed body left open and the path it left on the
        // debug stack before the catch body runs, so that it runs in the
        // scopes the try began in.
        while (content.stackExpr().size() > expressions)
            content.OutStack(*content.stackExpr().back());
        content.Restore(point, content.stackExpr().empty() ? nullptr : content.stackExpr().back());
        const ZLS_Expression_Define& variable = defineAt(*this, 1 + 2 * clause);
        content.DepthAdd();
        content.DefineAndSet(variable.value_name, variable.value_type, Var(std::move(caught)));
        IZLS_Expression* body = child(2 + 2 * clause);
        result = body ? body->ComputeValue(content) : nullptr;
        content.DepthRemove();
    }
    return result;
} catch (...) {
    unwound(content);
    throw;
}

}  // namespace zoka
