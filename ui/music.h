#pragma once
// Background music and animation sounds.
//
// `MusicControl` plays the music on one audio source and switches tracks by
// a cross-fade on scaled time: the playing track falls by twice the full
// volume a second until it is at 0.1 or below, then the new clip starts
// from its beginning in that frame and rises the same way to full volume.
// A track asked for while its guard clip is the source's clip does nothing;
// another call during a fade restarts the fade towards the last one asked
// for. It becomes `Main::gMusicControl` when it starts.
//
// `playAnimSE` plays the sounds animation events name, each on an audio
// source of its own (made on first use, clip "audio/" + name from the
// built-in resources), with the mute state and volume of `Main`'s first
// effect source at each play; without that source a source keeps its own.

#include <map>
#include <string>
#include <string_view>

#include "engine/behaviour.h"
#include "engine/sound_clip.h"
#include "engine/sound_source.h"
#include "shell/ui_links.h"

namespace zoka {

class MusicControl final : public MusicControlLink {
    ZOKA_HOST_CLASS(MusicControl)

public:
    using Clip = Ref<engine::SoundClip>;

    MusicControl() = default;
    MusicControl(const MusicControl& other);
    Ref<engine::Attachment> clone() const override { return make<MusicControl>(*this); }
    void remapRefs(const engine::CloneMap& map) override;

    Ref<engine::SoundSource> musicSource;
    Clip normalBGM, battleBGM, loginBGM, winBGM, loseBGM, choubaobaoBGM, fuBenBGM, jingJiChangBGM,
        YiShouDaoBGM;
    bool isFading = false;
    // Records only: the current clip and the one before the last switch.
    Clip track0, track1;
    // The clip to switch to.
    Clip track2;
    static constexpr float MAX_MUSIC_VOLUMN = 1.0f;
    float track1Volumn = 1.0f;
    float track2Volumn = 0.0f;
    bool track2Playing = false;

    void PlayNormalBGM() { startTrack(normalBGM, normalBGM, true); }
    // `ac` when given, else `battleBGM`; guarded by `battleBGM` either way.
    void PlayBattleBGM(Clip ac) { startTrack(battleBGM, ac ? ac : battleBGM, true); }
    void PlayWinBGM() { startTrack(winBGM, winBGM, false); }
    void PlayLoseBGM() { startTrack(loseBGM, loseBGM, false); }
    void PlayChouBaoBaoBGM() { startTrack(choubaobaoBGM, choubaobaoBGM, true); }
    void PlayFuBenBGM() { startTrack(fuBenBGM, fuBenBGM, true); }
    void PlayJingJiChangBGM() { startTrack(jingJiChangBGM, jingJiChangBGM, true); }
    void PlayYiShouDaoBGM() { startTrack(YiShouDaoBGM, YiShouDaoBGM, true); }
    // Restarts the fade towards `track2`.
    void startFade();
    void PauseBGM();

    // Registers itself, puts the login clip on the source without playing
    // it and forgets it, and sets full volume.
    void onStart() override;
    void onFrame() override;

private:
    void startTrack(const Clip& guard, const Clip& clip, bool loop);
    engine::SoundSource* source() const;
};

class playAnimSE final : public engine::Behaviour {
    ZOKA_HOST_CLASS(playAnimSE)

public:
    playAnimSE() = default;
    // A copy makes its own sources.
    playAnimSE(const playAnimSE& other) : engine::Behaviour(other) {}
    Ref<engine::Attachment> clone() const override { return make<playAnimSE>(*this); }

    std::map<std::u16string, Ref<engine::SoundSource>, std::less<>> audios;

    void play(std::u16string_view soundName);
    // Destroys every source and forgets them.
    void onDisable() override;
    const engine::BehaviourTable& table() const override;

private:
    void playMessage(const Var& soundName);
};

}  // namespace zoka
