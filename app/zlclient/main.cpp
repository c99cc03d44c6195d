// zlclient: the client, headless. It runs the login scene with Main and the
// login screen object, frame after frame at the target rate, until the
// client quits or a cap is reached; every log line goes to stderr.
//
//   zlclient [--auto-enter] [--frames N] [--seconds S] [--frame-step S]
//            [--gateway-url URL] [--game-server-host H] [--gateway-host H]
//            [--web-host H] [folder options]
//
// The folder options and variables are the folders service's
// (engine/folders.h); the package folder defaults to the content set built
// with the program, so it starts with nothing else. The host options win
// over the settings variables of shell/client_settings.h.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/zlclient/client_scene.h"
#include "assets/resource_manager.h"
#include "assets/screen_fit.h"
#include "core/file_stream.h"
#include "core/utf.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/folders.h"
#include "engine/log.h"
#include "host/for_test_script.h"
#include "host/script_host.h"
#include "login/panel_download_and_loading.h"
#include "login/panel_vq_login.h"
#include "login/patch_loaders.h"
#include "net/network_objects.h"
#include "net/rpc_manager.h"
#include "sdk/channel_sdk_handle.h"
#include "shell/main.h"
#include "shell/startup_links.h"
#include "ui/dialog_templates.h"
#include "ui/dialogs.h"

namespace {

constexpr std::string_view kUsage =
    "usage: zlclient [--auto-enter] [--frames N] [--seconds S] [--frame-step S]\n"
    "                [--gateway-url URL] [--game-server-host HOST]\n"
    "                [--gateway-host HOST] [--web-host HOST] [folder options]\n";
constexpr int kExitUsage = 2;

struct Options {
    bool autoEnter = false;
    std::int64_t frames = -1;
    std::optional<double> seconds;
    // The gateway's base address ("http://127.0.0.1:8080"), in place of the
    // settings' https address.
    std::string gatewayUrl;
    // Every frame this long in game time, whatever its real length; frames
    // are still paced to the target rate in real time.
    std::optional<double> frameStep;
};

struct HostOption {
    std::string_view option;
    const char* variable;
};
constexpr HostOption kHostOptions[] = {
    {"--game-server-host", "ZOKA_GAME_SERVER_HOST"},
    {"--gateway-host", "ZOKA_GATEWAY_HOST"},
    {"--web-host", "ZOKA_WEB_HOST"},
};

std::optional<double> number(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !(value >= 0)) return std::nullopt;
    return value;
}

// The caps and the hosts; none for a bad command line. The hosts become
// the settings' variables before anything reads the settings.
std::optional<Options> parse(const std::vector<std::string>& args) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--auto-enter") {
            options.autoEnter = true;
            continue;
        }
        if (i + 1 >= args.size()) return std::nullopt;
        if (args[i] == "--gateway-url") {
            options.gatewayUrl = args[++i];
            if (!options.gatewayUrl.starts_with("http://") &&
                !options.gatewayUrl.starts_with("https://"))
                return std::nullopt;
            continue;
        }
        const std::string& value = args[++i];
        const std::string_view name = args[i - 1];
        bool host = false;
        for (const HostOption& h : kHostOptions)
            if (name == h.option) {
                ::setenv(h.variable, value.c_str(), 1);
                host = true;
            }
        if (host) continue;
        const auto n = number(value);
        if (!n) return std::nullopt;
        if (name == "--frames" && *n == static_cast<double>(static_cast<std::int64_t>(*n)))
            options.frames = static_cast<std::int64_t>(*n);
        else if (name == "--seconds")
            options.seconds = *n;
        else if (name == "--frame-step" && *n > 0)
            options.frameStep = *n;
        else
            return std::nullopt;
    }
    return options;
}

// Scripts open file streams only inside the client's own folders.
std::optional<std::filesystem::path> insideClientFolders(std::string_view path) {
    try {
        return zoka::engine::folders().checkedPath(path);
    } catch (const zoka::engine::FolderError&) {
        return std::nullopt;
    }
}

}  // namespace

int main(int argc, char** argv) {
    using namespace zoka;
    const std::vector<std::string> all(argv + (argc > 0 ? 1 : 0), argv + argc);
    engine::Folders& folders = engine::folders();
    folders.set(engine::Folder::Package, ZOKA_CONTENT_DIR);
    folders.configureFromEnvironment();
    std::optional<Options> options;
    try {
        options = parse(folders.configureFromArgs(all));
    } catch (const engine::FolderError& e) {
        std::fprintf(stderr, "zlclient: %s\n", e.what());
    }
    if (!options) {
        std::fputs(kUsage.data(), stderr);
        return kExitUsage;
    }

    setFilePathCheck(&insideClientFolders);
    engine::SystemTimeSource time;
    engine::Engine engine(time);
    net::installNetworkObjects();
    login::PanelDownloadAndLoading::installNetworkSteps();
    if (!options->gatewayUrl.empty()) {
        const std::u16string base = utf8ToUtf16(options->gatewayUrl);
        Main::globalData()->serverURL = base + u"/GatewayVQ2022.php";
        Main::globalData()->serverStateURL = base + u"/ServerStateVQ2022.php";
    }
    installScriptHost(engine);
    ui::installDialogs();
    ui::addDialogTemplates(engine.templates());
    StartupHooks startup;
    startup.decryptBytes = &ResourceManager::DecryptBytes;
    startup.initResources = &ResourceManager::Init;
    startup.isNotched = &PanelOffsetIphoneX::isLiuHai;
    installStartupHooks(startup);
    sdk::installChannelHandleHooks();
    ForTestScript::mNeedLoadedScript = {std::u16string(client::kLoaderPanel)};
    client::addClientScenes(engine, {.autoEnter = options->autoEnter});
    static login::PanelPatchLoaders patchLoaders;
    login::PanelVQLogin::installPatchLoaders(&patchLoaders);
    if (options->seconds) {
        const double end = time.monotonicSeconds() + *options->seconds;
        // `end` by value: the block ends before the frames run.
        engine.addPhaseWork(engine::FramePhase::End, [&time, &engine, end] {
            if (time.monotonicSeconds() >= end) engine.quit(0);
        });
    }
    if (options->autoEnter) {
        // The road ends when the main menu is up and the login scene gone.
        engine.addPhaseWork(engine::FramePhase::End, [&] {
            const std::vector<std::string> loaded = engine.scenes().loadedNames();
            const auto has = [&](std::string_view n) {
                return std::find(loaded.begin(), loaded.end(), n) != loaded.end();
            };
            if (has(client::kMainMenuScene) && !has(client::kLoginScene) && !engine.hasQuit()) {
                Main::LogServer(u"MainMenu", u"entered", u"");
                engine.quit(0);
            }
        });
    }
    engine.scenes().load(client::kLoginScene);
    int code = 0;
    if (options->frameStep) {
        const double step = *options->frameStep;
        for (std::int64_t f = 0; !engine.hasQuit() && (options->frames < 0 || f < options->frames);
             ++f) {
            const double start = time.monotonicSeconds();
            engine.runFrames(1, step);
            if (const int fps = engine.clock().targetFrameRate(); fps > 0)
                time.sleepUntil(start + 1.0 / fps);
        }
        code = engine.exitCode();
    } else {
        code = engine.run(options->frames);
    }
    // Nothing of the network or the scripts outlives the run.
    RPCManager::GetInstance().Stop();
    stopScriptThreads();
    return code;
}
