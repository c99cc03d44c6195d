#pragma once
// The calendar and the text of dates and times, as the platform's DateTime
// and TimeSpan write and read them with the invariant culture.
//
// Times are ticks of 100 ns; dates count from 0001-01-01 in the proleptic
// Gregorian calendar, up to 9999-12-31.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zoka::dates {

inline constexpr std::int64_t kTicksPerMillisecond = 10'000;
inline constexpr std::int64_t kTicksPerSecond = 10'000'000;
inline constexpr std::int64_t kTicksPerMinute = 600'000'000;
inline constexpr std::int64_t kTicksPerHour = 36'000'000'000;
inline constexpr std::int64_t kTicksPerDay = 864'000'000'000;
inline constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;
inline constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

// What a DateTime says of its time: local, universal or neither.
enum class DateKind { Unspecified = 0, Utc = 1, Local = 2 };

struct CivilDate {
    int year;
    int month;
    int day;
};

bool isLeapYear(int year) noexcept;
// Errors as the platform's: ArgumentOutOfRangeException with its texts.
int daysInMonth(int year, int month);
std::int64_t dateToTicks(int year, int month, int day);
std::int64_t timeToTicks(int hour, int minute, int second);
CivilDate civilOf(std::int64_t ticks) noexcept;
int dayOfYear(std::int64_t ticks) noexcept;

// The moment as text. `offset` is the local zone's offset from UTC at that
// moment, in ticks, for the "K" and "z" parts and the "o" and "r" forms.
// An unknown standard letter or a bad custom format is a FormatException.
std::u16string formatDate(std::int64_t ticks, DateKind kind, std::int64_t offset,
                          std::u16string_view format);
// "[-][d.]hh:mm:ss[.fffffff]" for "", "c", "t" and "T"; "g", "G" and
// custom formats ("hh\:mm\:ss") as on the platform.
std::u16string formatSpan(std::int64_t ticks, std::u16string_view format);

// A date text: the date as year-month-day (with "-" or "/") or as
// month/day/year, a time as H:mm[:ss[.fffffff]] with an optional AM/PM, or
// both (a blank or "T" between); a trailing "Z" makes it universal. A time
// alone is on `today` (ticks of a date). A text that is none of these is a
// FormatException.
struct ParsedDate {
    std::int64_t ticks;
    bool utc;
};
ParsedDate parseDate(std::u16string_view text, std::int64_t today);
// [-]d or [-][d.]hh:mm[:ss[.fffffff]], with white space around.
std::int64_t parseSpan(std::u16string_view text);

}  // namespace zoka::dates
