#pragma once
// Composite formatting, as String.Format and StringBuilder.AppendFormat do
// it: "{index[,alignment][:format]}" items, "{{" and "}}" for braces.
//
// An item's value is written by formatValue: numbers through their format
// (number_format.h), objects that know formats (dates, time spans) through
// their own, everything else as its text (none as nothing). A malformed
// format fails with FormatException "Input string was not in a correct
// format."; an index beyond the arguments with the platform's text for it.

#include <span>
#include <string>
#include <string_view>

#include "core/var.h"

namespace zoka {

// Host objects whose text takes a format string implement this beside Object.
class Formattable {
public:
    // The text for `format` (the default text for an empty one).
    virtual std::u16string formatted(std::u16string_view format) const = 0;

protected:
    ~Formattable() = default;
};

std::u16string formatValue(const Var& value, std::u16string_view format);
std::u16string formatComposite(std::u16string_view format, std::span<const Var> args);

}  // namespace zoka
