/*
 * Registers the builders for the client's scenes and node templates, and supplies an optional
 * scripted player for runs without a user. Registering creates no nodes: a builder makes its node
 * tree when the engine invokes it. The login builder creates parents before children and hands the
 * login panel and Main references to the nodes they use. The player, added only on request, polls
 * the global state of Main and the panel each frame and acts through node messages, with an open
 * message box taking priority over the login page.
 */
#include "app/zlclient/client_scene.h"

#include <string>

#include "assets/render_stages.h"
#include "core/utf.h"
#include "engine/sound_source.h"
#include "engine/ui/widget.h"
#include "engine/world.h"
#include "host/dyn_scirpt_behaviour.h"
#include "login/panel_download_and_loading.h"
#include "login/panel_vq_login.h"
#include "sdk/channel_sdk_handle.h"
#include "shell/logger.h"
#include "shell/main.h"
#include "ui/message_boxes.h"
#include "ui/music.h"

namespace zoka::client {
namespace {

// The headless player: confirms a box after reading it for a second, ticks
// the agreement, and taps enter once a server is selected and the channel
// SDK is ready, again after a way back.
class HeadlessPlayer final : public engine::Behaviour {
public:
    Ref<engine::Attachment> clone() const override { return make<HeadlessPlayer>(*this); }
    // Takes at most one step a frame, so the effect of one message is seen before the next is
    // chosen.
    void onFrame() override {
        if (readBox()) return;
        auto* panel = dynamic_cast<login::PanelVQLogin*>(Main::panelVQLogin.get());
        // A player acts once the screen shows a server.
        if (!panel || !panel->alive() || !panel->selectServer()) return;
        if (panel->gou && !panel->gou->activeOwn()) {
            panel->node()->send("OnClickXieYi");
            return;
        }
        const bool onMainPage = panel->panelMainGo && panel->panelMainGo->activeOwn();
        if (!onMainPage) {
            // Leaving the main page rearms the tap; without this the player would enter only once
            // and stall after coming back.
            tapped_ = false;
            return;
        }
        if (tapped_ || !sdk::ChannelSDKHandle::bInited) return;
        tapped_ = true;
        panel->node()->send("OnClickEnterGame");
    }

private:
    // Whether a box is up; it is confirmed once it has been read.
    bool readBox() {
        const Ref<engine::Node>& go = Main::messageBoxGo;
        MessageBox* box = go && go->alive() ? go->attachment<MessageBox>() : nullptr;
        // A box that is done but still attached counts as up, so the login page stays untouched
        // until it is gone. Clearing box_ gives the next box its own full reading time, even if it
        // reuses the same address.
        if (!box || box->done()) {
            box_ = nullptr;
            return box != nullptr;
        }
        const double now = engine::Engine::running().clock().monotonicSeconds();
        if (box != box_) {
            box_ = box;
            shownAt_ = now;
            return true;
        }
        // With a box first seen at 12.0, frames before 13.0 only wait; at 13.0 the difference is
        // no longer below 1.0 and the box is confirmed.
        if (now - shownAt_ < kBoxReadSeconds) return true;
        const std::u16string text = box->labelContent ? box->labelContent->text() : u"";
        Logger::LogInfo(u"headless player: box \"" + text + u"\" confirmed");
        // box_ and shownAt_ stay as they are, so a box not done by the next frame is confirmed
        // again without a new wait.
        box->OnClickOK();
        return true;
    }

    static constexpr double kBoxReadSeconds = 1.0;
    bool tapped_ = false;
    // Used only for comparing identity and never dereferenced, so it need not keep the box alive.
    MessageBox* box_ = nullptr;
    double shownAt_ = 0.0;
};

template <class W>
Ref<W> widget(engine::World& world, const char* name, engine::Node& parent) {
    return Ref<W>(&world.create(name, &parent).add<W>());
}

void loadingScreen(engine::World& world, login::PanelVQLogin& panel, engine::Node& parent) {
    engine::Node& node = world.create("PanelDownloadAndLoading", &parent);
    // Switched off before anything is attached, so the screen and its widgets are built under an
    // inactive node.
    node.setActive(false);
    auto& screen = node.add<login::PanelDownloadAndLoading>();
    screen.tips = widget<engine::ui::Label>(world, "tips", node);
    screen.downloadOrLoading = widget<engine::ui::Label>(world, "downloadOrLoading", node);
    screen.loadingOrDownloading = widget<engine::ui::Label>(world, "loadingOrDownloading", node);
    screen.loading = widget<engine::ui::Label>(world, "loading", node);
    screen.bar = Ref<engine::ui::BasicSprite>(widget<engine::ui::SpriteWidget>(world, "bar", node));
    panel.downloadAndLoading = Ref<login::PanelDownloadAndLoadingLink>(&screen);
}

void loginScene(engine::World& world, const SceneOptions& options) {
    engine::Node& main = world.create("Main");
    engine::Node& music = world.create("BGM", &main);
    // The right side of an assignment is evaluated first, so the sound source is attached before
    // the music control that refers to it.
    music.add<MusicControl>().musicSource =
        Ref<engine::SoundSource>(&music.add<engine::SoundSource>());
    engine::Node& sounds = world.create("AudioSource", &main);
    sounds.add<engine::SoundSource>();
    Main& behaviour = main.add<Main>();
    behaviour.bgmGO = Ref<engine::Node>(&music);
    behaviour.asGO = Ref<engine::Node>(&sounds);
    world.create("MainCenterRoot");
    engine::Node& login = world.create("PanelVQLogin");
    auto& panel = login.add<login::PanelVQLogin>();
    panel.panelMainGo = Ref<engine::Node>(&world.create("PanelMain", &login));
    // Hangs under the main page node, so panelMainGo must already be set here.
    panel.gou = Ref<engine::Node>(&world.create("gou", panel.panelMainGo.get()));
    panel.verNew = widget<engine::ui::Label>(world, "verNew", *panel.panelMainGo);
    loadingScreen(world, panel, login);
    if (options.autoEnter) world.create("HeadlessPlayer").add<HeadlessPlayer>();
}

}  // namespace

void addClientScenes(engine::Engine& engine, const SceneOptions& options) {
    engine.templates().add("Interface/Prefab/TestBgMap", [](engine::Node& root) {
        auto& loader = root.add<DynScirptBehaviour>();
        // The program's start-up lists this same constant among the needed scripts, so the two
        // must keep sharing it.
        loader.scriptFileName = std::u16string(kLoaderPanel);
        loader.scriptUpdateFPS = 10.0f;
    });
    engine.templates().add("Interface/Prefab/ProcessNetwork", [](engine::Node& root) {
        auto& network = root.add<DynScirptBehaviour>();
        network.scriptFileName = u"ProcessNetwork";
        network.scriptUpdateFPS = 30.0f;
    });
    RenderTextureRoot::registerTemplates(engine.templates());
    // The options are captured by value: the builder runs at scene load, when the caller's
    // temporary is already gone.
    engine.scenes().add(std::string(kLoginScene),
                        [options](engine::World& world) { loginScene(world, options); });
    // With auto-enter, the run ends once this scene is loaded and the login scene is not.
    engine.scenes().add(std::string(kMainMenuScene), [](engine::World& world) {
        engine::Node& ui = world.create("UIManager");
        world.create("texMap", &ui);
        Logger::LogInfo(u"MainMenu scene loaded");
    });
}

}  // namespace zoka::client
