#pragma once
// Arithmetic read off a tree once and computed in one pass: a tree of
// + - * / % nodes whose leaves are int, long, double or float constants and
// variables read by name (or `target op value` for a compound assignment).
// The pass makes no record and touches no debug stack; its guards hand every
// other case back to the nodes' own evaluation before anything is changed,
// so errors, dumps and results stay theirs:
//   - every variable is found in the content and its record holds a value
//     of its handle's own kind, of one of the four handles;
//   - the environment's four types are the numeric types with fast paths
//     (checked once per environment);
//   - every step is one the fast path answers, with the same value, in the
//     promoted kind of its operands: integers without overflow or a zero
//     divisor, floating values where their decimal forms combine exactly
//     (decimal_form.h).
// A floating result whose decimal form is known (numeric::narrowedForm) is
// not widened again by the step that takes it, and the last such result is
// kept, so that a variable the form assigned in its previous run is not
// widened either: a variable holding exactly the nearest double of the kept
// form widens to it. Each variable step keeps its own last widening the
// same way (a loop's invariant operand is widened once).

#include <atomic>
#include <climits>
#include <cstdint>
#include <vector>

#include "script/runtime/content.h"
#include "script/runtime/decimal_form.h"
#include "script/runtime/detail/form_state.h"
#include "script/runtime/ident.h"
#include "script/runtime/interfaces.h"
#include "script/runtime/numeric_paths.h"
#include "script/runtime/numeric_types.h"

namespace zoka {

class IZLS_Expression;

class NumericForm {
public:
    // The deepest operand stack a form may need; deeper trees are not read.
    static constexpr std::size_t kMaxDepth = 16;

    // A value of the form, of the numeric code `code` (int, long, double or
    // float): an integer in `c`, a floating value in `floating` (a float held
    // exactly as a double). A floating value's decimal form, as widening
    // gives it, is c x 10^-scale when `scale` is not negative; an integer's
    // form is itself. kRounded marks a double result whose form is not
    // known: widening rounds it without trying its shortcuts for whole
    // numbers and few binary places first (they give the same form).
    static constexpr int kRounded = -2;
    struct Number {
        int code;
        int scale;
        std::int64_t c;
        double floating;
    };

    // Whether `expr`, the node that owns the form, is one of the trees
    // above. The tree is read the first time any thread asks.
    bool ready(IZLS_Expression& expr) {
        if (state_.unread()) build(nullptr, 0, expr);
        return state_.formed();
    }
    // The same for `target op value`, a compound assignment to a variable
    // read.
    bool readyAsUpdate(IZLS_Expression& target, char16_t op, IZLS_Expression& value) {
        if (state_.unread()) build(&target, op, value);
        return state_.formed();
    }
    // The number of a ready form that is one constant, or none: what it
    // evaluates to wherever its environment's types have fast paths.
    const Number* constant() const noexcept {
        return single_ && steps_[0].kind == Step::Kind::Constant ? &steps_[0].constant : nullptr;
    }
    // evaluate for an update, with the target's record as its step read it;
    // none when a guard fails.
    Value* evaluateUpdate(ZLS_Content& content, Number& out) {
        if (!fastTypes(content)) return nullptr;
        return evaluateUpdateWith({&content, nullptr}, out);
    }

    // The value when every guard holds; false otherwise. A form whose
    // variables held other kinds the first FormState::kMaxMisses times it was asked,
    // and never answered, is given up.
    bool evaluate(ZLS_Content& content, Number& out) {
        if (!fastTypes(content)) return false;
        return evaluateWith({&content, nullptr}, out);
    }

    // A ready form's variables found once, for a loop run: a variable found
    // when the run begins keeps its record until the run ends (a name is
    // defined once while it lives, and a body closes only the blocks it
    // opened). One record per step, none for a step that reads no variable.
    static constexpr std::size_t kMaxBoundSteps = 16;
    struct Bound {
        Value* records[kMaxBoundSteps];
    };
    // Whether the environment's types have fast paths and every variable
    // step names a variable of `content`, found into `bound`: false for no
    // such name or too many steps.
    bool bind(ZLS_Content& content, Bound& bound);
    // evaluate and evaluateUpdate over the records bound: each read's handle
    // and kind are checked, as the look-up checks them; bind checked the
    // environment's types for the run.
    bool evaluate(const Bound& bound, Number& out) { return evaluateWith({nullptr, &bound}, out); }
    Value* evaluateUpdate(const Bound& bound, Number& out) {
        return evaluateUpdateWith({nullptr, &bound}, out);
    }

