/*
 * Flattens integer arithmetic trees into a list of postfix steps and computes them over 64-bit
 * values, either by walking the steps or through functions picked per step for a loop run. A tree
 * or comparison is read once under a shared lock, and settling its state is the last act of that
 * reading. A computation first looks up plain variables, starts over with members when a name is
 * not found, and returns false when a guard fails so that the caller can take its next path. For a
 * loop, bind or bindIndexed copies the steps and the records found into a Bound, chooseReads
 * resolves its indexer reads, choose fixes each step's function, and the last function alone
 * writes the target.
 */
#include "script/runtime/detail/integer_pass.h"

#include <climits>
#include <mutex>
#include <tuple>
#include <type_traits>

#include "core/integer_reads.h"
#include "script/runtime/constants.h"
#include "script/runtime/detail/node_support.h"
#include "script/runtime/nodes_block.h"
#include "script/runtime/nodes_call.h"
#include "script/runtime/nodes_operator.h"
#include "script/runtime/numeric_paths.h"

namespace zoka {
namespace {

using U = NumericTypeUtils;

// pairCodeOf and Codes::of take whatever is not + - * / for %, so they rely on this test having
// kept other operators out when the tree was read.
bool isArithmetic(char16_t op) noexcept {
    return op == u'+' || op == u'-' || op == u'*' || op == u'/' || op == u'%';
}

// Passes are read once; reading is rare, so one lock serves them all.
std::mutex& buildLock() {
    static std::mutex lock;
    return lock;
}

bool readsVariable(const ZLS_Expression_GetValue& get) {
    // The name thisName() gives is refused, so a tree or comparison that mentions it gets no form.
    return !(get.value_name == ZLS_Content::thisName());
}

// The constant an int or long literal holds.
bool constantOf(const ZLS_Value_Value& leaf, IntegerPass::Number& n) {
    // The literal's type and the kind it holds must agree, and n is untouched on false. The
    // handles compared here are null until IntegerTypes::init has run, which is why both build
    // functions call it before they look at a literal.
    const Var& v = leaf.value();
    if (leaf.type() == IntegerTypes::intHandle() && v.kind() == Kind::Int32)
        n.wide = false;
    else if (leaf.type() == IntegerTypes::longHandle() && v.kind() == Kind::Int64)
        n.wide = true;
    else
        return false;
    n.value = v.asSigned();
    return true;
}

}  // namespace

void IntegerTypes::init() {
    // Does nothing once the int handle is set, so check and both build functions can call it
    // without asking who came first.
    if (!intHandle()) {
        int_.store(U::handleOf(U::T_Int), std::memory_order_relaxed);
        long_.store(U::handleOf(U::T_Long), std::memory_order_relaxed);
    }
}

bool IntegerTypes::check(ZLS_Content& content) {
    // The handles are set first so that integerOf has something to compare with once hold has
    // returned true.
    init();
    return types_.check(content, kCodes);
}

// Finds the operator's answers by ordering -1, 0 and 1 against 0: < gives true, false, false and
// <= gives true, true, false. A token that cannot be ordered stops the chain, so the three outputs
// count only when this returns true.
bool IntegerOrder::answersOf(logictoken op, bool& below, bool& at, bool& above) noexcept {
    const auto order = [op](std::int64_t x, bool& answer) {
        return NumericForm::order(op, {U::T_Long, 0, x, 0.0}, {U::T_Long, 0, 0, 0.0}, answer);
    };
    return order(-1, below) && order(0, at) && order(1, above);
}

void IntegerOrder::build(logictoken op, IZLS_Expression& left, IZLS_Expression& right) {
    const std::lock_guard<std::mutex> hold(buildLock());
    // Several threads can see the state unread and queue for the lock. Those after the first must
    // leave here, because another thread may already be using the settled fields without the lock.
    if (state_.readAlready()) return;
    IntegerTypes::init();
    const auto* l = dynamic_cast<const ZLS_Expression_GetValue*>(&left);
    const auto* r = dynamic_cast<const ZLS_Expression_GetValue*>(&right);
    const auto* leaf = dynamic_cast<const ZLS_Value_Value*>(&right);
    IntegerPass::Number k{};
    // Only a variable on the left qualifies: `i < 10` gets a form, `10 > i` does not.
    bool formed = l && readsVariable(*l) && answersOf(op, below_, at_, above_);
    if (formed) left_ = l->value_name;
    if (r && readsVariable(*r)) {
        right_ = r->value_name;
    } else if (leaf && constantOf(*leaf, k)) {
        constant_ = true;
        k_ = k.value;
    } else {
        formed = false;
    }
    // Settled last, since ready and formed let other threads use the fields above without taking
    // the lock.
    state_.settle(formed);
}

// Produces postfix steps in which a leaf that is a right operand carries its operation itself. `a
// * b - c` becomes a, b with *, c with -, which needs no operand stack; `a - b * c` becomes a, b,
// c with *, and a separate - step. With a null target the tree is a plain expression, and indexes_
// stays false so that append refuses indexer reads.
void IntegerPass::build(IZLS_Expression* target, char16_t op, IZLS_Expression& expr) {
    const std::lock_guard<std::mutex> hold(buildLock());
    if (state_.readAlready()) return;
    IntegerTypes::init();
    std::size_t deepest = 0;
    bool read;
    if (target) {
        const auto* get = dynamic_cast<const ZLS_Expression_GetValue*>(target);
        read = get && isArithmetic(op) && readsVariable(*get);
        // Must be known before append runs, which uses it both to accept indexer nodes and to keep
        // operands in node order.
        indexes_ = readsIndex(expr);
        // A sum or product with a tree is read with the target last (the
        // same either way round, overflow checks included), so that the
        // target carries the operation; otherwise the target first, then
        // the value one level deeper, then op.
        targetLast_ = (op == u'+' || op == u'*') && !isLeaf(expr) && !indexes_;
        if (read && targetLast_) {
            // The target takes no operand slot of its own here, as it is combined straight into
            // the finished value. In the branch below it holds the first slot, so the value starts
            // at depth 2.
            read = append(expr, 1, deepest);
            if (read) appendVariable(get->value_name, op);
        } else if (read) {
            appendVariable(get->value_name, 0);
            read = append(expr, 2, deepest);
            if (read) appendOperation(op);
        }
    } else {
        read = append(expr, 1, deepest);
    }
    // Dropping trees that need more than kMaxDepth slots is what lets evaluateStack and
    // evaluateIndexed use a fixed array without testing its bound. An empty list then settles as
    // not formed.
    if (!read || deepest > kMaxDepth) steps_.clear();
    // Index steps have copied what they need from path_, so nothing uses it after the reading.
    path_.clear();
    path_.shrink_to_fit();
    // With no operation step, every step after the first carries one.
    chain_ = steps_.size() > 1;
    for (const Step& step : steps_)
        if (step.kind == Step::Kind::Operation) chain_ = false;
    // The second step of a two-step chain carries the operation, so its op is not 0 here. `n - 1`
    // becomes a pair, while `1 - n` stays an ordinary chain.
    if (chain_ && steps_.size() == 2 && steps_[1].kind == Step::Kind::Constant)
        pair_ = pairCodeOf(steps_[1].op);
    state_.settle(!steps_.empty());
}

void IntegerPass::appendVariable(Ident name, char16_t op) {
    Step s;
    s.kind = Step::Kind::Variable;
    s.op = op;
    s.name = name;
    s.member = std::make_shared<MemberHints>();
    steps_.push_back(s);
}

void IntegerPass::appendOperation(char16_t op) {
    // A leaf just read as the right operand carries the operation.
    Step& last = steps_.back();
    // An op of 0 on the last leaf means it is still waiting as this operation's right operand, so
    // it can absorb the operation. If the right operand was itself a tree, its last step already
    // has an op, and a separate step has to combine the two topmost values.
    if (steps_.size() > 1 && last.kind != Step::Kind::Operation && last.op == 0) {
        last.op = op;
        return;
    }
    Step s;
    s.kind = Step::Kind::Operation;
    s.op = op;
    steps_.push_back(s);
}

bool IntegerPass::isLeaf(IZLS_Expression& expr) {
    return dynamic_cast<const ZLS_Value_Value*>(&expr) ||
           dynamic_cast<const ZLS_Expression_GetValue*>(&expr);
}

bool IntegerPass::readsIndex(IZLS_Expression& expr) {
    if (dynamic_cast<const ZLS_Expression_IndexFind*>(&expr)) return true;
    // Only arithmetic nodes are looked through. An indexer under some other node goes unnoticed,
    // but append refuses a tree with such a node anyway.
    const auto* math = dynamic_cast<const ZLS_Expression_Math2Value*>(&expr);
    if (!math) return false;
    IZLS_Expression* left = math->child(0);
    IZLS_Expression* right = math->child(1);
    return (left && readsIndex(*left)) || (right && readsIndex(*right));
}

bool IntegerPass::readIndex(const Step& s, ZLS_Content& content, Number& n, Value* const* records) {
    // The pass stands in for the arithmetic nodes around the read, so on a failure each of them is
    // told through unwound, innermost first, before the exception goes on.
    try {
        return records ? s.index->ReadIntegerOf(content, *records[0], *records[1], n.value, n.wide)
                       : s.index->ReadInteger(content, n.value, n.wide);
    } catch (...) {
        for (const ZLS_Expression* node : s.within) node->unwound(content);
        throw;
    }
}

// depth is the operand slot the value ends in, counted from 1: a left operand shares its parent's
// slot and a right one takes the next. In `a - (b - c)` the leaves get 1, 2 and 3. A carried leaf
// is counted as if it were pushed, so the count may exceed the real need by one but never falls
// short. On false the steps may be half read, and build clears them.
bool IntegerPass::append(IZLS_Expression& expr, std::size_t depth, std::size_t& deepest) {
    if (depth > deepest) deepest = depth;
    if (auto* index = dynamic_cast<ZLS_Expression_IndexFind*>(&expr)) {
        if (!indexes_) return false;
        Step s;
        s.kind = Step::Kind::Index;
        s.index = index;
        // path_ runs from the outermost node inwards, so it is copied in reverse.
        s.within.assign(path_.rbegin(), path_.rend());
        steps_.push_back(std::move(s));
        return true;
    }
    if (const auto* leaf = dynamic_cast<const ZLS_Value_Value*>(&expr)) {
        Step s;
        s.kind = Step::Kind::Constant;
        if (!constantOf(*leaf, s.constant)) return false;
        steps_.push_back(s);
        return true;
    }
    if (const auto* get = dynamic_cast<const ZLS_Expression_GetValue*>(&expr)) {
        if (!readsVariable(*get)) return false;
        appendVariable(get->value_name, 0);
        return true;
    }
    auto* math = dynamic_cast<ZLS_Expression_Math2Value*>(&expr);
    if (!math || !isArithmetic(math->mathop) || !math->child(0) || !math->child(1)) return false;
    IZLS_Expression& left = *math->child(0);
    IZLS_Expression& right = *math->child(1);
    // `leaf + tree` and `leaf * tree` are read with the leaf last, which
    // then carries the operation (the same either way round).
    const bool swap = (math->mathop == u'+' || math->mathop == u'*') && isLeaf(left) &&
                      !isLeaf(right) && !indexes_;
    // The node stays on path_ while its operands are read, so that an indexer step below records
    // it. It is popped before the result is tested, which keeps the path balanced on failure too.
    path_.push_back(math);
    // With the swap `a + b * c` is read as b, c with *, a with +, a chain holding one value at a
    // time. Node order would need a second slot and a separate + step.
    const bool read = swap ? append(right, depth, deepest) && append(left, depth + 1, deepest)
                           : append(left, depth, deepest) && append(right, depth + 1, deepest);
    path_.pop_back();
    if (!read) return false;
    appendOperation(math->mathop);
    return true;
}

template <char16_t Op>
bool IntegerPass::evaluatePair(IntegerPass& pass, ZLS_Content& content, Number& out) {
    Value* record = nullptr;
    if (!pass.read<false, false>(pass.steps_[0], content, out, record)) {
        // A record that was found but gave no number is a variable of another kind, which is a
        // miss. With no record the name is no variable, and the general steps go on to look for a
        // member.
        if (record) return pass.state_.missed();
        Reads reads;
        return pass.evaluateSteps(content, out, reads);
    }
    // When this fails, out has already been written, so callers may use it only on true. An
    // arithmetic failure is not reported to state_ as a miss.
    return combine(Op, out, pass.steps_[1].constant) && pass.state_.answered();
}

IntegerPass::PairCode IntegerPass::pairCodeOf(char16_t op) noexcept {
    switch (op) {
        case u'+':
            return &IntegerPass::evaluatePair<u'+'>;
        case u'-':
            return &IntegerPass::evaluatePair<u'-'>;
        case u'*':
            return &IntegerPass::evaluatePair<u'*'>;
        case u'/':
            return &IntegerPass::evaluatePair<u'/'>;
        default:
            return &IntegerPass::evaluatePair<u'%'>;
    }
}

// A member is read in the second run only, so that passes over variables
// alone keep their short path.
template <bool Members>
bool IntegerPass::evaluateChain(ZLS_Content& content, Number& out, Reads& reads) {
    // After a failed read this tells the cases apart. If set, the name was found but holds no int
    // or long, which is a miss. If null in the first run, a name was no variable or an indexer
    // read declined, and the whole chain starts over with members allowed. In the second run every
    // failed read is a miss, so there is no further restart.
    Value* record = nullptr;
    Number value;
    if (!read<Members>(steps_[0], content, value, record))
        return Members || record ? state_.missed() : evaluateSteps<true>(content, out, reads);
    Value* const first = record;
    for (auto s = steps_.begin() + 1; s != steps_.end(); ++s) {
        Number n;
        record = nullptr;
        if (!read<Members>(*s, content, n, record))
            return Members || record ? state_.missed() : evaluateSteps<true>(content, out, reads);
        // `a * b - c` over 4, 5 and 6 goes 4, 20, 14. A failure here leaves out untouched, as it
        // is written only after the last step.
        if (!combine(s->op, value, n)) return false;
    }
    out = value;
    // These are the records of the two end steps, null for a constant. evaluateUpdate takes the
    // target's record from one of them, according to targetLast_.
    reads = Reads{first, record, Members};
    return state_.answered();
}

template <bool Members>
bool IntegerPass::evaluateStack(ZLS_Content& content, Number& out, Reads& reads) {
    Number values[kMaxDepth];
    Value* record = nullptr;
    if (!read<Members>(steps_[0], content, values[0], record))
        return Members || record ? state_.missed() : evaluateSteps<true>(content, out, reads);
    Value* const first = record;
    std::size_t top = 1;
    // `a - b * c` over 10, 2 and 3: 10 is in values[0], 2 is pushed to values[1], 3 carries * and
    // makes that 6, then the - step lowers top to 1 and leaves 4 in values[0].
    for (auto s = steps_.begin() + 1; s != steps_.end(); ++s) {
        if (s->kind == Step::Kind::Operation) {
            --top;
            if (!combine(s->op, values[top - 1], values[top])) return false;
            continue;
        }
        Number n;
        record = nullptr;
        if (!read<Members>(*s, content, n, record))
            return Members || record ? state_.missed() : evaluateSteps<true>(content, out, reads);
        if (s->op == 0)
            values[top++] = n;
        else if (!combine(s->op, values[top - 1], n))
            return false;
    }
    out = values[0];
    // Operation steps leave record alone, so the last one is that of the last operand read, even
    // when operations follow it.
    reads = Reads{first, record, Members};
    return state_.answered();
}

bool IntegerPass::bind(ZLS_Content& content, Value& target, Bound& bound) const {
    if (!bindBy(bound, [&](std::size_t, Ident name) { return content.FindVariable(name); }))
        return false;
    // The target's place is the element after the last step, for which Bound::steps_ has one
    // spare; bindBy left it without a record.
    bound.steps_[bound.size_].record = &target;
    return true;
}

namespace {

// The record of the variable `node` reads, or none.
Value* variableOf(ZLS_Content& content, IZLS_Expression* node) {
    const auto* get = dynamic_cast<const ZLS_Expression_GetValue*>(node);
    return get && readsVariable(*get) ? content.FindVariable(get->value_name) : nullptr;
}

}  // namespace

bool IntegerPass::bindIndexed(ZLS_Content& content, Value& target, IndexedRecords& bound,
                              Bound& codes) const {
    if (!state_.formed() || steps_.size() > kMaxBoundSteps) return false;
    // The steps read the target first. A sum or product is the same either
    // way round, so the codes, which neither fail nor change anything before
    // they store, read it last, carrying the operation.
    const std::size_t last = steps_.size() - 1;
    // `s += a[i] * 2` has the steps s, a[i], 2 with *, and a closing +. The codes become a[i], 2
    // with *, s with +: the target moves to place 2, the others move down by one and the closing
    // step disappears. `s += a[i]` has only two steps and keeps its order.
    const bool targetLast = last >= 2 && steps_[last].kind == Step::Kind::Operation &&
                            (steps_[last].op == u'+' || steps_[last].op == u'*');
    bool indexes = false;
    for (std::size_t i = 0; i < (targetLast ? last : steps_.size()); ++i) {
        const Step& s = steps_[i];
        // The records keep the places of steps_, because evaluateIndexed walks those; only codes
        // is reordered.
        Value** records = bound.records[i];
        Bound::Step& code = codes.steps_[!targetLast ? i : i == 0 ? last - 1 : i - 1];
        code = boundOf(s);
        if (targetLast && i == 0) code.op = steps_[last].op;
        if (s.kind == Step::Kind::Variable) {
            records[0] = content.FindVariable(s.name);
            if (!records[0]) return false;
            code.record = records[0];
        } else if (s.kind == Step::Kind::Index) {
            records[0] = variableOf(content, s.index->child(0));
            records[1] = variableOf(content, s.index->child(1));
            // A receiver or key that is not a plain variable, as in `a[i + 1]`, ends the attempt.
            // What was written to bound and codes by then must not be used.
            if (!records[0] || !records[1]) return false;
            code.record = records[0];
            code.key = records[1];
            code.site = s.index;
            indexes = true;
        }
    }
    codes.size_ = targetLast ? last : steps_.size();
    // Codes chosen for an earlier run need not suit the records found now, so the choice is made
    // afresh.
    codes.chosen_ = false;
    codes.content_ = &content;
    codes.steps_[codes.size_].record = &target;
    return indexes;
}

bool IntegerPass::evaluateIndexed(ZLS_Content& content, const IndexedRecords& bound, Number& out) {
    if (!types_.hold(content)) return false;
    Number values[kMaxDepth];
    // The stack starts empty, so the first step is pushed like any other operand whose op is 0.
    // Unlike evaluateStack, this neither retries with members nor reports to state_.
    std::size_t top = 0;
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        const Step& s = steps_[i];
        Number n;
        switch (s.kind) {
            case Step::Kind::Operation:
                --top;
                if (!combine(s.op, values[top - 1], values[top])) return false;
                continue;
            case Step::Kind::Constant:
                n = s.constant;
                break;
            case Step::Kind::Variable:
                if (!integerOf(*bound.records[i][0], n.value, n.wide)) return false;
                break;
            case Step::Kind::Index:
                if (!readIndex(s, content, n, bound.records[i])) return false;
                break;
        }
        if (s.op == 0)
            values[top++] = n;
        else if (!combine(s.op, values[top - 1], n))
            return false;
    }
    out = values[0];
    return true;
}

