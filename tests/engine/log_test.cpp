/*
 * Checks the path of a log entry from writeLog to the sink that is installed at that moment. A
 * guard installs its sink for its own lifetime and then puts the previous one back, so each test
 * declares the sink first and the guard after it. Text may come in as UTF-8 or UTF-16 and reaches
 * the sink as well-formed UTF-8. The stderr format is tested first as a plain function and then
 * through the real stream.
 */
#include "engine/log.h"

#include <gtest/gtest.h>

namespace zoka::engine {

// Readable failures for entry comparisons.
void PrintTo(const CaptureLogSink::Entry& e, std::ostream* os) {
    *os << "{" << static_cast<int>(e.severity) << ", \"" << e.text << "\"}";
}

namespace {

using Entry = CaptureLogSink::Entry;

TEST(EngineLog, CaptureRecordsSeverityAndTextFromBothEncodings) {
    CaptureLogSink capture;
    ScopedLogSink guard(capture);
    writeLog(LogSeverity::Information, "plain");
    writeLog(LogSeverity::Warning, u"\u7c7b\u578b");
    writeLog(LogSeverity::Error, std::string_view{});
    // A surrogate pair in UTF-16: it must come out as one four-byte sequence, not as two halves of
    // three bytes each.
    writeLog(LogSeverity::Error, u"\U0001F600");
    const std::vector<Entry> expected = {
        {LogSeverity::Information, "plain"},
        {LogSeverity::Warning, "\xE7\xB1\xBB\xE5\x9E\x8B"},
        {LogSeverity::Error, ""},
        {LogSeverity::Error, "\xF0\x9F\x98\x80"},
    };
    EXPECT_EQ(capture.entries(), expected);
    capture.clear();
    EXPECT_EQ(capture.size(), 0u);
}

TEST(EngineLog, MalformedTextReachesTheSinkRepaired) {
    CaptureLogSink capture;
    ScopedLogSink guard(capture);
    writeLog(LogSeverity::Information, std::string_view("a\xC3", 2));      // truncated sequence
    writeLog(LogSeverity::Information, std::string_view("\xC0\xAF/"));     // overlong slash
    writeLog(LogSeverity::Information, std::u16string_view(u"x\xD800y"));  // lone surrogate
    const std::vector<Entry> expected = {
        {LogSeverity::Information, "a\xEF\xBF\xBD"},
        {LogSeverity::Information, "\xEF\xBF\xBD/"},
        {LogSeverity::Information, "x\xEF\xBF\xBDy"},
    };
    EXPECT_EQ(capture.entries(), expected);
}

TEST(EngineLog, GuardsNestAndRestoreThePreviousSink) {
    CaptureLogSink outer;
    ScopedLogSink outerGuard(outer);
    writeLog(LogSeverity::Information, "1");
    {
        CaptureLogSink inner;
        ScopedLogSink innerGuard(inner);
        writeLog(LogSeverity::Information, "2");
        EXPECT_EQ(inner.entries(), (std::vector<Entry>{{LogSeverity::Information, "2"}}));
    }
    writeLog(LogSeverity::Information, "3");
    const std::vector<Entry> expected = {{LogSeverity::Information, "1"},
                                         {LogSeverity::Information, "3"}};
    EXPECT_EQ(outer.entries(), expected);
}

TEST(EngineLog, StderrLinesAreTaggedAndCannotForgeEntries) {
    struct Case {
        LogSeverity severity;
        std::string_view text;
        std::string_view line;
    };
    // Every line break in the text, be it \n, \r\n or a lone \r, is followed by four spaces. Only
    // a real entry can therefore have its tag at the start of a line.
    const Case cases[] = {
        {LogSeverity::Information, "ready", "[info] ready\n"},
        {LogSeverity::Warning, "slow", "[warning] slow\n"},
        {LogSeverity::Error, "", "[error] \n"},
        {LogSeverity::Error, "a\n[info] forged", "[error] a\n    [info] forged\n"},
        {LogSeverity::Information, "a\r\nb\rc", "[info] a\n    b\n    c\n"},
        {LogSeverity::Information, "a\n\nb", "[info] a\n    \n    b\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stderrLine(c.severity, c.text), c.line) << c.text;
    }
}

TEST(EngineLog, StderrSinkWritesOneLinePerEntry) {
    StderrLogSink sink;
    ScopedLogSink guard(sink);
    testing::internal::CaptureStderr();
    writeLog(LogSeverity::Warning, "first");
    writeLog(LogSeverity::Error, u"second");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[warning] first\n[error] second\n");
}

}  // namespace
}  // namespace zoka::engine
