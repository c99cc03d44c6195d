#pragma once
// What the parts of one compile share: the token list (comments left out),
// its unit finders, the environment and the logs, whether anything failed,
// and how deep the compile has nested. The statement, expression and file
// compilers each read the tokens through it, by index.
//
// Every construct that cannot be compiled logs why in the one error form
// and gives no node; each enclosing level then fails too and logs again, so
// nothing that failed is dropped while the rest compiles. A few faults are
// raised as script errors instead and end the whole compile, as the engine
// has always raised them (an unusable assignment target, a "?" without ":",
// a bad member header), together with nesting beyond what the compiler's
// stack allows.

#include <cstdint>
#include <string>
#include <string_view>

#include "script/compiler/detail/code_units.h"
#include "script/compiler/detail/token_view.h"
#include "script/compiler/info_log.h"
#include "script/runtime/expression.h"

namespace zoka::detail {

using I = std::int32_t;

class TokenCursor {
public:
    // `inFile`: the list is a file of a project, whose script classes may not
    // be complete until every file is compiled.
    TokenCursor(const TokenList& tokens, IZLS_Environment& env, IZLS_Logger& logger,
                const InfoLog& info, bool inFile);

    I size() const noexcept { return view.size(); }
    const Token& tok(I i) const { return view[i]; }
    bool has(I i) const noexcept { return i >= 0 && i < size(); }
    bool isPunct(I i, std::u16string_view text) const;
    bool isKeyword(I i, std::u16string_view text) const;
    bool isKind(I i, TokenType kind) const;
    // The closing partner of an opening bracket at `i` within `limit`, or -1.
    I groupEnd(I i, I limit) const;
    // Whether a unit at `at` is empty (it begins with "," ";" or a closing
    // bracket), and the log of such a token where a statement must begin.
    bool isStray(I at) const;
    void logStray(I at);
    // The index before the first "," or ";" at bracket depth 0 from `pos`,
    // or `limit` when none comes first.
    I expressionEnd(I pos, I limit) const;

    void LogError(std::u16string_view text, I pos, I posend);
    [[noreturn]] void raise(std::u16string text) const;
    [[noreturn]] void raiseAt(std::u16string_view text, I at) const;

    // A node of class N over tokens a..b.
    template <class N>
    Ref<N> node(I a, I b) const {
        return make<N>(view.sourceIndex(a), view.sourceIndex(b), tok(a).line, tok(b).line);
    }
    void extendTo(ZLS_Expression& n, I b) const;
    // The type registered under `keyword`; none after the environment and
    // this compile have logged (over a..b).
    IZLS_Type* typeNamed(std::u16string_view keyword, I a, I b);
    const ZLType* handleNamed(std::u16string_view keyword, I a, I b);

    TokenView view;
    CodeUnits units;
    IZLS_Environment& env;
    IZLS_Logger& logger;
    const InfoLog& info;
    const bool inFile;
    // Set by anything that failed in a file compile.
    bool failed = false;

private:
    friend class Nesting;
    // Syntactic nesting and the depth of the tree being built.
    int nesting_ = 0;
    int treeDepth_ = 0;
};

// One level of nesting for its lifetime, and `treeDepth` more levels of the
// tree; past a limit the compile is raised as nested too deeply (at token
// `at`). A run of accesses deepens the tree, not the compiler's stack, so it
// counts as tree depth only (`nests` false).
class Nesting {
public:
    Nesting(TokenCursor& c, I at, int treeDepth = 1, bool nests = true);
    ~Nesting();
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

    // How deep constructs may nest in the source (each level costs the
    // compiler some stack), and how deep the built tree may grow (operand
    // runs grow it too, and evaluating it costs the same again).
    static constexpr int kMaxNesting = 400;
    static constexpr int kMaxTreeDepth = 4000;

private:
    TokenCursor& c_;
    int tree_;
    int nest_;
};

}  // namespace zoka::detail
