/*
 * Carries a channel user from the vendor SDK into the game-server login. The SDK's answers arrive
 * as messages on a named object; their handlers keep the user in static fields, which outlive the
 * listener object and which CheckNeedLogin and LoginGameServer read. An empty loginName means that
 * no user is known: a failed login or a logout clears it, and the next ChannelSDK::Login asks the
 * SDK again. bClickEnterGame decides whether a finished login also moves the login screen on.
 * installChannelHandleHooks hands these operations to the shell, the login screen and the network.
 */
#include "sdk/channel_sdk_handle.h"

#include <openssl/rand.h>

#include <array>

#include "core/binder.h"
#include "core/utf.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/stored_settings.h"
#include "host/dyn_net_object.h"
#include "login/panel_vq_login.h"
#include "login/user_system.h"
#include "net/login_service.h"
#include "net/shell_hooks.h"
#include "sdk/kestrav_sdk.h"
#include "sdk/messages.h"
#include "sdk/vendor/channel_records.h"
#include "shell/global_data.h"
#include "shell/logger.h"
#include "shell/main.h"
#include "shell/startup_links.h"

namespace zoka::sdk {
namespace {

// Seconds between two looks for the login screen in CorReLogin.
constexpr double kReLoginStep = 0.1;

// A value that holds no String reads as empty text, so the decoders and the role record get an
// empty string instead of a null pointer.
std::u16string textOf(const Var& v) {
    const String* s = v.as<String>();
    return s ? std::u16string(s->view()) : std::u16string();
}

std::string utf8Of(const Var& v) {
    return utf16ToUtf8(textOf(v));
}

std::u16string u16(std::string_view utf8) {
    return utf8ToUtf16(utf8);
}

// Null in three cases: no link, a link whose object is gone, or a link of another type. Callers
// look the panel up again at each use instead of keeping the pointer, because the screen can go
// away between two SDK answers.
login::PanelVQLogin* loginPanel() {
    PanelVQLoginLink* link = Main::panelVQLogin.get();
    if (!link || !link->alive()) return nullptr;
    return dynamic_cast<login::PanelVQLogin*>(link);
}

// The screen's main page again, or back to login without a screen.
void returnToMainPage() {
    if (login::PanelVQLogin* panel = loginPanel()) {
        panel->ShowMainPage();
    } else {
        Main::BackToLogin();
    }
}

// A refused login: the screen's main page again when the screen has both its
// parts, otherwise the channel login is forgotten and the client goes back to
// login.
void endRefusedLogin() {
    login::PanelVQLogin* panel = loginPanel();
    // Each part is tested for presence before alive() is called on it, so the order within each
    // pair matters.
    if (panel && panel->downloadAndLoading && panel->downloadAndLoading->alive() &&
        panel->panelMainGo && panel->panelMainGo->alive()) {
        panel->ShowMainPage();
        return;
    }
    KestravSDK::OnLoginFaildFromServer();
    Main::BackToLogin();
}

// Shared ending of the three pay answers. The outcome shows only in `title`; the result is logged
// and the waiting mask removed, and no game state changes here.
void logPay(std::u16string_view title, const Var& text) {
    PayResult r = decodePayResult(utf8Of(text));
    ChannelSDKHandle::showLog(title, u"orderId:" + u16(r.orderId) + u",cpOrderId:" +
                                         u16(r.cpOrderId) + u",extraParam" + u16(r.extraParam));
    Main::HideWaiting(true);
}

std::string decimal(std::int32_t v) {
    return std::to_string(v);
}

}  // namespace

// Found by name at each call, with no cached pointer, so a destroyed listener is simply not found
// and Init can make a new one. None as well when no engine is current or the node lacks the
// attachment.
ChannelSDKHandle* ChannelSDKHandle::instance() {
    engine::Engine* running = engine::Engine::current();
    engine::Node* node = running ? running->world().find(kObjectName) : nullptr;
    return node ? node->attachment<ChannelSDKHandle>() : nullptr;
}

void ChannelSDKHandle::showLog(std::u16string_view title, std::u16string_view message) {
    Logger::LogInfo(std::u16string(msg::kHandleLog) + std::u16string(title) + u":" +
                    std::u16string(message));
}

void ChannelSDKHandle::Init() {
    // Keeps a second call from making another object under the same name, which the SDK uses as
    // the address of its answers.
    if (instance()) return;
    engine::World& world = engine::Engine::running().world();
    engine::Node& node = world.create(std::string(kObjectName));
    // The answers can come after a scene change, so the node has to outlast the scene it was made
    // in.
    world.keepAcrossScenes(node);
    node.add<ChannelSDKHandle>();
}

void ChannelSDKHandle::onStart() {
    // Comes before showPrivacy and init, so that their answers already have an object to go to.
    channelSdk().setListener(std::string(kObjectName));
    // A missing key reads as 1, so a new install gets the dialog; onPrivaceAgree stores 0, and
    // later starts take the other branch.
    if (engine::storedSettings().getInt(u"IsFirstLaunch", 1) > 0) {
        channelSdk().showPrivacy();
    } else if (login::PanelVQLogin::xieYiGou && !bInited) {
        // bInited is static, so a listener made again after a successful init does not initialise
        // the SDK a second time.
        channelSdk().init();
    }
}

// ---- Listener operations ------------------------------------------------------------------------

void ChannelSDKHandle::onInitSuccess() {
    bInited = true;
    showLog(u"onInitSuccess", u"");
    // Logs in ahead of the enter check: with the mark false, onLoginSuccess records the user but
    // leaves the screen where it is.
    ChannelSDK::Login(false);
}

void ChannelSDKHandle::onInitFailed(const Var& text) {
    bInited = false;
    showLog(u"onInitFailed", u"msg:" + u16(decodeError(utf8Of(text))));
}

// Common part of login and account switch: replaces the stored name and password with those of the
// decoded user. Callers run it before anything that reads loginName.
void ChannelSDKHandle::takeUser(const Var& text, std::u16string_view title) {
    ChannelUser user = decodeUser(utf8Of(text));
    // The token stays out of the log.
    showLog(title, u"uid:" + u16(user.uid) + u",username:" + u16(user.userName) + u",msg:" +
                       u16(user.message));
    // Channel type 12 and uid 345 give "A_12_345"; the type keeps equal uids of different channels
    // apart.
    loginName = u"A_" + u16(decimal(channelSdk().channelType())) + u"_" + u16(user.uid);
    loginPassword = u16(user.token);
}

void ChannelSDKHandle::onLoginSuccess(const Var& text) {
    Main::HideWaiting(true);
    takeUser(text, u"onLoginSuccess");
    // LoginGameServer sends this account type along with the name, so it is set as soon as the
    // channel user is known.
    Main::globalData()->acctType = kChannelAcctType;
    login::UserSystem::LoadLoginedAccountLvAndHeadicon(loginName);
    // A login started after init or a logout ends here. When the player enters later,
    // CheckNeedLogin finds the name and switches the screen without another SDK login.
    if (!bClickEnterGame) return;
    if (login::PanelVQLogin* panel = loginPanel()) {
        panel->ShowDownloadAndLoading();
    } else {
        Main::BackToLogin();
    }
}

// A login screen that is up stays as it is; the new name and token take effect with the next
// LoginGameServer.
void ChannelSDKHandle::onSwitchAccountSuccess(const Var& text) {
    takeUser(text, u"onSwitchAccountSuccess");
    if (!loginPanel()) Main::BackToLogin();
    login::UserSystem::LoadLoginedAccountLvAndHeadicon(loginName);
}

void ChannelSDKHandle::onLoginFailed(const Var& text) {
    Main::HideWaiting(true);
    showLog(u"onLoginFailed", u"msg:" + u16(decodeError(utf8Of(text))));
    // With the name empty, CheckNeedLogin returns true and the next attempt goes to the SDK
    // instead of reusing an old user.
    loginName.clear();
    loginPassword.clear();
}

void ChannelSDKHandle::onLogoutSuccess() {
    Main::HideWaiting(true);
    showLog(u"onLogoutSuccess", u"");
    // Cleared before CorReLogin starts: its Login(false) would otherwise find a known user and
    // never call the SDK.
    loginName.clear();
    loginPassword.clear();
    returnToMainPage();
    // Ends a CorReLogin left from an earlier logout, so that two logouts in a row lead to one new
    // login, not two.
    stopAllRoutines();
    startRoutine("CorReLogin", CorReLogin());
}

// Waits until the login screen exists, then logs in without the enter-game mark. With the screen
// already up it does not wait at all. The mask shown here is taken down by the answer, in
// onLoginSuccess or onLoginFailed.
engine::Routine ChannelSDKHandle::CorReLogin() {
    Main::ShowWaiting(-1.0f, true);
    while (!loginPanel()) co_await engine::wait::seconds(kReLoginStep);
    ChannelSDK::Login(false);
}

void ChannelSDKHandle::onSucceed(const Var& text) {
    showLog(u"onSucceed", textOf(text));
    Main::HideWaiting(true);
}

void ChannelSDKHandle::onFailed(const Var& text) {
    showLog(u"onFailed", u"msg:" + textOf(text));
    Main::HideWaiting(true);
}

void ChannelSDKHandle::onPaySuccess(const Var& text) {
    logPay(u"onPaySuccess", text);
}

void ChannelSDKHandle::onPayFailed(const Var& text) {
    logPay(u"onPayFailed", text);
}

void ChannelSDKHandle::onPayCancel(const Var& text) {
    logPay(u"onPayCancel", text);
}

// Second half of an exit through the channel: QuitGame and ChannelSDK::Exit only ask the SDK to
// exit, and the game itself ends on this answer.
void ChannelSDKHandle::onExitSuccess() {
    showLog(u"onExitSuccess", u"");
    KestravSDK::Exit();
}

// Records the consent and nothing more; the SDK's init is started by onStart or by the login
// screen's init hook.
void ChannelSDKHandle::onPrivaceAgree() {
    showLog(u"onPrivaceAgree", u"");
    Main::HideWaiting(true);
    engine::storedSettings().setInt(u"IsFirstLaunch", 0);
    engine::storedSettings().save();
}

// IsFirstLaunch is left untouched, so the dialog comes up again on the next launch.
void ChannelSDKHandle::onPrivaceRefuse() {
    showLog(u"onPrivaceRefuse", u"");
    Main::HideWaiting(true);
    KestravSDK::Exit();
}

// ---- Static operations --------------------------------------------------------------------------

void ChannelSDKHandle::reInit() {
    channelSdk().reInit();
}

bool ChannelSDKHandle::CheckNeedLogin() {
    if (loginName.empty()) return true;
    // Without the mark a known user changes nothing on screen; the caller just learns that no
    // login is needed.
    if (bClickEnterGame) {
        if (login::PanelVQLogin* panel = loginPanel()) {
            panel->ShowDownloadAndLoading();
        } else {
            Main::BackToLogin();
        }
        // No SDK login follows on this path, so no answer would come to take the mask down.
        Main::HideWaiting(true);
    }
    return false;
}

void ChannelSDKHandle::LoginGameServer() {
    // The user can be lost between the enter check and this call, for example through a logout
    // during loading, so the name is tested again.
    if (loginName.empty()) {
        returnToMainPage();
        return;
    }
    const Ref<GlobalData>& data = Main::globalData();
    LoginService_Client::LoginGameServer(0, loginName, loginPassword, false, data->acctType,
                                         data->serverID, KestravSDK::GetUUID());
}

bool ChannelSDKHandle::QuitGame() {
    Logger::LogInfo(u"QuitGame");
    if (!channelSdk().hasExitDialog()) return false;
    channelSdk().exit();
    // True means that the channel was asked to exit, not that the game has ended; that waits for
    // onExitSuccess.
    return true;
}

std::int32_t ChannelSDKHandle::DateTimeToTimestamp(const DateTime& time) {
    // Divided before it is narrowed, so the tick difference keeps its full width. 1970-01-02 00:00
    // gives 86400; a part of a second is dropped.
    return static_cast<std::int32_t>((time.ticks() - GlobalData::kUnixEpochTicks) /
                                     GlobalData::kTicksPerSecond);
}

GameRoleInfo ChannelSDKHandle::GetGameRoleInfo() {
    GameRoleInfo role;
    const Ref<GlobalData>& data = Main::globalData();
    const auto* account = data->GetObject(u"Account", Var()).as<DynNetObject>();
    // Without account data the caller gets the record with its default fields, plus a warning in
    // the log.
    if (!account) {
        Logger::LogWarning(u"LogAccount null");
        return role;
    }
    // The role record carries numbers as decimal text; 0 is the fallback passed for a missing key,
    // which becomes "0".
    auto number = [account](std::u16string_view key) { return decimal(account->GetInt(key, 0)); };
    role.gameRoleBalance = number(u"money");
    role.gameRoleID = number(u"UID");
    role.gameRoleLevel = number(u"LV");
    role.gameRoleName = utf16ToUtf8(textOf(account->GetString(u"nickName", nullptr)));
    role.serverID = number(u"serverID");
    role.vipLevel = number(u"vip");
    role.roleCreateTime = decimal(DateTimeToTimestamp(*account->GetDateTime(u"createTime")));
    role.gameRolePower = number(u"Power");
    role.partyId = number(u"AllyUID");
    const auto* ally = data->GetObject(u"Ally", Var()).as<DynNetObject>();
    // A player without an ally record gets the localized text for that case instead of an empty
    // name.
    role.partyName = utf16ToUtf8(ally ? std::u16string(textOf(ally->GetString(u"Name", nullptr)))
                                      : data->GetLocalString(u"MSG_CHAT_GONGHUI_WU"));
    role.serverName = utf16ToUtf8(Main::ServerName);
    // From here on the values are fixed and say nothing about the player; they fill fields for
    // which no game data is read.
    role.gameRoleGender = "男";
    role.professionId = role.profession = role.partyRoleId = role.partyRoleName = "-1";
    role.friendlist = "无";
    return role;
}

std::u16string ChannelSDKHandle::GetRandomStr(std::int32_t length) {
    static constexpr std::u16string_view kChars =
        u"0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // The operating system's random source: order ids must not be guessable.
    // Bytes of 248 and above are drawn again, so that each character is
    // equally likely (248 = 4 x 62).
    std::u16string out;
    // A length of zero or less skips the loop and gives an empty string. One round draws 64 bytes,
    // of which on average 62 pass the limit, so longer strings take several rounds.
    while (static_cast<std::int32_t>(out.size()) < length) {
        std::array<unsigned char, 64> bytes{};
        if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
            Logger::LogError(msg::kNoRandom);
            // Characters already drawn are discarded: the result has the full length or is empty,
            // and a caller that asked for a positive length can take empty as failure.
            return {};
        }
        for (unsigned char b : bytes) {
            if (b >= 248 || static_cast<std::int32_t>(out.size()) >= length) continue;
            // Byte 61 gives 'Z', 62 wraps to '0' and 247 gives 'Z' again, so each character has
            // exactly four bytes. The limit of 248 depends on the 62 characters; change both
            // together.
            out += kChars[b % kChars.size()];
        }
    }
    return out;
}

