// The text half of the language library: number formats, composite
// formats, the culture order of text and the character classes. Expected
// texts are what Mono prints with the invariant culture.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "core/char_info.h"
#include "core/composite_format.h"
#include "core/number_format.h"
#include "core/text_compare.h"
#include "core/utf.h"
#include "host_fixtures.h"

namespace zoka {
namespace {

using fixture::errorOf;

std::string utf8(const std::u16string& s) {
    return utf16ToUtf8(s);
}

// The kind held by value counts as much as its number: -1 prints as FFFFFFFF under X when it is an
// Int32, and as ff under x when it is an Int8.
struct FormatCase {
    Var value;
    const char16_t* format;
    const char* expected;
};

TEST(NumberFormat, StandardAndCustomFormatsAsMonoWritesThem) {
    // Three rules meet in the custom rows. A comma right after the last digit place divides by a
    // thousand, so "0," turns 1234.5678 into 1.2345678 and prints 1. Two zeros before the point of
    // an exponent format keep two digits there: 12.345678 with exponent 2 gives 12.35E+02. The
    // section is settled after rounding, so -0.001 takes the third section and prints zero, while
    // -5.25 takes the second and loses its minus sign to the brackets.
    const FormatCase cases[] = {
        {Var(1234.5678), u"F2", "1234.57"},
        {Var(2.675), u"F2", "2.68"},  // 15 digits first, then half away from zero
        {Var(-0.001), u"F2", "0.00"},
        {Var(1234567.891), u"N", "1,234,567.89"},
        {Var(0.125), u"P", "12.50 %"},
        {Var(12345.6789), u"E", "1.234568E+004"},
        {Var(12345.6789), u"e2", "1.23e+004"},
        {Var(std::int32_t{-5}), u"D4", "-0005"},
        {Var(std::int32_t{255}), u"X4", "00FF"},
        {Var(std::int32_t{-1}), u"X", "FFFFFFFF"},
        {Var(std::int8_t{-1}), u"x", "ff"},
        {Var(std::int32_t{-123456}), u"G3", "-1.23E+05"},
        {Var(std::int32_t{-123456}), u"C", "(\u00A4123,456.00)"},
        {Var(std::int32_t{-123456}), u"P1", "-12,345,600.0 %"},
        {Var(1.0 / 3), u"R", "0.33333333333333331"},
        {Var(0.1), u"R", "0.1"},
        {Var(1.0 / 3), u"G17", "0.33333333333333331"},
        {Var(1.1f), u"F3", "1.100"},
        {Var(Decimal::parse(u"123.45")), u"F1", "123.5"},
        {Var(Decimal::parse(u"123.450")), u"G", "123.450"},
        {Var(1.5), u"0.00", "1.50"},
        {Var(1234.5), u"#,##0.0", "1,234.5"},
        {Var(0.5), u"0", "1"},
        {Var(2.5), u"0", "3"},
        {Var(0.5), u"#.##", ".5"},
        {Var(-0.001), u"#", ""},
        {Var(1234.5678), u"0,", "1"},
        {Var(1234.5678), u"00.##E+00", "12.35E+02"},
        {Var(-0.001), u"00.##E+00", "-10E-04"},
        {Var(-5.25), u"0.0;(0.0);zero", "(5.3)"},
        {Var(-0.001), u"0.0;(0.0);zero", "zero"},
        {Var(-5.25), u"'x'0", "-x5"},
        {Var(0.5), u"0%", "50%"},
        {Var(12.5), u".00", "12.50"},
        {Var(std::numeric_limits<double>::quiet_NaN()), u"F2", "NaN"},
        {Var(-std::numeric_limits<double>::infinity()), u"0.0", "-Infinity"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(utf8(c.format));
        EXPECT_EQ(utf8(formatNumber(c.value, c.format)), c.expected);
    }
}

// D and X want an integer and are tried on a double, R wants floating point and is tried on an
// Int32, and Z is refused as a letter.
TEST(NumberFormat, LettersThatDoNotFitTheTypeAreInvalid) {
    for (const auto& [value, format] :
         {std::pair{Var(1.5), u"D"}, std::pair{Var(1.5), u"X2"},
          std::pair{Var(std::int32_t{5}), u"R"}, std::pair{Var(std::int32_t{5}), u"Z"}}) {
        EXPECT_EQ(errorOf(ErrorKind::Format,
                          [&value = value, &format = format] { formatNumber(value, format); }),
                  u"Format specifier was invalid.");
    }
}

TEST(CompositeFormat, ItemsWidthsAndBraces) {
    const Var args[] = {Var(String::make(u"ab")), Var(3.14159), Var(u'c'), Var()};
    // A negative width pads on the right and a positive one on the left: "ab" gets four trailing
    // blanks to reach 6, and 3.14159 becomes 3.1 under F1 and gets three leading ones.
    EXPECT_EQ(utf8(formatComposite(u"[{0,-6}][{1,6:F1}][{2}][{3}]", args)),
              "[ab    ][   3.1][c][]");
    // The first two braces make one literal brace and the third opens the item. Of the three
    // closing braces the first ends the item and the other two make one literal brace.
    EXPECT_EQ(utf8(formatComposite(u"{{{1:0.00}}}", args)), "{3.14}");
    EXPECT_EQ(utf8(formatComposite(u"{1:0.0}}}", args)), "3.1}");
    // A blank before the comma is allowed, unlike one before the index. The width is a minimum, so
    // the seven characters are not cut to 4.
    EXPECT_EQ(utf8(formatComposite(u"{1 ,4}", args)), "3.14159");
}

TEST(CompositeFormat, MalformedTextAndMissingArgumentsAreFormatErrors) {
    const Var one[] = {Var(std::int32_t{1})};
    const std::u16string malformed = u"Input string was not in a correct format.";
    // The huge index counts as malformed text, not as a missing argument, although both end in a
    // format error. An opening brace inside an item's format is refused as well.
    for (const char16_t* bad :
         {u"{0", u"{x}", u"}", u"{0,}", u"{0:{}", u"{-1}", u"{99999999}", u"{ 1}"})
        EXPECT_EQ(errorOf(ErrorKind::Format, [&] { formatComposite(bad, one); }), malformed)
            << utf8(bad);
    EXPECT_EQ(errorOf(ErrorKind::Format, [&] { formatComposite(u"{1}", one); }),
              u"Index (zero based) must be greater than or equal to zero and less than the size "
              u"of the argument list.");
}

// Random formats never crash: each gives text or a FormatException.
TEST(CompositeFormat, RandomFormatsGiveTextOrAFormatError) {
    std::mt19937 rng(7);
    const std::u16string alphabet = u"{}0123456789,:-#.%;'\\EeFfXxDd ";
    const Var args[] = {Var(1.5), Var(std::int32_t{-3})};
    for (int i = 0; i < 3000; ++i) {
        std::u16string f;
        const int n = static_cast<int>(rng() % 12);
        for (int k = 0; k < n; ++k) f += alphabet[rng() % alphabet.size()];
        try {
            // The returned text does not matter: passing means returning or throwing a HostError
            // of the Format kind. D and X refuse the double 1.5, so a well-formed item can throw
            // too.
            formatComposite(f, args);
        } catch (const HostError& e) {
            EXPECT_TRUE(e.is(ErrorKind::Format)) << utf8(f);
        }
    }
}

TEST(CultureCompare, SortsAsMonoSorts) {
    // The order Mono's List<string>.Sort gives with the invariant culture.
    const std::vector<std::u16string> sorted = {
        u"",   u" a",  u"_x", u"1", u"a", u"-a", u"A",      u"a1", u"a10", u"a2",
        u"ab", u"a-b", u"aB", u"b", u"B", u"e",  u"\u00E9", u"f",  u"z",   u"Z"};
    std::vector<std::u16string> shuffled = sorted;
    std::mt19937 rng(3);
    for (int round = 0; round < 20; ++round) {
        std::shuffle(shuffled.begin(), shuffled.end(), rng);
        // No two of the texts may compare as equal. If two did, the stable sort would leave them
        // in their shuffled order, and one of the 20 rounds would be likely to show it.
        std::stable_sort(shuffled.begin(), shuffled.end(), [](const auto& a, const auto& b) {
            return text::compareCulture(a, b) < 0;
        });
        ASSERT_EQ(shuffled, sorted);
    }
    struct Pair {
        const char16_t* a;
        const char16_t* b;
        int culture;
        int ignoreCase;
    };
    // The accented pair shows the order of weight: the difference between a and b decides before
    // the case of the first letter, so the upper-case text comes first here although "A" alone
    // sorts after "a".
    for (const Pair& p :
         {Pair{u"coop", u"co-op", -1, -1}, Pair{u"A", u"a", 1, 0}, Pair{u"ab", u"AB", -1, 0},
          Pair{u"\u4E2D", u"a", 1, 1}, Pair{u"!", u"#", -1, -1}, Pair{u"~", u"0", -1, -1},
          Pair{u"+", u"a", -1, -1}, Pair{u"a b", u"ab", -1, -1},
          Pair{u"\u00C9a", u"\u00E9b", -1, -1}, Pair{u"abc", u"abc", 0, 0}}) {
        EXPECT_EQ(text::compareCulture(p.a, p.b), p.culture) << utf8(p.a) << " " << utf8(p.b);
        EXPECT_EQ(text::compareCulture(p.b, p.a), -p.culture);
        EXPECT_EQ(text::compareCultureIgnoreCase(p.a, p.b), p.ignoreCase);
    }
    // The ordinal result is the difference of the first unequal code units, 97 - 66 = 31, and not
    // just a sign.
    EXPECT_EQ(text::compareOrdinal(u"a", u"B"), 31);
    EXPECT_EQ(text::compareOrdinal(u"ab", u"a"), 1);
}

TEST(CharInfo, ClassesAndCaseOfTheCoveredRanges) {
    struct Case {
        char16_t c;
        bool letter, digit, white, upper, lower, punct;
        char16_t toUpper, toLower;
    };
    // Some rows have no way back: U+03C2 upper-cases to U+03A3, whose lower case is U+03C3. U+00DF
    // maps to itself, and U+4E2D is a letter without case, so it is neither upper nor lower.
    const Case cases[] = {
        {u'a', true, false, false, false, true, false, u'A', u'a'},
        {u'Z', true, false, false, true, false, false, u'Z', u'z'},
        {u'5', false, true, false, false, false, false, u'5', u'5'},
        {u' ', false, false, true, false, false, false, u' ', u' '},
        {u'\u3000', false, false, true, false, false, false, u'\u3000', u'\u3000'},
        {u'?', false, false, false, false, false, true, u'?', u'?'},
        {u'+', false, false, false, false, false, false, u'+', u'+'},
        {u'\u00E9', true, false, false, false, true, false, u'\u00C9', u'\u00E9'},
        {u'\u00FF', true, false, false, false, true, false, u'\u0178', u'\u00FF'},
        {u'\u00DF', true, false, false, false, true, false, u'\u00DF', u'\u00DF'},
        {u'\u0101', true, false, false, false, true, false, u'\u0100', u'\u0101'},
        {u'\u03A3', true, false, false, true, false, false, u'\u03A3', u'\u03C3'},
        {u'\u03C2', true, false, false, false, true, false, u'\u03A3', u'\u03C2'},
        {u'\u0416', true, false, false, true, false, false, u'\u0416', u'\u0436'},
        {u'\u4E2D', true, false, false, false, false, false, u'\u4E2D', u'\u4E2D'},
        {u'\uFF41', true, false, false, false, true, false, u'\uFF21', u'\uFF41'},
        {u'\uFF15', false, true, false, false, false, false, u'\uFF15', u'\uFF15'},
        {u'\u3002', false, false, false, false, false, true, u'\u3002', u'\u3002'},
        {u'\uFE10', false, false, false, false, false, true, u'\uFE10', u'\uFE10'},
        {u'\uFE63', false, false, false, false, false, true, u'\uFE63', u'\uFE63'},
        {u'\uFF65', false, false, false, false, false, true, u'\uFF65', u'\uFF65'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.c));
        EXPECT_EQ(chars::isLetter(c.c), c.letter);
        EXPECT_EQ(chars::isDigit(c.c), c.digit);
        EXPECT_EQ(chars::isWhiteSpace(c.c), c.white);
        EXPECT_EQ(chars::isUpper(c.c), c.upper);
        EXPECT_EQ(chars::isLower(c.c), c.lower);
        EXPECT_EQ(chars::isPunctuation(c.c), c.punct);
        EXPECT_EQ(chars::toUpper(c.c), c.toUpper);
        EXPECT_EQ(chars::toLower(c.c), c.toLower);
    }
}

// Case mapping pairs up: upper-casing the lower case of an upper-case letter
// gives it back, over the whole range of code units.
TEST(CharInfo, CaseMappingRoundTripsForEveryCasedUnit) {
    // The counter is wider than a code unit: a char16_t would wrap from 0xFFFF to 0 and the loop
    // would not end.
    for (char32_t u = 0; u <= 0xFFFF; ++u) {
        const auto c = static_cast<char16_t>(u);
        // U+03F4 lower-cases to U+03B8, whose upper case is U+0398, so it cannot come back to
        // itself either.
        if (c == u'\u0130' || c == u'\u03F4') continue;  // İ lower-cases to a plain i
        if (!chars::isUpper(c)) continue;
        EXPECT_EQ(chars::toUpper(chars::toLower(c)), c) << static_cast<int>(u);
    }
}

}  // namespace
}  // namespace zoka
