#pragma once
// Integer arithmetic read off a tree once and computed in one pass over
// 64-bit integers: a tree of + - * / % nodes whose leaves are int and long
// constants and variables read by name, a name that is no variable reading
// the calling instance's member as a read by name does (or `target op
// value`, a compound assignment, whose leaves may also be host indexer
// reads answered by their sites' shortcuts). It is the integer-only case of
// NumericForm, tried first because loop counters and sums are mostly
// integers: no floating step, no decimal form, one 64-bit value and one
// width bit per operand.
//
// It answers only what the fast path answers, so results, kinds and errors
// stay the nodes' own:
//   - every variable is found and its record holds an int of the int handle
//     or a long of the long handle;
//   - the environment's int and long types are the numeric types with fast
//     paths (checked once per environment, IntegerTypes);
//   - every step has no overflow and no zero divisor, and a result of two
//     ints is in int range;
//   - every indexer read is answered in place (IndexFind::ReadInteger) with
//     an int or a long of its own handle.
// An update that reads an indexer reads its operands in the order the nodes
// evaluate them, target first, since such a read may fail: it fails as the
// nodes' in-place reads fail, leaving the arithmetic nodes around it on the
// debug stack.
// On any miss nothing has changed; the caller goes on to its next path. A
// pass whose variables held other kinds the first few times and never
// answered is given up (only the speed changes).

#include <atomic>
#include <climits>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "script/runtime/content.h"
#include "script/runtime/detail/form_state.h"
#include "script/runtime/ident.h"
#include "script/runtime/numeric_paths.h"
#include "script/runtime/numeric_types.h"

namespace zoka {

class IZLS_Expression;
class ZLS_Expression;
class ZLS_Expression_IndexFind;
struct HostFast;

// The int and long handles, and whether an environment's int and long types
// compute with their fast paths.
class IntegerTypes {
public:
    // None until the first check or pass reading sets them.
    static const ZLType* intHandle() noexcept { return int_.load(std::memory_order_relaxed); }
    static const ZLType* longHandle() noexcept { return long_.load(std::memory_order_relaxed); }
    // Whether `content`'s environment computes ints and longs on the fast
    // paths; the last environment that did is kept.
    bool hold(ZLS_Content& content) { return types_.heldFor(content) || check(content); }
    // Sets the two handles; called before any pass is read.
    static void init();

private:
    bool check(ZLS_Content& content);

    static constexpr int kCodes[] = {NumericTypeUtils::T_Int, NumericTypeUtils::T_Long};

    static inline std::atomic<const ZLType*> int_{nullptr}, long_{nullptr};
    FastTypes types_;
};

// An integer read off a handle and value: the value and whether it is a
// long; false for any other handle or kind.
inline bool integerOf(const ZLType* type, const Var& held, std::int64_t& value,
                      bool& wide) noexcept {
    if (type == IntegerTypes::intHandle() && held.kind() == Kind::Int32) {
        wide = false;
    } else if (type == IntegerTypes::longHandle() && held.kind() == Kind::Int64) {
        wide = true;
    } else {
        return false;
    }
    value = held.asSigned();
    return true;
}
// The same off a record.
inline bool integerOf(const Value& record, std::int64_t& value, bool& wide) noexcept {
    return integerOf(record.type, record.value, value, wide);
}

// Stores a number in `slot`; in place, with nothing to release, when the
// slot holds no object.
inline void storeNumber(Var& slot, const Var& value) noexcept {
    if (slot.isObject())
        slot = value;
    else
        ::new (&slot) Var(value);
}
inline Var varOfInteger(std::int64_t value, bool wide) noexcept {
    return wide ? Var(value) : Var(static_cast<std::int32_t>(value));
}
// Writes an int or long into `slot`, which holds an int or a long (checked
// by the caller), so nothing is released.
inline void overwriteInteger(Var& slot, std::int64_t value, bool wide) noexcept {
    if (wide)
        ::new (&slot) Var(value);
    else
        ::new (&slot) Var(static_cast<std::int32_t>(value));
}

// A comparison of an int or long variable with an int or long constant or
// variable (`i < n`), read off its sides once: ordered as 64-bit integers
// when the guards of IntegerPass hold, which is how the fast path orders
// two integers. Its answers for a left side below, at and above the right
// one are read off the operator then, so a test orders the two values
// only. A comparison whose variables held other kinds the first few times
// and never answered is given up.
class IntegerOrder {
public:
    // The answers of `op` for a value below, at and above another, as the
    // fast path orders two integers; false for a token it does not order.
    static bool answersOf(logictoken op, bool& below, bool& at, bool& above) noexcept;
    // Whether the sides are of that shape and `op` one that orders them;
    // read the first time any thread asks.
    bool ready(logictoken op, IZLS_Expression& left, IZLS_Expression& right) {
        if (state_.unread()) build(op, left, right);
        return state_.formed();
    }
    // Whether the sides were read into that shape (and it is still tried);
    // what the reading wrote is seen then.
    bool formed() const noexcept { return !state_.unread() && state_.formed(); }
    // The comparison's answer when every guard holds.
    bool test(ZLS_Content& content, bool& answer) {
        std::int64_t x, y;
        bool wide;
        if (!types_.hold(content)) return false;
        const Value* a = content.FindVariable(left_, leftSlot_);
        if (!a || !integerOf(*a, x, wide)) return state_.missed();
        if (constant_) {
            y = k_;
        } else if (const Value* b = content.FindVariable(right_, rightSlot_);
                   !b || !integerOf(*b, y, wide)) {
            return state_.missed();
        }
        answer = x < y ? below_ : x == y ? at_ : above_;
        return state_.answered();
    }

private:
    void build(logictoken op, IZLS_Expression& left, IZLS_Expression& right);

