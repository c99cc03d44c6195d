#include "core/decimal.h"

namespace zoka {

Decimal Decimal::fromUInt64(std::uint64_t v) noexcept {
    Decimal d;
    d.lo = static_cast<std::uint32_t>(v);
    d.mid = static_cast<std::uint32_t>(v >> 32);
    return d;
}

Decimal Decimal::fromInt64(std::int64_t v) noexcept {
    const std::uint64_t magnitude = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    Decimal d = fromUInt64(magnitude);
    if (v < 0) d.flags = 0x80000000u;
    return d;
}

}  // namespace zoka
