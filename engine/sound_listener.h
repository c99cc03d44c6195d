#pragma once
// SoundListener: the attachment that stands for the ears. Its statics,
// `volume` and `pause`, are the running engine's sound mixer's master volume
// and pause (engine/sound_mixer.h).

#include "engine/attachment.h"

namespace zoka::engine {

class SoundListener final : public Attachment {
    ZOKA_HOST_CLASS(SoundListener)

public:
    SoundListener() = default;
    Ref<Attachment> clone() const override { return make<SoundListener>(*this); }
};

}  // namespace zoka::engine
