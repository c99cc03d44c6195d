#pragma once
// ZLS_TokenParser: script text (a subset of C#) to tokens, and token lists to
// and from the token-list stream (token_stream.h).
//
// Names are told apart by two lists: the language keywords and the type
// names, to which the environment adds every type keyword it registers.
// Generic names are merged into one token while tokenizing ("List<int>",
// "GetValue<int>"), and a few neighbouring tokens are joined afterwards
// (Parse). A tokenizer runs one Parse at a time.

#include <cstdint>
#include <string_view>
#include <vector>

#include "script/runtime/token_parser_interface.h"

namespace zoka {

class ZLS_TokenParser final : public IZLS_TokenParser {
public:
    // The seven built-in type names and the 26 keywords.
    ZLS_TokenParser();

    TokenNameList& types() override { return types_; }
    void setTypes(TokenNameList types) { types_ = std::move(types); }
    TokenNameList& keywords() override { return keywords_; }
    void setKeywords(TokenNameList keywords) { keywords_ = std::move(keywords); }
    // The line counter of the text being parsed.
    std::int32_t line() const noexcept { return line_; }

    std::vector<Token> Parse(std::u16string_view lines) override;
    void SaveTokenList(const std::vector<Token>& tokens, MemoryStream& stream) override;
    std::vector<Token> ReadTokenList(MemoryStream& stream) override;

    // The two steps of Parse. FindStart skips blanks and line breaks from
    // `npos`, counting line feeds into `line`, and returns the index of the
    // next token or -1 at the end. GetToken reads the token at `nstart` into
    // `t` and returns the index just past it, or -1 when `nstart` is -1 (or
    // past the end of the text).
    std::int32_t FindStart(std::u16string_view lines, std::int32_t npos);
    std::int32_t GetToken(std::u16string_view line, std::int32_t nstart, Token& t);

private:
    TokenNameList types_;
    TokenNameList keywords_;
    std::int32_t line_ = 0;
};

}  // namespace zoka