namespace {

// Where a step's operand comes from: a constant (a divisor other than 0
// and -1, which needs no check), a record holding an int or a long, or an
// indexer read through its site's integer form.
enum class Source : std::uint8_t { Constant, Divisor, Int, Long, Index };

}  // namespace

// The step codes, one per operation, operand source and result width, so
// that each does only its own checks.
struct IntegerPass::Bound::Codes {
    // An indexer read's code calls its member's integer form inline, as one
    // of InlineIntegerReads: the step's `form` is its place there.
    static constexpr std::size_t kInlineForms = std::tuple_size_v<InlineIntegerReads>;
    // The place of `form` among InlineIntegerReads, kInlineForms for another.
    template <std::size_t I = 0>
    static std::uint8_t formOf(IntegerShortcut form) noexcept {
        if constexpr (I == kInlineForms) {
            return kInlineForms;
        } else {
            return std::tuple_element_t<I, InlineIntegerReads>::form == form ? I
                                                                             : formOf<I + 1>(form);
        }
    }
    // pick(std::type_identity<Form>{}) for the form at place `form` (< kInlineForms).
    template <std::size_t I = 0, class Pick>
    static Code byForm(std::uint8_t form, Pick pick) noexcept {
        using Form = std::tuple_element_t<I, InlineIntegerReads>;
        // The last form is taken without a test, so a place equal to kInlineForms must not get
        // here. chooseReads clears the reader in that case, and choose then fails before it asks
        // for a code.
        if constexpr (I + 1 == kInlineForms) {
            return pick(std::type_identity<Form>{});
        } else {
            return form == I ? pick(std::type_identity<Form>{}) : byForm<I + 1>(form, pick);
        }
    }

