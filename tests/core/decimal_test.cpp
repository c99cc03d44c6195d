/*
 * Replays a table of recorded decimal operations against Decimal, then checks scales, rounding,
 * zero signs, conversions and parsing with hand-written cases. A row's first column picks a
 * replay, which decodes the operands, runs the operation and turns the result or the error into
 * text; that text is compared with the row's remaining columns. Results are compared in encoded
 * form, sign, digits and scale, because Decimal equality ignores scale and the sign of zero. The
 * table is read once and shared by the tests that need it, which may run in any order. The last
 * group of tests runs the operators against the full-path functions in detail over pairs of edge
 * values.
 */
#include "core/decimal.h"

#include <gtest/gtest.h>

#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <random>

#include "core/exception.h"
#include "core/utf.h"
#include "number_cases.h"

namespace zoka {
namespace {

using cases::decodeDecimal;
using cases::encodeDecimal;
using cases::outcome;
using cases::Row;

// Keeps the scale as it is written, so the choice of literal is part of a test: 1.5 has scale 1
// and 1.50 has scale 2, though they are equal.
Decimal dec(std::u16string_view text) {
    return Decimal::parse(text);
}

// The tab is the separator that replayOps puts between result columns, so a computed pair can be
// compared with two joined columns in one step. 1.10 times 2 gives 220/2, a tab, then 2.20.
std::string withText(const Decimal& d) {
    return encodeDecimal(d) + "\t" + utf16ToUtf8(d.toString());
}

// Gives the exact bits at a fixed width of 16 or 8 upper-case digits, so a conversion that is off
// by one bit shows, as does a negative zero.
template <class T>
std::string hexBits(T v) {
    using Bits = std::conditional_t<sizeof(T) == 8, std::uint64_t, std::uint32_t>;
    char buf[20];
    const auto end = std::to_chars(buf, std::end(buf), std::bit_cast<Bits>(v), 16).ptr;
    // to_chars writes no leading zeros, so they are added here. For the double 0.0 it writes one
    // digit, and 16 - 1 = 15 zeros go in front.
    std::string hex(2 * sizeof(T) - static_cast<std::size_t>(end - buf), '0');
    for (const char* p = buf; p != end; ++p) hex += static_cast<char>(std::toupper(*p));
    return hex;
}

// The reverse of hexBits. Building the value from its bits lets a row carry infinities, NaNs and
// negative zero, and avoids any rounding from reading decimal text.
template <class T>
T fromHex(const std::string& s) {
    using Bits = std::conditional_t<sizeof(T) == 8, std::uint64_t, std::uint32_t>;
    return std::bit_cast<T>(static_cast<Bits>(std::stoull(s, nullptr, 16)));
}

// Prints through a signed 64-bit value, which holds every signed target without loss. A range
// error becomes text through outcome, so failing rows are compared like the others.
template <class T>
std::string integerOf(const Decimal& d) {
    return outcome([&] { return std::to_string(static_cast<std::int64_t>(d.toInteger<T>())); });
}

// The unsigned twin of integerOf. The top half of the 64-bit range would print as negative numbers
// if it went through int64_t, and a char16_t prints as its code, 65 rather than A.
template <class T>
std::string unsignedOf(const Decimal& d) {
    return outcome([&] { return std::to_string(static_cast<std::uint64_t>(d.toInteger<T>())); });
}

using Replay = std::function<std::string(const Row&)>;

// Operands are in columns 1 and 2. Decoding, the operation and the printing all run inside
// outcome, so an overflow or a division by zero yields the error text that the row is compared
// with.
Replay binary(Decimal (*op)(const Decimal&, const Decimal&)) {
    return [op](const Row& r) {
        return outcome(
            [&] { return withText(op(decodeDecimal(r.cols[1]), decodeDecimal(r.cols[2]))); });
    };
}

// Adds no outcome of its own, unlike binary: a function passed here that can fail on a valid
// operand has to wrap itself, as integerOf and unsignedOf do.
Replay unary(std::function<std::string(const Decimal&)> f) {
    return [f](const Row& r) { return f(decodeDecimal(r.cols[1])); };
}

// How each operation of the table is computed here; the result columns
// follow the operands.
const std::map<std::string, std::pair<Replay, int>>& replays() {
    // The number in each entry is the index of the first result column: 3 after two operands, 2
    // after one. A wrong number would make replayOps take an operand for a result. The map is
    // built on the first call, and replayOps keeps references into it.
    static const std::map<std::string, std::pair<Replay, int>> table = {
        {"add", {binary([](const Decimal& a, const Decimal& b) { return a + b; }), 3}},
        {"sub", {binary([](const Decimal& a, const Decimal& b) { return a - b; }), 3}},
        {"mul", {binary([](const Decimal& a, const Decimal& b) { return a * b; }), 3}},
        {"div", {binary([](const Decimal& a, const Decimal& b) { return a / b; }), 3}},
        {"mod", {binary([](const Decimal& a, const Decimal& b) { return a % b; }), 3}},
        {"cmp",
         {[](const Row& r) {
              return std::to_string(decodeDecimal(r.cols[1]).compareTo(decodeDecimal(r.cols[2])));
          },
          3}},
        {"hash", {unary([](const Decimal& d) { return std::to_string(d.hashCode()); }), 2}},
        {"todouble", {unary([](const Decimal& d) { return hexBits(d.toDouble()); }), 2}},
        {"tosingle", {unary([](const Decimal& d) { return hexBits(d.toSingle()); }), 2}},
        {"tosbyte", {unary(integerOf<std::int8_t>), 2}},
        {"tobyte", {unary(unsignedOf<std::uint8_t>), 2}},
        {"toint16", {unary(integerOf<std::int16_t>), 2}},
        {"touint16", {unary(unsignedOf<std::uint16_t>), 2}},
        {"toint32", {unary(integerOf<std::int32_t>), 2}},
        {"touint32", {unary(unsignedOf<std::uint32_t>), 2}},
        {"toint64", {unary(integerOf<std::int64_t>), 2}},
        {"touint64", {unary(unsignedOf<std::uint64_t>), 2}},
        {"tochar", {unary(unsignedOf<char16_t>), 2}},
        {"fromdouble",
         {[](const Row& r) {
              // The operand is the hex form of the double's bits, not an encoded decimal, so unary
              // cannot be used here.
              return outcome(
                  [&] { return withText(Decimal::fromDouble(fromHex<double>(r.cols[1]))); });
          },
          2}},
        {"fromsingle",
         {[](const Row& r) {
              return outcome(
                  [&] { return withText(Decimal::fromSingle(fromHex<float>(r.cols[1]))); });
          },
          2}},
        {"parse",
         {[](const Row& r) {
              // The operand is the text to parse. It is unescaped first, and Decimal::parse then
              // sees the characters themselves.
              return outcome([&] { return withText(Decimal::parse(cases::unescape(r.cols[1]))); });
          },
          2}},
    };
    return table;
}

const std::vector<Row>& monoTable() {
    static const std::vector<Row> rows = cases::readTable("decimal_cases.txt");
    return rows;
}

// exactRemainder reads the encoded digits one by one, so a leading minus sign must be gone before
// encoding.
Decimal magnitude(const Decimal& d) {
    return d.isNegative() ? -d : d;
}

// The exact remainder of |a| > |b| > 0 by schoolbook long division, digit by
// digit, at the larger scale: an independent check of the remainder rows.
std::string exactRemainder(const Decimal& a, const Decimal& b) {
    // At a common scale both operands are whole numbers of the same unit. For 5 % 0.3 the scale is
    // 1, so the work is 50 mod 3: the digit 5 leaves 2, then 20 leaves 2, and the result is 2 at
    // scale 1, or 0.2.
    const int scale = std::max(a.scale(), b.scale());
    const std::string aParts = encodeDecimal(magnitude(a)), bParts = encodeDecimal(magnitude(b));
    // The encoding is digits, a slash and the scale, so the part before the slash is the
    // coefficient. Each zero appended multiplies it by ten, which raises its scale by one without
    // changing the value.
    const std::string digits =
        aParts.substr(0, aParts.find('/')) + std::string(scale - a.scale(), '0');
    // The divisor stays below 2^96 because |a| > |b|. Either it is b's own coefficient, or b was
    // brought to a's scale, where it is still smaller than a's coefficient. Without that
    // precondition, up to 28 added zeros could overflow 128 bits.
    cases::u128 divisor = 0;
    for (char c : bParts.substr(0, bParts.find('/')) + std::string(scale - b.scale(), '0'))
        divisor = divisor * 10 + static_cast<unsigned>(c - '0');
    // Only the running remainder is kept, so the dividend, which can grow to 57 digits, is never
    // held as a number. The remainder is below the divisor, so ten times it plus a digit fits
    // easily in 128 bits.
    cases::u128 r = 0;
    for (char c : digits) r = (r * 10 + static_cast<unsigned>(c - '0')) % divisor;
    // The remainder is below 2^96, so three 32-bit words hold all of it. The sign is the
    // dividend's even when the remainder is zero.
    return withText(Decimal::fromParts(static_cast<std::uint32_t>(r),
                                       static_cast<std::uint32_t>(r >> 32),
                                       static_cast<std::uint32_t>(r >> 64), a.isNegative(), scale));
}

// Mono 6.8 gets some remainders wrong: a large dividend at scale 0 by a
// divisor with 28 places. The remainder is exact by definition, so there the
// exact value is expected instead; the count of such rows is checked.
std::string expectedRemainder(const Row& row, const std::string& mono, int& platformFaults) {
    const Decimal a = decodeDecimal(row.cols[1]), b = decodeDecimal(row.cols[2]);
    // These rows keep the recorded result. A zero divisor has an error there, and a dividend that
    // is not larger breaks exactRemainder's precondition. The scale would differ too: 1 % 3.00 is
    // expected as 1/0, where the long division would give 100/2.
    if (b.isZero() || magnitude(a) <= magnitude(b)) return mono;
    const std::string exact = exactRemainder(a, b);
    // The whole text is compared, so a row that differs only in scale or in the sign of zero
    // counts as well.
    if (exact != mono) ++platformFaults;
    return exact;
}

// Replays every row of the given operations; each must have rows. Returns
// the number of remainder rows where Mono's value was not the exact one.
int replayOps(std::initializer_list<std::string> ops) {
    cases::Mismatches mismatches("decimal_cases.txt");
    std::map<std::string, int> seen;
    int platformFaults = 0;
    for (const Row& row : monoTable()) {
        // Rows of other operations are skipped without a word, so a misspelt name in ops is
        // noticed only by the row count at the end.
        if (std::find(ops.begin(), ops.end(), row.cols[0]) == ops.end()) continue;
        const auto& [replay, resultColumn] = replays().at(row.cols[0]);
        std::string expected;
        // Joins all result columns with tabs, the form the replays return. An operation that
        // prints one value has one column here, and one that uses withText has two, or a single
        // one for an error.
        for (std::size_t i = static_cast<std::size_t>(resultColumn); i < row.cols.size(); ++i)
            expected += (expected.empty() ? "" : "\t") + row.cols[i];
        // Has to come before the check, since it replaces the recorded value where the exact
        // remainder differs.
        if (row.cols[0] == "mod") expected = expectedRemainder(row, expected, platformFaults);
        mismatches.check(row, expected, replay(row));
        ++seen[row.cols[0]];
    }
    // Without this an operation with no rows would pass with nothing compared. Indexing seen
    // creates a zero for a missing name, so that case fails here too.
    for (const std::string& op : ops) EXPECT_GT(seen[op], 50) << op << " has too few rows";
    EXPECT_EQ(mismatches.failed(), 0) << "of " << mismatches.checked() << " rows";
    return platformFaults;
}

// Only the mod rows can add to the returned count; the other four operations just share the pass
// over the table.
TEST(DecimalMonoTable, Arithmetic) {
    // The 14 known rows of Mono's remainder fault; a different count means
    // the table or the check changed.
    EXPECT_EQ(replayOps({"add", "sub", "mul", "div", "mod"}), 14);
}

TEST(DecimalMonoTable, ComparisonAndHash) {
    replayOps({"cmp", "hash"});
}

TEST(DecimalMonoTable, ConversionsToBinaryAndIntegers) {
    replayOps({"todouble", "tosingle", "tosbyte", "tobyte", "toint16", "touint16", "toint32",
               "touint32", "toint64", "touint64", "tochar"});
}

TEST(DecimalMonoTable, ConversionsFromBinary) {
    replayOps({"fromdouble", "fromsingle"});
}

TEST(DecimalMonoTable, Parse) {
    replayOps({"parse"});
}

// Catches operation names that no replay knows. replayOps ignores rows it was not asked for, so a
// new kind of row would otherwise go untested.
TEST(DecimalMonoTable, EveryRowHasAReplay) {
    ASSERT_GT(monoTable().size(), 30000u) << "the table is missing or cut short";
    for (const Row& row : monoTable()) ASSERT_TRUE(replays().count(row.cols[0])) << row.cols[0];
}

// Operands are text so that their scale can be written out. The result is what apply returns:
// encoded parts, a tab and the text, or an exclamation mark followed by the exception's name and
// message.
struct OpCase {
    const char16_t* a;
    char op;
    const char16_t* b;
    const char* result;  // encoded parts and text, or the failure
};

// Parsing the operands happens inside outcome as well, so a mistyped operand shows up as a
// FormatException text in the comparison.
std::string apply(const OpCase& c) {
    return outcome([&] {
        const Decimal a = dec(c.a), b = dec(c.b);
        switch (c.op) {
            case '+':
                return withText(a + b);
            case '-':
                return withText(a - b);
            case '*':
                return withText(a * b);
            case '/':
                return withText(a / b);
            // Any character other than the four above is taken as a remainder.
            default:
                return withText(a % b);
        }
    });
}

constexpr const char* kOverflow =
    "!System.OverflowException: Value was either too large or too small for a Decimal.";
constexpr const char* kDivideByZero = "!System.DivideByZeroException: Attempted to divide by zero.";

// Addition takes the larger scale and multiplication adds the scales. Division aims at the
// difference of the scales, not below zero, and adds places only when inexact. A result too wide
// for 96 bits loses places: 10^12 times 10^12 at scale 6 needs the coefficient 10^30, so two
// places go and 10^28 at scale 4 remains.
TEST(Decimal, ResultScalesFollowThePlatform) {
    const OpCase table[] = {
        {u"1.10", '*', u"2", "220/2\t2.20"},
        {u"1", '/', u"3", "3333333333333333333333333333/28\t0.3333333333333333333333333333"},
        {u"2", '/', u"3", "6666666666666666666666666667/28\t0.6666666666666666666666666667"},
        {u"1.0", '/', u"4", "25/2\t0.25"},     // inexact at scale 1: zeros dropped
        {u"10.00", '/', u"4", "250/2\t2.50"},  // exact at the natural scale: kept
        {u"2.20", '/', u"2", "110/2\t1.10"},
        {u"1", '/', u"0.5", "2/0\t2"},
        {u"100", '/', u"0.25", "400/0\t400"},
        {u"1.5", '+', u"1.50", "300/2\t3.00"},
        {u"0.1", '+', u"0.2", "3/1\t0.3"},
        {u"5.5", '-', u"5.5", "0/1\t0.0"},
        {u"0.5", '*', u"0.5", "25/2\t0.25"},
        {u"1000000000000", '*', u"1000000000000.000000",
         "10000000000000000000000000000/4\t1000000000000000000000000.0000"},
    };
    for (const OpCase& c : table) EXPECT_EQ(apply(c), c.result) << utf16ToUtf8(c.a) << c.op;
}

// Five units in place 28 times 0.1 is half a unit and goes to the even 0, while fifteen units give
// 1.5 and go to 2. The maximum ends in the odd digit 5, so adding 0.5 rounds up out of range,
// while subtracting 0.5 gives ...334.5, which goes down to the even 334.
TEST(Decimal, RoundsHalfToEvenWhereDigitsRunOut) {
    const OpCase table[] = {
        {u"79228162514264337593543950335", '+', u"0.5", kOverflow},  // ...335.5 rounds up
        {u"79228162514264337593543950335", '-', u"0.5",
         "79228162514264337593543950334/0\t79228162514264337593543950334"},
        {u"79228162514264337593543950335", '+', u"0.4",
         "79228162514264337593543950335/0\t79228162514264337593543950335"},
        {u"0.0000000000000000000000000001", '*', u"0.1", "0/28\t0.0000000000000000000000000000"},
        {u"0.0000000000000000000000000005", '*', u"0.1", "0/28\t0.0000000000000000000000000000"},
        {u"0.0000000000000000000000000015", '*', u"0.1", "2/28\t0.0000000000000000000000000002"},
        {u"7922816251426433759354395033.5", '*', u"10",
         "79228162514264337593543950335/0\t79228162514264337593543950335"},
        {u"79228162514264337593543950335", '*', u"1.1", kOverflow},
        {u"79228162514264337593543950335", '/', u"0.1", kOverflow},
    };
    for (const OpCase& c : table) EXPECT_EQ(apply(c), c.result) << utf16ToUtf8(c.a) << c.op;
}

// A dividend smaller than the divisor comes back with its own scale, as in 1 % 3.00. A zero
// remainder still carries the dividend's sign: -4 % 2 encodes as -0/0, although its text is a
// plain 0.
TEST(Decimal, RemainderTakesTheDividendsSign) {
    const OpCase table[] = {
        {u"-7", '%', u"2", "-1/0\t-1"},   {u"7", '%', u"-2", "1/0\t1"},
        {u"-7", '%', u"-2", "-1/0\t-1"},  {u"1", '%', u"3.00", "1/0\t1"},  // unchanged
        {u"7.5", '%', u"2", "15/1\t1.5"}, {u"4.00", '%', u"2", "0/2\t0.00"},
        {u"5", '%', u"0.3", "2/1\t0.2"},  {u"0.000", '%', u"7", "0/3\t0.000"},
        {u"-4", '%', u"2", "-0/0\t0"},
    };
    for (const OpCase& c : table) EXPECT_EQ(apply(c), c.result) << utf16ToUtf8(c.a) << c.op;
}

// Both values can be checked by hand, with e for 10^-28. 4294967295 divided by 1 - e leaves
// 4294967295e. For the maximum M divided by 1 + e the quotient is M - 8, which leaves 8 - (M - 8)e
// = 0.0771837485735662406456049673.
TEST(Decimal, RemainderIsExactWhereThePlatformIsNot) {
    // Mono 6.8 gives 0.9232812099469197934124335104 and
    // 0.2774645125681345848303449431 here.
    const OpCase table[] = {
        {u"4294967295", '%', u"0.9999999999999999999999999999",
         "4294967295/28\t0.0000000000000000004294967295"},
        {u"79228162514264337593543950335", '%', u"1.0000000000000000000000000001",
         "771837485735662406456049673/28\t0.0771837485735662406456049673"},
    };
    for (const OpCase& c : table) EXPECT_EQ(apply(c), c.result) << utf16ToUtf8(c.a) << c.op;
}

// A zero divisor fails whatever its scale or sign, and also when the dividend is zero.
TEST(Decimal, DivisionByZeroFails) {
    for (const OpCase& c :
         {OpCase{u"1", '/', u"0", kDivideByZero}, OpCase{u"0", '/', u"0.00", kDivideByZero},
          OpCase{u"1", '%', u"-0", kDivideByZero}})
        EXPECT_EQ(apply(c), c.result);
}

TEST(Decimal, ZeroKeepsTheSignThePlatformGivesIt) {
    const Decimal negZero2 = Decimal::fromParts(0, 0, 0, true, 2);
    // The middle word makes this coefficient 2^32 + 1, too wide for 32 bits. Its product with tiny
    // has scale 50, the same as tiny times tiny, so the two rows differ only in the width of an
    // operand and show both outcomes.
    const Decimal wide = Decimal::fromParts(1, 1, 0, true, 25);
    const Decimal tiny = Decimal::fromParts(1, 0, 0, false, 25);
    const std::pair<Decimal, const char*> table[] = {
        {negZero2 + dec(u"0"), "-0/2"},        // the zero needing no scaling decides
        {dec(u"0") + negZero2, "-0/2"},        // a zero brought to scale gives the other
        {dec(u"-1.50") + dec(u"1.5"), "0/2"},  // the operand brought to scale decides
        {dec(u"-1.5") - dec(u"-1.50"), "-0/2"},
        {dec(u"0") * dec(u"-1"), "-0/0"},
        {dec(u"0") / dec(u"-3"), "-0/0"},
        {wide * tiny, "-0/28"},  // rounded away: sign and 28 places kept
        {tiny * tiny, "0/0"},    // 32-bit operands past scale 47: plain zero
    };
    // Compared in encoded form because == treats zeros of either sign and any scale as equal, as
    // the checks below show.
    for (const auto& [value, expected] : table) EXPECT_EQ(encodeDecimal(value), expected);
    EXPECT_EQ(negZero2, Decimal());
    EXPECT_FALSE(negZero2 < Decimal());
    EXPECT_EQ(negZero2.hashCode(), Decimal().hashCode());
    // The text keeps the two places but drops the sign, while the conversion to double keeps the
    // sign.
    EXPECT_EQ(negZero2.toString(), u"0.00");
    EXPECT_TRUE(std::signbit(negZero2.toDouble()));
    EXPECT_EQ(negZero2.toInteger<std::uint32_t>(), 0u);
}

// Decimals that compare equal must hash alike, or a hashed lookup would miss 0.05 when it was
// stored as 0.0500000000. The seed is fixed, so a failure repeats.
TEST(Decimal, EqualValuesHashAlikeWhateverTheScale) {
    std::mt19937_64 rng(7);
    for (int i = 0; i < 2000; ++i) {
        const auto m = static_cast<std::uint32_t>(rng());
        // At most 19, so eight more places give at most 27, within the limit of 28. The product
        // stays below 2^59, so nothing is rounded and the value is unchanged.
        const int scale = static_cast<int>(rng() % 20);
        const Decimal a = Decimal::fromParts(m, 0, 0, (rng() & 1) != 0, scale);
        const Decimal b = a * dec(u"1.00000000");  // same value, eight more places
        // Makes sure the two forms really differ; with equal scales the hash check would prove
        // nothing.
        ASSERT_EQ(b.scale(), scale + 8);
        ASSERT_EQ(a, b);
        ASSERT_EQ(a.hashCode(), b.hashCode()) << encodeDecimal(a);
    }
}

TEST(Decimal, IntegerConversionsTruncateAndCheckTheRange) {
    EXPECT_EQ(dec(u"2.9").toInteger<std::int32_t>(), 2);
    EXPECT_EQ(dec(u"-2.9").toInteger<std::int32_t>(), -2);
    // The fraction is cut off before the range is checked, so -0.9 becomes 0 and fits an unsigned
    // type, while -1 below fails for char16_t.
    EXPECT_EQ(dec(u"-0.9").toInteger<std::uint8_t>(), 0);
    EXPECT_EQ(Decimal::fromInt64(INT64_MIN).toInteger<std::int64_t>(), INT64_MIN);
    EXPECT_EQ(Decimal::fromUInt64(UINT64_MAX).toInteger<std::uint64_t>(), UINT64_MAX);
    EXPECT_EQ(Decimal::fromInt64(65).toInteger<char16_t>(), u'A');
    EXPECT_EQ(outcome([] { return std::to_string(dec(u"128").toInteger<std::int8_t>()); }),
              "!System.OverflowException: Value was either too large or too small for a signed "
              "byte.");
    EXPECT_EQ(outcome([] { return std::to_string(dec(u"-1").toInteger<char16_t>()); }),
              "!System.OverflowException: Value was either too large or too small for a "
              "character.");
    EXPECT_EQ(
        outcome([] { return std::to_string(Decimal::maxValue().toInteger<std::uint64_t>()); }),
        "!System.OverflowException: Value was either too large or too small for a UInt64.");
}

// 29 is the first scale refused, and 28, the largest one, is accepted.
TEST(Decimal, FromPartsChecksTheScale) {
    EXPECT_EQ(outcome([] { return encodeDecimal(Decimal::fromParts(1, 0, 0, false, 29)); }),
              "!System.ArgumentOutOfRangeException: Decimal's scale value must be between 0 and "
              "28, inclusive.\nParameter name: scale");
    EXPECT_EQ(encodeDecimal(Decimal::fromParts(5, 0, 0, true, 28)), "-5/28");
}

TEST(Decimal, ParseReportsBadTextAndOverflow) {
    EXPECT_FALSE(Decimal::tryParse(u"1e5"));
    // This is 2^96, one more than the largest coefficient. tryParse gives an empty result for bad
    // text and for overflow alike, while parse tells the two apart by its exception.
    EXPECT_FALSE(Decimal::tryParse(u"79228162514264337593543950336"));
    // Outer spaces, a leading sign and group separators are accepted, and the trailing zero counts
    // as a place: the digits 123450 at scale 2.
    EXPECT_EQ(encodeDecimal(*Decimal::tryParse(u" -1,234.50 ")), "-123450/2");
    EXPECT_EQ(outcome([] { return encodeDecimal(dec(u"1.2.3")); }),
              "!System.FormatException: Input string was not in a correct format.");
    EXPECT_EQ(outcome([] { return encodeDecimal(dec(u"-79228162514264337593543950336")); }),
              kOverflow);
}

// Values at the edges of every shortcut: zeros of both signs and several
// scales, 32-, 64- and 96-bit limits, the largest scale, and neighbours.
std::vector<Decimal> edgeValues() {
    std::vector<Decimal> values;
    for (const char16_t* t : {u"0",
                              u"0.00",
                              u"1",
                              u"2",
                              u"3",
                              u"10",
                              u"0.1",
                              u"0.5",
                              u"2.5",
                              u"1.10",
                              u"12.34",
                              u"0.3333333333333333333333333333",
                              u"0.0000000000000000000000000001",
                              u"0.9999999999999999999999999999",
                              u"4294967295",
                              u"4294967296",
                              u"42949672.96",
                              u"18446744073709551615",
                              u"18446744073709551616",
                              u"1844674407370955161.5",
                              u"79228162514264337593543950335",
                              u"7922816251426433759354395033.5",
                              u"39614081257132168796771975168",
                              u"1000000000",
                              u"0.000000001",
                              u"999999999.99"}) {
        values.push_back(dec(t));
        // Negating the zeros as well is what puts negative zeros of both scales in the list.
        values.push_back(-dec(t));
    }
    std::mt19937_64 rng(11);
    for (int i = 0; i < 60; ++i) {
        // Picks the width first, from 1 to 96 bits, so that short coefficients are as common as
        // long ones. With 10 bits the shift is 118 and the coefficient is below 1024. Uniform
        // 96-bit values would hardly ever fit 32 or 64 bits.
        const int bits = 1 + static_cast<int>(rng() % 96);
        const cases::u128 m = (cases::u128{rng()} << 64 | rng()) >> (128 - bits);
        values.push_back(Decimal::fromParts(
            static_cast<std::uint32_t>(m), static_cast<std::uint32_t>(m >> 32),
            static_cast<std::uint32_t>(m >> 64), (rng() & 1) != 0, static_cast<int>(rng() % 29)));
    }
    return values;
}

TEST(Decimal, ShortcutsGiveWhatTheFullPathGives) {
    const std::vector<Decimal> values = edgeValues();
    using Op = Decimal (*)(const Decimal&, const Decimal&);
    // Each pair holds the public operator and the full-path function it has to agree with.
    // Subtraction is checked against addFull with the second operand negated, which also fixes the
    // sign of zero it must give.
    const std::pair<Op, Op> ops[] = {
        {[](const Decimal& a, const Decimal& b) { return a + b; }, detail::addFull},
        {[](const Decimal& a, const Decimal& b) { return a - b; },
         [](const Decimal& a, const Decimal& b) { return detail::addFull(a, -b); }},
        {[](const Decimal& a, const Decimal& b) { return a * b; }, detail::mulFull},
        {[](const Decimal& a, const Decimal& b) { return a / b; }, detail::divFull},
        {[](const Decimal& a, const Decimal& b) { return a % b; }, detail::modFull},
    };
    int compared = 0;
    for (const Decimal& a : values)
        for (const Decimal& b : values) {
            for (const auto& op : ops) {
                const Op& fast = op.first;
                const Op& full = op.second;
                // Same bits (value, scale, sign of zero) or the same error.
                ASSERT_EQ(outcome([&] { return encodeDecimal(fast(a, b)); }),
                          outcome([&] { return encodeDecimal(full(a, b)); }))
                    << encodeDecimal(a) << " , " << encodeDecimal(b);
                ++compared;
            }
            ASSERT_EQ(a.compareTo(b), detail::compareFull(a, b));
        }
    // The 26 texts with both signs and 60 random values make 112 operands, so 112 * 112 * 5 =
    // 62720 comparisons. The bound fails if the list shrinks by much.
    EXPECT_GT(compared, 50000);
}

// The limit counts significant digits, and trailing zeros are dropped, so 0.1 becomes 1/1. A value
// too small for 28 places becomes a plain zero without its sign. NaN and the infinities report the
// same overflow as 1e29, which is above the maximum of about 7.9e28.
TEST(Decimal, ConvertsFromDoubleAtFifteenDigitsAndFloatAtSeven) {
    EXPECT_EQ(withText(Decimal::fromDouble(0.1)), "1/1\t0.1");
    EXPECT_EQ(withText(Decimal::fromDouble(1.0 / 3)), "333333333333333/15\t0.333333333333333");
    EXPECT_EQ(withText(Decimal::fromSingle(0.1f)), "1/1\t0.1");
    EXPECT_EQ(withText(Decimal::fromSingle(1.0f / 3)), "3333333/7\t0.3333333");
    EXPECT_EQ(withText(Decimal::fromDouble(1e20)),
              "100000000000000000000/0\t100000000000000000000");
    EXPECT_EQ(withText(Decimal::fromDouble(-1e-29)), "0/0\t0");
    for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e29})
        EXPECT_EQ(outcome([&] { return withText(Decimal::fromDouble(bad)); }), kOverflow) << bad;
}

}  // namespace
}  // namespace zoka
