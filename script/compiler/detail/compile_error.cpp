/*
 * Joins token texts into one error line, bounding the loop at both ends so that a range outside
 * the list indexes nothing.
 */
#include "script/compiler/detail/compile_error.h"

#include <algorithm>

#include "core/number_text.h"
#include "script/runtime/token.h"

namespace zoka {

std::u16string compileErrorLine(const TokenList& tokens, std::u16string_view text, std::int32_t pos,
                                std::int32_t posend) {
    std::u16string line(text);
    line += u':';
    const auto count = static_cast<std::int32_t>(tokens.size());
    for (std::int32_t i = std::max(pos, 0); i <= posend && i < count; ++i) {
        line += tokens[static_cast<std::size_t>(i)].text;
        line += u' ';
    }
    // The range is printed as passed, so -1 stays -1 though listing began at 0.
    line += u'(' + formatInteger(pos) + u'-' + formatInteger(posend) + u')';
    return line;
}

}  // namespace zoka
