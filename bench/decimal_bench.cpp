// Decimal arithmetic on the values scripts use: small integers, money with
// two places, and long values (20 to 28 digits). Each operation is timed on
// the operators (with their 64/128-bit shortcuts) and on the full path that
// always works on the widest form; before timing, each benchmark checks that
// both give the same bits on its operands. Widening from double is timed too.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "core/decimal.h"

namespace zoka {
namespace {

enum class Values { SmallIntegers, Money, Long };

std::vector<Decimal> makeValues(Values kind) {
    std::mt19937_64 rng(static_cast<unsigned>(kind) + 1);
    std::vector<Decimal> v;
    for (int i = 0; i < 1024; ++i) {
        const bool negative = rng() % 4 == 0;
        switch (kind) {
            case Values::SmallIntegers:
                v.push_back(Decimal::fromInt64(static_cast<std::int64_t>(1 + rng() % 1000)));
                break;
            case Values::Money:
                v.push_back(Decimal::fromParts(static_cast<std::uint32_t>(1 + rng() % 100000000), 0,
                                               0, negative, 2));
                break;
            case Values::Long: {
                // 20 to 28 digits at a scale that leaves 6 to 12 before the point.
                const int digits = 20 + static_cast<int>(rng() % 9);
                Decimal d = Decimal::fromUInt64(1 + rng() % 9);
                for (int k = 1; k < digits; ++k)
                    d = d * Decimal::fromInt64(10) + Decimal::fromUInt64(rng() % 10);
                const int scale = digits - 6 - static_cast<int>(rng() % 7);
                v.push_back(Decimal::fromParts(d.lo, d.mid, d.hi, negative, scale));
                break;
            }
        }
    }
    return v;
}

const std::vector<Decimal>& values(Values kind) {
    static const std::vector<Decimal> sets[] = {
        makeValues(Values::SmallIntegers), makeValues(Values::Money), makeValues(Values::Long)};
    return sets[static_cast<int>(kind)];
}

using Op = Decimal (*)(const Decimal&, const Decimal&);

Decimal add(const Decimal& a, const Decimal& b) {
    return a + b;
}
Decimal mul(const Decimal& a, const Decimal& b) {
    return a * b;
}
Decimal div(const Decimal& a, const Decimal& b) {
    return a / b;
}
Decimal compare(const Decimal& a, const Decimal& b) {
    return Decimal::fromInt64(a.compareTo(b));
}
Decimal compareFull(const Decimal& a, const Decimal& b) {
    return Decimal::fromInt64(detail::compareFull(a, b));
}

bool sameBits(const Decimal& a, const Decimal& b) {
    return a.lo == b.lo && a.mid == b.mid && a.hi == b.hi && a.flags == b.flags;
}

void run(benchmark::State& state, Op timed, Op other, Values kind) {
    const std::vector<Decimal>& v = values(kind);
    for (std::size_t i = 0; i + 1 < v.size(); ++i) {
        if (!sameBits(timed(v[i], v[i + 1]), other(v[i], v[i + 1]))) {
            state.SkipWithError("the shortcut and the full path disagree");
            return;
        }
    }
    for (auto _ : state) {
        for (std::size_t i = 0; i + 1 < v.size(); ++i)
            benchmark::DoNotOptimize(timed(v[i], v[i + 1]));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(v.size() - 1));
}

void operators(benchmark::State& state, Op shortcut, Op full, Values kind) {
    run(state, shortcut, full, kind);
}

void fullPath(benchmark::State& state, Op shortcut, Op full, Values kind) {
    run(state, full, shortcut, kind);
}

#define ZOKA_DECIMAL_BENCH(name, shortcut, full)                                       \
    BENCHMARK_CAPTURE(operators, name##_small, shortcut, full, Values::SmallIntegers); \
    BENCHMARK_CAPTURE(fullPath, name##_small, shortcut, full, Values::SmallIntegers);  \
    BENCHMARK_CAPTURE(operators, name##_money, shortcut, full, Values::Money);         \
    BENCHMARK_CAPTURE(fullPath, name##_money, shortcut, full, Values::Money);          \
    BENCHMARK_CAPTURE(operators, name##_long, shortcut, full, Values::Long);           \
    BENCHMARK_CAPTURE(fullPath, name##_long, shortcut, full, Values::Long)

// Widening doubles as script arithmetic does: fractions of 15 to 17 digits,
// short decimals and whole numbers, a third of each.
void fromDouble(benchmark::State& state) {
    std::mt19937_64 rng(7);
    std::vector<double> v;
    for (int i = 0; i < 1024; ++i) {
        const auto digits = static_cast<double>(rng() % 1000000000000000);
        switch (i % 3) {
            case 0:
                v.push_back(digits / 3e7);
                break;
            case 1:
                v.push_back(static_cast<double>(rng() % 100000) / 100);
                break;
            default:
                v.push_back(static_cast<double>(rng() % 1000000));
                break;
        }
    }
    for (auto _ : state)
        for (const double d : v) benchmark::DoNotOptimize(Decimal::fromDouble(d));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(v.size()));
}
BENCHMARK(fromDouble);

ZOKA_DECIMAL_BENCH(add, add, detail::addFull);
ZOKA_DECIMAL_BENCH(mul, mul, detail::mulFull);
ZOKA_DECIMAL_BENCH(div, div, detail::divFull);
ZOKA_DECIMAL_BENCH(compare, compare, compareFull);

}  // namespace
}  // namespace zoka
