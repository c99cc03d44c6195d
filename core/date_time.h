#pragma once
// System.DateTime: a moment in ticks since 0001-01-01 with its kind (local,
// universal or unspecified), a value type; and System.DayOfWeek.
//
// Now is local time and UtcNow universal time, both read from the system
// clock and zone. Adding floating amounts (AddSeconds ...) rounds to whole
// milliseconds, as the platform does. Two moments are equal when their ticks
// are, whatever their kinds.

#include <cstdint>

#include "core/composite_format.h"
#include "core/date_format.h"
#include "core/host_type.h"

namespace zoka {

enum class DayOfWeek : std::int32_t {
    Sunday,
    Monday,
    Tuesday,
    Wednesday,
    Thursday,
    Friday,
    Saturday
};
const HostType& hostEnumType(DayOfWeek);

class DateTime final : public Object, public Formattable {
    ZOKA_HOST_CLASS(DateTime)

public:
    DateTime() noexcept = default;
    // ArgumentOutOfRangeException outside 0001-01-01 .. 9999-12-31.
    static Ref<DateTime> make(std::int64_t ticks,
                              dates::DateKind kind = dates::DateKind::Unspecified);
    static Ref<DateTime> now();
    static Ref<DateTime> utcNow();

    std::int64_t ticks() const noexcept { return ticks_; }
    dates::DateKind kind() const noexcept { return kind_; }

    // The moment moved by `ticks`; the platform's error when it leaves the range.
    Ref<DateTime> addTicks(std::int64_t ticks) const;
    Ref<DateTime> addMonths(std::int32_t months) const;
    Ref<DateTime> toLocalTime() const;
    Ref<DateTime> toUniversalTime() const;

    Ref<String> toString() const override;
    bool equals(const Object& other) const override;
    std::size_t hashCode() const override;
    std::u16string formatted(std::u16string_view format) const override;

private:
    std::int64_t ticks_ = 0;
    dates::DateKind kind_ = dates::DateKind::Unspecified;
};

}  // namespace zoka
