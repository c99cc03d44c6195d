#include "script/compiler/detail/code_units.h"

#include <array>

namespace zoka {

// How a finder treats the first token of a unit.
struct CodeUnits::Profile {
    // Units of for, foreach, while, do, if, return and try are taken whole.
    bool statementKeywords;
    // Units of new are taken whole.
    bool newKeyword;
    // A unit that begins with "(" ends at its ")".
    bool parenGroupEnds;
    // "[" and "]" are counted, and a unit that begins with "[" ends at its "]".
    bool bracketsCounted;
};

// A block statement and an argument are found alike: a unit that begins
// with "(" goes on, so "(a).f();" and "(a + b) * c" are one unit each.
const CodeUnits::Profile CodeUnits::kAny{true, true, true, true};
const CodeUnits::Profile CodeUnits::kInBlock{true, false, false, true};
const CodeUnits::Profile CodeUnits::kWithoutKeyword{false, false, true, false};

namespace {

constexpr std::array<std::u16string_view, 7> kStatementKeywords = {
    u"for", u"foreach", u"while", u"do", u"if", u"return", u"try"};

bool isStatementKeyword(const Token& t) {
    if (t.type != TokenType::KEYWORD) return false;
    for (std::u16string_view k : kStatementKeywords)
        if (t.text == k) return true;
    return false;
}

// Counts a depth for the time a keyword unit is being measured.
class DepthScope {
public:
    explicit DepthScope(int& depth) : depth_(depth) { ++depth_; }
    ~DepthScope() { --depth_; }
    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;

private:
    int& depth_;
};

}  // namespace

std::int32_t CodeUnits::skipComments(std::int32_t pos) const {
    while (pos < size() && tokens_[pos].type == TokenType::COMMENT) ++pos;
    return pos;
}

bool CodeUnits::isText(std::int32_t i, std::u16string_view text) const {
    return i >= 0 && i < size() && tokens_[i].type == TokenType::PUNCTUATION &&
           tokens_[i].text == text;
}

bool CodeUnits::isKeyword(std::int32_t i, std::u16string_view text) const {
    return i >= 0 && i < size() && tokens_[i].type == TokenType::KEYWORD && tokens_[i].text == text;
}

std::int32_t CodeUnits::FindCodeBlock(std::int32_t pos) const {
    int count = 0;
    for (std::int32_t d = pos; d < size(); ++d) {
        if (tokens_[d].type != TokenType::PUNCTUATION) continue;
        if (tokens_[d].text == u"{") ++count;
        if (tokens_[d].text == u"}" && --count < 0) return d - 1;
    }
    return count != 0 ? kUnitNotClosed : size() - 1;
}

Unit CodeUnits::FindCodeAny(std::int32_t pos) {
    return find(kAny, pos);
}
Unit CodeUnits::FindCodeInBlock(std::int32_t pos) {
    return find(kInBlock, pos);
}
Unit CodeUnits::FindCodeAnyInFunc(std::int32_t pos) {
    return find(kInBlock, pos);
}
Unit CodeUnits::FindCodeAnyWithoutKeyword(std::int32_t pos) {
    return find(kWithoutKeyword, pos);
}

Unit CodeUnits::find(const Profile& profile, std::int32_t pos) {
    Unit unit{skipComments(pos), size() - 1, UnitStyle::Ordinary};
    if (unit.start >= size()) return unit;
    const Token& first = tokens_[unit.start];
    if (first.type == TokenType::KEYWORD) {
        const bool whole = (profile.statementKeywords && isStatementKeyword(first)) ||
                           (profile.newKeyword && first.text == u"new");
        if (whole) {
            unit.end = keywordUnit(profile, unit.start);
            return unit;
        }
    }
    const bool firstParen = isText(unit.start, u"(");
    const bool firstBracket = isText(unit.start, u"[");
    if (isText(unit.start, u"{")) unit.style = UnitStyle::Braced;
    if ((firstParen && profile.parenGroupEnds) || (firstBracket && profile.bracketsCounted))
        unit.style = UnitStyle::Group;
    unit.end = unitEnd(profile, unit);
    return unit;
}

std::int32_t CodeUnits::unitEnd(const Profile& profile, const Unit& unit) {
    const bool firstParen = isText(unit.start, u"(");
    int count = 0;
    for (std::int32_t d = unit.start; d < size(); ++d) {
        const Token& t = tokens_[d];
        if (t.type != TokenType::PUNCTUATION) continue;
        const bool bracket = profile.bracketsCounted || (t.text != u"[" && t.text != u"]");
        if (t.text == u"{" || ((t.text == u"(" || t.text == u"[") && bracket)) {
            ++count;
        } else if (t.text == u"}") {
            if (count == 1 && unit.style == UnitStyle::Braced) return d;
            if (--count < 0) return d - 1;
        } else if ((t.text == u")" || t.text == u"]") && bracket) {
            if (count == 1 && unit.style == UnitStyle::Group) {
                if (firstParen == (t.text == u")")) return d;
                count = 0;
            } else if (--count < 0) {
                return d - 1;
            }
        }
        if (unit.style == UnitStyle::Ordinary && count == 0 && (t.text == u"," || t.text == u";"))
            return d - 1;
    }
    return count != 0 ? kUnitNotClosed : size() - 1;
}

std::int32_t CodeUnits::keywordUnit(const Profile& profile, std::int32_t pos) {
    if (depth_ >= kMaxDepth) return kUnitTooDeep;
    DepthScope scope(depth_);
    const std::u16string& k = tokens_[pos].text;
    if (k == u"new" && profile.newKeyword) return FindCodeKeyWord_New(pos);
    if (k == u"for" || k == u"foreach" || k == u"while") return FindCodeKeyWord_For(pos);
    if (k == u"do") return FindCodeKeyWord_Dowhile(pos);
    if (k == u"if") return FindCodeKeyWord_If(pos);
    if (k == u"return") return FindCodeKeyWord_Return(pos);
    return FindCodeKeyWord_Try(pos);
}

std::int32_t CodeUnits::FindCodeKeyWord_New(std::int32_t pos) {
    const std::int32_t e = groupAt(pos + 2);
    if (e < 0) return e;
    if (isText(e, u"]")) return groupAt(e + 1);
    return e;
}

// for, foreach and while: the parenthesised header, then the body.
std::int32_t CodeUnits::FindCodeKeyWord_For(std::int32_t pos) {
    const std::int32_t h = groupAt(pos + 1);
    if (h < 0) return h;
    return statementPart(h + 1).end;
}

// do: the body, an optional ";" after a plain one, then "while" and its
// parenthesised condition; the ";" after that is a unit of its own.
std::int32_t CodeUnits::FindCodeKeyWord_Dowhile(std::int32_t pos) {
    const Unit body = statementPart(pos + 1);
    const std::int32_t b = body.end;
    if (b < 0) return b;
    std::int32_t next = skipComments(b + 1);
    if (body.style != UnitStyle::Braced && isText(next, u";")) next = skipComments(next + 1);
    if (!isKeyword(next, u"while")) return b;
    return groupAt(next + 1);
}

// if: the header, the then-part, and an else-part when one follows (so that
// "else if" chains are taken whole).
std::int32_t CodeUnits::FindCodeKeyWord_If(std::int32_t pos) {
    const std::int32_t h = groupAt(pos + 1);
    if (h < 0) return h;
    const Unit then = statementPart(h + 1);
    const std::int32_t t = then.end;
    if (t < 0) return t;
    std::int32_t next = skipComments(t + 1);
    if (then.style != UnitStyle::Braced && isText(next, u";")) next = skipComments(next + 1);
    if (!isKeyword(next, u"else")) return t;
    return statementPart(next + 1).end;
}

std::int32_t CodeUnits::FindCodeKeyWord_Return(std::int32_t pos) {
    if (isText(pos + 1, u";")) return pos;
    return FindCodeAnyWithoutKeyword(pos).end;
}

// try: the braced block, then each catch clause: an optional parenthesised
// head and a braced block.
std::int32_t CodeUnits::FindCodeKeyWord_Try(std::int32_t pos) {
    std::int32_t b = groupAt(pos + 1);
    while (b >= 0 && isKeyword(skipComments(b + 1), u"catch")) {
        std::int32_t next = skipComments(skipComments(b + 1) + 1);
        if (isText(next, u"(")) {
            const std::int32_t h = groupAt(next);
            if (h < 0) return h;
            next = h + 1;
        }
        b = groupAt(next);
    }
    return b;
}

}  // namespace zoka
