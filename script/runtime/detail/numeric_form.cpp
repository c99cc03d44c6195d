#include "script/runtime/detail/numeric_form.h"

#include <mutex>

#include "script/runtime/constants.h"
#include "script/runtime/nodes_block.h"
#include "script/runtime/nodes_operator.h"

namespace zoka {
namespace {

using U = NumericTypeUtils;
using numeric::DecimalForm;
using numeric::Int128;

bool isArithmetic(char16_t op) noexcept {
    return op == u'+' || op == u'-' || op == u'*' || op == u'/' || op == u'%';
}

// A constant or a variable read.
bool isLeaf(IZLS_Expression& expr) {
    return dynamic_cast<ZLS_Value_Value*>(&expr) || dynamic_cast<ZLS_Expression_GetValue*>(&expr);
}

// Forms are read once; reading is rare, so one lock serves them all.
std::mutex& buildLock() {
    static std::mutex lock;
    return lock;
}

// The decimal form an operand widens to, as the fast path widens it.
[[gnu::always_inline]] inline bool formOf(const NumericForm::Number& n, DecimalForm& out) noexcept {
    if (n.scale >= 0) {
        out = {n.c, n.scale};
        return true;
    }
    return n.code == U::T_Double ? numeric::formOfDouble(n.floating, out)
                                 : numeric::formOfSingle(static_cast<float>(n.floating), out);
}

// The double result `d` of a floating step whose exact decimal result is
// `r`, into `a`: of the promoted type, its form kept when `known` tells it.
template <class Known>
[[gnu::always_inline]] inline void narrowInto(NumericForm::Number& a, const NumericForm::Number& b,
                                              double d, Known known) noexcept {
    if (a.code == U::T_Double || b.code == U::T_Double) {
        a.code = U::T_Double;
        a.floating = d;
        DecimalForm f;
        a.scale = NumericForm::kRounded;
        if (known(f)) {
            a.c = static_cast<std::int64_t>(f.c);
            a.scale = f.scale;
        }
    } else {
        // Decimal narrows to float through double.
        a.code = U::T_Float;
        a.floating = static_cast<float>(d);
        a.scale = -1;
    }
}
[[gnu::always_inline]] inline void narrowInto(NumericForm::Number& a, const NumericForm::Number& b,
                                              const DecimalForm& r, double d) noexcept {
    narrowInto(a, b, d, [&](DecimalForm& f) { return numeric::narrowedForm(r, f); });
}

// a op b with a floating operand, into `out`, as the fast path computes
// it: both widened, combined exactly and narrowed to the promoted type.
[[gnu::noinline]] bool wideStep(char16_t op, NumericForm::Number a, NumericForm::Number b,
                                NumericForm::Number& out) noexcept {
    DecimalForm x, y, r;
    double d;
    if (!formOf(a, x) || !formOf(b, y) || !numeric::exactOp(op, x, y, r) ||
        !numeric::doubleOf(r, d))
        return false;
    narrowInto(a, b, r, d);
    out = a;
    return true;
}
// wideStep into `a`, whose address the caller's registers then need not
// give away.
[[gnu::always_inline]] inline bool wideStep(char16_t op, NumericForm::Number& a,
                                            const NumericForm::Number& b) noexcept {
    NumericForm::Number r;
    if (!wideStep(op, a, b, r)) return false;
    a = r;
    return true;
}

// The decimal form of an operand when it has 64 bits: known, or a double
// result widened inline. Any other number without a known form (a float, a
// double read or constant whose form passes 64 bits) has none in 64 bits.
[[gnu::always_inline]] inline bool form64(const NumericForm::Number& n, std::int64_t& c,
                                          int& scale) noexcept {
    if (n.scale >= 0) {
        c = n.c;
        scale = n.scale;
        return true;
    }
    DecimalForm f;
    if (n.scale != NumericForm::kRounded || !numeric::roundedFormOfDouble(n.floating, f) ||
        !numeric::detail::fits64(f.c))
        return false;
    c = static_cast<std::int64_t>(f.c);
    scale = f.scale;
    return true;
}

// wideStep for the usual case, a sum, difference or product of 64-bit forms
// that needs no rounding (exactOp's own first case); anything else goes to
// wideStep from the start. A result that fits 64 bits is narrowed in 64-bit
// arithmetic (doubleOf64, narrowedForm64: the same steps with a high part
// of zero).
[[gnu::always_inline]] inline bool floatingStep(char16_t op, NumericForm::Number& a,
                                                const NumericForm::Number& b) noexcept {
    using numeric::detail::kPow10Int;
    std::int64_t x, y;
    int sx, sy;
    if (form64(a, x, sx) && form64(b, y, sy)) {
        std::int64_t c = 0;
        int scale = 0;
        bool exact = false;
        if (op == u'*') {
            scale = sx + sy;
            if (scale > Decimal::kMaxScale) return wideStep(op, a, b);
            if (__builtin_mul_overflow(x, y, &c)) {
                const DecimalForm r{static_cast<Int128>(x) * y, scale};
                double d;
                if (r.c > numeric::detail::kMax96 || r.c < -numeric::detail::kMax96 ||
                    !numeric::doubleOf(r, d))
                    return wideStep(op, a, b);
                narrowInto(a, b, r, d);
                return true;
            }
            exact = true;
        } else if (op == u'+' || op == u'-') {
            // The operand of fewer places is scaled to the other's.
            const int by = sx - sy;
            std::int64_t xs = x, ys = y;
            exact = by >= 0 ? by <= 18 && !__builtin_mul_overflow(
                                              y, kPow10Int[static_cast<std::size_t>(by)], &ys)
                            : by >= -18 && !__builtin_mul_overflow(
                                               x, kPow10Int[static_cast<std::size_t>(-by)], &xs);
            exact = exact && !(op == u'+' ? __builtin_add_overflow(xs, ys, &c)
                                          : __builtin_sub_overflow(xs, ys, &c));
            scale = by > 0 ? sx : sy;
        }
        if (exact) {
            // Decimal decides a zero's sign.
            if (c == 0) return false;
            narrowInto(a, b, numeric::doubleOf64(c, scale),
                       [&](DecimalForm& f) { return numeric::narrowedForm64(c, scale, f); });
            return true;
        }
    }
    return wideStep(op, a, b);
}

// a op b into `a`, as the fast path computes it.
[[gnu::always_inline]] inline bool combine(char16_t op, NumericForm::Number& a,
                                           const NumericForm::Number& b) noexcept {
    if (!NumericForm::isInteger(a.code) || !NumericForm::isInteger(b.code))
        return floatingStep(op, a, b);
    const int code = a.code == U::T_Long || b.code == U::T_Long ? U::T_Long : U::T_Int;
    if (!numeric::integerOp<std::int64_t>(op, a.c, b.c, false, a.c)) return false;
    a.code = code;
    return code == U::T_Long || (a.c >= INT32_MIN && a.c <= INT32_MAX);
}

// The constant a literal holds, when the form can hold it.
bool constantOf(const ZLS_Value_Value& leaf, NumericForm::Number& n) {
    const int code = U::codeOf(leaf.type());
    const Var& v = leaf.value();
    if (code < 0 || v.kind() != numeric::kindOfCode(code)) return false;
    n.code = code;
    n.scale = 0;
    if (NumericForm::isInteger(code)) {
        n.c = v.asSigned();
        return code == U::T_Int || code == U::T_Long;
    }
    // A form whose coefficient passes 64 bits is widened at each use.
    DecimalForm f;
    if (!numeric::exactForm(code, v, f)) return false;
    n.floating = code == U::T_Double ? v.asDouble() : v.asSingle();
    n.scale = numeric::detail::fits64(f.c) ? f.scale : -1;
    n.c = static_cast<std::int64_t>(f.c);
    return true;
}

}  // namespace

bool NumericForm::orderFloating(logictoken op, const Number& a, const Number& b,
                                bool& answer) noexcept {
    DecimalForm x, y;
    int o;
    return formOf(a, x) && formOf(b, y) && numeric::exactOrder(x, y, o) && answerOf(op, o, answer);
}

void NumericForm::build(IZLS_Expression* target, char16_t op, IZLS_Expression& expr) {
    const std::lock_guard<std::mutex> hold(buildLock());
    if (state_.readAlready()) return;
    if (!handles_[U::T_Int]) handles_ = U::handles();
    std::size_t deepest = 0;
    bool read;
    // A sum or product with a value that is not a lone leaf is read the
    // other way round, the target last: the fast path's sums and products
    // are the same either way, and the form is then a chain.
    bool targetLast = false;
    if (target) {
        const auto* get = dynamic_cast<const ZLS_Expression_GetValue*>(target);
        read = get && isArithmetic(op) && !(get->value_name == ZLS_Content::thisName());
        targetLast = (op == u'+' || op == u'*') && !isLeaf(expr);
        if (read && targetLast) {
            read = append(expr, 1, deepest);
            appendVariable(get->value_name);
            steps_.back().op = op;
        } else if (read) {
            // The target first, then the value one level deeper, then op.
            appendVariable(get->value_name);
            read = append(expr, 2, deepest);
            if (read) steps_.push_back(Step{Step::Kind::Operation, op, {}, {}, {}, {}});
        }
    } else {
        read = append(expr, 1, deepest);
    }
    if (!read || deepest > kMaxDepth) steps_.clear();
    foldOperands();
    target_ = targetLast && !steps_.empty() ? steps_.size() - 1 : 0;
    // An update's last result is what its target holds next time.
    if (target)
        for (std::size_t i = 0; i < steps_.size(); ++i) steps_[i].triesKept = i == target_;
    single_ = steps_.size() == 1;
    chain_ = steps_.size() > 1;
    for (std::size_t i = 1; i < steps_.size(); ++i)
        chain_ = chain_ && steps_[i].kind != Step::Kind::Operation && steps_[i].op != 0;
    state_.settle(!steps_.empty());
}

void NumericForm::foldOperands() {
    std::vector<Step> folded;
    for (Step& s : steps_) {
        // The step before an operation ends its right operand: a lone leaf
        // is all of it.
        if (s.kind == Step::Kind::Operation && folded.size() > 1 &&
            folded.back().kind != Step::Kind::Operation && folded.back().op == 0) {
            folded.back().op = s.op;
        } else {
            folded.push_back(s);
        }
    }
    steps_ = std::move(folded);
}

void NumericForm::appendVariable(Ident name) {
    Step s;
    s.kind = Step::Kind::Variable;
    s.name = name;
    steps_.push_back(s);
}

bool NumericForm::append(IZLS_Expression& expr, std::size_t depth, std::size_t& deepest) {
    if (depth > deepest) deepest = depth;
    if (const auto* leaf = dynamic_cast<const ZLS_Value_Value*>(&expr)) {
        Step s;
        s.kind = Step::Kind::Constant;
        if (!constantOf(*leaf, s.constant)) return false;
        steps_.push_back(s);
        return true;
    }
    if (const auto* get = dynamic_cast<const ZLS_Expression_GetValue*>(&expr)) {
        if (get->value_name == ZLS_Content::thisName()) return false;
        appendVariable(get->value_name);
        return true;
    }
    auto* math = dynamic_cast<ZLS_Expression_Math2Value*>(&expr);
    if (!math || !isArithmetic(math->mathop) || !math->child(0) || !math->child(1)) return false;
    // A leaf plus or times a tree is read the other way round, the leaf
    // last, as an operand the operation takes (a chain).
    if ((math->mathop == u'+' || math->mathop == u'*') && isLeaf(*math->child(0)) &&
        !isLeaf(*math->child(1))) {
        if (!append(*math->child(1), depth, deepest) || !append(*math->child(0), depth, deepest))
            return false;
        steps_.back().op = math->mathop;
        return true;
    }
    if (!append(*math->child(0), depth, deepest) || !append(*math->child(1), depth + 1, deepest))
        return false;
    Step s;
    s.kind = Step::Kind::Operation;
    s.op = math->mathop;
    steps_.push_back(s);
    return true;
}

bool NumericForm::bind(ZLS_Content& content, Bound& bound) {
    if (!state_.formed() || steps_.size() > kMaxBoundSteps || !fastTypes(content)) return false;
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        const Step& s = steps_[i];
        bound.records[i] = s.kind == Step::Kind::Variable ? content.FindVariable(s.name) : nullptr;
        if (s.kind == Step::Kind::Variable && !bound.records[i]) return false;
    }
    return true;
}

