#include "script/compiler/zls_token_parser.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>

#include "core/exception.h"
#include "core/number_text.h"
#include "script/compiler/detail/char_class.h"
#include "script/compiler/detail/messages.h"
#include "script/compiler/token_stream.h"

namespace zoka {
namespace {

constexpr char16_t kLineFeed = u'\n';
constexpr char16_t kBlank = u' ';

// A merge of generic names calls the tokenizer for the names inside it, so
// nesting costs stack. A merge that would nest deeper than this fails, and
// with it the merges around it; real code nests a few levels.
constexpr int kMaxGenericDepth = 64;

struct Escape {
    char16_t letter;
    char16_t value;
};

// The escapes of string and character literals.
constexpr std::array<Escape, 11> kEscapes{{
    {u'"', u'"'},
    {u'\'', u'\''},
    {u'\\', u'\\'},
    {u'0', 0},
    {u'a', 7},
    {u'b', 8},
    {u'f', 12},
    {u'n', 10},
    {u'r', 13},
    {u't', 9},
    {u'v', 11},
}};

std::optional<char16_t> escapeOf(char16_t letter) {
    for (const Escape& e : kEscapes)
        if (e.letter == letter) return e.value;
    return std::nullopt;
}

// Operators of one or two characters: the first character and the characters
// that may follow it to make the two-character operator. A lone "&" or "|"
// is an operator too (the compiler refuses it), so the text after it is never
// lost.
struct Operator {
    char16_t first;
    std::u16string_view seconds;
};

constexpr std::array<Operator, 11> kOperators{{
    {u'/', u"="},
    {u'=', u"=>"},
    {u'!', u"="},
    {u'+', u"=+"},
    {u'-', u"=-"},
    {u'*', u"="},
    {u'%', u"="},
    {u'>', u"="},
    {u'<', u"="},
    {u'&', u"&"},
    {u'|', u"|"},
}};

const Operator* operatorOf(char16_t c) {
    for (const Operator& op : kOperators)
        if (op.first == c) return &op;
    return nullptr;
}

// What FindStart skips.
bool isGap(char16_t c) {
    return c == u'\n' || c == u'\r' || c == u'\t' || classifyChar(c) == CharClass::Separator;
}
bool isNameStart(char16_t c) {
    return c == u'_' || classifyChar(c) == CharClass::Letter;
}
bool isNamePart(char16_t c) {
    return isNameStart(c) || classifyChar(c) == CharClass::Digit;
}
bool isNumberChar(char16_t c) {
    const CharClass k = classifyChar(c);
    return k == CharClass::Digit || k == CharClass::Number;
}

[[noreturn]] void fail(std::u16string_view text) {
    throwError(ErrorKind::Exception, text);
}

// A generic name merged at a name's position; `end` is -1 when it failed.
struct GenericName {
    std::u16string text;
    std::int32_t end = -1;
};

// One run over one text. Parse makes one scanner for the whole text, so that
// the tables of generic merges are made once per text.
class Scanner {
public:
    Scanner(std::u16string_view text, const TokenNameList& types, const TokenNameList& keywords,
            std::int32_t& line)
        : text_(text), types_(types), keywords_(keywords), line_(line) {
        if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
            fail(msg::kTextTooLong);
        size_ = static_cast<std::int32_t>(text.size());
    }

    std::int32_t findStart(std::int32_t npos);
    std::int32_t getToken(std::int32_t nstart, Token& t);
    // FindStart and GetToken, then the line feeds inside the token, so that
    // the counter is 1 + the line feeds before the next position.
    std::int32_t nextToken(std::int32_t pos, Token& t);

private:
    // The character at `i`, or 0 past the end (callers compare it with
    // printable characters only).
    char16_t at(std::int32_t i) const { return i < size_ ? text_[i] : u'\0'; }
    std::int32_t take(std::int32_t nstart, std::int32_t length, TokenType type, Token& t) const;

