/*
 * Decides which channel SDK the program talks to and supplies a recording one while none is
 * installed. In the recording one a call first adds its note to `calls_`, then keeps the records
 * it was handed, and last passes its outcome, fixed or taken from `script`, to answer(). answer()
 * addresses the object named by setListener(), so that call has to come before those whose outcome
 * matters. Queries return their value directly and post nothing.
 */
#include "sdk/vendor/channel_sdk_stand_in.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/native_messages.h"

namespace zoka::sdk {
namespace {

// A static inside a function is set up on first use, so an install made while other statics are
// still being built works too. The reference lets installChannelSdk() replace the pointer itself.
VendorChannelSdk*& installed() {
    static VendorChannelSdk* sdk = nullptr;
    return sdk;
}

}  // namespace

// Looks the pointer up on each call, so an install takes effect from the next call on. A reference
// kept from before still means the earlier SDK.
VendorChannelSdk& channelSdk() {
    VendorChannelSdk* sdk = installed();
    return sdk ? *sdk : channelSdkStandIn();
}

// Stores the bare pointer and does not delete it: the caller keeps the object alive while it is
// installed. Null brings the recording SDK back.
void installChannelSdk(VendorChannelSdk* sdk) {
    installed() = sdk;
}

RecordingChannelSdk& channelSdkStandIn() {
    static RecordingChannelSdk standIn;
    return standIn;
}

// The list is moved out and an empty one left behind, so calls() is empty right afterwards as
// well.
std::vector<std::string> RecordingChannelSdk::takeCalls() {
    return std::exchange(calls_, {});
}

void RecordingChannelSdk::reset() {
    script = ChannelScript();
    calls_.clear();
    listener_.clear();
    lastOrder_ = PayOrder();
    lastRole_ = GameRoleInfo();
    // Order numbers start again at 1 after this.
    orders_ = 0;
}

// `text` stays empty for outcomes that the method name tells in full. Setting a listener later
// does not bring back an answer dropped here.
void RecordingChannelSdk::answer(std::string_view method, std::string text) {
    if (listener_.empty()) {
        engine::writeLog(
            engine::LogSeverity::Warning,
            "channel SDK stand-in: no listener, answer dropped: " + std::string(method));
        return;
    }
    engine::postNativeMessage(listener_, std::string(method), std::move(text));
}

// Answers with the given user and leaves `script.loginUser` alone, so a later login() still
// reports the scripted one.
void RecordingChannelSdk::switchAccountInSdk(const ChannelUser& user) {
    note("switchAccountInSdk(" + user.uid + ")");
    answer(answer::kSwitchAccountSuccess, encodeUser(user));
}

void RecordingChannelSdk::setListener(std::string objectName) {
    // The note copies the name before the move below takes it away.
    note("setListener(" + objectName + ")");
    listener_ = std::move(objectName);
}

void RecordingChannelSdk::showPrivacy() {
    note("showPrivacy");
    answer(script.privacyAgreed ? answer::kPrivaceAgree : answer::kPrivaceRefuse);
}

void RecordingChannelSdk::init() {
    note("init");
    answerInit();
}

// Shared by init() and reInit(), and reads the script at that moment: a test can set `initError`,
// call init(), clear it, and see reInit() succeed.
void RecordingChannelSdk::answerInit() {
    if (script.initError) {
        answer(answer::kInitFailed, encodeError(*script.initError));
    } else {
        answer(answer::kInitSuccess);
    }
}

void RecordingChannelSdk::reInit() {
    note("reInit");
    answerInit();
}

void RecordingChannelSdk::login() {
    note("login");
    if (script.loginUser) {
        answer(answer::kLoginSuccess, encodeUser(*script.loginUser));
    } else {
        // `loginError` matters only while `loginUser` is empty, so scripting a failed login means
        // clearing the user.
        answer(answer::kLoginFailed, encodeError(script.loginError));
    }
}

void RecordingChannelSdk::logout() {
    note("logout");
    answer(answer::kLogoutSuccess);
}

std::int32_t RecordingChannelSdk::channelType() const {
    note("channelType");
    return script.channelType;
}

void RecordingChannelSdk::pay(const PayOrder& order, const GameRoleInfo& role) {
    note("pay(" + order.goodsId + ")");
    lastOrder_ = order;
    lastRole_ = role;
    PayResult result{"stand-in-order-" + std::to_string(++orders_), order.cpOrderId,
                     order.extraParams};
    switch (script.pay) {
        case PayAnswer::Success:
            answer(answer::kPaySuccess, encodePayResult(result));
            break;
        case PayAnswer::Failure:
            answer(answer::kPayFailed, encodePayResult(result));
            break;
        case PayAnswer::Cancel:
            answer(answer::kPayCancel, encodePayResult(result));
            break;
    }
}

bool RecordingChannelSdk::hasExitDialog() const {
    note("hasExitDialog");
    return script.hasExitDialog;
}

void RecordingChannelSdk::exit() {
    note("exit");
    // Posts the answer and no more; ending the process is left to whoever receives it.
    answer(answer::kExitSuccess);
}

// The role calls, pay() and enterCustomerService() share `lastRole_`, so the notes are what tells
// which of them set it.
void RecordingChannelSdk::createRole(const GameRoleInfo& role) {
    note("createRole(" + role.gameRoleID + ")");
    lastRole_ = role;
}

void RecordingChannelSdk::enterGame(const GameRoleInfo& role) {
    note("enterGame(" + role.gameRoleID + ")");
    lastRole_ = role;
}

void RecordingChannelSdk::updateRole(const GameRoleInfo& role) {
    note("updateRole(" + role.gameRoleID + ")");
    lastRole_ = role;
}

std::string RecordingChannelSdk::userId() const {
    note("userId");
    return script.userId;
}

std::string RecordingChannelSdk::deviceId() const {
    note("deviceId");
    return script.deviceId;
}

bool RecordingChannelSdk::isFunctionSupported(std::int32_t code) const {
    note("isFunctionSupported(" + std::to_string(code) + ")");
    // With the default script 101 gives true and 103 false.
    return std::find(script.supported.begin(), script.supported.end(), code) !=
           script.supported.end();
}

void RecordingChannelSdk::callFunction(ChannelFunction code) {
    note("callFunction(" + std::to_string(static_cast<std::int32_t>(code)) + ")");
}

void RecordingChannelSdk::showToolbar() {
    note("showToolbar(bottom-left)");
}

void RecordingChannelSdk::hideToolbar() {
    note("hideToolbar");
}

std::string RecordingChannelSdk::configValue(std::string_view key) const {
    note("configValue(" + std::string(key) + ")");
    return "stand-in-" + std::string(key);
}

void RecordingChannelSdk::enterCustomerService(const GameRoleInfo& role) {
    note("enterCustomerService(" + role.gameRoleID + ")");
    lastRole_ = role;
}

void RecordingChannelSdk::share(const ShareInfo& info) {
    note("share(" + info.title + ")");
}

}  // namespace zoka::sdk
