/*
 * Holds the conversion between numbers and text to the platform's behaviour in both directions.
 * Rows of a recorded table are replayed through the formatters and parsers, with floating-point
 * values carried as hexadecimal bits so that a difference in the last place shows. Hand-picked
 * values pin rounding, exponent form and error texts, and random or cut-off texts check that the
 * throwing and optional parsers agree. A last test repeats a set of conversions in a child process
 * under a locale with a decimal comma and expects the same text.
 */
#include "core/number_text.h"

#include <gtest/gtest.h>

#include <locale.h>
#include <bit>
#include <cctype>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <locale>
#include <map>
#include <random>

#include "core/exception.h"
#include "core/utf.h"
#include "host_fixtures.h"
#include "number_cases.h"

namespace zoka {
namespace {

using cases::outcome;
using cases::Row;

// Gives the bit pattern in upper-case hexadecimal at full width, so 1.0f becomes 3F800000. Unlike
// a rounded decimal text it also tells -0 from 0 and one neighbouring value from the next.
template <class T>
std::string hexBits(T v) {
    using Bits = std::conditional_t<sizeof(T) == 8, std::uint64_t, std::uint32_t>;
    char buf[20];
    const auto end = std::to_chars(buf, std::end(buf), std::bit_cast<Bits>(v), 16).ptr;
    // to_chars writes no leading zeros, so the missing ones go in first: a double 0.0 yields one
    // digit, and 16 - 1 = 15 zeros are put before it.
    std::string hex(2 * sizeof(T) - static_cast<std::size_t>(end - buf), '0');
    for (const char* p = buf; p != end; ++p) hex += static_cast<char>(std::toupper(*p));
    return hex;
}

template <class T>
T fromHex(const std::string& s) {
    using Bits = std::conditional_t<sizeof(T) == 8, std::uint64_t, std::uint32_t>;
    return std::bit_cast<T>(static_cast<Bits>(std::stoull(s, nullptr, 16)));
}

// A failure starts with an exclamation mark, which no bit pattern or integer does, so one string
// can carry either outcome and be compared with the table column directly.
template <class T>
std::string parsedText(std::u16string_view text) {
    return outcome([&] {
        const T v = parseNumber<T>(text);
        if constexpr (std::is_floating_point_v<T>)
            return hexBits(v);
        else if constexpr (std::is_signed_v<T>)
            return std::to_string(static_cast<std::int64_t>(v));
        else
            return std::to_string(static_cast<std::uint64_t>(v));
    });
}

using Replay = std::function<std::string(const Row&)>;

// Maps the first column of a row to the conversion to run on the second. Formatting rows hold the
// value's bits there, and parsing rows hold escaped text.
const std::map<std::string, Replay>& replays() {
    static const std::map<std::string, Replay> table = {
        {"double",
         [](const Row& r) { return utf16ToUtf8(formatDouble(fromHex<double>(r.cols[1]))); }},
        {"single",
         [](const Row& r) { return utf16ToUtf8(formatSingle(fromHex<float>(r.cols[1]))); }},
        {"parsedouble",
         [](const Row& r) { return parsedText<double>(cases::unescape(r.cols[1])); }},
        {"parsesingle", [](const Row& r) { return parsedText<float>(cases::unescape(r.cols[1])); }},
        {"parsesbyte",
         [](const Row& r) { return parsedText<std::int8_t>(cases::unescape(r.cols[1])); }},
        {"parsebyte",
         [](const Row& r) { return parsedText<std::uint8_t>(cases::unescape(r.cols[1])); }},
        {"parseint16",
         [](const Row& r) { return parsedText<std::int16_t>(cases::unescape(r.cols[1])); }},
        {"parseuint16",
         [](const Row& r) { return parsedText<std::uint16_t>(cases::unescape(r.cols[1])); }},
        {"parseint32",
         [](const Row& r) { return parsedText<std::int32_t>(cases::unescape(r.cols[1])); }},
        {"parseuint32",
         [](const Row& r) { return parsedText<std::uint32_t>(cases::unescape(r.cols[1])); }},
        {"parseint64",
         [](const Row& r) { return parsedText<std::int64_t>(cases::unescape(r.cols[1])); }},
        {"parseuint64",
         [](const Row& r) { return parsedText<std::uint64_t>(cases::unescape(r.cols[1])); }},
    };
    return table;
}

const std::vector<Row>& monoTable() {
    static const std::vector<Row> rows = cases::readTable("number_text_cases.txt");
    return rows;
}

// Mono 6.8 reads some long or far-exponent texts one unit in the last place
// off. Such a row is accepted when our double is the neighbour of Mono's and
// lies closer to the text's value read in the wider long double.
bool monoParseIsOffByOne(const Row& row, const std::string& mono, const std::string& ours) {
    if (row.cols[0] != "parsedouble" || mono[0] == '!' || ours[0] == '!') return false;
    const auto m = std::stoull(mono, nullptr, 16), o = std::stoull(ours, nullptr, 16);
    // Neighbouring doubles of one sign have bit patterns that differ by one, so an integer
    // distance of 1 stands for one unit in the last place.
    if ((m > o ? m - o : o - m) != 1) return false;
    // from_chars takes no thousands separators, leading blanks or leading plus sign, so
    // "+1,000.5e+3" is reduced to "1000.5e3" first.
    std::string plain;
    for (char c : row.cols[1])
        if (c != ',' && c != ' ' && c != '+') plain += c;
    long double exact = 0;
    std::from_chars(plain.data(), plain.data() + plain.size(), exact);
    const long double monoValue = std::bit_cast<double>(m), ourValue = std::bit_cast<double>(o);
    return std::fabs(exact - ourValue) < std::fabs(exact - monoValue);
}

// Replays the rows of the given operations and returns how many were excused by
// monoParseIsOffByOne; other disagreements are reported as failures here. An operation without a
// replay makes at() throw.
int replayOps(std::initializer_list<std::string> ops) {
    cases::Mismatches mismatches("number_text_cases.txt");
    std::map<std::string, int> seen;
    int offByOne = 0;
    for (const Row& row : monoTable()) {
        if (std::find(ops.begin(), ops.end(), row.cols[0]) == ops.end()) continue;
        const std::string ours = replays().at(row.cols[0])(row);
        if (ours != row.cols[2] && monoParseIsOffByOne(row, row.cols[2], ours)) {
            ++offByOne;
            continue;
        }
        mismatches.check(row, row.cols[2], ours);
        ++seen[row.cols[0]];
    }
    // An unreadable table gives no rows and would pass without testing anything, so each operation
    // needs at least 51. Excused rows do not count towards them.
    for (const std::string& op : ops) EXPECT_GT(seen[op], 50) << op << " has too few rows";
    EXPECT_EQ(mismatches.failed(), 0) << "of " << mismatches.checked() << " rows";
    return offByOne;
}

TEST(NumberTextMonoTable, FormatsDoublesAndFloats) {
    EXPECT_EQ(replayOps({"double", "single"}), 0);
}

TEST(NumberTextMonoTable, ParsesFloatingPoint) {
    // Mono's reading is off by one unit on 10 of the 1,600 texts (long
    // mantissas, far exponents); ours is correctly rounded. A different count
    // means the table or the check changed.
    EXPECT_EQ(replayOps({"parsedouble", "parsesingle"}), 10);
}

TEST(NumberTextMonoTable, ParsesIntegers) {
    // Only parsedouble rows can be excused, so the returned count is 0 here in any case, and the
    // real check is the one inside replayOps.
    EXPECT_EQ(replayOps({"parsesbyte", "parsebyte", "parseint16", "parseuint16", "parseint32",
                         "parseuint32", "parseint64", "parseuint64"}),
              0);
}

TEST(NumberText, FormatsDoublesAsThePlatform) {
    // Fifteen significant digits are kept, which turns 0.30000000000000004 into 0.3. A decimal
    // exponent of 15 or of -5 already brings the E form: 123456789012345 has exponent 14 and
    // 0.0001 has -4, so both stay plain.
    const std::pair<double, const char16_t*> table[] = {
        {0.1 + 0.2, u"0.3"},
        {1.0 / 3, u"0.333333333333333"},
        {-0.0, u"0"},
        {1e15, u"1E+15"},
        {123456789012345.0, u"123456789012345"},
        {1e16, u"1E+16"},
        {1e-5, u"1E-05"},
        {0.0001, u"0.0001"},
        {123456789012345678.0, u"1.23456789012346E+17"},
        {100000000000000.5, u"100000000000001"},  // a tie rounds away from zero
        {-2.5e-300, u"-2.5E-300"},
        {std::nan(""), u"NaN"},
        {HUGE_VAL, u"Infinity"},
        {-HUGE_VAL, u"-Infinity"},
        {999999999999999.9, u"1E+15"},  // rounding carries into the exponent
    };
    for (const auto& [value, text] : table) EXPECT_EQ(formatDouble(value), text) << value;
}

TEST(NumberText, FormatsFloatsWithSevenDigits) {
    // Here the limit is seven digits: 9999999 fits and stays plain, while 16777216 has eight, is
    // rounded to 1.677722 and takes an exponent.
    const std::pair<float, const char16_t*> table[] = {
        {1.0f / 3, u"0.3333333"},
        {0.1f, u"0.1"},
        {1e7f, u"1E+07"},
        {9999999.0f, u"9999999"},
        {16777216.0f, u"1.677722E+07"},
        {-0.0f, u"0"},
        {2500000.5f, u"2500001"},  // a tie, away from zero
    };
    for (const auto& [value, text] : table) EXPECT_EQ(formatSingle(value), text) << value;
}

TEST(NumberText, FormatsScalars) {
    using fixture::Mode;
    // Value 5 has a name in the fixture enumeration and 3 has none, so 3 falls back to its number.
    // The decimal keeps its trailing zero.
    const std::pair<Var, const char16_t*> table[] = {
        {Var(true), u"True"},
        {Var(false), u"False"},
        {Var(u'x'), u"x"},
        {Var(std::int64_t{INT64_MIN}), u"-9223372036854775808"},
        {Var(std::uint64_t{UINT64_MAX}), u"18446744073709551615"},
        {Var(std::uint8_t{200}), u"200"},
        {Var(0.1f), u"0.1"},
        {Var(1e-7), u"1E-07"},
        {Var(Decimal::parse(u"-1.50")), u"-1.50"},
        {Var::enumValue(fixture::hostEnumType(Mode{}), 5), u"Fast"},
        {Var::enumValue(fixture::hostEnumType(Mode{}), 3), u"3"},
    };
    for (const auto& [value, text] : table) EXPECT_EQ(formatScalar(value), text);
}

TEST(NumberText, ParseFailuresCarryThePlatformsTexts) {
    EXPECT_EQ(parsedText<int>(u"12x"),
              "!System.FormatException: Input string was not in a correct format.");
    EXPECT_EQ(parsedText<std::uint16_t>(u"65536"),
              "!System.OverflowException: Value was either too large or too small for a UInt16.");
    EXPECT_EQ(parsedText<float>(u"1e39"),
              "!System.OverflowException: Value was either too large or too small for a Single.");
    EXPECT_EQ(parsedText<double>(u"-1e400"),
              "!System.OverflowException: Value was either too large or too small for a Double.");
    // The optional form accepts surrounding blanks and refuses 2147483648, which is one above the
    // largest Int32. In "1,000.5e1" the separator is skipped and the exponent applied: 1000.5 * 10
    // = 10005.
    EXPECT_EQ(tryParseNumber<int>(u" -42 "), -42);
    EXPECT_EQ(tryParseNumber<int>(u"2147483648"), std::nullopt);
    EXPECT_EQ(tryParseNumber<double>(u"1,000.5e1"), 10005.0);
    EXPECT_EQ(tryParseNumber<double>(u"1.5-"), std::nullopt);  // a trailing sign is decimal-only
}

// Random texts near the number grammar, and every cut of some valid ones:
// each type either reads a value or fails with a format or overflow error,
// and the optional and throwing forms agree.
template <class T>
void checkConsistent(std::u16string_view text) {
    // Called outside the try block, so a HostError from the optional form is not caught here and
    // fails the test.
    const std::optional<T> quiet = tryParseNumber<T>(text);
    try {
        const T loud = parseNumber<T>(text);
        ASSERT_TRUE(quiet.has_value()) << utf16ToUtf8(text);
        // Bits are compared because a NaN would not equal itself and -0 would pass for 0.
        if constexpr (std::is_floating_point_v<T>)
            ASSERT_EQ(hexBits(loud), hexBits(*quiet));
        else
            ASSERT_EQ(loud, *quiet);
    } catch (const HostError& e) {
        ASSERT_FALSE(quiet.has_value()) << utf16ToUtf8(text);
        ASSERT_TRUE(e.is(ErrorKind::Format) || e.is(ErrorKind::Overflow)) << e.what();
    }
}

void checkAllTypes(std::u16string_view text) {
    checkConsistent<std::int8_t>(text);
    checkConsistent<std::uint8_t>(text);
    checkConsistent<std::int32_t>(text);
    checkConsistent<std::uint64_t>(text);
    checkConsistent<float>(text);
    checkConsistent<double>(text);
    checkConsistent<Decimal>(text);
}

TEST(NumberText, OddTextsFailCleanly) {
    const std::u16string alphabet = u"0123456789.,eE+- \t\0INfinityaN\u00A0\u0661()$";
    std::mt19937 rng(3);
    for (int i = 0; i < 20000; ++i) {
        std::u16string text(rng() % 24, u' ');
        for (char16_t& c : text) c = alphabet[rng() % alphabet.size()];
        checkAllTypes(text);
    }
    // Cuts stop after a sign, inside the digits or right behind the exponent letter. The second
    // text lies just above the largest Decimal, 79228162514264337593543950335.
    for (std::u16string valid :
         {u"-1,234,567.890e+12", u"  79228162514264337593543950335.5  ",
          u"+0.000000000000000000000000000000000000000000000000000001e-400", u"-Infinity",
          u"12345678901234567890123456789012345678901234567890"
          u"12345678901234567890e-60"}) {
        for (std::size_t n = 0; n <= valid.size(); ++n) checkAllTypes(valid.substr(0, n));
    }
}

// A locale whose decimal separator is a comma: an installed one, else one
// made with localedef in a temporary folder (then `folder` is its LOCPATH).
struct CommaLocale {
    std::string name;
    std::string folder;
};

std::optional<CommaLocale> prepareCommaLocale() {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8"}) {
        // newlocale tells whether the locale is installed without switching the process to it; the
        // handle is freed at once because just the name is needed.
        if (locale_t l = newlocale(LC_ALL_MASK, name, nullptr)) {
            freelocale(l);
            return CommaLocale{name, {}};
        }
    }
    const std::string dir = testing::TempDir() + "zoka_locales";
    const std::string make = "mkdir -p '" + dir + "' && localedef -i de_DE -f UTF-8 '" + dir +
                             "/de_DE.UTF-8' > /dev/null 2>&1";
    if (std::system(make.c_str()) != 0) return std::nullopt;
    return CommaLocale{"de_DE.UTF-8", dir};
}

// Joins formatted and parsed results into one string, so a single comparison covers both
// directions. Texts such as 1.5 fail as an int, which brings the failure messages into the
// comparison too.
std::u16string numberTextSnapshot() {
    std::u16string all;
    for (double d : {1.5, -0.25, 1e-5, 123456.789, 1.0 / 3})
        all += formatDouble(d) + u"|" + formatSingle(static_cast<float>(d)) + u"|" +
               formatDecimal(Decimal::fromDouble(d)) + u"|";
    for (const char16_t* t : {u"1.5", u"1,000.25", u"-2.5e-3", u" 7 "})
        all += utf8ToUtf16(parsedText<double>(t) + parsedText<float>(t) + parsedText<int>(t) +
                           outcome([&] { return cases::encodeDecimal(Decimal::parse(t)); })) +
               u"|";
    return all;
}

// Exit codes of the child that switches locales.
constexpr int kSameText = 0, kTextDiffers = 1, kNotAComma = 2;

[[noreturn]] void compareUnderLocale(const CommaLocale& comma, const std::u16string& inC) {
    // glibc looks at LOCPATH when it loads a locale, so this has to come before setlocale.
    if (!comma.folder.empty()) setenv("LOCPATH", comma.folder.c_str(), 1);
    if (!std::setlocale(LC_ALL, comma.name.c_str())) std::_Exit(kNotAComma);
    std::locale::global(std::locale(comma.name.c_str()));
    // Without this check a locale that still uses a point would give equal text and prove nothing;
    // the exit code then tells the two outcomes apart.
    if (std::string(std::localeconv()->decimal_point) != ",") std::_Exit(kNotAComma);
    const std::u16string inComma = numberTextSnapshot();
    if (inComma != inC) std::fprintf(stderr, "%s\n", utf16ToUtf8(inComma).c_str());
    // _Exit: glibc's locale loader leaks under LOCPATH, and this process ends here.
    std::_Exit(inComma == inC ? kSameText : kTextDiffers);
}

TEST(NumberText, IgnoresTheProcessLocale) {
    const std::u16string inC = numberTextSnapshot();
    // Makes sure the starting locale writes a point, so that the child has a meaningful text to
    // compare against.
    ASSERT_NE(inC.find(u"1.5|"), std::u16string::npos);
    const std::optional<CommaLocale> comma = prepareCommaLocale();
    if (!comma) GTEST_SKIP() << "no comma-decimal locale could be found or made";
    // The switch happens in a child process, so this one keeps its locale.
    EXPECT_EXIT(compareUnderLocale(*comma, inC), testing::ExitedWithCode(kSameText), "")
        << "under " << comma->name;
}

}  // namespace
}  // namespace zoka
