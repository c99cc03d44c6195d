#include "script/compiler/detail/token_view.h"

#include <string_view>

namespace zoka {
namespace {

bool isBracketOpen(const Token& t) {
    return t.type == TokenType::PUNCTUATION && (t.text == u"(" || t.text == u"[" || t.text == u"{");
}

bool isBracketClose(const Token& t) {
    return t.type == TokenType::PUNCTUATION && (t.text == u")" || t.text == u"]" || t.text == u"}");
}

char16_t closerOf(char16_t opener) {
    return opener == u'(' ? u')' : opener == u'[' ? u']' : u'}';
}

// The parts of a merged name "a<b,c>": the names and the marks between
// them, when it has exactly that shape (one level, at least one name inside).
bool splitGenericText(std::u16string_view text, std::vector<std::u16string_view>& parts) {
    const std::size_t open = text.find(u'<');
    if (open == 0 || open == std::u16string_view::npos || text.back() != u'>') return false;
    parts.push_back(text.substr(0, open));
    parts.push_back(text.substr(open, 1));
    std::size_t start = open + 1;
    for (std::size_t i = start; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c != u',' && c != u'>' && c != u'<') continue;
        if (c == u'<' || i == start) return false;
        parts.push_back(text.substr(start, i - start));
        parts.push_back(text.substr(i, 1));
        if (c == u'>') return i + 1 == text.size();
        start = i + 1;
    }
    return false;
}

}  // namespace

TokenView::TokenView(const TokenList& source, IZLS_Environment& env) : source_(source) {
    tokens_.reserve(source.size());
    origin_.reserve(source.size() + 1);
    for (std::size_t i = 0; i < source.size(); ++i) {
        const Token& t = source[i];
        if (t.type == TokenType::COMMENT) continue;
        std::size_t next = i + 1;
        while (next < source.size() && source[next].type == TokenType::COMMENT) ++next;
        const bool callFollows = next < source.size() &&
                                 source[next].type == TokenType::PUNCTUATION &&
                                 source[next].text == u"(";
        const auto index = static_cast<std::int32_t>(i);
        if (isGenericTypeName(t, env))
            add(Token{t.text, t.pos, t.line, TokenType::TYPE}, index);
        else if (!splitComparison(t, index, callFollows, env))
            add(t, index);
    }
    origin_.push_back(static_cast<std::int32_t>(source.size()));
    pairBrackets();
}

std::int32_t TokenView::sourceIndex(std::int32_t i) const {
    if (i < 0) return i;
    return i < size() ? origin_[static_cast<std::size_t>(i)] : origin_.back();
}

void TokenView::add(const Token& t, std::int32_t sourceIndex) {
    tokens_.push_back(t);
    origin_.push_back(sourceIndex);
}

// A generic name whose base is a registered type names a type, as the
// environment's tokenizer would have read it; a list made by a tokenizer
// that did not know the base has it as an identifier.
bool TokenView::isGenericTypeName(const Token& t, IZLS_Environment& env) {
    if (t.type != TokenType::IDENTIFIER) return false;
    const std::size_t open = t.text.find(u'<');
    return open != std::u16string::npos && open > 0 && t.text.back() == u'>' &&
           env.GetTypeByKeywordQuiet(std::u16string_view(t.text).substr(0, open));
}

// An identifier the tokenizer merged from "a < b, c > d": without a call
// after it, it was never a generic method name.
bool TokenView::splitComparison(const Token& t, std::int32_t sourceIndex, bool callFollows,
                                IZLS_Environment& env) {
    if (t.type != TokenType::IDENTIFIER || callFollows) return false;
    std::vector<std::u16string_view> parts;
    if (!splitGenericText(t.text, parts)) return false;
    for (std::u16string_view part : parts) {
        Token piece{std::u16string(part), t.pos, t.line, TokenType::PUNCTUATION};
        if (part != u"<" && part != u">" && part != u",")
            piece.type = env.GetTypeByKeywordQuiet(part) ? TokenType::TYPE : TokenType::IDENTIFIER;
        add(piece, sourceIndex);
    }
    return true;
}

// Each bracket's partner, by kind: a closer that does not close the
// innermost open bracket pairs with nothing, nor do brackets left open.
void TokenView::pairBrackets() {
    partner_.assign(tokens_.size(), -1);
    std::vector<std::int32_t> open;
    for (std::int32_t i = 0; i < size(); ++i) {
        const Token& t = tokens_[static_cast<std::size_t>(i)];
        if (isBracketOpen(t)) {
            open.push_back(i);
        } else if (isBracketClose(t) && !open.empty() &&
                   closerOf((*this)[open.back()].text[0]) == t.text[0]) {
            partner_[static_cast<std::size_t>(i)] = open.back();
            partner_[static_cast<std::size_t>(open.back())] = i;
            open.pop_back();
        }
    }
}

}  // namespace zoka
