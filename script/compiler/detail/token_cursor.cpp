/*
 * Answers the compilers' questions about tokens by index and reports what fails. Index checks come
 * first, so a test past either end of the list is simply false. Faults leave by two routes:
 * LogError sets `failed` and returns, so the caller must give up its own node, while raise throws
 * and leaves `failed` as it was. Nesting keeps its counts in the cursor, shared by every guard
 * alive on it.
 */
#include "script/compiler/detail/token_cursor.h"

#include <algorithm>

#include "core/exception.h"
#include "script/compiler/detail/compile_error.h"
#include "script/compiler/detail/messages.h"

namespace zoka::detail {

// `units` is built from the tokens of `view`, so `view` must stay declared before it in the class.
TokenCursor::TokenCursor(const TokenList& tokens, IZLS_Environment& env, IZLS_Logger& logger,
                         const InfoLog& info, bool inFile)
    : view(tokens, env),
      units(view.tokens()),
      env(env),
      logger(logger),
      info(info),
      inFile(inFile) {}

bool TokenCursor::isPunct(I i, std::u16string_view text) const {
    return has(i) && tok(i).type == TokenType::PUNCTUATION && tok(i).text == text;
}

bool TokenCursor::isKeyword(I i, std::u16string_view text) const {
    return has(i) && tok(i).type == TokenType::KEYWORD && tok(i).text == text;
}

bool TokenCursor::isKind(I i, TokenType kind) const {
    return has(i) && tok(i).type == kind;
}

I TokenCursor::groupEnd(I i, I limit) const {
    if (!has(i)) return -1;
    const I end = view.partner(i);
    // A closer's partner lies before it and an unpaired bracket has -1, so `end > i` accepts
    // openers only.
    return end > i && end <= limit ? end : -1;
}

void TokenCursor::LogError(std::u16string_view text, I pos, I posend) {
    failed = true;
    logger.Log_Error(
        compileErrorLine(view.source(), text, view.sourceIndex(pos), view.sourceIndex(posend)));
}

void TokenCursor::raise(std::u16string text) const {
    throwError(ErrorKind::Exception, text);
}

void TokenCursor::raiseAt(std::u16string_view text, I at) const {
    // An index outside the list gives an empty token, so the message can still be built.
    const Token& t = has(at) ? tok(at) : Token{};
    raise(std::u16string(text) + t.ToString() + t.SourcePos());
}

void TokenCursor::extendTo(ZLS_Expression& n, I b) const {
    n.setRange(n.tokenBegin(), view.sourceIndex(b), n.lineBegin(), tok(b).line);
}

IZLS_Type* TokenCursor::typeNamed(std::u16string_view keyword, I a, I b) {
    IZLS_Type* type = nullptr;
    try {
        type = env.GetTypeByKeyword(keyword);
    } catch (const HostError& e) {
        // A generic keyword the environment cannot build fails where it is written.
        raise(std::u16string(e.message()) + (has(a) ? tok(a).SourcePos() : std::u16string()));
    }
    if (!type) LogError(msg::kUnknownType, a, b);
    return type;
}

const ZLType* TokenCursor::handleNamed(std::u16string_view keyword, I a, I b) {
    IZLS_Type* type = typeNamed(keyword, a, b);
    // A null `type` was already logged by typeNamed; only a type without a handle is logged here.
    if (type && !type->type()) {
        LogError(msg::kUnknownType, a, b);
        return nullptr;
    }
    return type ? type->type() : nullptr;
}

bool TokenCursor::isStray(I at) const {
    return isPunct(at, u",") || isPunct(at, u";") || isPunct(at, u")") || isPunct(at, u"]") ||
           isPunct(at, u"}");
}

void TokenCursor::logStray(I at) {
    const bool closer = isPunct(at, u")") || isPunct(at, u"]") || isPunct(at, u"}");
    LogError(closer ? msg::kUnmatchedBracket : msg::kUnexpectedToken, at, at);
}

// In `f(a, b), c` from 0, the bracket at 1 jumps to 5 and the comma at 6 gives 5. A separator at
// `pos` itself gives `pos - 1`, an empty range.
I TokenCursor::expressionEnd(I pos, I limit) const {
    for (I d = pos; d <= limit; ++d) {
        if (const I close = groupEnd(d, limit); close > 0) {
            d = close;
            continue;
        }
        if (isPunct(d, u",") || isPunct(d, u";")) return d - 1;
    }
    return limit;
}

// ---- Nesting --------------------------------------------------------------------------

Nesting::Nesting(TokenCursor& c, I at, int treeDepth, bool nests)
    : c_(c), tree_(treeDepth), nest_(nests ? 1 : 0) {
    c_.nesting_ += nest_;
    c_.treeDepth_ += tree_;
    if (c_.nesting_ > kMaxNesting || c_.treeDepth_ > kMaxTreeDepth) {
        // A constructor that throws gets no destructor call, so the counts are taken back here
        // first.
        c_.nesting_ -= nest_;
        c_.treeDepth_ -= tree_;
        c_.raiseAt(msg::kNestedTooDeeply, at);
    }
}

Nesting::~Nesting() {
    c_.nesting_ -= nest_;
    c_.treeDepth_ -= tree_;
}

}  // namespace zoka::detail
