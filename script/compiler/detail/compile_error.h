#pragma once
// The compiler's one form of error line: the text, ":", the text of every
// token from `pos` to `posend` each followed by a blank, then "(" + pos +
// "-" + posend + ")". For tokens a, =, 1 at 0 to 2 and the text "编译失败:"
// that is "编译失败::a = 1 (0-2)"; a range that names no token lists none.

#include <cstdint>
#include <string>
#include <string_view>

#include "script/runtime/interfaces.h"

namespace zoka {

std::u16string compileErrorLine(const TokenList& tokens, std::u16string_view text, std::int32_t pos,
                                std::int32_t posend);

}  // namespace zoka
