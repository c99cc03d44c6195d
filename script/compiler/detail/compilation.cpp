/*
 * Hands the whole token list to the statement compiler and sorts its three outcomes: an empty
 * optional is logged as an error, a null expression only warned about, anything else returned.
 */
#include "script/compiler/detail/compilation.h"

#include "script/compiler/detail/messages.h"

namespace zoka::detail {

ExprRef Compilation::compileBlockList() {
    const I posend = cursor_.units.FindCodeBlock(0);
    // An unclosed "{" (-1) and a surplus "}" both miss the last index; an empty list passes, as -1
    // + 1 is 0.
    if (cursor_.size() != posend + 1) {
        cursor_.LogError(msg::kCodeBlockEnd, 0, posend);
        return nullptr;
    }
    std::optional<ExprRef> value = statements_.Compiler_Expression_Block(0, posend);
    if (!value) {
        cursor_.LogError(msg::kCompileFailed, 0, posend);
        return nullptr;
    }
    if (!*value) cursor_.logger.Log_Warn(msg::kCompiledToNull);
    return *value;
}

ExprRef Compilation::compileSingle() {
    std::optional<ExprRef> value = statements_.Compiler_Expression(0, cursor_.size() - 1);
    if (!value) {
        cursor_.LogError(msg::kCompileFailed, 0, cursor_.size() - 1);
        return nullptr;
    }
    if (!*value) cursor_.logger.Log_Warn(msg::kCompiledToNull);
    return *value;
}

}  // namespace zoka::detail
