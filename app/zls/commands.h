#pragma once
// The subcommands of zls. Each takes the arguments after its name and returns
// the exit code.

#include <span>
#include <string_view>

namespace zoka::zls {

inline constexpr int kExitOk = 0;
// zls tokens: the file could not be tokenized or its tokens not stored;
// zls run: the files could not be tokenized or compiled, or have no entry.
inline constexpr int kExitScriptError = 1;
// A bad command line, or a file that cannot be read or output not written.
inline constexpr int kExitUsageOrIo = 2;
// zls run: the script raised an error that nothing caught.
inline constexpr int kExitUncaughtError = 2;

// zls tokens [--text] FILE
int runTokens(std::span<const std::string_view> args);

// zls run [--entry Class.Function] [--tokens] FILE...
int runScripts(std::span<const std::string_view> args);

// Writes a message line "zls: <text>" to stderr.
void printError(std::string_view text);

}  // namespace zoka::zls
