#pragma once
// Expressions: a range of tokens is cut into items at bracket depth 0 and
// compiled by the operator table, loosest operator first
// (compile_expressions.cpp); operands, accesses, calls, creations and
// literals are primaries (compile_primary.cpp).

#include <cstdint>
#include <vector>

#include "script/compiler/detail/operator_table.h"
#include "script/compiler/detail/token_cursor.h"
#include "script/runtime/nodes_block.h"

namespace zoka::detail {

class StatementCompiler;

class ExpressionCompiler {
public:
    ExpressionCompiler(TokenCursor& c, StatementCompiler& statements)
        : c_(c), statements_(statements) {}

    // An expression over pos..posend; `statement` when it stands as a whole
    // statement (a step there needs no value).
    ExprRef Compiler_Expression_Math(I pos, I posend, bool statement);

    // One item of an expression range at bracket depth 0.
    struct Item {
        enum class Role : std::uint8_t {
            Operand,  // a name, literal, true, false or null
            Group,    // a bracketed group; `end` is its closing bracket
            Cast,     // "(T)" before an operand
            Binary,   // an operator of the table between two operands
            Prefix,   // - + ! ++ -- before an operand
            Postfix,  // ++ -- after an operand
            Other,    // anything else: ".", ":", ",", new, ...
        };
        I at;
        I end;
        Role role;
        const OperatorInfo* op;
    };
    using Items = std::vector<Item>;

private:
    bool scan(I pos, I posend, Items& items);
    ExprRef compileItems(const Items& items, std::size_t from, std::size_t to, bool statement);
    ExprRef compileLoosest(const Items& items, std::size_t from, std::size_t at, std::size_t to,
                           bool statement);
    ExprRef compileConditional(const Items& items, std::size_t from, std::size_t at,
                               std::size_t to);
    // An assignment that is not a whole statement is wrapped so that it
    // yields the value it stored.
    ExprRef compileAssignment(const Items& items, std::size_t from, std::size_t at, std::size_t to,
                              bool statement);
    ExprRef assignmentNode(IZLS_Expression& target, ExprRef value, I first, I last);
    ExprRef Compiler_Expression_Lambda(const Items& items, std::size_t from, std::size_t at,
                                       std::size_t to);
    bool lambdaParameters(I open, I close, ZLS_Expression_Block& params);
    ExprRef compileLevel(const Items& items, std::size_t from, std::size_t to, int level,
                         bool statement);
    ExprRef compileChain(const Items& items, std::size_t from, std::size_t to,
                         const std::vector<std::size_t>& ops, int level);
    ExprRef binaryNode(const OperatorInfo& op, ExprRef left, ExprRef right, I first, I last);
    ExprRef compileTypeOperator(const OperatorInfo& op, ExprRef left, I first, const Item& type);
    ExprRef compileUnary(const Items& items, std::size_t from, std::size_t to, bool statement);
    ExprRef castNode(const Item& cast, ExprRef value, I last);
    ExprRef signNode(char16_t sign, ExprRef value, I first, I last);
    ExprRef operand(const Items& items, std::size_t from, std::size_t to, int level);
    I firstToken(const Items& items, std::size_t from) const;
    I lastToken(const Items& items, std::size_t to) const;

    // ---- Primary expressions (compile_primary.cpp). ----
    ExprRef compilePrimary(const Items& items, std::size_t from, std::size_t to, bool statement);
    ExprRef atom(const Items& items, std::size_t& i, std::size_t to);
    ExprRef staticAccess(const Items& items, std::size_t& i, std::size_t to);
    ExprRef memberAccess(ExprRef object, I first, const Items& items, std::size_t& i,
                         std::size_t to);
    ExprRef prefixStepValue(ExprRef target, I first, I last, char16_t mathop);
    ExprRef step(ExprRef target, I first, I last, char16_t mathop, bool statement);
    ExprRef Compiler_Expression_Value(I pos);
    ExprRef Compiler_Expression_SubValue(I minus, I pos);
    ExprRef Compiler_Expression_Function(std::u16string_view name, I pos, const Item& group);
    ExprRef Compiler_Expression_FunctionNew(const Items& items, std::size_t& i, std::size_t to);
    ExprRef newArray(const Items& items, std::size_t& i, std::size_t to, IZLS_Type& type);
    // The first and last token of an expression.
    struct Span {
        I first;
        I last;
    };
    // The comma-separated expressions inside a group (a trailing comma is
    // allowed when `trailingComma`), and where each was, when asked.
    bool groupList(I open, I close, bool trailingComma, ExprList& out,
                   std::vector<Span>* spans = nullptr);
    // Converts the constant initialiser elements (`elements` from 1 on, found
    // at `spans`) to the element type of `arrayType` as C# converts them
    // implicitly; false after logging each one that does not convert.
    bool fitElements(IZLS_Type& arrayType, ExprList& elements, const std::vector<Span>& spans);
    bool constructorTakes(IZLS_Type& type, std::size_t count) const;

    TokenCursor& c_;
    StatementCompiler& statements_;
};

}  // namespace zoka::detail
