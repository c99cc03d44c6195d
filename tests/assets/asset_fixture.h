#pragma once
// The shared fixture of the asset tests: a stepped engine with its service
// object, a log capture, private client folders, fixture bundles written in
// the test, stand-ins for the layering component and for a script behaviour.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/background_downloads.h"
#include "assets/presentation_hooks.h"
#include "assets/resource_manager.h"
#include "core/collections.h"
#include "core/string.h"
#include "engine/bundle_entries.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "shell/main.h"
#include "shell/script_host_links.h"
#include "tests/engine/client_folders.h"

namespace zoka::test {

// The layering component the render-stage code would add.
class FakeLayer : public engine::Behaviour {
public:
    Ref<engine::Attachment> clone() const override { return make<FakeLayer>(*this); }
    std::int32_t order = -1;
};

// The prefab offset of the render-stage code: a template with a child named
// "offset" asks for (0, -50, -40).
inline void installFakePresentation() {
    assets::PresentationHooks h;
    h.prefabOffset = [](const engine::Node& n) -> std::optional<engine::Float3> {
        if (!n.findChild("offset")) return std::nullopt;
        return engine::Float3{0.0f, -50.0f, -40.0f};
    };
    h.hasSkeletonLayer = [](const engine::Node& n) { return n.attachment<FakeLayer>() != nullptr; };
    h.addSkeletonLayer = [](engine::Node& n) { n.add<FakeLayer>(); };
    h.setSkeletonOrder = [](engine::Node& n, std::int32_t order) {
        if (FakeLayer* l = n.attachment<FakeLayer>()) l->order = order;
    };
    assets::installPresentationHooks(h);
}

// A script behaviour that records the calls it gets.
class FakeScript : public ScriptBehaviourLink {
public:
    FakeScript() = default;
    FakeScript(const FakeScript& other) : ScriptBehaviourLink(other) {}
    Ref<engine::Attachment> clone() const override { return make<FakeScript>(*this); }
    Var MemberCall(std::u16string_view funName, std::span<const Var> values) override {
        calls.push_back({std::u16string(funName), std::vector<Var>(values.begin(), values.end())});
        return {};
    }
    struct Call {
        std::u16string name;
        std::vector<Var> values;
    };
    std::vector<Call> calls;
};

class AssetTest : public testing::Test {
protected:
    AssetTest() : guard_(log_) {
        reset();
        installFakePresentation();
        ResourceManager::Init();
    }
    ~AssetTest() override {
        reset();
        assets::restorePresentationHooks();
    }

    static void reset() {
        for (bool normal : {true, false}) {
            ResourceManager::ClearActorAB(false, normal);
            ResourceManager::ClearImageAB(false, normal);
            ResourceManager::ClearInterfaceEffectSoundAB(false, normal);
        }
        ResourceManager::ClearCsAB(false);
        ResourceManager::ClearCsvAB(false);
        Main::mDestoryDelay.clear();
        assets::BackgroundDownloads::downloadAssetBundles.clear();
        assets::BackgroundDownloads::downloadAssetBundleState = -2;
    }

    // A template at `path` whose root carries a child "offset" when asked.
    void addTemplate(const std::string& path, bool withOffset = false) {
        engine.templates().add(path, [withOffset](engine::Node& root) {
            if (withOffset) root.world()->create("offset", &root);
        });
    }

    // A bundle of template entries: entry name -> template path.
    static Ref<engine::Bundle> templateBundle(
        const std::vector<std::pair<std::string, std::string>>& entries) {
        engine::BundleWriter w;
        for (const auto& [name, path] : entries)
            w.add(name, engine::AssetType::Template, engine::templateEntry(path));
        return engine::Bundle::openBytes(w.bytes());
    }

    std::vector<std::string> logTexts(engine::LogSeverity severity) const {
        std::vector<std::string> out;
        for (const auto& e : log_.entries())
            if (e.severity == severity) out.push_back(e.text);
        return out;
    }
    bool logged(engine::LogSeverity severity, const std::string& text) const {
        for (const std::string& t : logTexts(severity))
            if (t == text) return true;
        return false;
    }

    static Ref<List> callbackList(std::u16string name) {
        Ref<List> list = List::makeArrayList();
        list->add(Var(String::make(std::move(name))));
        return list;
    }

    engine::CaptureLogSink log_;
    engine::ScopedLogSink guard_;
    ClientFolders dirs_;
    engine::Engine engine;
};

}  // namespace zoka::test
