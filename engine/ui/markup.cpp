/*
 * Recognises "[-]" and "[RRGGBB]" symbols, removes them from text and turns the second kind into a
 * colour.
 */
#include "engine/ui/markup.h"

namespace zoka::engine::ui {
namespace {

int hexDigit(char16_t c) noexcept {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// Needs `at` within the text, since the unsigned subtraction would wrap past its end.
bool isColourSymbol(std::u16string_view text, std::size_t at) noexcept {
    if (text.size() - at < 8 || text[at] != u'[' || text[at + 7] != u']') return false;
    for (std::size_t i = 1; i <= 6; ++i)
        if (hexDigit(text[at + i]) < 0) return false;
    return true;
}

}  // namespace

std::size_t markupSymbolAt(std::u16string_view text, std::size_t at) noexcept {
    if (at >= text.size() || text[at] != u'[') return 0;
    // substr shortens itself at the end of the text, so a cut-off symbol just fails to match.
    if (text.substr(at, 3) == u"[-]") return 3;
    return isColourSymbol(text, at) ? 8 : 0;
}

// "[FF0000]Hi[-]" becomes "Hi"; a bracket that starts no symbol is kept.
std::u16string stripMarkup(std::u16string_view text) {
    std::u16string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t n = markupSymbolAt(text, i)) {
            i += n;
            continue;
        }
        plain += text[i++];
    }
    return plain;
}

// "[FF8000]" gives 1, 128 / 255 (about 0.5) and 0, with alpha 1; "[-]" gives none.
std::optional<Color> parseColourSymbol(std::u16string_view symbol) noexcept {
    if (symbol.size() != 8 || !isColourSymbol(symbol, 0)) return std::nullopt;
    float channel[3];
    for (int c = 0; c < 3; ++c) {
        const int byte = hexDigit(symbol[1 + 2 * c]) * 16 + hexDigit(symbol[2 + 2 * c]);
        channel[c] = static_cast<float>(byte) / 255.0f;
    }
    return Color(channel[0], channel[1], channel[2], 1.0f);
}

}  // namespace zoka::engine::ui
