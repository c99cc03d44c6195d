/*
 * Judges a single constant against an array's element type and returns a verdict, along with the
 * converted constant where there is one. fitElement tries its cases in order and the first match
 * decides, so narrowing by value is reached only once equal kinds and widening have been ruled
 * out. The judging is free of side effects: nothing is logged or stored here.
 */
#include "script/compiler/detail/element_fit.h"

#include <optional>
#include <utility>

#include "core/reflection.h"
#include "core/widening.h"

namespace zoka {
namespace {

using Verdict = ElementFit::Verdict;

template <class T>
std::optional<Var> inRange(std::int64_t n) {
    // Compares by value across signedness: -1 is out of range for uint64_t, and 300 for uint8_t,
    // so the cast below never changes the number.
    if (!std::in_range<T>(n)) return std::nullopt;
    return Var(static_cast<T>(n));
}

// Step 3: the conversions of constant expressions.
std::optional<Var> constantConversion(const Var& v, Kind to) {
    if (v.kind() == Kind::Int64)
        return to == Kind::UInt64 ? inRange<std::uint64_t>(v.asSigned()) : std::nullopt;
    // A uint or double constant gets nothing here, even when its value would fit.
    if (v.kind() != Kind::Int32) return std::nullopt;
    const std::int64_t n = v.asSigned();
    switch (to) {
        case Kind::SByte:
            return inRange<std::int8_t>(n);
        case Kind::Byte:
            return inRange<std::uint8_t>(n);
        case Kind::Int16:
            return inRange<std::int16_t>(n);
        case Kind::UInt16:
            return inRange<std::uint16_t>(n);
        case Kind::UInt32:
            return inRange<std::uint32_t>(n);
        case Kind::UInt64:
            return inRange<std::uint64_t>(n);
        default:
            return std::nullopt;
    }
}

// Step 4.
ElementFit referenceFit(const HostType& element, const Var& v) {
    const bool fits = v.isNone() ? !element.isValueType() : reflect::isInstanceOf(element, v);
    return {fits ? Verdict::Keep : Verdict::Refuse, {}};
}

}  // namespace

ElementFit fitElement(const HostType& element, const Var& v) {
    // Only the literal 0 converts to an enumeration; the array's check decides.
    if (element.isEnum()) return {};
    const Kind to = element.scalarKind();
    if (to == Kind::None) return referenceFit(element, v);
    // Null and text never go into an array of a scalar type.
    if (v.isNone() || v.isObject()) return {Verdict::Refuse, {}};
    // `value` stays empty, so the constant passed in is the one to store.
    if (v.kind() == to) return {};
    if (widens(v.kind(), to)) return {Verdict::Convert, widen(v, to)};
    if (std::optional<Var> narrowed = constantConversion(v, to))
        return {Verdict::Convert, std::move(*narrowed)};
    return {Verdict::Refuse, {}};
}

}  // namespace zoka
