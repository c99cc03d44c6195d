// The central behaviour's static helpers: numerals, durations, texts,
// colour tags, list texts, digests and the server clock offset.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "core/exception.h"
#include "core/time_zone.h"
#include "core/utf.h"
#include "shell/main.h"
#include "tests/shell/shell_words.h"

namespace zoka {
namespace {

using engine::LogSeverity;

std::string utf8(const std::u16string& s) {
    return utf16ToUtf8(s);
}

class MainHelpers : public test::ShellWords {};

// A zero place is skipped without a filler: 105 is D1 H D5. The digits above W form a numeral of
// their own, so 230045 is D2 T D3 W, then D4 T D5, and 100000 is D1 T W. From 1000000 on the
// magnitude stays at D1HW, behind the minus word for negatives.
TEST_F(MainHelpers, NumeralsHaveNoZeroMarkerAndStopAtOneMillion) {
    struct Row {
        std::int32_t n;
        const char* text;
    };
    for (const Row& r : {
             Row{0, ""},
             Row{7, "D7"},
             Row{10, "D1T"},
             Row{100, "D1H"},
             Row{105, "D1HD5"},
             Row{1010, "D1KD1T"},
             Row{10001, "D1WD1"},
             Row{20000, "D2W"},
             Row{100000, "D1TW"},
             Row{110000, "D1TD1W"},
             Row{230045, "D2TD3WD4TD5"},
             Row{999999, "D9TD9WD9KD9HD9TD9"},
             Row{1000000, "D1HW"},
             Row{INT_MAX, "D1HW"},
             Row{-1, "MD1"},
             Row{-12, "MD1TD2"},
             Row{-999999, "MD9TD9WD9KD9HD9TD9"},
             // The smallest int has a magnitude too: its negation is taken in 64 bits.
             Row{INT_MIN, "MD1HW"},
         })
        EXPECT_EQ(utf8(Main::NumberToChinese(r.n)), r.text) << r.n;
}

// A word that is not found shows as its key, so 105 reveals its three lookups: 1, 100 and 5. The
// minus key has a space before its sign.
TEST_F(MainHelpers, NumeralsOfAnEmptyTableAreTheirKeys) {
    noWords();
    EXPECT_EQ(utf8(Main::NumberToChinese(105)), "MSG_CN_NUM1MSG_CN_NUM100MSG_CN_NUM5");
    EXPECT_EQ(utf8(Main::NumberToChinese(-1)), "MSG_CN_NUM -MSG_CN_NUM1");
    EXPECT_EQ(utf8(Main::SecondToTimeString(86400)), "1MSG_DAY");
}

// From 86400 s on, SecondToTimeString gives only days, rounded up: 86400 is 1DAY but 90000 is
// 2DAY. The Ex form keeps whole days and adds the clock, 1DAY01:00:00. The NoDay forms let hours
// run past 24, and NoHour lets minutes run past 60, so 3661 is 61:01.
TEST_F(MainHelpers, DurationTexts) {
    struct Row {
        std::uint32_t s;
        const char *text, *ex, *noDayEx, *noDay, *noHour;
    };
    // UINT_MAX is 49710 days and 23295 s, or 06:28:15. Rounding up by adding 86399 in 32 bits
    // would wrap and give 0 days instead of 49711.
    for (const Row& r : {
             Row{0, "00:00:00", "00:00:00", "00h00m00s", "00:00:00", "00:00"},
             Row{59, "00:00:59", "00:00:59", "00h00m59s", "00:00:59", "00:59"},
             Row{3661, "01:01:01", "01:01:01", "01h01m01s", "01:01:01", "61:01"},
             Row{86399, "23:59:59", "23:59:59", "23h59m59s", "23:59:59", "1439:59"},
             Row{86400, "1DAY", "1DAY00:00:00", "24h00m00s", "24:00:00", "1440:00"},
             Row{86400 + 3661, "2DAY", "1DAY01:01:01", "25h01m01s", "25:01:01", "1501:01"},
             Row{90000, "2DAY", "1DAY01:00:00", "25h00m00s", "25:00:00", "1500:00"},
             Row{176400, "3DAY", "2DAY01:00:00", "49h00m00s", "49:00:00", "2940:00"},
             Row{360000, "5DAY", "4DAY04:00:00", "100h00m00s", "100:00:00", "6000:00"},
             Row{UINT_MAX, "49711DAY", "49710DAY06:28:15", "1193046h28m15s", "1193046:28:15",
                 "71582788:15"},
         }) {
        EXPECT_EQ(utf8(Main::SecondToTimeString(r.s)), r.text) << r.s;
        EXPECT_EQ(utf8(Main::SecondToTimeStringEx(r.s)), r.ex) << r.s;
        EXPECT_EQ(utf8(Main::SecondToTimeStringNoDayEx(r.s)), r.noDayEx) << r.s;
        EXPECT_EQ(utf8(Main::SecondToTimeStringNoDay(r.s)), r.noDay) << r.s;
        EXPECT_EQ(utf8(Main::SecondToTimeStringNoHour(r.s)), r.noHour) << r.s;
    }
}

// One leading EF BB BF is dropped if anything follows it, so of two marks the second stays as
// U+FEFF, and so does a mark that is the whole input. A cut-off sequence such as a lone C3 becomes
// U+FFFD.
TEST(MainTexts, BytesToTextDropsTheMarkOnlyBeforeMoreBytes) {
    struct Row {
        std::vector<std::uint8_t> bytes;
        std::u16string text;
    };
    for (const Row& r :
         {Row{{0xEF, 0xBB, 0xBF, 0x41}, u"A"}, Row{{0xEF, 0xBB, 0xBF}, u"\uFEFF"},
          Row{{0x41, 0x42}, u"AB"}, Row{{}, u""}, Row{{0xC3}, u"\uFFFD"},
          Row{{0xEF, 0xBB, 0xBF, 0xEF, 0xBB, 0xBF}, u"\uFEFF"}, Row{{0xE4, 0xB8, 0xAD}, u"中"}})
        EXPECT_EQ(Main::BytesToText(r.bytes), r.text);
}

TEST(MainTexts, SmallTextRules) {
    struct Num {
        const char16_t* text;
        std::int32_t value;
    };
    // The first five UTF-8 bytes are weighted 10000, 1000, 100, 10 and 1. "12" is 49 * 10000 + 50
    // * 1000 = 540000; the f and g of "abcdefg" add nothing. The three U+00FF make six bytes, so
    // the last one is cut in half.
    for (const Num& r : {Num{u"12", 540000}, Num{u"", 0}, Num{u"abcdefg", 1079001},
                         Num{u"中", 2481300}, Num{u"\u00FF\u00FF\u00FF", 2162605}})
        EXPECT_EQ(Main::GetNumByString(r.text), r.value) << utf16ToUtf8(r.text);

    struct Printable {
        std::u16string text;
        std::int32_t length;
    };
    // 0x0F hides what follows up to the next 0x10, and neither mark counts. An unclosed 0x0F hides
    // the rest, a stray 0x10 hides nothing, and runs do not nest: in the last row the first 0x10
    // ends the run, leaving b and c. The literals are split because a hex escape would otherwise
    // swallow the letters a to f after it.
    for (const Printable& r : {Printable{u"abc", 3},
                               Printable{u"a\x0F"
                                         u"bc\x10"
                                         u"d",
                                         2},
                               Printable{u"\x1A\x1B"
                                         u"a",
                                         2},
                               Printable{u"\x10"
                                         u"ab",
                                         2},
                               Printable{u"\x0F"
                                         u"ab",
                                         0},
                               Printable{u"", 0},
                               Printable{u"\x0F\x0F"
                                         u"a\x10"
                                         u"b\x10"
                                         u"c",
                                         2}})
        EXPECT_EQ(Main::GetPrintableLength(r.text), r.length) << utf16ToUtf8(r.text);

    EXPECT_FALSE(Main::HasTextAfterFirst(u""));
    EXPECT_FALSE(Main::HasTextAfterFirst(u"a"));
    EXPECT_TRUE(Main::HasTextAfterFirst(u"ab"));
}

// Each channel is clamped to 0..1, multiplied by 255 and rounded: 0.1 gives 25.5 and goes up to 26
// (1A), 0.7 gives 178.5 and goes down to 178 (B2). Two hex digits are a minimum width, so the NaN
// channel takes eight.
TEST(MainTexts, ColorTagClampsAndRoundsHalfToEven) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Row {
        float r, g, b;
        const char* tag;
    };
    for (const Row& r : {Row{1, 0.5f, 0, "[FF8000]"}, Row{2, -1, 1e10f, "[FF00FF]"},
                         Row{128.5f / 255, 0.002f, 0.0019f, "[800100]"},
                         // Products that are exact halves in float, each to its even side.
                         Row{0.1f, 0.2f, 0.7f, "[1A33B2]"}, Row{0.9f, 0.3f, 0.5f, "[E64C80]"},
                         // Clamping lets NaN through; it converts as int.MinValue.
                         Row{nan, 0, 0, "[800000000000]"}})
        EXPECT_EQ(utf8(Main::ColorToTag(r.r, r.g, r.b)), r.tag) << r.r << "," << r.g << "," << r.b;
}

// Every list item is followed by a comma, the last one too, and an empty item leaves just its
// comma. Map pairs have no separator and come in the order they were set, here 2 before 1.
TEST(MainTexts, ListToStringOfListsAndMaps) {
    Ref<List> ints = List::make(*types::scalar(Kind::Int32));
    EXPECT_EQ(Main::ListToString(Var(ints)), u"");
    ints->add(Var(std::int32_t{1}));
    ints->add(Var(std::int32_t{2}));
    EXPECT_EQ(Main::ListToString(Var(ints)), u"1,2,");
    Ref<List> any = List::makeArrayList();
    any->add(Var());
    any->add(Var(String::make(u"x")));
    any->add(Var(true));
    any->add(Var(1.5));
    EXPECT_EQ(Main::ListToString(Var(any)), u",x,True,1.5,");
    Ref<Dictionary> map = Dictionary::make(*types::scalar(Kind::Int32), types::string());
    map->set(Var(std::int32_t{2}), Var(String::make(u"b")));
    map->set(Var(std::int32_t{1}), Var());
    EXPECT_EQ(Main::ListToString(Var(map)), u"(2,b)(1,)");
    // ADD_FAILURE records the missing error and goes on, so the second case is still checked.
    try {
        Main::ListToString(Var());
        ADD_FAILURE() << "no error for none";
    } catch (const HostError& e) {
        EXPECT_TRUE(e.is(ErrorKind::NullReference));
    }
    try {
        Main::ListToString(Var(String::make(u"text")));
        ADD_FAILURE() << "no error for a text";
    } catch (const HostError& e) {
        EXPECT_TRUE(e.is(ErrorKind::Argument));
    }
}

// The text is hashed as UTF-8, not as its 16-bit units: the two characters of the third case go in
// as six bytes.
TEST(MainTexts, MD5HexOfTheUtf8Bytes) {
    EXPECT_EQ(Main::MD5Hex(u""), u"d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Main::MD5Hex(u"abc"), u"900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Main::MD5Hex(u"中文"), u"a7bac2239fcdcb3a067903d8077c4a07");
    // A lone surrogate is written as U+FFFD, as the platform's encoder does.
    EXPECT_EQ(Main::MD5Hex(u"\xD800"), Main::MD5Hex(u"\uFFFD"));
}

TEST_F(MainHelpers, ServerTimeIsLocalTimeMovedByTheOffset) {
    const std::int64_t utcNow = dates::utcNowTicks();
    // The division drops the part of a second already gone, so the real lead is between 99 and 100
    // s, less the time until the call reads its clock.
    const auto serverSeconds = static_cast<std::uint32_t>(
        (utcNow - dates::kUnixEpochTicks) / dates::kTicksPerSecond + 100);
    Main::SetServerTime(serverSeconds);
    const std::int64_t diff = Main::serverTimeDiff.load();
    // The server is 100 s ahead, give or take the whole second dropped and
    // the time the call took.
    EXPECT_GT(diff, 98 * dates::kTicksPerSecond);
    EXPECT_LT(diff, 101 * dates::kTicksPerSecond);
    EXPECT_EQ(logTexts(LogSeverity::Information).back(), utf8(dates::formatSpan(diff, u"")));

    // The zone offset is taken at the server's instant, not at the local one, since a daylight
    // saving change may lie between them.
    const std::int64_t serverUtc =
        dates::kUnixEpochTicks + std::int64_t{serverSeconds} * dates::kTicksPerSecond;
    const std::int64_t serverLocal = serverUtc + dates::localOffsetAt(serverUtc);
    const Ref<DateTime> now = Main::GetServerTime();
    EXPECT_EQ(now->kind(), dates::DateKind::Local);
    EXPECT_GE(now->ticks(), serverLocal);
    EXPECT_LT(now->ticks(), serverLocal + 2 * dates::kTicksPerSecond);

    // A server clock behind the local one.
    Main::SetServerTime(0);
    // Second 0 is the start of 1970 in UTC, which is still 1969 in zones west of it, so the check
    // is for a year below 1971.
    EXPECT_LT(Main::serverTimeDiff.load(), 0);
    EXPECT_EQ(dates::civilOf(Main::GetServerTime()->ticks()).year < 1971, true);
}

}  // namespace
}  // namespace zoka
