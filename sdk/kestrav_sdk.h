#pragma once
// KestravSDK: the persistent behaviour the phone platform's native SDK
// messages by method name with one text (login result, pay result, tips,
// init result, share result, local prices) or none (pay notification, back
// to login, quit), and the static services offered to scripts and the rest
// of the client: pay orders through the channel SDK, role reports,
// screenshots and share, the device id, and exit through the phone bridge.
//
// The platform's login result carries the channel token; no log line shows
// it. Main thread only.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/behaviour.h"
#include "engine/rect.h"
#include "shell/script_host_links.h"

namespace zoka::sdk {

class KestravSDK final : public engine::Behaviour {
    ZOKA_HOST_CLASS(KestravSDK)

public:
    static constexpr std::string_view kObjectName = "KestravSDK";
    static constexpr double kWaitForPanelStep = 0.5;

    static inline std::u16string loginName;
    static inline std::u16string loginPassword;
    static inline std::u16string channel;
    // The running bridge, set when it starts.
    static inline KestravSDK* mInstance = nullptr;
    static inline Ref<ScriptBehaviourLink> mDsbShareNotify;
    static inline std::map<std::u16string, std::u16string, std::less<>> mLocalPrices;

    KestravSDK() = default;
    KestravSDK(const KestravSDK& other) noexcept : engine::Behaviour(other) {}
    Ref<engine::Attachment> clone() const override { return make<KestravSDK>(*this); }
    const engine::BehaviourTable& table() const override;
    // Kept across scene loads; becomes mInstance.
    void onStart() override;
    void onDestroy() override;

    // ---- Native messages.
    void OnLoginResult(const Var& text);
    void OnPayResult(const Var& text);
    void OnNotifyPaySuccess();
    void OnShowTips(const Var& text);
    void OnInitResult(const Var& text);
    void OnShareSuccess(const Var& text);
    void OnGetLocalPrices(const Var& text);
    void Back2Login();
    void OnQuitGame();

    // ---- Static services.
    static void Pay(std::int32_t pid);
    // "createrole", "levelup", "enterServer"; other texts do nothing.
    static void LogAccount(std::u16string_view logType);
    static void LoginGameServer();
    static std::u16string GetUUID();
    static void Login();
    static void Logout();
    static void Switch();
    static void OnLoginFaildFromServer() { loginName.clear(); }
    static void Exit();
    static void Share(std::u16string_view sceneType, std::u16string_view msgType,
                      std::u16string msg, const engine::Rect& rect,
                      Ref<ScriptBehaviourLink> dsbNotify, std::int32_t qualityJPG);
    static void SavePhoto(const engine::Rect& rect, std::int32_t qualityJPG);
    // The screenshot file's path, or "" when it could not be written.
    static std::u16string _TakePhoto(const engine::Rect& rect, std::int32_t qualityJPG);
    // "ScreenShot" + local time as yyyyMMddHHmmss (24-hour) + ".jpg".
    static std::u16string ScreenShotName(std::int64_t localTicks);
    static std::u16string GetLocalPriceByProductId(std::u16string_view productId);
    // Logs the asked ids (the platform answers through OnGetLocalPrices).
    static void GetLocalPrices(std::u16string_view productIds);
    // The leave-game box, far behind the camera plane; its OK quits.
    static void ConfirmQuit();
    // The login result's text with its token part masked.
    static std::u16string MaskLoginResult(std::u16string_view result);

private:
    static void sendPayNotify();
    engine::Routine CorWaitForLoginPanel();
    engine::Routine CorQuitAfter();
    engine::Routine CorShare(std::u16string msgType, engine::Rect rect, std::int32_t quality);
};

}  // namespace zoka::sdk