// ---- Thin forwarders ----------------------------------------------------------------------------

void ChannelSDKHandle::onShowToolbar() {
    channelSdk().showToolbar();
}
void ChannelSDKHandle::onHideToolbar() {
    channelSdk().hideToolbar();
}
void ChannelSDKHandle::onEnterBBS() {
    channelSdk().callFunction(ChannelFunction::Forum);
}
void ChannelSDKHandle::onEnterUserCenter() {
    channelSdk().callFunction(ChannelFunction::UserCenter);
}

void ChannelSDKHandle::onPauseGame() {
    // Stops scaled game time before the channel is told of the pause.
    engine::Engine::running().clock().setTimeScale(0.0);
    channelSdk().callFunction(ChannelFunction::GamePaused);
}

void ChannelSDKHandle::onResumeGame() {
    // Sets normal speed, not the scale that was in force before the pause.
    engine::Engine::running().clock().setTimeScale(1.0);
}

void ChannelSDKHandle::onEnterCustomer() {
    channelSdk().callFunction(ChannelFunction::CustomerCenter);
}

void ChannelSDKHandle::onGetGoodsInfos() {
    showLog(u"onGetGoodsInfos", u"onGetGoodsInfos 方法已被调用");
    channelSdk().callFunction(ChannelFunction::GoodsQuery);
}

