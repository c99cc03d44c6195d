/*
 * Settles a clip's length when it is made and gives scripts its name and length, both read-only,
 * the length narrowed to float.
 */
#include "engine/sound_clip.h"

#include <cmath>
#include "engine/engine_object.h"

#include "core/binder.h"
#include "core/utf.h"

namespace zoka::engine {

// Infinity is greater than 0, so the finite test is needed as well: -2, NaN and infinity all
// become 0.
SoundClip::SoundClip(std::string name, double lengthSeconds, Ref<TextAsset> entry)
    : name_(std::move(name)),
      length_(std::isfinite(lengthSeconds) && lengthSeconds > 0 ? lengthSeconds : 0.0),
      entry_(std::move(entry)) {}

const HostType& SoundClip::staticType() {
    static const HostType type =
        describe<SoundClip>(u"Engine", u"SoundClip", [](TypeBuilder<SoundClip>& b) {
            b.base(engineObjectType())
                .property(u"name", [](const SoundClip& c) { return utf8ToUtf16(c.name()); })
                .property(u"length",
                          [](const SoundClip& c) { return static_cast<float>(c.length()); });
        });
    return type;
}

ZOKA_DESCRIBE_AT_START(SoundClip::staticType())

}  // namespace zoka::engine
