#include "script/compiler/detail/compilation.h"

#include <algorithm>

#include "core/exception.h"
#include "script/compiler/detail/compile_error.h"
#include "script/compiler/detail/messages.h"

namespace zoka::detail {

Compilation::Compilation(const TokenList& tokens, IZLS_Environment& env, IZLS_Logger& logger,
                         const InfoLog& info, bool inFile)
    : view_(tokens, env),
      units_(view_.tokens()),
      env_(env),
      logger_(logger),
      info_(info),
      inFile_(inFile) {}

// ---- Entry points --------------------------------------------------------------

ExprRef Compilation::compileBlockList() {
    const I posend = units_.FindCodeBlock(0);
    if (size() != posend + 1) {
        LogError(msg::kCodeBlockEnd, 0, posend);
        return nullptr;
    }
    std::optional<ExprRef> value = Compiler_Expression_Block(0, posend);
    if (!value) {
        LogError(msg::kCompileFailed, 0, posend);
        return nullptr;
    }
    if (!*value) logger_.Log_Warn(msg::kCompiledToNull);
    return *value;
}

ExprRef Compilation::compileSingle() {
    std::optional<ExprRef> value = Compiler_Expression(0, size() - 1);
    if (!value) {
        LogError(msg::kCompileFailed, 0, size() - 1);
        return nullptr;
    }
    if (!*value) logger_.Log_Warn(msg::kCompiledToNull);
    return *value;
}

// ---- Tokens and errors ------------------------------------------------------------

bool Compilation::isPunct(I i, std::u16string_view text) const {
    return has(i) && tok(i).type == TokenType::PUNCTUATION && tok(i).text == text;
}

bool Compilation::isKeyword(I i, std::u16string_view text) const {
    return has(i) && tok(i).type == TokenType::KEYWORD && tok(i).text == text;
}

bool Compilation::isKind(I i, TokenType kind) const {
    return has(i) && tok(i).type == kind;
}

I Compilation::groupEnd(I i, I limit) const {
    if (!has(i)) return -1;
    const I end = view_.partner(i);
    return end > i && end <= limit ? end : -1;
}

void Compilation::LogError(std::u16string_view text, I pos, I posend) {
    failed_ = true;
    logger_.Log_Error(
        compileErrorLine(view_.source(), text, view_.sourceIndex(pos), view_.sourceIndex(posend)));
}

void Compilation::raise(std::u16string text) const {
    throwError(ErrorKind::Exception, text);
}

void Compilation::raiseAt(std::u16string_view text, I at) const {
    const Token& t = has(at) ? tok(at) : Token{};
    raise(std::u16string(text) + t.ToString() + t.SourcePos());
}

void Compilation::extendTo(ZLS_Expression& n, I b) const {
    n.setRange(n.tokenBegin(), view_.sourceIndex(b), n.lineBegin(), tok(b).line);
}

IZLS_Type* Compilation::typeNamed(std::u16string_view keyword, I a, I b) {
    IZLS_Type* type = env_.GetTypeByKeyword(keyword);
    if (!type) LogError(msg::kUnknownType, a, b);
    return type;
}

const ZLType* Compilation::handleNamed(std::u16string_view keyword, I a, I b) {
    IZLS_Type* type = typeNamed(keyword, a, b);
    if (type && !type->type()) {
        LogError(msg::kUnknownType, a, b);
        return nullptr;
    }
    return type ? type->type() : nullptr;
}

Unit Compilation::blockUnit(I pos, I posend) {
    Unit unit = units_.FindCodeInBlock(pos);
    if (unit.end == kUnitTooDeep) raiseAt(msg::kNestedTooDeeply, pos);
    if (isStray(unit.start) || (unit.end < unit.start && unit.end != kUnitNotClosed)) {
        // A unit that begins with "," or a closing bracket: nothing may be
        // skipped silently.
        logStray(unit.start);
        unit.end = -1;
    } else if (unit.end == kUnitNotClosed) {
        LogError(msg::kUnmatchedBracket, unit.start, posend);
        unit.end = -1;
    } else {
        unit.end = std::min(unit.end, posend);
    }
    return unit;
}

bool Compilation::isStray(I at) const {
    return isPunct(at, u",") || isPunct(at, u";") || isPunct(at, u")") || isPunct(at, u"]") ||
           isPunct(at, u"}");
}

void Compilation::logStray(I at) {
    const bool closer = isPunct(at, u")") || isPunct(at, u"]") || isPunct(at, u"}");
    LogError(closer ? msg::kUnmatchedBracket : msg::kUnexpectedToken, at, at);
}

I Compilation::expressionEnd(I pos, I limit) const {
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

Compilation::Nesting::Nesting(Compilation& c, I at, int treeDepth, bool nests)
    : c_(c), tree_(treeDepth), nest_(nests ? 1 : 0) {
    c_.nesting_ += nest_;
    c_.treeDepth_ += tree_;
    if (c_.nesting_ > kMaxNesting || c_.treeDepth_ > kMaxTreeDepth) {
        c_.nesting_ -= nest_;
        c_.treeDepth_ -= tree_;
        c_.raiseAt(msg::kNestedTooDeeply, at);
    }
}

Compilation::Nesting::~Nesting() {
    c_.nesting_ -= nest_;
    c_.treeDepth_ -= tree_;
}

}  // namespace zoka::detail
