#pragma once
// Tokens: what the tokenizer makes of script text and what the compiler reads.
// Script-class records keep token lists (for debug output), so the record
// lives here in the runtime layer while the tokenizer is in the compiler.

#include <cstdint>
#include <string>
#include <string_view>

namespace zoka {

// The kinds of token. The values are stored in the token-list stream, so they
// never change.
enum class TokenType : std::int32_t {
    UNKNOWN = 0,
    KEYWORD = 1,
    PUNCTUATION = 2,
    IDENTIFIER = 3,
    TYPE = 4,
    COMMENT = 5,
    VALUE = 6,
    STRING = 7,
};
inline constexpr int kTokenTypeCount = static_cast<int>(TokenType::STRING) + 1;

// The name of a kind ("IDENTIFIER"); "" for a value outside the enumeration.
std::u16string_view tokenTypeName(TokenType type) noexcept;
// Whether `value` is one of the kinds.
constexpr bool isTokenType(std::int64_t value) noexcept {
    return value >= 0 && value < kTokenTypeCount;
}

// A plain value record, copied by value.
struct Token {
    std::u16string text;    // a string literal keeps its quotes
    std::int32_t pos = 0;   // index of the first character in the source text
    std::int32_t line = 0;  // source line of the first character, from 1
    TokenType type = TokenType::UNKNOWN;

    // "IDENTIFIER|count|17": how the compiler prints a token in its errors.
    std::u16string ToString() const;
    // "@line3,pos17".
    std::u16string SourcePos() const;

    friend bool operator==(const Token&, const Token&) = default;
};

}  // namespace zoka
