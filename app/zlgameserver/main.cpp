// zlgameserver: the loopback game server of the network tests as a program,
// for running the client against a real process. It listens on a free port
// of 127.0.0.1, prints "listening 127.0.0.1:PORT" and then one line per
// request it decodes ("request CONNECTION RPC TEXT", the text being the
// login name or the JSON command), a login with its account type, server
// id and device id, and whether its password is the token given (the token
// itself is never printed); it runs until it is sent SIGINT or SIGTERM.
//
//   zlgameserver [--masks FILE] [--no-key-packet] [--no-player-sync]
//                [--login-result N] [--token T]
//
// The masks file is the client's (ZOKA_RPC_MASK_FILE); both sides must use
// the same one.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

#include "codec/rpc_masks.h"
#include "core/utf.h"
#include "tests/net/support/loopback_server.h"

namespace {

volatile std::sig_atomic_t stopSignal = 0;

void onSignal(int) {
    stopSignal = 1;
}

int usage() {
    std::fputs(
        "usage: zlgameserver [--masks FILE] [--no-key-packet] [--no-player-sync]\n"
        "                    [--login-result N] [--token T]\n",
        stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    zoka::test::LoopbackServer::Options options;
    std::u16string token;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--no-key-packet") {
            options.sendKeyPacket = false;
        } else if (a == "--no-player-sync") {
            options.sendPlayerSync = false;
        } else if (a == "--login-result" && i + 1 < argc) {
            options.loginResult = static_cast<std::uint16_t>(std::strtoul(argv[++i], nullptr, 10));
        } else if (a == "--token" && i + 1 < argc) {
            token = zoka::utf8ToUtf16(argv[++i]);
        } else if (a == "--masks" && i + 1 < argc) {
            const zoka::RpcMaskFile file = zoka::loadRpcMasks(argv[++i]);
            if (!file.ok()) {
                std::fprintf(stderr, "zlgameserver: %s\n", file.error.c_str());
                return 66;
            }
            options.masks = file.masks;
        } else {
            return usage();
        }
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    zoka::test::LoopbackServer server(options);
    std::printf("listening 127.0.0.1:%d\n", server.port());
    std::fflush(stdout);
    std::size_t printed = 0;
    while (!stopSignal) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const auto requests = server.requests();
        for (; printed < requests.size(); ++printed) {
            const auto& r = requests[printed];
            std::printf("request %zu %u %s", r.connection, r.rpcId,
                        zoka::utf16ToUtf8(r.text).c_str());
            if (r.rpcId == 2880)
                std::printf(" acctType=%d serverId=%d uuid=%s token=%s", r.acctType, r.serverId,
                            zoka::utf16ToUtf8(r.uuid).c_str(),
                            r.password == token ? "matches" : "differs");
            std::printf("\n");
        }
        std::fflush(stdout);
    }
    return 0;
}
