// Music and sound: the mute switches kept in stored settings, one-shot
// effects from a pool that grows only while every source is busy, and
// looping sounds by name. The pools hold copies of the first effect source
// made under its parent. A source whose object was destroyed elsewhere
// counts as absent, so that its sound name can play again.

#include "engine/engine.h"
#include "engine/stored_settings.h"
#include "engine/world.h"
#include "shell/main.h"

namespace zoka {
namespace {

using engine::SoundSource;

bool exists(const Ref<SoundSource>& source) {
    return source && source->alive();
}

Ref<engine::SoundClip> loadSound(std::u16string_view name) {
    const auto load = dialogHooks().loadSound;
    return load ? load(name) : Ref<engine::SoundClip>();
}

void storeSwitch(std::u16string_view key, bool isMute) {
    engine::StoredSettings& settings = engine::storedSettings();
    settings.setInt(key, isMute ? 1 : 0);
    settings.save();
}

// The template of the pools: element 0 of the effect sources.
SoundSource* templateSource() {
    if (Main::soundSources.empty() || !exists(Main::soundSources[0])) return nullptr;
    return Main::soundSources[0].get();
}

// A copy of the template's object under the template's parent, and the
// copy's source that matches the template, stopped at pitch 1.
SoundSource* copyTemplate() {
    SoundSource* source = templateSource();
    if (!source) return nullptr;
    engine::Node& original = *source->node();
    const std::vector<SoundSource*> originals = original.attachments<SoundSource>();
    const auto at = std::find(originals.begin(), originals.end(), source) - originals.begin();
    engine::Node& copy = original.world()->instantiate(original, original.parent());
    SoundSource* made = copy.attachments<SoundSource>().at(static_cast<std::size_t>(at));
    made->stop();
    made->setPitch(1.0f);
    return made;
}

}  // namespace

void Main::SetSoundMute(bool isMute) {
    for (const Ref<SoundSource>& source : soundSources) {
        if (!exists(source)) continue;
        source->setMute(isMute);
        if (engine::Node* parent = source->node()->parent()) {
            if (auto* own = parent->attachment<SoundSource>()) own->setMute(isMute);
        }
    }
    isSoundMute = isMute;
    storeSwitch(soundKey, isMute);
}

void Main::SetMusicMute(bool isMute) {
    if (exists(musicSource)) musicSource->setMute(isMute);
    isMusicMute = isMute;
    storeSwitch(musicKey, isMute);
}

void Main::PlaySound(std::u16string_view soundName) {
    if (isSoundMute) return;
    const Ref<engine::SoundClip> clip = loadSound(soundName);
    if (!clip) return;
    for (const Ref<SoundSource>& source : mAudioSources) {
        if (!exists(source) || source->isPlaying()) continue;
        source->setClip(clip);
        source->setPitch(1.0f);
        source->play();
        return;
    }
    if (SoundSource* made = copyTemplate()) {
        made->playOneShot(clip);
        mAudioSources.push_back(Ref<SoundSource>(made));
    }
}

void Main::PlaySound(std::u16string_view soundName, float fDelay) {
    if (fDelay <= 0.0f) {
        PlaySound(soundName);
        return;
    }
    if (Main* main = instance())
        main->startRoutine(std::string(kCorPlaySound),
                           main->CorPlaySound(std::u16string(soundName), fDelay));
}

engine::Routine Main::CorPlaySound(std::u16string soundName, float fDelay) {
    co_await engine::wait::seconds(fDelay);
    PlaySound(soundName);
}

void Main::PlaySoundOnMain(std::u16string_view soundName) {
    if (isSoundMute) return;
    SoundSource* source = templateSource();
    const Ref<engine::SoundClip> clip = loadSound(soundName);
    if (!source || !clip) return;
    source->setClip(clip);
    source->play();
}

void Main::PlayLoopSound(std::u16string_view soundName) {
    if (isSoundMute) return;
    auto& loops = mAudioLoopSources;
    // Entries whose object is gone count as absent.
    std::erase_if(loops, [](const auto& entry) { return !exists(entry.second); });
    if (auto it = loops.find(soundName); it != loops.end()) {
        it->second->play();
        return;
    }
    const Ref<engine::SoundClip> clip = loadSound(soundName);
    if (!clip) return;
    Ref<SoundSource> source;
    for (auto it = loops.begin(); it != loops.end(); ++it) {
        if (it->second->isPlaying()) continue;
        source = it->second;
        loops.erase(it);
        break;
    }
    if (!source) {
        SoundSource* made = copyTemplate();
        if (!made) return;
        made->setLoop(true);
        source = Ref<SoundSource>(made);
    }
    source->setClip(clip);
    source->play();
    loops.emplace(std::u16string(soundName), std::move(source));
}

void Main::StopLoopSound(std::u16string_view soundName) {
    auto it = mAudioLoopSources.find(soundName);
    if (it == mAudioLoopSources.end()) return;
    const Ref<SoundSource> source = std::move(it->second);
    mAudioLoopSources.erase(it);
    if (exists(source)) source->node()->world()->destroy(*source->node());
}

}  // namespace zoka
