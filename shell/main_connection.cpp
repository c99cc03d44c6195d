// Ways out of a broken or finished connection: back to login, the
// reconnect with its watch, quitting, and the heartbeat's reply watch. The
// battle and network scripts are called on the way; a failure of one of
// them is logged and the next step runs, so that a broken script can never
// leave game time stopped with no box, or the reconnect flag raised.

#include "engine/engine.h"
#include "engine/stored_settings.h"
#include "engine/world.h"
#include "shell/logger.h"
#include "shell/main.h"
#include "shell/main_scripts.h"
#include "shell/messages.h"
#include "shell/network_links.h"

namespace zoka {
namespace {

using detail::BattleCall;
using detail::battleField;
using detail::callBattleField;
using detail::guardedCall;

// The watch waits in steps of 0.1 s of game time: at most 100 for the
// connection, 300 for the data sync before the offline box.
constexpr double kWatchStep = 0.1;
constexpr int kConnectWaits = 100;
constexpr int kSyncWaits = 300;
// The battle branch of a successful reconnect.
constexpr float kBattleHeartbeatInterval = 10.0f;
constexpr float kBattleHeartbeatTimeout = 5.0f;
constexpr double kQuitDelay = 0.01;

engine::Engine& running() {
    return engine::Engine::running();
}

void setTimeScale(double scale) {
    running().clock().setTimeScale(scale);
}

Ref<TcpClientLink> newTcpClient() {
    const auto make = networkFactory().tcpClient;
    return make ? make() : Ref<TcpClientLink>();
}

void deactivate(std::string_view name) {
    if (engine::Node* root = running().world().find(name)) root->setActive(false);
}

}  // namespace

void Main::closeTcpClient() {
    if (TcpClientLink* client = globalData()->tcpClient.get()) client->Close();
}

// ---- Back to login ------------------------------------------------------------------------------

void Main::BackToLogin() {
    isClickBackToLogin = true;
    if (auto clear = networkServices().clearSendQueue) clear();
    setTimeScale(1.0);
    engine::storedSettings().save();
    Logger::LogInfo(shell::msg::kCloseBackToLogin);
    closeTcpClient();
    globalData()->tcpClient = newTcpClient();
    Logger::LogInfo(shell::msg::kBackToLogin);
    musicSource = nullptr;
    gMusicControl = nullptr;
    running().scenes().load("Login");
    // The sources are not destroyed here: they end with the old Main's objects.
    mAudioSources.clear();
    mAudioLoopSources.clear();
}

// ---- Reconnect ----------------------------------------------------------------------------------

void Main::Reconnect() {
    ShowWaiting(-1.0f, true);
    Main* main = instance();
    if (main) main->stopRoutines(kCorReconnectWatch);
    isReconnecting = true;
    // A battle script that fails to speed time up leaves it as out of
    // battle: the watch waits on game time.
    if (callBattleField(u"SetSpeedUp") != BattleCall::Called) setTimeScale(1.0);
    engine::storedSettings().save();
    Logger::LogInfo(shell::msg::kCloseReconnect);
    closeTcpClient();
    GlobalData& gd = *globalData();
    gd.tcpClient = newTcpClient();
    if (gd.tcpClient) gd.tcpClient->Connect();
    Logger::LogInfo(shell::msg::kReconnect);
    if (main) main->startRoutine(std::string(kCorReconnectWatch), main->CorReconnectWatch());
}

engine::Routine Main::CorReconnectWatch() {
    LoadingState::waittingDataSynFromServer = true;
    const auto connected = [] {
        const TcpClientLink* client = globalData()->tcpClient.get();
        return gPlayerConnected.load() && client && client->aesReady();
    };
    // 1. The connection and the server's key packet.
    for (int waits = 0; !connected();) {
        Logger::LogInfo(shell::msg::kWaitingForConnect);
        co_await engine::wait::seconds(kWatchStep);
        if (++waits >= kConnectWaits) {
            reconnectFailed();
            co_return;
        }
    }
    // 2. The login request again, and the tables.
    Logger::LogInfo(shell::msg::kConnected);
    if (auto login = channelHooks().loginGameServer) login();
    if (auto pn = scriptHostHooks().processNetwork) {
        if (ScriptBehaviourLink* network = pn()) guardedCall(network, u"loadCsv");
    }
    // 3. The data sync; the offline box every 300 waits, and on waiting.
    for (int waits = 0; LoadingState::waittingDataSynFromServer;) {
        co_await engine::wait::seconds(kWatchStep);
        if (++waits >= kSyncWaits) {
            reconnectFailed();
            waits = 0;
        }
    }
    // 4. What was kept from the lost connection goes out again.
    if (auto resend = networkServices().reSendOldQueue) resend();
    if (PlayerLink* player = globalData()->netPlayer.get()) player->ResendLastCommand();
    isClickBackToLogin = false;
    isReconnecting = false;
    if (battleField()) {
        heartbeatTimeout = kBattleHeartbeatTimeout;
        idleSeconds = 0.0;
        heartbeatInterval = kBattleHeartbeatInterval;
        callBattleField(u"CheckReSendPVP_Request");
    }
}

void Main::reconnectFailed() {
    HideWaiting(false);
    setTimeScale(0.0);
    isReconnecting = false;
    if (Main* main = instance()) main->stopRoutines(kCorHeartbeatTimeout);
    closeTcpClient();
    showOfflineBox();
}

// ---- Quit and the heartbeat's watch -------------------------------------------------------------

void Main::QuitGame() {
    deactivate("MainMenuRoot");
    deactivate("LoginUIRoot");
    setTimeScale(1.0);
    startRoutine(std::string(kCorQuitAfter), CorQuitAfter(kQuitDelay));
}

engine::Routine Main::CorQuitAfter(double delay) {
    co_await engine::wait::seconds(delay);
    if (auto exit = channelHooks().exit) exit();
}

engine::Routine Main::CorHeartbeatTimeout() {
    co_await engine::wait::seconds(heartbeatTimeout);
    closeTcpClient();
    isConnectionLost = true;
}

}  // namespace zoka
