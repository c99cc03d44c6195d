#pragma once
// Tokens as scripts see them: the host value type "Token" (a boxed Token
// record), the enumeration "TokenType", and lists of tokens. Loader scripts
// tokenize, edit and compile token lists through the environment.

#include "core/collections.h"
#include "core/object.h"
#include "script/runtime/interfaces.h"
#include "script/runtime/token.h"

namespace zoka {

const HostType& hostEnumType(TokenType);

class TokenValue final : public Object {
    ZOKA_HOST_CLASS(TokenValue)

public:
    TokenValue() = default;
    explicit TokenValue(Token t) : token(std::move(t)) {}

    Token token;

    Ref<String> toString() const override;
    bool equals(const Object& other) const override;
    std::size_t hashCode() const override;
};

// The host type List<Token>.
const HostType& tokenListType();
// A new List<Token> holding copies of `tokens`.
Ref<List> toHostTokens(const TokenList& tokens);
// The tokens of a list; an element that is not a Token (none included)
// fails with an argument error naming `paramName` and the element's index.
TokenList fromHostTokens(const List& list, std::u16string_view paramName);

// Puts a copy of every token of `tokens` that differs from its element of
// `list` at that index, when the sizes still match: what a compile retyped
// in its copy of the list reaches the script's list, also when it fails.
class TokensWriteBack {
public:
    TokensWriteBack(const TokenList& tokens, List& list) : tokens_(tokens), list_(list) {}
    TokensWriteBack(const TokensWriteBack&) = delete;
    TokensWriteBack& operator=(const TokensWriteBack&) = delete;
    ~TokensWriteBack();

private:
    const TokenList& tokens_;
    List& list_;
};

}  // namespace zoka
