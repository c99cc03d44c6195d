#pragma once
// SoundSource: the attachment that plays sound clips (engine/sound_clip.h).
// Nothing is heard; the source keeps what it plays, where it is in the
// clip, and how loud it would be.
//
//   play         starts the clip from its beginning (also while it plays or
//                is paused)
//   playOneShot  plays a clip once on top of whatever the source plays, as
//                many times over as it is called; it leaves `clip` alone
//   stop         ends the clip and every one-shot
//   pause        holds everything until the next play or stop
//
// A clip ends once its length has passed, sped up or slowed down by the
// pitch; with loop set the clip starts over instead (one-shots never loop).
// The source is playing while its clip or a one-shot plays and it is not
// paused. Setting another clip ends the clip's playback; a clip that reads
// as destroyed stops.
//
// Only a source that is active and enabled plays: play and playOneShot
// elsewhere are refused with a warning, and a source that is disabled, whose
// node is deactivated or that is destroyed stops. With play-on-wake set
// (the default), the clip starts whenever the source becomes active and
// enabled, first of all right after it wakes. The engine's sound mixer
// (engine/sound_mixer.h) moves playback on by unscaled time every frame.

#include <vector>

#include "engine/behaviour.h"
#include "engine/sound_clip.h"

namespace zoka::engine {

class SoundSource final : public Behaviour {
    ZOKA_HOST_CLASS(SoundSource)

public:
    SoundSource() = default;
    // A copy has the settings (clip, volume, pitch, loop, mute, play-on-wake),
    // not the playback.
    Ref<Attachment> clone() const override { return make<SoundSource>(*this); }
    SoundSource(const SoundSource& other);

    const Ref<SoundClip>& clip() const noexcept { return clip_; }
    void setClip(Ref<SoundClip> clip);

    void play();
    void playOneShot(Ref<SoundClip> clip);
    void stop();
    void pause();

    bool isPlaying() const noexcept;
    // Seconds into the clip.
    double time() const noexcept { return position_; }
    // One-shots still playing.
    std::size_t oneShotCount() const noexcept { return oneShots_.size(); }

    bool loop() const noexcept { return loop_; }
    void setLoop(bool loop) noexcept { loop_ = loop; }
    bool mute() const noexcept { return mute_; }
    void setMute(bool mute) noexcept { mute_ = mute; }
    // 0 to 1; a value outside is clamped (not a number counts as 0).
    float volume() const noexcept { return volume_; }
    void setVolume(float volume) noexcept;
    // 1 is the clip's own speed; a negative or non-finite pitch is refused
    // with a warning.
    float pitch() const noexcept { return pitch_; }
    void setPitch(float pitch);
    bool playOnWake() const noexcept { return playOnWake_; }
    void setPlayOnWake(bool play) noexcept { playOnWake_ = play; }

    // Moves playback on by `seconds` of unscaled time (the mixer calls it).
    void advance(double seconds);

    void onEnable() override;
    void onDisable() override;

private:
    struct OneShot {
        Ref<SoundClip> clip;
        double position = 0.0;
    };
    static bool playable(const Ref<SoundClip>& clip) noexcept {
        return clip && !clip->isDestroyed();
    }
    bool refusedWhenInactive() const;
    void endClip() noexcept;

    Ref<SoundClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnWake_ = true;

    bool clipPlaying_ = false;
    bool paused_ = false;
    double position_ = 0.0;
    std::vector<OneShot> oneShots_;
};

}  // namespace zoka::engine
