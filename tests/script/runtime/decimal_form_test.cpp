// The floating fast paths held to the decimal path over a million random
// operand pairs of every sort a script computes with (fractions of 15 to 17
// digits, short decimals, whole numbers, 16-digit values that widen on a
// tie, every magnitude) and an edge table (zeros, subnormals, the 15/16/17
// digit and 2^53 boundaries, the ends of the decimal range, NaN, the
// infinities, results that overflow). Wherever a fast path answers, its
// answer must be the decimal path's to the bit and the kind.

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "script/runtime/numeric_paths.h"
#include "script/runtime/record_count.h"
#include "tests/script/runtime/operator_trees.h"

namespace zoka::test {
namespace {

using U = NumericTypeUtils;

// The same kind and the same bits.
bool same(const Var& a, const Var& b) {
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
        case Kind::Double:
            return std::bit_cast<std::uint64_t>(a.asDouble()) ==
                   std::bit_cast<std::uint64_t>(b.asDouble());
        case Kind::Single:
            return std::bit_cast<std::uint32_t>(a.asSingle()) ==
                   std::bit_cast<std::uint32_t>(b.asSingle());
        default:
            return encode(a) == encode(b);
    }
}

const std::vector<double>& edgeDoubles() {
    static const std::vector<double> edges = [] {
        const double inf = std::numeric_limits<double>::infinity();
        return std::vector<double>{0.0,
                                   -0.0,
                                   std::numeric_limits<double>::denorm_min(),
                                   -std::numeric_limits<double>::denorm_min(),
                                   std::numeric_limits<double>::min(),
                                   1e-300,
                                   1e-29,
                                   4.9e-29,
                                   5e-29,
                                   1e-28,
                                   1.5e-28,
                                   1e-27,
                                   1e-6,
                                   0.5,
                                   -0.5,
                                   0.1,
                                   1.000001,
                                   99999999999999.95,
                                   0.99999999999999995,
                                   999999999999999.5,
                                   1e14,
                                   1e15 - 1,
                                   1e15,
                                   1e15 + 1,
                                   1e16,
                                   1e17,
                                   9007199254740992.0,
                                   9007199254740994.0,
                                   -9007199254740994.0,
                                   1234567890123456.5,
                                   12345678901234567.0,
                                   1e27,
                                   9.99e27,
                                   1e28,
                                   7.9e28,
                                   79228162514264337593543950335.0,
                                   1e29,
                                   1e300,
                                   std::numeric_limits<double>::max(),
                                   -std::numeric_limits<double>::max(),
                                   inf,
                                   -inf,
                                   std::numeric_limits<double>::quiet_NaN()};
    }();
    return edges;
}

// Random doubles of the sorts above, from a fixed seed.
class Operands {
public:
    double next() {
        const double sign = bit() ? -1.0 : 1.0;
        switch (pick(8)) {
            case 0:  // 17 digits, any magnitude the decimal range holds and beyond
                return sign * std::ldexp(1.0 + unit(), static_cast<int>(pick(200)) - 100);
            case 1:  // short decimals
                return sign * static_cast<double>(digits(1 + pick(15))) / pow10(pick(13));
            case 2:  // 15 digits at any scale
                return sign * static_cast<double>(digits(15)) / pow10(pick(29));
            case 3:  // 16 digits ending in 5: a tie at 15 digits
                return sign * static_cast<double>(digits(15) % 900000000000000 * 10 + 5) /
                       pow10(pick(20));
            case 4:  // whole numbers to 2^53
                return sign * static_cast<double>(random_() >> (11 + pick(50)));
            case 6:  // few binary places: halves, quarters, ... 512ths
                return sign * static_cast<double>(random_() >> pick(64)) /
                       static_cast<double>(std::uint64_t{2} << pick(10));
            case 5: {  // a value as a loop computes it
                const double x = static_cast<double>(digits(7)) / pow10(pick(4));
                return sign * (x * 1.000001 + 0.5);
            }
            default: {
                const auto& e = edgeDoubles();
                return e[pick(e.size())];
            }
        }
    }
    std::uint64_t pick(std::uint64_t n) { return random_() % n; }

private:
    bool bit() { return (random_() & 1) != 0; }
    double unit() { return static_cast<double>(random_() >> 11) * 0x1p-53; }
    std::int64_t digits(std::uint64_t n) {
        std::int64_t least = 1;
        for (std::uint64_t i = 1; i < n; ++i) least *= 10;
        return least + static_cast<std::int64_t>(pick(static_cast<std::uint64_t>(least) * 9));
    }
    static double pow10(std::uint64_t k) { return std::pow(10.0, static_cast<double>(k)); }

