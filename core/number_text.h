#pragma once
// Number text as the platform writes and reads it with the invariant culture:
// a point as decimal separator and a comma as group separator whatever the
// process locale (everything goes through std::to_chars / std::from_chars).
//
// Writing (T.ToString()):
// - double: 15 significant digits, float: 7, rounded half away from zero on
//   the exact binary value; trailing zeros dropped; exponent form when the
//   exponent is 15 (7) or more or below -5: "1E+15", "1E-05",
//   "1.23456789012346E+17"; "NaN", "Infinity", "-Infinity"; negative zero
//   prints "0".
// - integers in plain decimal; decimals as Decimal::toString().
//
// Reading (T.Parse(text, CultureInfo.InvariantCulture)). Every form allows
// white space (tab, line feed, vertical tab, form feed, carriage return,
// space) before and after, and trailing NUL characters; a sign "+" or "-"
// may lead, and no white space may follow it. Digits are ASCII only.
// - integer types: digits only ("1,000", "1.0" and "1e3" are bad formats).
// - double, float: digits with group commas before an optional point
//   ("1,000.5", ".5", "5."), an optional exponent ("1e5", "1E-05"); or, after
//   trimming white space, exactly "Infinity", "-Infinity" or "NaN".
// - Decimal: as double but without an exponent, and the sign may trail
//   instead ("1.5-"). Digits past the 28th place round half to even (a 5
//   followed by 20 or more zeros counts as a tie, as on the platform).
// A bad form fails with FormatException "Input string was not in a correct
// format."; a value outside the type's range with OverflowException and the
// type's text. A double or float that underflows reads as positive zero, as
// does "-0". Doubles are correctly rounded; float reads as a double first,
// then rounds to float, as the platform does.

#include <optional>
#include <string>
#include <string_view>

#include "core/var.h"

namespace zoka {

std::u16string formatDouble(double v);
std::u16string formatSingle(float v);
std::u16string formatDecimal(const Decimal& v);
std::u16string formatInteger(std::int64_t v);
std::u16string formatUnsigned(std::uint64_t v);

// The text of a scalar or enumeration value (Bool gives "True"/"False", Char
// the character, an enumeration value its member's name, else its number).
std::u16string formatScalar(const Var& v);

// T is one of the eight integer types, float, double or Decimal.
// parseNumber throws the platform's FormatException or OverflowException;
// tryParseNumber gives nullopt for either failure.
template <class T>
T parseNumber(std::u16string_view text);
template <class T>
std::optional<T> tryParseNumber(std::u16string_view text) noexcept;

}  // namespace zoka
