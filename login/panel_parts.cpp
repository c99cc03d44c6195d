/*
 * Does the node work of the login popups in free functions, which share one stored value: the
 * installed hooks. A template copy is made and placed by copyTemplate; newInstance in the header
 * then looks for the wanted component and gives a copy without it to dropCopy. A popup closes
 * through a HidePopup behaviour put on a node, which removeClosing takes off again.
 */
#include "login/panel_parts.h"

#include "core/utf.h"
#include "engine/engine.h"
#include "engine/ui/widget.h"
#include "engine/world.h"
#include "login/panel_vq_login.h"
#include "login/user_system.h"
#include "shell/logger.h"
#include "shell/main.h"
#include "ui/panel_groups.h"

namespace zoka::login {
namespace {

LoginPanelHooks installed;

bool holdsKey(std::u16string_view text) {
    return text.find(u"MSG_") != std::u16string_view::npos;
}

}  // namespace

void installLoginPanelHooks(const LoginPanelHooks& hooks) {
    installed = hooks;
}

const LoginPanelHooks& loginPanelHooks() {
    return installed;
}

const RoleRecords& roleRecords() {
    return UserSystem::loginedAccountLvAndHeadicon;
}

PanelVQLogin* loginScreen() {
    // Main holds the screen by its link type, so the cast recovers the full class; a null
    // reference or another class gives none.
    auto* screen = dynamic_cast<PanelVQLogin*>(Main::panelVQLogin.get());
    return screen && screen->alive() ? screen : nullptr;
}

void closePopup(engine::Node& on, engine::Node& mainPanel, std::int32_t tweenGroup) {
    HidePopup* closing = on.attachment<HidePopup>();
    if (!closing) closing = &on.add<HidePopup>();
    // Written on a reused behaviour too, so no value of an earlier popup is left when hide() runs.
    closing->mainPanel = Ref<engine::Node>(&mainPanel);
    closing->tweenGroup = tweenGroup;
    closing->hide();
}

void removeClosing(engine::Node& node) {
    if (HidePopup* closing = node.attachment<HidePopup>(); closing && node.world())
        node.world()->destroy(*closing);
}

engine::Node* copyTemplate(std::string_view path, engine::Node* parent, const engine::Float3& local,
                           std::u16string_view warning) {
    engine::Engine& e = engine::Engine::running();
    engine::Node* original = e.templates().get(path);
    if (!original) {
        Logger::LogWarning(warning);
        return nullptr;
    }
    engine::Node& copy = e.world().instantiate(*original, engine::Float3{0, 0, 5});
    if (parent && parent->alive()) copy.setParent(parent);
    // Set after the parent, so that position and scale are relative to it.
    copy.setLocalPosition(local);
    copy.setLocalScale(engine::Float3{1, 1, 1});
    return &copy;
}

void dropCopy(engine::Node& copy, std::u16string_view warning) {
    Logger::LogWarning(warning);
    Main::DestoryDelay(&copy, 0.0f);
}

void localizeLabels(engine::Node& root, bool includeInactive) {
    const auto where =
        includeInactive ? engine::Search::Descendants : engine::Search::ActiveDescendants;
    GlobalData& store = *Main::globalData();
    for (engine::ui::Label* label : root.attachments<engine::ui::Label>(where)) {
        const std::u16string name = utf8ToUtf16(label->node()->name());
        if (holdsKey(name)) {
            // The name wins over the text and stays as it is, so a later call can localise this
            // label again; a key in the text is overwritten by its translation.
            label->setText(store.GetLocalString(name));
        } else if (holdsKey(label->text())) {
            label->setText(store.GetLocalString(label->text()));
        }
    }
}

void wireToggle(engine::ui::Toggle* toggle, engine::Behaviour& target, std::string name) {
    if (!toggle) return;
    for (const engine::ui::BehaviourCall& c : toggle->onChange)
        if (c.target.get() == &target && c.name == name) return;
    toggle->onChange.push_back({Ref<engine::Behaviour>(&target), std::move(name)});
}

engine::Color rgb(int r, int g, int b) {
    // The float divisor keeps the fraction: 51 gives 0.2, not 0.
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

std::u16string decimal(std::int64_t value) {
    return utf8ToUtf16(std::to_string(value));
}

}  // namespace zoka::login
