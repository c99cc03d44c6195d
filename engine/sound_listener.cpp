/*
 * Gives scripts the mixer's volume and pause as static properties. The listener stores neither:
 * each access asks the running engine, so the values belong to that engine, and a volume set to 2
 * reads back as 1.
 */
#include "engine/sound_listener.h"

#include "core/binder.h"
#include "engine/engine.h"

namespace zoka::engine {

const HostType& SoundListener::staticType() {
    static const HostType type =
        describe<SoundListener>(u"Engine", u"SoundListener", [](TypeBuilder<SoundListener>& b) {
            b.guard(&requireMainThread)
                .base<Attachment>()
                .ctor<>()
                .staticProperty(
                    u"volume", [] { return Engine::running().sound().volume(); },
                    [](float v) { Engine::running().sound().setVolume(v); })
                .staticProperty(
                    u"pause", [] { return Engine::running().sound().paused(); },
                    [](bool p) { Engine::running().sound().setPaused(p); });
        });
    return type;
}

ZOKA_DESCRIBE_AT_START(SoundListener::staticType())

}  // namespace zoka::engine
