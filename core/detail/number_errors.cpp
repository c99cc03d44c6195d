/*
 * Turns a failed numeric conversion, parse or decimal scale into a thrown error with fixed text.
 * Overflow texts sit in a table indexed by the distance of a kind from Kind::Char, and a
 * compile-time check ties the table to the order of Kind. The format and scale errors each have a
 * single text.
 */
#include "core/detail/number_errors.h"

#include <array>

#include "core/exception.h"

namespace zoka {
namespace {

// The lookup goes by position and reads only the text; the kind is there for the compile-time
// check.
struct OverflowRow {
    Kind kind;
    const char16_t* text;
};

// One row per kind from Char to Decimal, in the order of Kind.
constexpr std::array<OverflowRow, 12> kOverflowTexts{{
    {Kind::Char, u"Value was either too large or too small for a character."},
    {Kind::SByte, u"Value was either too large or too small for a signed byte."},
    {Kind::Byte, u"Value was either too large or too small for an unsigned byte."},
    {Kind::Int16, u"Value was either too large or too small for an Int16."},
    {Kind::UInt16, u"Value was either too large or too small for a UInt16."},
    {Kind::Int32, u"Value was either too large or too small for an Int32."},
    {Kind::UInt32, u"Value was either too large or too small for a UInt32."},
    {Kind::Int64, u"Value was either too large or too small for an Int64."},
    {Kind::UInt64, u"Value was either too large or too small for a UInt64."},
    {Kind::Single, u"Value was either too large or too small for a Single."},
    {Kind::Double, u"Value was either too large or too small for a Double."},
    {Kind::Decimal, u"Value was either too large or too small for a Decimal."},
}};

// Row i must hold the kind i places after Char: Byte, at index 2, must be Char + 2.
constexpr bool overflowTableInOrder() {
    for (std::size_t i = 0; i < kOverflowTexts.size(); ++i)
        if (static_cast<std::size_t>(kOverflowTexts[i].kind) !=
            static_cast<std::size_t>(Kind::Char) + i)
            return false;
    // Catches rows missing at the end, which the loop cannot see: with the Decimal row gone and
    // the size set to 11, each remaining row would still be in place.
    return static_cast<int>(Kind::Decimal) - static_cast<int>(Kind::Char) + 1 ==
           static_cast<int>(kOverflowTexts.size());
}
static_assert(overflowTableInOrder(), "one row per kind from Char to Decimal, in order");

constexpr const char16_t* kFormatText = u"Input string was not in a correct format.";
constexpr const char16_t* kScaleText =
    u"Decimal's scale value must be between 0 and 28, inclusive.";

}  // namespace

void throwNumberOverflow(Kind target) {
    // The subtraction is unsigned, so a kind before Char wraps to a huge index and the one upper
    // bound check covers both sides. Int32 gives 5, the sixth row; a kind outside the table throws
    // with an empty text.
    const auto index = static_cast<std::size_t>(target) - static_cast<std::size_t>(Kind::Char);
    throwError(ErrorKind::Overflow, index < kOverflowTexts.size()
                                        ? std::u16string_view(kOverflowTexts[index].text)
                                        : std::u16string_view());
}

void throwNumberFormat() {
    throwError(ErrorKind::Format, kFormatText);
}

void throwDecimalScale() {
    throwArgumentError(ErrorKind::ArgumentOutOfRange, kScaleText, u"scale");
}

}  // namespace zoka
