#pragma once
// Main: the central behaviour of the client. One Main lives on a scene
// object of the login scene; when a new one wakes (a return to login) it
// queues the older one for destruction and takes over `Main::instance()`.
// Every frame the live Main turns a lost connection into the offline box,
// sends the heartbeat and handles the back key (main_frame.cpp); late in
// every frame it pumps the network, advances the unscaled clocks, serves the
// delayed script calls and asks the engine to destroy what was queued with
// `DestoryDelay` (main_behaviour.cpp). It also owns the ways out of a broken
// connection (main_connection.cpp), the one message box, the waiting mask
// and the tips (main_boxes.cpp), and the sound pools (main_sound.cpp).
//
// Most of its state is static and process-wide, so that every subsystem
// reaches the one store, the connection flags and the queues; it carries
// over from one Main to the next. Everything but the store's helpers, the
// server offset and the two connection flags is main-thread only. The store
// is made the first time anything asks for it (so the network factory
// installed at start is in place by then) and is never replaced. The offset
// and the connection flags are atomics, since network and background script
// threads read or raise them.
//
// Localised words (numerals, units) are the central store's localisation:
// a key the table lacks shows as itself.

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "codec/net_object.h"
#include "core/array.h"
#include "core/date_time.h"
#include "engine/async_operation.h"
#include "engine/behaviour.h"
#include "engine/float3.h"
#include "engine/node.h"
#include "engine/routine.h"
#include "engine/sound_source.h"
#include "engine/web_form.h"
#include "engine/web_request.h"
#include "script/environment/zls_environment.h"
#include "shell/global_data.h"
#include "shell/login_links.h"
#include "shell/script_host_links.h"
#include "shell/ui_links.h"

namespace zoka {

class Main final : public engine::Behaviour {
    ZOKA_HOST_CLASS(Main)

public:
    Main() = default;
    Ref<engine::Attachment> clone() const override { return make<Main>(*this); }
    void remapRefs(const engine::CloneMap& map) override;

    // ---- Wake and start (main_startup.cpp).
    // Switches the analytics off, queues an older instance for destruction,
    // becomes the instance, takes the sound sources, and closes the box and
    // the mask.
    void onWake() override;
    // Reads the settings and starts the script host; the first start of the
    // process also builds the pool, starts the boot script, loads the
    // tables and registers the stubs' masks; later starts empty the store.
    void onStart() override;
    // Stops the decode loop and closes the TCP client.
    void onQuit() override;
    // "CorLoadBootScript", "CorStart" and "CorDelayedMark", started by
    // name; the push and memory messages.
    const engine::BehaviourTable& table() const override;
    // Three seconds on, makes this object the toolkit's catch-all receiver.
    engine::Routine CorStart();
    // Starts the boot routine on the instance; a run still going ends when
    // the new one begins.
    static void StartBootScript();
    // Reads the packaged boot image, compiles its script in the script
    // host and shows the loader panel "TestBgMap" under Main's parent. A
    // read that fails, or an image with no script, ends it with an error.
    engine::Routine CorLoadBootScript();
    static std::u16string ExtractImageText(std::span<const std::uint8_t> bytes);
    // Retypes, in the list, the identifiers that name a registered type (not
    // after a type or a "."), then compiles the list as one file.
    static void CompileScriptTokens(std::u16string_view strName, TokenList& tokens,
                                    bool embDebugToken, ZLS_Environment& env);
    // LogServer("step","value","valueEx") at information level.
    static void LogServer(std::u16string_view step, std::u16string_view value,
                          std::u16string_view valueEx);