    std::mt19937_64 random_{20261231};
};

// A right operand of the type `code`, made from a random double.
Var asCode(int code, double d) {
    const double whole = std::isfinite(d) ? std::trunc(d) : 0.0;
    switch (code) {
        case U::T_Float:
            return Var(static_cast<float>(d));
        case U::T_Int:
            return Var(static_cast<std::int32_t>(std::fmod(whole, 1e9)));
        case U::T_Long:
            return Var(static_cast<std::int64_t>(std::fmod(whole, 1e18)));
        default:
            return Var(d);
    }
}

constexpr int kPairs = 1000000;

// The number of random cases a test runs: `base`, times ZOKA_DECIMAL_CASES
// when set (for long runs by hand).
int caseCount(int base) {
    const char* times = std::getenv("ZOKA_DECIMAL_CASES");
    const int k = times ? std::atoi(times) : 1;
    return base * (k > 0 ? k : 1);
}
const char16_t kOps[] = {u'+', u'-', u'*', u'/', u'%'};

// The form of `v`, of the type `code`, is the Decimal `w` widening makes of
// it, digit for digit.
void expectForm(int code, const Var& v, const Decimal& w, double d) {
    numeric::DecimalForm form;
    ASSERT_TRUE(numeric::exactForm(code, v, form)) << d;
    const numeric::Int128 m = form.c < 0 ? -form.c : form.c;
    ASSERT_EQ(static_cast<std::uint64_t>(m >> 64), w.hi) << d;
    ASSERT_EQ(static_cast<std::uint64_t>(m), std::uint64_t{w.mid} << 32 | w.lo) << d;
    ASSERT_EQ(form.scale, w.scale()) << d;
    if (form.c != 0) {
        ASSERT_EQ(form.c < 0, w.isNegative()) << d;
    }
}

// Doubles and floats, read as the random doubles and as the floats nearest
// them.
TEST(DecimalForms, WideningGivesDecimalsDigits) {
    Operands random;
    int held = 0;
    for (int i = 0; i < kPairs; ++i) {
        const double d = random.next();
        numeric::DecimalForm form;
        if (!numeric::exactForm(U::T_Double, Var(d), form)) {
            ASSERT_FALSE(std::fabs(d) < 1e28) << d;
            continue;
        }
        ++held;
        expectForm(U::T_Double, Var(d), Decimal::fromDouble(d), d);
        const auto f = static_cast<float>(d);
        if (std::fabs(f) < 1e28f) expectForm(U::T_Float, Var(f), Decimal::fromSingle(f), d);
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(held, kPairs * 3 / 4);
}

TEST(DecimalForms, RandomArithmeticGivesWhatTheDecimalPathGives) {
    Operands random;
    const int rightCodes[] = {U::T_Double, U::T_Double, U::T_Double, U::T_Double, U::T_Double,
                              U::T_Double, U::T_Float,  U::T_Int,    U::T_Long};
    int answered[5] = {};
    int inexact = 0;
    for (int i = 0; i < kPairs; ++i) {
        const Var a(random.next());
        const int rc = rightCodes[random.pick(std::size(rightCodes))];
        const Var b = asCode(rc, random.next());
        for (int k = 0; k < 5; ++k) {
            Var fast;
            if (!numeric::fastMath(U::T_Double, kOps[k], a, rc, b, fast)) continue;
            ++answered[k];
            Var slow;
            try {
                slow = numeric::decimalMath(U::T_Double, kOps[k], a, rc, b);
            } catch (const HostError& e) {
                FAIL() << encode(a) << " " << static_cast<char>(kOps[k]) << " " << encode(b)
                       << ": fast answered where decimal fails: " << e.what();
            }
            ASSERT_TRUE(same(fast, slow))
                << encode(a) << " " << static_cast<char>(kOps[k]) << " " << encode(b) << ": fast "
                << encode(fast) << ", decimal " << encode(slow);
            // Results Decimal does not convert with one exact division.
            inexact += std::fabs(fast.asDouble()) >= 0x1p53;
        }
    }
    // Sums, differences and products of most operands are answered, and
    // quotients and remainders that end.
    EXPECT_GT(answered[0], kPairs / 2);
    EXPECT_GT(answered[1], kPairs / 2);
    EXPECT_GT(answered[2], kPairs / 2);
    EXPECT_GT(answered[3], kPairs / 50);
    EXPECT_GT(answered[4], kPairs / 10);
    EXPECT_GT(inexact, kPairs / 20);
}

TEST(DecimalForms, RandomComparisonsConversionsAndUpdatesGiveWhatTheDecimalPathGives) {
    Operands random;
    int compared = 0, converted = 0, updated = 0;
    const int targets[] = {U::T_Double, U::T_Float, U::T_Long, U::T_Int, U::T_ULong, U::T_Byte};
    for (int i = 0; i < kPairs; ++i) {
        const Var a(random.next());
        const Var b(random.next());
        bool fastLess;
        if (numeric::fastLogic(U::T_Double, logictoken::less, a, U::T_Double, b, fastLess)) {
            ++compared;
            ASSERT_EQ(fastLess,
                      numeric::decimalLogic(U::T_Double, logictoken::less, a, U::T_Double, b))
                << encode(a) << " < " << encode(b);
        }
        const int tc = targets[random.pick(std::size(targets))];
        Var fast;
        if (numeric::fastConvert(U::T_Double, a, tc, fast)) {
            ++converted;
            ASSERT_TRUE(same(fast, numeric::decimalConvert(U::T_Double, a, tc)))
                << encode(a) << " to " << tc;
        }
        const char16_t op = kOps[random.pick(3)];
        Var target = a;
        if (numeric::fastUpdate(U::T_Double, op, target, U::T_Double, b)) {
            ++updated;
            const Var slow = numeric::decimalConvert(
                U::T_Double, numeric::decimalMath(U::T_Double, op, a, U::T_Double, b), U::T_Double);
            ASSERT_TRUE(same(target, slow))
                << encode(a) << " " << static_cast<char>(op) << "= " << encode(b) << ": fast "
                << encode(target) << ", decimal " << encode(slow);
        } else {
            ASSERT_TRUE(same(target, a)) << "written without an answer";
        }
    }
    EXPECT_GT(compared, kPairs / 2);
    EXPECT_GT(converted, kPairs / 4);
    EXPECT_GT(updated, kPairs / 20);
}

// The decimal form of a Decimal, to compare with forms.
numeric::DecimalForm formOfDecimal(const Decimal& w) {
    const numeric::Int128 m = numeric::Int128{w.hi} << 64 | numeric::Int128{w.mid} << 32 | w.lo;
    return {w.isNegative() ? -m : m, w.scale()};
}

bool sameForm(const numeric::DecimalForm& a, const numeric::DecimalForm& b) {
    return a.c == b.c && a.scale == b.scale;
}

std::string text(const numeric::DecimalForm& f) {
    return std::to_string(static_cast<long long>(f.c)) + "e-" + std::to_string(f.scale);
}

// A result whose form is taken as known after narrowing is the form
// Decimal's widening gives its double, digit for digit: over two million
// results of 1 to 16 digits at scales 0 to 24, trailing zeros, the 10^14 and
// 10^15 edges and powers of ten included. Every form said to round-trip
// does; the forms said not to include the ones that do not.
TEST(DecimalForms, FormsKnownAfterNarrowingAreWhatWideningGives) {
    std::mt19937_64 random(20270101);
    auto pick = [&](std::uint64_t n) { return random() % n; };
    auto digits = [&](std::uint64_t n) {
        std::int64_t least = 1;
        for (std::uint64_t i = 1; i < n; ++i) least *= 10;
        return least + static_cast<std::int64_t>(pick(static_cast<std::uint64_t>(least) * 9));
    };
    constexpr std::int64_t e14 = 100000000000000, e15 = 10 * e14;
    int known = 0, refusedRight = 0;
    for (int i = 0; i < 2 * kPairs; ++i) {
        std::int64_t c;
        switch (pick(5)) {
            case 0:
                c = digits(1 + pick(15));
                break;
            case 1:  // the edges of 14 and 15 digits
                c = std::array<std::int64_t, 4>{e15 - 1, e14, e14 - 1, e14 + 1}[pick(4)] +
                    static_cast<std::int64_t>(pick(2000)) - 1000;
                break;
            case 2:  // powers of ten and small coefficients
                c = std::array<std::int64_t, 4>{1, 2, 5, 9}[pick(4)];
                for (std::uint64_t z = pick(16); z > 0; --z) c *= 10;
                break;
            case 3:  // trailing zeros, as aligned sums leave them
                c = digits(1 + pick(8));
                for (std::uint64_t z = pick(8); z > 0; --z) c *= 10;
                break;
            default:  // 16 digits
                c = digits(16);
                break;
        }
        const numeric::DecimalForm r{random() & 1 ? -c : c, static_cast<int>(pick(25))};
        double d;
        if (!numeric::doubleOf(r, d)) continue;
        const numeric::DecimalForm widened = formOfDecimal(Decimal::fromDouble(d));
        numeric::DecimalForm f;
        if (numeric::narrowedForm(r, f)) {
            ++known;
            ASSERT_TRUE(sameForm(f, widened))
                << text(r) << ": known " << text(f) << ", widened " << text(widened);
            numeric::DecimalForm viaFast;
            ASSERT_TRUE(numeric::formOfDouble(d, viaFast) && sameForm(viaFast, f)) << text(r);
        } else if (sameForm(numeric::normalized(r), widened) || c >= e15) {
            ++refusedRight;
        }
    }
    EXPECT_GT(known, kPairs * 4 / 5);
    EXPECT_GT(refusedRight, kPairs / 10);
}

// The known form of a 64-bit result is its normalized form whenever that
// round-trips and the result is exact as a double: below 10^15 or not,
// with or without trailing zeros, at every scale and at 2^53 and the ends
// of int64; it is none otherwise.
TEST(DecimalForms, KnownFormsOfSixtyFourBitResultsAreTheNormalizedOnes) {
    constexpr std::int64_t e15 = 1000000000000000, k53 = std::int64_t{1} << 53;
    std::vector<std::int64_t> coefficients = {
        0,       1,   10,      999999,       1000000,   e15 - 1,   e15,          e15 + 1, 10 * e15,
        k53 - 1, k53, k53 + 1, e15 / 10 * 9, INT64_MAX, INT64_MIN, 123456789000, 50000};
    std::mt19937_64 random(20270104);
    for (int i = 0; i < caseCount(20000); ++i) {
        auto c = static_cast<std::int64_t>(random() >> (1 + random() % 63));
        for (std::uint64_t z = random() % 4; z > 0 && c < INT64_MAX / 10; --z) c *= 10;
        coefficients.push_back(c);
    }
    for (const std::int64_t c : coefficients)
        for (const std::int64_t signed_c : {c, c == INT64_MIN ? c : -c})
            for (int scale = 0; scale <= Decimal::kMaxScale; ++scale) {
                const std::uint64_t m = signed_c < 0 ? 0 - static_cast<std::uint64_t>(signed_c)
                                                     : static_cast<std::uint64_t>(signed_c);
                const bool exact = m < static_cast<std::uint64_t>(k53) && scale <= 22;
                const numeric::DecimalForm n =
                    exact ? numeric::normalized({signed_c, scale}) : numeric::DecimalForm{};
                const bool expected =
                    exact && numeric::roundTrips64(static_cast<std::int64_t>(n.c), n.scale);
                numeric::DecimalForm f;
                ASSERT_EQ(numeric::narrowedForm64(signed_c, scale, f), expected)
                    << signed_c << "e-" << scale;
                if (expected) {
                    ASSERT_TRUE(sameForm(f, n)) << signed_c << "e-" << scale;
                }
            }
}

// Narrowing a form gives Decimal::toDouble's double, bit for bit, for
// coefficients of every width to 96 bits at every scale, and the edges
// where a double stops holding the coefficient or the power exactly.
TEST(DecimalForms, NarrowingGivesWhatToDoubleGives) {
    using numeric::Int128;
    __extension__ using UInt128 = unsigned __int128;
    std::mt19937_64 random(20270102);
    constexpr Int128 k53 = Int128{1} << 53, k64 = Int128{1} << 64, kMax = (Int128{1} << 96) - 1;
    const Int128 edges[] = {1, 9, k53 - 1, k53, k53 + 1, k64 - 1, k64, k64 + 1, kMax / 2, kMax};
    std::vector<numeric::DecimalForm> forms;
    for (const Int128 c : edges)
        for (const int scale : {0, 1, 15, 22, 23, 28}) {
            forms.push_back({c, scale});
            forms.push_back({-c, scale});
        }
    const int count = caseCount(300000);
    for (int i = 0; i < count; ++i) {
        const int bits = 1 + static_cast<int>(random() % 96);
        const auto wide =
            static_cast<Int128>((UInt128{random()} << 64 | random()) & static_cast<UInt128>(kMax));
        const Int128 c = (wide >> (96 - bits)) | 1;
        forms.push_back({random() & 1 ? -c : c, static_cast<int>(random() % 29)});
    }
    for (const numeric::DecimalForm& f : forms) {
        const auto m = static_cast<UInt128>(f.c < 0 ? -f.c : f.c);
        const Decimal w =
            Decimal::fromParts(static_cast<std::uint32_t>(m), static_cast<std::uint32_t>(m >> 32),
                               static_cast<std::uint32_t>(m >> 64), f.c < 0, f.scale);
        double d;
        ASSERT_TRUE(numeric::doubleOf(f, d)) << text(f);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(d), std::bit_cast<std::uint64_t>(w.toDouble()))
            << text(f);
    }
    double d;
    EXPECT_FALSE(numeric::doubleOf({0, 3}, d));
}

// Narrowing a 64-bit coefficient gives Decimal::toDouble's double, bit for
// bit, for every width and sign at every scale, 2^53 and 2^63 included.
TEST(DecimalForms, NarrowingSixtyFourBitsGivesWhatToDoubleGives) {
    std::mt19937_64 random(20270103);
    std::vector<std::int64_t> coefficients = {1,
                                              -1,
                                              (std::int64_t{1} << 53) - 1,
                                              std::int64_t{1} << 53,
                                              (std::int64_t{1} << 53) + 1,
                                              -(std::int64_t{1} << 53) - 1,
                                              INT64_MAX,
                                              INT64_MIN,
                                              INT64_MIN + 1};
    for (int i = 0; i < caseCount(100000); ++i) {
        const auto c = static_cast<std::int64_t>(random() >> (1 + random() % 63)) | 1;
        coefficients.push_back(random() & 1 ? -c : c);
    }
    for (const std::int64_t c : coefficients)
        for (int scale = 0; scale <= Decimal::kMaxScale; scale += c % 7 == 0 ? 1 : 9) {
            const std::uint64_t m =
                c < 0 ? 0 - static_cast<std::uint64_t>(c) : static_cast<std::uint64_t>(c);
            const Decimal w =
                Decimal::fromParts(static_cast<std::uint32_t>(m),
                                   static_cast<std::uint32_t>(m >> 32), 0, c < 0, scale);
            ASSERT_EQ(std::bit_cast<std::uint64_t>(numeric::doubleOf64(c, scale)),
                      std::bit_cast<std::uint64_t>(w.toDouble()))
                << c << "e-" << scale;
        }
}

// The one-pass form's floating steps over random operands of every sort
// give what the decimal path gives: sums, differences and products of
// 64-bit forms (known after a step, widened, whole), chains with constants
// and variables, quotients and remainders left to the wide step, floats and
// integers mixed in. Each tree is built once and run warm.
class FloatingStepTest : public FastAndDecimalTest {};

TEST_F(FloatingStepTest, RandomStepsGiveWhatTheDecimalPathGives) {
    const ZLType* doubleT = numberType(U::T_Double);
    define({u"x", doubleT, Var(0.0)});
    define({u"y", doubleT, Var(0.0)});
    define({u"f", numberType(U::T_Float), Var(0.0f)});
    define({u"i", numberType(U::T_Int), Var(0)});
    const std::vector<std::function<ExprRef()>> shapes = {
        [] { return math(u'+', math(u'*', get(u"x"), lit(1.000001)), lit(0.5)); },
        [] { return math(u'-', math(u'*', get(u"x"), get(u"y")), get(u"x")); },
        [] { return math(u'+', math(u'+', get(u"x"), get(u"y")), get(u"i")); },
        [] { return math(u'-', math(u'-', get(u"y"), lit(0.1)), get(u"x")); },
        [] { return math(u'*', math(u'*', get(u"x"), get(u"i")), lit(-2.5)); },
        [] { return math(u'/', math(u'+', get(u"x"), get(u"y")), lit(4)); },
        [] { return math(u'%', math(u'*', get(u"y"), lit(3)), get(u"x")); },
        [] { return math(u'+', math(u'*', get(u"f"), get(u"x")), get(u"f")); },
        [] { return compound(u'+', get(u"y"), math(u'*', get(u"x"), get(u"i"))); },
        [] { return math(u'+', lit(0.5), math(u'*', get(u"x"), get(u"y"))); },
        [] { return math(u'*', get(u"i"), math(u'-', get(u"x"), get(u"y"))); },
        [] { return math(u'-', get(u"y"), math(u'*', get(u"x"), get(u"i"))); },
        [] { return math(u'%', get(u"x"), math(u'+', get(u"y"), lit(1))); },
    };
    struct Pair {
        ExprRef fastTree, slowTree;
    };
    std::vector<Pair> cases;
    for (const auto& shape : shapes) cases.push_back({shape(), shape()});
    Operands random;
    const int count = caseCount(30000);
    std::vector<int> answered(cases.size());
    for (int k = 0; k < count; ++k) {
        setValue(u"x", doubleT, Var(random.next()));
        setValue(u"y", doubleT, Var(random.next()));
        setValue(u"f", numberType(U::T_Float), Var(static_cast<float>(random.next())));
        setValue(u"i", numberType(U::T_Int), asCode(U::T_Int, random.next()));
        for (std::size_t n = 0; n < cases.size(); ++n) {
            const Pair& c = cases[n];
            RecordCounter counter;
            const std::string f = outcome(c.fastTree, *fast, u"y");
            // The form answered when it made no record but the result's.
            answered[n] += f.rfind("double:", 0) == 0 && counter.count() <= 1;
            ASSERT_EQ(f, outcome(c.slowTree, *slow, u"y")) << k;
        }
    }
    // Every shape is answered for most operands, the quotient and the
    // remainder for some.
    for (std::size_t n = 0; n < cases.size(); ++n)
        EXPECT_GT(answered[n], count / (n == 5 || n == 6 || n == 12 ? 50 : 3)) << n;
}

// Compound assignments whose value is a tree (read target last for sums and
// products) give what the decimal path gives for every operator, on double,
// long and int targets, integer overflow included, and are answered.
TEST_F(FloatingStepTest, UpdatesByATreeGiveWhatTheDecimalPathGives) {
    const ZLType* doubleT = numberType(U::T_Double);
    const ZLType* intT = numberType(U::T_Int);
    const ZLType* longT = numberType(U::T_Long);
    define({u"x", doubleT, Var(0.0)});
    define({u"y", doubleT, Var(0.0)});
    define({u"i", intT, Var(0)});
    define({u"n", intT, Var(0)});
    define({u"l", longT, Var(std::int64_t{0})});
    struct Case {
        std::u16string_view target;
        ExprRef fastTree, slowTree;
    };
    std::vector<Case> cases;
    for (const char16_t op : kOps) {
        const auto add = [&](std::u16string_view t, const std::function<ExprRef()>& value) {
            cases.push_back({t, compound(op, get(t), value()), compound(op, get(t), value())});
        };
        add(u"y", [] { return math(u'*', get(u"x"), get(u"i")); });
        add(u"y", [] { return math(u'-', get(u"x"), lit(0.25)); });
        add(u"l", [] { return math(u'*', get(u"i"), get(u"i")); });
        add(u"n", [] { return math(u'%', get(u"i"), lit(7)); });
        add(u"n", [] { return math(u'+', get(u"i"), get(u"n")); });
    }
    Operands random;
    const int count = caseCount(3000);
    std::vector<int> answered(cases.size());
    for (int k = 0; k < count; ++k) {
        setValue(u"x", doubleT, Var(random.next()));
        setValue(
            u"i", intT,
            k % 4 == 0 ? Var(k % 8 == 0 ? INT32_MAX : -46341) : asCode(U::T_Int, random.next()));
        for (std::size_t c = 0; c < cases.size(); ++c) {
            // Every case starts from the same targets.
            setValue(u"y", doubleT, Var(static_cast<double>(k % 13) - 6.5));
            setValue(u"n", intT, Var(k % 3 == 0 ? INT32_MIN + 1 : k % 17 - 8));
            setValue(u"l", longT, Var(k % 5 == 0 ? INT64_MAX - 1 : std::int64_t{k}));
            RecordCounter counter;
            const std::string f = outcome(cases[c].fastTree, *fast, cases[c].target);
            answered[c] += counter.count() == 0;
            setValue(u"y", doubleT, Var(static_cast<double>(k % 13) - 6.5));
            setValue(u"n", intT, Var(k % 3 == 0 ? INT32_MIN + 1 : k % 17 - 8));
            setValue(u"l", longT, Var(k % 5 == 0 ? INT64_MAX - 1 : std::int64_t{k}));
            ASSERT_EQ(f, outcome(cases[c].slowTree, *slow, cases[c].target)) << k << " " << c;
        }
    }
    // Quotients are answered only where they end.
    for (std::size_t c = 0; c < cases.size(); ++c)
        EXPECT_GT(answered[c], kOps[c / 5] == u'/' ? 0 : count / 10) << c;
}

// Trees over floating variables computed in one pass give what the decimal
// path gives: mixed with int, long and float operands, nested, compared,
// assigned and compound-assigned, over random values of every sort.
class OnePassFloatingTest : public FastAndDecimalTest {};

TEST_F(OnePassFloatingTest, TreesOverFloatingVariablesGiveWhatTheDecimalPathGives) {
    const ZLType* doubleT = numberType(U::T_Double);
    const ZLType* floatT = numberType(U::T_Float);
    define({u"x", doubleT, Var(0.0)});
    define({u"y", doubleT, Var(0.0)});
    define({u"f", floatT, Var(0.0f)});
    define({u"g", floatT, Var(0.0f)});
    define({u"i", numberType(U::T_Int), Var(0)});
    define({u"l", numberType(U::T_Long), Var(std::int64_t{0})});
    const std::vector<std::function<ExprRef()>> trees = {
        [] { return math(u'*', get(u"x"), get(u"y")); },
        [] { return math(u'+', get(u"x"), math(u'*', get(u"y"), get(u"i"))); },
        [] { return math(u'/', math(u'-', get(u"x"), get(u"y")), get(u"i")); },
        [] { return math(u'%', get(u"x"), get(u"y")); },
        [] { return math(u'-', math(u'*', get(u"x"), lit(0.5)), math(u'%', get(u"l"), lit(7))); },
        [] { return math(u'+', math(u'*', get(u"f"), get(u"g")), get(u"f")); },
        [] { return math(u'+', get(u"f"), get(u"x")); },
        [] { return math(u'-', math(u'*', get(u"i"), get(u"f")), get(u"l")); },
        [] { return math(u'*', math(u'+', get(u"x"), lit(0.25)), math(u'-', get(u"y"), lit(1))); },
        [] { return logic(logictoken::less, get(u"x"), get(u"y")); },
        [] { return logic(logictoken::equal, math(u'*', get(u"x"), get(u"y")), get(u"y")); },
        [] { return logic(logictoken::more_equal, get(u"f"), math(u'+', get(u"x"), get(u"i"))); },
        [] { return logic(logictoken::not_equal, get(u"l"), get(u"x")); },
        [] { return set(u"x", math(u'+', math(u'*', get(u"x"), get(u"y")), lit(0.5))); },
        [] { return set(u"x", math(u'*', get(u"f"), get(u"i"))); },
        [] { return compound(u'+', get(u"x"), math(u'*', get(u"y"), get(u"i"))); },
        [] { return compound(u'*', get(u"x"), get(u"y")); },
        [] { return compound(u'-', get(u"x"), get(u"f")); },
        [] { return compound(u'+', get(u"x"), get(u"i")); },
    };
    Operands random;
    int answered = 0;
    for (int k = 0; k < 4000; ++k) {
        setValue(u"x", doubleT, Var(random.next()));
        setValue(u"y", doubleT, Var(random.next()));
        setValue(u"f", floatT, Var(static_cast<float>(random.next())));
        setValue(u"g", floatT, Var(static_cast<float>(random.next())));
        setValue(u"i", numberType(U::T_Int), asCode(U::T_Int, random.next()));
        setValue(u"l", numberType(U::T_Long), asCode(U::T_Long, random.next()));
        for (const auto& tree : trees) {
            const std::string r = both(tree, u"x");
            answered += r.rfind("double:", 0) == 0 || r.rfind("float:", 0) == 0;
            ASSERT_FALSE(HasFailure()) << k;
        }
    }
    EXPECT_GT(answered, 4000 * 6);
}

// Comparisons of a variable or a tree with a constant on the right (`i < n`,
// a loop's condition) give what the decimal path gives: every operator, left
// sides of the four kinds, constants of the four kinds at their edges, each
// tree built once and run warm over random values.
TEST_F(OnePassFloatingTest, ComparisonsWithAConstantGiveWhatTheDecimalPathGives) {
    const ZLType* doubleT = numberType(U::T_Double);
    const ZLType* floatT = numberType(U::T_Float);
    const ZLType* intT = numberType(U::T_Int);
    const ZLType* longT = numberType(U::T_Long);
    define({u"x", doubleT, Var(0.0)});
    define({u"f", floatT, Var(0.0f)});
    define({u"i", intT, Var(0)});
    define({u"l", longT, Var(std::int64_t{0})});
    const std::vector<std::function<ExprRef()>> constants = {
        [] { return lit(0); },
        [] { return lit(7); },
        [] { return lit(INT32_MIN); },
        [] { return ZLS_Value_Value::of(std::int64_t{INT32_MAX} + 1); },
        [] { return ZLS_Value_Value::of(INT64_MIN); },
        [] { return lit(0.1); },
        [] { return lit(-2.5); },
        [] { return lit(1e15 + 1); },
        [] { return lit(std::numeric_limits<double>::infinity()); },
        [] { return lit(std::numeric_limits<double>::quiet_NaN()); },
        [] { return ZLS_Value_Value::of(0.1f); },
    };
    const std::vector<std::function<ExprRef()>> lefts = {
        [] { return get(u"x"); },
        [] { return get(u"f"); },
        [] { return get(u"i"); },
        [] { return get(u"l"); },
        [] { return math(u'%', get(u"i"), lit(7)); },
        [] { return math(u'*', get(u"x"), lit(1.000001)); },
    };
    struct Pair {
        ExprRef fastTree, slowTree;
    };
    std::vector<Pair> cases;
    for (const logictoken op : {logictoken::less, logictoken::less_equal, logictoken::more,
                                logictoken::more_equal, logictoken::equal, logictoken::not_equal})
        for (const auto& left : lefts)
            for (const auto& k : constants)
                cases.push_back({logic(op, left(), k()), logic(op, left(), k())});
    Operands random;
    int decided = 0;
    for (int n = 0; n < 300; ++n) {
        const double d = n < 8 ? std::array{0.0,  7.0,      -7.0,         0.1,
                                            -2.5, 1e15 + 1, 2147483648.0, -9.2233720368547758e18}
                                     [static_cast<std::size_t>(n)]
                               : random.next();
        setValue(u"x", doubleT, Var(d));
        setValue(u"f", floatT, Var(static_cast<float>(d)));
        setValue(u"i", intT,
                 n < 8 ? Var(static_cast<std::int32_t>(std::fmod(d, 1e9))) : asCode(U::T_Int, d));
        setValue(u"l", longT, n < 8 ? Var(static_cast<std::int64_t>(d)) : asCode(U::T_Long, d));
        for (const Pair& c : cases) {
            const std::string f = outcome(c.fastTree, *fast, u"");
            ASSERT_EQ(f, outcome(c.slowTree, *slow, u"")) << n << " " << d;
            decided += f.rfind("True", 0) == 0 || f.rfind("False", 0) == 0;
        }
    }
    EXPECT_GT(decided, static_cast<int>(cases.size()) * 300 * 3 / 4);
}

// A loop's assignment and compound assignment run again and again give the
// decimal path's value at every step, each result widened in the next step
// as the decimal path widens it, and the assignment makes no record.
TEST_F(OnePassFloatingTest, RepeatedAssignmentsFollowTheDecimalPathStepByStep) {
    const ZLType* doubleT = numberType(U::T_Double);
    define({u"x", doubleT, Var(0.0)});
    define({u"s", doubleT, Var(0.0)});
    define({u"i", numberType(U::T_Int), Var(0)});
    auto build = [] {
        return block({set(u"x", math(u'+', math(u'*', get(u"x"), lit(1.000001)), lit(0.5))),
                      compound(u'+', get(u"s"), math(u'*', get(u"x"), lit(0.5))),
                      compound(u'-', get(u"s"), get(u"i"))});
    };
    const ExprRef fastTree = build(), slowTree = build();
    Operands random;
    for (const double start : {0.0, 0.1, -2.5, 12345.678, 1e-7, random.next(), random.next()}) {
        setValue(u"x", doubleT, Var(start));
        setValue(u"s", doubleT, Var(0.0));
        for (int k = 0; k < 3000; ++k) {
            setValue(u"i", numberType(U::T_Int), Var(k));
            const std::string f = outcome(fastTree, *fast, u"x") + outcome(fastTree, *fast, u"s");
            const std::string s = outcome(slowTree, *slow, u"x") + outcome(slowTree, *slow, u"s");
            ASSERT_EQ(f, s) << "from " << start << ", step " << k;
        }
    }
    ExprRef assign = set(u"x", math(u'+', math(u'*', get(u"x"), lit(1.000001)), lit(0.5)));
    ExprRef update = compound(u'+', get(u"s"), math(u'*', get(u"x"), lit(0.5)));
    setValue(u"x", doubleT, Var(3.25));
    assign->ComputeValue(*fast);
    update->ComputeValue(*fast);
    RecordCounter counter;
    assign->ComputeValue(*fast);
    update->ComputeValue(*fast);
    EXPECT_EQ(counter.count(), 0u);
}

// Floating constants in trees are widened once, when their node first
// runs: every tree gives what the decimal path gives, over values of every
// sort, with the constant on either side and constants no form holds.
class FloatingConstantsTest : public FastAndDecimalTest {};

TEST_F(FloatingConstantsTest, TreesWithConstantsGiveWhatTheDecimalPathGives) {
    const ZLType* doubleT = numberType(U::T_Double);
    define({u"x", doubleT, Var(0.0)});
    define({u"i", numberType(U::T_Int), Var(3)});
    constexpr double inf = std::numeric_limits<double>::infinity();
    const std::vector<std::function<ExprRef()>> trees = {
        [] { return math(u'+', math(u'*', get(u"x"), lit(1.000001)), lit(0.5)); },
        [] { return math(u'+', lit(0.5), math(u'*', lit(1.000001), get(u"x"))); },
        [] { return math(u'-', lit(2.5), get(u"x")); },
        [] { return math(u'/', lit(0.1), get(u"x")); },
        [] { return math(u'%', get(u"x"), lit(0.3)); },
        [] { return math(u'*', get(u"x"), ZLS_Value_Value::of(0.1f)); },
        [] { return math(u'*', ZLS_Value_Value::of(2.5f), get(u"i")); },
        [] { return math(u'+', get(u"i"), lit(1e-20)); },
        [] { return math(u'*', lit(1e300), get(u"x")); },
        [] { return math(u'+', lit(inf), get(u"x")); },
        [] { return math(u'-', get(u"x"), lit(std::numeric_limits<double>::quiet_NaN())); },
        [] { return logic(logictoken::less, math(u'*', get(u"x"), lit(0.5)), lit(1e6)); },
        [] { return set(u"x", math(u'+', math(u'*', get(u"x"), lit(1.000001)), lit(0.5))); },
    };
    Operands random;
    std::vector<double> values = edgeDoubles();
    for (int k = 0; k < 3000; ++k) values.push_back(random.next());
    int answered = 0;
    for (const double v : values)
        for (const auto& tree : trees) {
            setValue(u"x", doubleT, Var(v));
            const std::string r = both(tree, u"x");
            answered += r.rfind("double:", 0) == 0 || r.rfind("float:", 0) == 0 ||
                        r.rfind("True", 0) == 0 || r.rfind("False", 0) == 0;
            ASSERT_FALSE(HasFailure()) << v;
        }
    EXPECT_GT(answered, static_cast<int>(values.size() * trees.size() / 2));
}

}  // namespace
}  // namespace zoka::test

