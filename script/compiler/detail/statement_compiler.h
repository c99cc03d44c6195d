#pragma once
// Statements: a sequence of units becomes a block, and one unit is compiled
// by its first tokens: a braced block, a definition, a keyword statement
// (compile_flow.cpp), or an expression standing as a statement.

#include <optional>

#include "script/compiler/detail/token_cursor.h"

namespace zoka::detail {

class ExpressionCompiler;

class StatementCompiler {
public:
    StatementCompiler(TokenCursor& c, ExpressionCompiler& expressions)
        : c_(c), expressions_(expressions) {}

    // A sequence of units; none after logging, and a null node for an empty
    // block.
    std::optional<ExprRef> Compiler_Expression_Block(I pos, I posend);
    // One unit as a statement; several units fail.
    std::optional<ExprRef> Compiler_Expression(I pos, I posend);
    // The definition of the variable named at `nameAt`, of `type`, with the
    // initialiser after its "=" up to `end`.
    ExprRef defineNode(I pos, I nameAt, I end, const ZLType* type);

private:
    // Whether a unit compiled, and where it really ends (a definition may go
    // on after commas); on failure, as far as it got.
    struct Compiled {
        bool ok;
        I last;
    };
    // A statement part: its end, its style and its node (none for an empty
    // statement).
    struct Part {
        I end;
        UnitStyle style;
        ExprRef value;
    };

    // The unit that starts at `pos`, found as a block statement, its end cut
    // at `posend`; its end is -1 after logging when it has none.
    Unit blockUnit(I pos, I posend);
    // A unit found by the block finder, whose definitions may go on up to
    // `limit`; its nodes go to `nodes`.
    Compiled compileUnit(const Unit& unit, ExprList& nodes, I limit);
    Compiled compileStatement(I pos, I end, ExprList& nodes, I limit);
    Compiled compileDefinition(I pos, I end, I typeTokens, ExprList& nodes, I limit);
    ExprRef Compiler_Expression_FunctionTrace(I pos, I posend);

    // ---- Flow (compile_flow.cpp). ----
    ExprRef compileKeyword(I pos, I posend);
    ExprRef Compiler_Expression_Loop_If(I pos, I posend);
    ExprRef Compiler_Expression_Loop_For(I pos, I posend);
    ExprRef Compiler_Expression_Loop_ForEach(I pos, I posend);
    ExprRef Compiler_Expression_Loop_While(I pos, I posend);
    ExprRef Compiler_Expression_Loop_Dowhile(I pos, I posend);
    ExprRef Compiler_Expression_Loop_Try(I pos, I posend);
    ExprRef Compiler_Expression_Loop_Return(I pos, I posend);
    ExprRef Compiler_Expression_FunctionThrow(I pos, I posend);
    ExprRef Compiler_Expression_Loop_Break(I pos, I posend);
    ExprRef Compiler_Expression_Loop_Continue(I pos, I posend);
    // The statement part that starts at `pos`; none after logging.
    std::optional<Part> statementPart(I pos, I posend);
    // Whether a statement ends where its unit did (logs the rest otherwise).
    bool endsAt(I end, I posend);
    // `loop` with the statement at `pos` as its last child, when that
    // statement ends the loop's unit.
    ExprRef withBody(Ref<ZLS_Expression> loop, I pos, I posend);
    ExprRef forPart(I pos, I end, bool statement);
    ExprRef catchVariable(I pos, I close);

    TokenCursor& c_;
    ExpressionCompiler& expressions_;
};

}  // namespace zoka::detail