    // ---- Services (main_services.cpp).
    // The push service's answers: a JSON text. Success with the selector
    // "bindDeviceToken:" marks the device bound; a failure clears the mark.
    void OnMiPushRequestSucc(const Var& json);
    void OnMiPushRequestErr(const Var& json);
    void OnMemoryWarning();
    // Starts the unload routine unless an unload runs or waits; from the
    // call on `IsUnloadIdle` is false until the engine's unload is done.
    static void UnloadUnusedAssets(float dt = 0.0f);
    static bool IsUnloadIdle() { return !unloadOperation; }
    engine::Routine CorUnloadUnusedAssets(float dt);
    // Restarts the one-second mark on the instance.
    static void StartDelayedMark();
    engine::Routine CorDelayedMark();
    // The store's write after `delay` seconds of game time (0 or less: the
    // next frame), on this Main; it ends with it.
    void DelaySetInt(std::u16string name, std::int32_t value, float delay);
    void DelaySetFloat(std::u16string name, float value, float delay);
    void DelaySetString(std::u16string name, std::u16string value, float delay);
    void DelaySetObject(std::u16string name, Var value, float delay);
    // When the last item is a script behaviour that exists, removes it and
    // hands the rest to its `MemberCallByList`; otherwise leaves the list
    // as it is.
    void MemberCallByList(List& list);
    // Hands every chat record of the group, in order, to the "CB_SendChat"
    // function of the network script behaviour, waiting 0.5 s at a time
    // until that behaviour can be made. Logs only how many records came and
    // their length, never their text.
    void DispatchChatGroup(Ref<NetGroup> group);
    engine::Routine CorDispatchChatGroup(Ref<NetGroup> group);
    // The toolkit's press of anything (its flag: down or up): a press down
    // shows the click effect at the pointer for 0.45 s of unscaled time.
    void OnPress(const Var& pressed);
    // Activates `target` and plays forward its toolkit tweens of `group`
    // (and its children's when `includeChildren`, inactive ones too when
    // `includeHidden`), each reset to its beginning first when `reset`.
    static void PlayTweens(engine::Node* target, std::int32_t group, bool includeChildren,
                           bool includeHidden, bool reset);

    // ---- Web requests for scripts and the real-name check (main_web.cpp),
    // each a routine of the instance (none: nothing is sent).
    // GET, or form POST, of `url` with a 30 s time-out; then the error text,
    // or else the body, as one value to `funName` of `dsb` while `dsb`
    // exists and the name is not empty.
    static void HttpGet(std::u16string_view url, ScriptBehaviourLink* dsb, std::u16string funName);
    static void HttpPost(std::u16string_view url, const engine::WebForm& form,
                         ScriptBehaviourLink* dsb, std::u16string funName);
    engine::Routine CorHttpRequest(Ref<engine::WebRequest> request, Ref<ScriptBehaviourLink> dsb,
                                   std::u16string funName);
    // POSTs the name and identity number to `url` behind the waiting mask
    // (no time-out: the POST may take its full 30 s). Only to an https
    // address (plain http to the loopback host, for tests); neither the
    // fields nor the reply's personal members are ever logged. An empty
    // device id is the SDK's stored one. The outcome is only logged.
    static void CheckAntiAddiction(std::u16string_view url, std::u16string_view userId,
                                   std::u16string_view name, std::u16string_view idNumber,
                                   std::u16string_view deviceId);
    engine::Routine CorCheckAntiAddiction(Ref<engine::WebRequest> request);
    // The time-out of these requests (tests shorten it).
    static inline std::chrono::milliseconds webTimeout{30000};

    // ---- The behaviour (main_behaviour.cpp).
    // The connection loss, the heartbeat, the escape key and one finished
    // background call (main_frame.cpp); the instance only.
    void onFrame() override;
    // Only the instance serves the clocks and queues, so that in the frame
    // a new Main takes over, the old one (still there until the frame's
    // destructions) does not serve them a second time.
    void onLateFrame() override;
    void onDestroy() override;

    // The live Main: the one that woke last, none once it is destroyed.
    static Main* instance() noexcept { return instance_.get(); }

    // ---- Per-object fields, set by the scene.
    // Carries the music source, and the sound-effect sources.
    Ref<engine::Node> bgmGO;
    Ref<engine::Node> asGO;
    // Monotonic seconds before which the escape key is not handled again
    // (a wall clock set back would deaden the key).
    double mLastEscapeTime = -1.0;

