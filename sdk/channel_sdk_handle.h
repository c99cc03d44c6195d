#pragma once
// ChannelSDKHandle: the game's listener of the vendor channel SDK, on a
// persistent object the SDK answers by name. It shows the privacy consent
// on a first launch, initialises the SDK once the agreement is ticked, turns
// a channel login into the game-server login name ("A_" + channel type +
// "_" + uid) and password (the token), hands it to the game server, follows
// switches and logouts, logs pay results and exits through the channel.
//
// The road: ChannelSDK::Login(true) from the login screen's enter check ->
// CheckNeedLogin (a known user switches the screen at once) or the SDK's
// login -> onLoginSuccess switches the screen to its download-and-loading
// part -> the loading sequence, once the cipher is ready, calls
// ChannelSDKHandle::LoginGameServer. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/date_time.h"
#include "engine/behaviour.h"
#include "sdk/vendor/channel_sdk.h"

namespace zoka::sdk {

class ChannelSDKHandle final : public engine::Behaviour {
    ZOKA_HOST_CLASS(ChannelSDKHandle)

public:
    // The object the SDK's native side addresses.
    static constexpr std::string_view kObjectName = "ChannelSDKHandle";
    static constexpr std::int32_t kChannelAcctType = 60;

    static inline bool bInited = false;
    static inline bool bClickEnterGame = false;
    static inline std::u16string loginName;
    static inline std::u16string loginPassword;

    ChannelSDKHandle() = default;
    ChannelSDKHandle(const ChannelSDKHandle& other) noexcept : engine::Behaviour(other) {}
    Ref<engine::Attachment> clone() const override { return make<ChannelSDKHandle>(*this); }
    const engine::BehaviourTable& table() const override;

    // Makes the persistent listener object (once; again after it was destroyed).
    static void Init();
    // Registers as the listener; the privacy dialog on a first launch, else
    // init when the agreement is ticked.
    void onStart() override;

    // ---- Listener operations (the SDK's answers, one text each).
    void onInitSuccess();
    void onInitFailed(const Var& text);
    void onLoginSuccess(const Var& text);
    void onSwitchAccountSuccess(const Var& text);
    void onLoginFailed(const Var& text);
    void onLogoutSuccess();
    void onSucceed(const Var& text);
    void onFailed(const Var& text);
    void onPaySuccess(const Var& text);
    void onPayFailed(const Var& text);
    void onPayCancel(const Var& text);
    void onExitSuccess();
    void onPrivaceAgree();
    void onPrivaceRefuse();

    // ---- Static operations.
    static void reInit();
    // True when no channel user is known; with one and the enter-game mark
    // it switches the login screen (no screen: back to login) and hides the mask.
    static bool CheckNeedLogin();
    // The game-server login with the channel user; without one the login
    // screen goes back to its main page (no screen: back to login).
    static void LoginGameServer();
    // Logs "QuitGame"; the channel's exit and true when it has its own dialog.
    static bool QuitGame();
    static GameRoleInfo GetGameRoleInfo();
    // `length` characters of [0-9a-zA-Z] from the store's random range.
    static std::u16string GetRandomStr(std::int32_t length);
    // Whole seconds from 1970-01-01 00:00 (as local time) to `time`.
    static std::int32_t DateTimeToTimestamp(const DateTime& time);

    // ---- Thin forwarders.
    static void onShowToolbar();
    static void onHideToolbar();
    static void onEnterBBS();
    static void onEnterUserCenter();
    static void onPauseGame();
    static void onResumeGame();
    static void onEnterCustomer();
    static void onGetGoodsInfos();
    static void onUserId();
    static void ongetDeviceId();
    static void onChannelType();
    static void onFuctionSupport(std::int32_t type);
    static void onGetConfigValue(std::u16string_view key);
    void onEnterYunKeFuCenter();
    void onCallSDKShare(const ShareInfo& info);

    static void showLog(std::u16string_view title, std::u16string_view message);
    // The listener of this process, or none.
    static ChannelSDKHandle* instance();

private:
    void takeUser(const Var& text, std::u16string_view title);
    engine::Routine CorReLogin();
};

// The two calls of the channel wrapper that belong to the game.
struct ChannelSDK {
    // Notes the enter-game mark; the SDK's login only when CheckNeedLogin says so.
    static void Login(bool clickEnterGame);
    // The channel's exit when it has its own dialog, else the platform's.
    static void Exit();
};

// Installs the shell's and the login screen's hooks into these operations,
// the popups' hook to the login screen's account panel, and the network's
// channel logout and refused-login ending.
void installChannelHandleHooks();

}  // namespace zoka::sdk
