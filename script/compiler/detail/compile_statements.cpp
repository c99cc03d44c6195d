// Statements: a sequence of units becomes a block, and one unit is compiled
// by its first tokens: a braced block, a definition, a keyword statement, or
// an expression standing as a statement.

#include <array>

#include "script/compiler/detail/expression_compiler.h"
#include "script/compiler/detail/messages.h"
#include "script/compiler/detail/node_kinds.h"
#include "script/compiler/detail/statement_compiler.h"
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

}  // namespace

// Finds the unit that starts at pos and turns its special end values into one convention: an end
// below zero means the error has been logged and the caller must stop. Callers therefore test just
// unit.end < 0.
Unit StatementCompiler::blockUnit(I pos, I posend) {
    Unit unit = c_.units.FindCodeInBlock(pos);
    if (unit.end == kUnitTooDeep) c_.raiseAt(msg::kNestedTooDeeply, pos);
    // kUnitNotClosed is kept out of the range test so that an unclosed bracket gets its own
    // message in the next branch instead of being reported as a stray token.
    if (c_.isStray(unit.start) || (unit.end < unit.start && unit.end != kUnitNotClosed)) {
        // A unit that begins with "," or a closing bracket: nothing may be
        // skipped silently.
        c_.logStray(unit.start);
        unit.end = -1;
    } else if (unit.end == kUnitNotClosed) {
        c_.LogError(msg::kUnmatchedBracket, unit.start, posend);
        unit.end = -1;
    } else {
        // The search is given no upper limit, so a unit may reach beyond the part being compiled
        // and is cut back to it.
        unit.end = std::min(unit.end, posend);
    }
    return unit;
}

// There are three outcomes: nullopt for a failure, a null expression when there is nothing to run,
// and otherwise a node. Callers have to test the optional before the pointer inside it.
std::optional<ExprRef> StatementCompiler::Compiler_Expression_Block(I pos, I posend) {
    if (pos > posend) return ExprRef();
    Nesting nesting(c_, pos);
    ExprList nodes;
    const I start = pos;
    I last = pos;
    while (pos <= posend) {
        if (c_.isPunct(pos, u";")) {
            ++pos;
            continue;
        }
        const Unit unit = blockUnit(pos, posend);
        if (unit.end < 0) return std::nullopt;
        const Compiled compiled = compileUnit(unit, nodes, posend);
        if (!compiled.ok) {
            // Each enclosing block adds this line as a failure travels outwards, so the log shows
            // the innermost error first and then the statements around it.
            c_.LogError(msg::kStatementFailed, unit.start, compiled.last);
            return std::nullopt;
        }
        last = compiled.last;
        // The next statement starts after what was really consumed, not after unit.end: in int a =
        // 1, b; the unit ends at 1 but the definition goes on to b.
        pos = compiled.last + 1;
    }
    // A lone statement is returned without a block around it, which is why compileUnit has to wrap
    // a single definition again.
    if (nodes.size() == 1) return std::move(nodes.front());
    if (nodes.empty()) return ExprRef();
    auto block = c_.node<ZLS_Expression_Block>(start, last);
    block->children() = std::move(nodes);
    return ExprRef(std::move(block));
}

std::optional<ExprRef> StatementCompiler::Compiler_Expression(I pos, I posend) {
    while (pos <= posend && c_.isPunct(pos, u";")) ++pos;
    while (posend >= pos && c_.isPunct(posend, u";")) --posend;
    // Nothing but semicolons is a failure here, whereas Compiler_Expression_Block treats it as an
    // empty result.
    if (pos > posend) return std::nullopt;
    const Unit unit = blockUnit(pos, posend);
    if (unit.end < 0) return std::nullopt;
    // Trailing semicolons were trimmed above, so a semicolon right after the unit means that more
    // tokens follow it.
    if (unit.end < posend) {
        // Another statement after this one, or a token no unit takes.
        if (c_.isPunct(unit.end + 1, u";"))
            c_.LogError(msg::kSeveralExpressions, pos, posend);
        else
            c_.logStray(unit.end + 1);
        return std::nullopt;
    }
    ExprList nodes;
    if (!compileUnit(unit, nodes, posend).ok) return std::nullopt;
    if (nodes.size() > 1) {
        c_.LogError(msg::kSeveralExpressions, pos, posend);
        return std::nullopt;
    }
    if (nodes.empty()) return ExprRef();
    return std::move(nodes.front());
}