    // ---- Static state.
    static const Ref<GlobalData>& globalData();
    // Raised by the network when the server's key packet arrived.
    static inline std::atomic<bool> gPlayerConnected{false};
    // The last login server.
    static inline std::u16string ServerName;
    static inline std::int32_t ServerId = 0;
    // Open to scripts; the client itself does not read them.
    static inline std::u16string encrPwd;
    static inline std::u16string strSpace;
    // The first start of the process has run.
    static inline bool m_HadInitialize = false;
    // Language choice codes.
    static constexpr std::int32_t selectedLanguageUnknow = -1;
    static constexpr std::int32_t selectedLanguageBIG5 = 0;
    static constexpr std::int32_t selectedLanguageGBK = 1;
    static constexpr std::int32_t selectedLanguageCantChange = 2;
    // The music source (on `bgmGO`) and the sound-effect sources (on
    // `asGO`); element 0 is the template of the sound pools, and its parent
    // receives the copies.
    static inline Ref<engine::SoundSource> musicSource;
    static inline std::vector<Ref<engine::SoundSource>> soundSources;
    static inline Ref<MusicControlLink> gMusicControl;
    // Copied one-shot sources in the order made, and looping sources by name.
    static inline std::vector<Ref<engine::SoundSource>> mAudioSources;
    static inline std::map<std::u16string, Ref<engine::SoundSource>, std::less<>> mAudioLoopSources;
    // Mute flags and the stored-settings keys they are kept under.
    static inline bool isSoundMute = false;
    static inline bool isMusicMute = false;
    static inline std::u16string soundKey = u"vqpSE";
    static inline std::u16string musicKey = u"vqpBGM";
    // The login panel while it exists (it registers itself); none in game.
    static inline Ref<PanelVQLoginLink> panelVQLogin;
    // The earliest scaled time of the next tip.
    static inline float nextShowTipsBoxTime = 0.0f;
    // The current message box and waiting mask.
    static inline Ref<engine::Node> messageBoxGo;
    static inline Ref<engine::Node> goWaitting;
    // Connection state: back to login chosen, a reconnect running, the
    // connection lost (raised by network threads too, consumed once a
    // frame), logged out by the server.
    static inline bool isClickBackToLogin = false;
    static inline bool isReconnecting = false;
    static inline std::atomic<bool> isConnectionLost{false};
    static inline bool isLoggedOutByServer = false;
    // Unscaled seconds since the player channel last sent or received; far
    // below zero so no heartbeat falls due before the network resets it.
    static inline double idleSeconds = -1e10;
    // Heartbeat period (0 or less: off) and reply time-out, in seconds.
    static inline float heartbeatInterval = -1.0f;
    static inline float heartbeatTimeout = 5.0f;
    // Popup close clicks are accepted only while set.
    static inline bool isClickReady = true;
    // The running asset unload.
    static inline Ref<engine::AsyncOperation> unloadOperation;
    static inline bool isMiPushSuccess = false;
    // Server time minus local time, in ticks of 100 ns.
    static inline std::atomic<std::int64_t> serverTimeDiff{0};
    // The weights of GetNumByString's first five bytes.
    static constexpr std::array<std::int32_t, 5> mGetNumByStringTable{10000, 1000, 100, 10, 1};

    // ---- Names of the routines started and stopped by name on the instance.
    static constexpr std::string_view kCorHeartbeatTimeout = "CorHeartbeatTimeout";
    static constexpr std::string_view kCorReconnectWatch = "CorReconnectWatch";
    static constexpr std::string_view kCorClickCooldown = "CorClickCooldown";
    static constexpr std::string_view kCorQuitAfter = "CorQuitAfter";
    static constexpr std::string_view kCorPlaySound = "CorPlaySound";

    // ---- Ways out of a broken or finished connection (main_connection.cpp).
    // Drops the connection and all queued for it and loads the scene "Login".
    static void BackToLogin();
    // Replaces the TCP client by a new, connecting one and starts the
    // reconnect watch on the instance.
    static void Reconnect();
    // Logs in again once connected, waits for the data sync, then resends
    // what was kept; shows the offline box on a time-out.
    engine::Routine CorReconnectWatch();
    // Hides the interface roots and leaves the application 0.01 s later.
    void QuitGame();
    engine::Routine CorQuitAfter(double delay);
    // Waits the reply time-out in game time, then closes the client and
    // raises the loss signal; the heartbeat reply stops it.
    engine::Routine CorHeartbeatTimeout();

