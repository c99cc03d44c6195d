/*
 * Fades the background music from one track to the next on a single sound source, and plays named
 * sound effects from sources kept per name. A request only sets the fade's state; `onFrame` then
 * lowers the old track, swaps the clip and raises the new one. `MusicControl` makes itself known
 * as `Main::gMusicControl` when it starts. The effects take mute and volume from Main's first
 * sound source on each play.
 */
#include "ui/music.h"

#include <algorithm>

#include "core/binder.h"
#include "core/utf.h"
#include "engine/clone_map.h"
#include "engine/content.h"
#include "engine/engine.h"
#include "engine/world.h"
#include "shell/main.h"

namespace zoka {
namespace {

using engine::SoundSource;

// The outgoing track gives way once its volume is down to this value, so the swap does not wait
// for silence.
constexpr float kSwitchVolume = 0.1f;

bool exists(const Ref<SoundSource>& source) {
    return source && source->alive();
}

}  // namespace

// ---- MusicControl -------------------------------------------------------------------------------

MusicControl::MusicControl(const MusicControl& other)
    : MusicControlLink(other),
      musicSource(other.musicSource),
      normalBGM(other.normalBGM),
      battleBGM(other.battleBGM),
      loginBGM(other.loginBGM),
      winBGM(other.winBGM),
      loseBGM(other.loseBGM),
      choubaobaoBGM(other.choubaobaoBGM),
      fuBenBGM(other.fuBenBGM),
      jingJiChangBGM(other.jingJiChangBGM),
      YiShouDaoBGM(other.YiShouDaoBGM) {}

// The source is part of the cloned tree and must point at the copy's own; the clips are assets
// that original and copy can share.
void MusicControl::remapRefs(const engine::CloneMap& map) {
    musicSource = map.map(musicSource);
}

SoundSource* MusicControl::source() const {
    return exists(musicSource) ? musicSource.get() : nullptr;
}

// Starts a fade to `clip` unless the source already holds `guard`, which may be a different clip.
// Without a source the current clip counts as null, so a null `guard` returns early too.
void MusicControl::startTrack(const Clip& guard, const Clip& clip, bool loop) {
    SoundSource* s = source();
    const engine::SoundClip* current = s ? s->clip().get() : nullptr;
    if (current == guard.get()) return;
    track1 = track0;
    track2 = clip;
    // Applies at once, so the outgoing clip has the new loop setting while it fades.
    if (s) s->setLoop(loop);
    isFading = true;
    track2Volumn = 0.0f;
    track2Playing = false;
    // The fade starts from full volume, even when an earlier one was still under way.
    track1Volumn = MAX_MUSIC_VOLUMN;
}

// Fades to whatever `track2` holds, with no check of the current clip and the loop setting left
// alone, so `track2` has to be set beforehand.
void MusicControl::startFade() {
    track2Volumn = 0.0f;
    isFading = true;
    track1Volumn = MAX_MUSIC_VOLUMN;
    track2Playing = false;
}

void MusicControl::PauseBGM() {
    if (SoundSource* s = source()) s->pause();
}

void MusicControl::onStart() {
    Main::gMusicControl = Ref<MusicControlLink>(this);
    if (SoundSource* s = source()) {
        s->setClip(loginBGM);
        s->setVolume(MAX_MUSIC_VOLUMN);
    }
    // The source has the login clip by now; dropping this reference means the field does not keep
    // the clip alive after another track replaces it.
    loginBGM = nullptr;
    track0 = normalBGM;
    track1 = nullptr;
    track2 = nullptr;
}

void MusicControl::onFrame() {
    if (!isFading) return;
    // The factor 2 makes the full range last half a second: a frame of 0.1 s moves the volume by a
    // fifth of the maximum.
    const float step =
        MAX_MUSIC_VOLUMN * static_cast<float>(engine::Engine::running().clock().deltaTime()) * 2.0f;
    SoundSource* s = source();
    if (track1Volumn > kSwitchVolume) {
        track1Volumn -= step;
        if (s) s->setVolume(std::max(track1Volumn, 0.0f));
    }
    // Tested again because the step above may just have reached the threshold; the swap then
    // happens in the same frame.
    if (track1Volumn > kSwitchVolume) return;
    // The flag lets the swap happen once per fade; without it the clip would restart each frame
    // while the volume rises.
    if (!track2Playing) {
        track2Playing = true;
        if (s) {
            s->setClip(track2);
            // The volume is set further down in this same frame, so the new track begins one step
            // above zero, not at the old track's last level.
            s->play();
        }
        track0 = track2;
    }
    // The last step may overshoot, so the source gets a clamped value. The fade ends on the frame
    // after the maximum was reached.
    if (track2Volumn < MAX_MUSIC_VOLUMN) {
        track2Volumn += step;
        if (s) s->setVolume(std::min(track2Volumn, MAX_MUSIC_VOLUMN));
    } else {
        isFading = false;
    }
}

// ---- playAnimSE ---------------------------------------------------------------------------------

void playAnimSE::play(std::u16string_view soundName) {
    // A name gets its source on first use and keeps it for later plays. If that source was
    // destroyed meanwhile, a new one replaces the dead entry, which is why the map is written with
    // `insert_or_assign`.
    auto it = audios.find(soundName);
    if (it == audios.end() || !exists(it->second)) {
        auto& made = node()->add<SoundSource>();
        // Keeps the source silent until `playOneShot` below, when mute and volume have been
        // applied.
        made.setPlayOnWake(false);
        // The name is relative to "audio/": "hit" loads "audio/hit".
        made.setClip(engine::Engine::running().content().load<engine::SoundClip>(
            "audio/" + utf16ToUtf8(soundName)));
        it = audios.insert_or_assign(std::u16string(soundName), Ref<SoundSource>(&made)).first;
    }
    SoundSource& source = *it->second;
    // The shell's first effect source may not exist yet (before Main wakes)
    // or may be gone: then the source keeps its own settings.
    if (!Main::soundSources.empty() && exists(Main::soundSources[0])) {
        const SoundSource& shell = *Main::soundSources[0];
        source.setMute(shell.mute());
        source.setVolume(shell.volume());
    }
    source.playOneShot(source.clip());
}

// Destroys just the sources this behaviour made and leaves others on the node alone. With the map
// empty, the next play builds them anew.
void playAnimSE::onDisable() {
    for (auto& [name, source] : audios)
        if (exists(source)) source->node()->world()->destroy(*source);
    audios.clear();
}

void playAnimSE::playMessage(const Var& soundName) {
    // An argument that is null or not a string gives a null cast, and the message is ignored.
    if (auto* text = dynamic_cast<String*>(soundName.object())) play(text->view());
}

const engine::BehaviourTable& playAnimSE::table() const {
    static const engine::BehaviourTable t = engine::BehaviourTable::Builder<playAnimSE>()
                                                .message("play", &playAnimSE::playMessage)
                                                .build();
    return t;
}

// ---- What scripts see ---------------------------------------------------------------------------

const HostType& MusicControl::staticType() {
    using M = MusicControl;
    static const HostType type = describe<M>(u"", u"MusicControl", [](TypeBuilder<M>& b) {
        b.guard(&engine::requireMainThread)
            .base<MusicControlLink>()
            .field(u"musicSource", &M::musicSource)
            .field(u"normalBGM", &M::normalBGM)
            .field(u"battleBGM", &M::battleBGM)
            .field(u"loginBGM", &M::loginBGM)
            .field(u"winBGM", &M::winBGM)
            .field(u"loseBGM", &M::loseBGM)
            .field(u"choubaobaoBGM", &M::choubaobaoBGM)
            .field(u"fuBenBGM", &M::fuBenBGM)
            .field(u"jingJiChangBGM", &M::jingJiChangBGM)
            .field(u"YiShouDaoBGM", &M::YiShouDaoBGM)
            .field(u"isFading", &M::isFading)
            .field(u"track0", &M::track0)
            .field(u"track1", &M::track1)
            .field(u"track2", &M::track2)
            .field(u"track1Volumn", &M::track1Volumn)
            .field(u"track2Volumn", &M::track2Volumn)
            .field(u"track2Playing", &M::track2Playing)
            .method(u"PlayNormalBGM", &M::PlayNormalBGM)
            .method(u"PlayBattleBGM",
                    [](M& m, engine::SoundClip* ac) { m.PlayBattleBGM(Clip(ac)); })
            .method(u"PlayWinBGM", &M::PlayWinBGM)
            .method(u"PlayLoseBGM", &M::PlayLoseBGM)
            .method(u"PlayChouBaoBaoBGM", &M::PlayChouBaoBaoBGM)
            .method(u"PlayFuBenBGM", &M::PlayFuBenBGM)
            .method(u"PlayJingJiChangBGM", &M::PlayJingJiChangBGM)
            .method(u"PlayYiShouDaoBGM", &M::PlayYiShouDaoBGM)
            .method(u"startFade", &M::startFade)
            .method(u"PauseBGM", &M::PauseBGM);
    });
    return type;
}

// Scripts reach `play` through this type, while messages sent by name go through `table()`; both
// end in the same method.
const HostType& playAnimSE::staticType() {
    static const HostType type =
        describe<playAnimSE>(u"", u"playAnimSE", [](TypeBuilder<playAnimSE>& b) {
            b.guard(&engine::requireMainThread)
                .base<engine::Behaviour>()
                .method(u"play", [](playAnimSE& p, const Ref<String>& name) {
                    p.play(name ? name->view() : std::u16string_view());
                });
        });
    return type;
}

}  // namespace zoka

ZOKA_DESCRIBE_AT_START(zoka::MusicControl::staticType())
ZOKA_DESCRIBE_AT_START(zoka::playAnimSE::staticType())
