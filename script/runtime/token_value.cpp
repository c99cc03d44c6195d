#include "script/runtime/token_value.h"

#include "core/binder.h"
#include "core/number_text.h"
#include "core/string.h"

namespace zoka {
namespace {

// Followed by the index of the element.
constexpr std::u16string_view kNoTokenAt = u"The token list holds no Token at index ";

void bindToken(TypeBuilder<TokenValue>& b) {
    b.ctor<>()
        .ctor([](const Ref<String>& text, std::int32_t pos, std::int32_t line, TokenType type) {
            return make<TokenValue>(Token{text ? text->text() : std::u16string(), pos, line, type});
        })
        .args(u"text", u"pos", u"line", u"type");
    b.property(
         u"text", [](const TokenValue& t) { return t.token.text; },
         [](TokenValue& t, const Ref<String>& s) {
             t.token.text = s ? s->text() : std::u16string();
         })
        .property(
            u"pos", [](const TokenValue& t) { return t.token.pos; },
            [](TokenValue& t, std::int32_t v) { t.token.pos = v; })
        .property(
            u"line", [](const TokenValue& t) { return t.token.line; },
            [](TokenValue& t, std::int32_t v) { t.token.line = v; })
        .property(
            u"type", [](const TokenValue& t) { return t.token.type; },
            [](TokenValue& t, TokenType v) { t.token.type = v; })
        .method(u"ToString", [](const TokenValue& t) { return t.token.ToString(); })
        .method(u"SourcePos", [](const TokenValue& t) { return t.token.SourcePos(); });
}

}  // namespace

const HostType& hostEnumType(TokenType) {
    static const HostType type =
        describe<TokenType>(u"ZOKA", u"TokenType", [](TypeBuilder<TokenType>& b) {
            for (int k = 0; k < kTokenTypeCount; ++k) {
                const auto t = static_cast<TokenType>(k);
                b.value(std::u16string(tokenTypeName(t)), t);
            }
        });
    return type;
}

const HostType& TokenValue::staticType() {
    static const HostType type =
        describe<TokenValue>(u"ZOKA", u"Token", &bindToken, TypeFlags::ValueType);
    return type;
}

Ref<String> TokenValue::toString() const {
    return String::make(token.ToString());
}

bool TokenValue::equals(const Object& other) const {
    const auto* t = dynamic_cast<const TokenValue*>(&other);
    return t && t->token == token;
}

std::size_t TokenValue::hashCode() const {
    std::size_t h = std::hash<std::u16string>{}(token.text);
    for (std::int32_t v : {token.pos, token.line, static_cast<std::int32_t>(token.type)})
        h = h * 31 + static_cast<std::size_t>(v);
    return h;
}

const HostType& tokenListType() {
    return List::typeOf(TokenValue::staticType());
}

Ref<List> toHostTokens(const TokenList& tokens) {
    Ref<List> list = List::make(TokenValue::staticType());
    list->reserve(tokens.size());
    for (const Token& t : tokens) list->add(Var(make<TokenValue>(t)));
    return list;
}

TokenList fromHostTokens(const List& list, std::u16string_view paramName) {
    TokenList tokens;
    tokens.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto* t = list.item(i).as<TokenValue>();
        if (!t)
            throwArgumentError(
                ErrorKind::Argument,
                std::u16string(kNoTokenAt) + formatInteger(static_cast<std::int64_t>(i)),
                paramName);
        tokens.push_back(t->token);
    }
    return tokens;
}

TokensWriteBack::~TokensWriteBack() {
    if (list_.size() != tokens_.size()) return;
    for (std::size_t i = 0; i < tokens_.size(); ++i) {
        const auto* t = list_.item(i).as<TokenValue>();
        if (!t || t->token != tokens_[i])
            list_.set(static_cast<std::int64_t>(i), Var(make<TokenValue>(tokens_[i])));
    }
}

ZOKA_DESCRIBE_AT_START(hostEnumType(TokenType{}))
ZOKA_DESCRIBE_AT_START(TokenValue::staticType())

}  // namespace zoka
