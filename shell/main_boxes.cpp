// Message boxes, the waiting mask, tips and the click cooldown. Every box
// form ends in one of three placements: at the origin and then under the
// anchor when there is one (`placeBox`), directly under the anchor or not
// at all (`ShowConfirmBox`), or as the first but ending under a parent.

#include "engine/engine.h"
#include "engine/world.h"
#include "shell/main.h"
#include "shell/network_links.h"

namespace zoka {
namespace {

constexpr std::string_view kMessageBox = "Prefab/UI/MessageBox";
constexpr std::string_view kMessageBox2 = "Prefab/UI/MessageBox2";
constexpr std::string_view kPanelWait = "Prefab/UI/PanelWait";
// The interface root of the current scene, where boxes and tips go.
constexpr std::string_view kAnchor = "MainCenterRoot";
constexpr double kTipsGap = 1.0;
constexpr double kClickCooldown = 0.4;
// At or below this scale game time counts as stopped.
constexpr double kStoppedScale = 0.00001;

constexpr engine::Float3 kZero{0.0f, 0.0f, 0.0f};
constexpr engine::Float3 kOne{1.0f, 1.0f, 1.0f};

engine::World& world() {
    return engine::Engine::running().world();
}

engine::Node* anchor() {
    return world().find(kAnchor);
}

bool exists(const Ref<engine::Node>& go) {
    return go && go->alive();
}

// The first placement: the template's copy at the origin (under `parent`
// when given), then under the anchor when there is one. None when the
// template is missing.
engine::Node* placeBox(std::string_view path, engine::Node* parent) {
    Main::CloseMessageBox();
    engine::Node* tmpl = engine::Engine::running().templates().get(path);
    if (!tmpl) return nullptr;
    engine::Node& box = world().instantiate(*tmpl, kZero, parent);
    Main::messageBoxGo = Ref<engine::Node>(&box);
    box.setLocalPosition(kZero);
    if (engine::Node* root = anchor()) {
        box.setParent(root);
        box.setLocalScale(kOne);
        box.setLocalPosition(kZero);
    }
    return &box;
}

template <typename Box>
Box* boxBehaviour(engine::Node* box) {
    return box ? box->attachment<Box>() : nullptr;
}

void showTip(void (*make)(engine::Node&, std::u16string_view), std::u16string_view text) {
    engine::Engine& e = engine::Engine::running();
    if (e.clock().time() < Main::nextShowTipsBoxTime) return;
    engine::Node* root = anchor();
    if (!root) return;
    if (make) make(*root, text);
    Main::nextShowTipsBoxTime = static_cast<float>(e.clock().time() + kTipsGap);
}

}  // namespace

// ---- One-button boxes ---------------------------------------------------------------------------

void Main::ShowMessageBox(std::u16string_view strMsg, BoxAction onPopupConfirm) {
    ShowMessageBox(u"", strMsg, u"", std::move(onPopupConfirm));
}

void Main::ShowMessageBox(std::u16string_view strTitle, std::u16string_view strMsg,
                          std::u16string_view strBt, BoxAction onPopupConfirm) {
    if (auto* box = boxBehaviour<MessageBoxLink>(placeBox(kMessageBox, nullptr)))
        box->SetupMessageBox(strTitle, strMsg, strBt, std::move(onPopupConfirm));
}

void Main::ShowMessageBoxScript(std::u16string_view onPopupConfirm, std::u16string_view strMsg,
                                ScriptBehaviourLink* dsb) {
    ShowMessageBoxScript(onPopupConfirm, u"", strMsg, u"", dsb);
}

void Main::ShowMessageBoxScript(std::u16string_view onPopupConfirm, std::u16string_view strTitle,
                                std::u16string_view strMsg, std::u16string_view strBt,
                                ScriptBehaviourLink* dsb) {
    if (auto* box = boxBehaviour<MessageBoxLink>(placeBox(kMessageBox, nullptr)))
        box->SetupMessageBox(strTitle, strMsg, strBt, onPopupConfirm, dsb);
}

// ---- Two-button boxes ---------------------------------------------------------------------------

void Main::ShowConfirmBox(std::u16string_view strMsg, BoxAction onOk, BoxAction onCancel) {
    ShowConfirmBox(u"", strMsg, u"", u"", std::move(onOk), std::move(onCancel));
}

void Main::ShowConfirmBox(std::u16string_view strTitle, std::u16string_view strMsg,
                          std::u16string_view strBtOK, std::u16string_view strBtCancel,
                          BoxAction onOk, BoxAction onCancel) {
    CloseMessageBox();
    engine::Node* root = anchor();
    engine::Node* tmpl = engine::Engine::running().templates().get(kMessageBox2);
    if (!root || !tmpl) return;
    engine::Node& box = world().instantiate(*tmpl, root);
    messageBoxGo = Ref<engine::Node>(&box);
    box.setLocalPosition(kZero);
    box.setLocalScale(kOne);
    if (auto* b = box.attachment<MessageBox2Link>())
        b->SetupMessageBox(strTitle, strMsg, strBtOK, strBtCancel, std::move(onOk),
                           std::move(onCancel));
}

void Main::ShowConfirmBoxScript(std::u16string_view onOk, std::u16string_view strMsg,
                                ScriptBehaviourLink* dsb, engine::Node* bTransform) {
    ShowConfirmBoxScript(onOk, u"", strMsg, u"", u"", dsb, bTransform);
}

void Main::ShowConfirmBoxScript(std::u16string_view onOk, std::u16string_view strTitle,
                                std::u16string_view strMsg, std::u16string_view strBtOK,
                                std::u16string_view strBtCancel, ScriptBehaviourLink* dsb,
                                engine::Node* bTransform) {
    auto* box = boxBehaviour<MessageBox2Link>(placeBox(kMessageBox2, bTransform));
    if (!box) return;
    box->SetupMessageBox(strTitle, strMsg, u"", kZero, kZero, strBtOK, strBtCancel, onOk, u"", dsb);
    // The box ends under the parent even when the anchor took it.
    if (bTransform && exists(messageBoxGo)) messageBoxGo->setParent(bTransform);
}

void Main::ShowConfirmBoxScript(std::u16string_view onOk, std::u16string_view strTitle,
                                std::u16string_view strMsg, std::u16string_view strBtOK,
                                std::u16string_view strBtCancel, ScriptBehaviourLink* dsb,
                                std::u16string_view strSprite, const engine::Float3& spritePos,
                                const engine::Float3& spriteScale) {
    if (auto* box = boxBehaviour<MessageBox2Link>(placeBox(kMessageBox2, nullptr)))
        box->SetupMessageBox(strTitle, strMsg, strSprite, spritePos, spriteScale, strBtOK,
                             strBtCancel, onOk, u"", dsb);
}

// The offline box is placed as the one-button box is, so that it is shown
// even when the anchor is missing (between scenes): game time has already
// stopped, and without a box the client would stand still for good.
void Main::showOfflineBox() {
    GlobalData& gd = *globalData();
    const std::u16string title = gd.GetLocalString(u"MSG_XITONG_TIP");
    const std::u16string msg = gd.GetLocalString(u"MSG_OFFLINE_MSG");
    const std::u16string ok = gd.GetLocalString(u"MSG_OFFLINE_BUTTON_RECONNECT");
    const std::u16string cancel = gd.GetLocalString(u"MSG_OFFLINE_BUTTON_BACK2LOGIN");
    if (auto* box = boxBehaviour<MessageBox2Link>(placeBox(kMessageBox2, nullptr)))
        box->SetupMessageBox(title, msg, ok, cancel, &Main::Reconnect, &Main::BackToLogin);
}

void Main::SetConfirmBoxCancelFunc(std::u16string_view onCancel) {
    if (!exists(messageBoxGo)) return;
    if (auto* box = messageBoxGo->attachment<MessageBox2Link>())
        box->mStrOnCancel = std::u16string(onCancel);
}

void Main::CloseMessageBox() {
    if (!messageBoxGo) return;
    DestoryDelay(messageBoxGo.get(), 0.0f);
    messageBoxGo = nullptr;
}

// ---- The waiting mask ---------------------------------------------------------------------------

void Main::ShowWaiting(float fTimeout, bool bShowContent) {
    PanelWaitLink::fTimeout = fTimeout;
    if (!exists(goWaitting)) {
        goWaitting = nullptr;
        engine::Node* tmpl = engine::Engine::running().templates().get(kPanelWait);
        if (!tmpl) return;
        engine::Node& mask = world().instantiate(*tmpl, engine::Float3{0.0f, 0.0f, -5.0f});
        mask.setLocalPosition(kZero);
        goWaitting = Ref<engine::Node>(&mask);
    }
    auto* panel = goWaitting->attachment<PanelWaitLink>();
    if (panel && exists(panel->goContent)) panel->goContent->setActive(bShowContent);
}

void Main::HideWaiting(bool clearPlayer) {
    if (clearPlayer) {
        if (auto clear = networkServices().clearPlayer) clear();
    }
    if (!goWaitting) return;
    DestoryDelay(goWaitting.get(), 0.0f);
    goWaitting = nullptr;
}

// ---- Tips and the click cooldown ----------------------------------------------------------------

void Main::ShowTips(std::u16string_view strTips) {
    showTip(dialogHooks().oneTipsBox, strTips);
}

void Main::ShowTopTips(std::u16string_view strTips) {
    showTip(dialogHooks().oneTipsTop, strTips);
}

void Main::StartClickCooldown() {
    if (engine::Engine::running().clock().timeScale() <= kStoppedScale) return;
    // Without a Main to end it, a cooldown would never end.
    Main* main = instance();
    if (!main) return;
    isClickReady = false;
    main->stopRoutines(kCorClickCooldown);
    main->startRoutine(std::string(kCorClickCooldown), main->CorClickCooldown(kClickCooldown));
}

engine::Routine Main::CorClickCooldown(double seconds) {
    co_await engine::wait::seconds(seconds);
    isClickReady = true;
}

}  // namespace zoka
