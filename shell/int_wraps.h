#pragma once
// 32-bit integer arithmetic as the scripts' platform does it unchecked:
// sums and products wrap, shift counts keep their lowest five bits, and a
// floating value that does not fit an int converts to the x86-64 answer.
// Everything is computed on unsigned or wider types, so no step is
// undefined in C++ and the sanitizers stay quiet.

#include <cstdint>
#include <limits>

namespace zoka::wraps {

constexpr std::int32_t add(std::int32_t a, std::int32_t b) noexcept {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

constexpr std::int32_t sub(std::int32_t a, std::int32_t b) noexcept {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

constexpr std::int32_t mul(std::int32_t a, std::int32_t b) noexcept {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

// The count's lowest five bits, as the platform masks an int shift (a count
// of 33 shifts by 1, -1 by 31).
constexpr unsigned shiftCount(std::int32_t count) noexcept {
    return static_cast<unsigned>(count) & 31u;
}

constexpr std::uint32_t shiftLeft(std::uint32_t v, std::int32_t count) noexcept {
    return v << shiftCount(count);
}
constexpr std::int32_t shiftLeft(std::int32_t v, std::int32_t count) noexcept {
    return static_cast<std::int32_t>(shiftLeft(static_cast<std::uint32_t>(v), count));
}
// Unsigned: zeros come in.
constexpr std::uint32_t shiftRight(std::uint32_t v, std::int32_t count) noexcept {
    return v >> shiftCount(count);
}
// Signed: the sign bit is copied in.
constexpr std::int32_t shiftRight(std::int32_t v, std::int32_t count) noexcept {
    const std::uint32_t u = static_cast<std::uint32_t>(v) >> shiftCount(count);
    const std::uint32_t fill = v < 0 ? ~(~0u >> shiftCount(count)) : 0u;
    return static_cast<std::int32_t>(u | fill);
}

// (int)value: truncation toward zero; NaN and values outside the int range
// give int.MinValue, the x86-64 conversion's "indefinite" answer, which is
// what the platform gives there.
constexpr std::int32_t truncateToInt32(double value) noexcept {
    if (!(value > -2147483649.0 && value < 2147483648.0))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

}  // namespace zoka::wraps