    // ---- Message boxes, the waiting mask, tips and the click cooldown
    // (main_boxes.cpp). At most one box: showing one replaces the current
    // box, which is destroyed late in the frame. Empty texts are passed for
    // what a short form lacks.
    static void ShowMessageBox(std::u16string_view strMsg, BoxAction onPopupConfirm = {});
    static void ShowMessageBox(std::u16string_view strTitle, std::u16string_view strMsg,
                               std::u16string_view strBt, BoxAction onPopupConfirm);
    static void ShowMessageBoxScript(std::u16string_view onPopupConfirm, std::u16string_view strMsg,
                                     ScriptBehaviourLink* dsb);
    static void ShowMessageBoxScript(std::u16string_view onPopupConfirm,
                                     std::u16string_view strTitle, std::u16string_view strMsg,
                                     std::u16string_view strBt, ScriptBehaviourLink* dsb);
    // Made only under the anchor "MainCenterRoot"; without it no box.
    static void ShowConfirmBox(std::u16string_view strMsg, BoxAction onOk, BoxAction onCancel = {});
    static void ShowConfirmBox(std::u16string_view strTitle, std::u16string_view strMsg,
                               std::u16string_view strBtOK, std::u16string_view strBtCancel,
                               BoxAction onOk, BoxAction onCancel);
    // Under `bTransform`, when given, in the end.
    static void ShowConfirmBoxScript(std::u16string_view onOk, std::u16string_view strMsg,
                                     ScriptBehaviourLink* dsb, engine::Node* bTransform = nullptr);
    static void ShowConfirmBoxScript(std::u16string_view onOk, std::u16string_view strTitle,
                                     std::u16string_view strMsg, std::u16string_view strBtOK,
                                     std::u16string_view strBtCancel, ScriptBehaviourLink* dsb,
                                     engine::Node* bTransform = nullptr);
    static void ShowConfirmBoxScript(std::u16string_view onOk, std::u16string_view strTitle,
                                     std::u16string_view strMsg, std::u16string_view strBtOK,
                                     std::u16string_view strBtCancel, ScriptBehaviourLink* dsb,
                                     std::u16string_view strSprite, const engine::Float3& spritePos,
                                     const engine::Float3& spriteScale);
    // The cancel function of the current two-button box.
    static void SetConfirmBoxCancelFunc(std::u16string_view onCancel);
    static void CloseMessageBox();
    // `fTimeout` applies to the next mask made; a mask that exists keeps its own.
    static void ShowWaiting(float fTimeout, bool bShowContent);
    static void HideWaiting(bool clearPlayer);
    // At most one tip per second of game time; none without the anchor.
    static void ShowTips(std::u16string_view strTips);
    static void ShowTopTips(std::u16string_view strTips);
    // Popup close clicks wait 0.4 s of game time; nothing while time stands.
    static void StartClickCooldown();
    engine::Routine CorClickCooldown(double seconds);

    // ---- Music and sound (main_sound.cpp). Every play does nothing while
    // sound is muted; a clip that does not load plays nothing.
    static bool IsSoundMute() { return isSoundMute; }
    // Mutes the effect sources and their parents' sources, and stores the
    // switch; copied and looping sources that play go on sounding.
    static void SetSoundMute(bool isMute);
    static bool IsMusicMute() { return isMusicMute; }
    static void SetMusicMute(bool isMute);
    // On the first idle pooled source, else on a new copy of the template.
    static void PlaySound(std::u16string_view soundName);
    // After `fDelay` seconds of game time (the mute is checked then).
    static void PlaySound(std::u16string_view soundName, float fDelay);
    engine::Routine CorPlaySound(std::u16string soundName, float fDelay);
    // On the template source itself, in place of what it played.
    static void PlaySoundOnMain(std::u16string_view soundName);
    // Restarts the loop of that name, or files an idle or new loop source under it.
    static void PlayLoopSound(std::u16string_view soundName);
    // Removes the loop and destroys its object; works while muted too.
    static void StopLoopSound(std::u16string_view soundName);

