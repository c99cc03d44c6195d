/*
 * Converts between tick counts and calendar dates, and writes and reads dates and time spans as
 * text. Ticks count from the start of 1 January of year 1, and civilOf and dateToTicks are each
 * other's inverse over whole days. formatDate and formatSpan turn standard letters into fixed
 * layouts and send other formats to a custom pattern walker. parseDate and parseSpan move a
 * Scanner forward through the text and throw unless it ends exactly at the end.
 */
#include "core/date_format.h"

#include <array>

#include "core/exception.h"
#include "core/messages.h"
#include "core/number_text.h"

namespace zoka::dates {
namespace {

// Entry m is the number of days before month m + 1, so a month's length is the difference of two
// neighbours and entry 12 is the length of the year.
constexpr std::array<int, 13> kDaysToMonth365 = {0,   31,  59,  90,  120, 151, 181,
                                                 212, 243, 273, 304, 334, 365};
constexpr std::array<int, 13> kDaysToMonth366 = {0,   31,  60,  91,  121, 152, 182,
                                                 213, 244, 274, 305, 335, 366};
constexpr std::array<const char16_t*, 7> kDayNames = {
    u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"};
constexpr std::array<const char16_t*, 12> kMonthNames = {
    u"January", u"February", u"March",     u"April",   u"May",      u"June",
    u"July",    u"August",   u"September", u"October", u"November", u"December"};

const std::array<int, 13>& daysToMonth(int year) {
    return isLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
}

// Pads on the left with zeros up to width; a longer number is kept whole. Callers pass
// non-negative values, since zeros would go in front of a minus sign.
std::u16string padded(std::int64_t v, int width) {
    std::u16string s = formatInteger(v);
    while (static_cast<int>(s.size()) < width) s.insert(0, 1, u'0');
    return s;
}

// How often the character at s[i] repeats from i on.
std::size_t runLength(std::u16string_view s, std::size_t i) {
    std::size_t n = 1;
    while (i + n < s.size() && s[i + n] == s[i]) ++n;
    return n;
}

// The fraction of a second in `n` digits; with `trim` trailing zeros go
// (and the whole part when nothing is left).
std::u16string fraction(std::int64_t ticks, std::size_t n, bool trim) {
    // Digits are cut, not rounded: 1239000 ticks past the second give "123" for three digits, and
    // "1239" for seven with trim.
    std::u16string digits = padded(ticks % kTicksPerSecond, 7).substr(0, n);
    if (trim)
        while (!digits.empty() && digits.back() == u'0') digits.pop_back();
    return digits;
}

// An offset of minus five and a half hours gives "-5", "-05" and "-05:30" for n of 1, 2 and 3. The
// sign is taken off first, so the divisions work on the magnitude.
std::u16string offsetText(std::int64_t offset, std::size_t n) {
    const bool negative = offset < 0;
    const std::int64_t minutes = (negative ? -offset : offset) / kTicksPerMinute;
    std::u16string s = negative ? u"-" : u"+";
    s += n == 1 ? formatInteger(minutes / 60) : padded(minutes / 60, 2);
    if (n >= 3) s += u":" + padded(minutes % 60, 2);
    return s;
}

// Appends the quoted text starting at s[i] (a quote) and returns the index
// of its closing quote.
std::size_t quoted(std::u16string_view s, std::size_t i, std::u16string& out) {
    // Searches for the same quote character that opened the text, so the other kind of quote may
    // appear inside.
    const std::size_t end = s.find(s[i], i + 1);
    if (end == std::u16string_view::npos) throwError(ErrorKind::Format, core::msg::kBadFormat);
    out += s.substr(i + 1, end - i - 1);
    return end;
}

// civil is derived from ticks, so whoever changes ticks must recompute it.
struct DateParts {
    std::int64_t ticks;
    DateKind kind;
    std::int64_t offset;
    CivilDate civil;
};

// A day or month field: the number for one or two letters, else the name,
// cut to three letters for three.
std::u16string numberOrName(int number, std::u16string_view name, std::size_t n) {
    if (n <= 2) return padded(number, static_cast<int>(n));
    return std::u16string(n == 3 ? name.substr(0, 3) : name);
}

// One custom date field: the letter `c` repeated `n` times.
void appendField(std::u16string& out, const DateParts& p, char16_t c, std::size_t n) {
    const std::int64_t t = p.ticks;
    const int hour = static_cast<int>(t / kTicksPerHour % 24);
    switch (c) {
        case u'd':
            out += numberOrName(p.civil.day,
                                kDayNames[static_cast<std::size_t>((t / kTicksPerDay + 1) % 7)], n);
            return;
        case u'M':
            out += numberOrName(p.civil.month,
                                kMonthNames[static_cast<std::size_t>(p.civil.month - 1)], n);
            return;
        case u'y':
            // The year 2005 is "5" for y, "05" for yy, "2005" for yyy and "02005" for yyyyy.
            out += n == 2 ? padded(p.civil.year % 100, 2)
                          : (n == 1 ? formatInteger(p.civil.year % 100)
                                    : padded(p.civil.year, static_cast<int>(n)));
            return;
        case u'h':
            // Hours 0 and 12 both show as 12; hour 13 shows as 1.
            out += padded(hour % 12 == 0 ? 12 : hour % 12, n >= 2 ? 2 : 1);
            return;
        case u'H':
            out += padded(hour, n >= 2 ? 2 : 1);
            return;
        case u'm':
            out += padded(t / kTicksPerMinute % 60, n >= 2 ? 2 : 1);
            return;
        case u's':
            out += padded(t / kTicksPerSecond % 60, n >= 2 ? 2 : 1);
            return;
        case u'f':
        case u'F':
            // A tick is the seventh decimal of a second, so there are no further digits to show.
            if (n > 7) throwError(ErrorKind::Format, core::msg::kBadFormat);
            out += fraction(t, n, c == u'F');
            return;
        case u't':
            out += n == 1 ? std::u16string(hour < 12 ? u"A" : u"P") : (hour < 12 ? u"AM" : u"PM");
            return;
        case u'z':
            // A universal date shows a zero offset whatever offset was passed in.
            out += offsetText(p.kind == DateKind::Utc ? 0 : p.offset, n);
            return;
        case u'K':
            // A date that is neither universal nor local adds nothing here.
            if (p.kind == DateKind::Utc)
                out += u"Z";
            else if (p.kind == DateKind::Local)
                out += offsetText(p.offset, 3);
            return;
        default:
            break;
    }
}

bool isDateField(char16_t c) {
    return std::u16string_view(u"dMyhHmsfFtzK").find(c) != std::u16string_view::npos;
}

// Walks the pattern once. Quoted and escaped text is copied, runs of a field letter become one
// field, and any other character stands for itself, so "/" and ":" need no quoting.
std::u16string customDate(const DateParts& p, std::u16string_view f) {
    std::u16string out;
    for (std::size_t i = 0; i < f.size(); ++i) {
        const char16_t c = f[i];
        if (c == u'\'' || c == u'"') {
            // i now stands on the closing quote and the loop steps past it.
            i = quoted(f, i, out);
        } else if (c == u'\\') {
            if (++i >= f.size()) throwError(ErrorKind::Format, core::msg::kBadFormat);
            out += f[i];
        } else if (c == u'%') {
            // "%d" is the custom field d standing alone.
        } else if (isDateField(c)) {
            // K has no repeated form, so "KK" writes the zone twice, while "dd" is one field of
            // length two.
            const std::size_t n = c == u'K' ? 1 : runLength(f, i);
            appendField(out, p, c, n);
            i += n - 1;
        } else {
            out += c;
        }
    }
    return out;
}

// The standard date formats: each letter and the custom pattern it stands for.
struct StandardDate {
    std::u16string_view letters;
    const char16_t* pattern;
};
// Letters listed together share a pattern; elsewhere case matters, as with d and D. Literal
// letters such as T, Z and GMT are quoted because customDate would otherwise read some of them as
// fields.
constexpr std::array<StandardDate, 14> kStandardDates{{
    {u"d", u"MM/dd/yyyy"},
    {u"D", u"dddd, dd MMMM yyyy"},
    {u"f", u"dddd, dd MMMM yyyy HH:mm"},
    {u"F", u"dddd, dd MMMM yyyy HH:mm:ss"},
    {u"g", u"MM/dd/yyyy HH:mm"},
    {u"G", u"MM/dd/yyyy HH:mm:ss"},
    {u"mM", u"MMMM dd"},
    {u"yY", u"yyyy MMMM"},
    {u"t", u"HH:mm"},
    {u"T", u"HH:mm:ss"},
    {u"s", u"yyyy'-'MM'-'dd'T'HH':'mm':'ss"},
    {u"u", u"yyyy'-'MM'-'dd HH':'mm':'ss'Z'"},
    {u"oO", u"yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK"},
    {u"rR", u"ddd, dd MMM yyyy HH':'mm':'ss 'GMT'"},
}};

// The pattern of a standard date format letter; null for an unknown one.
const char16_t* standardPattern(char16_t c) {
    for (const StandardDate& d : kStandardDates)
        if (d.letters.find(c) != std::u16string_view::npos) return d.pattern;
    return nullptr;
}

}  // namespace

bool isLeapYear(int year) noexcept {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int daysInMonth(int year, int month) {
    if (month < 1 || month > 12)
        throwArgumentError(ErrorKind::ArgumentOutOfRange, core::msg::kMonthRange, u"month");
    if (year < 1 || year > 9999)
        throwArgumentError(ErrorKind::ArgumentOutOfRange, core::msg::kYearRange, u"year");
    const auto& days = daysToMonth(year);
    // For February 2024 this is 60 - 31 = 29.
    return days[static_cast<std::size_t>(month)] - days[static_cast<std::size_t>(month - 1)];
}

std::int64_t dateToTicks(int year, int month, int day) {
    // The year and month tests must come before daysInMonth, which throws its own errors for them;
    // this way every bad date gets the same message.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > daysInMonth(year, month))
        throwError(ErrorKind::ArgumentOutOfRange, core::msg::kBadCalendarDate);
    const std::int64_t y = year - 1;
    // Whole years before this one, plus their leap days, plus the days before this date in its
    // year. For 1 March 2000, y is 1999 and the sum is 729635 + 499 - 19 + 4 + 60 + 1 - 1 =
    // 730179.
    const std::int64_t days = y * 365 + y / 4 - y / 100 + y / 400 +
                              daysToMonth(year)[static_cast<std::size_t>(month - 1)] + day - 1;
    return days * kTicksPerDay;
}

std::int64_t timeToTicks(int hour, int minute, int second) {
    // 24:00:00 and a leap second are refused, so the result always stays below one day.
    if (hour < 0 || hour >= 24 || minute < 0 || minute >= 60 || second < 0 || second >= 60)
        throwError(ErrorKind::ArgumentOutOfRange, core::msg::kBadTimeOfDay);
    return hour * kTicksPerHour + minute * kTicksPerMinute + second * kTicksPerSecond;
}

// The platform's split of a day number into 400-, 100-, 4- and 1-year runs.
CivilDate civilOf(std::int64_t ticks) noexcept {
    // Expects a non-negative count; whatever lies within the day is dropped by the division.
    std::int64_t n = ticks / kTicksPerDay;
    const std::int64_t y400 = n / 146097;
    n -= y400 * 146097;
    std::int64_t y100 = n / 36524;
    // The last day of a 400-year run divides to 4, as its final century is one day longer. Day
    // 146096 would otherwise land in year 401; with this and the same step for y1 it becomes 31
    // December 400.
    if (y100 == 4) y100 = 3;
    n -= y100 * 36524;
    const std::int64_t y4 = n / 1461;
    n -= y4 * 1461;
    std::int64_t y1 = n / 365;
    if (y1 == 4) y1 = 3;
    n -= y1 * 365;
    const int year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
    const auto& days = daysToMonth(year);
    // No month has more than 31 days, so dividing by 32 never guesses too late and the loop only
    // moves forward. In a common year n = 59 guesses month 2, moves on to 3 and gives 1 March.
    int month = static_cast<int>(n >> 5) + 1;
    while (n >= days[static_cast<std::size_t>(month)]) ++month;
    return {year, month, static_cast<int>(n - days[static_cast<std::size_t>(month - 1)] + 1)};
}

// Counts from 1, so 1 January is day 1.
int dayOfYear(std::int64_t ticks) noexcept {
    const CivilDate c = civilOf(ticks);
    return daysToMonth(c.year)[static_cast<std::size_t>(c.month - 1)] + c.day;
}

std::u16string formatDate(std::int64_t ticks, DateKind kind, std::int64_t offset,
                          std::u16string_view format) {
    if (format.empty()) format = u"G";
    DateParts p{ticks, kind, offset, civilOf(ticks)};
    // A single character is always a standard format; to use one custom field alone the caller
    // writes "%d", which has two characters and goes to customDate.
    if (format.size() == 1) {
        const char16_t* pattern = standardPattern(format[0]);
        if (!pattern) throwError(ErrorKind::Format, core::msg::kBadFormat);
        // "r" and "u" show universal time: a local moment is converted first.
        const char16_t c = format[0];
        if ((c == u'r' || c == u'R' || c == u'u') && kind == DateKind::Local) {
            // The calendar fields are recomputed because taking off the offset may cross midnight
            // into another day, month or year.
            p.ticks -= offset;
            p.civil = civilOf(p.ticks);
        }
        return customDate(p, pattern);
    }
    return customDate(p, format);
}

// ---- Time spans -------------------------------------------------------------------------

namespace {

// For 1 day, 2:03:04.5 the plain form is "1.02:03:04.5000000", general is "1:2:03:04.5" and long
// general is "1:02:03:04.5000000". With no days the first two leave the day part out, while the
// long form writes "0:".
std::u16string constantSpan(std::int64_t ticks, bool general, bool longGeneral) {
    const bool negative = ticks < 0;
    // The magnitude is formed in unsigned arithmetic because the lowest tick count has no positive
    // counterpart in 64 signed bits.
    const std::uint64_t t =
        negative ? 0 - static_cast<std::uint64_t>(ticks) : static_cast<std::uint64_t>(ticks);
    const auto days = static_cast<std::int64_t>(t / kTicksPerDay);
    const auto rest = static_cast<std::int64_t>(t % kTicksPerDay);
    std::u16string s = negative ? u"-" : u"";
    if (longGeneral || days != 0) s += formatInteger(days) + (general ? u":" : u".");
    s += general && !longGeneral ? formatInteger(rest / kTicksPerHour)
                                 : padded(rest / kTicksPerHour, 2);
    s += u":" + padded(rest / kTicksPerMinute % 60, 2) + u":" +
         padded(rest / kTicksPerSecond % 60, 2);
    const std::int64_t frac = rest % kTicksPerSecond;
    if (longGeneral) return s + u"." + padded(frac, 7);
    // Whole seconds end here without a decimal point; the long form above shows its seven digits
    // even then.
    if (frac == 0) return s;
    return s + u"." + (general ? fraction(rest, 7, true) : padded(frac, 7));
}

// Works on the magnitude and writes no sign. Unlike customDate it rejects unknown characters, so
// separators must be quoted or escaped: one day and two hours under d\.hh give "1.02".
std::u16string customSpan(std::int64_t ticks, std::u16string_view f) {
    const std::uint64_t t =
        ticks < 0 ? 0 - static_cast<std::uint64_t>(ticks) : static_cast<std::uint64_t>(ticks);
    const auto a = static_cast<std::int64_t>(t);
    std::u16string out;
    for (std::size_t i = 0; i < f.size(); ++i) {
        const char16_t c = f[i];
        const std::size_t n = runLength(f, i);
        if (c == u'\'' || c == u'"') {
            i = quoted(f, i, out);
            continue;
        }
        if (c == u'\\') {
            if (++i >= f.size()) throwError(ErrorKind::Format, core::msg::kBadFormat);
            out += f[i];
            continue;
        }
        if (c == u'%') continue;
        switch (c) {
            case u'd':
                // Days are the whole count and are never wrapped; the fields below show only what
                // is left over from the next larger unit.
                out += padded(a / kTicksPerDay, static_cast<int>(n));
                break;
            case u'h':
                out += padded(a / kTicksPerHour % 24, static_cast<int>(n));
                break;
            case u'm':
                out += padded(a / kTicksPerMinute % 60, static_cast<int>(n));
                break;
            case u's':
                out += padded(a / kTicksPerSecond % 60, static_cast<int>(n));
                break;
            case u'f':
            case u'F':
                if (n > 7) throwError(ErrorKind::Format, core::msg::kBadFormat);
                out += fraction(a, n, c == u'F');
                break;
            default:
                throwError(ErrorKind::Format, core::msg::kBadFormat);
        }
        // Skips the rest of the run, less the one step the loop makes.
        i += n - 1;
    }
    return out;
}

}  // namespace

std::u16string formatSpan(std::int64_t ticks, std::u16string_view format) {
    // "c", "t" and "T" are the same constant form, but "g" and "G" differ, so case matters here.
    if (format.empty() || format == u"c" || format == u"t" || format == u"T")
        return constantSpan(ticks, false, false);
    if (format == u"g") return constantSpan(ticks, true, false);
    if (format == u"G") return constantSpan(ticks, true, true);
    return customSpan(ticks, format);
}

// ---- Parsing ------------------------------------------------------------------------------

namespace {

// A cursor over text with the small steps both parsers need.
class Scanner {
public:
    // Views the text without copying it, so the text must outlive the scanner. Copying a Scanner
    // saves its position, which parseDate uses to go back.
    explicit Scanner(std::u16string_view text) : t_(text) {}

    bool atEnd() const noexcept { return i_ >= t_.size(); }
    char16_t peek() const noexcept { return atEnd() ? 0 : t_[i_]; }
    bool take(char16_t c) {
        if (peek() != c) return false;
        ++i_;
        return true;
    }
    void blanks() {
        while (peek() == u' ' || peek() == u'\t') ++i_;
    }
    // Up to `maxDigits` digits; false when there are none.
    bool number(std::int64_t& out, std::size_t maxDigits, std::size_t* count = nullptr) {
        std::size_t n = 0;
        out = 0;
        // Stops at maxDigits even when more digits follow; the surplus stays in the text for the
        // caller's next step to reject. The callers' small limits also keep out from overflowing.
        while (n < maxDigits && peek() >= u'0' && peek() <= u'9') {
            out = out * 10 + (t_[i_++] - u'0');
            ++n;
        }
        if (count) *count = n;
        return n > 0;
    }
    // Compares exactly, case included, and moves only on a match.
    bool takeWord(std::u16string_view w) {
        if (t_.substr(i_, w.size()) != w) return false;
        i_ += w.size();
        return true;
    }

private:
    std::u16string_view t_;
    std::size_t i_ = 0;
};

[[noreturn]] void badDate() {
    throwError(ErrorKind::Format, core::msg::kBadDate);
}

[[noreturn]] void spanOverflow() {
    throwError(ErrorKind::Overflow, core::msg::kSpanComponentOverflow);
}

// "yyyy-M-d", "yyyy/M/d" or "M/d/yyyy"; false when the text starts no date.
bool scanDate(Scanner& s, CivilDate& d) {
    std::int64_t a = 0, b = 0, c = 0;
    std::size_t digits = 0;
    if (!s.number(a, 4, &digits)) return false;
    char16_t sep = s.peek();
    // A short number followed by a colon is the hour of a time without a date, as in "12:30". The
    // digits are already consumed by then, so the caller must rewind. Anything else, or a
    // four-digit start, is an error.
    if (sep != u'-' && sep != u'/') {
        if (digits == 4 || s.peek() != u':') badDate();
        return false;
    }
    s.take(sep);
    // The second separator must equal the first, so "2024-3/5" fails.
    if (!s.number(b, 2) || !s.take(sep) || !s.number(c, 4)) badDate();
    // Four leading digits mean year first: "2024-3-5" and "3/5/2024" are the same day. Ranges are
    // left to parseDate.
    d = digits == 4 ? CivilDate{static_cast<int>(a), static_cast<int>(b), static_cast<int>(c)}
                    : CivilDate{static_cast<int>(c), static_cast<int>(a), static_cast<int>(b)};
    return true;
}

std::int64_t scanFraction(Scanner& s) {
    std::int64_t f = 0;
    std::size_t n = 0;
    // Scales what was read to seven digits: ".5" reads 5 with n = 1, and six multiplications make
    // it 5000000 ticks.
    if (!s.number(f, 7, &n)) badDate();
    while (n++ < 7) f *= 10;
    return f;
}

std::int64_t scanTime(Scanner& s) {
    std::int64_t h = 0, m = 0, sec = 0, frac = 0;
    if (!s.number(h, 2) || !s.take(u':') || !s.number(m, 2)) badDate();
    if (s.take(u':')) {
        if (!s.number(sec, 2)) badDate();
        if (s.take(u'.')) frac = scanFraction(s);
    }
    s.blanks();
    if (s.takeWord(u"PM") || s.takeWord(u"pm")) {
        // 12 PM stays 12 and 12 AM becomes 0; an hour already past 12 is left alone.
        if (h < 12) h += 12;
    } else if (s.takeWord(u"AM") || s.takeWord(u"am")) {
        if (h == 12) h = 0;
    }
    // Checked after the AM/PM step and before timeToTicks, so a bad time is reported as a format
    // error rather than an argument out of range.
    if (h > 23 || m > 59 || sec > 59) badDate();
    return timeToTicks(static_cast<int>(h), static_cast<int>(m), static_cast<int>(sec)) + frac;
}

}  // namespace

// today supplies the date when the text holds only a time; a date in the text replaces it, and a
// missing time adds nothing.
ParsedDate parseDate(std::u16string_view text, std::int64_t today) {
    Scanner s(text);
    s.blanks();
    if (s.atEnd()) badDate();
    CivilDate date{};
    std::int64_t ticks = today;
    const Scanner atStart = s;
    if (scanDate(s, date)) {
        // daysInMonth comes last because it throws a different error for a month or year out of
        // range.
        if (date.month < 1 || date.month > 12 || date.day < 1 || date.year < 1 ||
            date.year > 9999 || date.day > daysInMonth(date.year, date.month))
            badDate();
        ticks = dateToTicks(date.year, date.month, date.day);
        // Either a single T or any blanks may stand between date and time.
        if (!s.take(u'T')) s.blanks();
    } else {
        // scanDate may have consumed the hour, so scanning starts over after the leading blanks.
        s = atStart;
    }
    if (!s.atEnd() && s.peek() != u'Z') ticks += scanTime(s);
    // Only reported in the result; the ticks are returned as written, without any shift.
    const bool utc = s.take(u'Z');
    s.blanks();
    if (!s.atEnd()) badDate();
    return {ticks, utc};
}

// Reads "[-][d.]h:m[:s[.fraction]]" or a plain number of days. The first number is kept apart
// until the next character tells whether it is days or hours.
std::int64_t parseSpan(std::u16string_view text) {
    Scanner s(text);
    s.blanks();
    const bool negative = s.take(u'-');
    std::int64_t first = 0;
    // Eight digits are enough for the largest day count allowed below.
    if (!s.number(first, 8)) throwError(ErrorKind::Format, core::msg::kBadSpan);
    std::int64_t days = 0, h = 0, m = 0, sec = 0, frac = 0;
    if (s.take(u'.')) {
        days = first;
        if (!s.number(h, 2)) throwError(ErrorKind::Format, core::msg::kBadSpan);
    } else {
        h = first;
    }
    if (s.take(u':')) {
        if (!s.number(m, 2)) throwError(ErrorKind::Format, core::msg::kBadSpan);
        if (s.take(u':')) {
            if (!s.number(sec, 2)) throwError(ErrorKind::Format, core::msg::kBadSpan);
            if (s.take(u'.')) {
                std::size_t n = 0;
                if (!s.number(frac, 7, &n)) throwError(ErrorKind::Format, core::msg::kBadSpan);
                while (n++ < 7) frac *= 10;
            }
        }
    } else if (days == 0) {
        days = h;  // a number alone counts days
        h = 0;
    } else {
        throwError(ErrorKind::Format, core::msg::kBadSpan);
    }
    s.blanks();
    if (!s.atEnd()) throwError(ErrorKind::Format, core::msg::kBadSpan);
    // These are well-formed texts with a part too large, so they raise an overflow: "24:00" fails
    // here, while "24" alone is 24 days.
    if (h > 23 || m > 59 || sec > 59 || days > 10675199) spanOverflow();
    // Within those limits the magnitude fits 64 unsigned bits; the span must
    // fit a tick count, which reaches one tick further below zero than above.
    const auto ticksOf = [](std::int64_t n, std::int64_t unit) {
        return static_cast<std::uint64_t>(n) * static_cast<std::uint64_t>(unit);
    };
    const std::uint64_t t = ticksOf(days, kTicksPerDay) + ticksOf(h, kTicksPerHour) +
                            ticksOf(m, kTicksPerMinute) + ticksOf(sec, kTicksPerSecond) +
                            static_cast<std::uint64_t>(frac);
    if (t > std::uint64_t{INT64_MAX} + (negative ? 1u : 0u)) spanOverflow();
    // Negating while still unsigned lets a magnitude of 2^63 become the lowest tick count;
    // negating a signed value could not represent it.
    return static_cast<std::int64_t>(negative ? 0 - t : t);
}

}  // namespace zoka::dates
