/*
 * Implements the moment value behind the host's System.DateTime and registers it, with DayOfWeek,
 * for lookup by name. Arithmetic works on one tick count: floating amounts become whole
 * milliseconds, calendar moves go through year, month and day, and results are built by make,
 * which enforces the range. Text goes out through formatDate and comes in through parseDate, with
 * the zone offset added or removed here. The kind travels with the ticks but takes no part in
 * comparison, equality or hashing. The bind functions all extend one type builder, and the type
 * descriptions are local statics built on first use.
 */
#include "core/date_time.h"

#include <algorithm>
#include <cmath>

#include "core/binder.h"
#include "core/culture_info.h"
#include "core/detail/tick_order.h"
#include "core/messages.h"
#include "core/time_span.h"
#include "core/time_zone.h"

namespace zoka {
namespace {

using namespace dates;
using Moment = Ref<DateTime>;

// The offset used for the "K" and "z" parts of a moment's text.
std::int64_t offsetOf(const DateTime& d) {
    // An Unspecified moment is treated as local here, so only Utc gets a zero offset.
    return d.kind() == DateKind::Utc ? 0 : localOffsetFor(d.ticks());
}

// AddDays and kin: the amount in milliseconds, rounded, then added.
Moment addScaled(const DateTime& d, double value, double millisecondsPerUnit) {
    // Adding half a unit with the value's own sign makes the truncating cast below round halves
    // away from zero: 1.5 ms becomes 2.0 and gives 2 ms, -1.5 becomes -2.0 and gives -2 ms.
    const double millis = value * millisecondsPerUnit + (value >= 0 ? 0.5 : -0.5);
    const double limit = static_cast<double>(kMaxTicks / kTicksPerMillisecond);
    // This must come before the cast, since converting a NaN or an oversized double to an integer
    // is undefined. NaN needs its own test because it fails both comparisons. The limit also keeps
    // the later multiplication by 10,000 within 64 bits.
    if (std::isnan(millis) || millis <= -limit || millis >= limit)
        throwArgumentError(ErrorKind::ArgumentOutOfRange, core::msg::kAddOutOfRange, u"value");
    return d.addTicks(static_cast<std::int64_t>(millis) * kTicksPerMillisecond);
}

// Serves the six-part constructor too, which passes 0 for the milliseconds. The result has the
// Unspecified kind.
Moment fromParts(std::int32_t y, std::int32_t mo, std::int32_t d, std::int32_t h, std::int32_t mi,
                 std::int32_t s, std::int32_t ms) {
    // Neither helper below sees the milliseconds, so without this test 1000 would silently roll
    // into the next second. It runs first, so a bad millisecond is reported ahead of a bad date or
    // time.
    if (ms < 0 || ms >= 1000)
        throwArgumentError(ErrorKind::ArgumentOutOfRange, core::msg::kMillisecondRange,
                           u"millisecond");
    return DateTime::make(dateToTicks(y, mo, d) + timeToTicks(h, mi, s) +
                          ms * kTicksPerMillisecond);
}

// A null sorts before every moment, hence 1; a value of another type is an argument error rather
// than an ordering.
std::int32_t compareToObject(const DateTime& a, const Var& other) {
    if (other.isNone()) return 1;
    const auto* b = other.as<DateTime>();
    if (!b) throwError(ErrorKind::Argument, core::msg::kNotADateTime);
    return compareTicks(a, *b);
}

// Text without a "Z" gives an Unspecified moment, not a local one.
Moment parse(Ref<String> s) {
    if (!s) throwArgumentError(ErrorKind::ArgumentNull, {}, u"s");
    const std::int64_t localNow = utcNowTicks() + localOffsetAt(utcNowTicks());
    // Taking off the remainder of a day leaves local midnight, the date on which a text holding
    // only a time is placed.
    const ParsedDate p = parseDate(s->view(), localNow - localNow % kTicksPerDay);
    // A universal text reads as the local time of that moment, as on the platform.
    if (p.utc) return DateTime::make(p.ticks + localOffsetAt(p.ticks), DateKind::Local);
    // Unlike toLocalTime, which clamps, both returns let make raise the range error.
    return DateTime::make(p.ticks);
}

Moment subtractSpan(const DateTime& d, const TimeSpan& t) {
    // The smallest 64-bit value has no positive counterpart, so negating it below would overflow.
    if (t.ticks() == INT64_MIN)
        throwArgumentError(ErrorKind::ArgumentOutOfRange, core::msg::kUnrepresentable, u"value");
    return d.addTicks(-t.ticks());
}

Ref<TimeSpan> difference(const DateTime& a, const DateTime& b) {
    // Both operands lie between 0 and kMaxTicks, so the difference cannot overflow. Kinds are
    // ignored: a local and a universal moment are subtracted as plain ticks, with no zone
    // conversion.
    return TimeSpan::make(a.ticks() - b.ticks());
}

Moment addSpan(const DateTime& d, const TimeSpan& t) {
    return d.addTicks(t.ticks());
}

Ref<String> formatIn(const DateTime& d, std::u16string_view f) {
    return String::make(d.formatted(f));
}

void bindParts(TypeBuilder<DateTime>& b) {
    b.property(u"Ticks", &DateTime::ticks)
        .property(u"Year", [](const DateTime& d) { return civilOf(d.ticks()).year; })
        .property(u"Month", [](const DateTime& d) { return civilOf(d.ticks()).month; })
        .property(u"Day", [](const DateTime& d) { return civilOf(d.ticks()).day; })
        .property(u"Hour",
                  [](const DateTime& d) {
                      // The division counts whole hours since the first day and the remainder
                      // drops full days: 25 hours of ticks give 25 % 24 = 1. The next three
                      // properties follow the same pattern.
                      return static_cast<std::int32_t>(d.ticks() / kTicksPerHour % 24);
                  })
        .property(u"Minute",
                  [](const DateTime& d) {
                      return static_cast<std::int32_t>(d.ticks() / kTicksPerMinute % 60);
                  })
        .property(u"Second",
                  [](const DateTime& d) {
                      return static_cast<std::int32_t>(d.ticks() / kTicksPerSecond % 60);
                  })
        .property(u"Millisecond",
                  [](const DateTime& d) {
                      return static_cast<std::int32_t>(d.ticks() / kTicksPerMillisecond % 1000);
                  })
        .property(u"DayOfWeek",
                  [](const DateTime& d) {
                      // Day 0, 0001-01-01, is a Monday, and Sunday is 0 in the enum, hence the 1
                      // added: (0 + 1) % 7 = 1, Monday.
                      return static_cast<DayOfWeek>((d.ticks() / kTicksPerDay + 1) % 7);
                  })
        .property(u"DayOfYear", [](const DateTime& d) { return dayOfYear(d.ticks()); })
        .property(u"Date",
                  [](const DateTime& d) {
                      // The kind is passed on explicitly, as make would otherwise fall back to
                      // Unspecified.
                      return DateTime::make(d.ticks() - d.ticks() % kTicksPerDay, d.kind());
                  })
        .property(u"TimeOfDay",
                  [](const DateTime& d) { return TimeSpan::make(d.ticks() % kTicksPerDay); });
}

void bindArithmetic(TypeBuilder<DateTime>& b) {
    b.method(u"Add", &addSpan)
        .arg(u"value")
        .method(u"AddTicks", &DateTime::addTicks)
        .arg(u"value")
        .method(u"AddMilliseconds",
                [](const DateTime& d, double v) { return addScaled(d, v, 1.0); })
        .arg(u"value")
        .method(u"AddSeconds", [](const DateTime& d, double v) { return addScaled(d, v, 1000.0); })
        .arg(u"value")
        .method(u"AddMinutes", [](const DateTime& d, double v) { return addScaled(d, v, 60000.0); })
        .arg(u"value")
        .method(u"AddHours", [](const DateTime& d, double v) { return addScaled(d, v, 3600000.0); })
        .arg(u"value")
        .method(u"AddDays", [](const DateTime& d, double v) { return addScaled(d, v, 86400000.0); })
        .arg(u"value")
        .method(u"AddMonths", &DateTime::addMonths)
        .arg(u"months")
        .method(u"AddYears",
                [](const DateTime& d, std::int32_t years) {
                    // Ten thousand years are 120,000 months, exactly the bound addMonths accepts,
                    // so a too large count is reported here in terms of years.
                    if (years < -10000 || years > 10000)
                        throwArgumentError(ErrorKind::ArgumentOutOfRange,
                                           core::msg::kYearsToAddRange, u"years");
                    // Going through months brings the day clamping along: 2024-02-29 plus one year
                    // is 2025-02-28.
                    return d.addMonths(years * 12);
                })
        .arg(u"value")
        .method(u"Subtract", &difference)
        .arg(u"value")
        .method(u"Subtract", &subtractSpan)
        .arg(u"value")
        .staticMethod(u"op_Addition", &addSpan)
        .args(u"d", u"t")
        .staticMethod(u"op_Subtraction", &difference)
        .args(u"d1", u"d2")
        .staticMethod(u"op_Subtraction", &subtractSpan)
        .args(u"d", u"t");
}

void bindComparisons(TypeBuilder<DateTime>& b) {
    b.method(u"CompareTo", &compareTicks<DateTime>)
        .arg(u"value")
        .params({&DateTime::staticType()})
        .method(u"CompareTo", &compareToObject)
        .arg(u"value")
        .method(u"Equals",
                [](const DateTime& a, const DateTime& c) { return a.ticks() == c.ticks(); })
        .arg(u"value")
        .staticMethod(u"Compare", &compareTicks<DateTime>)
        .args(u"t1", u"t2");
    bindTickOperators(b, u"d1", u"d2");
}

// The overloads with a provider accept it and ignore it, so the culture passed by a caller never
// changes the text written or read.
void bindText(TypeBuilder<DateTime>& b) {
    const HostType* provider = &CultureInfo::formatProviderInterface();
    b.method(u"ToString", [](const DateTime& d) { return d.toString(); })
        .method(u"ToString",
                [](const DateTime& d, Ref<String> f) { return formatIn(d, textOf(f)); })
        .arg(u"format")
        .method(u"ToString",
                [](const DateTime& d, Ref<String> f, const Var&) { return formatIn(d, textOf(f)); })
        .args(u"format", u"provider")
        .params({&types::string(), provider})
        .method(u"ToShortDateString", [](const DateTime& d) { return formatIn(d, u"d"); })
        .method(u"ToLongDateString", [](const DateTime& d) { return formatIn(d, u"D"); })
        .method(u"ToShortTimeString", [](const DateTime& d) { return formatIn(d, u"t"); })
        .method(u"ToLongTimeString", [](const DateTime& d) { return formatIn(d, u"T"); })
        .method(u"ToLocalTime", &DateTime::toLocalTime)
        .method(u"ToUniversalTime", &DateTime::toUniversalTime)
        .staticMethod(u"Parse", &parse)
        .arg(u"s")
        .staticMethod(u"Parse", [](Ref<String> s, const Var&) { return parse(std::move(s)); })
        .args(u"s", u"provider")
        .params({&types::string(), provider});
}

void bindDateTime(TypeBuilder<DateTime>& b) {
    // The builder is given the addresses of these two, so they are static to outlive this call.
    static const Moment minValue = DateTime::make(0);
    static const Moment maxValue = DateTime::make(kMaxTicks);
    b.ctor<>()
        .ctor([](std::int64_t ticks) { return DateTime::make(ticks); })
        .arg(u"ticks")
        .ctor([](std::int32_t y, std::int32_t m, std::int32_t d) {
            return DateTime::make(dateToTicks(y, m, d));
        })
        .args(u"year", u"month", u"day")
        .ctor([](std::int32_t y, std::int32_t mo, std::int32_t d, std::int32_t h, std::int32_t mi,
                 std::int32_t s) { return fromParts(y, mo, d, h, mi, s, 0); })
        .args(u"year", u"month", u"day", u"hour", u"minute", u"second")
        .ctor(&fromParts)
        .args(u"year", u"month", u"day", u"hour", u"minute", u"second", u"millisecond")
        .staticField(u"MinValue", &minValue)
        .staticField(u"MaxValue", &maxValue)
        .staticProperty(u"Now", &DateTime::now)
        .staticProperty(u"UtcNow", &DateTime::utcNow)
        .staticProperty(u"Today",
                        [] {
                            // The clock is read once and both terms use that reading; two readings
                            // on either side of midnight would not give a day's start.
                            const Moment n = DateTime::now();
                            return DateTime::make(n->ticks() - n->ticks() % kTicksPerDay,
                                                  DateKind::Local);
                        })
        .staticMethod(u"DaysInMonth", &daysInMonth)
        .args(u"year", u"month")
        .staticMethod(u"IsLeapYear",
                      [](std::int32_t year) {
                          // isLeapYear is noexcept and cannot report a bad year itself, so the
                          // range is enforced before the call.
                          if (year < 1 || year > 9999)
                              throwArgumentError(ErrorKind::ArgumentOutOfRange,
                                                 core::msg::kYearRange, u"year");
                          return isLeapYear(year);
                      })
        .arg(u"year");
    bindParts(b);
    bindArithmetic(b);
    bindComparisons(b);
    bindText(b);
}

}  // namespace

// The unnamed argument only selects the overload for this enum; its value is not used.
const HostType& hostEnumType(DayOfWeek) {
    static const HostType type =
        describe<DayOfWeek>(u"System", u"DayOfWeek", [](TypeBuilder<DayOfWeek>& b) {
            b.value(u"Sunday", DayOfWeek::Sunday)
                .value(u"Monday", DayOfWeek::Monday)
                .value(u"Tuesday", DayOfWeek::Tuesday)
                .value(u"Wednesday", DayOfWeek::Wednesday)
                .value(u"Thursday", DayOfWeek::Thursday)
                .value(u"Friday", DayOfWeek::Friday)
                .value(u"Saturday", DayOfWeek::Saturday);
        });
    return type;
}

// The range check here is what lets the other methods rely on ticks between 0 and kMaxTicks. A
// default-constructed moment bypasses it but starts at 0, which is valid.
Ref<DateTime> DateTime::make(std::int64_t ticks, DateKind kind) {
    if (ticks < 0 || ticks > kMaxTicks)
        throwArgumentError(ErrorKind::ArgumentOutOfRange, core::msg::kTicksRange, u"ticks");
    // The qualification is needed: a plain make would find this static member instead of the
    // object factory.
    Ref<DateTime> d = zoka::make<DateTime>();
    d->ticks_ = ticks;
    d->kind_ = kind;
    return d;
}

Ref<DateTime> DateTime::now() {
    const std::int64_t utc = utcNowTicks();
    // The offset is looked up for the same reading it is added to, so a zone change between two
    // readings cannot mix them.
    return make(utc + localOffsetAt(utc), DateKind::Local);
}

Ref<DateTime> DateTime::utcNow() {
    return make(utcNowTicks(), DateKind::Utc);
}

Ref<DateTime> DateTime::addTicks(std::int64_t ticks) const {
    // Compares against the room left on each side instead of adding first, because the sum itself
    // could overflow. At 100 ticks, -100 passes and gives 0, while -101 is refused.
    if (ticks > kMaxTicks - ticks_ || ticks < -ticks_)
        throwArgumentError(ErrorKind::ArgumentOutOfRange, core::msg::kUnrepresentable, u"value");
    return make(ticks_ + ticks, kind_);
}

Ref<DateTime> DateTime::addMonths(std::int32_t months) const {
    // Bounding the count first also keeps the int arithmetic below from overflowing.
    if (months < -120000 || months > 120000)
        throwArgumentError(ErrorKind::ArgumentOutOfRange, core::msg::kMonthsToAddRange, u"months");
    const CivilDate c = civilOf(ticks_);
    // Months counted from January of the starting year, with January as 0; negative means an
    // earlier year.
    const int index = c.month - 1 + months;
    int year = c.year;
    int month = 0;
    if (index >= 0) {
        // November plus 3 gives index 13: month 13 % 12 + 1 = 2 and one year on, so February.
        month = index % 12 + 1;
        year += index / 12;
    } else {
        // Integer division truncates toward zero, so negative indexes need their own formulas.
        // January minus 1 gives index -1: month 12 + 0 = 12, year -12 / 12 = -1. Index -12 gives
        // month 12 - 11 = 1 and year -23 / 12 = -1.
        month = 12 + (index + 1) % 12;
        year += (index - 11) / 12;
    }
    // Tested before daysInMonth, which would raise its own error for such a year.
    if (year < 1 || year > 9999)
        throwArgumentError(ErrorKind::ArgumentOutOfRange, core::msg::kUnrepresentable, u"months");
    // A day the target month lacks becomes its last day, so January 31 plus one month is the end
    // of February, and going back a month does not restore the 31st.
    const int day = std::min(c.day, daysInMonth(year, month));
    // The time of day is carried over untouched, and so is the kind.
    return make(dateToTicks(year, month, day) + ticks_ % kTicksPerDay, kind_);
}

// An Unspecified moment is taken as universal here but as local in toUniversalTime, so converting
// one always shifts it by the zone's offset.
Ref<DateTime> DateTime::toLocalTime() const {
    // Already local, so this same object is returned, not a copy; the cast only serves to form the
    // reference.
    if (kind_ == DateKind::Local) return Ref<DateTime>(const_cast<DateTime*>(this));
    const std::int64_t t = ticks_ + localOffsetAt(ticks_);
    // Near either end of the calendar the offset can push the result out of range; it then stops
    // at the boundary instead of failing in make.
    return make(std::clamp<std::int64_t>(t, 0, kMaxTicks), DateKind::Local);
}

Ref<DateTime> DateTime::toUniversalTime() const {
    if (kind_ == DateKind::Utc) return Ref<DateTime>(const_cast<DateTime*>(this));
    // The ticks are local time here, hence localOffsetFor, whereas localOffsetAt is given
    // universal ticks.
    const std::int64_t t = ticks_ - localOffsetFor(ticks_);
    return make(std::clamp<std::int64_t>(t, 0, kMaxTicks), DateKind::Utc);
}

std::u16string DateTime::formatted(std::u16string_view format) const {
    return formatDate(ticks_, kind_, offsetOf(*this), format);
}

Ref<String> DateTime::toString() const {
    return String::make(formatted({}));
}

bool DateTime::equals(const Object& other) const {
    // An object of another type makes the cast null and compares unequal, without an error.
    const auto* o = dynamic_cast<const DateTime*>(&other);
    return o && o->ticks_ == ticks_;
}

std::size_t DateTime::hashCode() const {
    // Only the ticks are hashed, in step with equals: moments that differ just in kind are equal
    // and must share a hash.
    return std::hash<std::int64_t>{}(ticks_);
}

const HostType& DateTime::staticType() {
    static const HostType type =
        describe<DateTime>(u"System", u"DateTime", &bindDateTime, TypeFlags::ValueType);
    return type;
}

}  // namespace zoka
