#include "core/time_zone.h"

#include <chrono>
#include <ctime>

#include "core/binder.h"
#include "core/date_format.h"
#include "core/date_time.h"
#include "core/time_span.h"

namespace zoka {
namespace dates {
namespace {

// Seconds since 1970 for a moment in ticks; every moment from year 1 to
// 9999 fits a 64-bit time_t.
static_assert(sizeof(std::time_t) >= 8, "a time_t must hold every DateTime");
std::time_t unixSeconds(std::int64_t ticks) {
    return static_cast<std::time_t>((ticks - kUnixEpochTicks) / kTicksPerSecond);
}

}  // namespace

std::int64_t localOffsetAt(std::int64_t utcTicks) {
    const std::time_t t = unixSeconds(utcTicks);
    std::tm local{};
    if (!localtime_r(&t, &local)) return 0;
    return static_cast<std::int64_t>(local.tm_gmtoff) * kTicksPerSecond;
}

bool isDaylightAt(std::int64_t utcTicks) {
    const std::time_t t = unixSeconds(utcTicks);
    std::tm local{};
    return localtime_r(&t, &local) && local.tm_isdst > 0;
}

std::int64_t localOffsetFor(std::int64_t localTicks) {
    // The offset at the moment the wall-clock time would be in UTC, then
    // once more at the corrected moment, settles every case but the hour a
    // shift skips or repeats.
    const std::int64_t first = localOffsetAt(localTicks);
    return localOffsetAt(localTicks - first);
}

std::int64_t utcNowTicks() {
    using namespace std::chrono;
    const auto since = duration_cast<microseconds>(system_clock::now().time_since_epoch());
    return kUnixEpochTicks + since.count() * 10;
}

}  // namespace dates

namespace {

Ref<String> zoneName(const TimeZone&) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local) || !local.tm_zone) return String::empty();
    return String::fromUtf8(local.tm_zone);
}

bool isDaylight(const TimeZone&, const DateTime& d) {
    return dates::isDaylightAt(d.toUniversalTime()->ticks());
}

}  // namespace

const Ref<TimeZone>& TimeZone::current() {
    static const Ref<TimeZone> zone = make<TimeZone>();
    return zone;
}

const HostType& TimeZone::staticType() {
    static const HostType type =
        describe<TimeZone>(u"System", u"TimeZone", [](TypeBuilder<TimeZone>& b) {
            b.staticProperty(u"CurrentTimeZone", [] { return current(); })
                .property(u"StandardName", &zoneName)
                .property(u"DaylightName", &zoneName)
                .method(u"GetUtcOffset",
                        [](const TimeZone&, const DateTime& d) {
                            return TimeSpan::make(d.kind() == dates::DateKind::Utc
                                                      ? 0
                                                      : dates::localOffsetFor(d.ticks()));
                        })
                .arg(u"time")
                .method(u"ToLocalTime",
                        [](const TimeZone&, const DateTime& d) { return d.toLocalTime(); })
                .arg(u"time")
                .method(u"ToUniversalTime",
                        [](const TimeZone&, const DateTime& d) { return d.toUniversalTime(); })
                .arg(u"time")
                .method(u"IsDaylightSavingTime", &isDaylight)
                .arg(u"time");
        });
    return type;
}

}  // namespace zoka
