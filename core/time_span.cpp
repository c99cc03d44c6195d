#include "core/time_span.h"

#include <cmath>
#include <limits>

#include "core/binder.h"
#include "core/culture_info.h"
#include "core/date_format.h"
#include "core/detail/tick_order.h"
#include "core/messages.h"
#include "core/text_compare.h"

namespace zoka {
namespace {

using namespace dates;

constexpr std::int64_t kMaxMilliseconds =
    std::numeric_limits<std::int64_t>::max() / kTicksPerMillisecond;

using Span = Ref<TimeSpan>;

std::int64_t checkedSum(std::int64_t a, std::int64_t b) {
    std::int64_t r = 0;
    if (__builtin_add_overflow(a, b, &r)) throwError(ErrorKind::Overflow, core::msg::kTooLong);
    return r;
}

Span negate(const TimeSpan& t) {
    if (t.ticks() == std::numeric_limits<std::int64_t>::min())
        throwError(ErrorKind::Overflow, core::msg::kNegateMinimum);
    return TimeSpan::make(-t.ticks());
}

Span duration(const TimeSpan& t) {
    if (t.ticks() == std::numeric_limits<std::int64_t>::min())
        throwError(ErrorKind::Overflow, core::msg::kDurationOfMinimum);
    return TimeSpan::make(t.ticks() < 0 ? -t.ticks() : t.ticks());
}

Span fromParts(std::int64_t days, std::int64_t hours, std::int64_t minutes, std::int64_t seconds,
               std::int64_t milliseconds) {
    const std::int64_t ms =
        (days * 86400 + hours * 3600 + minutes * 60 + seconds) * 1000 + milliseconds;
    if (ms > kMaxMilliseconds || ms < -kMaxMilliseconds)
        throwError(ErrorKind::ArgumentOutOfRange, core::msg::kTooLong);
    return TimeSpan::make(ms * kTicksPerMillisecond);
}

std::int32_t compareToObject(const TimeSpan& a, const Var& other) {
    if (other.isNone()) return 1;
    const auto* b = other.as<TimeSpan>();
    if (!b) throwError(ErrorKind::Argument, core::msg::kNotATimeSpan);
    return compareTicks(a, *b);
}

double total(const TimeSpan& t, double unitsPerTick) {
    return static_cast<double>(t.ticks()) * unitsPerTick;
}

void bindParts(TypeBuilder<TimeSpan>& b) {
    b.property(u"Ticks", &TimeSpan::ticks)
        .property(
            u"Days",
            [](const TimeSpan& t) { return static_cast<std::int32_t>(t.ticks() / kTicksPerDay); })
        .property(u"Hours",
                  [](const TimeSpan& t) {
                      return static_cast<std::int32_t>(t.ticks() / kTicksPerHour % 24);
                  })
        .property(u"Minutes",
                  [](const TimeSpan& t) {
                      return static_cast<std::int32_t>(t.ticks() / kTicksPerMinute % 60);
                  })
        .property(u"Seconds",
                  [](const TimeSpan& t) {
                      return static_cast<std::int32_t>(t.ticks() / kTicksPerSecond % 60);
                  })
        .property(u"Milliseconds",
                  [](const TimeSpan& t) {
                      return static_cast<std::int32_t>(t.ticks() / kTicksPerMillisecond % 1000);
                  })
        .property(
            u"TotalDays",
            [](const TimeSpan& t) { return total(t, 1.0 / static_cast<double>(kTicksPerDay)); })
        .property(
            u"TotalHours",
            [](const TimeSpan& t) { return total(t, 1.0 / static_cast<double>(kTicksPerHour)); })
        .property(
            u"TotalMinutes",
            [](const TimeSpan& t) { return total(t, 1.0 / static_cast<double>(kTicksPerMinute)); })
        .property(
            u"TotalSeconds",
            [](const TimeSpan& t) { return total(t, 1.0 / static_cast<double>(kTicksPerSecond)); })
        .property(u"TotalMilliseconds", [](const TimeSpan& t) {
            const double ms = total(t, 1.0 / static_cast<double>(kTicksPerMillisecond));
            const auto limit = static_cast<double>(kMaxMilliseconds);
            return ms > limit ? limit : (ms < -limit ? -limit : ms);
        });
}

void bindFactories(TypeBuilder<TimeSpan>& b) {
    static const Span zero = TimeSpan::make(0);
    static const Span maxValue = TimeSpan::make(std::numeric_limits<std::int64_t>::max());
    static const Span minValue = TimeSpan::make(std::numeric_limits<std::int64_t>::min());
    static const std::int64_t perDay = kTicksPerDay, perHour = kTicksPerHour,
                              perMinute = kTicksPerMinute, perSecond = kTicksPerSecond,
                              perMillisecond = kTicksPerMillisecond;
    b.staticField(u"Zero", &zero)
        .staticField(u"MaxValue", &maxValue)
        .staticField(u"MinValue", &minValue)
        .staticField(u"TicksPerDay", &perDay)
        .staticField(u"TicksPerHour", &perHour)
        .staticField(u"TicksPerMinute", &perMinute)
        .staticField(u"TicksPerSecond", &perSecond)
        .staticField(u"TicksPerMillisecond", &perMillisecond)
        .staticMethod(u"FromDays", [](double v) { return TimeSpan::interval(v, 86400000.0); })
        .arg(u"value")
        .staticMethod(u"FromHours", [](double v) { return TimeSpan::interval(v, 3600000.0); })
        .arg(u"value")
        .staticMethod(u"FromMinutes", [](double v) { return TimeSpan::interval(v, 60000.0); })
        .arg(u"value")
        .staticMethod(u"FromSeconds", [](double v) { return TimeSpan::interval(v, 1000.0); })
        .arg(u"value")
        .staticMethod(u"FromMilliseconds", [](double v) { return TimeSpan::interval(v, 1.0); })
        .arg(u"value")
        .staticMethod(u"FromTicks", [](std::int64_t v) { return TimeSpan::make(v); })
        .arg(u"value")
        .staticMethod(u"Parse",
                      [](Ref<String> s) {
                          if (!s) throwArgumentError(ErrorKind::ArgumentNull, {}, u"input");
                          return TimeSpan::make(parseSpan(s->view()));
                      })
        .arg(u"s")
        .staticMethod(u"Compare", &compareTicks<TimeSpan>)
        .args(u"t1", u"t2");
}

void bindOperators(TypeBuilder<TimeSpan>& b) {
    auto add = [](const TimeSpan& a, const TimeSpan& c) {
        return TimeSpan::make(checkedSum(a.ticks(), c.ticks()));
    };
    auto subtract = [](const TimeSpan& a, const TimeSpan& c) {
        std::int64_t r = 0;
        if (__builtin_sub_overflow(a.ticks(), c.ticks(), &r))
            throwError(ErrorKind::Overflow, core::msg::kTooLong);
        return TimeSpan::make(r);
    };
    b.method(u"Add", add)
        .arg(u"ts")
        .method(u"Subtract", subtract)
        .arg(u"ts")
        .method(u"Negate", &negate)
        .method(u"Duration", &duration)
        .method(u"CompareTo", &compareTicks<TimeSpan>)
        .arg(u"value")
        .params({&TimeSpan::staticType()})
        .method(u"CompareTo", &compareToObject)
        .arg(u"value")
        .method(u"Equals",
                [](const TimeSpan& a, const TimeSpan& c) { return a.ticks() == c.ticks(); })
        .arg(u"obj")
        .method(u"ToString", [](const TimeSpan& t) { return t.toString(); })
        .method(u"ToString",
                [](const TimeSpan& t, Ref<String> f) { return t.formatted(textOf(f)); })
        .arg(u"format")
        .staticMethod(u"op_Addition", add)
        .args(u"t1", u"t2")
        .staticMethod(u"op_Subtraction", subtract)
        .args(u"t1", u"t2")
        .staticMethod(u"op_UnaryNegation", &negate)
        .arg(u"t");
    bindTickOperators(b, u"t1", u"t2");
}

void bindTimeSpan(TypeBuilder<TimeSpan>& b) {
    b.ctor<>()
        .ctor([](std::int64_t ticks) { return TimeSpan::make(ticks); })
        .arg(u"ticks")
        .ctor(
            [](std::int32_t h, std::int32_t m, std::int32_t s) { return fromParts(0, h, m, s, 0); })
        .args(u"hours", u"minutes", u"seconds")
        .ctor([](std::int32_t d, std::int32_t h, std::int32_t m, std::int32_t s) {
            return fromParts(d, h, m, s, 0);
        })
        .args(u"days", u"hours", u"minutes", u"seconds")
        .ctor(&fromParts)
        .args(u"days", u"hours", u"minutes", u"seconds", u"milliseconds")
        .params({types::scalar(Kind::Int32), types::scalar(Kind::Int32), types::scalar(Kind::Int32),
                 types::scalar(Kind::Int32), types::scalar(Kind::Int32)});
    bindParts(b);
    bindFactories(b);
    bindOperators(b);
}

}  // namespace

Ref<TimeSpan> TimeSpan::interval(double value, double millisecondsPerUnit) {
    if (std::isnan(value)) throwError(ErrorKind::Argument, core::msg::kSpanNaN);
    const double millis = value * millisecondsPerUnit + (value >= 0 ? 0.5 : -0.5);
    if (millis > static_cast<double>(kMaxMilliseconds) ||
        millis < -static_cast<double>(kMaxMilliseconds))
        throwError(ErrorKind::Overflow, core::msg::kTooLong);
    return make(static_cast<std::int64_t>(millis) * kTicksPerMillisecond);
}

Ref<String> TimeSpan::toString() const {
    return String::make(formatSpan(ticks_, {}));
}

std::u16string TimeSpan::formatted(std::u16string_view format) const {
    return formatSpan(ticks_, format);
}

bool TimeSpan::equals(const Object& other) const {
    const auto* o = dynamic_cast<const TimeSpan*>(&other);
    return o && o->ticks_ == ticks_;
}

std::size_t TimeSpan::hashCode() const {
    return std::hash<std::int64_t>{}(ticks_);
}

const HostType& TimeSpan::staticType() {
    static const HostType type =
        describe<TimeSpan>(u"System", u"TimeSpan", &bindTimeSpan, TypeFlags::ValueType);
    return type;
}

}  // namespace zoka