void ChannelSDKHandle::onUserId() {
    showLog(u"userId", u16(channelSdk().userId()));
}
void ChannelSDKHandle::ongetDeviceId() {
    showLog(u"deviceId", u16(channelSdk().deviceId()));
}

void ChannelSDKHandle::onChannelType() {
    showLog(u"channelType", u16(decimal(channelSdk().channelType())));
}

void ChannelSDKHandle::onFuctionSupport(std::int32_t type) {
    showLog(u"fuctionSupport", channelSdk().isFunctionSupported(type) ? u"yes" : u"no");
}

void ChannelSDKHandle::onGetConfigValue(std::u16string_view key) {
    showLog(u"onGetConfigValue",
            std::u16string(key) + u":" + u16(channelSdk().configValue(utf16ToUtf8(key))));
}

void ChannelSDKHandle::onEnterYunKeFuCenter() {
    // The role data is gathered anew at each call, so the service sees the current level, balance
    // and ally.
    channelSdk().enterCustomerService(GetGameRoleInfo());
}

void ChannelSDKHandle::onCallSDKShare(const ShareInfo& info) {
    channelSdk().share(info);
}

const engine::BehaviourTable& ChannelSDKHandle::table() const {
    using B = ChannelSDKHandle;
    // Built once, on the first call, and shared by all listeners. The text on the left is the name
    // under which an answer arrives, so a new listener operation needs its own entry here.
    static const engine::BehaviourTable t =
        engine::BehaviourTable::Builder<B>()
            .message(std::string(answer::kInitSuccess), &B::onInitSuccess)
            .message(std::string(answer::kInitFailed), &B::onInitFailed)
            .message(std::string(answer::kLoginSuccess), &B::onLoginSuccess)
            .message(std::string(answer::kSwitchAccountSuccess), &B::onSwitchAccountSuccess)
            .message(std::string(answer::kLoginFailed), &B::onLoginFailed)
            .message(std::string(answer::kLogoutSuccess), &B::onLogoutSuccess)
            .message(std::string(answer::kSucceed), &B::onSucceed)
            .message(std::string(answer::kFailed), &B::onFailed)
            .message(std::string(answer::kPaySuccess), &B::onPaySuccess)
            .message(std::string(answer::kPayFailed), &B::onPayFailed)
            .message(std::string(answer::kPayCancel), &B::onPayCancel)
            .message(std::string(answer::kExitSuccess), &B::onExitSuccess)
            .message(std::string(answer::kPrivaceAgree), &B::onPrivaceAgree)
            .message(std::string(answer::kPrivaceRefuse), &B::onPrivaceRefuse)
            .build();
    return t;
}

