// Statements: a sequence of units becomes a block, and one unit is compiled
// by its first tokens: a braced block, a definition, a keyword statement, or
// an expression standing as a statement.

#include <array>

#include "script/compiler/detail/compilation.h"
#include "script/compiler/detail/messages.h"
#include "script/compiler/detail/node_kinds.h"
#include "script/runtime/nodes_block.h"
#include "script/runtime/nodes_call.h"

namespace zoka::detail {
namespace {

// Keywords that begin a statement of their own; "trace" does when no
// parenthesis follows it.
constexpr std::array<std::u16string_view, 10> kStatementKeywords = {
    u"if", u"for", u"foreach", u"while", u"do", u"try", u"return", u"throw", u"break", u"continue"};

bool isStatementKeyword(const Token& t) {
    for (std::u16string_view k : kStatementKeywords)
        if (t.text == k) return true;
    return false;
}

const ZLType* boolHandle() {
    static const ZLType* const handle = ZLType::From(*types::scalar(Kind::Bool));
    return handle;
}

}  // namespace

std::optional<ExprRef> Compilation::Compiler_Expression_Block(I pos, I posend) {
    if (pos > posend) return ExprRef();
    Nesting nesting(*this, pos);
    ExprList nodes;
    const I start = pos;
    I last = pos;
    while (pos <= posend) {
        if (isPunct(pos, u";")) {
            ++pos;
            continue;
        }
        const Unit unit = blockUnit(pos, posend);
        if (unit.end < 0) return std::nullopt;
        const Compiled compiled = compileUnit(unit, nodes, posend);
        if (!compiled.ok) {
            LogError(msg::kStatementFailed, unit.start, compiled.last);
            return std::nullopt;
        }
        last = compiled.last;
        pos = compiled.last + 1;
    }
    if (nodes.size() == 1) return std::move(nodes.front());
    if (nodes.empty()) return ExprRef();
    auto block = node<ZLS_Expression_Block>(start, last);
    block->children() = std::move(nodes);
    return ExprRef(std::move(block));
}

std::optional<ExprRef> Compilation::Compiler_Expression(I pos, I posend) {
    while (pos <= posend && isPunct(pos, u";")) ++pos;
    while (posend >= pos && isPunct(posend, u";")) --posend;
    if (pos > posend) return std::nullopt;
    const Unit unit = blockUnit(pos, posend);
    if (unit.end < 0) return std::nullopt;
    if (unit.end < posend) {
        // Another statement after this one, or a token no unit takes.
        if (isPunct(unit.end + 1, u";"))
            LogError(msg::kSeveralExpressions, pos, posend);
        else
            logStray(unit.end + 1);
        return std::nullopt;
    }
    ExprList nodes;
    if (!compileUnit(unit, nodes, posend).ok) return std::nullopt;
    if (nodes.size() > 1) {
        LogError(msg::kSeveralExpressions, pos, posend);
        return std::nullopt;
    }
    if (nodes.empty()) return ExprRef();
    return std::move(nodes.front());
}

Compilation::Compiled Compilation::compileUnit(const Unit& unit, ExprList& nodes, I limit) {
    const I pos = unit.start;
    const I end = unit.end;
    if (unit.style != UnitStyle::Braced) return compileStatement(pos, end, nodes, limit);
    if (!isPunct(end, u"}")) {
        LogError(msg::kUnmatchedBracket, pos, end);
        return {false, end};
    }
    std::optional<ExprRef> inner = Compiler_Expression_Block(pos + 1, end - 1);
    if (!inner) return {false, end};
    // A braced statement has a scope of its own, also around a lone
    // definition, so that its name ends with it.
    if (nodeAs<ZLS_Expression_Define>(inner->get())) {
        auto block = node<ZLS_Expression_Block>(pos, end);
        block->children().push_back(std::move(*inner));
        *inner = std::move(block);
    }
    if (*inner) nodes.push_back(std::move(*inner));
    return {true, end};
}

Compilation::Compiled Compilation::compileStatement(I pos, I end, ExprList& nodes, I limit) {
    const Token& first = tok(pos);
    if (first.type == TokenType::TYPE) {
        if (isKind(pos + 1, TokenType::IDENTIFIER))
            return compileDefinition(pos, end, 1, nodes, limit);
        if (isPunct(pos + 1, u"[") && isPunct(pos + 2, u"]") &&
            isKind(pos + 3, TokenType::IDENTIFIER))
            return compileDefinition(pos, end, 3, nodes, limit);
    }
    ExprRef n;
    if (first.type == TokenType::KEYWORD && isStatementKeyword(first))
        n = compileKeyword(pos, end);
    else if (first.type == TokenType::KEYWORD && first.text == u"trace" && !isPunct(pos + 1, u"("))
        n = Compiler_Expression_FunctionTrace(pos, end);
    else
        n = Compiler_Expression_Math(pos, end, true);
    if (!n) return {false, end};
    nodes.push_back(std::move(n));
    return {true, end};
}

// T name, T name = value, T[] name = value; then, as C# allows, more names
// of the same type after commas (int a = 1, b;).
Compilation::Compiled Compilation::compileDefinition(I pos, I end, I typeTokens, ExprList& nodes,
                                                     I limit) {
    const Token& typeToken = tok(pos);
    const I nameAt = pos + typeTokens;
    const ZLType* type =
        typeTokens == 1 && typeToken.text == u"bool"
            ? boolHandle()
            : handleNamed(typeTokens == 1 ? typeToken.text : typeToken.text + u"[]", pos,
                          nameAt - 1);
    if (!type) return {false, end};
    ExprRef first = defineNode(pos, nameAt, end, type);
    if (!first) return {false, end};
    nodes.push_back(std::move(first));
    I last = end;
    while (isPunct(last + 1, u",") && last + 1 < limit) {
        const I at = last + 2;
        if (!isKind(at, TokenType::IDENTIFIER)) {
            LogError(msg::kUnexpectedToken, last + 1, last + 1);
            return {false, last};
        }
        const Unit declarator = blockUnit(at, limit);
        if (declarator.end < 0) return {false, last};
        ExprRef more = defineNode(at, at, declarator.end, type);
        if (!more) return {false, last};
        nodes.push_back(std::move(more));
        last = declarator.end;
    }
    return {true, last};
}

ExprRef Compilation::defineNode(I pos, I nameAt, I end, const ZLType* type) {
    auto define = node<ZLS_Expression_Define>(pos, end);
    define->value_name = Ident::of(tok(nameAt).text);
    define->value_type = type;
    if (end == nameAt) return define;
    if (!isPunct(nameAt + 1, u"=")) {
        LogError(msg::kUnrecognised, pos, end);
        return nullptr;
    }
    ExprRef value = Compiler_Expression_Math(nameAt + 2, end, false);
    if (!value) {
        LogError(msg::kBadDefinition, pos, end);
        return nullptr;
    }
    define->children().push_back(std::move(value));
    return define;
}

// trace x: a call of the global "trace" with one argument.
ExprRef Compilation::Compiler_Expression_FunctionTrace(I pos, I posend) {
    auto call = node<ZLS_Expression_Function>(pos, posend);
    call->funcname = Ident::of(u"trace");
    ExprRef argument = Compiler_Expression_Math(pos + 1, posend, false);
    if (!argument) return nullptr;
    call->children().push_back(std::move(argument));
    return call;
}

}  // namespace zoka::detail
