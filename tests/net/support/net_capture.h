/*
 * Replaces the shell hooks and the script host's process-network link with recorders that write to
 * static members. A test calls install() first, then sets dataSync or loginScene if the client
 * should get an answer other than false, runs the client code and reads the records. The callbacks
 * capture nothing, so one set of records serves the whole process, and install() has to reset it
 * between tests. uninstall() puts empty hooks back and releases the behaviour.
 */
#pragma once
// What the network tests watch of the client around the network: the shell
// hooks' calls, and a "ProcessNetwork" behaviour that keeps what scripts
// would receive. Main thread only.

#include <string>
#include <vector>

#include "codec/net_object.h"
#include "core/collections.h"
#include "net/network_objects.h"
#include "net/shell_hooks.h"
#include "net/tcp_net_client.h"
#include "shell/main.h"
#include "shell/script_host_links.h"

namespace zoka::test {

class FakeProcessNetwork final : public ScriptBehaviourLink {
public:
    Ref<engine::Attachment> clone() const override { return make<FakeProcessNetwork>(*this); }
    Var MemberCall(std::u16string_view funName, std::span<const Var> values) override {
        calls.emplace_back(funName);
        // Only the first argument is kept, and a call without arguments adds nothing here, so the
        // two lists need not line up: after A() and B(5, 6), calls holds A and B while received
        // holds just 5.
        if (!values.empty()) received.push_back(values[0]);
        return {};
    }
    std::vector<std::u16string> calls;
    std::vector<Var> received;
};

struct NetCapture {
    static inline bool dataSync = false;
    static inline std::vector<std::u16string> boxes;
    // Callback of the latest box, null until one is shown; a test calls it to play the player's
    // confirmation.
    static inline void (*confirm)() = nullptr;
    static inline std::vector<std::u16string> tips;
    static inline std::vector<bool> hides;
    static inline int backToLogin = 0, quitGame = 0, channelLogout = 0, refused = 0, accepted = 0;
    static inline int heartbeatStops = 0, chatGroups = 0;
    static inline bool loginScene = false;
    static inline Ref<FakeProcessNetwork> network;

    // Installs the network objects and the captures, with everything reset.
    static void install() {
        net::installNetworkObjects();
        dataSync = false;
        boxes.clear();
        confirm = nullptr;
        tips.clear();
        hides.clear();
        backToLogin = quitGame = channelLogout = refused = accepted = heartbeatStops = chatGroups =
            0;
        loginScene = false;
        network = make<FakeProcessNetwork>();
        // Designated initialisers must follow the order in which the hook struct declares its
        // members.
        installNetShellHooks({
            .waitingDataSync = [] { return dataSync; },
            .showMessageBox =
                [](std::u16string_view text, void (*onConfirm)()) {
                    boxes.emplace_back(text);
                    confirm = onConfirm;
                },
            .showTips = [](std::u16string_view text) { tips.emplace_back(text); },
            .hideWaiting = [](bool clearPlayer) { hides.push_back(clearPlayer); },
            .backToLogin = [] { ++backToLogin; },
            .quitGame = [] { ++quitGame; },
            .channelLogout = [] { ++channelLogout; },
            .loginRefused = [] { ++refused; },
            .loginAccepted = [] { ++accepted; },
            .enterMainMenu = [] { return loginScene; },
            .stopHeartbeatTimeout = [] { ++heartbeatStops; },
            .dispatchChatGroup = [](NetGroup&) { ++chatGroups; },
        });
        ScriptHostHooks hooks;
        hooks.processNetwork = []() -> ScriptBehaviourLink* { return network.get(); };
        installScriptHostHooks(hooks);
        // The send queue and the flags below are static too, so they would otherwise carry over
        // from an earlier test.
        TcpNetClient::ClearSendQueue();
        Main::isConnectionLost = false;
        Main::gPlayerConnected = false;
        Main::isClickBackToLogin = false;
        Main::isLoggedOutByServer = false;
        Main::goWaitting = {};
    }

    static void uninstall() {
        installNetShellHooks({});
        installScriptHostHooks({});
        TcpNetClient::ClearSendQueue();
        network = {};
    }
};

}  // namespace zoka::test
