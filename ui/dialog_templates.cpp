/*
 * Builds the dialogs' node trees in code and registers the builders under their "Prefab/UI/"
 * names. Each builder adds the dialog's behaviour to the root it is given, creates the child nodes
 * and stores references to the parts in the behaviour's fields. Clicks and finished tweens are
 * wired by handler name.
 */
#include "ui/dialog_templates.h"

#include <string>

#include "engine/animation.h"
#include "engine/ui/controls.h"
#include "engine/ui/stock_tweens.h"
#include "engine/world.h"
#include "ui/message_boxes.h"
#include "ui/panel_vq_loading.h"
#include "ui/panel_wait.h"
#include "ui/tips.h"

namespace zoka::ui {
namespace {

using engine::Node;
using engine::ui::Label;

constexpr std::int32_t kTextWidth = 600;
constexpr std::int32_t kFontSize = 24;
constexpr float kDotSeconds = 0.1f;
constexpr float kTopTipSeconds = 2.0f;

// Creation goes through the parent's world, so `parent` must already belong to one.
Ref<Label> label(Node& parent, const char* name) {
    Label& made = parent.world()->create(name, &parent).add<Label>();
    made.setWidth(kTextWidth);
    made.setFontSize(kFontSize);
    return Ref<Label>(&made);
}

// A button object with its caption, whose click calls `handler` of `box`.
Ref<Label> button(engine::Behaviour& box, const char* name, const char* handler) {
    Ref<Label> caption = label(*box.node(), name);
    // The click holds the box and the name of a handler, so the name must match an entry in the
    // box's `table()`, as "OnClickOK" does.
    caption->node()->add<engine::ui::Button>().onClick.push_back(
        {Ref<engine::Behaviour>(&box), handler});
    return caption;
}

// Builds what both boxes have in common; `Box` needs the three label fields set here and a handler
// named "OnClickOK".
template <class Box>
Box& boxParts(Node& root) {
    Box& box = root.add<Box>();
    // The title needs a row of its own because the box hides the title label's parent when the
    // title is empty. With the label directly under the root, an empty title would hide the whole
    // box.
    Node& row = root.world()->create("TitleRow", &root);
    box.labelTitle = label(row, "Title");
    box.labelContent = label(root, "Content");
    box.labelConfirmButton = button(box, "Ok", "OnClickOK");
    return box;
}

void panelWait(Node& root) {
    engine::World& w = *root.world();
    PanelWait& panel = root.add<PanelWait>();
    panel.goContent = Ref<Node>(&w.create("Content", &root));
    for (int k = 0; k < PanelWait::kDots; ++k) {
        Node& dot = w.create("Dot" + std::to_string(k), panel.goContent.get());
        auto& tween = dot.add<engine::ui::AlphaTween>();
        tween.duration = kDotSeconds;
        // Each dot reports its own index when its tween ends: dot 3 calls "TweenTo3" on the panel.
        tween.addOnFinished(engine::ui::BehaviourCall{Ref<engine::Behaviour>(&panel),
                                                      "TweenTo" + std::to_string(k)});
        // With more than one tween enabled here, the dots would run side by side instead of
        // starting from dot 0.
        tween.setEnabled(k == 0);
        panel.dots[static_cast<std::size_t>(k)] = Ref<Node>(&dot);
    }
}

void tipsBox(Node& root) {
    engine::World& w = *root.world();
    OneTipsBox& tip = root.add<OneTipsBox>();
    tip.labelTips = label(root, "Label");
    tip.bg = Ref<Node>(&w.create("Bg", &root));
    tip.bg->add<engine::ui::TextureWidget>();
    tip.bg2 = Ref<Node>(&w.create("Bg2", &root));
    tip.bg2->add<engine::ui::TextureWidget>();
}

void tipsTop(Node& root) {
    root.add<OneTipsTop>().labelTips = label(root, "Label");
    // The clip gets only a name and a length here, so it supplies the tip's timing.
    root.add<engine::ClipPlayer>().addClip(make<engine::AnimClip>("OneTipsTop", kTopTipSeconds));
}

void loading(Node& root) {
    engine::World& w = *root.world();
    PanelVQLoading& panel = root.add<PanelVQLoading>();
    panel.texBg =
        Ref<engine::ui::TextureWidget>(&w.create("Bg", &root).add<engine::ui::TextureWidget>());
    panel.processBarFront =
        Ref<engine::ui::BasicSprite>(&w.create("Bar", &root).add<engine::ui::SpriteWidget>());
}

}  // namespace

void addDialogTemplates(engine::Templates& templates) {
    templates.add("Prefab/UI/MessageBox", [](Node& root) { boxParts<MessageBox>(root); });
    templates.add("Prefab/UI/MessageBox2", [](Node& root) {
        MessageBox2& box = boxParts<MessageBox2>(root);
        // The cancel button comes after `boxParts`, since its click needs the behaviour that call
        // adds.
        box.labelCancelButton = button(box, "Cancel", "OnClickCancel");
    });
    templates.add("Prefab/UI/PanelWait", &panelWait);
    templates.add("Prefab/UI/OneTipsBox", &tipsBox);
    templates.add("Prefab/UI/OneTipsTop", &tipsTop);
    templates.add("Prefab/UI/PanelVQLoading", &loading);
}

}  // namespace zoka::ui