namespace zoka::test {
namespace {

// A double variable's form is kept where its step read it: reading the same
// value again, or the nearest double of a kept form, gives what widening
// gives; other values (0.1 + 0.2 next to 0.3, magnitudes no kept form holds)
// are widened again. Values come from a small pool, so each is read again
// and again, after others.
TEST_F(OnePassFloatingTest, VariablesReadAgainGiveWhatTheDecimalPathGives) {
    const ZLType* doubleT = numberType(U::T_Double);
    const ZLType* intT = numberType(U::T_Int);
    define({u"x", doubleT, Var(0.0)});
    define({u"y", doubleT, Var(0.0)});
    define({u"i", intT, Var(0)});
    const std::vector<std::function<ExprRef()>> shapes = {
        [] { return math(u'+', math(u'*', get(u"x"), get(u"y")), get(u"x")); },
        [] { return math(u'*', get(u"y"), get(u"i")); },
        [] { return math(u'-', get(u"x"), lit(0.25)); },
        [] { return compound(u'+', get(u"y"), math(u'*', get(u"x"), get(u"i"))); },
        [] { return logic(logictoken::less, get(u"x"), get(u"y")); },
    };
    struct Pair {
        ExprRef fastTree, slowTree;
    };
    std::vector<Pair> cases;
    for (const auto& shape : shapes) cases.push_back({shape(), shape()});
    Operands random;
    std::vector<double> pool = {0.1 + 0.2, 0.3,    2.0 / 3.0, 1.5e-25, 2.5e-23,
                                1.25e-22,  4.2e18, -4.2e18,   0.5,     1e-6};
    for (int k = 0; k < 40; ++k) pool.push_back(random.next());
    const int count = caseCount(20000);
    for (int k = 0; k < count; ++k) {
        const double x = pool[random.pick(pool.size())];
        const double y = pool[random.pick(pool.size())];
        const Var i = Var(static_cast<std::int32_t>(random.pick(2001)) - 1000);
        for (std::size_t n = 0; n < cases.size(); ++n) {
            setValue(u"x", doubleT, Var(x));
            setValue(u"y", doubleT, Var(y));
            setValue(u"i", intT, i);
            const std::string f = outcome(cases[n].fastTree, *fast, u"y");
            setValue(u"y", doubleT, Var(y));
            ASSERT_EQ(f, outcome(cases[n].slowTree, *slow, u"y"))
                << k << " " << n << " " << x << " " << y;
        }
    }
}

}  // namespace
}  // namespace zoka::test