    // Fetches one operand and checks again what its code was chosen for. A variable that held an
    // int at the choice and holds a long now fails here instead of being computed with the wrong
    // width.
    template <Source S, class Form = void>
    [[gnu::always_inline]] static bool operand(const Step& s, std::int64_t& v) noexcept {
        if constexpr (S == Source::Int || S == Source::Long) {
            const Value& r = *s.record;
            constexpr bool wide = S == Source::Long;
            if (r.type != (wide ? IntegerTypes::longHandle() : IntegerTypes::intHandle()) ||
                r.value.kind() != (wide ? Kind::Int64 : Kind::Int32))
                return false;
            v = r.value.asSigned();
        } else if constexpr (S == Source::Index) {
            return readIndex<Form>(s, v);
        } else {
            v = s.constant;
        }
        return true;
    }
    // The read's answer as ReadIntegerOf would give it through the site's
    // integer form, Form: the receiver's handle and host type (Form tests
    // it) and the key's kind are the member's, and the result is of the width
    // chosen.
    template <class Form>
    [[gnu::always_inline]] static bool readIndex(const Step& s, std::int64_t& v) noexcept {
        const HostFast& reader = *s.reader;
        const Value& receiver = *s.record;
        const Var& key = s.key->value;
        Object* object = receiver.value.object();
        if (receiver.type != reader.handle || key.kind() != s.keyKind || !object) return false;
        const std::int64_t args[] = {key.asSigned()};
        bool wide;
        // The width is compared too, because the codes of the following steps were chosen on the
        // strength of wideConstant.
        return Form::read(*object, *reader.type, args, v, wide) && wide == s.wideConstant;
    }
    // a op b into `a` as IntegerPass::combine computes it, with the widths
    // known.
    template <char16_t Op, bool Wide, bool SafeDivisor = false>
    [[gnu::always_inline]] static bool apply(std::int64_t& a, std::int64_t b) noexcept {
        // choose gives the Divisor source only to constants other than 0 and -1, so the compiler
        // may drop the tests for a zero divisor and for the smallest value divided by -1. Using it
        // for any other operand would be undefined behaviour.
        if constexpr (SafeDivisor)
            if (b == 0 || b == -1) __builtin_unreachable();
        if (!numeric::integerOp<std::int64_t>(Op, a, b, false, a)) return false;
        // An int result needs a second test: 2147483647 + 1 fits in 64 bits but not in an int, so
        // the step fails. For a long the overflow check above is enough.
        return Wide || (a >= INT32_MIN && a <= INT32_MAX);
    }
    // Each step runs the next as its last act, so a pass runs as one chain
    // of jumps.
    [[gnu::always_inline]] static bool next(const Step& s, std::int64_t* top) noexcept {
        // The steps lie side by side in Bound::steps_, and the walk ends because the element after
        // the last one runs store, which does not call next.
        const Step& after = (&s)[1];
        return after.code(after, top);
    }
    // The last step: the result into the target of its handle.
    template <bool Wide>
    static bool store(const Step& s, std::int64_t* top) noexcept {
        Value& target = *s.record;
        // The handles must match exactly, so neither a long result for an int target nor an int
        // result for a long target is stored. Earlier steps write only to the operand stack, so a
        // failure at any point leaves the target as it was.
        if (target.type != (Wide ? IntegerTypes::longHandle() : IntegerTypes::intHandle()))
            return false;
        storeNumber(target.value, varOfInteger(*top, Wide));
        return true;
    }
    template <Source S, class Form = void>
    static bool push(const Step& s, std::int64_t* top) noexcept {
        // top points at the newest value, and a push writes one above it. The run starts with top
        // at element 0, which stays unused, so the first value lands in element 1.
        return operand<S, Form>(s, top[1]) && next(s, top + 1);
    }
    template <char16_t Op, Source S, bool Wide, class Form = void>
    static bool withOperand(const Step& s, std::int64_t* top) noexcept {
        std::int64_t b;
        return operand<S, Form>(s, b) && apply<Op, Wide, S == Source::Divisor>(*top, b) &&
               next(s, top);
    }
    template <char16_t Op, bool Wide>
    static bool onTop(const Step& s, std::int64_t* top) noexcept {
        // The left operand was pushed first and lies below: with 10 under 4, a - step leaves 6 in
        // the lower place.
        return apply<Op, Wide>(top[-1], top[0]) && next(s, top - 1);
    }

