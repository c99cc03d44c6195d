// The label markup: which bracket sequences are colour symbols, and the
// stripping rule that leaves every other character alone.

#include "engine/ui/markup.h"

#include <gtest/gtest.h>

namespace zoka::engine::ui {
namespace {

TEST(Markup, StripRemovesColourSymbolsOnly) {
    struct Case {
        std::u16string_view text;
        std::u16string_view plain;
    };
    const Case cases[] = {
        {u"", u""},
        {u"plain text", u"plain text"},
        {u"[775739]　　notice[-] \n", u"　　notice \n"},
        {u"[b73d00]title[-][775739]body[-]", u"titlebody"},
        {u"[FFAA00]upper[-]", u"upper"},
        {u"[-][-]", u""},
        // Not symbols: a wrong length, a non-hex digit, other tags, unclosed.
        {u"[12345]x", u"[12345]x"},
        {u"[1234567]x", u"[1234567]x"},
        {u"[12345g]x", u"[12345g]x"},
        {u"[b]bold[/b]", u"[b]bold[/b]"},
        {u"[ffffff", u"[ffffff"},
        {u"[", u"["},
        {u"[-", u"[-"},
        {u"a[[ff0000]]b", u"a[]b"},
        {u"[ff0000][00ff00]x[-][-]", u"x"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(stripMarkup(cases[i].text), cases[i].plain) << "case " << i;
}

TEST(Markup, SymbolLengthAtAPosition) {
    const std::u16string_view text = u"a[ff0000]b[-]";
    EXPECT_EQ(markupSymbolAt(text, 0), 0u);
    EXPECT_EQ(markupSymbolAt(text, 1), 8u);
    EXPECT_EQ(markupSymbolAt(text, 10), 3u);
    EXPECT_EQ(markupSymbolAt(text, 99), 0u);
}

TEST(Markup, ColourSymbolsReadAsColours) {
    const auto c = parseColourSymbol(u"[FF8000]");
    ASSERT_TRUE(c);
    EXPECT_EQ(*c, Color(1.0f, 128.0f / 255.0f, 0.0f, 1.0f));
    EXPECT_FALSE(parseColourSymbol(u"[-]"));
    EXPECT_FALSE(parseColourSymbol(u"[FF8000]x"));
    EXPECT_FALSE(parseColourSymbol(u"[FF80G0]"));
}

}  // namespace
}  // namespace zoka::engine::ui
