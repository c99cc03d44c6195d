// The store's helpers for scripts: tables of edge values for each, the
// wraps of 32-bit arithmetic (which must stay silent under UBSan), and the
// error kinds of bad input.

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "core/exception.h"
#include "core/utf.h"
#include "shell/global_data.h"
#include "shell/int_wraps.h"
#include "tests/shell/shell_words.h"
#include "tests/support/error_kinds.h"

namespace zoka {
namespace {

using G = GlobalData;

using test::errorOf;

std::string utf8(const std::u16string& s) {
    return utf16ToUtf8(s);
}

class StoreHelpers : public test::ShellWords {};

// ---- Wrapped arithmetic ---------------------------------------------------------------------

TEST(IntWraps, DoubleToIntIsTheX86Answer) {
    // Pinned against Mono on x86-64: out of range and NaN give int.MinValue.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Row {
        double in;
        std::int32_t out;
    };
    for (const Row& r :
         {Row{1.9, 1}, Row{-1.9, -1}, Row{2147483647.9, INT_MAX}, Row{2147483648.0, INT_MIN},
          Row{-2147483648.9, INT_MIN}, Row{-2147483649.0, INT_MIN}, Row{1e10, INT_MIN},
          Row{-1e10, INT_MIN}, Row{nan, INT_MIN}, Row{inf, INT_MIN}, Row{-inf, INT_MIN}})
        EXPECT_EQ(wraps::truncateToInt32(r.in), r.out) << r.in;
}

TEST(StoreBits, ShiftsMaskTheirCountAndWrap) {
    struct Row {
        std::int32_t v, n, left, right;
    };
    for (const Row& r :
         {Row{1, 33, 2, 0}, Row{1, -1, INT_MIN, 0}, Row{1, 31, INT_MIN, 0}, Row{-8, 33, -16, -4},
          Row{-1, 32, -1, -1}, Row{INT_MIN, 31, 0, -1}, Row{0x40000000, 1, INT_MIN, 0x20000000},
          Row{-1, 31, INT_MIN, -1}, Row{5, INT_MIN, 5, 5}}) {
        EXPECT_EQ(G::ShiftLeft(r.v, r.n), r.left) << r.v << "<<" << r.n;
        EXPECT_EQ(G::ShiftRight(r.v, r.n), r.right) << r.v << ">>" << r.n;
    }
    EXPECT_EQ(G::ShiftRight(0x80000000u, 33), 0x40000000u);
    EXPECT_EQ(G::ShiftRight(0xFFFFFFFFu, 31), 1u);
    EXPECT_EQ(G::ShiftLeft(0xFFFFFFFFu, 36), 0xFFFFFFF0u);
    EXPECT_EQ(G::BitAnd(-1, 6), 6);
    EXPECT_EQ(G::BitOr(0x80000000u, 1u), 0x80000001u);
    EXPECT_EQ(G::BitNot(0), -1);
    EXPECT_EQ(G::BitNot(0u), 0xFFFFFFFFu);
}

TEST(StoreNumbers, SumsAndAveragesWrap) {
    struct Row {
        std::vector<std::int32_t> in;
        std::int32_t sum, average;
    };
    for (const Row& r : {Row{{}, 0, 0}, Row{{2147483647, 1}, INT_MIN, -1073741824},
                         Row{{INT_MIN, -1}, INT_MAX, 1073741823}, Row{{-7, 2}, -5, -2},
                         Row{{INT_MIN}, INT_MIN, INT_MIN}, Row{{3, 4, 5}, 12, 4}}) {
        EXPECT_EQ(G::Sum(r.in), r.sum);
        EXPECT_EQ(G::Average(r.in), r.average);
    }
}

TEST(StoreNumbers, FormulasWrapAsThePlatformComputes) {
    // Expected values from the same expressions in C# (Mono), the levels'
    // sum taken as a loop.
    struct Row {
        std::int32_t level, value, shengping, juexing, shengji;
    };
    for (const Row& r : {
             Row{0, 5, 0, 0, 5},
             Row{-3, 5, 0, 0, 5},
             Row{1, 1, 3, 6, 1},
             Row{2, 1, 7, 15, 2},
             Row{3, 1, 12, 27, 3},
             Row{3, 7, 84, 189, 21},
             Row{1, INT_MAX, 2147483645, -6, INT_MAX},
             Row{65536, 1, -2147319808, 294912, 65536},
             Row{100000, 1, 705282704, 2115548112, 100000},
             Row{1000000, 7, -380846240, 983944928, 7000000},
             Row{INT_MAX, 1, -1073741826, -1073741827, INT_MAX},
         }) {
        EXPECT_EQ(G::GetShengpingValue(r.level, r.value), r.shengping) << r.level;
        EXPECT_EQ(G::GetJuexingValue(r.level, r.value), r.juexing) << r.level;
        EXPECT_EQ(G::GetShengjiValue(r.level, r.value), r.shengji) << r.level;
    }
    EXPECT_EQ(G::GetJuexingValue(46342, INT_MAX), -1074096337);
    EXPECT_EQ(G::GetShengjiValue(65536, 65536), 0);
}

TEST_F(StoreHelpers, NumberTexts) {
    struct Row {
        std::int32_t n;
        const char* big;
        const char* dollars;
    };
    for (const Row& r :
         {Row{0, "0", "$0"}, Row{105, "105", "$1.05"}, Row{150, "150", "$1.50"},
          Row{200, "200", "$2"}, Row{9999, "9999", "$99.99"}, Row{10000, "1W", "$100"},
          Row{123456, "12W", "$1234.56"}, Row{99999999, "9999W", "$999999.99"},
          Row{100000000, "1Y", "$1000000"}, Row{INT_MAX, "21Y", "$21474836.47"},
          Row{-5, "-5", "$0.-05"}, Row{-150, "-150", "$-1.-50"},
          Row{INT_MIN, "-2147483648", "$-21474836.-48"}}) {
        EXPECT_EQ(utf8(G::FormatBigNumber(r.n)), r.big) << r.n;
        EXPECT_EQ(utf8(G::GetStringByCent2Dollar(r.n)), r.dollars) << r.n;
    }
    noWords();
    EXPECT_EQ(utf8(G::FormatBigNumber(123456)), "12MSG_CN_NUM10000");
}

// ---- Time and dates -------------------------------------------------------------------------

TEST(StoreTime, ClockTextsOfSignedSeconds) {
    struct Row {
        std::int32_t s;
        const char *hms, *ms, *clock;
    };
    for (const Row& r : {
             Row{0, "00:00:00", "00:00", "00:00:00"},
             Row{3661, "01:01:01", "01:01", "01:01:01"},
             Row{3725, "01:02:05", "02:05", "01:02:05"},
             Row{86400 + 3661, "25:01:01", "01:01", "01:01:01"},
             Row{360000, "100:00:00", "00:00", "04:00:00"},
             Row{-61, "00:-01:-01", "-01:-01", "00:-01:-01"},
             Row{-86400 - 3661, "-25:-01:-01", "-01:-01", "-01:-01:-01"},
             Row{INT_MAX, "596523:14:07", "14:07", "03:14:07"},
             Row{INT_MIN, "-596523:-14:-08", "-14:-08", "-03:-14:-08"},
         }) {
        EXPECT_EQ(utf8(G::SecondsToHms(r.s)), r.hms) << r.s;
        EXPECT_EQ(utf8(G::SecondsToMs(r.s)), r.ms) << r.s;
        EXPECT_EQ(utf8(G::SecondsToClock(r.s)), r.clock) << r.s;
    }
}

TEST_F(StoreHelpers, DatePartsOfServerTimesOnTheUtc8Clock) {
    struct Row {
        std::int32_t t;
        int year, month, day, hour, minute, days;
    };
    for (const Row& r : {
             Row{0, 1970, 0, 1, 8, 0, 31},
             Row{950112000, 2000, 1, 10, 0, 0, 29},     // 2000 is a leap year
             Row{1675958400, 2023, 1, 10, 0, 0, 28},    // 2023 is not
             Row{1712332740, 2024, 3, 5, 23, 59, 30},   // April
             Row{1735621620, 2024, 11, 31, 13, 7, 31},  // December
             Row{-1, 2106, 1, 7, 14, 28, 28},           // read as 4294967295
             Row{INT_MIN, 2038, 0, 19, 11, 14, 31},     // read as 2^31
         }) {
        EXPECT_EQ(G::GetYearByTime(r.t), r.year) << r.t;
        EXPECT_EQ(G::GetMonthByTime(r.t), r.month) << r.t;
        EXPECT_EQ(G::GetDayByTime(r.t), r.day) << r.t;
        EXPECT_EQ(G::GetCurrentHourByTime(r.t), r.hour) << r.t;
        EXPECT_EQ(G::GetCurrentMinuteByTime(r.t), r.minute) << r.t;
        EXPECT_EQ(G::GetDaysInMonthByTime(r.t), r.days) << r.t;
    }
    // 2100 is divisible by 100 and not by 400: no leap day (a February time
    // of 2100 as a signed time is negative).
    EXPECT_EQ(G::GetDaysInMonthByTime(static_cast<std::int32_t>(4105872000u)), 28);
    // The measured server offset moves the clock.
    GlobalData::serviceTimeDiff.store(-dates::kTicksPerHour);
    EXPECT_EQ(G::GetCurrentHourByTime(0), 7);
    // An offset that leaves the calendar is the date's range error.
    GlobalData::serviceTimeDiff.store(-dates::kUnixEpochTicks - dates::kTicksPerDay);
    EXPECT_EQ(errorOf([] { G::GetYearByTime(0); }), ErrorKind::ArgumentOutOfRange);
}

TEST_F(StoreHelpers, SecondsBetweenTruncatesAndWrapsAsThePlatform) {
    const std::int64_t base = G::UnixTimeToDateTime(1000);
    auto at = [](std::int64_t ticks) { return DateTime::make(ticks); };
    struct Row {
        std::int64_t d1, d2;
        std::int32_t seconds;
    };
    const std::int64_t second = dates::kTicksPerSecond;
    for (const Row& r : {Row{base, base, 0}, Row{base + second * 19 / 10, base, 1},
                         Row{base - second * 19 / 10, base, -1}, Row{base + 5, base, 0},
                         Row{base + second * INT_MAX, base, INT_MAX},
                         Row{base + second * (std::int64_t{INT_MAX} + 1), base, INT_MIN},
                         Row{base - second * (std::int64_t{INT_MAX} + 1), base, INT_MIN},
                         Row{dates::kMaxTicks, 0, INT_MIN}})
        EXPECT_EQ(G::SecondsBetween(*at(r.d1), *at(r.d2)), r.seconds) << r.d1 - r.d2;
    EXPECT_EQ(G::SecondsBetween(1000, *at(base - 3 * second)), 3);
    EXPECT_EQ(G::SecondsBetween(*at(base - 3 * second), 1000), -3);
}

// ---- Lists and texts ------------------------------------------------------------------------

Ref<List> ints(std::initializer_list<std::int32_t> values) {
    Ref<List> l = List::make(*types::scalar(Kind::Int32));
    for (std::int32_t v : values) l->add(Var(v));
    return l;
}

Ref<List> texts(std::initializer_list<const char16_t*> values) {
    Ref<List> l = List::make(types::string());
    for (const char16_t* v : values) l->add(v ? Var(String::make(v)) : Var());
    return l;
}

TEST(StoreLists, ListToStringJoinsAllButASingleItem) {
    auto text = [](const Ref<List>& l) {
        Ref<String> s = G::ListToString(*l);
        return s ? s->toUtf8() : std::string("<none>");
    };
    EXPECT_EQ(text(ints({})), "");
    EXPECT_EQ(text(ints({5})), "5");
    EXPECT_EQ(text(ints({1, 2, 3})), "1,2,3");
    EXPECT_EQ(text(ints({INT_MIN, -1})), "-2147483648,-1");
    EXPECT_EQ(text(texts({u"x"})), "x");
    EXPECT_EQ(text(texts({nullptr})), "<none>");
    EXPECT_EQ(text(texts({u"a", nullptr, u"b"})), "a,,b");
    EXPECT_EQ(text(texts({})), "");
}

TEST(StoreLists, StringToListReadsEveryPartOrFails) {
    EXPECT_EQ(G::StringToList(u"1,2,3"), (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(G::StringToList(u" 4 , -5,+6"), (std::vector<std::int32_t>{4, -5, 6}));
    EXPECT_EQ(G::StringToList(u"-2147483648"), (std::vector<std::int32_t>{INT_MIN}));
    EXPECT_EQ(G::StringToListEx(u"7:8"), (std::vector<std::int32_t>{7, 8}));
    struct Row {
        const char16_t* text;
        ErrorKind kind;
    };
    for (const Row& r :
         {Row{u"", ErrorKind::Format}, Row{u"1,,2", ErrorKind::Format},
          Row{u"1,", ErrorKind::Format}, Row{u"1,a", ErrorKind::Format},
          Row{u"1;2", ErrorKind::Format}, Row{u"1.5", ErrorKind::Format},
          Row{u"2147483648", ErrorKind::Overflow}, Row{u"1,-2147483649", ErrorKind::Overflow}})
        EXPECT_EQ(errorOf([&] { G::StringToList(r.text); }), r.kind) << utf16ToUtf8(r.text);
    EXPECT_EQ(errorOf([] { G::StringToListEx(u"7,8"); }), ErrorKind::Format);
}

TEST(StoreLists, StringToDictionaryPairsOrFailsByKind) {
    Ref<Dictionary> d = G::StringToDictionary(u"1,2 3,4 5,6,7");
    EXPECT_EQ(&d->hostType(),
              &Dictionary::typeOf(*types::scalar(Kind::Int32), *types::scalar(Kind::Int32)));
    ASSERT_EQ(d->size(), 3u);
    EXPECT_EQ(d->get(Var(std::int32_t{1})).asInt32(), 2);
    EXPECT_EQ(d->get(Var(std::int32_t{5})).asInt32(), 6);  // numbers past two are ignored
    struct Row {
        const char16_t* text;
        ErrorKind kind;
    };
    for (const Row& r :
         {Row{u"1,2 1,3", ErrorKind::Argument}, Row{u"1,2 3", ErrorKind::ArgumentOutOfRange},
          Row{u"1,2  3,4", ErrorKind::Format}, Row{u"", ErrorKind::Format},
          Row{u"1,2\t3,4", ErrorKind::Format}, Row{u"x,1", ErrorKind::Format}})
        EXPECT_EQ(errorOf([&] { G::StringToDictionary(r.text); }), r.kind) << utf16ToUtf8(r.text);
    try {
        G::StringToDictionary(u"1,2 1,3");
    } catch (const HostError& e) {
        EXPECT_EQ(utf16ToUtf8(e.message()),
                  "An item with the same key has already been added. Key: 1");
    }
}

TEST(StoreTexts, SplitsArraysAndBytes) {
    EXPECT_EQ(G::GlobalSplit(u"a,,b", u','), (std::vector<std::u16string>{u"a", u"", u"b"}));
    EXPECT_EQ(G::GlobalSplit(u"", u','), (std::vector<std::u16string>{u""}));
    EXPECT_EQ(G::GlobalSplit(u",", u','), (std::vector<std::u16string>{u"", u""}));
    Ref<Array> a = G::NewStringArray(3);
    EXPECT_EQ(&a->elementType(), &types::string());
    ASSERT_EQ(a->length(), 3u);
    EXPECT_TRUE(a->at(2).isNone());
    EXPECT_EQ(G::NewStringArray(0)->length(), 0u);
    EXPECT_EQ(errorOf([] { G::NewStringArray(-1); }), ErrorKind::Overflow);
    const std::uint8_t marked[] = {0xEF, 0xBB, 0xBF, 0x41};
    EXPECT_EQ(G::BytesToString(marked), u"\uFEFFA");
    const std::uint8_t bad[] = {0x41, 0xFF, 0x42};
    EXPECT_EQ(G::BytesToString(bad), u"A\uFFFDB");
    EXPECT_EQ(G::BytesToString({}), u"");
}

TEST(StoreTexts, ChineseCharactersAreTheRangeFrom4E00To9FA5) {
    EXPECT_EQ(G::GetDisplayLength(u"中文a"), 5);
    EXPECT_EQ(G::GetDisplayLength(u""), 0);
    EXPECT_EQ(G::GetDisplayLength(u"\u4E00\u9FA5"), 4);
    EXPECT_EQ(G::GetDisplayLength(u"\u4DFF\u9FA6\u3042"), 3);
    EXPECT_EQ(G::GetDisplayLength(u"\U00020000"), 2);  // a surrogate pair counts per unit
    EXPECT_TRUE(G::isChinese(u'\u4E00'));
    EXPECT_TRUE(G::isChinese(u'\u9FA5'));
    EXPECT_FALSE(G::isChinese(u'\u9FA6'));
    EXPECT_FALSE(G::isChinese(u'a'));
    EXPECT_TRUE(G::checkStringIsChinese(u"ab中"));
    EXPECT_FALSE(G::checkStringIsChinese(u"abc"));
    EXPECT_FALSE(G::checkStringIsChinese(u""));
}

TEST(StoreTexts, ColorTagTruncatesWithoutClamping) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Row {
        float r, g, b;
        const char* tag;
    };
    for (const Row& r : {Row{1, 0.5f, 0, "[FF7F00]"}, Row{0.1f, 0.2f, 0.7f, "[1933B2]"},
                         Row{0.9f, 0.3f, 0.5f, "[E54C7F]"}, Row{0, 0, 0, "[000000]"},
                         Row{2, 0, 1, "[1FE00FF]"}, Row{-0.5f, 0, 0, "[FFFFFF810000]"},
                         Row{nan, 0, 0, "[800000000000]"}, Row{1e10f, 0, 0, "[800000000000]"}})
        EXPECT_EQ(utf8(G::ColorToTag(r.r, r.g, r.b)), r.tag) << r.r << "," << r.g << "," << r.b;
}

TEST(StoreTexts, LocalAddressIsAnAddressOrAnErrorOfItsKinds) {
    try {
        const std::string ip = utf8(G::GetLocalIP());
        const std::string bare = ip.substr(0, ip.find('%'));
        unsigned char buffer[16];
        EXPECT_TRUE(inet_pton(AF_INET, bare.c_str(), buffer) == 1 ||
                    inet_pton(AF_INET6, bare.c_str(), buffer) == 1)
            << ip;
    } catch (const HostError& e) {
        EXPECT_TRUE(e.is(ErrorKind::SystemException) || e.is(ErrorKind::IndexOutOfRange))
            << e.what();
    }
}

TEST(StoreObjects, AllTextAssetsOfABundle) {
    engine::BundleWriter w;
    const std::uint8_t raw[] = {1, 2};
    w.addText("a", "first").add("b", engine::AssetType::Bytes, raw).addText("c", "second");
    Ref<engine::Bundle> bundle = engine::Bundle::openBytes(w.bytes());
    Ref<Array> all = G::LoadAllTextAssets(*bundle);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(&all->elementType(), &engine::TextAsset::staticType());
    ASSERT_EQ(all->length(), 2u);
    EXPECT_EQ(all->at(0).as<engine::TextAsset>()->name(), "a");
    EXPECT_EQ(all->at(1).as<engine::TextAsset>()->text(), u"second");

    engine::BundleWriter bytesOnly;
    bytesOnly.add("b", engine::AssetType::Bytes, raw);
    EXPECT_EQ(G::LoadAllTextAssets(*engine::Bundle::openBytes(bytesOnly.bytes())), nullptr);
}

}  // namespace
}  // namespace zoka
