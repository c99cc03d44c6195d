#pragma once
// PanelVQLogin: the login screen's behaviour, one per visit of the login
// scene (its static state lives for the process). It registers itself in
// `Main::panelVQLogin` when it wakes, keeps the versioned agreement tick,
// holds the selected server, and runs the enter button: tick, server state,
// the enter check (reinstall box, download-size prompt), then the channel
// login with the enter-game mark. The channel listener (sdk/) switches the
// screen between its main page and its download-and-loading part.
//
// The channel login and the listener's init flag sit above this layer; the
// SDK layer installs them through ChannelLoginHooks. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/layout.h"
#include "engine/ui/widget.h"
#include "engine/web_form.h"
#include "login/login_extras.h"
#include "login/login_links.h"
#include "login/login_requests.h"
#include "login/server_list.h"
#include "shell/login_links.h"

namespace zoka::login {

class PanelConfrimUpdate;
class PanelUser;

// The download-and-loading part of the screen; the loading screen derives
// from it.
class PanelDownloadAndLoadingLink : public engine::Behaviour {
    ZOKA_HOST_CLASS(PanelDownloadAndLoadingLink)

public:
    // Back to its first state, before the screen returns to its main page.
    virtual void Reset() {}

protected:
    PanelDownloadAndLoadingLink() = default;
    PanelDownloadAndLoadingLink(const PanelDownloadAndLoadingLink& other) noexcept
        : engine::Behaviour(other) {}
};

// Installs the popups' hook to this screen's account panel (keeping the
// other popup hooks).
void installLoginScreenHooks();

struct ChannelLoginHooks {
    // The channel login; `clickEnterGame` marks the player's enter action.
    void (*login)(bool clickEnterGame) = nullptr;
    // The channel SDK reported its init.
    bool (*inited)() = nullptr;
    // Asks the channel SDK to initialise.
    void (*init)() = nullptr;
    // Forgets the stored login name and logs the channel account out.
    void (*switchAccount)() = nullptr;
};
void installChannelLoginHooks(const ChannelLoginHooks& hooks);
const ChannelLoginHooks& channelLoginHooks();

class PanelVQLogin : public PanelVQLoginLink, public LoginScreenLink {
    ZOKA_HOST_CLASS(PanelVQLogin)

public:
    PanelVQLogin();
    PanelVQLogin(const PanelVQLogin& other);
    Ref<engine::Attachment> clone() const override { return make<PanelVQLogin>(*this); }
    void remapRefs(const engine::CloneMap& map) override;
    const engine::BehaviourTable& table() const override;

    void onWake() override;
    void onStart() override;

    // ---- Template references.
    Ref<PanelConfrimUpdate> confrimUpdate;
    Ref<PanelDownloadAndLoadingLink> downloadAndLoading;
    Ref<engine::Node> panelMainGo;
    Ref<engine::Node> noticeGo;
    Ref<engine::Node> gou;  // the agreement tick; its active state is the tick
    Ref<engine::ui::Label> verNew;
    Ref<engine::ui::Label> selectServerName;
    Ref<engine::ui::Label> selectServerPrefixName;
    Ref<engine::ui::Label> selectServerState;
    Ref<engine::ui::SpriteWidget> selectServerStateIcon;
    Ref<PanelUser> user;  // the account panel
    // The agreement view: its object, scroll panel, title and body.
    Ref<engine::Node> ruleInfo;
    Ref<engine::ui::Panel> ruleDragPanel;
    Ref<engine::Node> userRuleTitle;
    Ref<engine::Node> userRuleInfo;
    // Template objects only scripts read.
    Ref<engine::Node> goFirst;
    Ref<engine::ui::Label> notice;
    Ref<engine::ui::Label> gameVersion;
    Ref<engine::ui::TextureWidget> texFirst;
    Ref<engine::Node> ani_Start;
    Ref<engine::Node> ani_ReStart;
    Ref<engine::Node> tiaoKuan;
    std::vector<std::u16string> mRequestPermissions;

