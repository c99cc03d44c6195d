// Keyword statements: conditions, loops, try and catch, return, throw,
// break and continue. A statement's parts are found as the unit finders find
// them, so a statement ends exactly where its unit ended; a part that does
// not compile fails the statement (no part becomes an empty slot unless the
// source leaves it empty).

#include <array>

#include "core/exception.h"
#include "core/number_text.h"
#include "script/compiler/detail/expression_compiler.h"
#include "script/compiler/detail/messages.h"
#include "script/compiler/detail/statement_compiler.h"
#include "script/runtime/nodes_block.h"
#include "script/runtime/nodes_flow.h"

namespace zoka::detail {

ExprRef StatementCompiler::compileKeyword(I pos, I posend) {
    struct Entry {
        std::u16string_view keyword;
        ExprRef (StatementCompiler::*compile)(I, I);
        std::u16string_view failure;  // logged over the statement when it fails
    };
    static constexpr std::array<Entry, 10> kEntries{{
        {u"if", &StatementCompiler::Compiler_Expression_Loop_If, msg::kBadIf},
        {u"for", &StatementCompiler::Compiler_Expression_Loop_For, msg::kBadForHeader},
        {u"foreach", &StatementCompiler::Compiler_Expression_Loop_ForEach, msg::kBadForEachHeader},
        {u"while", &StatementCompiler::Compiler_Expression_Loop_While, msg::kBadWhileHeader},
        {u"do", &StatementCompiler::Compiler_Expression_Loop_Dowhile, {}},
        {u"try", &StatementCompiler::Compiler_Expression_Loop_Try, {}},
        {u"return", &StatementCompiler::Compiler_Expression_Loop_Return, msg::kBadReturn},
        {u"throw", &StatementCompiler::Compiler_Expression_FunctionThrow, {}},
        {u"break", &StatementCompiler::Compiler_Expression_Loop_Break, {}},
        {u"continue", &StatementCompiler::Compiler_Expression_Loop_Continue, {}},
    }};
    for (const Entry& e : kEntries) {
        if (c_.tok(pos).text != e.keyword) continue;
        Nesting nesting(c_, pos);
        ExprRef n = (this->*e.compile)(pos, posend);
        if (!n && !e.failure.empty()) c_.LogError(e.failure, pos, posend);
        return n;
    }
    c_.LogError(msg::kUnexpectedToken, pos, pos);
    return nullptr;
}

std::optional<StatementCompiler::Part> StatementCompiler::statementPart(I pos, I posend) {
    const Unit unit = c_.units.FindCodeInBlock(pos);
    if (unit.end == kUnitTooDeep) c_.raiseAt(msg::kNestedTooDeeply, pos);
    if (unit.end == kUnitNotClosed && !c_.isStray(unit.start)) {
        c_.LogError(msg::kUnmatchedBracket, pos, posend);
        return std::nullopt;
    }
    if (unit.end < unit.start) {
        // Nothing before a ";" is an empty statement; nothing at all, or a
        // closing bracket, is a missing one.
        if (c_.isPunct(unit.start, u";")) return Part{unit.end, unit.style, nullptr};
        c_.LogError(msg::kMissingOperand, pos - 1, pos - 1);
        return std::nullopt;
    }
    const I end = std::min(unit.end, posend);
    std::optional<ExprRef> value = Compiler_Expression_Block(unit.start, end);
    if (!value) return std::nullopt;
    return Part{end, unit.style, std::move(*value)};
}

bool StatementCompiler::endsAt(I end, I posend) {
    if (end == posend) return true;
    c_.LogError(msg::kUnexpectedToken, end + 1, posend);
    return false;
}

ExprRef StatementCompiler::withBody(Ref<ZLS_Expression> loop, I pos, I posend) {
    std::optional<Part> body = statementPart(pos, posend);
    if (!body) return nullptr;
    loop->children().push_back(std::move(body->value));
    return endsAt(body->end, posend) ? loop : nullptr;
}

ExprRef StatementCompiler::Compiler_Expression_Loop_If(I pos, I posend) {
    const I h = c_.isPunct(pos + 1, u"(") ? c_.groupEnd(pos + 1, posend) : -1;
    if (h < 0) return nullptr;
    auto n = c_.node<ZLS_Expression_LoopIf>(pos, posend);
    ExprRef condition = expressions_.Compiler_Expression_Math(pos + 2, h - 1, false);
    if (!condition) return nullptr;
    n->children().push_back(std::move(condition));
    std::optional<Part> then = statementPart(h + 1, posend);
    if (!then) return nullptr;
    n->children().push_back(std::move(then->value));
    I next = then->end + 1;
    if (then->style != UnitStyle::Braced && c_.isPunct(next, u";")) ++next;
    I end = then->end;
    if (next <= posend && c_.isKeyword(next, u"else")) {
        std::optional<Part> other = statementPart(next + 1, posend);
        if (!other) return nullptr;
        n->children().push_back(std::move(other->value));
        end = other->end;
    }
    return endsAt(end, posend) ? n : nullptr;
}

ExprRef StatementCompiler::forPart(I pos, I end, bool statement) {
    if (c_.tok(pos).type == TokenType::TYPE && c_.isKind(pos + 1, TokenType::IDENTIFIER)) {
        const ZLType* type = c_.handleNamed(c_.tok(pos).text, pos, pos);
        return type ? defineNode(pos, pos + 1, end, type) : nullptr;
    }
    return expressions_.Compiler_Expression_Math(pos, end, statement);
}

ExprRef StatementCompiler::Compiler_Expression_Loop_For(I pos, I posend) {
    const I h = c_.isPunct(pos + 1, u"(") ? c_.groupEnd(pos + 1, posend) : -1;
    if (h < 0) return nullptr;
    std::array<I, 4> bounds{pos + 1, -1, -1, h};  // the "(", the two ";", the ")"
    int separators = 0;
    for (I d = pos + 2; d < h; ++d) {
        if (const I close = c_.groupEnd(d, h - 1); close > 0) {
            d = close;
        } else if (c_.isPunct(d, u";")) {
            if (++separators > 2) return nullptr;
            bounds[static_cast<std::size_t>(separators)] = d;
        }
    }
    if (separators != 2) return nullptr;
    auto n = c_.node<ZLS_Expression_LoopFor>(pos, posend);
    for (std::size_t part = 0; part < 3; ++part) {
        const I a = bounds[part] + 1;
        const I b = bounds[part + 1] - 1;
        ExprRef value;
        if (a <= b && !(value = forPart(a, b, part != 1))) return nullptr;
        n->children().push_back(std::move(value));
    }
    return withBody(std::move(n), h + 1, posend);
}

ExprRef StatementCompiler::Compiler_Expression_Loop_ForEach(I pos, I posend) {
    const I h = c_.isPunct(pos + 1, u"(") ? c_.groupEnd(pos + 1, posend) : -1;
    if (h < 0) return nullptr;
    const I in = pos + 4;  // ( T name in
    if (!c_.isKeyword(in, u"in") || c_.tok(pos + 2).type != TokenType::TYPE ||
        !c_.isKind(pos + 3, TokenType::IDENTIFIER) || in >= h)
        return nullptr;
    const ZLType* type = c_.handleNamed(c_.tok(pos + 2).text, pos + 2, pos + 2);
    if (!type) return nullptr;
    auto n = c_.node<ZLS_Expression_LoopForEach>(pos, posend);
    n->children().push_back(defineNode(pos + 2, pos + 3, pos + 3, type));
    ExprRef collection = expressions_.Compiler_Expression_Math(in + 1, h - 1, false);
    if (!collection) return nullptr;
    n->children().push_back(std::move(collection));
    return withBody(std::move(n), h + 1, posend);
}

ExprRef StatementCompiler::Compiler_Expression_Loop_While(I pos, I posend) {
    const I h = c_.isPunct(pos + 1, u"(") ? c_.groupEnd(pos + 1, posend) : -1;
    if (h < 0) return nullptr;
    auto n = c_.node<ZLS_Expression_LoopWhile>(pos, posend);
    ExprRef condition = expressions_.Compiler_Expression_Math(pos + 2, h - 1, false);
    if (!condition) return nullptr;
    n->children().push_back(std::move(condition));
    return withBody(std::move(n), h + 1, posend);
}

ExprRef StatementCompiler::Compiler_Expression_Loop_Dowhile(I pos, I posend) {
    std::optional<Part> body = statementPart(pos + 1, posend);
    if (!body) return nullptr;
    I next = body->end + 1;
    if (body->style != UnitStyle::Braced && c_.isPunct(next, u";")) ++next;
    const I w = c_.isKeyword(next, u"while") && c_.isPunct(next + 1, u"(")
                    ? c_.groupEnd(next + 1, posend)
                    : -1;
    if (w < 0) {
        c_.LogError(msg::kBadWhileHeader, pos, posend);
        return nullptr;
    }
    auto n = c_.node<ZLS_Expression_LoopDowhile>(pos, posend);
    n->children().push_back(std::move(body->value));
    ExprRef condition = expressions_.Compiler_Expression_Math(next + 2, w - 1, false);
    if (!condition) return nullptr;
    n->children().push_back(std::move(condition));
    return endsAt(w, posend) ? n : nullptr;
}

// The variable of a catch clause: "(T name)", or "(T)" and a bare catch,
// whose variable gets a name no script can write.
ExprRef StatementCompiler::catchVariable(I pos, I close) {
    auto variable = c_.node<ZLS_Expression_Define>(pos, close);
    variable->value_name = Ident::of(u"catch#" + formatInteger(c_.view.sourceIndex(pos)));
    if (!c_.isPunct(pos, u"(")) {
        variable->value_type = ZLType::From(Exception::staticType());
        return variable;
    }
    const bool named = close == pos + 3 && c_.isKind(pos + 2, TokenType::IDENTIFIER);
    if (!c_.isKind(pos + 1, TokenType::TYPE) || (close != pos + 2 && !named)) {
        c_.LogError(msg::kUnexpectedToken, pos + 1, close - 1);
        return nullptr;
    }
    variable->value_type = c_.handleNamed(c_.tok(pos + 1).text, pos + 1, pos + 1);
    if (named) variable->value_name = Ident::of(c_.tok(pos + 2).text);
    return variable->value_type ? variable : nullptr;
}

ExprRef StatementCompiler::Compiler_Expression_Loop_Try(I pos, I posend) {
    I b = c_.isPunct(pos + 1, u"{") ? c_.groupEnd(pos + 1, posend) : -1;
    if (b < 0) {
        c_.LogError(msg::kUnexpectedToken, pos, pos);
        return nullptr;
    }
    auto n = c_.node<ZLS_Expression_LoopTry>(pos, posend);
    std::optional<ExprRef> body = Compiler_Expression_Block(pos + 1, b);
    if (!body) return nullptr;
    n->children().push_back(std::move(*body));
    while (c_.isKeyword(b + 1, u"catch") && b + 1 < posend) {
        const I catchAt = b + 1;
        // A bare catch has no head; its variable stands at the keyword.
        I headEnd = catchAt;
        if (c_.isPunct(catchAt + 1, u"(") && (headEnd = c_.groupEnd(catchAt + 1, posend)) < 0) {
            c_.LogError(msg::kUnmatchedBracket, catchAt + 1, catchAt + 1);
            return nullptr;
        }
        ExprRef variable = catchVariable(headEnd == catchAt ? catchAt : catchAt + 1, headEnd);
        if (!variable) return nullptr;
        const I next = headEnd + 1;
        const I blockEnd = c_.isPunct(next, u"{") ? c_.groupEnd(next, posend) : -1;
        if (blockEnd < 0) {
            c_.LogError(msg::kUnexpectedToken, next, next);
            return nullptr;
        }
        std::optional<ExprRef> handler = Compiler_Expression_Block(next, blockEnd);
        if (!handler) return nullptr;
        n->children().push_back(std::move(variable));
        n->children().push_back(std::move(*handler));
        b = blockEnd;
    }
    if (n->children().size() < 3) {
        c_.LogError(msg::kTryWithoutCatch, pos, b);
        return nullptr;
    }
    return endsAt(b, posend) ? n : nullptr;
}

ExprRef StatementCompiler::Compiler_Expression_Loop_Return(I pos, I posend) {
    auto n = c_.node<ZLS_Expression_LoopReturn>(pos, posend);
    if (pos == posend) return n;
    ExprRef value = expressions_.Compiler_Expression_Math(pos + 1, posend, false);
    if (!value) return nullptr;
    n->children().push_back(std::move(value));
    return n;
}

ExprRef StatementCompiler::Compiler_Expression_FunctionThrow(I pos, I posend) {
    if (pos == posend) {
        c_.LogError(msg::kBareThrow, pos, pos);
        return nullptr;
    }
    ExprRef value = expressions_.Compiler_Expression_Math(pos + 1, posend, false);
    if (!value) return nullptr;
    auto n = c_.node<ZLS_Expression_Throw>(pos, posend);
    n->children().push_back(std::move(value));
    return n;
}

ExprRef StatementCompiler::Compiler_Expression_Loop_Break(I pos, I posend) {
    if (pos != posend) {
        c_.LogError(msg::kUnexpectedToken, pos + 1, posend);
        return nullptr;
    }
    return c_.node<ZLS_Expression_LoopBreak>(pos, pos);
}

ExprRef StatementCompiler::Compiler_Expression_Loop_Continue(I pos, I posend) {
    if (pos != posend) {
        c_.LogError(msg::kUnexpectedToken, pos + 1, posend);
        return nullptr;
    }
    return c_.node<ZLS_Expression_LoopContinue>(pos, pos);
}

}  // namespace zoka::detail
