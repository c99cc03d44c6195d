#pragma once
// One compile of one token list, the working part of ZLS_Expression_Compiler:
// a statement compiler, an expression compiler and a file compiler that call
// each other over one token cursor (token_cursor.h).

#include <vector>

#include "script/compiler/detail/expression_compiler.h"
#include "script/compiler/detail/file_compiler.h"
#include "script/compiler/detail/statement_compiler.h"
#include "script/compiler/detail/token_cursor.h"

namespace zoka::detail {

class Compilation {
public:
    // `inFile`: the list is a file of a project, whose script classes may not
    // be complete until every file is compiled.
    Compilation(const TokenList& tokens, IZLS_Environment& env, IZLS_Logger& logger,
                const InfoLog& info, bool inFile)
        : cursor_(tokens, env, logger, info, inFile) {}
    Compilation(const Compilation&) = delete;
    Compilation& operator=(const Compilation&) = delete;

    // The whole list as a statement block; none after logging.
    ExprRef compileBlockList();
    // The whole list as one statement or expression; none after logging.
    ExprRef compileSingle();
    // The classes of the file; raises kFileDidNotCompile when anything in it
    // failed. `onlyGotType` makes class shells only.
    std::vector<TypeRef> _FileCompiler(std::u16string_view filename, bool embDebugToken,
                                       bool onlyGotType) {
        return files_._FileCompiler(filename, embDebugToken, onlyGotType);
    }

private:
    TokenCursor cursor_;
    // Each part keeps references to the others; none uses them while they
    // are made.
    StatementCompiler statements_{cursor_, expressions_};
    ExpressionCompiler expressions_{cursor_, statements_};
    FileCompiler files_{cursor_, statements_, expressions_};
};

}  // namespace zoka::detail
