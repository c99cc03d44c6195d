/*
 * Holds the fixed texts that the zls commands print or build their errors from, as inline
 * constants so that several sources can include them without duplicate definitions. A text ending
 * in a colon and a space is a prefix for a detail that follows; the others are complete.
 */
#pragma once
// The message texts of the zls program (UTF-8, written to stderr).

#include <string_view>

namespace zoka::zls {

// runTokens hands data() to fputs, which needs a terminating zero, so this must stay a whole
// string literal.
inline constexpr std::string_view kUsage =
    "usage: zls tokens [--text] FILE\n"
    "       zls run [--entry Class.Function] [--tokens] FILE...\n"
    "  tokens FILE         write the token-list stream of FILE to stdout\n"
    "  tokens --text FILE  print the tokens of FILE, one a line: KIND LINE TEXT\n"
    "  run FILE...         compile the files as one project and call the static\n"
    "                      function Class.Function (default Program.Main); the trace\n"
    "                      lines go to stdout, everything else to stderr; exit 0, or\n"
    "                      1 when the files do not compile, 2 on an uncaught error\n"
    "  run --tokens FILE...  the same with files that hold token-list streams\n"
    "exit 64 for a bad command line, 66 for a file that cannot be read\n";
inline constexpr std::string_view kUnknownCommand = "unknown command: ";
// readFileBytes appends the strerror text, for example "cannot read the file: No such file or
// directory".
inline constexpr std::string_view kCannotRead = "cannot read the file: ";
inline constexpr std::string_view kOddUtf16 =
    "the file starts with a UTF-16 byte-order mark but has an odd number of bytes";
inline constexpr std::string_view kCannotWrite = "cannot write the output: ";
inline constexpr std::string_view kNoEntry = "no static function to call: ";
inline constexpr std::string_view kEntryParameters = "the entry function must take no parameters: ";
inline constexpr std::string_view kUncaught = "uncaught script error: ";
inline constexpr std::string_view kTrailingBytes = "the file holds more than one token-list stream";
inline constexpr std::string_view kNoThread = "cannot start the script thread: ";

}  // namespace zoka::zls