StatementCompiler::Compiled StatementCompiler::compileUnit(const Unit& unit, ExprList& nodes,
                                                           I limit) {
    const I pos = unit.start;
    const I end = unit.end;
    if (unit.style != UnitStyle::Braced) return compileStatement(pos, end, nodes, limit);
    // blockUnit may have cut the end back to its limit, so the last token is not certain to be the
    // closing brace.
    if (!c_.isPunct(end, u"}")) {
        c_.LogError(msg::kUnmatchedBracket, pos, end);
        return {false, end};
    }
    // For {} the range is empty, the result is a null expression, and the unit succeeds without
    // adding a node.
    std::optional<ExprRef> inner = Compiler_Expression_Block(pos + 1, end - 1);
    if (!inner) return {false, end};
    // A braced statement has a scope of its own, also around a lone
    // definition, so that its name ends with it.
    if (nodeAs<ZLS_Expression_Define>(inner->get())) {
        auto block = c_.node<ZLS_Expression_Block>(pos, end);
        block->children().push_back(std::move(*inner));
        *inner = std::move(block);
    }
    if (*inner) nodes.push_back(std::move(*inner));
    return {true, end};
}

StatementCompiler::Compiled StatementCompiler::compileStatement(I pos, I end, ExprList& nodes,
                                                                I limit) {
    const Token& first = c_.tok(pos);
    // A type token opens a definition when a name follows it directly or after "[" and "]"; the
    // number passed on, 1 or 3, is how many tokens the type takes. Otherwise the type begins an
    // expression, such as a static call.
    if (first.type == TokenType::TYPE) {
        if (c_.isKind(pos + 1, TokenType::IDENTIFIER))
            return compileDefinition(pos, end, 1, nodes, limit);
        if (c_.isPunct(pos + 1, u"[") && c_.isPunct(pos + 2, u"]") &&
            c_.isKind(pos + 3, TokenType::IDENTIFIER))
            return compileDefinition(pos, end, 3, nodes, limit);
    }
    ExprRef n;
    if (first.type == TokenType::KEYWORD && isStatementKeyword(first))
        n = compileKeyword(pos, end);
    else if (first.type == TokenType::KEYWORD && first.text == u"trace" &&
             !c_.isPunct(pos + 1, u"("))
        n = Compiler_Expression_FunctionTrace(pos, end);
    else
        n = expressions_.Compiler_Expression_Math(pos, end, true);
    if (!n) return {false, end};
    nodes.push_back(std::move(n));
    return {true, end};
}

// T name, T name = value, T[] name = value; then, as C# allows, more names
// of the same type after commas (int a = 1, b;).
StatementCompiler::Compiled StatementCompiler::compileDefinition(I pos, I end, I typeTokens,
                                                                 ExprList& nodes, I limit) {
    const Token& typeToken = c_.tok(pos);
    const I nameAt = pos + typeTokens;
    // Plain bool uses the shared handle that constant folding compares against by pointer; bool[]
    // is looked up by name like other types.
    const ZLType* type =
        typeTokens == 1 && typeToken.text == u"bool"
            ? boolHandle()
            : c_.handleNamed(typeTokens == 1 ? typeToken.text : typeToken.text + u"[]", pos,
                             nameAt - 1);
    if (!type) return {false, end};
    // The first definition's range starts at the type, while those after a comma start at their
    // own name.
    ExprRef first = defineNode(pos, nameAt, end, type);
    if (!first) return {false, end};
    nodes.push_back(std::move(first));
    I last = end;
    // With int a = 1, b as tokens 0 to 5, the first unit ends at 3, the comma is 4 and b is 5, so
    // last becomes 5. A comma that is itself the final token is left for the caller.
    while (c_.isPunct(last + 1, u",") && last + 1 < limit) {
        const I at = last + 2;
        if (!c_.isKind(at, TokenType::IDENTIFIER)) {
            c_.LogError(msg::kUnexpectedToken, last + 1, last + 1);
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

ExprRef StatementCompiler::defineNode(I pos, I nameAt, I end, const ZLType* type) {
    auto define = c_.node<ZLS_Expression_Define>(pos, end);
    define->value_name = Ident::of(c_.tok(nameAt).text);
    define->value_type = type;
    // A definition without a value has no child; one with a value keeps it as child 0.
    if (end == nameAt) return define;
    if (!c_.isPunct(nameAt + 1, u"=")) {
        c_.LogError(msg::kUnrecognised, pos, end);
        return nullptr;
    }
    ExprRef value = expressions_.Compiler_Expression_Math(nameAt + 2, end, false);
    if (!value) {
        c_.LogError(msg::kBadDefinition, pos, end);
        return nullptr;
    }
    define->children().push_back(std::move(value));
    return define;
}

// trace x: a call of the global "trace" with one argument.
ExprRef StatementCompiler::Compiler_Expression_FunctionTrace(I pos, I posend) {
    // Builds the same node kind and function name as the form with parentheses, so the two differ
    // in syntax alone.
    auto call = c_.node<ZLS_Expression_Function>(pos, posend);
    call->funcname = Ident::of(u"trace");
    ExprRef argument = expressions_.Compiler_Expression_Math(pos + 1, posend, false);
    if (!argument) return nullptr;
    call->children().push_back(std::move(argument));
    return call;
}

}  // namespace zoka::detail