inline bool NumericForm::combineWith(Step& s, std::size_t i, Find find, Number& a, bool& miss,
                                     Value*& record) {
    if (s.kind == Step::Kind::Constant) return combine(s.op, a, s.constant);
    Number b;
    miss = !read(s, i, find, b, record);
    return !miss && combine(s.op, a, b);
}

template <bool Update>
bool NumericForm::evaluateSteps(Find find, Number& out, Value*& target) {
    Number values[kMaxDepth];
    std::size_t top = 0;
    bool miss = false;
    Value* record = nullptr;
    for (std::size_t i = 0, n = steps_.size(); i < n; ++i) {
        Step& s = steps_[i];
        if (s.kind == Step::Kind::Operation) {
            --top;
            if (!combine(s.op, values[top - 1], values[top])) return false;
        } else if (s.op != 0) {
            if (!combineWith(s, i, find, values[top - 1], miss, record))
                return miss ? state_.missed() : false;
        } else if (!read(s, i, find, values[top++], record)) {
            return state_.missed();
        }
        if (Update && i == target_) target = record;
    }
    out = values[0];
    keep(out);
    return state_.answered();
}

template <bool Update>
bool NumericForm::evaluateChain(Find find, Number& out, Value*& target) {
    Number a;
    Value* record = nullptr;
    if (!read(steps_[0], 0, find, a, record)) return state_.missed();
    if (Update && target_ == 0) target = record;
    bool miss = false;
    std::size_t i = 1;
    for (auto s = steps_.begin() + 1, end = steps_.end(); s != end; ++s, ++i)
        if (!combineWith(*s, i, find, a, miss, record)) return miss ? state_.missed() : false;
    // A target read after the first step is the last one.
    if (Update && target_ != 0) target = record;
    out = a;
    keep(out);
    return state_.answered();
}

template bool NumericForm::evaluateSteps<false>(Find, Number&, Value*&);
template bool NumericForm::evaluateSteps<true>(Find, Number&, Value*&);
template bool NumericForm::evaluateChain<false>(Find, Number&, Value*&);
template bool NumericForm::evaluateChain<true>(Find, Number&, Value*&);

}  // namespace zoka
