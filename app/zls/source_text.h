#pragma once
// Script files as text. A file is UTF-8, with or without a byte-order mark,
// unless it begins with a UTF-16 byte-order mark (FF FE little-endian, FE FF
// big-endian). Malformed UTF-8 and unpaired surrogates become U+FFFD, so the
// text always converts back to UTF-8 unchanged.

#include <stdexcept>
#include <string>
#include <string_view>

namespace zoka::zls {

// A file that cannot be read, or read as text; the message says why.
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The whole file; an InputError gives the system's reason.
std::string readFileBytes(const std::string& path);

// The text of a script file's bytes; an InputError for a UTF-16 file with an
// odd number of bytes.
std::u16string decodeScriptText(std::string_view bytes);

}  // namespace zoka::zls
