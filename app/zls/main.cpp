// zls: the script tool. The first argument names the subcommand; each
// subcommand parses the rest of the command line itself.

#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/zls/commands.h"
#include "app/zls/zls_messages.h"

namespace zoka::zls {
namespace {

struct Command {
    std::string_view name;
    int (*run)(std::span<const std::string_view> args);
};

constexpr std::array<Command, 2> kCommands{{
    {"tokens", &runTokens},
    {"run", &runScripts},
}};

}  // namespace

void printError(std::string_view text) {
    std::fprintf(stderr, "zls: %.*s\n", static_cast<int>(text.size()), text.data());
}

}  // namespace zoka::zls

int main(int argc, char** argv) {
    using namespace zoka::zls;
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (args.empty()) {
        std::fputs(kUsage.data(), stderr);
        return kExitUsage;
    }
    for (const Command& command : kCommands)
        if (command.name == args[0]) return command.run(std::span(args).subspan(1));
    printError(std::string(kUnknownCommand) + std::string(args[0]));
    std::fputs(kUsage.data(), stderr);
    return kExitUsage;
}
