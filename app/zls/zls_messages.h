#pragma once
// The message texts of the zls program (UTF-8, written to stderr).

#include <string_view>

namespace zoka::zls {

inline constexpr std::string_view kUsage =
    "usage: zls tokens [--text] FILE\n"
    "  tokens FILE         write the token-list stream of FILE to stdout\n"
    "  tokens --text FILE  print the tokens of FILE, one a line: KIND LINE TEXT\n";
inline constexpr std::string_view kUnknownCommand = "unknown command: ";
inline constexpr std::string_view kCannotRead = "cannot read the file: ";
inline constexpr std::string_view kOddUtf16 =
    "the file starts with a UTF-16 byte-order mark but has an odd number of bytes";
inline constexpr std::string_view kCannotWrite = "cannot write the output: ";

}  // namespace zoka::zls
