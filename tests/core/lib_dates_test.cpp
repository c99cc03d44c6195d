// Dates and times of the language library: the calendar, the text of
// moments and spans, parsing, and the platform's millisecond rounding.

#include <gtest/gtest.h>

#include <cmath>

#include <random>

#include "core/date_format.h"
#include "core/date_time.h"
#include "core/reflection.h"
#include "core/time_span.h"
#include "core/utf.h"
#include "host_fixtures.h"

namespace zoka {
namespace {

using namespace dates;
using fixture::errorOf;

// Checks date and span arithmetic, formatting and parsing against fixed expected results, with
// moments and durations both held as 64-bit tick counts. Inputs are mostly built from dateToTicks,
// timeToTicks and the kTicksPer constants, go through a formatter, parser or value type, and come
// back as text or ticks to compare. Most refusals go through errorOf, which takes the expected
// error kind and the call and yields the message text. Operators and a few methods are found by
// name through reflect, so their names and overloads are tested too. The tests share no state.
std::string utf8(const std::u16string& s) {
    return utf16ToUtf8(s);
}

// Every day from 0001-01-01 to 9999-12-31 maps to its ticks and back, and
// consecutive days are one day apart.
TEST(Calendar, EveryDayRoundTrips) {
    // Counts ticks independently of dateToTicks. It starts at 0 because 0001-01-01 is tick zero.
    std::int64_t expected = 0;
    for (int y = 1; y <= 9999; ++y)
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= daysInMonth(y, m); ++d) {
                const std::int64_t t = dateToTicks(y, m, d);
                // ASSERT stops at the first bad day; EXPECT would go on and could report millions
                // of days after one slip.
                ASSERT_EQ(t, expected) << y << "-" << m << "-" << d;
                // The last tick of the day must still belong to that day, so civilOf has to drop
                // the time of day and never round up into the next date.
                const CivilDate c = civilOf(t + kTicksPerDay - 1);
                ASSERT_TRUE(c.year == y && c.month == m && c.day == d) << y << "-" << m << "-" << d;
                expected += kTicksPerDay;
            }
    // After the loop the count stands at the first tick past 9999-12-31, so one less is the
    // largest tick a date may have.
    EXPECT_EQ(expected - 1, kMaxTicks);
}

TEST(Calendar, RefusesDatesThatDoNotExist) {
    const std::u16string text =
        u"Year, Month, and Day parameters describe an un-representable DateTime.";
    // Each row breaks one rule: no 29 February in 2023, month 13, year 0, year 10000, 31 April,
    // day 0. The init captures give the lambda plain copies, since not every compiler lets a
    // lambda capture a structured binding by name.
    for (auto [y, m, d] :
         {std::tuple{2023, 2, 29}, std::tuple{2024, 13, 1}, std::tuple{0, 1, 1},
          std::tuple{10000, 1, 1}, std::tuple{2024, 4, 31}, std::tuple{2024, 1, 0}})
        EXPECT_EQ(
            errorOf(ErrorKind::ArgumentOutOfRange, [y = y, m = m, d = d] { dateToTicks(y, m, d); }),
            text);
    // A century year is a leap year when 400 divides it, so 2000 is one and 1900 is not. dayOfYear
    // counts from 1, which makes the last day of a leap year 366.
    EXPECT_TRUE(isLeapYear(2000));
    EXPECT_FALSE(isLeapYear(1900));
    EXPECT_EQ(dayOfYear(dateToTicks(2024, 12, 31)), 366);
}

TEST(Calendar, MonthLengthsRefuseMonthsAndYearsOutOfRange) {
    const std::u16string month = u"Month must be between one and twelve.\nParameter name: month";
    const std::u16string year = u"Year must be between 1 and 9999.\nParameter name: year";
    // Each row has just one argument out of range, so the test doesn't fix which of the two is
    // checked first.
    for (auto [y, m, text] : {std::tuple{2024, 0, month}, std::tuple{2024, 13, month},
                              std::tuple{0, 1, year}, std::tuple{10000, 12, year}})
        EXPECT_EQ(errorOf(ErrorKind::ArgumentOutOfRange, [y = y, m = m] { daysInMonth(y, m); }),
                  text);
    // The reflected IsLeapYear must refuse year 10000 with the same text as daysInMonth. The empty
    // Var passed as target fits a static method, which has no instance.
    const Var beyond[] = {Var(std::int32_t{10000})};
    EXPECT_EQ(errorOf(ErrorKind::ArgumentOutOfRange,
                      [&] {
                          reflect::invoke(
                              *reflect::findMethod(DateTime::staticType(), u"IsLeapYear"), Var(),
                              beyond);
                      }),
              year);
}

TEST(DateText, StandardAndCustomFormats) {
    // Day 5, month 3 and hour 17 all differ, so swapped fields or a 12-hour slip show up in the
    // text. The 123 milliseconds are seen only by formats that print fractions.
    const std::int64_t t =
        dateToTicks(2024, 3, 5) + timeToTicks(17, 8, 9) + 123 * kTicksPerMillisecond;
    // The offset from UTC is handed to formatDate, so the expected texts don't depend on the time
    // zone of the machine running the test.
    const std::int64_t eight = 8 * kTicksPerHour;
    struct Case {
        const char16_t* format;
        DateKind kind;
        const char* expected;
    };
    // The three "o" rows differ only in kind: no suffix, "Z", or the offset. "R" converts a local
    // time to UTC, so 17:08:09 less eight hours prints 09:08:09. A lone letter names a standard
    // format, which is why a custom single letter needs the percent sign: "%d" gives 5, while "d"
    // gives the whole date. Quotes and the backslash make the T and the last h literal.
    const Case cases[] = {
        {u"", DateKind::Unspecified, "03/05/2024 17:08:09"},
        {u"d", DateKind::Unspecified, "03/05/2024"},
        {u"D", DateKind::Unspecified, "Tuesday, 05 March 2024"},
        {u"f", DateKind::Unspecified, "Tuesday, 05 March 2024 17:08"},
        {u"g", DateKind::Unspecified, "03/05/2024 17:08"},
        {u"M", DateKind::Unspecified, "March 05"},
        {u"Y", DateKind::Unspecified, "2024 March"},
        {u"t", DateKind::Unspecified, "17:08"},
        {u"s", DateKind::Unspecified, "2024-03-05T17:08:09"},
        {u"u", DateKind::Unspecified, "2024-03-05 17:08:09Z"},
        {u"o", DateKind::Unspecified, "2024-03-05T17:08:09.1230000"},
        {u"o", DateKind::Utc, "2024-03-05T17:08:09.1230000Z"},
        {u"o", DateKind::Local, "2024-03-05T17:08:09.1230000+08:00"},
        {u"R", DateKind::Local, "Tue, 05 Mar 2024 09:08:09 GMT"},
        {u"ddd dddd MMM MMMM tt h hh yy", DateKind::Unspecified,
         "Tue Tuesday Mar March PM 5 05 24"},
        {u"%d|%h|fff FFF|zzz", DateKind::Local, "5|5|123 123|+08:00"},
        {u"yyyyMMdd'T'HH\\h", DateKind::Unspecified, "20240305T17h"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8(c.format));
        EXPECT_EQ(utf8(formatDate(t, c.kind, eight, c.format)), c.expected);
    }
    // A single letter is looked up as a standard format, so an unknown one is an error and isn't
    // copied to the output.
    EXPECT_EQ(errorOf(ErrorKind::Format, [&] { formatDate(t, DateKind::Local, 0, u"Q"); }),
              u"Input string was not in a correct format.");
    // A quote that is never closed is refused; only the exception type is checked here, not its
    // kind or text.
    EXPECT_THROW(formatDate(t, DateKind::Local, 0, u"'open"), HostError);
}

TEST(SpanText, ConstantGeneralAndCustomFormats) {
    // One day, 2 hours, 3 minutes, 4 seconds and 5 milliseconds: each part has its own digit, so a
    // misplaced part is visible.
    const std::int64_t t = kTicksPerDay + 2 * kTicksPerHour + 3 * kTicksPerMinute +
                           4 * kTicksPerSecond + 5 * kTicksPerMillisecond;
    EXPECT_EQ(utf8(formatSpan(t, u"")), "1.02:03:04.0050000");
    EXPECT_EQ(utf8(formatSpan(-t, u"c")), "-1.02:03:04.0050000");
    // "g" drops the hour's leading zero and the fraction's trailing zeros; "G" keeps two hour
    // digits and all seven fraction digits.
    EXPECT_EQ(utf8(formatSpan(t, u"g")), "1:2:03:04.005");
    EXPECT_EQ(utf8(formatSpan(t, u"G")), "1:02:03:04.0050000");
    // Custom parts print only themselves: hh gives 02, not 26, and the day is lost unless the
    // format asks for it.
    EXPECT_EQ(utf8(formatSpan(t, u"hh\\:mm\\:ss")), "02:03:04");
    EXPECT_EQ(utf8(formatSpan(t, u"d\\.hh\\:mm")), "1.02:03");
    // The smallest tick count has no positive counterpart in 64 bits, so a formatter that simply
    // negated it to print the digits would overflow.
    EXPECT_EQ(utf8(formatSpan(std::numeric_limits<std::int64_t>::min(), u"")),
              "-10675199.02:48:05.4775808");
    EXPECT_THROW(formatSpan(t, u"hh:mm"), HostError);  // ":" must be escaped in span formats
}

TEST(DateParse, AcceptedFormsAndRefusals) {
    // Midnight of a fixed day, passed in as the current date. The texts that hold only a time take
    // their date from it, so the results don't change with the clock.
    const std::int64_t today = dateToTicks(2020, 6, 15);
    struct Case {
        const char16_t* text;
        std::int64_t ticks;
        bool utc;
    };
    // A slashed date that starts with the month reads 03/05 as 5 March. PM turns 7:08 into 19:08,
    // and 12:30 AM becomes 0:30. A fraction of .5 is 5000000 ticks, half of the 10000000 in a
    // second. Only the text ending in Z sets utc.
    const Case cases[] = {
        {u"2024-03-05 07:08:09", dateToTicks(2024, 3, 5) + timeToTicks(7, 8, 9), false},
        {u" 2024/3/5 ", dateToTicks(2024, 3, 5), false},
        {u"03/05/2024 7:08 PM", dateToTicks(2024, 3, 5) + timeToTicks(19, 8, 0), false},
        {u"2024-03-05T07:08:09.5Z", dateToTicks(2024, 3, 5) + timeToTicks(7, 8, 9) + 5000000, true},
        {u"12:30", today + timeToTicks(12, 30, 0), false},
        {u"12:30 AM", today + timeToTicks(0, 30, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8(c.text));
        const ParsedDate p = parseDate(c.text, today);
        EXPECT_EQ(p.ticks, c.ticks);
        EXPECT_EQ(p.utc, c.utc);
    }
    // A lone year, a day and month without a year, and trailing text are all refused. 2024-02-30
    // has the right shape but is a Format error here, not the ArgumentOutOfRange that dateToTicks
    // raises for such a date.
    for (const char16_t* bad : {u"", u"x", u"2024", u"2024-13-01", u"2024-02-30", u"25:00",
                                u"2024-03-05 07:08:09 junk", u"12:60", u"1/2"})
        EXPECT_EQ(errorOf(ErrorKind::Format, [&] { parseDate(bad, today); }),
                  u"String was not recognized as a valid DateTime.")
            << utf8(bad);
}

TEST(SpanParse, AcceptedFormsAndRefusals) {
    EXPECT_EQ(parseSpan(u"1.02:03:04.5"), kTicksPerDay + 2 * kTicksPerHour + 3 * kTicksPerMinute +
                                              4 * kTicksPerSecond + 5000000);
    // Two parts are hours and minutes, while a single number, as in the next check, is a count of
    // days. Spaces around the text are skipped.
    EXPECT_EQ(parseSpan(u" 02:03 "), 2 * kTicksPerHour + 3 * kTicksPerMinute);
    EXPECT_EQ(parseSpan(u"5"), 5 * kTicksPerDay);
    // The sign applies to the whole span, so it must not get lost when the leading parts are zero.
    EXPECT_EQ(parseSpan(u"-00:00:01"), -kTicksPerSecond);
    // "1.2" is refused because a day and an hour joined by a dot still need minutes after them.
    for (const char16_t* bad : {u"", u"x", u"1:", u"1.2", u"01:02:03x", u"--1"})
        EXPECT_EQ(errorOf(ErrorKind::Format, [&] { parseSpan(bad); }),
                  u"String was not recognized as a valid TimeSpan.")
            << utf8(bad);
    // The shape is right but 24 is no valid hour, so this is an Overflow and not a Format error.
    EXPECT_TRUE(
        errorOf(ErrorKind::Overflow, [] { parseSpan(u"24:00"); }).starts_with(u"The TimeSpan"));
}

// The largest day count still takes every time of day its tick count can
// hold: up to TimeSpan.MaxValue, and one tick further below zero.
TEST(SpanParse, TheEdgesOfTheTickRange) {
    EXPECT_EQ(parseSpan(u"10675199.02:48:05.4775807"), INT64_MAX);
    EXPECT_EQ(parseSpan(u"-10675199.02:48:05.4775808"), INT64_MIN);
    EXPECT_EQ(parseSpan(u"10675199"), 10675199 * kTicksPerDay);
    // The first two are a single tick too long on either side. The third has the largest day count
    // with a time of day that no longer fits, and 10675200 is one day too many.
    for (const char16_t* tooLong : {u"10675199.02:48:05.4775808", u"-10675199.02:48:05.4775809",
                                    u"10675199.23:59:59.9999999", u"10675200", u"99999999"})
        EXPECT_EQ(errorOf(ErrorKind::Overflow, [&] { parseSpan(tooLong); }),
                  u"The TimeSpan could not be parsed because at least one of the numeric "
                  u"components is out of range or contains too many digits.")
            << utf8(tooLong);
}

// Random text never crashes the parsers: it reads or is a FormatException
// (or the span's OverflowException).
TEST(DateParse, RandomTextReadsOrFails) {
    // The fixed seed yields the same texts on every run, so a failure can be repeated.
    std::mt19937 rng(11);
    const std::u16string alphabet = u"0123456789:-/. TZAPMx";
    for (int i = 0; i < 5000; ++i) {
        std::u16string t;
        // Lengths run from 0 to 19, so the empty text is tried as well.
        const int n = static_cast<int>(rng() % 20);
        for (int k = 0; k < n; ++k) t += alphabet[rng() % alphabet.size()];
        try {
            parseDate(t, 0);
        } catch (const HostError& e) {
            // Results that do parse are not checked. A HostError of another kind fails with the
            // text shown, and an exception of another type leaves the test, which gtest reports as
            // a failure.
            EXPECT_TRUE(e.is(ErrorKind::Format) || e.is(ErrorKind::ArgumentOutOfRange)) << utf8(t);
        }
        try {
            parseSpan(t);
        } catch (const HostError& e) {
            EXPECT_TRUE(e.is(ErrorKind::Format) || e.is(ErrorKind::Overflow)) << utf8(t);
        }
    }
}

TEST(TimeSpanValues, IntervalsRoundToMillisecondsAsThePlatformDoes) {
    // The product is rounded to whole milliseconds before it becomes ticks: 1.00012345 * 1000 is
    // 1000.12345 ms, which becomes 1000 ms or 10000000 ticks. Scaled by a day it is 86410666.08
    // ms, so 864106660000 ticks.
    EXPECT_EQ(TimeSpan::interval(1.00012345, 1000.0)->ticks(), 10000000);
    EXPECT_EQ(TimeSpan::interval(1.00012345, 86400000.0)->ticks(), 864106660000);
    // -1.5 ms becomes -2 ms, so a half below zero isn't rounded up to -1.
    EXPECT_EQ(TimeSpan::interval(-0.0015, 1000.0)->ticks(), -20000);
    EXPECT_EQ(errorOf(ErrorKind::Argument, [] { TimeSpan::interval(std::nan(""), 1.0); }),
              u"TimeSpan does not accept floating point Not-a-Number values.");
    EXPECT_EQ(errorOf(ErrorKind::Overflow, [] { TimeSpan::interval(1e20, 86400000.0); }),
              u"TimeSpan overflowed because the duration is too long.");
}

// DateTime and TimeSpan compare by ticks through the same six operators; the
// platform calls the operands of DateTime's equality d1 and d2.
TEST(TickOrder, OperatorsCompareTicksWithThePlatformsParameterNames) {
    struct Type {
        const HostType& type;
        Var earlier, later;
        const char16_t* equalityOperand;
    };
    // The earlier span is negative and larger in magnitude than the later one, so a comparison
    // that ignored the sign would give the wrong order.
    const Type types[] = {
        {DateTime::staticType(), Var(DateTime::make(5)), Var(DateTime::make(9)), u"d1"},
        {TimeSpan::staticType(), Var(TimeSpan::make(-9)), Var(TimeSpan::make(5)), u"t1"},
    };
    struct Operator {
        const char16_t* name;
        bool earlierFirst, same;  // the results for (earlier, later) and (later, later)
        bool equality;
    };
    // For example, op_LessThanOrEqual holds for (earlier, later) and for (later, later), so both
    // its results are true.
    const Operator operators[] = {
        {u"op_Equality", false, true, true},      {u"op_Inequality", true, false, true},
        {u"op_LessThan", true, false, false},     {u"op_LessThanOrEqual", true, true, false},
        {u"op_GreaterThan", false, false, false}, {u"op_GreaterThanOrEqual", false, true, false},
    };
    for (const Type& t : types) {
        // The operand types choose the overload, as a name alone may stand for several methods.
        const HostType* operands[] = {&t.type, &t.type};
        for (const Operator& o : operators) {
            SCOPED_TRACE(utf8(t.type.name() + u"." + o.name));
            const MethodInfo* m = reflect::findMethod(t.type, o.name, operands);
            // This must be an ASSERT, because the lines below dereference m.
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(m->params[0].name, o.equality ? t.equalityOperand : u"t1");
            const Var ordered[] = {t.earlier, t.later};
            const Var same[] = {t.later, t.later};
            EXPECT_EQ(reflect::invoke(*m, Var(), ordered).asBool(), o.earlierFirst);
            EXPECT_EQ(reflect::invoke(*m, Var(), same).asBool(), o.same);
        }
        // Compare gets the later value first and must answer exactly 1, not just some positive
        // number.
        const Var pair[] = {t.later, t.earlier};
        EXPECT_EQ(reflect::invoke(*reflect::findMethod(t.type, u"Compare", operands), Var(), pair)
                      .asInt32(),
                  1);
    }
}

TEST(DateTimeValues, MonthArithmeticAndRangeErrors) {
    const Ref<DateTime> jan31 = DateTime::make(dateToTicks(2024, 1, 31) + timeToTicks(10, 0, 0));
    // February 2024 has no day 31, so the day is cut to 29 and the time stays. Going back 13
    // months lands in December 2022, which has 31 days, so the day is kept.
    EXPECT_EQ(utf8(jan31->addMonths(1)->toString()->text()), "02/29/2024 10:00:00");
    EXPECT_EQ(utf8(jan31->addMonths(-13)->toString()->text()), "12/31/2022 10:00:00");
    EXPECT_EQ(
        errorOf(ErrorKind::ArgumentOutOfRange, [] { DateTime::make(kMaxTicks)->addTicks(1); }),
        u"The added or subtracted value results in an un-representable DateTime.\n"
        u"Parameter name: value");
    EXPECT_EQ(errorOf(ErrorKind::ArgumentOutOfRange, [] { DateTime::make(-1); }),
              u"Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.\n"
              u"Parameter name: ticks");
    // An amount beyond the whole range fails before it is added, in its own words.
    const Var moment(jan31);
    // Four million days is more than the roughly 3.65 million days of the whole calendar.
    const Var days[] = {Var(4e6)};
    EXPECT_EQ(errorOf(ErrorKind::ArgumentOutOfRange,
                      [&] {
                          reflect::invoke(*reflect::findMethod(DateTime::staticType(), u"AddDays"),
                                          moment, days);
                      }),
              u"Value to add was out of range.\nParameter name: value");
    // Naming the parameter type picks the Subtract overload that takes a span.
    const HostType* span[] = {&TimeSpan::staticType()};
    // Negating this span overflows 64 bits, so Subtract cannot rely on adding the negated value;
    // it must still end in the ordinary range error.
    const Var minimum[] = {Var(TimeSpan::make(INT64_MIN))};
    EXPECT_EQ(errorOf(ErrorKind::ArgumentOutOfRange,
                      [&] {
                          reflect::invoke(
                              *reflect::findMethod(DateTime::staticType(), u"Subtract", span),
                              moment, minimum);
                      }),
              u"The added or subtracted value results in an un-representable DateTime.\n"
              u"Parameter name: value");
    // Equality looks at the ticks alone: the same moment marked as Utc is still equal.
    EXPECT_TRUE(jan31->equals(*DateTime::make(jan31->ticks(), DateKind::Utc)));
}

}  // namespace
}  // namespace zoka
