/*
 * Fills Main's dialog hooks with functions that hand tips to `OneTipsBox` and `OneTipsTop` and
 * turn a sound's name into a clip.
 */
#include "ui/dialogs.h"

#include "assets/resource_manager.h"
#include "core/utf.h"
#include "engine/sound_clip.h"
#include "shell/ui_links.h"
#include "ui/tips.h"

namespace zoka::ui {

void installDialogs() {
    installDialogHooks({
        .oneTipsBox = [](engine::Node& parent,
                         std::u16string_view text) { OneTipsBox::NewInstance(&parent, text); },
        .oneTipsTop = [](engine::Node& parent,
                         std::u16string_view text) { OneTipsTop::NewInstance(&parent, text); },
        .loadSound =
            [](std::u16string_view name) {
                // The registry takes UTF-8 names, hence the conversion; the cast narrows the
                // loaded asset to a sound clip.
                return refCast<engine::SoundClip>(ResourceManager::LoadSound(utf16ToUtf8(name)));
            },
    });
}

}  // namespace zoka::ui