    FormState state_;
    bool constant_ = false;
    bool below_ = false, at_ = false, above_ = false;
    std::int64_t k_ = 0;
    Ident left_, right_;
    SlotHint leftSlot_, rightSlot_;
    IntegerTypes types_;
};

class IntegerPass {
public:
    static constexpr std::size_t kMaxDepth = 16;

    // A result: the value and whether it is a long (else an int).
    struct Number {
        std::int64_t value;
        bool wide;
    };

    // a op b into `a` for an arithmetic op, as the fast path computes two
    // integers: false for an overflow, a zero divisor or an int result out
    // of int range.
    [[gnu::always_inline]] static bool combine(char16_t op, Number& a, const Number& b) noexcept {
        if (!numeric::integerOp<std::int64_t>(op, a.value, b.value, false, a.value)) return false;
        a.wide = a.wide || b.wide;
        return a.wide || static_cast<std::int32_t>(a.value) == a.value;
    }

    // Whether `expr` is such a tree; read the first time any thread asks.
    bool ready(IZLS_Expression& expr) {
        if (state_.unread()) build(nullptr, 0, expr);
        return state_.formed();
    }
    // The same for `target op value`, a compound assignment to a variable.
    bool readyAsUpdate(IZLS_Expression& target, char16_t op, IZLS_Expression& value) {
        if (state_.unread()) build(&target, op, value);
        return state_.formed();
    }
    // The number of a ready pass that is one constant, or none.
    const Number* constant() const noexcept {
        return steps_.size() == 1 && steps_[0].kind == Step::Kind::Constant ? &steps_[0].constant
                                                                            : nullptr;
    }
    // The value of a ready pass when every guard holds; false otherwise.
    bool evaluate(ZLS_Content& content, Number& out) {
        if (!types_.hold(content)) return false;
        if (pair_) return pair_(*this, content, out);
        if (steps_.size() == 1)
            return read(steps_[0], content, out) ? state_.answered() : state_.missed();
        Reads reads;
        return evaluateSteps(content, out, reads);
    }
    // The value of a ready update pass and the record of its target; none
    // when a guard fails.
    Value* evaluateUpdate(ZLS_Content& content, Number& out) {
        Reads reads;
        if (!types_.hold(content) || !evaluateSteps(content, out, reads)) return nullptr;
        return targetLast_ ? reads.last : reads.first;
    }
    // evaluate, with the record of the variable `name` in `record` when the
    // first or the last step read it as a variable, else none.
    bool evaluateReading(ZLS_Content& content, Number& out, Ident name, Value*& record) {
        Reads reads;
        if (!types_.hold(content) || !evaluateSteps(content, out, reads)) return false;
        record = reads.members                   ? nullptr
                 : readsAt(steps_.front(), name) ? reads.first
                 : readsAt(steps_.back(), name)  ? reads.last
                                                 : nullptr;
        return true;
    }