    // Whether the environment's four types compute with fast paths.
    bool fastTypes(ZLS_Content& content) { return types_.hold(content, kFormCodes); }
    static const ZLType* handleOf(int code) noexcept {
        return handles_[static_cast<std::size_t>(code)];
    }
    static bool isInteger(int code) noexcept { return code > NumericTypeUtils::T_Float; }
    // a op b for a comparison token in `answer`, as the fast path orders
    // them; false where it does not (forms that do not align, a token
    // outside the six).
    // Two integers, the usual case, are ordered inline.
    static bool order(logictoken op, const Number& a, const Number& b, bool& answer) noexcept {
        if (isInteger(a.code) && isInteger(b.code))
            return answerOf(op, a.c < b.c ? -1 : a.c > b.c ? 1 : 0, answer);
        return orderFloating(op, a, b, answer);
    }
    // The record value of a result.
    static Var toVar(const Number& n) noexcept {
        using U = NumericTypeUtils;
        switch (n.code) {
            case U::T_Long:
                return Var(n.c);
            case U::T_Int:
                return Var(static_cast<std::int32_t>(n.c));
            case U::T_Double:
                return Var(n.floating);
            default:
                return Var(static_cast<float>(n.floating));
        }
    }
    // Whether `n`, the result of an operation, assigned to a record of its
    // own handle, converts back to that handle unchanged.
    // An integer is of its code's own kind; a double whose form is known
    // after an operation round-trips, so it widens to that form, whose
    // nearest double it is.
    static bool convertsBack(const Number& n) noexcept {
        return isInteger(n.code) || (n.code == NumericTypeUtils::T_Double && n.scale >= 0);
    }

private:
    // A form that round-trips (numeric::roundTrips), packed; 0 for none.
    // Relaxed: a reader takes it only for a double it checks to be the
    // form's nearest, which any value once stored is.
    struct KeptForm {
        std::atomic<std::uint64_t> packed{0};
        KeptForm() = default;
        KeptForm(const KeptForm& other) noexcept
            : packed(other.packed.load(std::memory_order_relaxed)) {}
        KeptForm& operator=(const KeptForm& other) noexcept {
            packed.store(other.packed.load(std::memory_order_relaxed), std::memory_order_relaxed);
            return *this;
        }
        std::uint64_t get() const noexcept { return packed.load(std::memory_order_relaxed); }
        void set(std::uint64_t p) noexcept {
            if (get() != p) packed.store(p, std::memory_order_relaxed);
        }
    };
    struct Step {
        enum class Kind : std::uint8_t { Constant, Variable, Operation };
        Kind kind = Kind::Constant;
        // For a constant or a variable, 0, or an operation whose left
        // operand is the value before and whose right one is this.
        char16_t op = 0;
        Number constant{};
        Ident name;
        SlotHint slot;
        // A variable's form as last widened, when it round-trips.
        KeptForm widened;
        // Whether the form's last result is tried first: for every variable,
        // except in an update, where only the target held it.
        bool triesKept = true;
    };
    static constexpr int kFormCodes[] = {NumericTypeUtils::T_Int, NumericTypeUtils::T_Long,
                                         NumericTypeUtils::T_Double, NumericTypeUtils::T_Float};

    // How step `i` finds its variable's record: taken from the records bound
    // for a run, or else looked up by name in the content.
    struct Find {
        ZLS_Content* content;
        const Bound* bound;
        Value* operator()(Step& s, std::size_t i) const {
            return bound ? bound->records[i] : content->FindVariable(s.name, s.slot);
        }
    };
    bool evaluateWith(Find find, Number& out) {
        // A lone constant or variable (a comparison's operand) is read inline.
        if (single_) return read(steps_[0], 0, find, out) ? state_.answered() : state_.missed();
        Value* record;
        return chain_ ? evaluateChain<false>(find, out, record)
                      : evaluateSteps<false>(find, out, record);
    }
    Value* evaluateUpdateWith(Find find, Number& out) {
        Value* record = nullptr;
        const bool done = chain_ ? evaluateChain<true>(find, out, record)
                                 : evaluateSteps<true>(find, out, record);
        return done ? record : nullptr;
    }

    // `order` for an order `o` (-1, 0, 1) of the operands.
    static bool answerOf(logictoken op, int o, bool& answer) noexcept {
        switch (op) {
            case logictoken::less:
                answer = o < 0;
                return true;
            case logictoken::less_equal:
                answer = o <= 0;
                return true;
            case logictoken::more:
                answer = o > 0;
                return true;
            case logictoken::more_equal:
                answer = o >= 0;
                return true;
            case logictoken::equal:
                answer = o == 0;
                return true;
            case logictoken::not_equal:
                answer = o != 0;
                return true;
        }
        return false;
    }
    static bool orderFloating(logictoken op, const Number& a, const Number& b,
                              bool& answer) noexcept;

    void build(IZLS_Expression* target, char16_t op, IZLS_Expression& expr);

    // The handles of the four codes, set before the first form is read.
    static inline NumericHandles handles_{};
    // Appends the steps of `expr`; false when it is no such tree.
    bool append(IZLS_Expression& expr, std::size_t depth, std::size_t& deepest);
    void appendVariable(Ident name);
    // A constant or a variable followed by an operation becomes one step,
    // the operation with that right operand.
    void foldOperands();

