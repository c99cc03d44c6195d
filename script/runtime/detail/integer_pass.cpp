#include "script/runtime/detail/integer_pass.h"

#include <climits>
#include <mutex>

#include "script/runtime/constants.h"
#include "script/runtime/nodes_block.h"
#include "script/runtime/nodes_operator.h"
#include "script/runtime/numeric_paths.h"

namespace zoka {
namespace {

using U = NumericTypeUtils;

bool isArithmetic(char16_t op) noexcept {
    return op == u'+' || op == u'-' || op == u'*' || op == u'/' || op == u'%';
}

// Passes are read once; reading is rare, so one lock serves them all.
std::mutex& buildLock() {
    static std::mutex lock;
    return lock;
}

bool readsVariable(const ZLS_Expression_GetValue& get) {
    return !(get.value_name == ZLS_Content::thisName());
}

// The constant an int or long literal holds.
bool constantOf(const ZLS_Value_Value& leaf, IntegerPass::Number& n) {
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
    if (!intHandle()) {
        int_.store(U::handleOf(U::T_Int), std::memory_order_relaxed);
        long_.store(U::handleOf(U::T_Long), std::memory_order_relaxed);
    }
}

bool IntegerTypes::check(ZLS_Content& content) {
    init();
    return types_.check(content, kCodes);
}

void IntegerOrder::build(IZLS_Expression& left, IZLS_Expression& right) {
    const std::lock_guard<std::mutex> hold(buildLock());
    if (state_.readAlready()) return;
    IntegerTypes::init();
    const auto* l = dynamic_cast<const ZLS_Expression_GetValue*>(&left);
    const auto* r = dynamic_cast<const ZLS_Expression_GetValue*>(&right);
    const auto* leaf = dynamic_cast<const ZLS_Value_Value*>(&right);
    IntegerPass::Number k{};
    bool formed = l && readsVariable(*l);
    if (formed) left_ = l->value_name;
    if (r && readsVariable(*r)) {
        right_ = r->value_name;
    } else if (leaf && constantOf(*leaf, k)) {
        constant_ = true;
        k_ = k.value;
    } else {
        formed = false;
    }
    state_.settle(formed);
}

void IntegerPass::build(IZLS_Expression* target, char16_t op, IZLS_Expression& expr) {
    const std::lock_guard<std::mutex> hold(buildLock());
    if (state_.readAlready()) return;
    IntegerTypes::init();
    std::size_t deepest = 0;
    bool read;
    if (target) {
        const auto* get = dynamic_cast<const ZLS_Expression_GetValue*>(target);
        read = get && isArithmetic(op) && readsVariable(*get);
        // A sum or product with a tree is read with the target last (the
        // same either way round, overflow checks included), so that the
        // target carries the operation; otherwise the target first, then
        // the value one level deeper, then op.
        targetLast_ = (op == u'+' || op == u'*') && !isLeaf(expr);
        if (read && targetLast_) {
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
    if (!read || deepest > kMaxDepth) steps_.clear();
    // With no operation step, every step after the first carries one.
    chain_ = steps_.size() > 1;
    for (const Step& step : steps_)
        if (step.kind == Step::Kind::Operation) chain_ = false;
    pair_ = chain_ && steps_.size() == 2 && steps_[1].kind == Step::Kind::Constant;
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

bool IntegerPass::append(IZLS_Expression& expr, std::size_t depth, std::size_t& deepest) {
    if (depth > deepest) deepest = depth;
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
    const bool swap =
        (math->mathop == u'+' || math->mathop == u'*') && isLeaf(left) && !isLeaf(right);
    if (swap) {
        if (!append(right, depth, deepest) || !append(left, depth + 1, deepest)) return false;
    } else if (!append(left, depth, deepest) || !append(right, depth + 1, deepest)) {
        return false;
    }
    appendOperation(math->mathop);
    return true;
}

bool IntegerPass::evaluatePair(ZLS_Content& content, Number& out) {
    Value* record = nullptr;
    if (!read(steps_[0], content, out, record)) {
        if (record) return state_.missed();
        Reads reads;
        return evaluateSteps(content, out, reads);
    }
    return combine(steps_[1].op, out, steps_[1].constant) && state_.answered();
}

// A member is read in the second run only, so that passes over variables
// alone keep their short path.
template <bool Members>
bool IntegerPass::evaluateChain(ZLS_Content& content, Number& out, Reads& reads) {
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
        if (!combine(s->op, value, n)) return false;
    }
    out = value;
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
    reads = Reads{first, record, Members};
    return state_.answered();
}

bool IntegerPass::bind(ZLS_Content& content, Bound& bound) const {
    if (!state_.formed() || steps_.size() > kMaxBoundSteps) return false;
    bound.size = steps_.size();
    bound.chain = chain_;
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        const Step& s = steps_[i];
        Bound::Leaf& leaf = bound.leaves[i];
        leaf = {nullptr, s.constant, s.op, s.kind == Step::Kind::Operation};
        if (s.kind != Step::Kind::Variable) continue;
        leaf.record = content.FindVariable(s.name);
        if (!leaf.record) return false;
    }
    return true;
}

template bool IntegerPass::evaluateChain<false>(ZLS_Content&, Number&, Reads&);
template bool IntegerPass::evaluateStack<false>(ZLS_Content&, Number&, Reads&);

}  // namespace zoka