    // A ready pass's steps with its variables found once, for a loop run: a
    // variable found when the run begins keeps its record until the run
    // ends (a name is defined once while it lives, and a body closes only
    // the blocks it opened), with the target record its result is stored
    // into. Each step's code is chosen at the run's first pass, from its
    // operation and the widths its operands had then, so a pass tests no
    // operator and no width: a record read since that holds another kind
    // misses, as does every guard of evaluate. An indexer read (bound by
    // bindIndexed) is read through its site's integer form, with the width
    // of the site's result, chosen at the first pass its site has one (a
    // separate call, so that choosing for variables calls out nowhere); it
    // checks each pass what the site would but the environment, and misses
    // where the site would answer otherwise (the form declines, as for a
    // missing key or an index outside, rather than fail).
    static constexpr std::size_t kMaxBoundSteps = 12;
    class Bound {
    public:
        // evaluate over the records found, its result stored into the
        // target where the target's handle is the result's; false with
        // nothing changed otherwise. The caller checked the environment's
        // types for this run.
        bool store() noexcept {
            if (!chosen_ && !choose()) [[unlikely]]
                return false;
            std::int64_t values[kMaxBoundSteps + 1];
            return steps_[0].code(steps_[0], values);
        }
        // store into `result`, a record of the caller's own, given the
        // result's type (int or long) first.
        bool compute(Value& result) noexcept;
        // Points variable step `step` at `record` for the passes to come.
        void read(std::size_t step, Value* record) noexcept { steps_[step].record = record; }
        // Whether the steps' codes are chosen, so that a failed store missed
        // on a record or a read rather than on the choice.
        bool chosen() const noexcept { return chosen_; }
        // Sets each indexer read's member and width from its site, before
        // the codes are chosen (a step without one is not chosen): false
        // where a site has no integer form of an int or long result yet, or
        // one that is not among InlineIntegerReads.
        bool chooseReads() noexcept;

    private:
        friend class IntegerPass;
        struct Step;
        // A step on the operand stack, which runs the steps after it (the
        // last one stores the result into the target): whether all answered.
        using Code = bool (*)(const Step&, std::int64_t* top) noexcept;
        struct Step {
            Code code;
            Value* record;  // a variable's, an indexer read's receiver or the target's, else none
            std::int64_t constant;
            char16_t op;        // as the pass's step
            bool operation;     // the step combines the two values on top
            bool wideConstant;  // a constant's width, or an indexer read's result's once chosen
            // An indexer read's: its key's record, its site, the site's
            // member, the kind of key it takes and its integer form's place
            // among InlineIntegerReads, once chosen.
            Value* key;
            const ZLS_Expression_IndexFind* site;
            const HostFast* reader;
            Kind keyKind;
            std::uint8_t form;
        };
        // Sets each step's code from the kinds its records hold now; false
        // when one holds no int or long.
        bool choose() noexcept;
        struct Codes;

