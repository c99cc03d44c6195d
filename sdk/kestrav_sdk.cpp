/*
 * Turns the phone platform's text messages into login, price and pay steps, and gives scripts
 * static services that work on the same state. A login result fills the static login fields, which
 * LoginGameServer later sends; Login goes on only while loginName is set, and Logout, Back2Login
 * or a failed result clears it. The state is static, so services can read it without an instance,
 * but the pictures of Share and SavePhoto run as routines on mInstance and are dropped until
 * onStart has set it. Quitting goes through a short routine that tells the channel SDK first and
 * then ends the process.
 */
#include "sdk/kestrav_sdk.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <optional>

#include "core/binder.h"
#include "core/date_time.h"
#include "core/utf.h"
#include "engine/clock.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/folders.h"
#include "engine/phone_bridge.h"
#include "engine/random_source.h"
#include "engine/screen.h"
#include "engine/stored_settings.h"
#include "engine/texture.h"
#include "host/dyn_net_object.h"
#include "login/panel_vq_login.h"
#include "net/login_service.h"
#include "net/net_player.h"
#include "sdk/channel_sdk_handle.h"
#include "sdk/messages.h"
#include "shell/client_settings.h"
#include "shell/csv_table.h"
#include "shell/global_data.h"
#include "shell/logger.h"
#include "shell/main.h"

