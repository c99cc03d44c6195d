/*
 * Runs the main page of the login screen: the agreement tick, the chosen server, and the road from
 * the enter button to the channel login. A click must pass the tick, then a server state request
 * when an address for it is set; CheckEnterGame then compares version and download size before the
 * channel's login hook is called. Web requests are made by requests_, which is given this object
 * to reach its waiting, message and version functions. The channel and the patch loaders sit
 * behind replaceable slots, and the loaders must be installed before a screen is made. Widget
 * references arrive by copying the template and remapping.
 */
#include "login/panel_vq_login.h"

#include "core/binder.h"
#include "core/utf.h"
#include "engine/application.h"
#include "engine/clone_map.h"
#include "engine/stored_settings.h"
#include "host/dyn_net_group.h"
#include "host/dyn_net_object.h"
#include "login/account_panel.h"
#include "login/panel_confrim_update.h"
#include "login/panel_parts.h"
#include "login/user_system.h"
#include "shell/global_data.h"
#include "shell/logger.h"
#include "shell/main.h"
#include "shell/network_links.h"

namespace zoka::login {
namespace {

// The static inside the function is built on first use, so hooks can be installed from other
// start-up code whatever the order in which static objects are built.
ChannelLoginHooks& channelHooksSlot() {
    static ChannelLoginHooks hooks;
    return hooks;
}

// Starts nothing: the loaders of a program that has installed none.
class NoPatchLoaders final : public PatchLoaderLink {
public:
    // The empty bodies let a screen be built and used without loaders and without null checks at
    // the calls. What is passed in is simply dropped.
    void startLoadCs(Ref<AssetContent>) override {}
    void startLoadCsv(Ref<AssetContent>) override {}
    void startLoadActors(std::vector<Ref<AssetContent>>) override {}
    void startLoadImages(std::vector<Ref<AssetContent>>) override {}
    void setContentServerUrl(std::u16string) override {}
    void clearBackgroundDownloads() override {}
    void addBackgroundDownload(Ref<AssetContent>) override {}
    void startBackgroundDownloads() override {}
};

PatchLoaderLink& noLoaders() {
    static NoPatchLoaders none;
    return none;
}

// Returned by reference so that installPatchLoaders can replace the pointer. It is never null: it
// starts at the empty loaders, and installing null puts them back.
PatchLoaderLink*& loadersSlot() {
    static PatchLoaderLink* loaders = &noLoaders();
    return loaders;
}

// A value that holds no string gives an empty text, so callers need no type check of their own.
std::u16string textOf(const Var& v) {
    const String* s = v.as<String>();
    return s ? std::u16string(s->view()) : std::u16string();
}

void setLabel(const Ref<engine::ui::Label>& label, std::u16string text) {
    if (label) label->setText(std::move(text));
}

std::u16string lastObjectId() {
    return engine::storedSettings().getString(u"lastObjectId");
}

}  // namespace

void installChannelLoginHooks(const ChannelLoginHooks& hooks) {
    // Replaces the whole set: a hook left empty in the new set is gone, even if the old set had
    // it. The users in this file test each hook before they call it.
    channelHooksSlot() = hooks;
}

const ChannelLoginHooks& channelLoginHooks() {
    return channelHooksSlot();
}

void PanelVQLogin::installPatchLoaders(PatchLoaderLink* loaders) {
    // Reaches only screens built afterwards as far as requests_ goes, because both constructors
    // pass it the loaders of that moment. startedLoaderKeys reads the slot anew at each call.
    loadersSlot() = loaders ? loaders : &noLoaders();
}

// requests_ gets the object while it is still being constructed, so its constructor may keep the
// reference but must not call into the screen.
PanelVQLogin::PanelVQLogin() : requests_(*this, *loadersSlot()) {}

// Copies the widget references and leaves run-time state such as mSelectServer out. requests_ is
// built anew on this object, since a copied one would go on reporting to the original screen. The
// references still name the original's widgets until remapRefs runs. A new widget field has to be
// added here, in remapRefs and in staticType.
PanelVQLogin::PanelVQLogin(const PanelVQLogin& other)
    : PanelVQLoginLink(other),
      LoginScreenLink(),
      confrimUpdate(other.confrimUpdate),
      downloadAndLoading(other.downloadAndLoading),
      panelMainGo(other.panelMainGo),
      noticeGo(other.noticeGo),
      gou(other.gou),
      verNew(other.verNew),
      selectServerName(other.selectServerName),
      selectServerPrefixName(other.selectServerPrefixName),
      selectServerState(other.selectServerState),
      selectServerStateIcon(other.selectServerStateIcon),
      user(other.user),
      ruleInfo(other.ruleInfo),
      ruleDragPanel(other.ruleDragPanel),
      userRuleTitle(other.userRuleTitle),
      userRuleInfo(other.userRuleInfo),
      goFirst(other.goFirst),
      notice(other.notice),
      gameVersion(other.gameVersion),
      texFirst(other.texFirst),
      ani_Start(other.ani_Start),
      ani_ReStart(other.ani_ReStart),
      tiaoKuan(other.tiaoKuan),
      requests_(*this, *loadersSlot()) {}

// Turns the references taken over by the copy constructor into those of the cloned tree.
// Behaviours and widgets go through map.map, bare nodes through map.node and a new Ref. A field
// left out here would keep pointing into the template, and this screen would then change the
// template's widget.
void PanelVQLogin::remapRefs(const engine::CloneMap& map) {
    PanelVQLoginLink::remapRefs(map);
    confrimUpdate = map.map(confrimUpdate);
    downloadAndLoading = map.map(downloadAndLoading);
    panelMainGo = Ref<engine::Node>(map.node(panelMainGo.get()));
    noticeGo = Ref<engine::Node>(map.node(noticeGo.get()));
    gou = Ref<engine::Node>(map.node(gou.get()));
    verNew = map.map(verNew);
    selectServerName = map.map(selectServerName);
    selectServerPrefixName = map.map(selectServerPrefixName);
    selectServerState = map.map(selectServerState);
    selectServerStateIcon = map.map(selectServerStateIcon);
    user = map.map(user);
    ruleInfo = Ref<engine::Node>(map.node(ruleInfo.get()));
    ruleDragPanel = map.map(ruleDragPanel);
    userRuleTitle = Ref<engine::Node>(map.node(userRuleTitle.get()));
    userRuleInfo = Ref<engine::Node>(map.node(userRuleInfo.get()));
    goFirst = Ref<engine::Node>(map.node(goFirst.get()));
    notice = map.map(notice);
    gameVersion = map.map(gameVersion);
    texFirst = map.map(texFirst);
    ani_Start = Ref<engine::Node>(map.node(ani_Start.get()));
    ani_ReStart = Ref<engine::Node>(map.node(ani_ReStart.get()));
    tiaoKuan = Ref<engine::Node>(map.node(tiaoKuan.get()));
}

PatchLoaderLink::StartedKeys PanelVQLogin::startedLoaderKeys() const {
    return loadersSlot()->startedKeys(*this);
}

// ---- Life ---------------------------------------------------------------------------------------

void PanelVQLogin::onWake() {
    // From here loginScreen() finds this screen, and with it the account panel hook. A screen that
    // wakes later takes the place of this one.
    Main::panelVQLogin = Ref<PanelVQLoginLink>(this);
    CheckIsConfirmUserRule();
}

void PanelVQLogin::onStart() {
    // Inactive labels are included, because parts such as the agreement view may be hidden now and
    // are not localised again when they are shown.
    localizeLabels(*node(), true);
    Main::globalData()->SetInt(u"updateing", 0);
    if (Main::isClickBackToLogin) {
        // Stopping by name first keeps a single run of the animation; two at once would move the
        // same nodes against each other.
        stopRoutines("ChangeAccountAnimotion");
        startRoutineByName("ChangeAccountAnimotion");
    }
    // inited is static, so the start animation plays for the first screen of a program run only. A
    // screen built after a return to login finds it already true.
    if (!inited) {
        inited = true;
        stopRoutines("PlayStartAnimotion");
        startRoutineByName("PlayStartAnimotion");
    }
    UserSystem::LoadLoginedAccountLvAndHeadicon(UserSystem::mUid);
}

engine::Routine PanelVQLogin::PlayStartAnimotion() {
    // The qualifier is needed: inside the class the plain name finds the member itself, which
    // hides the free function. The same holds for the other login:: calls below.
    return login::PlayStartAnimotion(panelMainGo);
}

engine::Routine PanelVQLogin::ChangeAccountAnimotion() {
    return login::ChangeAccountAnimotion(panelMainGo, user);
}

// ---- The agreement view and the extras ----------------------------------------------------------

RuleView PanelVQLogin::ruleView() const {
    // Bare pointers, each of them null when the template left its field unset. The view is made
    // for one call and not kept, so it cannot outlive the widgets.
    return {ruleInfo.get(), ruleDragPanel.get(), userRuleTitle.get(), userRuleInfo.get()};
}

void PanelVQLogin::ShowUserRuleInfo(std::int32_t type) {
    login::ShowUserRuleInfo(*this, ruleView(), type);
}

void PanelVQLogin::HideUserRule() {
    login::HideUserRule(ruleView());
}

void PanelVQLogin::httpGet(std::u16string address) {
    // The address is moved into the routine, which goes on after this call has returned and so
    // must not refer to the caller's string.
    startRoutine("httpGet", login::httpGet(std::move(address)));
}

void PanelVQLogin::httpPost(std::u16string address, Ref<engine::WebForm> form) {
    startRoutine("httpPost", login::httpPost(std::move(address), std::move(form)));
}

void installLoginScreenHooks() {
    // Starts from the hooks already installed and changes one, so that the others survive the
    // install below.
    LoginPanelHooks hooks = loginPanelHooks();
    hooks.accountPanel = [] {
        // Looked up at each call instead of captured, so the hook follows a newly built screen and
        // gives none once the screen or its panel is destroyed. A capture would also stop the
        // lambda from converting to the plain function pointer of the hook.
        PanelVQLogin* screen = loginScreen();
        return screen && screen->user && screen->user->alive() ? screen->user.get() : nullptr;
    };
    installLoginPanelHooks(hooks);
}

// ---- The agreement tick -------------------------------------------------------------------------

std::u16string PanelVQLogin::XieYiKey() {
    // The application version is part of the key, so a tick given under one version is not found
    // under the next and the player has to agree again.
    return u"DoesUserFirstEnterGame" + engine::application().version();
}

void PanelVQLogin::CheckIsConfirmUserRule() {
    const bool ticked = engine::storedSettings().getInt(XieYiKey(), 0) > 0;
    if (gou) gou->setActive(ticked);
    // Read back from the node, so without a tick node xieYiGou is false even when the stored
    // setting says yes.
    xieYiGou = gou && gou->activeOwn();
    if (ticked) CheckPermission();
}

void PanelVQLogin::OnClickXieYi() {
    if (!gou) return;
    gou->setActive(!gou->activeOwn());
    // Has to follow setActive: SaveXieYi takes the value from the node, and before the switch it
    // would store the old tick.
    SaveXieYi();
    const bool ticked = gou->activeOwn();
    if (ticked) CheckPermission();
    xieYiGou = ticked;
    const ChannelLoginHooks& channel = channelLoginHooks();
    // The channel is initialised only after the player agrees. Both hooks must be present, and
    // inited() must answer no, so ticking again does not initialise a channel that reports itself
    // ready.
    if (ticked && channel.inited && !channel.inited() && channel.init) channel.init();
}

void PanelVQLogin::SaveXieYi() {
    engine::StoredSettings& settings = engine::storedSettings();
    // Stored as 1 or 0, which CheckIsConfirmUserRule reads back as greater than 0. Without a tick
    // node 0 is stored.
    settings.setInt(XieYiKey(), gou && gou->activeOwn() ? 1 : 0);
    settings.save();
}

void PanelVQLogin::CheckPermission() {
    bCheckPermissioned = true;
}

// ---- Server selection ---------------------------------------------------------------------------

void PanelVQLogin::setSelectServer(Ref<ServerList> server) {
    // Compares objects, not ids: another ServerList with the same id counts as a change, while new
    // values inside the same object do not refresh the labels.
    if (server.get() == mSelectServer.get()) return;
    mSelectServer = server;
    // Runs for none as well, before the early return below, so that clearing the selection is
    // passed on too.
    applySelectedServer(server.get());
    if (!server) {
        setLabel(selectServerName, u"");
        setLabel(selectServerPrefixName, u"");
        setLabel(selectServerState, u"");
        return;
    }
    // For a server with group 3 and state 2 the label shows "3区", the state text is looked up
    // under MSG_LOGIN_SERVER_STATE2 and the icon takes the sprite "color2". Each state value
    // therefore needs both a text and a sprite.
    setLabel(selectServerName, decimal(server->group) + u"区");
    setLabel(selectServerPrefixName, server->HostName);
    setLabel(selectServerState, Main::globalData()->GetLocalString(u"MSG_LOGIN_SERVER_STATE" +
                                                                   decimal(server->state)));
    if (selectServerStateIcon)
        selectServerStateIcon->setSpriteName(u"color" + decimal(server->state));
}

// ---- The enter road -----------------------------------------------------------------------------

void PanelVQLogin::GetServerInfo() {
    // -1 is what showWaiting below also passes when it is given no positive timeout.
    Main::ShowWaiting(-1.0f, true);
    startRoutine("CorGetServerList", requests_.CorGetServerList());
}

void PanelVQLogin::OnClickEnterGame() {
    // No server selected (no gateway reply yet, or an empty list): nothing.
    if (!mSelectServer) return;
    // Logged before the tick is tested, so clicks of players who have not agreed are counted as
    // well.
    Main::LogServer(u"ClickLoginButton", decimal(mSelectServer->Id), lastObjectId());
    if (!gou || !gou->activeOwn()) {
        Main::ShowTips(u"MSG_PLZ_CONFIRM_USER_RULE");
        return;
    }
    // With no state address there is nothing to ask, and the checks start at once.
    if (Main::globalData()->serverStateURL.empty()) {
        CheckEnterGame();
    } else {
        startRoutine("CorCheckServerState", requests_.CorCheckServerState());
    }
}

void PanelVQLogin::CheckEnterGame() {
    // Drops what is still queued for sending, so messages of an earlier session do not go out on
    // the new connection. Without a network installed the hook is empty and the step is skipped.
    if (auto clear = networkServices().clearSendQueue) clear();
    Main::isClickBackToLogin = false;
    Main::isReconnecting = false;
    const Ref<GlobalData>& data = Main::globalData();
    if (data->GetInt(u"needUpdate", 0) >= 1) {
        Logger::LogInfo(u"version not match,need download and reinstall");
        Main::ShowConfirmBox(data->GetLocalString(u"MSG_TIPS"),
                             data->GetLocalString(u"MSG_LOGIN_UPDATE_CONFRIM_CONTENT"),
                             data->GetLocalString(u"MSG_LOGIN_UPDATE_CONFRIM_OK"),
                             data->GetLocalString(u"MSG_LOGIN_UPDATE_CONFRIM_CANCEL"),
                             &PanelVQLogin::OnDownloadConfrimOK,
                             &PanelVQLogin::OnDownloadConfrimCancel);
        // Ends the road here: both answers of the box quit the game, so a client that needs a new
        // installer never reaches the channel login.
        return;
    }
    const std::int64_t sum = missingBytes(PatchState::abContents);
    // The shift turns bytes into whole MiB, rounded down. With a limit of 10, a sum of 10485759
    // bytes gives 9 and goes on without asking, while 10485760 gives 10 and asks. With the default
    // limit 0 every missing byte leads to the question. isCheck or a screen without the popup
    // skips it.
    if (sum <= 0 || (sum >> 20) < data->GetInt(u"needRemindDownloadSize", 0) || isCheck ||
        !confrimUpdate) {
        OnRemindDownloadConfrimOK();
        return;
    }
    // The popup gets the size with its fraction: 1572864 bytes arrive as 1.5, where the shift
    // above would give 1.
    confrimUpdate->Init(static_cast<float>(static_cast<double>(sum) / 1048576.0));
}

void PanelVQLogin::OnRemindDownloadConfrimOK() {
    // Put up before the login call, so a channel that answers at once finds the waiting display
    // there to hide. The timeout of 100000 seconds is nearly 28 hours, in effect no limit while
    // the player is in the channel's own dialog.
    Main::ShowWaiting(100000.0f, true);
    if (auto login = channelLoginHooks().login) login(true);
}

namespace {

// Only web addresses go to the browser: the installer address comes from
// the gateway, and any other scheme could open a file or an app.
bool isWebAddress(std::u16string_view url) {
    auto startsWith = [url](std::u16string_view prefix) {
        // Tested first, because the loop reads url at every index of the prefix.
        if (url.size() < prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            char16_t c = url[i];
            if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
            if (c != prefix[i]) return false;
        }
        return true;
    };
    return startsWith(u"https://") || startsWith(u"http://");
}

}  // namespace

void PanelVQLogin::OnDownloadConfrimOK() {
    Logger::LogInfo(u"OnDownloadConfrimOK");
    std::u16string url = Main::globalData()->GetString(u"LatestInstaller", u"");
    if (isWebAddress(url)) {
        engine::application().openUrl(std::move(url));
    } else {
        Logger::LogWarning(u"installer address refused, not http or https: " + url);
    }
    // Quits whether or not the browser was opened, since this client may not enter the game.
    if (Main* main = Main::instance()) main->QuitGame();
}

void PanelVQLogin::OnDownloadConfrimCancel() {
    Logger::LogInfo(u"OnDownloadConfrimCancel");
    if (Main* main = Main::instance()) main->QuitGame();
}

// ---- Notices, account, permissions ------------------------------------------------------------

void PanelVQLogin::OnClickOpenNotice() {
    Logger::LogInfo(u"OnClickOpenNotice");
    // Tests the node's own flag, so a notice that is already switched on is left alone.
    if (noticeGo && !noticeGo->activeOwn()) noticeGo->setActive(true);
}

void PanelVQLogin::OnClickSwitchAccount() {
    if (auto login = channelLoginHooks().switchAccount) login();
}

bool PanelVQLogin::CheckIsNewNotice() {
    engine::StoredSettings& settings = engine::storedSettings();
    const std::int32_t seen = settings.getInt(u"MaxNoticeNum", 0);
    const auto* group = Main::globalData()->GetObject(u"NewNotice", Var()).as<DynNetGroup>();
    // A missing entry, or one that is no group, means no new notice.
    if (!group) return false;
    for (std::int32_t i = 0; i < group->Count(); ++i) {
        Ref<DynNetObject> notice = group->GetChild(i);
        // An empty child counts as 0, which is not above the default of seen.
        const std::int32_t m = notice ? notice->GetInt(u"maxLoginNum", 0) : 0;
        if (m > seen) {
            // The stored number moves up to the first notice above it, and the search ends there.
            // With 3 stored and notices 2 and 5, the 2 is passed over, 5 is saved and the answer
            // is true; the next call finds nothing above 5 and answers false. Asking thus changes
            // the answer, so call it once per decision.
            settings.setInt(u"MaxNoticeNum", m);
            settings.save();
            return true;
        }
    }
    return false;
}

void PanelVQLogin::removePermission(const Var& permission, std::u16string_view warning) {
    const std::u16string text = textOf(permission);
    Logger::LogWarning(std::u16string(warning) + text);
    // Removes every entry equal to the text; a name that was not requested changes nothing.
    std::erase(mRequestPermissions, text);
}

void PanelVQLogin::OnPermissionGranted(const Var& p) {
    // All three answers take the name off the list of open requests and differ only in the log
    // line, so an empty list means answered, not granted.
    removePermission(p, u"OnPermissionGranted:");
}

void PanelVQLogin::OnPermissionDenied(const Var& p) {
    removePermission(p, u"OnPermissionDenied:");
}

void PanelVQLogin::OnPermissionDeniedAndDontAskAgain(const Var& p) {
    removePermission(p, u"OnPermissionDeniedAndDontAskAgain:");
}

// ---- The two parts ------------------------------------------------------------------------------

void PanelVQLogin::ShowDownloadAndLoading() {
    // The main page goes first, so the two parts are not active together. Activating the other
    // node enables its behaviour, and that starts the loading sequence.
    if (panelMainGo) panelMainGo->setActive(false);
    if (downloadAndLoading) downloadAndLoading->node()->setActive(true);
}

void PanelVQLogin::ShowMainPage() {
    if (downloadAndLoading) {
        // Reset comes before the node is switched off, so the routines are stopped and the
        // progress cleared, and the next ShowDownloadAndLoading begins from the start.
        downloadAndLoading->Reset();
        downloadAndLoading->node()->setActive(false);
    }
    if (panelMainGo) panelMainGo->setActive(true);
}

// ---- What the web requests reach ----------------------------------------------------------------

void PanelVQLogin::showWaiting(float timeoutSeconds) {
    // Zero and negative timeouts both become -1, and positive ones pass unchanged.
    Main::ShowWaiting(timeoutSeconds > 0.0f ? timeoutSeconds : -1.0f, true);
}

void PanelVQLogin::hideWaiting() {
    Main::HideWaiting(true);
}

void PanelVQLogin::showMessageBox(std::u16string text, std::function<void()> onConfirm) {
    Main::ShowMessageBox(text, std::move(onConfirm));
}

void PanelVQLogin::showTips(std::u16string text) {
    Main::ShowTips(text);
}

void PanelVQLogin::quitGame() {
    if (Main* main = Main::instance()) main->QuitGame();
}

void PanelVQLogin::setVersionText(std::u16string text) {
    setLabel(verNew, std::move(text));
}

const engine::BehaviourTable& PanelVQLogin::table() const {
    using B = PanelVQLogin;
    // Built once and shared by all screens. The names are what messages and startRoutineByName
    // look up, so the two routine names must match the strings used in onStart. httpGet and
    // httpPost are absent because they hand startRoutine a finished routine.
    static const engine::BehaviourTable t =
        engine::BehaviourTable::Builder<B>()
            .message("OnClickEnterGame", &B::OnClickEnterGame)
            .message("OnClickXieYi", &B::OnClickXieYi)
            .message("OnClickOpenNotice", &B::OnClickOpenNotice)
            .message("OnClickSwitchAccount", &B::OnClickSwitchAccount)
            .message("OnPermissionGranted", &B::OnPermissionGranted)
            .message("OnPermissionDenied", &B::OnPermissionDenied)
            .message("OnPermissionDeniedAndDontAskAgain", &B::OnPermissionDeniedAndDontAskAgain)
            .message("OpenYHFWXY", &B::OpenYHFWXY)
            .message("OpenYSXY", &B::OpenYSXY)
            .message("OpenAgeTip", &B::OpenAgeTip)
            .message("HideUserRule", &B::HideUserRule)
            .message("OnClickICP", &B::OnClickICP)
            .routine("PlayStartAnimotion", &B::PlayStartAnimotion)
            .routine("ChangeAccountAnimotion", &B::ChangeAccountAnimotion)
            .build();
    return t;
}

const HostType& PanelDownloadAndLoadingLink::staticType() {
    // Marked abstract, since the link only serves as a base for the loading screen, which this
    // file reaches through it.
    static const HostType type = describe<PanelDownloadAndLoadingLink>(
        u"", u"PanelDownloadAndLoadingLink",
        [](TypeBuilder<PanelDownloadAndLoadingLink>& b) { b.base<engine::Behaviour>(); },
        TypeFlags::Abstract);
    return type;
}

const HostType& PanelVQLogin::staticType() {
    // The quoted names are the interface for callers by name and keep their spelling when a C++
    // member is renamed. "ShowFirstLaunch" is a second name for GetServerInfo. The four strLoading
    // properties have no setter and ask the loaders at each read, so they hold no state here.
    static const HostType type =
        describe<PanelVQLogin>(u"", u"PanelVQLogin", [](TypeBuilder<PanelVQLogin>& b) {
            b.base<PanelVQLoginLink>()
                .field(u"confrimUpdate", &PanelVQLogin::confrimUpdate)
                .field(u"user", &PanelVQLogin::user)
                .field(u"noticeGo", &PanelVQLogin::noticeGo)
                .field(u"verNew", &PanelVQLogin::verNew)
                .field(u"downloadAndLoading", &PanelVQLogin::downloadAndLoading)
                .field(u"panelMainGo", &PanelVQLogin::panelMainGo)
                .field(u"selectServerName", &PanelVQLogin::selectServerName)
                .field(u"selectServerPrefixName", &PanelVQLogin::selectServerPrefixName)
                .field(u"selectServerState", &PanelVQLogin::selectServerState)
                .field(u"selectServerStateIcon", &PanelVQLogin::selectServerStateIcon)
                .field(u"userRuleTitle", &PanelVQLogin::userRuleTitle)
                .field(u"userRuleInfo", &PanelVQLogin::userRuleInfo)
                .field(u"gou", &PanelVQLogin::gou)
                .field(u"ruleInfo", &PanelVQLogin::ruleInfo)
                .field(u"ruleDragPanel", &PanelVQLogin::ruleDragPanel)
                .field(u"goFirst", &PanelVQLogin::goFirst)
                .field(u"notice", &PanelVQLogin::notice)
                .field(u"gameVersion", &PanelVQLogin::gameVersion)
                .field(u"texFirst", &PanelVQLogin::texFirst)
                .field(u"ani_Start", &PanelVQLogin::ani_Start)
                .field(u"ani_ReStart", &PanelVQLogin::ani_ReStart)
                .field(u"tiaoKuan", &PanelVQLogin::tiaoKuan)
                .field(u"goNoticeClose", &PanelVQLoginLink::goNoticeClose)
                .field(u"goServerListClose", &PanelVQLoginLink::goServerListClose)
                .property(u"initDone", &PanelVQLogin::initDone, &PanelVQLogin::setInitDone)
                .property(u"strLoadingCS",
                          [](const PanelVQLogin& p) { return p.startedLoaderKeys().cs; })
                .property(u"strLoadingCSV",
                          [](const PanelVQLogin& p) { return p.startedLoaderKeys().csv; })
                .property(u"strLoadingActors",
                          [](const PanelVQLogin& p) { return p.startedLoaderKeys().actors; })
                .property(u"strLoadingImages",
                          [](const PanelVQLogin& p) { return p.startedLoaderKeys().images; })
                .staticField(u"inited", &PanelVQLogin::inited)
                .staticField(u"bCheckPermissioned", &PanelVQLogin::bCheckPermissioned)
                .staticField(u"xieYiGou", &PanelVQLogin::xieYiGou)
                .staticField(u"isCheck", &PanelVQLogin::isCheck)
                .method(u"GetServerInfo", &PanelVQLogin::GetServerInfo)
                .method(u"ShowFirstLaunch", &PanelVQLogin::GetServerInfo)
                .method(u"OnClickEnterGame", &PanelVQLogin::OnClickEnterGame)
                .method(u"CheckEnterGame", &PanelVQLogin::CheckEnterGame)
                .staticMethod(u"OnRemindDownloadConfrimOK",
                              &PanelVQLogin::OnRemindDownloadConfrimOK)
                .staticMethod(u"isLoginCheck", &PanelVQLogin::isLoginCheck)
                .staticMethod(u"OnDownloadConfrimOK", &PanelVQLogin::OnDownloadConfrimOK)
                .staticMethod(u"OnDownloadConfrimCancel", &PanelVQLogin::OnDownloadConfrimCancel)
                .method(u"CheckIsConfirmUserRule", &PanelVQLogin::CheckIsConfirmUserRule)
                .method(u"OnClickXieYi", &PanelVQLogin::OnClickXieYi)
                .method(u"SaveXieYi", &PanelVQLogin::SaveXieYi)
                .method(u"OnClickOpenNotice", &PanelVQLogin::OnClickOpenNotice)
                .method(u"OnClickSwitchAccount", &PanelVQLogin::OnClickSwitchAccount)
                .method(u"CheckIsNewNotice", &PanelVQLogin::CheckIsNewNotice)
                .method(u"ShowUserRuleInfo", &PanelVQLogin::ShowUserRuleInfo)
                .method(u"OpenYHFWXY", &PanelVQLogin::OpenYHFWXY)
                .method(u"OpenYSXY", &PanelVQLogin::OpenYSXY)
                .method(u"OpenAgeTip", &PanelVQLogin::OpenAgeTip)
                .method(u"HideUserRule", &PanelVQLogin::HideUserRule)
                .method(u"OnClickICP", &PanelVQLogin::OnClickICP)
                .method(u"httpGet", &PanelVQLogin::httpGet)
                .method(u"httpPost", &PanelVQLogin::httpPost);
        });
    return type;
}

// Has the description made at start instead of at the first use; later calls of staticType()
// return the same static object.
ZOKA_DESCRIBE_AT_START(PanelVQLogin::staticType())

}  // namespace zoka::login