// Describes the class to the host's reflection, once. The names are plain text, separate from the
// C++ identifiers: renaming a method leaves its text here as it was, and a new static operation is
// not described until it is added.
const HostType& ChannelSDKHandle::staticType() {
    static const HostType type =
        describe<ChannelSDKHandle>(u"", u"ChannelSDKHandle", [](TypeBuilder<ChannelSDKHandle>& b) {
            b.base<engine::Behaviour>()
                .staticMethod(u"Init", &ChannelSDKHandle::Init)
                .staticMethod(u"LoginGameServer", &ChannelSDKHandle::LoginGameServer)
                .staticMethod(u"QuitGame", &ChannelSDKHandle::QuitGame)
                .staticMethod(u"CheckNeedLogin", &ChannelSDKHandle::CheckNeedLogin)
                .staticMethod(u"reInit", &ChannelSDKHandle::reInit)
                .staticMethod(u"onShowToolbar", &ChannelSDKHandle::onShowToolbar)
                .staticMethod(u"onHideToolbar", &ChannelSDKHandle::onHideToolbar)
                .staticMethod(u"onEnterBBS", &ChannelSDKHandle::onEnterBBS)
                .staticMethod(u"onEnterUserCenter", &ChannelSDKHandle::onEnterUserCenter)
                .staticMethod(u"onPauseGame", &ChannelSDKHandle::onPauseGame)
                .staticMethod(u"onResumeGame", &ChannelSDKHandle::onResumeGame)
                .staticMethod(u"onEnterCustomer", &ChannelSDKHandle::onEnterCustomer)
                .staticMethod(u"onGetGoodsInfos", &ChannelSDKHandle::onGetGoodsInfos)
                .staticMethod(u"onUserId", &ChannelSDKHandle::onUserId)
                .staticMethod(u"ongetDeviceId", &ChannelSDKHandle::ongetDeviceId)
                .staticMethod(u"onChannelType", &ChannelSDKHandle::onChannelType)
                .staticMethod(u"onFuctionSupport", &ChannelSDKHandle::onFuctionSupport)
                .staticMethod(u"GetRandomStr", &ChannelSDKHandle::GetRandomStr);
        });
    return type;
}

