#pragma once
// The local time zone, read from the system (TZ and the zone database), and
// System.TimeZone, through which scripts reach it.

#include <cstdint>

#include "core/host_type.h"

namespace zoka {

namespace dates {
// The local zone's offset from UTC at a universal moment, in ticks.
std::int64_t localOffsetAt(std::int64_t utcTicks);
// The offset that applies to a local wall-clock time (the later one when a
// time occurs twice, the shift forward when it does not occur).
std::int64_t localOffsetFor(std::int64_t localTicks);
// Whether daylight saving time is in force at a universal moment.
bool isDaylightAt(std::int64_t utcTicks);
// Now as universal ticks.
std::int64_t utcNowTicks();
}  // namespace dates

class TimeZone final : public Object {
    ZOKA_HOST_CLASS(TimeZone)

public:
    static const Ref<TimeZone>& current();
};

}  // namespace zoka
