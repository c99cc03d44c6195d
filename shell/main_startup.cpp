// Main's wake and start: what every Main does when it is made and on its
// first frame, the first start of the process (the script host, the boot
// script, the tables and the stubs' masks), the boot-script routine, the
// token-retyping compile and the server-log line.

#include <filesystem>
#include <string>
#include <system_error>

#include "core/string.h"
#include "core/utf.h"
#include "engine/application.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/folders.h"
#include "engine/screen.h"
#include "engine/stored_settings.h"
#include "engine/web_request.h"
#include "engine/world.h"
#include "shell/boot_image.h"
#include "shell/diverse_platform_path.h"
#include "shell/logger.h"
#include "shell/main.h"
#include "shell/messages.h"
#include "shell/network_links.h"
#include "shell/startup_links.h"

namespace zoka {
namespace {

constexpr int kFrameRate = 30;
constexpr double kBootDelay = 1.0;
constexpr double kCompiledPoll = 0.1;
constexpr double kEventReceiverDelay = 3.0;
constexpr std::u16string_view kBootImage = u"Login/MainScene.jpg";
constexpr std::u16string_view kLoaderPanel = u"TestBgMap";
constexpr std::u16string_view kPackageExtension = u".apk";

// Each run of the boot routine takes the next number; an older run that
// wakes after a newer one began ends there, so a restart never shows the
// panel twice or compiles the boot script behind the newer run's back.
std::uint64_t bootRuns = 0;

// Deletes the package file a reinstall left behind, only inside the local
// data folder: the stored path is open to scripts.
void deleteLeftPackage(std::u16string_view stored) {
    namespace fs = std::filesystem;
    const std::string text = utf16ToUtf8(stored);
    try {
        const fs::path root = engine::folders().path(engine::Folder::LocalData);
        const std::string prefix = root.string() + "/";
        if (stored.ends_with(kPackageExtension) && text.starts_with(prefix)) {
            const fs::path file =
                engine::joinInside(root, std::string_view(text).substr(prefix.size()));
            std::error_code ec;
            if (!fs::is_regular_file(file, ec) || fs::remove(file, ec)) return;
        }
    } catch (const engine::FolderError&) {
    }
    Logger::LogWarning(std::u16string(shell::msg::kLeftPackageRefused) + std::u16string(stored));
}

// The stored-settings chores of the first start.
void firstStartSettings() {
    engine::StoredSettings& settings = engine::storedSettings();
    const std::u16string active = settings.getString(u"firstTimeActiveApp", u"1");
    Main::LogServer(u"ActiveApp", active, settings.getString(u"lastObjectId", u""));
    if (active == u"1") {
        settings.setString(u"firstTimeActiveApp", u"0");
        settings.save();
    }
    settings.setInt(u"selectedLanguage", Main::selectedLanguageCantChange);
    settings.save();
    const std::u16string apk = settings.getString(u"lastInstallApk", u"");
    if (!apk.empty()) {
        deleteLeftPackage(apk);
        settings.setString(u"lastInstallApk", u"");
        settings.save();
    }
}

void call(void (*hook)()) {
    if (hook) hook();
}

}  // namespace

// ---- Wake and start -----------------------------------------------------------------------------

void Main::onWake() {
    engine::AnalyticsSwitches& analytics = engine::application().analytics();
    analytics.enabled = false;
    analytics.deviceStatistics = false;
    analytics.initializeOnStartup = false;
    analytics.limitUserTracking = false;
    analytics.performanceReporting = false;
    // A notched screen is held in landscape-left.
    if (const auto notched = startupHooks().isNotched; notched && notched()) {
        engine::Screen& screen = engine::screen();
        for (const auto o :
             {engine::ScreenOrientation::LandscapeRight, engine::ScreenOrientation::Portrait,
              engine::ScreenOrientation::PortraitUpsideDown})
            screen.setMayRotateTo(o, false);
        screen.setMayRotateTo(engine::ScreenOrientation::LandscapeLeft, true);
        screen.setOrientation(engine::ScreenOrientation::LandscapeLeft);
    }
    // The older Main goes through the queue like any other object; it is
    // destroyed at the end of this frame (or the next, when this one woke
    // after the late frame).
    if (Main* old = instance(); old && old != this) DestoryDelay(old->node(), 0.0f);
    instance_ = Ref<Main>(this);
    musicSource =
        Ref<engine::SoundSource>(bgmGO ? bgmGO->attachment<engine::SoundSource>() : nullptr);
    soundSources.clear();
    if (asGO)
        for (engine::SoundSource* source : asGO->attachments<engine::SoundSource>())
            soundSources.emplace_back(source);
    CloseMessageBox();
    HideWaiting(true);
}

void Main::onStart() {
    engine::World& world = *node()->world();
    world.keepAcrossScenes(*node());
    world.engine().clock().setTargetFrameRate(kFrameRate);
    engine::screen().setSleepTimeout(engine::Screen::kNeverSleep);

    engine::StoredSettings& settings = engine::storedSettings();
    ServerName = settings.getString(u"vqLastLoginServer", u"");
    ServerId = settings.getInt(u"vqLastLoginServerId", 0);
    isSoundMute = settings.getInt(soundKey, 0) == 1;
    for (const Ref<engine::SoundSource>& source : soundSources) {
        if (!source) continue;
        source->setMute(isSoundMute);
        if (engine::Node* parent = source->node()->parent())
            if (auto* own = parent->attachment<engine::SoundSource>()) own->setMute(isSoundMute);
    }
    isMusicMute = settings.getInt(musicKey, 0) == 1;
    if (musicSource) musicSource->setMute(isMusicMute);
    idleSeconds = -1e10;
    call(scriptHostHooks().initBehaviours);

    if (m_HadInitialize) {
        globalData()->ClearStore();
    } else {
        call(scriptHostHooks().initScriptHost);
        StartBootScript();
        globalData()->Initialize();
        const StartupHooks& hooks = startupHooks();
        call(hooks.registerSecrets);
        call(hooks.initResources);
        call(hooks.initChannel);
        Logger::LogWarning(u"systemMemorySize=" +
                           utf8ToUtf16(std::to_string(engine::device().memorySizeMb())));
        m_HadInitialize = true;
        firstStartSettings();
    }
    // The login panel is absent in scenes without one; the start goes on.
    if (panelVQLogin) panelVQLogin->GetServerInfo();
    startRoutine("CorStart", CorStart());
}

engine::Routine Main::CorStart() {
    co_await engine::wait::Seconds{kEventReceiverDelay};
    if (auto receive = startupHooks().setGenericEventReceiver) receive(node());
}

// ---- The boot script ----------------------------------------------------------------------------

void Main::StartBootScript() {
    if (Main* main = instance()) main->startRoutine("CorLoadBootScript", main->CorLoadBootScript());
}

engine::Routine Main::CorLoadBootScript() {
    const std::uint64_t run = ++bootRuns;
    co_await engine::wait::Seconds{kBootDelay};
    if (run != bootRuns) co_return;
    const Ref<engine::WebRequest> request = engine::WebRequest::get(
        utf16ToUtf8(DiversePlatformPath::GetStreamingAssetsPath() + std::u16string(kBootImage)));
    co_await request->send();
    if (run != bootRuns) co_return;
    if (!request->error().empty()) {
        Logger::LogError(std::u16string(shell::msg::kBootScriptUnread) +
                         utf8ToUtf16(request->error()));
        co_return;
    }
    const StartupHooks& hooks = startupHooks();
    const std::u16string text = hooks.decryptBytes
                                    ? ExtractImageText(hooks.decryptBytes(request->bytes()))
                                    : ExtractImageText(request->bytes());
    engine::Node* host =
        scriptHostHooks().scriptHostObject ? scriptHostHooks().scriptHostObject() : nullptr;
    if (text.empty() || !host) {
        Logger::LogError(text.empty() ? shell::msg::kBootScriptEmpty : shell::msg::kNoScriptHost);
        co_return;
    }
    host->send("CompileCode", Var(String::make(text)));
    auto taken = scriptHostHooks().takeCodeCompiled;
    while (!(taken && taken())) {
        co_await engine::wait::Seconds{kCompiledPoll};
        if (run != bootRuns) co_return;
    }
    if (auto show = scriptHostHooks().showHotUpdatePanel) show(kLoaderPanel, node()->parent());
}

// ---- Compile and log services -------------------------------------------------------------------

void Main::CompileScriptTokens(std::u16string_view strName, TokenList& tokens, bool embDebugToken,
                               ZLS_Environment& env) {
    RetagTypeNames(tokens, env.tokenParser().types());
    env.File_CompileToken(strName, tokens, embDebugToken);
}

void Main::LogServer(std::u16string_view step, std::u16string_view value,
                     std::u16string_view valueEx) {
    std::u16string line = u"LogServer(\"";
    line.append(step).append(u"\",\"").append(value).append(u"\",\"").append(valueEx).append(
        u"\")");
    Logger::LogInfo(line);
}

void Main::onQuit() {
    if (auto stop = networkServices().stopDecoding) stop();
    closeTcpClient();
}

const engine::BehaviourTable& Main::table() const {
    static const engine::BehaviourTable t =
        engine::BehaviourTable::Builder<Main>()
            .routine("CorLoadBootScript", &Main::CorLoadBootScript)
            .routine("CorStart", &Main::CorStart)
            .routine("CorDelayedMark", &Main::CorDelayedMark)
            .message("OnMiPushRequestSucc", &Main::OnMiPushRequestSucc)
            .message("OnMiPushRequestErr", &Main::OnMiPushRequestErr)
            .message("OnMemoryWarning", &Main::OnMemoryWarning)
            .message("OnPress", &Main::OnPress)
            .build();
    return t;
}

}  // namespace zoka
