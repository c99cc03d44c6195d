#pragma once
// The vendor channel SDK as the client sees it: the operations the login,
// pay and exit roads call on it, and the records they pass. Its answers are
// not return values: the SDK's native side sends them later, as native
// messages (engine/native_messages.h) to the listener object it was given,
// named by the listener operation ("onInitSuccess", ...) with one text that
// carries the record in the field form of channel_records.h.
//
// The real SDK is not on this machine; channelSdk() is the process's
// recording stand-in (channel_sdk_stand_in.h) unless a program or a test
// installs another. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>

namespace zoka::sdk {

// The role of the player, as the role reports, pay and the customer
// centre pass it. All texts.
struct GameRoleInfo {
    std::string gameRoleBalance, gameRoleID, gameRoleLevel, gameRoleName, partyName, serverID,
        serverName, vipLevel, roleCreateTime, gameRoleGender, gameRolePower, partyId, professionId,
        profession, partyRoleId, partyRoleName, friendlist;
};

struct PayOrder {
    std::string goodsId, goodsName, goodsDesc, quantifier, extraParams, callbackUrl, cpOrderId;
    std::int32_t count = 1;
    double price = 0.0;
    double amount = 0.0;
};

struct ShareInfo {
    std::string title, content, imgPath, imgUrl, url, type, shareTo, extenal;
};

// The function codes of callFunction.
enum class ChannelFunction : std::int32_t {
    Forum = 101,
    UserCenter = 102,
    GamePaused = 107,
    CustomerCenter = 108,
    GoodsQuery = 109,
};

class VendorChannelSdk {
public:
    virtual ~VendorChannelSdk() = default;

    // Every answer below goes to the object of this name.
    virtual void setListener(std::string objectName) = 0;
    // Answers onPrivaceAgree or onPrivaceRefuse.
    virtual void showPrivacy() = 0;
    // Answers onInitSuccess or onInitFailed.
    virtual void init() = 0;
    virtual void reInit() = 0;
    // Answers onLoginSuccess or onLoginFailed (an account switch made in
    // the SDK's own pages answers onSwitchAccountSuccess).
    virtual void login() = 0;
    // Answers onLogoutSuccess.
    virtual void logout() = 0;
    virtual std::int32_t channelType() const = 0;
    // Answers onPaySuccess, onPayFailed or onPayCancel.
    virtual void pay(const PayOrder& order, const GameRoleInfo& role) = 0;
    virtual bool hasExitDialog() const = 0;
    // The channel's exit; answers onExitSuccess.
    virtual void exit() = 0;
    // Role reports; nothing comes back.
    virtual void createRole(const GameRoleInfo& role) = 0;
    virtual void enterGame(const GameRoleInfo& role) = 0;
    virtual void updateRole(const GameRoleInfo& role) = 0;

    virtual std::string userId() const = 0;
    virtual std::string deviceId() const = 0;
    virtual bool isFunctionSupported(std::int32_t code) const = 0;
    virtual void callFunction(ChannelFunction code) = 0;
    // The SDK's floating toolbar, at its bottom-left place.
    virtual void showToolbar() = 0;
    virtual void hideToolbar() = 0;
    virtual std::string configValue(std::string_view key) const = 0;
    virtual void enterCustomerService(const GameRoleInfo& role) = 0;
    virtual void share(const ShareInfo& info) = 0;
};

// The installed SDK, else the process's stand-in.
VendorChannelSdk& channelSdk();
// Installs `sdk` (not owned; it must outlive its use); none goes back to
// the stand-in.
void installChannelSdk(VendorChannelSdk* sdk);

}  // namespace zoka::sdk
