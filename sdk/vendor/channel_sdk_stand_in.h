#pragma once
// Our stand-in for the vendor channel SDK: it notes every call in order and
// answers from a script the program or a test sets, as the real SDK does:
// later, through the engine's inbox (a native message to the listener
// object by name, delivered in the next frame), never inside the call.
//
// The default script: the privacy dialog is agreed, init succeeds, login
// gives the fixed test user, pay succeeds, the channel has no exit dialog
// of its own. A call made before a listener is set is noted, and its answer
// dropped with a warning.

#include <optional>
#include <string>
#include <vector>

#include "sdk/vendor/channel_records.h"
#include "sdk/vendor/channel_sdk.h"

namespace zoka::sdk {

enum class PayAnswer { Success, Failure, Cancel };

struct ChannelScript {
    bool privacyAgreed = true;
    // None: init succeeds; else it fails with this text.
    std::optional<std::string> initError;
    // None: login fails with `loginError`.
    std::optional<ChannelUser> loginUser = testUser();
    std::string loginError = "login cancelled";
    PayAnswer pay = PayAnswer::Success;
    bool hasExitDialog = false;
    std::int32_t channelType = 3;
    std::string userId = "stand-in-user";
    std::string deviceId = "stand-in-device";
    // Codes the support query answers true for.
    std::vector<std::int32_t> supported{101, 102, 107, 108, 109};

    static ChannelUser testUser() { return {"test-user", "Tester", "stand-in-token", "ok"}; }
};

class RecordingChannelSdk final : public VendorChannelSdk {
public:
    ChannelScript script;

    // Every call so far, "name" or "name(argument)", in order.
    const std::vector<std::string>& calls() const noexcept { return calls_; }
    // The calls since the last look.
    std::vector<std::string> takeCalls();
    const std::string& listener() const noexcept { return listener_; }
    // The last pay order and role record passed.
    const PayOrder& lastOrder() const noexcept { return lastOrder_; }
    const GameRoleInfo& lastRole() const noexcept { return lastRole_; }
    // Back to the default script, no listener, no calls.
    void reset();

    // What the player does in the SDK's own pages: switch to `user`.
    void switchAccountInSdk(const ChannelUser& user);

    void setListener(std::string objectName) override;
    void showPrivacy() override;
    void init() override;
    void reInit() override;
    void login() override;
    void logout() override;
    std::int32_t channelType() const override;
    void pay(const PayOrder& order, const GameRoleInfo& role) override;
    bool hasExitDialog() const override;
    void exit() override;
    void createRole(const GameRoleInfo& role) override;
    void enterGame(const GameRoleInfo& role) override;
    void updateRole(const GameRoleInfo& role) override;
    std::string userId() const override;
    std::string deviceId() const override;
    bool isFunctionSupported(std::int32_t code) const override;
    void callFunction(ChannelFunction code) override;
    void showToolbar() override;
    void hideToolbar() override;
    std::string configValue(std::string_view key) const override;
    void enterCustomerService(const GameRoleInfo& role) override;
    void share(const ShareInfo& info) override;

private:
    void note(std::string call) const { calls_.push_back(std::move(call)); }
    void answer(std::string_view method, std::string text = {});
    void answerInit();

    // Queries are noted too; they change nothing else.
    mutable std::vector<std::string> calls_;
    std::string listener_;
    PayOrder lastOrder_;
    GameRoleInfo lastRole_;
    int orders_ = 0;
};

// The process's stand-in (what channelSdk() gives when nothing is installed).
RecordingChannelSdk& channelSdkStandIn();

}  // namespace zoka::sdk