namespace zoka::sdk {
namespace {

// In seconds: the wait between the request to quit and the exit calls.
constexpr double kQuitDelay = 0.01;
// Screen height in the units of the photo rectangles; a screen 1080 pixels high gives _TakePhoto a
// factor of 1.5.
constexpr float kDesignHeight = 720.0f;
constexpr float kBehindCamera = -100000.0f;

// A value that is not a string reads as empty text, so the message handlers need no null check of
// their own.
std::u16string textOf(const Var& v) {
    const String* s = v.as<String>();
    return s ? std::u16string(s->view()) : std::u16string();
}

// Keeps empty pieces and returns at least one part: "a##b" gives "a", "" and "b", and empty text
// gives one empty part, so parts[0] can be read without a check. The parts are views into the
// given text, which must outlive them.
std::vector<std::u16string_view> split(std::u16string_view text, char16_t at) {
    std::vector<std::u16string_view> parts;
    for (;;) {
        std::size_t end = text.find(at);
        parts.push_back(text.substr(0, end));
        if (end == std::u16string_view::npos) return parts;
        text.remove_prefix(end + 1);
    }
}

// Null when no panel is linked, when the linked one is no longer alive, or when it is of another
// type. Callers look it up anew instead of keeping the pointer.
login::PanelVQLogin* loginPanel() {
    PanelVQLoginLink* link = Main::panelVQLogin.get();
    if (!link || !link->alive()) return nullptr;
    return dynamic_cast<login::PanelVQLogin*>(link);
}

// The integer of a trimmed text; none when it is not one.
std::optional<std::int32_t> parseInt(std::u16string_view text) {
    while (!text.empty() && text.front() == u' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
    std::string digits = utf16ToUtf8(text);
    std::int32_t v = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    // The whole text must be used up: "12a" gives none, as do empty text, a leading plus sign and
    // a number beyond 32 bits, while " 12 " gives 12 and "-3" gives -3.
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return v;
}

// A name that is not in the world is ignored, so callers need not know which screens are loaded.
void deactivate(std::string_view name) {
    if (engine::Node* node = engine::Engine::running().world().find(name)) node->setActive(false);
}

}  // namespace

void KestravSDK::onStart() {
    // The wait for the login panel starts right after BackToLogin, so the node that runs it must
    // survive a change of scene.
    engine::Engine::running().world().keepAcrossScenes(*node());
    mInstance = this;
}

void KestravSDK::onDestroy() {
    // If another instance has started since, mInstance already points to that one and must stay.
    if (mInstance == this) mInstance = nullptr;
}

// ---- Native messages ----------------------------------------------------------------------------

std::u16string KestravSDK::MaskLoginResult(std::u16string_view result) {
    std::vector<std::u16string_view> parts = split(result, u'#');
    // "u1#tok#ch#3" becomes "u1#***#ch#3". With any other count the token's place is unknown, so
    // "u1#tok#ch" becomes "u1#***".
    if (parts.size() == 4) {
        return std::u16string(parts[0]) + u"#***#" + std::u16string(parts[2]) + u"#" +
               std::u16string(parts[3]);
    }
    // Not the known form: nothing past the first part is shown.
    return parts.size() == 1 ? std::u16string(result) : std::u16string(parts[0]) + u"#***";
}

// Expects four parts. For "u1#tok#ch#3" the login name becomes "ch_u1", the password "tok", the
// channel "ch" and the account type 3. Any other form is a failure: the name is cleared, so Login
// does nothing, and the player is sent back only when no login panel is up already.
void KestravSDK::OnLoginResult(const Var& text) {
    Main::HideWaiting(true);
    const std::u16string result = textOf(text);
    Logger::LogWarning(std::u16string(msg::kLoginResult) + MaskLoginResult(result));
    std::vector<std::u16string_view> parts = split(result, u'#');
    // A type that is no integer counts as a failed login, like a wrong count.
    const std::optional<std::int32_t> acctType =
        parts.size() == 4 ? parseInt(parts[3]) : std::nullopt;
    if (!acctType) {
        Main::ShowTips(msg::kTipLoginFaild);
        loginName.clear();
        if (!loginPanel()) Main::BackToLogin();
        return;
    }
    loginName = std::u16string(parts[2]) + u"_" + std::u16string(parts[0]);
    loginPassword = std::u16string(parts[1]);
    channel = std::u16string(parts[2]);
    Main::globalData()->acctType = *acctType;
    if (login::PanelVQLogin* panel = loginPanel()) {
        panel->ShowDownloadAndLoading();
    } else {
        // The fields set above stay in place while the routine waits for the new panel.
        Main::BackToLogin();
        startRoutine("CorWaitForLoginPanel", CorWaitForLoginPanel());
    }
}

// Looks for the panel every half second and keeps the waiting display up until one is found.
engine::Routine KestravSDK::CorWaitForLoginPanel() {
    Main::ShowWaiting(-1.0f, true);
    while (!loginPanel()) co_await engine::wait::seconds(kWaitForPanelStep);
    // No co_await lies between the loop's last test and this call, so the lookup still finds the
    // panel; a wait added between them would need a new check.
    loginPanel()->ShowDownloadAndLoading();
    Main::HideWaiting(true);
}

void KestravSDK::sendPayNotify() {
    // Nothing is sent when the net player is missing or is of another type.
    auto* player = dynamic_cast<NetPlayer_Client*>(Main::globalData()->netPlayer.get());
    if (!player) return;
    const std::int32_t money = engine::randomSource().range(1, 10000);
    player->SendCommand(u"{\"func\":88888,\"money\":" + utf8ToUtf16(std::to_string(money)) + u"}");
}

void KestravSDK::OnPayResult(const Var& text) {
    Main::HideWaiting(true);
    const std::u16string result = textOf(text);
    // The match is exact, so the spelling "faild" must stay in step with the sender. A cancel or a
    // failure only shows a tip.
    if (result == u"success") {
        Main::ShowTips(msg::kTipPaySuccess);
        sendPayNotify();
    } else if (result == u"cancel") {
        Main::ShowTips(msg::kTipPayCancel);
    } else if (result == u"faild") {
        Main::ShowTips(msg::kTipPayFaild);
    } else {
        sendPayNotify();
    }
}

void KestravSDK::OnNotifyPaySuccess() {
    sendPayNotify();
}

void KestravSDK::OnShowTips(const Var& text) {
    Main::ShowTips(textOf(text));
}

void KestravSDK::OnInitResult(const Var& text) {
    Logger::LogInfo(std::u16string(msg::kInitResult) + textOf(text));
}

void KestravSDK::OnShareSuccess(const Var&) {
    Logger::LogWarning(msg::kShareSuccess);
    // This is the link given to the last Share call; SavePhoto leaves it alone. The script behind
    // it may have ended since, hence the alive test.
    if (mDsbShareNotify && mDsbShareNotify->alive())
        mDsbShareNotify->MemberCall(u"OnShareSuccess", {});
}

void KestravSDK::OnGetLocalPrices(const Var& text) {
    // Each message replaces the whole list, so products it does not name lose their price.
    mLocalPrices.clear();
    const std::u16string prices = textOf(text);
    Logger::LogWarning(std::u16string(msg::kLocalPrices) + prices);
    // "p1#5_p2#9" gives two entries. A piece without exactly one "#" is skipped, and when a
    // product comes twice the first price stays, because try_emplace does not overwrite.
    for (std::u16string_view piece : split(prices, u'_')) {
        std::vector<std::u16string_view> pair = split(piece, u'#');
        if (pair.size() == 2) mLocalPrices.try_emplace(std::u16string(pair[0]), pair[1]);
    }
}

void KestravSDK::Back2Login() {
    loginName.clear();
    login::PanelVQLogin* panel = loginPanel();
    const bool loading =
        panel && panel->downloadAndLoading && panel->downloadAndLoading->node()->activeInTree();
    // A panel that is not yet loading can stay as it is; without a panel, or with one already past
    // login and loading, the client has to go back.
    if (!panel || loading) Main::BackToLogin();
}

// Hides the menu and login screens at once and leaves the exit to a routine, so the handler
// returns before the process ends.
void KestravSDK::OnQuitGame() {
    deactivate("MainMenuRoot");
    deactivate("LoginUIRoot");
    engine::Engine::running().clock().setTimeScale(1.0);
    LogAccount(u"gameexit");
    startRoutine("CorQuitAfter", CorQuitAfter());
}

engine::Routine KestravSDK::CorQuitAfter() {
    co_await engine::wait::seconds(kQuitDelay);
    // The channel SDK comes first, since Exit ends the process and nothing after it can be counted
    // on to run.
    channelSdk().exit();
    Exit();
}

// ---- Static services ----------------------------------------------------------------------------

void KestravSDK::Pay(std::int32_t pid) {
    const Ref<GlobalData>& data = Main::globalData();
    // Only tests that an account is present; none of its fields goes into the order.
    const auto* account = data->GetObject(u"Account", Var()).as<DynNetObject>();
    if (!account) {
        Logger::LogWarning(msg::kPayNull);
        return;
    }
    Ref<CsvTable> shop = data->GetCsv(u"ST_ChargeShop");
    const std::u16string key = utf8ToUtf16(std::to_string(pid));
    const std::string name = shop ? utf16ToUtf8(shop->GetString(key, u"name")) : std::string();
    // The table's money is divided by 100 as an integer: 600 gives a price of 6.
    const std::int32_t price = shop ? shop->GetInt(key, u"money") / 100 : 0;
    const std::string productId =
        shop ? utf16ToUtf8(shop->GetString(key, u"iap_productID")) : std::string();
    const GameRoleInfo role = ChannelSDKHandle::GetGameRoleInfo();
    PayOrder order;
    order.goodsId = productId;
    order.goodsName = order.goodsDesc = name;
    order.quantifier = "个";
    // Five values told apart only by position, so their order must not change: server "3", price
    // 6, role "77", product "gem" and pid 12 give "3:6:77:gem:12".
    order.extraParams = role.serverID + ":" + std::to_string(price) + ":" + role.gameRoleID + ":" +
                        productId + ":" + std::to_string(pid);
    order.count = 1;
    // With a count of one the amount equals the price; a larger count would have to be multiplied
    // in.
    order.price = order.amount = price;
    order.callbackUrl = utf16ToUtf8(u"https://" + ClientSettings::current().webHost +
                                    std::u16string(msg::kPayCheckPath));
    order.cpOrderId = utf16ToUtf8(ChannelSDKHandle::GetRandomStr(32));
    // The pay result carries this id back, so an order without one could not be matched to its
    // answer.
    if (order.cpOrderId.empty()) {
        Logger::LogError(msg::kNoOrderId);
        return;
    }
    channelSdk().pay(order, role);
}

// The role info is fetched at the moment of the call, so report a change only after it has been
// made.
void KestravSDK::LogAccount(std::u16string_view logType) {
    if (logType == u"createrole") {
        channelSdk().createRole(ChannelSDKHandle::GetGameRoleInfo());
    } else if (logType == u"levelup") {
        channelSdk().updateRole(ChannelSDKHandle::GetGameRoleInfo());
    } else if (logType == u"enterServer") {
        channelSdk().enterGame(ChannelSDKHandle::GetGameRoleInfo());
    }
}

void KestravSDK::LoginGameServer() {
    const Ref<GlobalData>& data = Main::globalData();
    // Sends what the last OnLoginResult stored, so it must follow one that succeeded, with the
    // server already chosen in the global data.
    LoginService_Client::LoginGameServer(0, loginName, loginPassword, false, data->acctType,
                                         data->serverID, GetUUID());
}

std::u16string KestravSDK::GetUUID() {
    engine::StoredSettings& settings = engine::storedSettings();
    // The stored id wins over the device's, so it stays the same across runs even if the device
    // later reports another. An empty setting counts as missing.
    std::u16string uuid = settings.getString(u"UUID");
    if (uuid.empty()) {
        uuid = engine::device().uniqueId();
        settings.setString(u"UUID", uuid);
        settings.save();
    }
    return uuid;
}

// Starts no login with the SDK: it moves one that has already succeeded on to downloading and
// loading. Without a name or a panel it does nothing.
void KestravSDK::Login() {
    if (loginName.empty()) return;
    if (login::PanelVQLogin* panel = loginPanel()) panel->ShowDownloadAndLoading();
}

void KestravSDK::Logout() {
    // With the name gone, Login does nothing until the platform reports a new login.
    loginName.clear();
    channelSdk().logout();
}

// The next account is taken up when OnLoginResult runs again.
void KestravSDK::Switch() {
    Logout();
}

void KestravSDK::Exit() {
    try {
        engine::PhoneBridge& phone = engine::Engine::running().phone();
        // On Android, finishAffinity closes this activity and those below it in the task with the
        // same affinity, but leaves the process running; the exit call then ends it.
        phone.staticField(engine::PhoneBridge::kPlayerClass, engine::PhoneBridge::kActivityField)
            .call("finishAffinity");
        const Var code[] = {Var(std::int32_t{0})};
        phone.callStatic(engine::PhoneBridge::kSystemClass, "exit", code);
    } catch (const std::exception& e) {
        // A failing bridge call is logged and goes no further, so callers need no handler of their
        // own.
        Logger::LogWarning(std::u16string(msg::kExitError) + utf8ToUtf16(e.what()));
    }
}

std::u16string KestravSDK::ScreenShotName(std::int64_t localTicks) {
    return u"ScreenShot" +
           dates::formatDate(localTicks, dates::DateKind::Local, 0, u"yyyyMMddHHmmss") + u".jpg";
}

// Scales the rectangle by screen height. On a 1920 by 1080 screen the factor is 1.5, so 400 by 300
// with yMin 50 gives 600 by 450 pixels at x 660 and y 75. The rectangle's own x is not used: the
// picture is centred across the screen. Call it when the frame is drawn, as CorShare does.
std::u16string KestravSDK::_TakePhoto(const engine::Rect& rect, std::int32_t qualityJPG) {
    const engine::Screen& screen = engine::screen();
    const float a = static_cast<float>(screen.height()) / kDesignHeight;
    const auto height = static_cast<std::int32_t>(rect.height * a);
    const auto width = std::min(static_cast<std::int32_t>(rect.width * a), screen.width());
    // On that screen a width of 1400 scales to 2100 and is cut to 1920, while x would be -90 and
    // is held at 0.
    const float x = std::max(0.0f, screen.width() / 2.0f - rect.width / 2.0f * a);
    const float y = std::max(0.0f, rect.yMin() * a);
    try {
        Ref<engine::Texture2> shot =
            make<engine::Texture2>(width, height, engine::TextureFormat::RGB24);
        shot->readScreen(engine::Rect(x, y, static_cast<float>(width), static_cast<float>(height)),
                         0, 0);
        const std::vector<std::uint8_t> jpeg = shot->encodeToJpeg(qualityJPG);
        const std::u16string name = ScreenShotName(DateTime::now()->ticks());
        const std::filesystem::path path =
            engine::folders().inside(engine::Folder::LocalData, utf16ToUtf8(name));
        engine::writeFileAtomically(path, jpeg);
        return utf8ToUtf16(path.string());
    } catch (const std::exception& e) {
        Logger::LogWarning(std::u16string(msg::kTakePhotoFailed) + utf8ToUtf16(e.what()));
        return {};
    }
}

void KestravSDK::Share(std::u16string_view, std::u16string_view msgType, std::u16string,
                       const engine::Rect& rect, Ref<ScriptBehaviourLink> dsbNotify,
                       std::int32_t qualityJPG) {
    // Replaces the listener of any earlier share, even when no instance is there to take the
    // picture.
    mDsbShareNotify = std::move(dsbNotify);
    // The type is copied into a string because the routine runs on after this call, when the
    // caller's view may be gone.
    if (mInstance)
        mInstance->startRoutine("CorShare",
                                mInstance->CorShare(std::u16string(msgType), rect, qualityJPG));
}

// Takes the same road as Share with "img", but leaves the share listener untouched.
void KestravSDK::SavePhoto(const engine::Rect& rect, std::int32_t qualityJPG) {
    if (mInstance)
        mInstance->startRoutine("CorShare", mInstance->CorShare(u"img", rect, qualityJPG));
}

engine::Routine KestravSDK::CorShare(std::u16string msgType, engine::Rect rect,
                                     std::int32_t quality) {
    // The pixels are read back from the screen, so the frame must be complete; an earlier read
    // could catch it half drawn.
    co_await engine::wait::endOfFrame();
    // The share itself is not made on this platform: only the picture.
    if (msgType == u"img") _TakePhoto(rect, quality);
}

std::u16string KestravSDK::GetLocalPriceByProductId(std::u16string_view productId) {
    // Until OnGetLocalPrices has run, every product gives empty text. The map's std::less<> allows
    // the search by view without building a string.
    auto it = mLocalPrices.find(productId);
    return it == mLocalPrices.end() ? std::u16string() : it->second;
}

void KestravSDK::GetLocalPrices(std::u16string_view productIds) {
    if (!productIds.empty())
        Logger::LogInfo(std::u16string(msg::kGetLocalPrices) + std::u16string(productIds));
}

void KestravSDK::ConfirmQuit() {
    Main::ShowConfirmBox(u"MSG_WARNING_LEAVE_GAME", [] {
        // Main is looked up when the player confirms, not when the box opens, because it may be
        // gone by then.
        if (Main* main = Main::instance()) main->QuitGame();
    });
    // Comes after ShowConfirmBox so that the box just asked for is the one moved. Only z changes;
    // x and y stay.
    if (engine::Node* box = Main::messageBoxGo.get(); box && box->alive()) {
        engine::Float3 p = box->localPosition();
        p.z = kBehindCamera;
        box->setLocalPosition(p);
    }
}

const engine::BehaviourTable& KestravSDK::table() const {
    using B = KestravSDK;
    // Messages are matched by these texts, so a renamed method must keep its old text here. The
    // table is built on the first call and shared by later ones.
    static const engine::BehaviourTable t =
        engine::BehaviourTable::Builder<B>()
            .message("OnLoginResult", &B::OnLoginResult)
            .message("OnPayResult", &B::OnPayResult)
            .message("OnNotifyPaySuccess", &B::OnNotifyPaySuccess)
            .message("OnShowTips", &B::OnShowTips)
            .message("OnInitResult", &B::OnInitResult)
            .message("OnShareSuccess", &B::OnShareSuccess)
            .message("OnGetLocalPrices", &B::OnGetLocalPrices)
            .message("Back2Login", &B::Back2Login)
            .message("OnQuitGame", &B::OnQuitGame)
            .build();
    return t;
}

const HostType& KestravSDK::staticType() {
    static const HostType type =
        describe<KestravSDK>(u"", u"KestravSDK", [](TypeBuilder<KestravSDK>& b) {
            // Scripts use these names, so they must outlast any renaming in C++; a static method
            // that is not listed serves C++ callers only.
            b.base<engine::Behaviour>()
                .staticMethod(u"Pay", &KestravSDK::Pay)
                .staticMethod(u"LoginGameServer", &KestravSDK::LoginGameServer)
                .staticMethod(u"GetUUID", &KestravSDK::GetUUID)
                .staticMethod(u"Login", &KestravSDK::Login)
                .staticMethod(u"Logout", &KestravSDK::Logout)
                .staticMethod(u"Switch", &KestravSDK::Switch)
                .staticMethod(u"OnLoginFaildFromServer", &KestravSDK::OnLoginFaildFromServer)
                .staticMethod(u"Exit", &KestravSDK::Exit)
                .staticMethod(u"GetLocalPriceByProductId", &KestravSDK::GetLocalPriceByProductId)
                .staticMethod(u"GetLocalPrices", &KestravSDK::GetLocalPrices)
                .staticMethod(u"ConfirmQuit", &KestravSDK::ConfirmQuit)
                .staticMethod(u"LogAccount", &KestravSDK::LogAccount)
                .staticMethod(u"ShowWaiting", [] { Main::ShowWaiting(-1.0f, true); })
                .staticMethod(u"HideWaiting", [] { Main::HideWaiting(true); })
                .staticMethod(u"UnloadUnusedAssets", [] { Main::UnloadUnusedAssets(); })
                // What this platform does not offer answers as an absent service.
                .staticMethod(u"Init", [] {})
                .staticMethod(u"Invite", [] {})
                .staticMethod(u"CopyToClip", [](std::u16string) {})
                .staticMethod(u"GetFromClip", [] { return std::u16string(); })
                .staticMethod(u"QuitGame", [] { return false; })
                .staticMethod(u"GetAndroidAPI", [] { return std::int32_t{0}; })
                .staticMethod(u"getChannelInfo", [] { return std::u16string(u"unknow"); })
                .staticMethod(u"getLanguage", [] { return std::u16string(u"unknow"); })
                .staticMethod(u"GetPackageName", [] { return std::u16string(u"unknown"); })
                .staticMethod(u"GetVersionName", [] { return std::u16string(u"unknown"); });
        });
    return type;
}

ZOKA_DESCRIBE_AT_START(KestravSDK::staticType())

}  // namespace zoka::sdk
