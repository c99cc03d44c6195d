// Panel groups, the text-argument button message and the popup closer.

#include <gtest/gtest.h>

#include "engine/ui/events.h"
#include "engine/ui/stock_tweens.h"
#include "host/dyn_scirpt_behaviour.h"
#include "host/for_test_script.h"
#include "shell/void_delegate.h"
#include "tests/ui/ui_fixture.h"
#include "ui/panel_groups.h"

namespace zoka {
namespace {

using engine::Node;
using engine::ui::AlphaTween;
using engine::ui::Tween;
using Type = UIManager::PanelType;

// A C++ step as a delegate target.
class Step final : public Callable {
public:
    explicit Step(std::function<void()> f) : f_(std::move(f)) {}
    const HostType& hostType() const override { return types::object(); }
    // The delegate's arguments are ignored, and an empty Var is handed back as the result. The
    // method is const but may still run f_, because std::function's call operator is const.
    Var call(std::span<const Var>) const override {
        f_();
        return {};
    }

private:
    std::function<void()> f_;
};

// Adds the tween disabled, so a later enabled() of true means that a show or a hide started it.
// The 0.3 second default matters to the tests that count frames.
AlphaTween& tween(Node& node, std::int32_t group, float duration = 0.3f) {
    auto& t = node.add<AlphaTween>();
    t.tweenGroup = group;
    t.duration = duration;
    t.setEnabled(false);
    return t;
}

class PanelGroups : public test::UiFixture {
protected:
    // Builds one UIRoot whose children are the six groups, each inactive at first, so a change of
    // activeOwn() comes from the call under test.
    PanelGroups() {
        Node& go = world().create("UIRoot");
        manager = Ref<UIManager>(&go.add<UIManager>());
        // Pairs a pointer to member with a node name, so one loop can create the node and store it
        // in the matching manager field.
        for (auto [field, name] : {std::pair{&UIManager::goPanelMain, "Main"},
                                   std::pair{&UIManager::goPanelBattle, "Battle"},
                                   std::pair{&UIManager::goAllMainPanel, "Other"},
                                   std::pair{&UIManager::goAllPopPanel, "Pop"},
                                   std::pair{&UIManager::goPanelTutorial, "Tutorial"}}) {
            Node& group = world().create(name, &go);
            group.setActive(false);
            (*manager).*field = Ref<Node>(&group);
        }
        // The map group is reached through a texture widget, not a node reference. The first test
        // expects group(Type::Map) to give back the node that carries this widget.
        Node& map = world().create("Map", &go);
        map.setActive(false);
        manager->texMap = Ref<engine::ui::TextureWidget>(&map.add<engine::ui::TextureWidget>());
        frame();
        // Puts an empty function in place of the platform's sleep, so code that waits through it
        // returns at once.
        ForTestScript::setPlatform(
            {.processorCount = {}, .sleep = [](std::chrono::milliseconds) {}});
    }
    // UIManager::instance is static and outlives the fixture, so it is reset here to keep the next
    // test from finding this test's manager. This body runs before the manager member and the base
    // fixture are destroyed.
    ~PanelGroups() override {
        DynScirptBehaviour::Init();
        UIManager::instance = nullptr;
    }
    // Dereferences the result without a check, so the type must be one that has a group.
    Node& groupNode(Type type) { return *manager->group(type); }
    Ref<UIManager> manager;
};

TEST_F(PanelGroups, EachTypeShowsAndHidesItsGroup) {
    EXPECT_EQ(UIManager::instance, manager);
    const std::pair<Type, const char*> groups[] = {
        {Type::Main, "Main"}, {Type::Battle, "Battle"},     {Type::Other, "Other"},
        {Type::Pop, "Pop"},   {Type::Turorial, "Tutorial"}, {Type::Map, "Map"}};
    for (const auto& [type, name] : groups) {
        SCOPED_TRACE(name);
        Node& group = groupNode(type);
        // Ties each enumerator to its own field: two groups swapped in the manager would fail
        // here, although showing and hiding would still work.
        EXPECT_EQ(group.name(), name);
        UIManager::ShowPanel(type, false);
        EXPECT_TRUE(group.activeOwn());
        UIManager::HidePanel(type);
        EXPECT_FALSE(group.activeOwn());
    }
    // A type outside the enumeration changes nothing.
    UIManager::ShowPanel(static_cast<Type>(6), true);
    UIManager::HidePanel(static_cast<Type>(-1));
    // The loop above left the six groups hidden, so a group shown by the out-of-range call would
    // stand out.
    for (const auto& [type, name] : groups) EXPECT_FALSE(groupNode(type).activeOwn());
}

// The second argument of ShowPanel asks for the tweens. Of the three tweens below, one is in group
// 1 on an active node, one is in group 2, and one is in group 1 on an inactive node; just the
// first may start.
TEST_F(PanelGroups, ShowingPlaysTheGroupsFirstTweensOnlyWhenItWasHidden) {
    Node& pop = groupNode(Type::Pop);
    AlphaTween& shown = tween(world().create("Shown", &pop), 1);
    AlphaTween& other = tween(world().create("Other", &pop), 2);
    Node& hidden = world().create("Hidden", &pop);
    AlphaTween& off = tween(hidden, 1);
    hidden.setActive(false);
    UIManager::ShowPanel(Type::Pop, true);
    EXPECT_TRUE(shown.enabled());
    EXPECT_TRUE(shown.forward());
    EXPECT_FALSE(other.enabled());
    EXPECT_FALSE(off.enabled());
    // Five frames of 0.1 make 0.5 seconds, past the 0.3 second tween, which disables itself at its
    // end. After that, enabled() could become true again only through a new start.
    engine.runFrames(5, 0.1);
    EXPECT_FALSE(shown.enabled());
    // Already active: no tweens.
    UIManager::ShowPanel(Type::Pop, true);
    EXPECT_FALSE(shown.enabled());
    // Hiding first makes the next show a real change of state, so the tween stays off because of
    // the false argument and not because the group was already active.
    UIManager::HidePanel(Type::Pop);
    UIManager::ShowPanel(Type::Pop, false);
    EXPECT_FALSE(shown.enabled());
}

TEST_F(PanelGroups, AnActiveBattleFieldKeepsTheMainGroupAsItIs) {
    // The template is registered under its full path while the call below passes the bare name, so
    // ShowHotUpdatePanel has to supply the folder itself.
    engine.templates().add("Interface/Prefab/BattleField",
                           [](Node& root) { root.add<DynScirptBehaviour>(); });
    DynScirptBehaviour* battle = DynScirptBehaviour::ShowHotUpdatePanel(u"BattleField", nullptr);
    ASSERT_NE(battle, nullptr);
    UIManager::ShowPanel(Type::Main, false);
    EXPECT_FALSE(groupNode(Type::Main).activeOwn());
    // Other groups are not held.
    UIManager::ShowPanel(Type::Battle, false);
    EXPECT_TRUE(groupNode(Type::Battle).activeOwn());
    // Deactivating the battle panel is enough to release the main group; the panel need not be
    // destroyed.
    battle->node()->setActive(false);
    UIManager::ShowPanel(Type::Main, false);
    EXPECT_TRUE(groupNode(Type::Main).activeOwn());
}

TEST_F(PanelGroups, WithoutAHolderNothingHappens) {
    // The reference is taken before the destruction so that the node can still be asked whether it
    // is alive. It is a child of the manager's node and goes with it.
    Ref<Node> main = manager->goPanelMain;
    world().destroy(*manager->node());
    // Destruction takes effect during a frame, so the instance is checked after one has run.
    frame();
    EXPECT_EQ(UIManager::instance, nullptr);
    UIManager::ShowPanel(Type::Main, false);
    UIManager::HidePanel(Type::Main);
    EXPECT_FALSE(main->alive());
}

// ---- The text-argument button message -----------------------------------------------------------

class Receiver final : public engine::Behaviour {
public:
    Ref<engine::Attachment> clone() const override { return make<Receiver>(*this); }
    const engine::BehaviourTable& table() const override {
        // The table is a function-local static, built on the first call and shared by later
        // receivers. It maps the message name to the method, so the name must match the button's
        // functionName.
        static const engine::BehaviourTable t = engine::BehaviourTable::Builder<Receiver>()
                                                    .message("OnPick", &Receiver::onPick)
                                                    .build();
        return t;
    }
    // Records "none" for an empty argument. Any other argument is cast to String without a check,
    // so senders must pass text.
    void onPick(const Var& v) {
        got.push_back(v.isNone() ? "none" : utf16ToUtf8(static_cast<String*>(v.object())->view()));
    }
    std::vector<std::string> got;
};

TEST_F(PanelGroups, TheButtonMessageSendsItsTextArgument) {
    Node& target = world().create("Target");
    Receiver& top = target.add<Receiver>();
    Receiver& child = world().create("Child", &target).add<Receiver>();
    Node& buttonNode = world().create("Button");
    auto& button = buttonNode.add<UIButtonMessageEx>();
    button.functionName = "OnPick";
    button.functionNameEx = u"sword";
    button.target = Ref<Node>(&target);
    engine::ui::ToolkitCamera::click(buttonNode);
    EXPECT_EQ(top.got, std::vector<std::string>{"sword"});
    EXPECT_TRUE(child.got.empty());
    // The flag widens the next send to the child: top then holds two entries, and child its first.
    button.includeChildren = true;
    button.send();
    EXPECT_EQ(top.got.size(), 2u);
    EXPECT_EQ(child.got, std::vector<std::string>{"sword"});
    // Nothing without a name or an argument.
    button.functionNameEx.clear();
    button.send();
    button.functionNameEx = u"x";
    button.functionName.clear();
    button.send();
    EXPECT_EQ(top.got.size(), 2u);
    // Without a target it sends to its own object, which it then keeps.
    button.functionName = "OnPick";
    button.target = nullptr;
    // The button's own node had no receiver until now, so an entry here can come only from the
    // fallback. The text is "x", the argument set before the name was cleared.
    Receiver& self = buttonNode.add<Receiver>();
    button.includeChildren = false;
    button.send();
    EXPECT_EQ(self.got, std::vector<std::string>{"x"});
    EXPECT_EQ(button.target.get(), &buttonNode);
}

// ---- The popup closer ---------------------------------------------------------------------------

class Popups : public PanelGroups {
protected:
    Popups() {
        Node& popup = world().create("Popup");
        // The panel is a child of the popup's node, which carries the hider. Deactivating the
        // panel therefore leaves the hider running.
        panel = Ref<Node>(&world().create("Panel", &popup));
        // Group 3 matches hider->tweenGroup below, while the second tween is in group 0 and must
        // be left alone by a hide.
        closing = &tween(world().create("Frame", panel.get()), 3, 0.2f);
        closing->sample(1.0f, false);
        other = &tween(world().create("Glow", panel.get()), 0);
        hider = Ref<HidePopup>(&popup.add<HidePopup>());
        hider->mainPanel = panel;
        hider->tweenGroup = 3;
        hider->beginHide =
            Delegate::forCallable(HidePopup::beginHideType(), make<Step>([this] { ++begun; }));
        frame();
    }
    Ref<Node> panel;
    // Plain pointers to tweens that belong to nodes under the panel; they must not be used once
    // the popup has been destroyed.
    AlphaTween* closing = nullptr;
    AlphaTween* other = nullptr;
    Ref<HidePopup> hider;
    int begun = 0;
};

TEST_F(Popups, AHidePlaysTheGroupsTweensBackThenDeactivatesThePanel) {
    engine::ui::ToolkitCamera::click(*hider->node());
    EXPECT_TRUE(hider->isStart);
    // The delegate has run by the time the click returns, before the tweens have played.
    EXPECT_EQ(begun, 1);
    EXPECT_TRUE(closing->enabled());
    EXPECT_FALSE(closing->forward());
    EXPECT_FALSE(other->enabled());
    frame();
    EXPECT_TRUE(panel->activeOwn());
    // Three frames of 0.1 pass the 0.2 second tween, and its end is what lets the panel be
    // deactivated.
    engine.runFrames(3, 0.1);
    EXPECT_FALSE(panel->activeOwn());
    EXPECT_FALSE(hider->isStart);
    EXPECT_TRUE(hider->node()->alive());
}

TEST_F(Popups, AHideCanDestroyThePopup) {
    hider->isDestoryAfterHide = true;
    hider->hide();
    engine.runFrames(4, 0.1);
    EXPECT_FALSE(hider->alive());
}

TEST_F(Popups, ASecondClickWithinFourTenthsOfASecondIsRefused) {
    engine::ui::ToolkitCamera::click(*hider->node());
    engine.runFrames(3, 0.1);
    // The first hide has deactivated the panel by now. Activating it again leaves the elapsed 0.3
    // seconds as the reason for the refusal.
    panel->setActive(true);
    engine::ui::ToolkitCamera::click(*hider->node());
    EXPECT_EQ(begun, 1);
    EXPECT_FALSE(hider->isStart);
    // The third click comes 0.5 seconds after the first but just 0.2 after the refused one, so a
    // refused click does not restart the wait.
    engine.runFrames(2, 0.1);
    engine::ui::ToolkitCamera::click(*hider->node());
    EXPECT_EQ(begun, 2);
    EXPECT_TRUE(hider->isStart);
}

TEST_F(Popups, WithoutAPanelOnlyTheDelegateRunsAndForceDisableEndsAHide) {
    hider->hide();
    hider->ForceDisable();
    // These 0.4 seconds would have been enough to finish the 0.2 second hide, so an active panel
    // shows that ForceDisable stopped it.
    engine.runFrames(4, 0.1);
    EXPECT_TRUE(panel->activeOwn());
    hider->mainPanel = nullptr;
    engine::ui::ToolkitCamera::click(*hider->node());
    EXPECT_EQ(begun, 1);
    // Called directly, hide() still runs the delegate without a panel, raising the count from 1 to
    // 2, but starts nothing that would need finishing.
    hider->hide();
    EXPECT_EQ(begun, 2);
    EXPECT_FALSE(hider->isStart);
}

}  // namespace
}  // namespace zoka