    static Code pushOf(Source s, std::uint8_t form) noexcept {
        switch (s) {
            case Source::Int:
                return push<Source::Int>;
            case Source::Long:
                return push<Source::Long>;
            case Source::Index:
                return byForm(form, [](auto f) -> Code {
                    return push<Source::Index, typename decltype(f)::type>;
                });
            // A pushed step has op 0, so choose never marks it as Divisor and only constants end
            // up here.
            default:
                return push<Source::Constant>;
        }
    }
    template <char16_t Op, Source S, class Form = void>
    static Code withOperandOf(bool wide) noexcept {
        return wide ? withOperand<Op, S, true, Form> : withOperand<Op, S, false, Form>;
    }
    template <char16_t Op>
    static Code withOperandOf(Source s, bool wide, std::uint8_t form) noexcept {
        switch (s) {
            case Source::Constant:
                return withOperandOf<Op, Source::Constant>(wide);
            case Source::Divisor:
                return withOperandOf<Op, Source::Divisor>(wide);
            case Source::Int:
                return withOperandOf<Op, Source::Int>(wide);
            case Source::Index:
                return byForm(form, [wide](auto f) {
                    return withOperandOf<Op, Source::Index, typename decltype(f)::type>(wide);
                });
            default:
                return withOperandOf<Op, Source::Long>(wide);
        }
    }
    template <char16_t Op>
    static Code onTopOf(bool wide) noexcept {
        return wide ? onTop<Op, true> : onTop<Op, false>;
    }
    // The code of `op` (one of + - * / %) with its operand from `s` (an
    // indexer read's called as `form` says), or on the two values on top
    // where it is an operation step.
    static Code of(char16_t op, bool operation, Source s, bool wide, std::uint8_t form) noexcept {
        switch (op) {
            case u'+':
                return operation ? onTopOf<u'+'>(wide) : withOperandOf<u'+'>(s, wide, form);
            case u'-':
                return operation ? onTopOf<u'-'>(wide) : withOperandOf<u'-'>(s, wide, form);
            case u'*':
                return operation ? onTopOf<u'*'>(wide) : withOperandOf<u'*'>(s, wide, form);
            case u'/':
                return operation ? onTopOf<u'/'>(wide) : withOperandOf<u'/'>(s, wide, form);
            default:
                return operation ? onTopOf<u'%'>(wide) : withOperandOf<u'%'>(s, wide, form);
        }
    }
};

