// Script arithmetic through the operator nodes (trees built in C++, so only
// the runtime is measured): an int loop, a double loop over whole numbers and one
// whose values have fractions (which always take the decimal path), each
// with the numeric fast paths on and with every operation sent down the
// decimal path; and one int addition asked of the int type directly, both
// ways, and with the arithmetic alone. Each benchmark checks its result
// first, then times.
//
// The loops are for-loop nodes with a block body, as scripts compile them:
//   for (int i = 0; i < n; i++) { sum += i; }
//   for (double d = 0; d < n; d += 1.0) { sum += d; }
//   for (double d = 0; d < n; d += 1.0) { sum += d * 0.25; }

#include <benchmark/benchmark.h>

#include "script/runtime/numeric_paths.h"
#include "script/runtime/numeric_types.h"
#include "tests/support/test_environment.h"
#include "tests/support/tree_builders.h"

namespace zoka {
namespace {

constexpr std::int32_t kLoopLength = 10000;

using namespace test;

// A counting loop: the counter `i` of kind `counterKind` from 0 while below
// n, `step` after each body, the body adding `term` to `sum` of kind
// `sumKind`. The counter is set before the loop, which has no initialiser.
class Loop {
public:
    Loop(bool fastPaths, Kind counterKind, ExprRef limit, ExprRef step, Kind sumKind, ExprRef term)
        : content_(make<ZLS_Content>(test::runtimeEnvironment(fastPaths, true))),
          loop_(node<ZLS_Expression_LoopFor>(
              {nullptr, logic(logictoken::less, get(u"i"), std::move(limit)), std::move(step),
               node<ZLS_Expression_Block>({compound(u'+', get(u"sum"), std::move(term))})})) {
        counter_ = define(u"i", counterKind);
        sum_ = define(u"sum", sumKind);
    }

    // Runs the loop from the start; the value of `sum` after it.
    const Var& run() {
        counter_->value = handleOf(kind(counter_))->type()->zeroValue();
        sum_->value = handleOf(kind(sum_))->type()->zeroValue();
        loop_->ComputeValue(*content_);
        return sum_->value;
    }

private:
    Value* define(std::u16string_view name, Kind k) {
        content_->Define(Ident::of(name), handleOf(k));
        return content_->FindVariable(Ident::of(name));
    }
    static Kind kind(const Value* v) { return v->type->type()->scalarKind(); }

    Ref<ZLS_Content> content_;
    ExprRef loop_;
    Value* counter_;
    Value* sum_;
};

Loop intLoop(bool fastPaths) {
    return Loop(fastPaths, Kind::Int32, lit(kLoopLength), step(u"i"), Kind::Int32, get(u"i"));
}

Loop doubleLoop(bool fastPaths, ExprRef term) {
    return Loop(fastPaths, Kind::Double, lit(static_cast<double>(kLoopLength)),
                compound(u'+', get(u"i"), lit(1.0)), Kind::Double, std::move(term));
}

bool sameNumber(const Var& a, const Var& b) {
    if (a.kind() != b.kind()) return false;
    return a.kind() == Kind::Double ? a.asDouble() == b.asDouble() : a.asSigned() == b.asSigned();
}

// Checks the loop's result, then times whole loops; items are loop passes.
void timeLoop(benchmark::State& state, Loop loop, const Var& expected) {
    if (!sameNumber(loop.run(), expected)) {
        state.SkipWithError("wrong result");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(loop.run());
    state.SetItemsProcessed(state.iterations() * kLoopLength);
}

const char* pathLabel(const benchmark::State& state) {
    return state.range(0) ? "fast paths" : "decimal only";
}

// ---- Benchmarks ------------------------------------------------------------------------

constexpr std::int64_t kWholeSum = std::int64_t{kLoopLength} * (kLoopLength - 1) / 2;

void BM_IntLoop(benchmark::State& state) {
    state.SetLabel(pathLabel(state));
    timeLoop(state, intLoop(state.range(0) != 0), Var(static_cast<std::int32_t>(kWholeSum)));
}
BENCHMARK(BM_IntLoop)->Arg(1)->Arg(0);

void BM_DoubleLoopWholeNumbers(benchmark::State& state) {
    state.SetLabel(pathLabel(state));
    timeLoop(state, doubleLoop(state.range(0) != 0, get(u"i")),
             Var(static_cast<double>(kWholeSum)));
}
BENCHMARK(BM_DoubleLoopWholeNumbers)->Arg(1)->Arg(0);

void BM_DoubleLoopFractions(benchmark::State& state) {
    state.SetLabel(pathLabel(state));
    timeLoop(state, doubleLoop(state.range(0) != 0, math(u'*', get(u"i"), lit(0.25))),
             Var(static_cast<double>(kWholeSum) * 0.25));
}
BENCHMARK(BM_DoubleLoopFractions)->Arg(1)->Arg(0);

// One int addition asked of the int type, without the nodes around it.
void BM_IntAddition(benchmark::State& state) {
    state.SetLabel(pathLabel(state));
    auto content = make<ZLS_Content>(test::runtimeEnvironment(state.range(0) != 0, true));
    IZLS_Type& type = *content->environment().GetType(handleOf(Kind::Int32));
    ValueRef right = Value::make(handleOf(Kind::Int32), Var(std::int32_t{3}));
    const ZLType* returntype = nullptr;
    const Var sum = type.Math2Value(*content, u'+', Var(std::int32_t{4}), *right, returntype);
    if (sum.kind() != Kind::Int32 || sum.asInt32() != 7) {
        state.SkipWithError("wrong result");
        return;
    }
    std::int32_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            type.Math2Value(*content, u'+', Var(i++ & 0xFFFF), *right, returntype));
}
BENCHMARK(BM_IntAddition)->Arg(1)->Arg(0);

// The arithmetic alone, for int + int: the fast path, the decimal path as
// the numeric types take it, and the same on the decimal's full-width
// operations (without the decimal's own 64-bit shortcuts).
enum class Core { Fast, Decimal, FullWidth };

void BM_IntAdditionCore(benchmark::State& state) {
    const auto core = static_cast<Core>(state.range(0));
    state.SetLabel(core == Core::Fast      ? "fast path"
                   : core == Core::Decimal ? "decimal path"
                                           : "full-width decimal");
    constexpr int kInt = NumericTypeUtils::T_Int;
    auto add = [core](std::int32_t a, std::int32_t b) -> Var {
        switch (core) {
            case Core::Fast: {
                Var out;
                numeric::fastMath(kInt, u'+', Var(a), kInt, Var(b), out);
                return out;
            }
            case Core::Decimal:
                return numeric::decimalMath(kInt, u'+', Var(a), kInt, Var(b));
            default:
                return Var(detail::addFull(Decimal::fromInt64(a), Decimal::fromInt64(b))
                               .toInteger<std::int32_t>());
        }
    };
    const Var check = add(4, 3);
    if (check.kind() != Kind::Int32 || check.asInt32() != 7) {
        state.SkipWithError("wrong result");
        return;
    }
    std::int32_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(add(i++ & 0xFFFF, 3));
}
BENCHMARK(BM_IntAdditionCore)->Arg(0)->Arg(1)->Arg(2);

}  // namespace
}  // namespace zoka
