#pragma once
// A running engine with a live Main, a login panel object that carries the
// patch loaders' routines, the loader panel "TestBgMap" (a script behaviour
// beside a counter of its enables) and a local gateway that serves bundle
// files; patch addresses of plain http to the loopback host are accepted.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "assets/resource_manager.h"
#include "engine/bundle.h"
#include "engine/engine.h"
#include "host/dyn_scirpt_behaviour.h"
#include "host/for_test_script.h"
#include "login/patch_loaders.h"
#include "shell/main.h"
#include "tests/login/login_fixtures.h"
#include "tests/login/test_gateway.h"

namespace zoka::test {

class EnableCounter final : public engine::Behaviour {
public:
    Ref<engine::Attachment> clone() const override { return make<EnableCounter>(*this); }
    void onEnable() override { ++enables; }
    int enables = 0;
};

class PanelHost final : public engine::Behaviour {
public:
    Ref<engine::Attachment> clone() const override { return make<PanelHost>(*this); }
};

using login::AssetKind;

class PatchTest : public LoginTest {
protected:
    static constexpr double kFrame = 1.0 / 30;

    PatchTest() {
        login::LoginSettings::current().loopbackHttp = true;
        login::PatchLoaders::ResetState();
        // One processor and no real sleeps: a small pool, built at once.
        ForTestScript::setPlatform({[] { return 1; }, [](std::chrono::milliseconds) {}});
        ForTestScript::mNeedLoadedScript.clear();
        DynScirptBehaviour::Init();
        Main::m_HadInitialize = true;
        main_ = Ref<Main>(&engine_.world().create("Main").add<Main>());
        panel_ = Ref<PanelHost>(&engine_.world().create("PanelVQLogin").add<PanelHost>());
        engine_.templates().add("Interface/Prefab/TestBgMap", [](engine::Node& root) {
            root.add<DynScirptBehaviour>().scriptFileName = u"TestBgMap";
            root.add<EnableCounter>();
        });
        engine_.runFrames(1, 0.0);
        main_->stopRoutines("CorStart");
        ResourceManager::Init();
        clearBundles();
        engine_.runFrames(1, 0.0);
    }

    // The registry is process-wide: each test starts and ends with none.
    static void clearBundles() {
        ResourceManager::ClearCsAB(true);
        ResourceManager::ClearCsvAB(true);
        ResourceManager::ClearActorAB(true, true);
        ResourceManager::ClearImageAB(true, true);
        ResourceManager::ClearInterfaceEffectSoundAB(true, true);
    }
    ~PatchTest() override {
        clearBundles();
        DynScirptBehaviour::Init();
        login::PatchLoaders::ResetState();
        Main::globalData()->SetInt(login::PatchLoaders::kScriptBundleState, 0);
    }

    // The loader panel shown under the scene root; its enable counter.
    EnableCounter* showLoaderPanel() {
        DynScirptBehaviour* p = DynScirptBehaviour::ShowHotUpdatePanel(u"TestBgMap", nullptr);
        return p ? p->node()->attachment<EnableCounter>() : nullptr;
    }

    // A bundle of one text asset named `asset`.
    static std::string bundleBytes(const std::string& asset) {
        const auto bytes = engine::BundleWriter().addText(asset, "x").bytes();
        return {bytes.begin(), bytes.end()};
    }
    // Serves a bundle at `path`; the entry that names it.
    Ref<login::AssetContent> serveBundle(const std::string& path, const std::string& asset,
                                         AssetKind kind) {
        const std::string body = bundleBytes(asset);
        gateway.route(path, {body});
        return entry(path, body.size(), kind);
    }
    Ref<login::AssetContent> entry(const std::string& path, std::size_t size, AssetKind kind) {
        return login::CreateAssetContent(
            utf8ToUtf16(gateway.url(path) + "|" + std::to_string(size)), kind);
    }

    // Runs frames of the fixed step until `done` holds (true), or gives up
    // after 20 s of wall time (false): downloads take real time.
    bool runUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine_.runFrames(1, kFrame);
        }
        return true;
    }
    // Game seconds at the fixed step.
    void runSeconds(double s) { engine_.runFrames(static_cast<int>(s / kFrame + 0.5), kFrame); }

    std::size_t requestsOf(const std::string& path) const {
        std::size_t n = 0;
        for (const std::string& r : gateway.requests()) n += r == path;
        return n;
    }
    std::int32_t scriptState() const {
        return Main::globalData()->GetInt(login::PatchLoaders::kScriptBundleState, 0);
    }

    TestGateway gateway;
    engine::Engine engine_;
    Ref<Main> main_;
    Ref<PanelHost> panel_;
};

}  // namespace zoka::test
