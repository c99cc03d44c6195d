#pragma once
// What the login screen's popups share: the live login screen, the
// account's role records, copies of the row and tab templates, label
// localisation, the toolkit colours of 0..255 channels, the closing of a
// popup, and the hook to the login screen's account panel (installed from
// above). Main thread only.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "core/object.h"
#include "engine/color.h"
#include "engine/float3.h"
#include "engine/node.h"
#include "engine/ui/controls.h"

namespace zoka::login {

class PanelUser;
class PanelVQLogin;

// Server id -> "level:head icon:name" of the current account's roles.
using RoleRecords = std::map<std::int32_t, std::u16string>;

struct LoginPanelHooks {
    // The login screen's account panel, or none.
    PanelUser* (*accountPanel)() = nullptr;
};

// Installed at start (tests install their own).
void installLoginPanelHooks(const LoginPanelHooks& hooks);
const LoginPanelHooks& loginPanelHooks();
// UserSystem's records of the current account.
const RoleRecords& roleRecords();
// The live login screen (Main.panelVQLogin), or none.
PanelVQLogin* loginScreen();
// Puts a closing behaviour (HidePopup) on `on`, or reuses the one there,
// and has it close `mainPanel` with its tweens of `tweenGroup`.
void closePopup(engine::Node& on, engine::Node& mainPanel, std::int32_t tweenGroup);
// Destroys the closing behaviour of `node`, when it has one.
void removeClosing(engine::Node& node);

// A copy of the built-in template at `path`, made at (0, 0, 5) under
// `parent` with local position `local` and scale one, with its component T.
// A missing template or component logs `warning`; a copy without T is
// queued for destruction (Main.DestoryDelay, delay 0). None then.
engine::Node* copyTemplate(std::string_view path, engine::Node* parent, const engine::Float3& local,
                           std::u16string_view warning);
void dropCopy(engine::Node& copy, std::u16string_view warning);
template <class T>
T* newInstance(std::string_view path, engine::Node* parent, const engine::Float3& local,
               std::u16string_view warning) {
    engine::Node* copy = copyTemplate(path, parent, local, warning);
    if (!copy) return nullptr;
    if (T* t = copy->attachment<T>()) return t;
    dropCopy(*copy, warning);
    return nullptr;
}
// Every label under `root` (inactive ones only with `includeInactive`):
// when its object's name holds "MSG_" it shows the localised text of that
// name, else when its text holds "MSG_" the localised text of the text.
void localizeLabels(engine::Node& root, bool includeInactive);

// Has `toggle` call the handler `name` of `target` on each change, once.
// The tabs wire their own toggles when they wake rather than in their
// templates: a wired call holds its target, and a template that never
// wakes could not let go of it.
void wireToggle(engine::ui::Toggle* toggle, engine::Behaviour& target, std::string name);

// A colour of 0..255 channels, alpha 1.
engine::Color rgb(int r, int g, int b);

// Decimal text of a 32-bit int.
std::u16string decimal(std::int64_t value);

}  // namespace zoka::login
