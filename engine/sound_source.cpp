/*
 * Keeps the playback clock of one main clip and a list of one-shots. Enabling joins the mixer,
 * which then calls advance; disabling stops playback and leaves it. The pause flag is shared by
 * the clip and the one-shots, so both hold and resume together.
 */
#include "engine/sound_source.h"

#include <cmath>

#include "core/binder.h"
#include "engine/engine.h"
#include "engine/failure.h"
#include "engine/log.h"
#include "engine/messages.h"

namespace zoka::engine {
namespace {

// A clip counts as over within a nanosecond of its length, so that ten
// frames of 0.1 s end a clip of 1 s.
constexpr double kEndSlack = 1e-9;

// Goes through the node's world, so a source uses the mixer of the engine it lives in. The source
// must be on a node in a world.
SoundMixer& mixerOf(const SoundSource& source) {
    return source.node()->world()->engine().sound();
}

}  // namespace

// The playback members aren't listed, so they take their defaults: nothing playing, not paused,
// position 0.
SoundSource::SoundSource(const SoundSource& other)
    : Behaviour(other),
      clip_(other.clip_),
      volume_(other.volume_),
      pitch_(other.pitch_),
      loop_(other.loop_),
      mute_(other.mute_),
      playOnWake_(other.playOnWake_) {}

// Setting the same clip again also ends it. One-shots and the pause flag are left alone.
void SoundSource::setClip(Ref<SoundClip> clip) {
    clip_ = std::move(clip);
    endClip();
}

bool SoundSource::refusedWhenInactive() const {
    if (isActiveAndEnabled()) return false;
    writeLog(LogSeverity::Warning,
             subjectText(msg::kSoundSourceInactive, clip_ ? clip_->name() : "", node()));
    return true;
}

// Clearing the pause also lets held one-shots go on, even when there is no playable clip to start.
void SoundSource::play() {
    if (refusedWhenInactive()) return;
    paused_ = false;
    position_ = 0.0;
    clipPlaying_ = playable(clip_);
}

// Leaves the pause flag as it is, so a one-shot added while paused waits for the next play.
void SoundSource::playOneShot(Ref<SoundClip> clip) {
    if (refusedWhenInactive() || !playable(clip)) return;
    oneShots_.push_back({std::move(clip), 0.0});
}

void SoundSource::stop() {
    endClip();
    oneShots_.clear();
    paused_ = false;
}

void SoundSource::pause() {
    // With nothing playing the flag stays off; otherwise a later one-shot would be held from its
    // start.
    if (clipPlaying_ || !oneShots_.empty()) paused_ = true;
}

bool SoundSource::isPlaying() const noexcept {
    return !paused_ && (clipPlaying_ || !oneShots_.empty());
}

void SoundSource::setVolume(float volume) noexcept {
    volume_ = volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;
}

void SoundSource::setPitch(float pitch) {
    // Pitch 0 is accepted: each step is then 0 and a playing clip stays in place.
    if (!std::isfinite(pitch) || pitch < 0.0f) {
        writeLog(LogSeverity::Warning, std::string(msg::kPitchRefused) + std::to_string(pitch));
        return;
    }
    pitch_ = pitch;
}

void SoundSource::endClip() noexcept {
    clipPlaying_ = false;
    position_ = 0.0;
}

void SoundSource::advance(double seconds) {
    if (paused_) return;
    const double step = seconds * pitch_;
    if (clipPlaying_) {
        // A clip that is gone counts as length 0, so the next test ends it. That test comes before
        // the loop case, which keeps fmod from dividing by 0.
        const double length = playable(clip_) ? clip_->length() : 0.0;
        position_ += step;
        if (length <= kEndSlack) {
            endClip();
        } else if (position_ >= length - kEndSlack) {
            if (!loop_) {
                endClip();
            } else {
                // Keeps the overshoot, also over several passes: position 2.3 in a clip of 1 s
                // goes on at 0.3.
                position_ = std::fmod(position_, length);
                // A position just short of the end, such as 1 - 1e-10 in a clip of 1 s, passes the
                // end test but is unchanged by fmod, so it is set to the start here.
                if (position_ >= length - kEndSlack) position_ = 0.0;
            }
        }
    }
    // The playable test comes first, so the length is read only from a clip that is there.
    std::erase_if(oneShots_, [step](OneShot& shot) {
        shot.position += step;
        return !playable(shot.clip) || shot.position >= shot.clip->length() - kEndSlack;
    });
}

void SoundSource::onEnable() {
    mixerOf(*this).join(*this);
    if (playOnWake_) play();
}

void SoundSource::onDisable() {
    // Also clears the pause, so a source enabled again doesn't begin held.
    stop();
    mixerOf(*this).leave(*this);
}

const HostType& SoundSource::staticType() {
    static const HostType type =
        describe<SoundSource>(u"Engine", u"SoundSource", [](TypeBuilder<SoundSource>& b) {
            b.base<Behaviour>()
                .ctor<>()
                .property(
                    u"clip", [](const SoundSource& s) { return s.clip(); },
                    [](SoundSource& s, SoundClip* clip) { s.setClip(Ref<SoundClip>(clip)); })
                .method(u"play", &SoundSource::play)
                .method(
                    u"playOneShot",
                    [](SoundSource& s, SoundClip* clip) { s.playOneShot(Ref<SoundClip>(clip)); })
                .arg(u"clip")
                .method(u"stop", &SoundSource::stop)
                .method(u"pause", &SoundSource::pause)
                .property(u"isPlaying", &SoundSource::isPlaying)
                .property(u"time",
                          [](const SoundSource& s) { return static_cast<float>(s.time()); })
                .property(u"loop", &SoundSource::loop, &SoundSource::setLoop)
                .property(u"mute", &SoundSource::mute, &SoundSource::setMute)
                .property(u"volume", &SoundSource::volume, &SoundSource::setVolume)
                .property(u"pitch", &SoundSource::pitch, &SoundSource::setPitch)
                .property(u"playOnWake", &SoundSource::playOnWake, &SoundSource::setPlayOnWake);
        });
    return type;
}

ZOKA_DESCRIBE_AT_START(SoundSource::staticType())

}  // namespace zoka::engine
