/*
 * Flattens an arithmetic tree into a list of steps in postfix order and runs that list on a small
 * local stack. build reads the tree under one lock and publishes the result through state_, while
 * append does the walk and fails at the first node it does not accept. evaluateSteps then computes
 * from the content's variables, and missed decides when a form that never answers is given up. The
 * int and long handles must be set before constants are read or an environment is checked, since
 * both steps compare against them.
 */
#include "script/runtime/detail/integer_form.h"

#include <mutex>

#include "script/runtime/constants.h"
#include "script/runtime/nodes_block.h"
#include "script/runtime/nodes_operator.h"

namespace zoka {
namespace {

using U = NumericTypeUtils;

// The code of a constant's type and value (int or long), else -1.
int constantCode(const ZLType* type, const Var& value) noexcept {
    // Wrapped as a record so that a constant passes the same test as a variable: its handle and
    // the kind of its value must agree.
    Value record(type, value);
    return IntegerForm::codeOf(record);
}

bool isArithmetic(char16_t op) noexcept {
    return op == u'+' || op == u'-' || op == u'*' || op == u'/' || op == u'%';
}

// Forms are read once; reading is rare, so one lock serves them all.
std::mutex& buildLock() {
    static std::mutex lock;
    return lock;
}

}  // namespace

bool IntegerForm::order(logictoken op, std::int64_t a, std::int64_t b, bool& answer) noexcept {
    switch (op) {
        case logictoken::less:
            answer = a < b;
            return true;
        case logictoken::less_equal:
            answer = a <= b;
            return true;
        case logictoken::more:
            answer = a > b;
            return true;
        case logictoken::more_equal:
            answer = a >= b;
            return true;
        case logictoken::equal:
            answer = a == b;
            return true;
        case logictoken::not_equal:
            answer = a != b;
            return true;
    }
    return false;
}

// The cast loses nothing for a result of step, which lets an int code through only within int32
// range.
Var IntegerForm::toVar(std::int64_t value, int code) noexcept {
    return code == U::T_Long ? Var(value) : Var(static_cast<std::int32_t>(value));
}

bool IntegerForm::checkTypes(ZLS_Content& content) {
    const IZLS_Environment* env = &content.environment();
    for (const int code : {U::T_Int, U::T_Long}) {
        auto* type = dynamic_cast<ZLS_Type_Numeric*>(content.environment().GetType(handleOf(code)));
        if (!type || !type->fastPaths() || type->code() != code || type->type() != handleOf(code) ||
            &type->handles() != &U::handles())
            return false;
    }
    // One slot remembers the last environment that passed, so a form used from two environments in
    // turn is checked again at each change. A failure stores nothing, and the next evaluation
    // checks again.
    checkedFor_.store(env, std::memory_order_relaxed);
    return true;
}

void IntegerForm::build(IZLS_Expression& expr) {
    const std::lock_guard<std::mutex> hold(buildLock());
    // A thread that waited for the lock may find the tree already read; reading it again would
    // append the steps twice.
    if (state_.load(std::memory_order_relaxed) != kUnread) return;
    if (!handles_[0]) {
        handles_[0] = U::handles()[U::T_Int];
        handles_[1] = U::handles()[U::T_Long];
    }
    std::size_t deepest = 0;
    // append may fail after pushing some steps, so they are cleared: an empty list is what marks
    // the tree as unusable.
    if (!append(expr, 1, deepest) || deepest > kMaxDepth) steps_.clear();
    single_ = steps_.size() == 1;
    // Pairs with the acquire in ready: a thread that sees kFormed also sees the handles, steps_
    // and single_, so this store must stay last.
    state_.store(steps_.empty() ? kNone : kFormed, std::memory_order_release);
}

bool IntegerForm::append(IZLS_Expression& expr, std::size_t depth, std::size_t& deepest) {
    if (depth > deepest) deepest = depth;
    if (const auto* leaf = dynamic_cast<const ZLS_Value_Value*>(&expr)) {
        const int code = constantCode(leaf->type(), leaf->value());
        if (code < 0) return false;
        Step s;
        s.kind = Step::Kind::Constant;
        s.code = code;
        s.constant = leaf->value().asSigned();
        steps_.push_back(s);
        return true;
    }
    if (const auto* get = dynamic_cast<const ZLS_Expression_GetValue*>(&expr)) {
        if (get->value_name == ZLS_Content::thisName()) return false;
        Step s;
        s.kind = Step::Kind::Variable;
        s.name = get->value_name;
        steps_.push_back(s);
        return true;
    }
    auto* math = dynamic_cast<ZLS_Expression_Math2Value*>(&expr);
    if (!math || !isArithmetic(math->mathop) || !math->child(0) || !math->child(1)) return false;
    // The left result waits on the stack while the right side is computed, so the right side
    // starts one deeper. In a - b * 2, a is at depth 1, b at 2 and the constant at 3; the steps
    // are a, b, 2, *, -.
    if (!append(*math->child(0), depth, deepest) || !append(*math->child(1), depth + 1, deepest))
        return false;
    Step s;
    s.kind = Step::Kind::Operation;
    s.op = math->mathop;
    steps_.push_back(s);
    return true;
}

bool IntegerForm::evaluateSteps(ZLS_Content& content, std::int64_t& value, int& code) {
    if (!fastTypes(content)) return false;
    std::int64_t values[kMaxDepth];
    int codes[kMaxDepth];
    std::size_t top = 0;
    for (Step& s : steps_) {
        switch (s.kind) {
            case Step::Kind::Constant:
                values[top] = s.constant;
                codes[top++] = s.code;
                break;
            case Step::Kind::Variable: {
                const Value* v = content.FindVariable(s.name, s.slot);
                const int c = v ? codeOf(*v) : -1;
                if (c < 0) return missed();
                values[top] = v->value.asSigned();
                codes[top++] = c;
                break;
            }
            case Step::Kind::Operation:
                --top;
                // The result overwrites the left operand, which works because step takes its
                // operands by value. Int 2147483647 + int 1 is refused as outside int range, but
                // passes when either side is a long. Such a refusal is not counted as a miss,
                // since the variables had the right kinds.
                if (!step(s.op, values[top - 1], codes[top - 1], values[top], codes[top],
                          values[top - 1], codes[top - 1]))
                    return false;
                break;
        }
    }
    value = values[0];
    code = codes[0];
    return answered();
}

bool IntegerForm::missed() {
    if (answered_.load(std::memory_order_relaxed)) return false;
    // The load and the store are separate, so two threads may lose a count between them; that only
    // delays giving up.
    const std::uint8_t n = misses_.load(std::memory_order_relaxed) + 1;
    misses_.store(n, std::memory_order_relaxed);
    // Only the answer changes when the form is given up: the nodes' own
    // evaluation is what a miss runs anyway.
    if (n >= kMaxMisses) state_.store(kNone, std::memory_order_relaxed);
    return false;
}

}  // namespace zoka