    // Step `s`, the form's step `i`, a constant or a variable, into `n`;
    // false when a variable's guard fails.
    bool read(Step& s, std::size_t i, Find find, Number& n) {
        Value* record;
        return read(s, i, find, n, record);
    }
    // read, with a variable's record in `record`.
    bool read(Step& s, std::size_t i, Find find, Number& n, Value*& record) {
        if (s.kind == Step::Kind::Constant) {
            n = s.constant;
            return true;
        }
        record = find(s, i);
        return record && readRecord(*record, s, n);
    }
    // A double first, the usual case of the form.
    bool readRecord(const Value& record, Step& s, Number& n) noexcept {
        using U = NumericTypeUtils;
        const Var& v = record.value;
        if (record.type == handles_[U::T_Double] && v.kind() == Kind::Double)
            return readDouble(v.asDouble(), s, n);
        if (record.type == handles_[U::T_Int] && v.kind() == Kind::Int32) {
            n.code = U::T_Int;
            n.scale = 0;
            n.c = v.asSigned();
            return true;
        }
        if (record.type == handles_[U::T_Long] && v.kind() == Kind::Int64) {
            n.code = U::T_Long;
            n.scale = 0;
            n.c = v.asSigned();
            return true;
        }
        if (record.type == handles_[U::T_Float] && v.kind() == Kind::Single) {
            n.code = U::T_Float;
            n.floating = v.asSingle();
            n.scale = -1;
            return true;
        }
        return false;
    }
    // Whether the double `d` is the nearest double of the packed form `p`
    // (one exact division, correctly rounded), which then is its widening.
    static bool isNearest(std::uint64_t p, double d, Number& n) noexcept {
        const numeric::DecimalForm f = unpack(p);
        if (p == 0 || static_cast<double>(static_cast<std::int64_t>(f.c)) /
                              numeric::detail::kPow10Double[static_cast<std::size_t>(f.scale)] !=
                          d)
            return false;
        n.c = static_cast<std::int64_t>(f.c);
        n.scale = f.scale;
        return true;
    }
    bool readDouble(double d, Step& s, Number& n) noexcept {
        n.code = NumericTypeUtils::T_Double;
        n.floating = d;
        // The form's last result, then the variable's last widening; else it
        // is widened here (every use of a double widens it).
        if ((s.triesKept && isNearest(kept_.get(), d, n)) || isNearest(s.widened.get(), d, n))
            return true;
        const Widened w = widen(d, s);
        n.c = w.c;
        n.scale = w.scale;
        return true;
    }
    // The form of a double, with a scale of -1 when it has none in 64 bits;
    // out of line (and returned, so that the caller's number stays in
    // registers), kept in `s` when it round-trips.
    struct Widened {
        std::int64_t c;
        int scale;
    };
    [[gnu::noinline]] static Widened widen(double d, Step& s) noexcept {
        numeric::DecimalForm f;
        if (!numeric::formOfDouble(d, f) || !numeric::detail::fits64(f.c)) return {0, -1};
        if (numeric::roundTrips(f)) s.widened.set(pack(f));
        return {static_cast<std::int64_t>(f.c), f.scale};
    }
    // A form that round-trips packed into 64 bits: the signed coefficient
    // (below 10^15 in magnitude) above the scale (at most 22, 5 bits). Never
    // 0, as the coefficient is not.
    static constexpr int kScaleBits = 5;
    static std::uint64_t pack(const numeric::DecimalForm& f) noexcept {
        return static_cast<std::uint64_t>(static_cast<std::int64_t>(f.c)) << kScaleBits |
               static_cast<std::uint64_t>(f.scale);
    }
    static numeric::DecimalForm unpack(std::uint64_t p) noexcept {
        return {static_cast<std::int64_t>(p) >> kScaleBits,
                static_cast<int>(p & ((std::uint64_t{1} << kScaleBits) - 1))};
    }
    // The form's value; for an update (`Update`) also the target's record.
    template <bool Update>
    bool evaluateSteps(Find find, Number& out, Value*& target);
    // evaluateSteps for a form of an operand and operations, each with its
    // right operand (`n - 1`, `x * k + c`), without the operand stack.
    template <bool Update>
    bool evaluateChain(Find find, Number& out, Value*& target);
    // a op s for s, step `i`, one with an operand; false when its guard
    // fails (`missed` then tells) or the step is not answered.
    [[gnu::always_inline]] bool combineWith(Step& s, std::size_t i, Find find, Number& a,
                                            bool& missed, Value*& record);
    // Keeps a result of an operation whose form is known (known forms after
    // an operation round-trip).
    void keep(const Number& n) noexcept {
        if (n.code == NumericTypeUtils::T_Double && n.scale >= 0) kept_.set(pack({n.c, n.scale}));
    }
    FormState state_;
    std::vector<Step> steps_;
    bool single_ = false;     // the form is one step
    bool chain_ = false;      // every step after the first has its operand
    std::size_t target_ = 0;  // the step that reads an update's target
    FastTypes types_;
    // The last result whose form round-trips.
    KeptForm kept_;
};

}  // namespace zoka
