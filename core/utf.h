#pragma once
// Conversions between UTF-8 (files, sockets, logs, the command line) and the
// UTF-16 text the host works in. Malformed input never fails: each bad
// sequence becomes U+FFFD, and a lone surrogate is written as U+FFFD.

#include <string>
#include <string_view>

namespace zoka {

std::u16string utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view utf16);

// Whether the bytes are well-formed UTF-8 (no overlongs, no surrogates).
bool isValidUtf8(std::string_view utf8);

}  // namespace zoka