bool IntegerPass::Bound::choose() noexcept {
    // The width of each value on the operand stack, as the codes will hold it.
    bool widths[kMaxBoundSteps + 1];
    // Mirrors how the codes move their stack pointer, so widths[1] belongs to the first value
    // pushed.
    std::size_t top = 0;
    for (Step* s = steps_; s != steps_ + size_; ++s) {
        if (s->operation) {
            --top;
            widths[top] = widths[top] || widths[top + 1];
            s->code = Codes::of(s->op, true, Source::Constant, widths[top], 0);
            continue;
        }
        Source source;
        bool wide = s->wideConstant;
        // Tested before record, because an indexer step has a record as well: its receiver.
        // Without a reader from chooseReads there is no code to choose.
        if (s->site) {
            if (!s->reader) return false;
            source = Source::Index;
        } else if (s->record) {
            if (std::int64_t v; !integerOf(*s->record, v, wide)) return false;
            source = wide ? Source::Long : Source::Int;
        } else if ((s->op == u'/' || s->op == u'%') && s->constant != 0 && s->constant != -1) {
            // A divisor of 0 or -1 remains an ordinary constant, so its step keeps the full checks
            // and misses where they fail.
            source = Source::Divisor;
        } else {
            source = Source::Constant;
        }
        if (s->op == 0) {
            widths[++top] = wide;
            s->code = Codes::pushOf(source, s->form);
        } else {
            // The width grows step by step, as in combine. In `i * 2 + n` with an int i and a long
            // n, the product is still held to int range: i = 2000000000 misses at 4000000000,
            // although the long sum would have fitted.
            widths[top] = widths[top] || wide;
            s->code = Codes::of(s->op, false, source, widths[top], s->form);
        }
    }
    // Every operation has been folded by now, so a single value is left, in place 1.
    wide_ = widths[1];
    steps_[size_].code = wide_ ? Codes::store<true> : Codes::store<false>;
    chosen_ = true;
    return true;
}

