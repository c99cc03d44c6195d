/*
 * Funnels all the logging overloads into one level gate and hands what passes to the engine's log.
 * Information text goes on in the encoding it came in, while warnings and errors are brought to
 * UTF-8 and joined with a time stamp first. The script type reads and writes the same atomic level
 * as the native calls, so a change from either side governs both.
 */
#include "shell/logger.h"

#include <array>
#include <cstdio>
#include <ctime>
#include <type_traits>

#include "core/binder.h"
#include "core/utf.h"
#include "engine/log.h"

namespace zoka {
namespace {

using engine::LogSeverity;

// The lowest level that lets each severity through.
constexpr std::array<std::int32_t, 3> kLevelNeeded = {3, 2, 1};
// The severity's numeric value is the index into the table, so the table must reach exactly as far
// as Error.
static_assert(kLevelNeeded.size() == static_cast<std::size_t>(LogSeverity::Error) + 1);

constexpr std::string_view kTimeSeparator = " at ";

void writeTimed(LogSeverity severity, std::string_view utf8) {
    const std::string time = logTimeText(localTimeParts(std::chrono::system_clock::now()));
    std::string line;
    line.reserve(utf8.size() + kTimeSeparator.size() + time.size());
    line.append(utf8).append(kTimeSeparator).append(time);
    engine::writeLog(severity, line);
}

template <class Text>
void logAt(LogSeverity severity, Text msg) {
    const std::int32_t needed = kLevelNeeded[static_cast<std::size_t>(severity)];
    if (Logger::LOG_LEVEL.load(std::memory_order_relaxed) < needed) return;
    if (severity == LogSeverity::Information) {
        engine::writeLog(severity, msg);
    } else if constexpr (std::is_same_v<Text, std::u16string_view>) {
        // Only UTF-16 text needs converting; the compile-time test keeps this call out of the
        // instantiation for text that is already UTF-8.
        writeTimed(severity, utf16ToUtf8(msg));
    } else {
        writeTimed(severity, msg);
    }
}

}  // namespace

void Logger::LogInfo(std::u16string_view msg) {
    logAt(LogSeverity::Information, msg);
}
void Logger::LogInfo(std::string_view msg) {
    logAt(LogSeverity::Information, msg);
}
void Logger::LogInfo(const Ref<String>& msg) {
    logAt(LogSeverity::Information, textOf(msg));
}
void Logger::LogWarning(std::u16string_view msg) {
    logAt(LogSeverity::Warning, msg);
}
void Logger::LogWarning(std::string_view msg) {
    logAt(LogSeverity::Warning, msg);
}
void Logger::LogWarning(const Ref<String>& msg) {
    logAt(LogSeverity::Warning, textOf(msg));
}
void Logger::LogError(std::u16string_view msg) {
    logAt(LogSeverity::Error, msg);
}
void Logger::LogError(std::string_view msg) {
    logAt(LogSeverity::Error, msg);
}
void Logger::LogError(const Ref<String>& msg) {
    logAt(LogSeverity::Error, textOf(msg));
}

const HostType& loggerType() {
    static const HostType type = describe<Object>(
        u"", u"Logger",
        [](TypeBuilder<Object>& b) {
            b.staticProperty(
                 u"LOG_LEVEL", [] { return Logger::LOG_LEVEL.load(std::memory_order_relaxed); },
                 [](std::int32_t level) {
                     Logger::LOG_LEVEL.store(level, std::memory_order_relaxed);
                 })
                .staticMethod(u"LogInfo", [](const Ref<String>& msg) { Logger::LogInfo(msg); })
                .arg(u"msg")
                .staticMethod(u"LogWarning",
                              [](const Ref<String>& msg) { Logger::LogWarning(msg); })
                .arg(u"msg")
                .staticMethod(u"LogError", [](const Ref<String>& msg) { Logger::LogError(msg); })
                .arg(u"msg");
        },
        TypeFlags::Abstract);
    return type;
}

ZOKA_DESCRIBE_AT_START(loggerType())

LocalTimeParts localTimeParts(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    // Floor, not truncation, so that a time before 1970 keeps its second.
    const auto second = floor<seconds>(time);
    // Both floors round down, so the difference stays within 0 to 999: 1 ms before 1970 gives
    // second -1 and millisecond 999.
    const auto millisecond = static_cast<int>((floor<milliseconds>(time) - second).count());
    const std::time_t t = system_clock::to_time_t(second);
    std::tm tm{};
    // A time the C library cannot break down yields the start of 1970 but keeps its milliseconds,
    // so the line is still written.
    if (localtime_r(&t, &tm) == nullptr) return {1970, 1, 1, 0, 0, 0, millisecond};
    // The C library counts years from 1900 and months from 0.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
            tm.tm_min,         tm.tm_sec,     millisecond};
}

std::string logTimeText(const LocalTimeParts& time) {
    // Hours 0 and 12 both leave remainder 0 and show as 12; 13 shows as 01.
    const int hour12 = time.hour % 12 == 0 ? 12 : time.hour % 12;
    // Seven ints of at most 11 characters and six separators make 83, so the text always fits and
    // n is its true length.
    char text[96];
    const int n =
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d %03d", time.year,
                      time.month, time.day, hour12, time.minute, time.second, time.millisecond);
    return std::string(text, static_cast<std::size_t>(n));
}

}  // namespace zoka
