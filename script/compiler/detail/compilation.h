#pragma once
// One compile of one token list, the working part of ZLS_Expression_Compiler:
// statements (compile_statements.cpp, compile_flow.cpp), expressions
// (compile_expressions.cpp, compile_primary.cpp) and files and classes
// (compile_files.cpp).
//
// Every construct that cannot be compiled logs why in the one error form
// and gives no node; each enclosing level then fails too and logs again, so
// nothing that failed is dropped while the rest compiles. A few faults are
// raised as script errors instead and end the whole compile, as the engine
// has always raised them (an unusable assignment target, a "?" without ":",
// a bad member header), together with nesting beyond what the compiler's
// stack allows.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "script/compiler/detail/code_units.h"
#include "script/compiler/info_log.h"
#include "script/compiler/detail/operator_table.h"
#include "script/compiler/detail/token_view.h"
#include "script/runtime/class_type.h"
#include "script/runtime/expression.h"
#include "script/runtime/nodes_block.h"

namespace zoka {

namespace detail {

using I = std::int32_t;

class Compilation {
public:
    // `inFile`: the list is a file of a project, whose script classes may not
    // be complete until every file is compiled.
    Compilation(const TokenList& tokens, IZLS_Environment& env, IZLS_Logger& logger,
                const InfoLog& info, bool inFile);

    // ---- Entry points. ----
    // The whole list as a statement block; none after logging.
    ExprRef compileBlockList();
    // The whole list as one statement or expression; none after logging.
    ExprRef compileSingle();
    // The classes of the file; raises kFileDidNotCompile when anything in it
    // failed. `onlyGotType` makes class shells only.
    std::vector<TypeRef> _FileCompiler(std::u16string_view filename, bool embDebugToken,
                                       bool onlyGotType);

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
    // How deep constructs may nest in the source (each level costs the
    // compiler some stack), and how deep the built tree may grow (operand
    // runs grow it too, and evaluating it costs the same again).
    static constexpr int kMaxNesting = 400;
    static constexpr int kMaxTreeDepth = 4000;

    // One level of nesting for its lifetime, and `treeDepth` more levels of
    // the tree; past a limit the compile is raised as nested too deeply (at
    // token `at`). A run of accesses deepens the tree, not the compiler's
    // stack, so it counts as tree depth only (`nests` false).
    class Nesting {
    public:
        Nesting(Compilation& c, I at, int treeDepth = 1, bool nests = true);
        ~Nesting();
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        Compilation& c_;
        int tree_;
        int nest_;
    };

    // ---- Tokens and errors (compilation.cpp). ----
    I size() const noexcept { return view_.size(); }
    const Token& tok(I i) const { return view_[i]; }
    bool has(I i) const noexcept { return i >= 0 && i < size(); }
    bool isPunct(I i, std::u16string_view text) const;
    bool isKeyword(I i, std::u16string_view text) const;
    bool isKind(I i, TokenType kind) const;
    // The closing partner of an opening bracket at `i` within `limit`, or -1.
    I groupEnd(I i, I limit) const;
    void LogError(std::u16string_view text, I pos, I posend);
    [[noreturn]] void raise(std::u16string text) const;
    [[noreturn]] void raiseAt(std::u16string_view text, I at) const;
    // A node of class N over tokens a..b.
    template <class N>
    Ref<N> node(I a, I b) const {
        return make<N>(view_.sourceIndex(a), view_.sourceIndex(b), tok(a).line, tok(b).line);
    }
    void extendTo(ZLS_Expression& n, I b) const;
    // The type registered under `keyword`; none after the environment and
    // this compile have logged (over a..b).
    IZLS_Type* typeNamed(std::u16string_view keyword, I a, I b);
    const ZLType* handleNamed(std::u16string_view keyword, I a, I b);
    // The unit that starts at `pos`, found as a block statement, its end cut
    // at `posend`; its end is -1 after logging when it has none.
    Unit blockUnit(I pos, I posend);
    // Whether a unit at `at` is empty (it begins with "," ";" or a closing
    // bracket), and the log of such a token where a statement must begin.
    bool isStray(I at) const;
    void logStray(I at);
    // The index before the first "," or ";" at bracket depth 0 from `pos`,
    // or `limit` when none comes first.
    I expressionEnd(I pos, I limit) const;

