/*
 * Shows and hides the main panel groups through one registered holder, sends a button's text as a
 * message, and closes popups by running their tweens backwards. The static show and hide calls go
 * through `instance`, which a holder sets when it starts and clears when it is destroyed, so
 * without a live holder they do nothing. A popup closes over several frames: `hide` starts the
 * reverse play and raises `isStart`, then `onFrame` polls the tweens and deactivates the panel
 * when none of its group is still enabled. The last part describes the types to scripts.
 */
#include "ui/panel_groups.h"

#include "core/binder.h"
#include "engine/clone_map.h"
#include "engine/engine.h"
#include "engine/screen.h"
#include "engine/ui/events.h"
#include "engine/world.h"
#include "host/dyn_scirpt_behaviour.h"
#include "shell/logger.h"
#include "shell/main.h"
#include "shell/void_delegate.h"

namespace zoka {
namespace {

using engine::Node;
using engine::Search;
using engine::ui::Tween;

// Looks a held object up in the clone map, so that a copy holds what the map gives for it and not
// the object of its source.
Ref<Node> mapped(const engine::CloneMap& map, const Ref<Node>& node) {
    return Ref<Node>(map.node(node.get()));
}

// A reference can still be set after its object was destroyed; both cases come out as null here,
// so callers need a single test.
Node* live(const Ref<Node>& node) {
    return node && node->alive() ? node.get() : nullptr;
}

// `ShowPanel` plays the tweens of this group alone; tweens of other groups on the same panel are
// left as they are.
constexpr std::int32_t kShowTweenGroup = 1;

}  // namespace

// ---- UIManager ----------------------------------------------------------------------------------

UIManager::UIManager(const UIManager& other)
    : engine::Behaviour(other),
      goPanelMain(other.goPanelMain),
      goPanelMainCenter(other.goPanelMainCenter),
      goPanelMainLeft(other.goPanelMainLeft),
      goPanelMainRight(other.goPanelMainRight),
      goPanelBattle(other.goPanelBattle),
      goAllMainPanel(other.goAllMainPanel),
      goAllPopPanel(other.goAllPopPanel),
      goPanelTutorial(other.goPanelTutorial),
      goAllLeftPanel(other.goAllLeftPanel),
      goAllRightPanel(other.goAllRightPanel),
      texMap(other.texMap) {}

// The copy constructor takes the references over unchanged and this step redirects them, so a new
// reference field has to be added in both places.
void UIManager::remapRefs(const engine::CloneMap& map) {
    for (Ref<Node>* go :
         {&goPanelMain, &goPanelMainCenter, &goPanelMainLeft, &goPanelMainRight, &goPanelBattle,
          &goAllMainPanel, &goAllPopPanel, &goPanelTutorial, &goAllLeftPanel, &goAllRightPanel})
        *go = mapped(map, *go);
    texMap = map.map(texMap);
}

// Each branch tests that its object is alive, so the callers get either a usable object or null.
// `Other` stands for `goAllMainPanel`, while `Main` stands for `goPanelMain`.
Node* UIManager::group(PanelType panelType) const {
    switch (panelType) {
        case PanelType::Main:
            return live(goPanelMain);
        case PanelType::Battle:
            return live(goPanelBattle);
        case PanelType::Other:
            return live(goAllMainPanel);
        case PanelType::Pop:
            return live(goAllPopPanel);
        case PanelType::Turorial:
            return live(goPanelTutorial);
        case PanelType::Map:
            return texMap && texMap->alive() ? texMap->node() : nullptr;
    }
    // Reached by a number that matches no enumerator, which the fixed underlying type allows.
    return nullptr;
}

void UIManager::ShowPanel(PanelType panelType, bool bTween) {
    if (!instance || !instance->alive()) return;
    // The request is dropped, not postponed: nothing here shows the main panel later, when the
    // battle panel closes.
    if (panelType == PanelType::Main) {
        DynScirptBehaviour* battle = DynScirptBehaviour::GetHotUpdatePanel(u"BattleField");
        if (battle && battle->alive() && battle->node()->activeOwn()) return;
    }
    Node* go = instance->group(panelType);
    // A group that is already active leaves here, so its tweens do not start again even with
    // `bTween`.
    if (!go || go->activeOwn()) return;
    // Has to come before the tween search, which looks at active descendants only.
    go->setActive(true);
    if (!bTween) return;
    for (Tween* tween : Tween::inGroup(*go, kShowTweenGroup, Search::ActiveDescendants)) {
        // Rewinds first, so a tween that has already run to its end plays in full again.
        tween->resetToBeginning();
        tween->playForward();
    }
}

void UIManager::HidePanel(PanelType panelType) {
    if (!instance || !instance->alive()) return;
    if (Node* go = instance->group(panelType); go && go->activeOwn()) go->setActive(false);
}

// The latest holder to start replaces an earlier one, and from then on the static calls act on its
// groups.
void UIManager::onStart() {
    instance = Ref<UIManager>(this);
    const engine::Screen& screen = engine::screen();
    Logger::LogWarning("Screen.width=" + std::to_string(screen.width()) +
                       "Screen.height=" + std::to_string(screen.height()));
}

void UIManager::onDestroy() {
    // Only the registered holder clears the reference. If A starts, then B starts and A is
    // destroyed, `instance` still holds B.
    if (instance.get() == this) instance = nullptr;
}

// ---- UIButtonMessageEx --------------------------------------------------------------------------

void UIButtonMessageEx::send() {
    if (functionName.empty() || functionNameEx.empty()) return;
    Node* to = targetNode();
    if (!to) return;
    // The text travels as a single script string, the only argument the receiver gets.
    const Var text{String::make(functionNameEx)};
    if (includeChildren)
        to->broadcast(functionName, text);
    else
        to->send(functionName, text);
}

// ---- HidePopup ----------------------------------------------------------------------------------

HidePopup::HidePopup(const HidePopup& other)
    : engine::Behaviour(other),
      mainPanel(other.mainPanel),
      tweenGroup(other.tweenGroup),
      isTutorialDisableClick(other.isTutorialDisableClick),
      isDestoryAfterHide(other.isDestoryAfterHide),
      beginHide(other.beginHide) {}

// Only the panel needs mapping: the copy constructor leaves out the collected tweens and the
// running state, so a copy gathers its own tweens at its first hide.
void HidePopup::remapRefs(const engine::CloneMap& map) {
    mainPanel = mapped(map, mainPanel);
}

// Both tests come before the cooldown starts, so a click on a popup whose panel is gone does not
// use up the cooldown.
void HidePopup::OnClick() {
    if (!live(mainPanel) || !Main::isClickReady) return;
    Main::StartClickCooldown();
    hide();
}

// Scripts can call this directly, and then no click cooldown applies. Without a live panel
// `isStart` stays as it is, but `beginHide` is still invoked.
void HidePopup::hide() {
    if (Node* panel = live(mainPanel)) {
        isStart = true;
        // The list is filled once, with the tweens of all groups on objects active at that moment,
        // and reused by later hides.
        if (!tweensCollected_) {
            tweensCollected_ = true;
            for (Tween* tween : panel->attachments<Tween>(Search::ActiveDescendants))
                mTweens.emplace_back(tween);
        }
        // The group is compared at each hide and not when collecting, so `tweenGroup` may change
        // between two hides.
        for (const Ref<Tween>& tween : mTweens)
            if (tween->alive() && tween->tweenGroup == tweenGroup) tween->playReverse();
    }
    if (beginHide) beginHide->invoke({});
}

void HidePopup::onFrame() {
    if (!isStart) return;
    // An enabled tween of the group counts as still running and postpones the close to a later
    // frame. With no matching tween the panel closes at the first frame after `hide`.
    for (const Ref<Tween>& tween : mTweens)
        if (tween->alive() && tween->tweenGroup == tweenGroup && tween->enabled()) return;
    if (Node* panel = live(mainPanel)) engine::ui::ToolkitTools::setActive(*panel, false);
    isStart = false;
    // Destroys the object this behaviour sits on, which need not be `mainPanel`.
    if (isDestoryAfterHide && alive()) node()->world()->destroy(*node());
}

// Lets a message named "OnClick" reach the handler; the table is built once and shared by all
// instances.
const engine::BehaviourTable& HidePopup::table() const {
    static const engine::BehaviourTable t = engine::BehaviourTable::Builder<HidePopup>()
                                                .message("OnClick", &HidePopup::OnClick)
                                                .build();
    return t;
}

// ---- What scripts see ---------------------------------------------------------------------------

const HostType& hostEnumType(UIManager::PanelType) {
    using T = UIManager::PanelType;
    // Scripts know the values by these strings, so their spelling is part of the interface.
    static const HostType type = describe<T>(u"", u"UIManager+PanelType", [](TypeBuilder<T>& b) {
        b.value(u"Main", T::Main)
            .value(u"Battle", T::Battle)
            .value(u"Other", T::Other)
            .value(u"Pop", T::Pop)
            .value(u"Turorial", T::Turorial)
            .value(u"Map", T::Map);
    });
    return type;
}

const HostType& UIManager::staticType() {
    // Built at the first call and kept. `instance` is read through a getter at each access, so
    // scripts see the current holder, not the one of the time of description.
    static const HostType type =
        describe<UIManager>(u"", u"UIManager", [](TypeBuilder<UIManager>& b) {
            b.guard(&engine::requireMainThread)
                .base<engine::Behaviour>()
                .field(u"goPanelMain", &UIManager::goPanelMain)
                .field(u"goPanelMainCenter", &UIManager::goPanelMainCenter)
                .field(u"goPanelMainLeft", &UIManager::goPanelMainLeft)
                .field(u"goPanelMainRight", &UIManager::goPanelMainRight)
                .field(u"goPanelBattle", &UIManager::goPanelBattle)
                .field(u"goAllMainPanel", &UIManager::goAllMainPanel)
                .field(u"goAllPopPanel", &UIManager::goAllPopPanel)
                .field(u"goPanelTutorial", &UIManager::goPanelTutorial)
                .field(u"goAllLeftPanel", &UIManager::goAllLeftPanel)
                .field(u"goAllRightPanel", &UIManager::goAllRightPanel)
                .field(u"texMap", &UIManager::texMap)
                .staticProperty(u"instance", [] { return UIManager::instance; })
                .staticMethod(u"ShowPanel", &UIManager::ShowPanel)
                .staticMethod(u"HidePanel", &UIManager::HidePanel);
        });
    return type;
}

const HostType& UIButtonMessageEx::staticType() {
    static const HostType type = describe<UIButtonMessageEx>(
        u"", u"UIButtonMessageEx", [](TypeBuilder<UIButtonMessageEx>& b) {
            b.guard(&engine::requireMainThread)
                .base<engine::ui::ButtonMessage>()
                .field(u"functionNameEx", &UIButtonMessageEx::functionNameEx);
        });
    return type;
}

const HostType& HidePopup::beginHideType() {
    return voidDelegateType(u"HidePopup+BeginHide");
}

// `OnClick` is not among the described methods: it is reached as a message through `table`, while
// scripts call `hide` or `ForceDisable`.
const HostType& HidePopup::staticType() {
    static const HostType type =
        describe<HidePopup>(u"", u"HidePopup", [](TypeBuilder<HidePopup>& b) {
            b.guard(&engine::requireMainThread)
                .base<engine::Behaviour>()
                .field(u"mainPanel", &HidePopup::mainPanel)
                .field(u"tweenGroup", &HidePopup::tweenGroup)
                .field(u"isTutorialDisableClick", &HidePopup::isTutorialDisableClick)
                .field(u"isDestoryAfterHide", &HidePopup::isDestoryAfterHide)
                .field(u"beginHide", &HidePopup::beginHide)
                .fieldType(HidePopup::beginHideType())
                .field(u"isStart", &HidePopup::isStart)
                .method(u"hide", &HidePopup::hide)
                .method(u"ForceDisable", &HidePopup::ForceDisable);
        });
    return type;
}

}  // namespace zoka

// The enum value passed here only selects the `hostEnumType` overload; the function does not read
// it.
ZOKA_DESCRIBE_AT_START(zoka::hostEnumType(zoka::UIManager::PanelType{}))
ZOKA_DESCRIBE_AT_START(zoka::UIManager::staticType())
ZOKA_DESCRIBE_AT_START(zoka::UIButtonMessageEx::staticType())
ZOKA_DESCRIBE_AT_START(zoka::HidePopup::staticType())
ZOKA_DESCRIBE_AT_START(zoka::HidePopup::beginHideType())
