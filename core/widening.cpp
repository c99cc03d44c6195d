/*
 * Answers whether one numeric kind converts implicitly to another, and carries out that conversion
 * on a Var. widens() tests one bit in a table built at compile time, with a row per source kind.
 * widen() does no check of its own: it relies on the caller having asked widens() first, and picks
 * the signed or unsigned reading of the value by its source kind.
 */
#include "core/widening.h"

#include <array>

namespace zoka {
namespace {

// The mask is 32 bits wide, so a kind's number must stay below 32.
constexpr std::uint32_t bit(Kind k) {
    return 1u << static_cast<int>(k);
}

constexpr std::uint32_t kToFloats = bit(Kind::Single) | bit(Kind::Double) | bit(Kind::Decimal);

// Row: source kind; bits: the kinds it widens to.
constexpr std::array<std::uint32_t, kKindCount> kWidenings = [] {
    std::array<std::uint32_t, kKindCount> t{};
    t[static_cast<int>(Kind::SByte)] =
        bit(Kind::Int16) | bit(Kind::Int32) | bit(Kind::Int64) | kToFloats;
    t[static_cast<int>(Kind::Byte)] = bit(Kind::Int16) | bit(Kind::UInt16) | bit(Kind::Int32) |
                                      bit(Kind::UInt32) | bit(Kind::Int64) | bit(Kind::UInt64) |
                                      kToFloats;
    t[static_cast<int>(Kind::Int16)] = bit(Kind::Int32) | bit(Kind::Int64) | kToFloats;
    t[static_cast<int>(Kind::UInt16)] =
        bit(Kind::Int32) | bit(Kind::UInt32) | bit(Kind::Int64) | bit(Kind::UInt64) | kToFloats;
    t[static_cast<int>(Kind::Int32)] = bit(Kind::Int64) | kToFloats;
    t[static_cast<int>(Kind::UInt32)] = bit(Kind::Int64) | bit(Kind::UInt64) | kToFloats;
    t[static_cast<int>(Kind::Int64)] = kToFloats;
    t[static_cast<int>(Kind::UInt64)] = kToFloats;
    t[static_cast<int>(Kind::Char)] = bit(Kind::UInt16) | bit(Kind::Int32) | bit(Kind::UInt32) |
                                      bit(Kind::Int64) | bit(Kind::UInt64) | kToFloats;
    // Single widens to Double but not to Decimal. Kinds given no row here, Double and Decimal
    // among them, keep a zero mask and widen to nothing but themselves.
    t[static_cast<int>(Kind::Single)] = bit(Kind::Double);
    return t;
}();

}  // namespace

bool widens(Kind from, Kind to) noexcept {
    if (from == to) return from != Kind::None && from != Kind::Object && from != Kind::Enum;
    return kWidenings[static_cast<int>(from)] & bit(to);
}

Var widen(const Var& v, Kind to) noexcept {
    // The same kind is a widening too; reading it through the integer paths would
    // reinterpret a float's bits.
    if (v.kind() == to) return v;
    // The source's signedness decides which reading is used: an Int32 of -1 must reach Double as
    // -1.0, which an unsigned reading could never give.
    const bool isSigned = isSignedKind(v.kind());
    const std::int64_t s = v.asSigned();
    const std::uint64_t u = v.asUnsigned();
    switch (to) {
        case Kind::Int16:
            return Var(static_cast<std::int16_t>(s));
        case Kind::UInt16:
            return Var(static_cast<std::uint16_t>(u));
        case Kind::Int32:
            return Var(static_cast<std::int32_t>(isSigned ? s : static_cast<std::int64_t>(u)));
        case Kind::UInt32:
            return Var(static_cast<std::uint32_t>(u));
        case Kind::Int64:
            return Var(isSigned ? s : static_cast<std::int64_t>(u));
        case Kind::UInt64:
            return Var(u);
        case Kind::Single:
            return Var(isSigned ? static_cast<float>(s) : static_cast<float>(u));
        case Kind::Double:
            if (v.kind() == Kind::Single) return Var(static_cast<double>(v.asSingle()));
            return Var(isSigned ? static_cast<double>(s) : static_cast<double>(u));
        case Kind::Decimal:
            return Var(isSigned ? Decimal::fromInt64(s) : Decimal::fromUInt64(u));
        // No row of the table leads here, since each target kind it names has a case above.
        default:
            return v;
    }
}

}  // namespace zoka
