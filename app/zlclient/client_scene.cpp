#include "app/zlclient/client_scene.h"

#include <string>

#include "assets/render_stages.h"
#include "engine/sound_source.h"
#include "engine/world.h"
#include "host/dyn_scirpt_behaviour.h"
#include "shell/main.h"
#include "ui/music.h"

namespace zoka::client {

void addLoginScene(engine::Engine& engine) {
    engine.templates().add("Interface/Prefab/TestBgMap", [](engine::Node& root) {
        root.add<DynScirptBehaviour>().scriptFileName = std::u16string(kLoaderPanel);
    });
    RenderTextureRoot::registerTemplates(engine.templates());
    engine.scenes().add(std::string(kLoginScene), [](engine::World& world) {
        engine::Node& main = world.create("Main");
        engine::Node& music = world.create("BGM", &main);
        music.add<MusicControl>().musicSource =
            Ref<engine::SoundSource>(&music.add<engine::SoundSource>());
        engine::Node& sounds = world.create("AudioSource", &main);
        sounds.add<engine::SoundSource>();
        Main& behaviour = main.add<Main>();
        behaviour.bgmGO = Ref<engine::Node>(&music);
        behaviour.asGO = Ref<engine::Node>(&sounds);
        world.create("PanelVQLogin");
    });
}

}  // namespace zoka::client