// ---- The wrapper and the hooks ------------------------------------------------------------------

void ChannelSDK::Login(bool clickEnterGame) {
    // Set before CheckNeedLogin, which reads it at once; it also stays for onLoginSuccess, which
    // may answer much later.
    ChannelSDKHandle::bClickEnterGame = clickEnterGame;
    if (ChannelSDKHandle::CheckNeedLogin()) channelSdk().login();
}

void ChannelSDK::Exit() {
    if (channelSdk().hasExitDialog()) {
        channelSdk().exit();
    } else {
        KestravSDK::Exit();
    }
}

// Connects the shell, the login screen and the network to the channel through function pointers
// and lambdas, which read state such as bInited when called, not when installed.
void installChannelHandleHooks() {
    installChannelHooks({
        .quitGame = &ChannelSDKHandle::QuitGame,
        .loginGameServer = &ChannelSDKHandle::LoginGameServer,
        .exit = &ChannelSDK::Exit,
        .getUUID = &KestravSDK::GetUUID,
    });
    login::installChannelLoginHooks({
        .login = &ChannelSDK::Login,
        .inited = [] { return ChannelSDKHandle::bInited; },
        .init = [] { channelSdk().init(); },
        .switchAccount = &KestravSDK::Switch,
    });
    login::installLoginScreenHooks();
    // The current set is read, changed in two places and installed again, so that the other
    // network hooks stay as they were. The startup hooks below are handled the same way.
    NetShellHooks net = netShellHooks();
    net.channelLogout = [] { channelSdk().logout(); };
    net.loginRefused = &endRefusedLogin;
    installNetShellHooks(net);
    StartupHooks startup = startupHooks();
    startup.initChannel = &ChannelSDKHandle::Init;
    installStartupHooks(startup);
}

ZOKA_DESCRIBE_AT_START(ChannelSDKHandle::staticType())

}  // namespace zoka::sdk
