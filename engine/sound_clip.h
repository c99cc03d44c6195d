#pragma once
// SoundClip: a piece of sound as the headless engine knows it, a name and a
// length in seconds. Nothing is decoded or heard; sound sources
// (engine/sound_source.h) only keep time against the length.
//
// A clip read from a bundle's clip entry keeps that entry's raw asset, and
// reads as destroyed once its bundle was unloaded with its loaded objects;
// a source then plays it no longer.

#include <string>

#include "core/object.h"
#include "engine/bundle.h"

namespace zoka::engine {

class SoundClip final : public Object {
    ZOKA_HOST_CLASS(SoundClip)

public:
    // A negative or non-finite length counts as 0.
    SoundClip(std::string name, double lengthSeconds, Ref<TextAsset> entry = {});

    const std::string& name() const noexcept { return name_; }
    double length() const noexcept { return length_; }
    bool isDestroyed() const noexcept { return entry_ && entry_->isDestroyed(); }

private:
    std::string name_;
    double length_;
    Ref<TextAsset> entry_;
};

}  // namespace zoka::engine
