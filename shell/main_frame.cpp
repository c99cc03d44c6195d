// Main's work once per frame: the connection loss, the heartbeat, the
// escape (back) key and one finished background script call.

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/world.h"
#include "shell/main.h"
#include "shell/main_scripts.h"
#include "shell/network_links.h"

namespace zoka {
namespace {

// A held escape key acts at most this often.
constexpr double kEscapeRepeatSeconds = 0.3;
// The leave-game box goes in front of everything.
constexpr engine::Float3 kInFront{0.0f, 0.0f, -100000.0f};

// The ancestor `generations` up is active itself.
bool ancestorActive(const Ref<engine::Node>& go, int generations) {
    if (!go || !go->alive()) return false;
    const engine::Node* up = go->ancestor(generations);
    return up && up->activeOwn();
}

}  // namespace

void Main::onFrame() {
    if (instance() != this) return;
    handleConnectionLoss();
    sendHeartbeat();
    handleEscape();
    if (auto finish = scriptHostHooks().checkBackgroundFinish) finish();
}

// A lost connection stops game time and offers the way back: reconnect, or
// in battle, when the battle script asks for it, only back to login.
void Main::handleConnectionLoss() {
    if (!isConnectionLost.exchange(false)) return;
    idleSeconds = -1e10;
    if (isClickBackToLogin || isLoggedOutByServer) return;
    if (goWaitting && goWaitting->alive()) {
        if (auto* mask = goWaitting->attachment<PanelWaitLink>()) mask->stopAllRoutines();
        HideWaiting(false);
    }
    stopRoutines(kCorHeartbeatTimeout);
    idleSeconds = 0.0;
    heartbeatInterval = -1.0f;
    node()->world()->engine().clock().setTimeScale(0.0);
    closeTcpClient();
    GlobalData& gd = *globalData();
    // A failing battle check is logged; the stored answer decides all the same.
    if (detail::callBattleField(u"CheckForceBack2Login") != detail::BattleCall::NoBattle &&
        gd.GetInt(u"ForceBack2Login", 0) > 0) {
        ShowMessageBox(gd.GetLocalString(u"MSG_XITONG_TIP"),
                       gd.GetLocalString(u"MSG_OFFLINE_FORCE_BACK2LOGIN"),
                       gd.GetLocalString(u"MSG_OFFLINE_BUTTON_BACK2LOGIN"), &Main::BackToLogin);
        return;
    }
    showOfflineBox();
}

// The reply watch is armed only for a heartbeat that was queued: one that
// the data-sync gate dropped can get no reply.
void Main::sendHeartbeat() {
    if (heartbeatInterval <= 0.0f || idleSeconds < heartbeatInterval) return;
    PlayerLink* player = globalData()->netPlayer.get();
    if (!player) return;
    const bool queued = player->SendHeartbeat();
    // A dropped one is tried again after another interval, not every frame.
    idleSeconds = 0.0;
    if (queued) startRoutine(std::string(kCorHeartbeatTimeout), CorHeartbeatTimeout());
}

// The back key on the monotonic clock (a wall clock set back would deaden
// it): the channel's exit dialog first, then the game's own escape, the
// login screen's server list and notice, and last the leave-game box.
void Main::handleEscape() {
    if (!engine::input().keyHeld(engine::Key::Escape)) return;
    const double now = node()->world()->engine().clock().monotonicSeconds();
    if (now <= mLastEscapeTime) return;
    mLastEscapeTime = now + kEscapeRepeatSeconds;
    if (auto quit = channelHooks().quitGame; quit && quit()) return;
    PanelVQLoginLink* login = panelVQLogin && panelVQLogin->alive() ? panelVQLogin.get() : nullptr;
    if (!login) {
        if (auto pn = scriptHostHooks().processNetwork) {
            if (ScriptBehaviourLink* network = pn()) network->MemberCall(u"DoEscapeFunc", {});
        }
        return;
    }
    if (ancestorActive(login->goServerListClose, 5)) {
        login->goServerListClose->send("OnClick");
        return;
    }
    if (ancestorActive(login->goNoticeClose, 2)) {
        login->goNoticeClose->send("OnClick");
        return;
    }
    const Ref<Main> self(this);
    ShowConfirmBox(globalData()->GetLocalString(u"MSG_WARNING_LEAVE_GAME"), [self] {
        if (self->alive()) self->QuitGame();
    });
    // No box is made without the anchor; the old one is already doomed.
    if (messageBoxGo && messageBoxGo->alive()) messageBoxGo->setLocalPosition(kInFront);
}

}  // namespace zoka
