/*
 * Writes lines through the logger into a capturing sink and compares severities and texts, then
 * tests the time text by itself, first from given parts and then from instants in a chosen zone.
 * The level is a process-wide value, and so is the TZ variable, so the two fixtures save them
 * before a test body runs and restore them in their destructors. A timed line can't be compared
 * with a fixed string; the tests read the clock before and after logging and accept a stamp
 * between the two readings.
 */
#include "shell/logger.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <climits>
#include <optional>

#include "engine/log.h"

namespace zoka {
namespace {

using engine::CaptureLogSink;
using engine::LogSeverity;
using std::chrono::system_clock;

// Captures the engine log and puts the level back afterwards.
class LoggerTest : public testing::Test {
protected:
    ~LoggerTest() override { Logger::LOG_LEVEL.store(savedLevel_); }

    std::vector<CaptureLogSink::Entry> entries() const { return capture_.entries(); }

    // Read while the fixture is being constructed, so it holds the level from before the test body
    // changes it.
    std::int32_t savedLevel_ = Logger::LOG_LEVEL.load();
    CaptureLogSink capture_;
    // Declared after capture_ because it is built from it; members are destroyed in reverse order,
    // so the guard ends while the sink still exists.
    engine::ScopedLogSink guard_{capture_};
};

// Whether `text` is `head` + " at " + the time text of some millisecond in
// [before, after].
bool isTimedLine(std::string_view text, std::string_view head, system_clock::time_point before,
                 system_clock::time_point after) {
    // Flooring matters because the stamp has whole milliseconds. With before at 5.7 ms and after
    // at 6.2 ms, the floored walk tries 5 and 6; starting at 5.7 it would step to 6.7, past the
    // end, and miss a line stamped 6.
    for (auto t = std::chrono::floor<std::chrono::milliseconds>(before); t <= after;
         t += std::chrono::milliseconds(1)) {
        if (text == std::string(head) + " at " + logTimeText(localTimeParts(t))) return true;
    }
    return false;
}

TEST_F(LoggerTest, TheLevelDecidesWhichSeveritiesAreWritten) {
    struct Case {
        std::int32_t level;
        bool info, warning, error;
    };
    // The level acts as a threshold: errors need at least 1, warnings 2, information 3. The
    // extreme rows show that negative and very large values fall on the nearest side instead of
    // wrapping.
    const Case cases[] = {
        {INT32_MIN, false, false, false},
        {-1, false, false, false},
        {0, false, false, false},
        {1, false, false, true},
        {2, false, true, true},
        {3, true, true, true},
        {4, true, true, true},
        {INT32_MAX, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        capture_.clear();
        Logger::LOG_LEVEL.store(c.level);
        // The three calls also pass three kinds of message: narrow text, UTF-16 text and a String
        // object.
        Logger::LogInfo("i");
        Logger::LogWarning(u"w");
        Logger::LogError(String::make(u"e"));
        std::vector<LogSeverity> expected;
        if (c.info) expected.push_back(LogSeverity::Information);
        if (c.warning) expected.push_back(LogSeverity::Warning);
        if (c.error) expected.push_back(LogSeverity::Error);
        std::vector<LogSeverity> written;
        for (const auto& e : entries()) written.push_back(e.severity);
        EXPECT_EQ(written, expected);
    }
}

TEST_F(LoggerTest, TheDefaultLevelIsThree) {
    // Every test puts the level back, so this is still the level the process started with.
    EXPECT_EQ(savedLevel_, 3);
}

TEST_F(LoggerTest, InformationLinesAreTheMessageExactly) {
    Logger::LogInfo(u"(ZLScript)\u7c7b\u578b");
    Logger::LogInfo("utf-8 \xE2\x82\xAC");
    Logger::LogInfo(Ref<String>());
    Logger::LogInfo(std::u16string_view());
    // UTF-16 input comes out as UTF-8, so U+7C7B becomes the bytes E7 B1 BB, while narrow input
    // keeps its bytes. A null String and an empty view each still produce an entry, with empty
    // text.
    const std::vector<CaptureLogSink::Entry> expected = {
        {LogSeverity::Information, "(ZLScript)\xE7\xB1\xBB\xE5\x9E\x8B"},
        {LogSeverity::Information, "utf-8 \xE2\x82\xAC"},
        {LogSeverity::Information, ""},
        {LogSeverity::Information, ""},
    };
    EXPECT_EQ(entries(), expected);
}

TEST_F(LoggerTest, WarningAndErrorLinesEndWithTheTime) {
    const auto before = system_clock::now();
    Logger::LogWarning(u"\u8b66\u544a");
    Logger::LogError("bad");
    Logger::LogWarning(Ref<String>());  // a missing message counts as empty
    Logger::LogError(std::string_view());
    const auto after = system_clock::now();
    const auto got = entries();
    ASSERT_EQ(got.size(), 4u);
    // With an empty head the expected line is just " at " and the time, so the separator stays
    // even when there is no message.
    const std::string_view heads[] = {"\xE8\xAD\xA6\xE5\x91\x8A", "bad", "", ""};
    const LogSeverity severities[] = {LogSeverity::Warning, LogSeverity::Error,
                                      LogSeverity::Warning, LogSeverity::Error};
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].severity, severities[i]);
        EXPECT_TRUE(isTimedLine(got[i].text, heads[i], before, after)) << got[i].text;
    }
}