    // ---- Server time.
    // The offset from a server time in Unix seconds; logged as a span.
    static void SetServerTime(std::uint32_t iServerTime);
    // The local now moved by the offset.
    static Ref<DateTime> GetServerTime();

    // ---- Text.
    // 32 lower-case hexadecimal digits of the MD5 of the UTF-8 bytes.
    static std::u16string MD5Hex(std::u16string_view str);
    // Localised numerals: no zero marker, nothing for 0, and everything from
    // one million up written as one million.
    static std::u16string NumberToChinese(std::int32_t num);
    // UTF-8, without a leading byte-order mark when more bytes follow it.
    static std::u16string BytesToText(std::span<const std::uint8_t> bytes);
    // The sum of the first five UTF-8 bytes times 10000, 1000, 100, 10, 1.
    static std::int32_t GetNumByString(std::u16string_view text);
    // Characters above code 26 outside the runs from char 15 to char 16.
    static std::int32_t GetPrintableLength(std::u16string_view text);
    // Whether the text has two or more characters.
    static bool HasTextAfterFirst(std::u16string_view text) { return text.size() >= 2; }
    // "[RRGGBB]": each channel clamped to 0..1, times 255, rounded half to even.
    static std::u16string ColorToTag(float r, float g, float b);
    // Each item's text and a comma (a list), or "(key,value)" per entry (a map).
    static std::u16string ListToString(const Var& listOrMap);
    static void SetUsingGBK(bool) {}

    // The text without the toolkit's markup symbols.
    static std::u16string StripSymbols(std::u16string_view text);

    // ---- Engine helpers for scripts (main_engine_helpers.cpp); main thread
    // only.
    // Plays fileName + ".mp4" full screen on black; any touch ends it.
    static void PlayMovie(std::u16string_view fileName);
    // The local position, in the space of `to`'s parent, of the point where
    // `from` is (its local position through its own parent).
    static engine::Float3 ConvertPosition(const engine::Node& from, const engine::Node& to);
    // Adds two toolkit scale tweens: from 0.1 to 1.1 over `inTime` (ease-in,
    // reset and played), then from 1.1 to 1 over `outTime` (ease-out) after
    // a delay of `inTime`.
    static void PopScale(engine::Node& go, float inTime, float outTime);
    // The pointer from the screen's centre in units of a 1280 x 720 design;
    // each renews its scale from the screen first.
    static float GetMouseX();
    static float GetMouseY();
    // Screen width / 1280 and height / 720.
    static float sScaleX;
    static float sScaleY;
    // The platform's runtime permissions: whether the user granted one, and
    // a request of it (the answer only records a grant).
    static bool HasUserAuthorizedPermission(std::u16string_view permission);
    static void RequestUserPermission(std::u16string_view permission);

    // ---- Durations of unsigned seconds; hours, minutes and seconds have at
    // least two digits.
    // From one day up: the days rounded up from whole hours, then "MSG_DAY".
    static std::u16string SecondToTimeString(std::uint32_t seconds);
    // From one day up: whole days, "MSG_DAY", then the time within the day.
    static std::u16string SecondToTimeStringEx(std::uint32_t seconds);
    // Hours, minutes and seconds, each followed by its localised unit.
    static std::u16string SecondToTimeStringNoDayEx(std::uint32_t seconds);
    static std::u16string SecondToTimeStringNoDay(std::uint32_t seconds);
    static std::u16string SecondToTimeStringNoHour(std::uint32_t seconds);

    // ---- Values as bytes, in the closed format of shell/value_format.h:
    // none for none; bytes that do not read give none and a warning.
    static Ref<Array> SerializeObject(const Var& obj);
    static Var DeserializeObject(const Array* bytes);

