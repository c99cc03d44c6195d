#include "script/runtime/token.h"

#include <array>

#include "core/number_text.h"

namespace zoka {
namespace {

constexpr std::array<std::u16string_view, kTokenTypeCount> kTokenTypeNames{
    u"UNKNOWN", u"KEYWORD", u"PUNCTUATION", u"IDENTIFIER", u"TYPE", u"COMMENT", u"VALUE", u"STRING",
};

}  // namespace

std::u16string_view tokenTypeName(TokenType type) noexcept {
    const auto index = static_cast<std::int64_t>(type);
    return isTokenType(index) ? kTokenTypeNames[static_cast<std::size_t>(index)]
                              : std::u16string_view{};
}

std::u16string Token::ToString() const {
    std::u16string s(tokenTypeName(type));
    s += u'|';
    s += text;
    s += u'|';
    s += formatInteger(pos);
    return s;
}

std::u16string Token::SourcePos() const {
    return u"@line" + formatInteger(line) + u",pos" + formatInteger(pos);
}

}  // namespace zoka