bool IntegerPass::Bound::chooseReads() noexcept {
    for (Step* s = steps_; s != steps_ + size_; ++s) {
        if (!s->site) continue;
        s->reader = s->site->IntegerReader(*content_);
        const ZLType* result = s->reader ? s->reader->result : nullptr;
        if (result != IntegerTypes::intHandle() && result != IntegerTypes::longHandle()) {
            // A null reader makes choose fail as well, so the codes cannot run with a read left
            // unresolved. A later call goes through all the sites again.
            s->reader = nullptr;
            return false;
        }
        s->form = Codes::formOf(s->reader->integer);
        if (s->form == Codes::kInlineForms) {
            s->reader = nullptr;
            return false;
        }
        s->keyKind = s->reader->params.scalars[0];
        // For an indexer step this field holds the expected result width, which choose uses for
        // the widths and readIndex compares on each read.
        s->wideConstant = result == IntegerTypes::longHandle();
    }
    return true;
}

bool IntegerPass::Bound::compute(Value& result) noexcept {
    if (!chosen_ && !choose()) [[unlikely]]
        return false;
    // Set before the run so that store's handle check passes. If a step then fails, result has the
    // new type but still its old value.
    result.type = wide_ ? IntegerTypes::longHandle() : IntegerTypes::intHandle();
    // This stays in place after the return, so a later store() on the same Bound would write to
    // this record as well.
    steps_[size_].record = &result;
    std::int64_t values[kMaxBoundSteps + 1];
    return steps_[0].code(steps_[0], values);
}

// The inline evaluateSteps in the header calls these two, so other translation units need them
// emitted here. The versions with members are called only from this file.
template bool IntegerPass::evaluateChain<false>(ZLS_Content&, Number&, Reads&);
template bool IntegerPass::evaluateStack<false>(ZLS_Content&, Number&, Reads&);

// Makes constantOf, which is local to this file, available to other readers of forms. The same
// condition holds: IntegerTypes::init must have run.
bool integerConstantOf(const ZLS_Value_Value& leaf, IntegerPass::Number& n) {
    return constantOf(leaf, n);
}

}  // namespace zoka