TEST_F(LoggerTest, ALevelChangeTakesEffectOnTheNextLine) {
    Logger::LogError("1");
    Logger::LOG_LEVEL.store(0);
    Logger::LogError("2");
    Logger::LOG_LEVEL.store(1);
    Logger::LogError("3");
    const auto got = entries();
    // Line "2" fell in the stretch at level 0 and is dropped for good; raising the level again
    // does not bring it back.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_TRUE(got[0].text.starts_with("1 at "));
    EXPECT_TRUE(got[1].text.starts_with("3 at "));
}

TEST(LogTimeText, HoursAreOnTheTwelveHourClockWithoutMark) {
    struct Case {
        LocalTimeParts time;
        std::string_view text;
    };
    // Fields run from year down to millisecond. Hour 13 prints as 01, and both 0 and 12 print as
    // 12, so midnight and noon give the same text. The last row shows the year padded to four
    // digits.
    const Case cases[] = {
        {{2024, 3, 5, 13, 7, 9, 42}, "2024-03-05 01:07:09 042"},
        {{2024, 3, 5, 1, 7, 9, 42}, "2024-03-05 01:07:09 042"},
        {{2024, 3, 5, 0, 30, 0, 0}, "2024-03-05 12:30:00 000"},
        {{2024, 3, 5, 12, 30, 0, 0}, "2024-03-05 12:30:00 000"},
        {{1999, 12, 31, 23, 59, 59, 999}, "1999-12-31 11:59:59 999"},
        {{2024, 11, 20, 11, 0, 5, 7}, "2024-11-20 11:00:05 007"},
        {{5, 1, 1, 0, 0, 0, 0}, "0005-01-01 12:00:00 000"},
    };
    for (const Case& c : cases) EXPECT_EQ(logTimeText(c.time), c.text);
}

// Runs with the time zone set to `tz`, then restores the process's own.
class TimeZoneTest : public testing::Test {
protected:
    void useZone(const char* tz) {
        setenv("TZ", tz, 1);
        // The C library keeps its own zone data; tzset makes it reread TZ, so the change applies
        // to the next conversion.
        tzset();
    }
    ~TimeZoneTest() override {
        if (saved_) {
            setenv("TZ", saved_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    // Copied into a string because the pointer from getenv may stop being valid once setenv
    // changes the variable. An empty optional means TZ was not set, which the destructor restores
    // with unsetenv instead of an empty value.
    std::optional<std::string> saved_ =
        getenv("TZ") ? std::optional<std::string>(getenv("TZ")) : std::nullopt;
};

TEST_F(TimeZoneTest, LocalTimePartsFollowTheZoneAndKeepMilliseconds) {
    struct Case {
        const char* zone;
        std::int64_t epochMs;
        std::string_view text;
    };
    // POSIX zone strings count hours west of Greenwich as positive, so JST-9 is nine hours ahead:
    // 00:30 UTC reads 09:30. For -1 ms, rounding toward zero would give second 0 and a millisecond
    // of -1; flooring gives second -1 and 999.
    const Case cases[] = {
        {"UTC0", 1709644029042, "2024-03-05 01:07:09 042"},
        {"UTC0", 1709598600000, "2024-03-05 12:30:00 000"},
        {"JST-9", 1709598600000, "2024-03-05 09:30:00 000"},
        {"UTC0", -1, "1969-12-31 11:59:59 999"},  // before 1970 the second is floored
    };
    for (const Case& c : cases) {
        useZone(c.zone);
        const system_clock::time_point t{std::chrono::milliseconds(c.epochMs)};
        EXPECT_EQ(logTimeText(localTimeParts(t)), c.text) << c.zone << " " << c.epochMs;
    }
}

}  // namespace
}  // namespace zoka
