#pragma once
// The members every scalar type shares (ToString, CompareTo, Equals) and the
// number types' formatting and parsing. Each number type is instantiated once,
// in scalar_signed.cpp, scalar_unsigned.cpp or scalar_floating.cpp, so that a
// build compiles their many small invokers in parallel.

#include <cmath>
#include <limits>

#include "core/binder.h"
#include "core/culture_info.h"
#include "core/number_format.h"
#include "core/number_text.h"
#include "core/reflection.h"

namespace zoka::scalars {

using Text = Ref<String>;

inline const std::u16string& required(const Text& s, std::u16string_view param) {
    if (!s) throwArgumentError(ErrorKind::ArgumentNull, {}, param);
    return s->text();
}

template <class T>
std::int32_t compareValues(T a, T b) {
    // The platform's types narrower than int answer the difference itself.
    if constexpr (std::is_integral_v<T> && sizeof(T) < 4 && !std::is_same_v<T, bool>)
        return static_cast<std::int32_t>(a) - static_cast<std::int32_t>(b);
    if (a < b) return -1;
    if (a > b) return 1;
    if (a == b) return 0;
    // Only NaN is left: it sorts before every number and equals itself.
    if constexpr (std::is_floating_point_v<T>) return std::isnan(a) ? (std::isnan(b) ? 0 : -1) : 1;
    return 0;
}

template <class T>
std::int32_t compareToObject(const MethodInfo& m, T self, const Var& other) {
    if (other.isNone()) return 1;
    if (other.kind() != scalarKindOf<T>())
        throwError(ErrorKind::Argument, core::msg::notOfType(m.declaringType->name()));
    return compareValues(self, FromVar<T>::get(other));
}

template <class T>
bool equalValues(T a, T b) {
    return reflect::valueEquals(Var(a), Var(b));
}

// ToString, CompareTo and Equals: what every scalar has.
template <class T>
void bindCommon(TypeBuilder<Object>& b) {
    b.method(u"ToString", [](T v) { return formatScalar(Var(v)); })
        .method(u"CompareTo", [](T v, T o) { return compareValues(v, o); })
        .arg(u"value")
        .method(u"CompareTo", &compareToObject<T>)
        .arg(u"value")
        .method(u"Equals", &equalValues<T>)
        .arg(u"obj");
}

// Numbers also format and parse, with an ignored IFormatProvider (the
// culture is always the invariant one).
template <class T>
void bindNumber(TypeBuilder<Object>& b) {
    bindCommon<T>(b);
    const HostType* str = &types::string();
    const HostType* provider = &CultureInfo::formatProviderInterface();
    b.method(u"ToString", [](T v, Text f) { return formatNumber(Var(v), textOf(f)); })
        .arg(u"format")
        .method(u"ToString", [](T v, const Var&) { return formatScalar(Var(v)); })
        .arg(u"provider")
        .params({provider})
        .method(u"ToString",
                [](T v, Text f, const Var&) { return formatNumber(Var(v), textOf(f)); })
        .args(u"format", u"provider")
        .params({str, provider})
        .staticMethod(u"Parse", [](Text s) { return parseNumber<T>(required(s, u"s")); })
        .arg(u"s")
        .staticMethod(u"Parse",
                      [](Text s, const Var&) { return parseNumber<T>(required(s, u"s")); })
        .args(u"s", u"provider")
        .params({str, provider});
}

template <class T>
void bindFloating(TypeBuilder<Object>& b) {
    bindNumber<T>(b);
    static const T nan = std::numeric_limits<T>::quiet_NaN();
    static const T positive = std::numeric_limits<T>::infinity();
    static const T negative = -std::numeric_limits<T>::infinity();
    static const T epsilon = std::numeric_limits<T>::denorm_min();
    b.staticField(u"NaN", &nan)
        .staticField(u"PositiveInfinity", &positive)
        .staticField(u"NegativeInfinity", &negative)
        .staticField(u"Epsilon", &epsilon)
        .staticMethod(u"IsNaN", [](T v) { return std::isnan(v); })
        .arg(u"d")
        .staticMethod(u"IsInfinity", [](T v) { return std::isinf(v); })
        .arg(u"d")
        .staticMethod(u"IsPositiveInfinity", [](T v) { return std::isinf(v) && v > 0; })
        .arg(u"d")
        .staticMethod(u"IsNegativeInfinity", [](T v) { return std::isinf(v) && v < 0; })
        .arg(u"d");
}

extern template void bindNumber<std::int8_t>(TypeBuilder<Object>&);
extern template void bindNumber<std::int16_t>(TypeBuilder<Object>&);
extern template void bindNumber<std::int32_t>(TypeBuilder<Object>&);
extern template void bindNumber<std::int64_t>(TypeBuilder<Object>&);
extern template void bindNumber<std::uint8_t>(TypeBuilder<Object>&);
extern template void bindNumber<std::uint16_t>(TypeBuilder<Object>&);
extern template void bindNumber<std::uint32_t>(TypeBuilder<Object>&);
extern template void bindNumber<std::uint64_t>(TypeBuilder<Object>&);
extern template void bindFloating<float>(TypeBuilder<Object>&);
extern template void bindFloating<double>(TypeBuilder<Object>&);
void bindDecimal(TypeBuilder<Object>& b);

}  // namespace zoka::scalars
