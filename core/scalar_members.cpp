/*
 * Registers the script-visible methods and constants of the scalar kinds on a type builder. The
 * switch at the end picks a binder by kind, and the binders stack: the floating and decimal ones
 * extend the number one, which like those for bool and char starts from the common members. Parse
 * methods pass their text through one null check first. Constants are function-local statics bound
 * by address, so they must not become plain locals.
 */
#include "core/scalar_members.h"

#include <cmath>
#include <limits>

#include "core/char_info.h"
#include "core/culture_info.h"
#include "core/number_format.h"
#include "core/number_text.h"
#include "core/reflection.h"
#include "core/text_compare.h"

namespace zoka {
namespace {

using Text = Ref<String>;

// Turns a null string into an ArgumentNull error naming `param`. The result refers into the
// string, so the caller must hold its Ref for as long as it uses the text.
const std::u16string& required(const Text& s, std::u16string_view param) {
    if (!s) throwArgumentError(ErrorKind::ArgumentNull, {}, param);
    return s->text();
}

// Three-way comparison behind both CompareTo overloads. The bytes 3 and 10 give -7, while the ints
// 3 and 10 give -1. Taking the difference cannot overflow, because the operands have at most 16
// bits and are widened to 32 first.
template <class T>
std::int32_t compareValues(T a, T b) {
    // The platform's types narrower than int answer the difference itself.
    if constexpr (std::is_integral_v<T> && sizeof(T) < 4 && !std::is_same_v<T, bool>)
        return static_cast<std::int32_t>(a) - static_cast<std::int32_t>(b);
    if (a < b) return -1;
    if (a > b) return 1;
    // This must come before the NaN step, which assumes that at least one side is NaN. There, NaN
    // against 1.0 gives -1 and 1.0 against NaN gives 1.
    if (a == b) return 0;
    // Only NaN is left: it sorts before every number and equals itself.
    if constexpr (std::is_floating_point_v<T>) return std::isnan(a) ? (std::isnan(b) ? 0 : -1) : 1;
    return 0;
}

// CompareTo for an argument of unknown type. A none value sorts before every scalar, hence 1.
// Otherwise the kind must match exactly, with no numeric widening: an Int32 compared with an Int64
// is an argument error even when the numbers are equal. The check also guarantees that FromVar
// reads the kind actually held.
template <class T>
std::int32_t compareToObject(const MethodInfo& m, T self, const Var& other) {
    if (other.isNone()) return 1;
    if (other.kind() != scalarKindOf<T>())
        throwError(ErrorKind::Argument,
                   u"Object must be of type " + m.declaringType->name() + u".");
    return compareValues(self, FromVar<T>::get(other));
}

// Compares through Var so that scripts get the answer of valueEquals rather than that of the C++
// operator.
template <class T>
bool equalValues(T a, T b) {
    return reflect::valueEquals(Var(a), Var(b));
}

// ToString, CompareTo and Equals: what every scalar has.
template <class T>
void bindCommon(TypeBuilder<Object>& b) {
    // Order matters in these chains: each arg belongs to the method added just before it. The
    // MethodInfo that compareToObject takes first is not a script argument, so it gets no name.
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
    // A lambda parameter of type Var says nothing about the host type it stands for, so the
    // overloads with a provider state their parameter types through params, one entry for each
    // named argument and in the same order.
    const HostType* str = &types::string();
    const HostType* provider = &CultureInfo::formatProviderInterface();
    b.method(u"ToString", [](T v, Text f) { return formatNumber(Var(v), textOf(f)); })
        .arg(u"format")
        .method(u"ToString", [](T v, const Var&) { return formatScalar(Var(v)); })
        .arg(u"provider")
        .params({provider})
        .method(u"ToString",
                [](T v, Text f, const Var&) { return formatNumber(Var(v), textOf(f)); })
        .arg(u"format")
        .arg(u"provider")
        .params({str, provider})
        .staticMethod(u"Parse", [](Text s) { return parseNumber<T>(required(s, u"s")); })
        .arg(u"s")
        .staticMethod(u"Parse",
                      [](Text s, const Var&) { return parseNumber<T>(required(s, u"s")); })
        .arg(u"s")
        .arg(u"provider")
        .params({str, provider});
}

template <class T>
void bindFloating(TypeBuilder<Object>& b) {
    bindNumber<T>(b);
    static const T nan = std::numeric_limits<T>::quiet_NaN();
    static const T positive = std::numeric_limits<T>::infinity();
    static const T negative = -std::numeric_limits<T>::infinity();
    // The smallest positive subnormal, about 4.9e-324 for double, not the machine epsilon of about
    // 2.2e-16 that numeric_limits calls epsilon.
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

void bindDecimal(TypeBuilder<Object>& b) {
    bindNumber<Decimal>(b);
    static const Decimal max = Decimal::maxValue();
    static const Decimal min = Decimal::minValue();
    // Default construction supplies the value published as Zero.
    static const Decimal zero;
    static const Decimal one = Decimal::fromInt64(1);
    static const Decimal minusOne = Decimal::fromInt64(-1);
    b.staticField(u"MaxValue", &max)
        .staticField(u"MinValue", &min)
        .staticField(u"Zero", &zero)
        .staticField(u"One", &one)
        .staticField(u"MinusOne", &minusOne);
}

// bool.Parse: "True" or "False" in any case, with white space and NULs around.
bool parseBool(Text s) {
    // A view into the text of `s`, which the by-value parameter keeps alive; trimming only narrows
    // the view and copies nothing. A space, a NUL and then "TRUE" trims to "TRUE" and gives true.
    // Text that is empty after trimming matches neither word and ends in the Format error, whereas
    // null has already failed as ArgumentNull.
    std::u16string_view t = required(s, u"value");
    auto trimmed = [](char16_t c) { return chars::isWhiteSpace(c) || c == 0; };
    while (!t.empty() && trimmed(t.front())) t.remove_prefix(1);
    while (!t.empty() && trimmed(t.back())) t.remove_suffix(1);
    if (text::equalsIgnoreCase(t, u"True")) return true;
    if (text::equalsIgnoreCase(t, u"False")) return false;
    throwError(ErrorKind::Format, u"String was not recognized as a valid Boolean.");
}

void bindBool(TypeBuilder<Object>& b) {
    bindCommon<bool>(b);
    static const Text trueString = String::make(u"True");
    static const Text falseString = String::make(u"False");
    b.staticField(u"TrueString", &trueString)
        .staticField(u"FalseString", &falseString)
        .staticMethod(u"Parse", &parseBool)
        .arg(u"value");
}

char16_t parseChar(Text s) {
    const std::u16string& t = required(s, u"s");
    // Length counts UTF-16 units and nothing is trimmed, so "a " and the empty string fail, as
    // does a character stored as a surrogate pair. One lone surrogate passes.
    if (t.size() != 1) throwError(ErrorKind::Format, u"String must be exactly one character long.");
    return t[0];
}

// ToString exists here twice, as the common instance method and as a static one taking the
// character. The plain and Invariant case conversions share one function, as the culture is always
// the invariant one. GetNumericValue casts the digit value so that scripts receive a double.
void bindChar(TypeBuilder<Object>& b) {
    bindCommon<char16_t>(b);
    b.staticMethod(u"ToString", [](char16_t c) { return std::u16string(1, c); })
        .arg(u"c")
        .staticMethod(u"Parse", &parseChar)
        .arg(u"s")
        .staticMethod(u"IsDigit", &chars::isDigit)
        .arg(u"c")
        .staticMethod(u"IsNumber", &chars::isDigit)
        .arg(u"c")
        .staticMethod(u"IsLetter", &chars::isLetter)
        .arg(u"c")
        .staticMethod(u"IsLetterOrDigit", &chars::isLetterOrDigit)
        .arg(u"c")
        .staticMethod(u"IsWhiteSpace", &chars::isWhiteSpace)
        .arg(u"c")
        .staticMethod(u"IsUpper", &chars::isUpper)
        .arg(u"c")
        .staticMethod(u"IsLower", &chars::isLower)
        .arg(u"c")
        .staticMethod(u"IsPunctuation", &chars::isPunctuation)
        .arg(u"c")
        .staticMethod(u"IsSymbol", &chars::isSymbol)
        .arg(u"c")
        .staticMethod(u"IsControl", &chars::isControl)
        .arg(u"c")
        .staticMethod(u"IsSurrogate", &chars::isSurrogate)
        .arg(u"c")
        .staticMethod(u"ToUpper", &chars::toUpper)
        .arg(u"c")
        .staticMethod(u"ToLower", &chars::toLower)
        .arg(u"c")
        .staticMethod(u"ToUpperInvariant", &chars::toUpper)
        .arg(u"c")
        .staticMethod(u"ToLowerInvariant", &chars::toLower)
        .arg(u"c")
        .staticMethod(u"GetNumericValue",
                      [](char16_t c) { return static_cast<double>(chars::digitValue(c)); })
        .arg(u"c");
}

}  // namespace

// Each kind must be paired with the C++ type whose scalarKindOf is that kind, or CompareTo would
// reject the type's own values. Kinds not listed leave the builder untouched and raise no error.
void bindScalarMembers(Kind kind, TypeBuilder<Object>& b) {
    switch (kind) {
        case Kind::Bool:
            return bindBool(b);
        case Kind::Char:
            return bindChar(b);
        case Kind::SByte:
            return bindNumber<std::int8_t>(b);
        case Kind::Byte:
            return bindNumber<std::uint8_t>(b);
        case Kind::Int16:
            return bindNumber<std::int16_t>(b);
        case Kind::UInt16:
            return bindNumber<std::uint16_t>(b);
        case Kind::Int32:
            return bindNumber<std::int32_t>(b);
        case Kind::UInt32:
            return bindNumber<std::uint32_t>(b);
        case Kind::Int64:
            return bindNumber<std::int64_t>(b);
        case Kind::UInt64:
            return bindNumber<std::uint64_t>(b);
        case Kind::Single:
            return bindFloating<float>(b);
        case Kind::Double:
            return bindFloating<double>(b);
        case Kind::Decimal:
            return bindDecimal(b);
        default:
            return;
    }
}

}  // namespace zoka
