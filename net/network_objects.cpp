/*
 * Connects the network layer to the shell through tables of functions, so that neither side calls
 * the other's classes directly. The factory and the services let the shell reach the client, the
 * player, the login service and the RPC pipeline; the hooks lead the other way, from the network
 * handlers to Main. Installing creates none of these objects, since each function does its work
 * only when it is called.
 */
#include "net/network_objects.h"

#include "codec/codec_log.h"
#include "net/login_service.h"
#include "net/net_player.h"
#include "net/rpc_manager.h"
#include "net/shell_hooks.h"
#include "net/tcp_net_client.h"
#include "shell/logger.h"
#include "shell/login_links.h"
#include "shell/main.h"

namespace zoka::net {
namespace {

void toLogger(CodecLogLevel level, std::u16string_view line) {
    switch (level) {
        case CodecLogLevel::Info:
            Logger::LogInfo(line);
            break;
        case CodecLogLevel::Warning:
            Logger::LogWarning(line);
            break;
        case CodecLogLevel::Error:
            Logger::LogError(line);
            break;
    }
}

// The shell's side of the handlers; the login screen and the channel SDK
// bridge add theirs (the login panel's steps, the logout, the chat hand-off).
NetShellHooks shellSide() {
    // Designated initializers must keep the order in which NetShellHooks declares its members; a
    // new hook goes in at its declared place.
    return {
        .waitingDataSync = [] { return LoadingState::waittingDataSynFromServer; },
        .showMessageBox =
            [](std::u16string_view text, void (*onConfirm)()) {
                Main::ShowMessageBox(text, BoxAction(onConfirm));
            },
        .showTips = [](std::u16string_view text) { Main::ShowTips(text); },
        .hideWaiting = [](bool clearPlayer) { Main::HideWaiting(clearPlayer); },
        .backToLogin = [] { Main::BackToLogin(); },
        .quitGame =
            [] {
                // Main may not exist when a handler runs; this hook and the two below then do
                // nothing.
                if (Main* main = Main::instance()) main->QuitGame();
            },
        .stopHeartbeatTimeout =
            [] {
                if (Main* main = Main::instance()) main->stopRoutines(Main::kCorHeartbeatTimeout);
            },
        .dispatchChatGroup =
            [](NetGroup& group) {
                // Takes an owner of its own from the reference, so the group must already be a
                // counted object, never one on the stack.
                if (Main* main = Main::instance()) main->DispatchChatGroup(Ref<NetGroup>(&group));
            },
    };
}

}  // namespace

void installNetworkObjects() {
    installNetworkFactory({
        .tcpClient = [] { return Ref<TcpClientLink>(make<TcpNetClient>()); },
        .player = [] { return Ref<PlayerLink>(make<NetPlayer>()); },
        .loginService = [] { return Ref<LoginServiceLink>(make<LoginService>()); },
    });
    installNetworkServices({
        .executePackets = [] { RPCManager::GetInstance().ExecutePackets(); },
        .clearSendQueue = &TcpNetClient::ClearSendQueue,
        .reSendOldQueue = &TcpNetClient::ReSendOldQueue,
        .clearPlayer = &NetPlayer_Client::Clear,
        // The quit hook only lowers the flag; the loop ends at its next cycle.
        .stopDecoding = [] { RPCManager::GetInstance().isRunning = false; },
        .chatJson = [](const NetObject& object) -> const std::u16string* {
            // Any object other than a chat gives null. The pointer leads to the chat's own string,
            // so it is valid only while the chat lives, and its text changes with the next update.
            const auto* chat = dynamic_cast<const VQChat_Client*>(&object);
            return chat ? &chat->json() : nullptr;
        },
    });
    installNetShellHooks(shellSide());
    registerNetClasses();
    setCodecLogSink(&toLogger);
}

}  // namespace zoka::net
