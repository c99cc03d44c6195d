#pragma once
// System.TimeSpan: a signed interval in ticks of 100 ns, a value type.
// Intervals made from floating values are rounded to whole milliseconds, as
// the platform's FromSeconds and kin do.

#include <cstdint>

#include "core/composite_format.h"
#include "core/host_type.h"

namespace zoka {

class TimeSpan final : public Object, public Formattable {
    ZOKA_HOST_CLASS(TimeSpan)

public:
    explicit TimeSpan(std::int64_t ticks = 0) noexcept : ticks_(ticks) {}
    static Ref<TimeSpan> make(std::int64_t ticks) { return zoka::make<TimeSpan>(ticks); }
    // `value` units of `millisecondsPerUnit` each, rounded to milliseconds.
    static Ref<TimeSpan> interval(double value, double millisecondsPerUnit);

    std::int64_t ticks() const noexcept { return ticks_; }

    Ref<String> toString() const override;
    bool equals(const Object& other) const override;
    std::size_t hashCode() const override;
    std::u16string formatted(std::u16string_view format) const override;

private:
    std::int64_t ticks_;
};

}  // namespace zoka
