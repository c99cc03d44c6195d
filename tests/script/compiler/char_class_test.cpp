#include <gtest/gtest.h>

#include <cctype>
#include <string_view>

#include "script/compiler/detail/char_class.h"

namespace zoka {
namespace {

// ASCII against the C library: the Unicode symbols among its punctuation
// ("$+<=>^`|~", categories Sc, Sm, Sk) are no punctuation here.
TEST(CharClass, AsciiFollowsUnicodeCategories) {
    constexpr std::string_view kSymbols = "$+<=>^`|~";
    for (int c = 0; c < 128; ++c) {
        CharClass expected = CharClass::Other;
        if (c == ' ')
            expected = CharClass::Separator;
        else if (std::isdigit(c))
            expected = CharClass::Digit;
        else if (std::isalpha(c))
            expected = CharClass::Letter;
        else if (std::ispunct(c) && kSymbols.find(static_cast<char>(c)) == std::string_view::npos)
            expected = CharClass::Punctuation;
        EXPECT_EQ(classifyChar(static_cast<char16_t>(c)), expected) << "code " << c;
    }
}

TEST(CharClass, CoveredBlocks) {
    const struct {
        char16_t unit;
        CharClass cls;
    } cases[] = {
        // Latin-1.
        {0x00A0, CharClass::Separator},    // no-break space
        {0x00A1, CharClass::Punctuation},  // inverted exclamation mark
        {0x00A7, CharClass::Punctuation},  // section sign
        {0x00AB, CharClass::Punctuation},  // left guillemet
        {0x00AA, CharClass::Letter},       // feminine ordinal
        {0x00B5, CharClass::Letter},       // micro sign
        {0x00B2, CharClass::Number},       // superscript two
        {0x00BC, CharClass::Number},       // one quarter
        {0x00D7, CharClass::Other},        // multiplication sign
        {0x00F7, CharClass::Other},        // division sign
        {0x00A9, CharClass::Other},        // copyright sign
        {0x00AD, CharClass::Other},        // soft hyphen
        {0x0085, CharClass::Other},        // next line, a control
        {0x00E9, CharClass::Letter},       // e acute
        // Other alphabets.
        {0x0101, CharClass::Letter},
        {0x03A9, CharClass::Letter},       // omega
        {0x037E, CharClass::Punctuation},  // Greek question mark
        {0x0416, CharClass::Letter},       // Cyrillic zhe
        {0x1EA0, CharClass::Letter},
        // General punctuation.
        {0x2003, CharClass::Separator},
        {0x2028, CharClass::Separator},
        {0x2029, CharClass::Separator},
        {0x200B, CharClass::Other},  // zero-width space, a format character
        {0x2014, CharClass::Punctuation},
        {0x201C, CharClass::Punctuation},
        {0x2026, CharClass::Punctuation},
        {0x2030, CharClass::Punctuation},
        {0x2044, CharClass::Other},  // fraction slash, a maths symbol
        {0x2081, CharClass::Number},
        {0x216B, CharClass::Number},  // Roman numeral twelve
        {0x2460, CharClass::Number},  // circled one
        {0x24B6, CharClass::Other},   // circled A, a symbol
        // CJK punctuation, kana, ideographs, Hangul.
        {0x3000, CharClass::Separator},
        {0x3001, CharClass::Punctuation},
        {0x3002, CharClass::Punctuation},
        {0x300C, CharClass::Punctuation},
        {0x3005, CharClass::Letter},  // iteration mark
        {0x3007, CharClass::Number},  // ideographic zero
        {0x3012, CharClass::Other},   // postal mark
        {0x3041, CharClass::Letter},
        {0x30FB, CharClass::Punctuation},  // katakana middle dot
        {0x30FC, CharClass::Letter},       // prolonged sound mark
        {0x3105, CharClass::Letter},
        {0x3400, CharClass::Letter},
        {0x4E2D, CharClass::Letter},
        {0x9FA5, CharClass::Letter},
        {0xAC00, CharClass::Letter},
        {0xF900, CharClass::Letter},
        // Compatibility, small and fullwidth forms.
        {0xFE50, CharClass::Punctuation},
        {0xFF01, CharClass::Punctuation},
        {0xFF0C, CharClass::Punctuation},
        {0xFF10, CharClass::Digit},
        {0xFF21, CharClass::Letter},
        {0xFF0B, CharClass::Other},  // fullwidth plus
        {0xFF5E, CharClass::Other},  // fullwidth tilde
        {0xFF61, CharClass::Punctuation},
        {0xFF66, CharClass::Letter},
        {0xFFE5, CharClass::Other},  // fullwidth yen
        // Outside the covered blocks, and surrogates.
        {0x0627, CharClass::Other},  // Arabic alef
        {0x0301, CharClass::Other},  // combining acute accent
        {0xD800, CharClass::Other},
        {0xDC00, CharClass::Other},
        {0xFEFF, CharClass::Other},
        {0xFFFD, CharClass::Other},
        {0xFFFF, CharClass::Other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(classifyChar(c.unit), c.cls) << std::hex << "U+" << static_cast<int>(c.unit);
}

}  // namespace
}  // namespace zoka
