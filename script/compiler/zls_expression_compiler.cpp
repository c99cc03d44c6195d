#include "script/compiler/zls_expression_compiler.h"

#include "core/exception.h"
#include "script/compiler/detail/compilation.h"
#include "script/compiler/detail/constant_folding.h"
#include "script/compiler/detail/constructor_check.h"
#include "script/compiler/detail/messages.h"

namespace zoka {

const HostType& ZLS_Expression_Compiler::staticType() {
    static const HostType type(u"ZOKA", u"ZLS_Expression_Compiler", TypeFlags::None, nullptr);
    return type;
}

ZLS_Expression_Compiler::ZLS_Expression_Compiler(Ref<IZLS_Logger> logger, InfoLog info)
    : logger_(std::move(logger)), info_(std::move(info)) {}

ExprRef ZLS_Expression_Compiler::Compile(const TokenList& tlist, IZLS_Environment& content) {
    return detail::Compilation(tlist, content, *logger_, info_, false).compileBlockList();
}

ExprRef ZLS_Expression_Compiler::Compile_NoBlock(const TokenList& tlist,
                                                 IZLS_Environment& content) {
    return detail::Compilation(tlist, content, *logger_, info_, false).compileSingle();
}

ExprRef ZLS_Expression_Compiler::Optimize(const ExprRef& value, IZLS_Environment& content) {
    return optimizeTree(value, content);
}

std::vector<TypeRef> ZLS_Expression_Compiler::FileCompile(IZLS_Environment& env,
                                                          std::u16string_view filename,
                                                          const TokenList& tlist,
                                                          bool embDebugToken) {
    return detail::Compilation(tlist, env, *logger_, info_, true)
        ._FileCompiler(filename, embDebugToken, false);
}

std::vector<TypeRef> ZLS_Expression_Compiler::FilePreCompile(IZLS_Environment& env,
                                                             std::u16string_view filename,
                                                             const TokenList& tlist) {
    return detail::Compilation(tlist, env, *logger_, info_, true)
        ._FileCompiler(filename, false, true);
}

void ZLS_Expression_Compiler::CheckConstructorCalls(std::u16string_view filename,
                                                    const TokenList& tlist,
                                                    const std::vector<TypeRef>& classes) {
    if (!checkConstructorCalls(*logger_, tlist, classes))
        throwError(ErrorKind::Exception,
                   std::u16string(msg::kFileDidNotCompile) + std::u16string(filename));
}

}  // namespace zoka
