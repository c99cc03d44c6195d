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

// a op b into `a`, as the fast path computes two integers.
[[gnu::always_inline]] inline bool combine(char16_t op, IntegerPass::Number& a,
                                           const IntegerPass::Number& b) noexcept {
    if (!numeric::integerOp<std::int64_t>(op, a.value, b.value, false, a.value)) return false;
    a.wide = a.wide || b.wide;
    return a.wide || (a.value >= INT32_MIN && a.value <= INT32_MAX);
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
        // The target first, then the value one level deeper, then op.
        const auto* get = dynamic_cast<const ZLS_Expression_GetValue*>(target);
        read = get && isArithmetic(op) && readsVariable(*get);
        if (read) appendVariable(get->value_name);
        read = read && append(expr, 2, deepest);
        if (read) steps_.push_back(Step{Step::Kind::Operation, op, {}, {}, {}, {}});
    } else {
        read = append(expr, 1, deepest);
    }
    if (!read || deepest > kMaxDepth) steps_.clear();
    state_.settle(!steps_.empty());
}

void IntegerPass::appendVariable(Ident name) {
    Step s;
    s.kind = Step::Kind::Variable;
    s.name = name;
    s.member = std::make_shared<MemberHints>();
    steps_.push_back(s);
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
        appendVariable(get->value_name);
        return true;
    }
    auto* math = dynamic_cast<ZLS_Expression_Math2Value*>(&expr);
    if (!math || !isArithmetic(math->mathop) || !math->child(0) || !math->child(1)) return false;
    if (!append(*math->child(0), depth, deepest) || !append(*math->child(1), depth + 1, deepest))
        return false;
    Step s;
    s.kind = Step::Kind::Operation;
    s.op = math->mathop;
    steps_.push_back(s);
    return true;
}

template <bool Members>
bool IntegerPass::evaluateSteps(ZLS_Content& content, Number& out, Value*& first) {
    // A member is read in the second run only, so that passes over
    // variables alone keep their short path.
    Number values[kMaxDepth];
    if (!read<Members>(steps_[0], content, values[0], first))
        return Members || first ? state_.missed() : evaluateSteps<true>(content, out, first);
    std::size_t top = 1;
    for (auto s = steps_.begin() + 1; s != steps_.end(); ++s) {
        Value* record = nullptr;
        if (s->kind == Step::Kind::Operation) {
            --top;
            if (!combine(s->op, values[top - 1], values[top])) return false;
        } else if (!read<Members>(*s, content, values[top++], record)) {
            return Members || record ? state_.missed() : evaluateSteps<true>(content, out, first);
        }
    }
    out = values[0];
    return state_.answered();
}

template bool IntegerPass::evaluateSteps<false>(ZLS_Content&, Number&, Value*&);

}  // namespace zoka