    // ---- Statements (compile_statements.cpp). ----
    // A sequence of units; none after logging, and a null node for an empty
    // block.
    std::optional<ExprRef> Compiler_Expression_Block(I pos, I posend);
    // One unit as a statement; several units fail.
    std::optional<ExprRef> Compiler_Expression(I pos, I posend);
    // Whether a unit compiled, and where it really ends (a definition may go
    // on after commas); on failure, as far as it got.
    struct Compiled {
        bool ok;
        I last;
    };
    // A unit found by the block finder, whose definitions may go on up to
    // `limit`; its nodes go to `nodes`.
    Compiled compileUnit(const Unit& unit, ExprList& nodes, I limit);
    Compiled compileStatement(I pos, I end, ExprList& nodes, I limit);
    Compiled compileDefinition(I pos, I end, I typeTokens, ExprList& nodes, I limit);
    ExprRef defineNode(I pos, I nameAt, I end, const ZLType* type);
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
    // A statement part: its end, its style and its node (none for an empty
    // statement).
    struct Part {
        I end;
        UnitStyle style;
        ExprRef value;
    };
    // The statement part that starts at `pos`; none after logging.
    std::optional<Part> statementPart(I pos, I posend);
    // Whether a statement ends where its unit did (logs the rest otherwise).
    bool endsAt(I end, I posend);
    // `loop` with the statement at `pos` as its last child, when that
    // statement ends the loop's unit.
    ExprRef withBody(Ref<ZLS_Expression> loop, I pos, I posend);
    ExprRef forPart(I pos, I end, bool statement);
    ExprRef catchVariable(I pos, I close);

    // ---- Expressions (compile_expressions.cpp). ----
    // An expression over pos..posend; `statement` when it stands as a whole
    // statement (a step there needs no value).
    ExprRef Compiler_Expression_Math(I pos, I posend, bool statement);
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

    // ---- Files and classes (compile_files.cpp). ----
    // The bracket that closes the one at `start`, counting that kind only;
    // -1 when none does.
    I FindBlock(I start);
    I usingLine(I a);
    I namespaceHeader(I a);
    I classAt(I a, std::u16string_view filename, bool embDebugToken, bool onlyGotType, bool skip,
              std::vector<TypeRef>& result);
    bool baseTypes(std::u16string_view classname, I from, I lbrace, std::vector<TypeRef>& bases);
    TypeRef Compiler_Class(std::u16string_view classname, bool bInterface,
                           const std::vector<TypeRef>& basetype, std::u16string_view filename,
                           I ibegin, I iend, bool EmbDebugToken, bool onlyGotType);
    void classBody(ZLS_Type_Class& cls, I ibegin, I iend);
    I member(ZLS_Type_Class& cls, I i, I iend, bool bPublic, bool bStatic);
    I function(ZLS_Type_Class& cls, std::u16string_view name, I paren, I iend, bool bPublic,
               bool bStatic);
    void parameters(ZLS_Type_Class& cls, I open, I close, SType::Function& f);
    I property(ZLS_Type_Class& cls, std::u16string_view name, const TypeRef& type, I open, I iend,
               bool bPublic, bool bStatic);
    I fields(ZLS_Type_Class& cls, I nameAt, I iend, const TypeRef& type, bool bPublic,
             bool bStatic);
    I initialiser(ZLS_Type_Class& cls, I equals, I iend, SType::Member& m);
    void addMember(ZLS_Type_Class& cls, std::u16string_view name, SType::Member m);

    TokenView view_;
    CodeUnits units_;
    IZLS_Environment& env_;
    IZLS_Logger& logger_;
    const InfoLog& info_;
    bool inFile_;
    // Set by anything that failed in a file compile.
    bool failed_ = false;
    // Syntactic nesting and the depth of the tree being built.
    int nesting_ = 0;
    int treeDepth_ = 0;
};

}  // namespace detail
}  // namespace zoka