    // ---- Queued destruction: the client's common way to destroy a scene
    // object. The live Main asks the engine late in the frame, after every
    // other behaviour's frame work, so what is queued before that is
    // destroyed in the same frame.
    struct stDestoryDelay {
        Ref<engine::Node> go;
        // Scaled seconds, handed to the engine's delayed destroy.
        float fDelay = 0.0f;
        // Asks the engine to destroy `go`; a missing or destroyed object is
        // skipped, and any failure is ignored.
        void Destory() const noexcept;
    };
    // No check on `go`: none or a destroyed object is skipped when served.
    static void DestoryDelay(engine::Node* go, float fDelay);
    static inline std::vector<stDestoryDelay> mDestoryDelay;

    // ---- Delayed script calls on unscaled time: they fall due while game
    // time stands still, and a call on a behaviour whose object is inactive
    // is retried.
    struct DelayCallInfo {
        // At most this many values are passed on; a record with more calls
        // with none.
        static constexpr std::size_t kMaxValues = 10;
        static constexpr std::int32_t _tryCountMax = 30;

        DelayCallInfo(Ref<ScriptBehaviourLink> dsb, std::u16string funName, float fDelay);
        // Counts one failed try: whether the record has now failed its last.
        bool tryCount() noexcept { return ++_tryCount >= _tryCountMax; }
        Var call() const;

        // Due time on `mCurrentIgnoreTimeScaleTime`.
        double fTime;
        Ref<ScriptBehaviourLink> dsb;
        std::u16string funName;
        std::vector<Var> vs;
        std::int32_t _tryCount = 0;
        // Destroyed when the record falls due without a behaviour.
        Ref<engine::Node> go;
    };
    // Calls `funName` of `dsb` with `values` once `delay` unscaled seconds
    // have passed, in a late frame.
    static void DelayMemberCallIgnoreTimeScale(ScriptBehaviourLink* dsb, std::u16string funName,
                                               std::span<const Var> values, float delay);
    // Destroys `go` once `fDelay` unscaled seconds have passed.
    static void DestoryIgnoreTimeScaleDelay(engine::Node* go, float fDelay);
    // The unscaled clock of the queue (advanced late in every frame) and
    // the queue in the order queued. Both live for the whole process.
    static inline double mCurrentIgnoreTimeScaleTime = 0.0;
    static inline std::vector<std::unique_ptr<DelayCallInfo>> mIgnoreTimeScaleDelayMemberCallInfos;

    // ---- Delayed script calls on scaled time, as a routine of this Main:
    // the call is made when `delay` scaled seconds have passed, if `dsb`
    // still exists and its object is active in the hierarchy. Pending calls
    // end with this Main.
    void DelayMemberCall(ScriptBehaviourLink* dsb, std::u16string funName,
                         std::span<const Var> values, float delay);
    engine::Routine CorDelayMemberCall(Ref<ScriptBehaviourLink> dsb, std::u16string funName,
                                       std::vector<Var> values, float delay);

    // ---- Scene objects seen from scripts: none or destroyed.
    static bool IsDestroyed(const engine::Node* go) noexcept { return !go || !go->alive(); }
    static bool IsDestroyed(const ScriptBehaviourLink* dsb) noexcept {
        return !dsb || !dsb->alive();
    }
    static bool IsAlive(const engine::Node* go) noexcept { return !IsDestroyed(go); }
    static bool IsAlive(const ScriptBehaviourLink* dsb) noexcept { return !IsDestroyed(dsb); }

private:
    // The binding of the engine helpers, next to them.
    static void bindEngineHelpers(TypeBuilder<Main>& b);
    // The per-frame steps.
    void handleConnectionLoss();
    void sendHeartbeat();
    void handleEscape();
    // The two-button offline box: reconnect or back to login.
    static void showOfflineBox();
    // Stops game time and the heartbeat watch, hides the mask, closes the
    // client and offers the offline box again.
    static void reconnectFailed();
    static void closeTcpClient();

    void delaySet(std::function<void()> write, float delay);
    engine::Routine CorDelaySet(std::function<void()> write, float delay);

    static void serveDelayCalls();
    static void serveDestroyQueue();

    static inline Ref<Main> instance_;
};

}  // namespace zoka
