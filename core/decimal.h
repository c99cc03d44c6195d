#pragma once
// The 96-bit decimal of the platform: a 96-bit unsigned integer, a sign and a
// scale of 0..28 (value = integer / 10^scale). Arithmetic rounds and
// overflows exactly as the platform does.

#include <cstdint>

namespace zoka {

class Decimal {
public:
    constexpr Decimal() noexcept = default;
    static Decimal fromInt64(std::int64_t v) noexcept;
    static Decimal fromUInt64(std::uint64_t v) noexcept;

    // The raw representation, as the platform lays it out.
    std::uint32_t lo = 0;
    std::uint32_t mid = 0;
    std::uint32_t hi = 0;
    // Bit 31: sign; bits 16..23: scale.
    std::uint32_t flags = 0;
};

static_assert(sizeof(Decimal) == 16);

}  // namespace zoka
