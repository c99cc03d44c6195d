#pragma once
// SoundMixer: the engine's sound. It keeps every sound source that is active
// and enabled (engine/sound_source.h), and at the start of every frame
// (FramePhase::Begin) moves their playback on by the frame's unscaled time,
// so sound goes on while the time scale is 0. Sources join and leave it from
// their enable and disable hooks.

#include <cstddef>
#include <vector>

#include "core/object.h"

namespace zoka::engine {

class Engine;
class SoundSource;

class SoundMixer {
public:
    explicit SoundMixer(Engine& engine);
    SoundMixer(const SoundMixer&) = delete;
    SoundMixer& operator=(const SoundMixer&) = delete;
    ~SoundMixer();

    void join(SoundSource& source);
    void leave(SoundSource& source);
    // Sources that are active and enabled.
    std::size_t size() const noexcept { return sources_.size(); }

    // The listener's master volume, 0 to 1 (NaN counts as 0), and its pause:
    // while paused, no source moves on.
    float volume() const noexcept { return volume_; }
    void setVolume(float v) noexcept;
    bool paused() const noexcept { return paused_; }
    void setPaused(bool p) noexcept { paused_ = p; }

private:
    void advance();

    Engine& engine_;
    // In the order they joined.
    std::vector<Ref<SoundSource>> sources_;
    float volume_ = 1.0f;
    bool paused_ = false;
};

}  // namespace zoka::engine
