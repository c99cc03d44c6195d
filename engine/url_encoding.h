#pragma once
// URL encoding of query values and form fields: the UTF-8 bytes of the
// text, with letters, digits and "-", ".", "_", "~" kept, a blank as "+",
// and every other byte as "%" and two upper-case hexadecimal digits (the
// form encoding that servers decode for both query strings and form
// bodies).

#include <string>
#include <string_view>

namespace zoka::engine {

std::string urlEncode(std::string_view utf8);

}  // namespace zoka::engine