        Step steps_[kMaxBoundSteps + 1];
        std::size_t size_ = 0;
        const ZLS_Content* content_ = nullptr;  // the run's, where a step reads an indexer
        bool chosen_ = false;
        bool wide_ = false;  // the result's width, once chosen
    };
    // Whether every variable step names a variable of `content`, found into
    // `bound` with `target`: false for a member, no such name, an indexer
    // read, or too many steps.
    bool bind(ZLS_Content& content, Value& target, Bound& bound) const;
    // The records an update pass that reads indexers reads, found once for a
    // loop run as Bound's are: a variable step's own, and an indexer read's
    // receiver and key variables.
    struct IndexedRecords {
        Value* records[kMaxBoundSteps][2];
    };
    // Whether the pass reads an indexer and every variable step, and each
    // indexer read's receiver and key, is a variable of `content`, found
    // into `bound`, and into `codes` with `target` (which the codes of a sum
    // or product read last): false otherwise, or for too many steps.
    bool bindIndexed(ZLS_Content& content, Value& target, IndexedRecords& bound,
                     Bound& codes) const;
    // The value of such a pass over the records found, its steps read in
    // node order as evaluateUpdate reads them; false where a guard fails
    // (nothing has changed then). A failing read fails as there.
    bool evaluateIndexed(ZLS_Content& content, const IndexedRecords& bound, Number& out);
    // bind with the record `find(step, name)` gives for each variable step
    // (none: false), and no target yet: for Bound::compute.
    template <class Find>
    bool bindBy(Bound& bound, Find&& find) const {
        if (!state_.formed() || steps_.size() > kMaxBoundSteps) return false;
        bound.size_ = steps_.size();
        bound.chosen_ = false;
        bound.steps_[bound.size_].record = nullptr;
        for (std::size_t i = 0; i < steps_.size(); ++i) {
            const Step& s = steps_[i];
            Bound::Step& b = bound.steps_[i];
            b = boundOf(s);
            if (s.kind == Step::Kind::Index) return false;
            if (s.kind != Step::Kind::Variable) continue;
            b.record = find(i, s.name);
            if (!b.record) return false;
        }
        return true;
    }

private:
    struct Step {
        enum class Kind : std::uint8_t { Constant, Variable, Operation, Index };
        Kind kind = Kind::Constant;
        // An operation's own, or a constant's or variable's whose left
        // operand is the value before and whose right one is the leaf (0
        // for none: the leaf is pushed).
        char16_t op = 0;
        Number constant{};
        Ident name;
        SlotHint slot;
        std::shared_ptr<MemberHints> member;        // a variable step's, for a member of that name
        ZLS_Expression_IndexFind* index = nullptr;  // an indexer read's node
        // The arithmetic nodes an indexer read sits in, innermost first.
        std::vector<const ZLS_Expression*> within;
    };
    static Bound::Step boundOf(const Step& s) noexcept {
        return {nullptr,
                nullptr,
                s.constant.value,
                s.op,
                s.kind == Step::Kind::Operation,
                s.constant.wide,
                nullptr,
                nullptr,
                nullptr,
                Kind::None,
                0};
    }
    // The records the first and the last variable steps read, and whether
    // members were read.
    struct Reads {
        Value* first = nullptr;
        Value* last = nullptr;
        bool members = false;
    };
    void build(IZLS_Expression* target, char16_t op, IZLS_Expression& expr);
    bool append(IZLS_Expression& expr, std::size_t depth, std::size_t& deepest);
    void appendVariable(Ident name, char16_t op);
    void appendOperation(char16_t op);
    static bool isLeaf(IZLS_Expression& expr);
    // Whether a tree of arithmetic holds an indexer read.
    static bool readsIndex(IZLS_Expression& expr);
    // An indexer read step's value; false where the site's shortcut does not
    // answer with an int or a long. A failure of the read leaves the nodes
    // it sits in on the debug stack.
    // With `records`, the receiver and key are read off them.
    static bool readIndex(const Step& s, ZLS_Content& content, Number& n,
                          Value* const* records = nullptr);
    bool read(Step& s, ZLS_Content& content, Number& n) {
        Value* record;
        return read<false, false>(s, content, n, record);
    }
    // read, with the variable's record in `record` (none when there is no
    // such variable; with `Members`, the member a name that is no variable
    // names). Only an update's steps may read an indexer (`Indexes`).
    template <bool Members = false, bool Indexes = true>
    bool read(Step& s, ZLS_Content& content, Number& n, Value*& record) {
        if (s.kind == Step::Kind::Constant) {
            n = s.constant;
            return true;
        }
        if constexpr (Indexes)
            if (s.kind == Step::Kind::Index) return readIndex(s, content, n);
        record = content.FindVariable(s.name, s.slot);
        if constexpr (Members)
            if (!record) record = content.FindMemberQuiet(s.name, *s.member);
        return record && integerOf(*record, n.value, n.wide);
    }
    // The steps in order, with what they read in `reads`. Without `Members`
    // a name that is no variable runs them again with.
    template <bool Members = false>
    bool evaluateSteps(ZLS_Content& content, Number& out, Reads& reads) {
        return chain_ ? evaluateChain<Members>(content, out, reads)
                      : evaluateStack<Members>(content, out, reads);
    }
    // evaluateSteps for a chain: every step after the first carries its
    // operation, so no operand waits on a stack.
    template <bool Members>
    bool evaluateChain(ZLS_Content& content, Number& out, Reads& reads);
    // evaluateSteps with an operand stack.
    template <bool Members>
    bool evaluateStack(ZLS_Content& content, Number& out, Reads& reads);
    // evaluate for a pair (`n - 1`): a variable or constant, then a constant
    // with its operation `Op`; a name that is no variable runs the steps.
    // One per operation, chosen when the pass is read, so a call tests no
    // operator.
    template <char16_t Op>
    static bool evaluatePair(IntegerPass& pass, ZLS_Content& content, Number& out);
    using PairCode = bool (*)(IntegerPass&, ZLS_Content&, Number&);
    static PairCode pairCodeOf(char16_t op) noexcept;
    static bool readsAt(const Step& s, Ident name) noexcept {
        return s.kind == Step::Kind::Variable && s.name == name;
    }

    FormState state_;
    std::vector<Step> steps_;
    // While an update is read: whether it reads indexers (then in order),
    // and the arithmetic nodes above the node being read.
    bool indexes_ = false;
    std::vector<const ZLS_Expression*> path_;
    bool targetLast_ = false;
    bool chain_ = false;
    PairCode pair_ = nullptr;  // the pair's code, for a pass that is a pair
    IntegerTypes types_;
};

class ZLS_Value_Value;
// The number an int or long literal holds, as a pass reads it; false for a
// literal of any other type.
bool integerConstantOf(const ZLS_Value_Value& leaf, IntegerPass::Number& n);

}  // namespace zoka