    std::int32_t readString(std::int32_t nstart, Token& t);
    std::int32_t readChar(std::int32_t nstart, Token& t);
    std::int32_t closingQuote(std::int32_t nstart) const;
    std::int32_t readOperator(std::int32_t nstart, const Operator& op, Token& t);
    std::int32_t readName(std::int32_t nstart, Token& t);
    std::int32_t mergeTypeArguments(std::int32_t nameEnd, Token& t);
    std::int32_t closeOf(std::int32_t open);
    std::int32_t mergeGenericName(std::int32_t nstart, std::int32_t nameEnd, Token& t);
    const GenericName& genericName(std::int32_t nstart, std::int32_t nameEnd, std::int32_t open);
    GenericName tryGenericName(std::int32_t nstart, std::int32_t nameEnd, std::int32_t open);
    bool fitsGenericName(const Token& inner) const;
    std::int32_t readNumber(std::int32_t nstart, Token& t);
    std::int32_t readUnknown(std::int32_t nstart, Token& t);

    std::u16string_view text_;
    std::int32_t size_ = 0;
    const TokenNameList& types_;
    const TokenNameList& keywords_;
    std::int32_t& line_;
    // For each "<" the index of its closing ">" (see closeOf); made on first use.
    std::vector<std::int32_t> closeOf_;
    // Generic names tried so far, by the position of the name.
    std::unordered_map<std::int32_t, GenericName> generics_;
    int depth_ = 0;
};

std::int32_t Scanner::findStart(std::int32_t npos) {
    if (npos < 0) return -1;
    for (std::int32_t i = npos; i < size_; ++i) {
        const char16_t c = text_[i];
        if (!isGap(c)) return i;
        if (c == kLineFeed) ++line_;
    }
    return -1;
}

std::int32_t Scanner::getToken(std::int32_t nstart, Token& t) {
    t = Token{u" ", nstart, line_, TokenType::UNKNOWN};
    if (nstart < 0 || nstart >= size_) return -1;
    const char16_t c = text_[nstart];
    if (c == u'"') return readString(nstart, t);
    if (c == u'\'') return readChar(nstart, t);
    if (c == u'/' && at(nstart + 1) == u'/') {
        const std::size_t end = std::min(text_.find(kLineFeed, nstart), text_.size());
        return take(nstart, static_cast<std::int32_t>(end) - nstart, TokenType::COMMENT, t);
    }
    if (const Operator* op = operatorOf(c)) return readOperator(nstart, *op, t);
    if (isNameStart(c)) return readName(nstart, t);
    if (classifyChar(c) == CharClass::Punctuation)
        return take(nstart, 1, TokenType::PUNCTUATION, t);
    if (isNumberChar(c)) return readNumber(nstart, t);
    return readUnknown(nstart, t);
}

std::int32_t Scanner::nextToken(std::int32_t pos, Token& t) {
    const std::int32_t start = findStart(pos);
    const std::int32_t end = getToken(start, t);
    if (end > start)
        line_ += static_cast<std::int32_t>(
            std::count(text_.begin() + start, text_.begin() + end, kLineFeed));
    return end;
}

std::int32_t Scanner::take(std::int32_t nstart, std::int32_t length, TokenType type,
                           Token& t) const {
    t.text.assign(text_.substr(nstart, length));
    t.type = type;
    return nstart + length;
}

// A string literal: its text is the decoded content with both quotes.
std::int32_t Scanner::readString(std::int32_t nstart, Token& t) {
    std::u16string s(1, u'"');
    for (std::int32_t i = nstart + 1; i < size_; ++i) {
        char16_t c = text_[i];
        if (c == u'"') {
            t.text = std::move(s) + c;
            t.type = TokenType::STRING;
            return i + 1;
        }
        if (c == kLineFeed) break;
        if (c == u'\\') {
            if (++i == size_) break;
            const std::optional<char16_t> value = escapeOf(text_[i]);
            if (!value) fail(std::u16string(msg::kUnknownEscape) + s);
            c = *value;
        }
        s += c;
    }
    fail(msg::kStringNotClosed);
}

// A character literal: the text between its quotes with its escapes decoded,
// which must leave one character. The escapes are decoded in one pass, left
// to right, as in strings: replacing each kind of pair over the whole text in
// turn would take the backslash that "\\" leaves for the start of another
// escape, and refuse the literal of a backslash.
std::int32_t Scanner::readChar(std::int32_t nstart, Token& t) {
    const std::int32_t close = closingQuote(nstart);
    if (close < 0) fail(msg::kCharNotClosed);
    std::u16string s(1, u'\'');
    for (std::int32_t i = nstart + 1; i < close; ++i) {
        char16_t c = text_[i];
        if (c == u'\\') {
            // closingQuote skipped the character after a backslash, so it is
            // before the closing quote.
            const std::optional<char16_t> value = escapeOf(text_[++i]);
            if (!value)
                fail(std::u16string(msg::kUnknownEscape) +
                     std::u16string(text_.substr(i - 1, close - i + 2)));
            c = *value;
        }
        s += c;
    }
    s += u'\'';
    if (s.size() >= 4)
        fail(std::u16string(msg::kCharTooLong) + formatInteger(line_) +
             std::u16string(msg::kCharTooLongEnd));
    t.text = std::move(s);
    t.type = TokenType::VALUE;
    return close + 1;
}

// The first quote after `nstart` that is not the second character of a
// backslash pair, or -1.
std::int32_t Scanner::closingQuote(std::int32_t nstart) const {
    for (std::int32_t i = nstart + 1; i < size_; ++i) {
        if (text_[i] == u'\\')
            ++i;
        else if (text_[i] == u'\'')
            return i;
    }
    return -1;
}

std::int32_t Scanner::readOperator(std::int32_t nstart, const Operator& op, Token& t) {
    const bool pair = op.seconds.find(at(nstart + 1)) != std::u16string_view::npos;
    return take(nstart, pair ? 2 : 1, TokenType::PUNCTUATION, t);
}

std::int32_t Scanner::readName(std::int32_t nstart, Token& t) {
    std::int32_t end = nstart + 1;
    while (end < size_ && isNamePart(text_[end])) ++end;
    const std::u16string_view name = text_.substr(nstart, end - nstart);
    if (keywords_.contains(name)) return take(nstart, end - nstart, TokenType::KEYWORD, t);
    if (types_.contains(name)) {
        take(nstart, end - nstart, TokenType::TYPE, t);
        return mergeTypeArguments(end, t);
    }
    take(nstart, end - nstart, TokenType::IDENTIFIER, t);
    return mergeGenericName(nstart, end, t);
}

// A type name takes its generic arguments in, without blanks: "List < int >"
// is the one token "List<int>". The arguments end where the count of "<" and
// ">" is back to zero; a ";", "(" or "{" before that, or the end of the
// text, leaves the bare name.
std::int32_t Scanner::mergeTypeArguments(std::int32_t nameEnd, Token& t) {
    std::int32_t open = nameEnd;
    while (at(open) == kBlank) ++open;
    if (at(open) != u'<') return nameEnd;
    const std::int32_t close = closeOf(open);
    if (close < 0) return nameEnd;
    for (std::int32_t i = open; i <= close; ++i)
        if (text_[i] != kBlank) t.text += text_[i];
    return close + 1;
}

// The closing ">" of the "<" at `open`, or -1. Counting "<" up and ">" down
// from each "<" would read the text again for every type name inside a long
// failed merge, so the closing brackets of the whole text are found in one
// pass with a stack; a ";", "(" or "{" closes nothing and ends every "<"
// still open, since the merges through it fail.
std::int32_t Scanner::closeOf(std::int32_t open) {
    if (closeOf_.empty()) {
        closeOf_.assign(static_cast<std::size_t>(size_), -1);
        std::vector<std::int32_t> opened;
        for (std::int32_t i = 0; i < size_; ++i) {
            const char16_t c = text_[i];
            if (c == u'<') {
                opened.push_back(i);
            } else if (c == u'>' && !opened.empty()) {
                closeOf_[static_cast<std::size_t>(opened.back())] = i;
                opened.pop_back();
            } else if (c == u';' || c == u'(' || c == u'{') {
                opened.clear();
            }
        }
    }
    return closeOf_[static_cast<std::size_t>(open)];
}

// Any other name may be a generic name ("GetValue<int>", "Dictionary<string,
// int>"): a "<" that follows starts a merge of names and commas, which must
// end at its closing ">"; otherwise the name stays alone ("a < b;").
std::int32_t Scanner::mergeGenericName(std::int32_t nstart, std::int32_t nameEnd, Token& t) {
    std::int32_t open = nameEnd;
    while (at(open) == kBlank) ++open;
    if (at(open) != u'<') return nameEnd;
    const GenericName& g = genericName(nstart, nameEnd, open);
    if (g.end < 0) return nameEnd;
    t.text = g.text;
    if (types_.contains(t.text)) t.type = TokenType::TYPE;
    return g.end;
}

// A merge depends only on the text from the name on, so each is made once:
// names inside a failed merge are tried again when scanning resumes after
// the first name, and would otherwise be read again for each enclosing name.
const GenericName& Scanner::genericName(std::int32_t nstart, std::int32_t nameEnd,
                                        std::int32_t open) {
    if (auto found = generics_.find(nstart); found != generics_.end()) return found->second;
    GenericName g = tryGenericName(nstart, nameEnd, open);
    return generics_.emplace(nstart, std::move(g)).first->second;
}

GenericName Scanner::tryGenericName(std::int32_t nstart, std::int32_t nameEnd, std::int32_t open) {
    if (depth_ >= kMaxGenericDepth) return {};
    // The tokens read inside the merge move the line counter; the caller
    // counts the line feeds of whatever the merge takes in.
    struct Nesting {
        int& depth;
        std::int32_t& line;
        std::int32_t saved;
        ~Nesting() {
            --depth;
            line = saved;
        }
    } nesting{++depth_, line_, line_};

    GenericName g{std::u16string(text_.substr(nstart, nameEnd - nstart))};
    int count = 0;
    for (std::int32_t pos = open; pos < size_;) {
        const char16_t c = text_[pos];
        if (c == u'<' || c == u'>') {
            ++pos;
            count += c == u'<' ? 1 : -1;
            // Inner ">" are counted but not taken in.
            if (c == u'<' || count == 0) g.text += c;
            if (count == 0) {
                g.end = pos;
                return g;
            }
            continue;
        }
        Token inner;
        pos = nextToken(pos, inner);
        if (pos < 0 || !fitsGenericName(inner)) return {};
        g.text += inner.text;
    }
    return {};
}

// What a generic name may hold between its brackets. A name whose own merge
// failed fails the enclosing one too: the enclosing merge would read the
// same tokens after it with a higher count and fail at the same place.
bool Scanner::fitsGenericName(const Token& inner) const {
    if (inner.type == TokenType::TYPE || inner.text == u",") return true;
    if (inner.type != TokenType::IDENTIFIER) return false;
    const auto tried = generics_.find(inner.pos);
    return tried == generics_.end() || tried->second.end >= 0;
}

// Digits, then a "." and more digits, then an "f"; "0x" takes the digits
// after it and nothing else.
std::int32_t Scanner::readNumber(std::int32_t nstart, Token& t) {
    std::int32_t end = nstart + 1;
    const auto digits = [&] {
        while (end < size_ && isNumberChar(text_[end])) ++end;
    };
    if (text_[nstart] == u'0' && at(end) == u'x') {
        ++end;
        digits();
        return take(nstart, end - nstart, TokenType::VALUE, t);
    }
    digits();
    if (at(end) == u'.') {
        ++end;
        digits();
    }
    if (at(end) == u'f') ++end;
    return take(nstart, end - nstart, TokenType::VALUE, t);
}

// A run of characters that fits no other kind, up to the next blank or line
// break. It never takes in the last character of the text, but always takes
// its first one, so that scanning moves on.
std::int32_t Scanner::readUnknown(std::int32_t nstart, Token& t) {
    std::int32_t end = nstart + 1;
    while (end < size_ - 1 && !isGap(text_[end])) ++end;
    return take(nstart, end - nstart, TokenType::UNKNOWN, t);
}

// The joining rules of Parse, tried in order; at most one applies.
void joinWithList(std::vector<Token>& list, Token& t, const TokenNameList& types) {
    const std::size_t n = list.size();
    const auto at = [&](std::size_t back) -> const Token& { return list[n - back]; };
    // 1. TYPE "." name: a registered nested type name.
    if (t.type == TokenType::IDENTIFIER && n > 1 && at(1).text == u"." &&
        at(2).type == TokenType::TYPE) {
        std::u16string joined = at(2).text + u"." + t.text;
        if (types.contains(joined)) {
            t = Token{std::move(joined), at(2).pos, at(2).line, TokenType::TYPE};
            list.resize(n - 2);
        }
        return;
    }
    // 2. name "<" TYPE ">": a generic name the merge did not take.
    if (t.type == TokenType::PUNCTUATION && t.text == u">" && n > 2 &&
        at(3).type == TokenType::IDENTIFIER && at(2).type == TokenType::PUNCTUATION &&
        at(2).text == u"<" && at(1).type == TokenType::TYPE) {
        t = Token{at(3).text + u"<" + at(1).text + u">", at(3).pos, at(3).line,
                  TokenType::IDENTIFIER};
        list.resize(n - 3);
        return;
    }
    if (t.type != TokenType::TYPE || n == 0) return;
    // 3. A member name after a dot.
    if (n > 1 && at(1).text == u"." &&
        (at(2).type == TokenType::TYPE || at(2).type == TokenType::IDENTIFIER)) {
        t.type = TokenType::IDENTIFIER;
        return;
    }
    // 4. A variable named like a type.
    if (at(1).type == TokenType::TYPE) t.type = TokenType::IDENTIFIER;
}

}  // namespace

ZLS_TokenParser::ZLS_TokenParser()
    : types_{u"void", u"bool", u"int", u"uint", u"float", u"double", u"string"},
      keywords_{u"if",      u"as",      u"is",    u"else",   u"break",     u"continue", u"for",
                u"do",      u"while",   u"trace", u"return", u"true",      u"false",    u"null",
                u"new",     u"foreach", u"in",    u"class",  u"interface", u"using",    u"public",
                u"private", u"static",  u"try",   u"catch",  u"throw"} {}

std::vector<Token> ZLS_TokenParser::Parse(std::u16string_view lines) {
    line_ = 1;
    Scanner scan(lines, types_, keywords_, line_);
    std::vector<Token> list;
    for (std::int32_t pos = 0;;) {
        Token t;
        pos = scan.nextToken(pos, t);
        if (pos < 0) return list;
        joinWithList(list, t, types_);
        list.push_back(std::move(t));
    }
}

std::int32_t ZLS_TokenParser::FindStart(std::u16string_view lines, std::int32_t npos) {
    return Scanner(lines, types_, keywords_, line_).findStart(npos);
}

std::int32_t ZLS_TokenParser::GetToken(std::u16string_view line, std::int32_t nstart, Token& t) {
    return Scanner(line, types_, keywords_, line_).getToken(nstart, t);
}

void ZLS_TokenParser::SaveTokenList(const std::vector<Token>& tokens, MemoryStream& stream) {
    saveTokenList(tokens, stream);
}

std::vector<Token> ZLS_TokenParser::ReadTokenList(MemoryStream& stream) {
    return readTokenList(stream);
}

}  // namespace zoka