    // A gateway reply was handled to the end on this panel; a second
    // request only hides the mask.
    bool initDone() const noexcept { return requests_.initDone; }
    void setInitDone(bool done) noexcept { requests_.initDone = done; }
    // The keys of this panel's patch loaders started last ("" before any).
    PatchLoaderLink::StartedKeys startedLoaderKeys() const;

    // ---- Process-wide state.
    static inline bool inited = false;
    static inline bool bCheckPermissioned = false;
    static inline bool xieYiGou = false;
    static inline bool isCheck = true;

    // The stored key of the tick: "DoesUserFirstEnterGame" + the version.
    static std::u16string XieYiKey();

    // ---- Server selection.
    ServerList* selectServer() const { return mSelectServer.get(); }
    void setSelectServer(Ref<ServerList> server);

    // ---- The enter road.
    void GetServerInfo() override;
    void OnClickEnterGame();
    void CheckEnterGame();
    static void OnRemindDownloadConfrimOK();
    static void isLoginCheck() { isCheck = false; }
    static void OnDownloadConfrimOK();
    static void OnDownloadConfrimCancel();

    // ---- The agreement tick.
    void CheckIsConfirmUserRule();
    void OnClickXieYi();
    void SaveXieYi();

    void OnClickOpenNotice();
    void OnClickSwitchAccount();
    bool CheckIsNewNotice();
    void OnPermissionGranted(const Var& permission);
    void OnPermissionDenied(const Var& permission);
    void OnPermissionDeniedAndDontAskAgain(const Var& permission);

    // ---- The two parts the channel listener switches between.
    // Main page off, download-and-loading part on.
    void ShowDownloadAndLoading();
    // The download-and-loading part reset and off, main page on.
    void ShowMainPage();

    // ---- LoginScreenLink (what the web requests reach).
    void showWaiting(float timeoutSeconds) override;
    void hideWaiting() override;
    void showMessageBox(std::u16string text, std::function<void()> onConfirm) override;
    void showTips(std::u16string text) override;
    void quitGame() override;
    void getServerInfo() override { GetServerInfo(); }
    void setVersionText(std::u16string text) override;
    Ref<ServerList> selectedServer() const override { return mSelectServer; }
    void selectServer(Ref<ServerList> server) override { setSelectServer(std::move(server)); }
    bool checkIsNewNotice() override { return CheckIsNewNotice(); }
    void openNotice() override { OnClickOpenNotice(); }
    void checkEnterGame() override { CheckEnterGame(); }

    // The patch loaders the gateway reply starts, installed at start, before
    // the first panel is made (none: loaders that start nothing).
    static void installPatchLoaders(PatchLoaderLink* loaders);

    // ---- The agreement view and the extras (login/login_extras.h).
    void ShowUserRuleInfo(std::int32_t type);
    void OpenYHFWXY() { ShowUserRuleInfo(static_cast<std::int32_t>(RuleText::UserAgreement)); }
    void OpenYSXY() { ShowUserRuleInfo(static_cast<std::int32_t>(RuleText::PrivacyPolicy)); }
    void OpenAgeTip() { ShowUserRuleInfo(static_cast<std::int32_t>(RuleText::AgeTip)); }
    void HideUserRule();
    void OnClickICP() { login::OnClickICP(); }
    // The logging requests scripts start, as routines of this screen.
    void httpGet(std::u16string address);
    void httpPost(std::u16string address, Ref<engine::WebForm> form);

    // The opening animations: once per process, and on each return to login.
    engine::Routine PlayStartAnimotion();
    engine::Routine ChangeAccountAnimotion();

private:
    RuleView ruleView() const;
    void CheckPermission();
    void removePermission(const Var& permission, std::u16string_view warning);
    // The 32-bit sum of the sizes of the entries not yet on the device.
    static std::int32_t missingPatchBytes();

    Ref<ServerList> mSelectServer;
    LoginRequests requests_;
};

}  // namespace zoka::login
