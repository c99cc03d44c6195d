#pragma once
// The one channel through which the client writes diagnostic lines. A single
// process-wide level decides which severities reach the engine's log:
//
//   LOG_LEVEL   information  warning  error
//   0 or less   no           no       no
//   1           no           no       yes
//   2           no           yes      yes
//   3 or more   yes          yes      yes
//
// Information lines are the message alone; warning and error lines end with
// " at " and the local time. A suppressed line costs one comparison: the
// clock is read and the line built only after the level lets it through.
// Any thread may log; the level is read anew on every call, so a change made
// on the main thread is seen by other threads on their next line.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/object.h"
#include "core/string.h"

namespace zoka {

class Logger {
public:
    // Scripts may change it; relaxed order, since it guards no other data.
    static inline std::atomic<std::int32_t> LOG_LEVEL{3};

    static void LogInfo(std::u16string_view msg);
    static void LogInfo(std::string_view msg);
    static void LogInfo(const Ref<String>& msg);
    static void LogWarning(std::u16string_view msg);
    static void LogWarning(std::string_view msg);
    static void LogWarning(const Ref<String>& msg);
    static void LogError(std::u16string_view msg);
    static void LogError(std::string_view msg);
    static void LogError(const Ref<String>& msg);
};

// The script face, the static type Logger.
const HostType& loggerType();

// A local wall-clock time broken into the fields a log line shows; the hour
// is 0..23.
struct LocalTimeParts {
    int year;
    int month;
    int day;
    int hour;
    int minute;
    int second;
    int millisecond;
};

LocalTimeParts localTimeParts(std::chrono::system_clock::time_point time);

// "yyyy-MM-dd hh:mm:ss fff" with the hour on the 12-hour clock (01..12) and
// no AM/PM mark, so 13:07:09.042 and 01:07:09.042 read the same.
std::string logTimeText(const LocalTimeParts& time);

}  // namespace zoka
