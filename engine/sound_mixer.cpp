/*
 * Hooks itself into the engine's Begin phase and passes the frame's unscaled time to each joined
 * source.
 */
#include "engine/sound_mixer.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/sound_source.h"

namespace zoka::engine {

SoundMixer::SoundMixer(Engine& engine) : engine_(engine) {
    engine_.addPhaseWork(FramePhase::Begin, [this] { advance(); });
}

SoundMixer::~SoundMixer() = default;

void SoundMixer::join(SoundSource& source) {
    // A second join must add nothing, or the source would advance twice a frame.
    if (std::find(sources_.begin(), sources_.end(), Ref<SoundSource>(&source)) == sources_.end())
        sources_.emplace_back(&source);
}

void SoundMixer::leave(SoundSource& source) {
    std::erase(sources_, Ref<SoundSource>(&source));
}

// NaN fails v > 0 and so becomes 0; 1.5 becomes 1.
void SoundMixer::setVolume(float v) noexcept {
    volume_ = v > 0 ? std::min(v, 1.0f) : 0.0f;
}

void SoundMixer::advance() {
    if (paused_) return;
    // Advancing runs no hooks, so no source joins or leaves meanwhile.
    const double dt = engine_.clock().unscaledDeltaTime();
    for (const Ref<SoundSource>& source : sources_) source->advance(dt);
}

}  // namespace zoka::engine
