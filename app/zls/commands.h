#pragma once
// The subcommands of zls. Each takes the arguments after its name and returns
// the exit code.

#include <sysexits.h>

#include <span>
#include <string_view>

namespace zoka::zls {

inline constexpr int kExitOk = 0;
// zls tokens: the file could not be tokenized or its tokens not stored;
// zls run: the files could not be tokenized or compiled, or have no entry.
inline constexpr int kExitScriptError = 1;
// zls run: the script raised an error that nothing caught. Nothing else
// gives 2, so a test can tell a script's failure from the tool's.
inline constexpr int kExitUncaughtError = 2;
// The tool's own failures, with the codes of sysexits.h: a bad command line,
// a file that cannot be read (or read as text), output that cannot be
// written, a script thread that cannot be started.
inline constexpr int kExitUsage = EX_USAGE;
inline constexpr int kExitNoInput = EX_NOINPUT;
inline constexpr int kExitOutput = EX_IOERR;
inline constexpr int kExitSystem = EX_OSERR;

// zls tokens [--text] FILE
int runTokens(std::span<const std::string_view> args);

// zls run [--entry Class.Function] [--tokens] FILE...
int runScripts(std::span<const std::string_view> args);

// Writes a message line "zls: <text>" to stderr.
void printError(std::string_view text);

}  // namespace zoka::zls
