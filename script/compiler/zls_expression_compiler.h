#pragma once
// ZLS_Expression_Compiler: token lists to expression trees, and files to
// script classes.
//
// Every compile error is logged at error level in one form (detail/compile_error.h)
// and the construct that failed gives no node; a statement block or single
// expression that fails answers none, and a file in which anything failed
// raises kFileDidNotCompile after all its errors are logged. The compiler
// keeps nothing between compiles.

#include <string_view>
#include <vector>

#include "script/compiler/info_log.h"
#include "script/runtime/interfaces.h"

namespace zoka {

class ZLS_Expression_Compiler final : public IZLS_Expression_Compiler {
    ZOKA_HOST_CLASS(ZLS_Expression_Compiler)

public:
    // Compile errors go to `logger`; the information line that goes with a
    // bad member header goes to `info` (dropped without one).
    explicit ZLS_Expression_Compiler(Ref<IZLS_Logger> logger, InfoLog info = {});

    IZLS_Logger& logger() const noexcept { return *logger_; }
    void setLogger(Ref<IZLS_Logger> logger) { logger_ = std::move(logger); }

    ExprRef Compile(const TokenList& tlist, IZLS_Environment& content) override;
    ExprRef Compile_NoBlock(const TokenList& tlist, IZLS_Environment& content) override;
    // Folds the constant parts of a tree (detail/constant_folding.h).
    ExprRef Optimize(const ExprRef& value, IZLS_Environment& content) override;
    std::vector<TypeRef> FileCompile(IZLS_Environment& env, std::u16string_view filename,
                                     const TokenList& tlist, bool embDebugToken) override;
    std::vector<TypeRef> FilePreCompile(IZLS_Environment& env, std::u16string_view filename,
                                        const TokenList& tlist) override;

    // Checks the creations of script classes in the compiled `classes` of a
    // file against their constructors, once every class they may create is
    // compiled; raises kFileDidNotCompile for `filename` after logging.
    void CheckConstructorCalls(std::u16string_view filename, const TokenList& tlist,
                               const std::vector<TypeRef>& classes);

private:
    Ref<IZLS_Logger> logger_;
    InfoLog info_;
};

}  // namespace zoka
