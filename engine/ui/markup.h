#pragma once
// The inline markup of label texts. A label's text may carry colour symbols:
// "[rrggbb]" (six hexadecimal digits, either case) starts a colour and "[-]"
// ends the latest one. Nothing else in brackets is a symbol: "[b]", "[12]" or
// an unclosed "[" are printed as they stand.
//
// Stripping removes exactly those symbols and keeps every other character,
// so a text without symbols comes back unchanged.

#include <optional>
#include <string>
#include <string_view>

#include "engine/color.h"

namespace zoka::engine::ui {

// The length of the symbol that starts at `at` (8 for a colour, 3 for the
// end), or 0 when none starts there.
std::size_t markupSymbolAt(std::u16string_view text, std::size_t at) noexcept;

// The text without its markup symbols.
std::u16string stripMarkup(std::u16string_view text);

// The colour of a "[rrggbb]" symbol (alpha 1), or none for any other text.
std::optional<Color> parseColourSymbol(std::u16string_view symbol) noexcept;

}  // namespace zoka::engine::ui
