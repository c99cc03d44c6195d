/*
 * Measures printed text from a table of glyph advances and describes both font types to scripts.
 * Both measuring methods strip markup first, so a colour symbol adds no width, and then walk only
 * the plain text that is left.
 */
#include "engine/ui/fonts.h"

#include <algorithm>

#include "core/binder.h"
#include "engine/ui/markup.h"

namespace zoka::engine::ui {

// With advances 10, 12 and 7 for A, B and C, "AB\nC" has lines of 22 and 7 and so measures 22.
// Empty text measures 0.
std::int32_t BitmapFont::printedWidth(std::u16string_view text) const {
    std::int32_t widest = 0, line = 0;
    for (char16_t c : stripMarkup(text)) {
        if (c == u'\n') {
            line = 0;
            continue;
        }
        const auto it = glyphs_.find(c);
        if (it != glyphs_.end()) line += it->second;
        // Taken after every character, not at the newline, so the last line counts although
        // nothing ends it.
        widest = std::max(widest, line);
    }
    return widest;
}

// Newlines plus one: at line height 16, empty text is 16 high and "A\n" is 32.
std::int32_t BitmapFont::printedHeight(std::u16string_view text) const {
    const std::u16string plain = stripMarkup(text);
    return static_cast<std::int32_t>(std::count(plain.begin(), plain.end(), u'\n') + 1) *
           lineHeight;
}

const HostType& Font::staticType() {
    // The local static is built on the first call; later calls return the same object.
    static const HostType type = describe<Font>(u"Engine.UI", u"Font", [](TypeBuilder<Font>& b) {
        b.ctor([](std::u16string name) { return make<Font>(std::move(name)); })
            .property(u"name", &Font::name)
            .property(u"characterCount", &Font::characterCount)
            .method(u"RequestCharactersInTexture",
                    [](Font& f, std::u16string text) { f.requestCharacters(text); })
            .arg(u"characters")
            .method(u"HasCharacter", &Font::hasCharacter)
            .arg(u"c");
    });
    return type;
}

const HostType& BitmapFont::staticType() {
    static const HostType type =
        describe<BitmapFont>(u"Engine.UI", u"BitmapFont", [](TypeBuilder<BitmapFont>& b) {
            b.ctor<>()
                .field(u"lineHeight", &BitmapFont::lineHeight)
                .method(u"AddGlyph", &BitmapFont::addGlyph)
                .args(u"c", u"advance")
                .method(u"HasGlyph", &BitmapFont::hasGlyph)
                .arg(u"c")
                .method(
                    u"CalculatePrintedWidth",
                    [](const BitmapFont& f, std::u16string text) { return f.printedWidth(text); })
                .arg(u"text")
                .method(
                    u"CalculatePrintedHeight",
                    [](const BitmapFont& f, std::u16string text) { return f.printedHeight(text); })
                .arg(u"text");
        });
    return type;
}

ZOKA_DESCRIBE_AT_START(Font::staticType())
ZOKA_DESCRIBE_AT_START(BitmapFont::staticType())

}  // namespace zoka::engine::ui
