#pragma once
// Integer arithmetic read off a tree once and computed in one pass: a tree of
// + - * / % nodes whose leaves are int or long constants and variables read
// by name. The pass makes no record and touches no debug stack; its guards
// hand every other case back to the nodes' own evaluation before anything is
// changed, so errors, dumps and results stay theirs:
//   - every variable is found in the content and its record holds an int of
//     the int handle or a long of the long handle;
//   - the environment's int and long types are the numeric types with fast
//     paths (checked once per environment);
//   - every step is one the fast path answers with the same value (no
//     overflow, no zero divisor, int results in int range), in the promoted
//     kind of its operands.

#include <atomic>
#include <climits>
#include <cstdint>
#include <vector>

#include "script/runtime/content.h"
#include "script/runtime/ident.h"
#include "script/runtime/interfaces.h"
#include "script/runtime/numeric_paths.h"
#include "script/runtime/numeric_types.h"

namespace zoka {

class IZLS_Expression;

class IntegerForm {
public:
    // The deepest operand stack a form may need; deeper trees are not read.
    static constexpr std::size_t kMaxDepth = 16;
    static constexpr std::uint8_t kMaxMisses = 8;

    // Whether `expr`, the node that owns the form, is one of the trees
    // above. The tree is read the first time any thread asks.
    bool ready(IZLS_Expression& expr) {
        if (state_.load(std::memory_order_acquire) == kUnread) build(expr);
        return state_.load(std::memory_order_relaxed) == kFormed;
    }

    // The value and its numeric code (int or long) when every guard holds;
    // false otherwise. A form whose variables held other kinds the first
    // kMaxMisses times it was asked, and never answered, is given up.
    bool evaluate(ZLS_Content& content, std::int64_t& value, int& code) {
        // A lone constant or variable (a comparison's operand) is read inline.
        if (single_ && fastTypes(content)) {
            Step& s = steps_[0];
            if (s.kind == Step::Kind::Constant) {
                value = s.constant;
                code = s.code;
                return true;
            }
            const Value* v = content.FindVariable(s.name, s.slot);
            code = v ? codeOf(*v) : -1;
            if (code < 0) return missed();
            value = v->value.asSigned();
            return answered();
        }
        return evaluateSteps(content, value, code);
    }

    // The numeric code of a record (int or long) when it holds the kind of
    // its handle, else -1.
    static int codeOf(const Value& record) noexcept {
        if (record.type == intHandle() && record.value.kind() == Kind::Int32)
            return NumericTypeUtils::T_Int;
        if (record.type == longHandle() && record.value.kind() == Kind::Int64)
            return NumericTypeUtils::T_Long;
        return -1;
    }
    // Whether the environment's int and long types compute with fast paths.
    bool fastTypes(ZLS_Content& content) {
        return &content.environment() == checkedFor_.load(std::memory_order_relaxed) ||
               checkTypes(content);
    }
    // `a` op `b` of the codes given, as the fast path computes it; the code
    // of the result in `code`.
    static bool step(char16_t op, std::int64_t a, int aCode, std::int64_t b, int bCode,
                     std::int64_t& r, int& code) noexcept {
        using U = NumericTypeUtils;
        code = aCode == U::T_Long || bCode == U::T_Long ? U::T_Long : U::T_Int;
        if (!numeric::integerOp<std::int64_t>(op, a, b, false, r)) return false;
        return code == U::T_Long || (r >= INT32_MIN && r <= INT32_MAX);
    }
    static const ZLType* intHandle() noexcept { return handles_[0]; }
    static const ZLType* longHandle() noexcept { return handles_[1]; }
    static const ZLType* handleOf(int code) noexcept {
        return handles_[code == NumericTypeUtils::T_Long];
    }
    // a op b for a comparison token in `answer`; false for a token outside
    // the six.
    static bool order(logictoken op, std::int64_t a, std::int64_t b, bool& answer) noexcept;
    // The record value of a result.
    static Var toVar(std::int64_t value, int code) noexcept;

private:
    struct Step {
        enum class Kind : std::uint8_t { Constant, Variable, Operation };
        Kind kind = Kind::Constant;
        char16_t op = 0;
        int code = 0;
        std::int64_t constant = 0;
        Ident name;
        SlotHint slot;
    };
    static constexpr std::uint8_t kUnread = 0, kFormed = 1, kNone = 2;

    void build(IZLS_Expression& expr);
    bool checkTypes(ZLS_Content& content);

    // The int and long handles, set before the first form is read.
    static inline const ZLType* handles_[2] = {nullptr, nullptr};
    // Appends the steps of `expr`; false when it is no such tree.
    bool append(IZLS_Expression& expr, std::size_t depth, std::size_t& deepest);

    bool evaluateSteps(ZLS_Content& content, std::int64_t& value, int& code);
    // A guard on a variable failed.
    bool missed();
    bool answered() {
        if (!answered_.load(std::memory_order_relaxed))
            answered_.store(true, std::memory_order_relaxed);
        return true;
    }

    std::atomic<std::uint8_t> state_{kUnread};
    // Evaluations whose variables held other kinds, while none answered.
    std::atomic<std::uint8_t> misses_{0};
    std::atomic<bool> answered_{false};
    std::vector<Step> steps_;
    bool single_ = false;  // the form is one step
    std::atomic<const IZLS_Environment*> checkedFor_{nullptr};
};

}  // namespace zoka
