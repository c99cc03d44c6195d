// Main's services for scripts that need no network: calls by list, the
// chat hand-off, the click effect, the tween player and the notch.

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "core/collections.h"
#include "core/string.h"
#include "engine/input.h"
#include "engine/screen.h"
#include "engine/ui/events.h"
#include "engine/ui/stock_tweens.h"
#include "shell/network_links.h"
#include "shell/startup_links.h"
#include "tests/shell/main_in_frame.h"

namespace zoka::test {
namespace {

using engine::Float3;

// The chatJson hook in the fixture knows a chat object by this type and answers null for other net
// objects.
class FakeChat final : public NetObject {
public:
    explicit FakeChat(std::u16string text) : json(std::move(text)) {}
    std::u16string json;
};

// The network script: notes each call as "Name:" + the "say" member of
// the table it was handed.
class TableScript final : public ScriptBehaviourLink {
public:
    Ref<engine::Attachment> clone() const override { return make<TableScript>(*this); }
    Var MemberCall(std::u16string_view funName, std::span<const Var> values) override {
        std::u16string said;
        // A call with another number of values, or without a "say" text, is still noted as its
        // name and a bare colon, so an unexpected call shows up in the exact comparisons.
        if (values.size() == 1)
            if (const auto* table = values[0].as<Dictionary>())
                if (const auto* s = table->get(Var(String::make(u"say"))).as<String>())
                    said = s->text();
        calls.push_back(utf16ToUtf8(std::u16string(funName) + u":" + said));
        return {};
    }
    std::vector<std::string> calls;
};

// The hooks are process-wide, so the destructor puts back empty ones. Its body runs before
// MainInFrame's members go, so the network reference is dropped while the engine still exists.
class MainScriptServices : public ::testing::Test, protected MainInFrame {
protected:
    MainScriptServices() {
        installNetworkServices({.chatJson = [](const NetObject& o) -> const std::u16string* {
            const auto* chat = dynamic_cast<const FakeChat*>(&o);
            return chat ? &chat->json : nullptr;
        }});
        ScriptHostHooks hooks;
        // The hook reads network at each call, so it answers null until a test sets it, and a test
        // can bring the script in halfway.
        hooks.processNetwork = [] { return static_cast<ScriptBehaviourLink*>(network.get()); };
        installScriptHostHooks(hooks);
    }
    ~MainScriptServices() override {
        installNetworkServices({});
        installScriptHostHooks({});
        installStartupHooks({});
        network = nullptr;
    }
    static Ref<List> listOf(std::initializer_list<Var> items) {
        Ref<List> list = List::makeArrayList();
        for (const Var& v : items) list->add(v);
        return list;
    }
    std::vector<std::string> errorLines() const {
        std::vector<std::string> out;
        // Cuts the line at its last " at "; without one, rfind gives npos and the whole text
        // stays.
        for (const auto& e : errors()) out.push_back(e.text.substr(0, e.text.rfind(" at ")));
        return out;
    }
    static Var text(const char16_t* s) { return Var(String::make(s)); }

    // Static because the hook's lambda captures nothing. It would outlive the test if the
    // destructor did not clear it.
    static inline Ref<TableScript> network;
};

// The list is laid out as name, arguments, behaviour. The call takes the behaviour off the end, so
// four items become three, and the name is not passed as an argument.
TEST_F(MainScriptServices, ACallByListGoesToTheBehaviourAtItsEnd) {
    Ref<FakeScriptBehaviour> dsb = script("dsb");
    Ref<List> list = listOf({text(u"Fn"), Var(std::int32_t{3}), text(u"x"), Var(dsb)});
    main->MemberCallByList(*list);
    EXPECT_EQ(dsb->calls, std::vector<std::string>{"Fn(3,x)"});
    EXPECT_EQ(list->size(), 3u);
}

// The Ref keeps the destroyed behaviour's memory, so it can still be handed over and its calls
// read. The last item is checked before anything is removed: with a text, a dead behaviour or none
// there, both items stay.
TEST_F(MainScriptServices, ACallByListWithoutALiveBehaviourLeavesTheListAlone) {
    Ref<FakeScriptBehaviour> gone = script("gone");
    engine.world().destroy(*gone->node());
    engine.runFrames(1, 0.0);
    for (const Var& last : {text(u"not a behaviour"), Var(gone), Var()}) {
        Ref<List> list = listOf({text(u"Fn"), last});
        main->MemberCallByList(*list);
        EXPECT_EQ(list->size(), 2u);
    }
    Ref<List> empty = listOf({});
    main->MemberCallByList(*empty);
    EXPECT_EQ(empty->size(), 0u);
    EXPECT_TRUE(gone->calls.empty());
}

TEST_F(MainScriptServices, ListsOfTheWrongLengthCallNothing) {
    Ref<FakeScriptBehaviour> dsb = script("dsb");
    // Only the behaviour: no name. Nine values: one too many.
    Ref<List> bare = listOf({Var(dsb)});
    main->MemberCallByList(*bare);
    Ref<List> nine = listOf({text(u"Fn")});
    for (int i = 0; i < 9; ++i) nine->add(Var(std::int32_t{i}));
    nine->add(Var(dsb));
    main->MemberCallByList(*nine);
    EXPECT_TRUE(dsb->calls.empty());
    // Eight arguments are the most a call takes, which makes a list of ten with the name and the
    // behaviour.
    Ref<List> eight = listOf({text(u"Fn")});
    for (int i = 0; i < 8; ++i) eight->add(Var(std::int32_t{i}));
    eight->add(Var(dsb));
    main->MemberCallByList(*eight);
    EXPECT_EQ(dsb->calls, std::vector<std::string>{"Fn(0,1,2,3,4,5,6,7)"});
}

// Of the five entries, the plain object and the null are passed over. The text [1,2] is counted as
// a record but is not a table, so the script gets two calls out of three records.
TEST_F(MainScriptServices, ChatWaitsForTheNetworkScriptThenArrivesInOrder) {
    Ref<NetGroup> group = make<NetGroup>();
    group->Add(make<FakeChat>(u"{\"say\":\"first secret words\"}"));
    group->Add(make<NetObject>(std::uint16_t{35000}));
    group->Add(nullptr);
    group->Add(make<FakeChat>(u"[1,2]"));
    group->Add(make<FakeChat>(u"{\"say\":\"second\"}"));
    main->DispatchChatGroup(group);
    // Nothing can be made for 1.2 s: the hand-off keeps asking.
    engine.runFrames(12, 0.1);
    // The fixture has stopped the start routine, so the one routine left is the waiting hand-off.
    // It must be gone once the chat is delivered.
    EXPECT_EQ(main->routineCount(), 1);
    network = Ref<TableScript>(&node("ProcessNetwork")->add<TableScript>());
    engine.runFrames(6, 0.1);
    EXPECT_EQ(network->calls,
              (std::vector<std::string>{"CB_SendChat:first secret words", "CB_SendChat:second"}));
    EXPECT_EQ(main->routineCount(), 0);
    // Every chat object is counted, none is written out.
    int records = 0;
    for (const auto& e : log.entries()) {
        EXPECT_EQ(e.text.find("secret"), std::string::npos) << e.text;
        records += e.text.starts_with("CB_SendChat record ");
    }
    EXPECT_EQ(records, 3);
}

// The number 1e999x fails to parse, which costs that record alone; the next one still arrives. The
// script is there from the start, so two frames are enough.
TEST_F(MainScriptServices, AChatRecordWithABadNumberIsSkipped) {
    network = Ref<TableScript>(&node("ProcessNetwork")->add<TableScript>());
    Ref<NetGroup> group = make<NetGroup>();
    group->Add(make<FakeChat>(u"{\"n\":1e999x,\"say\":\"lost\"}"));
    group->Add(make<FakeChat>(u"{\"say\":\"kept\"}"));
    main->DispatchChatGroup(group);
    engine.runFrames(2, 0.1);
    EXPECT_EQ(network->calls, std::vector<std::string>{"CB_SendChat:kept"});
}

class MainClickEffect : public MainScriptServices {
protected:
    MainClickEffect() {
        // The order matters: "spark" is made first, so that "child" is children()[1] and must be
        // found by its name, not by being first.
        engine.templates().add("Static/ClickEffect", [](engine::Node& root) {
            root.world()->create("spark", &root);
            root.world()->create("child", &root);
        });
        engine::input().setPointerPosition({960.0f, 180.0f});
        engine.runFrames(1, 0.0);
    }
    // The pointer position is not part of the fixture's engine, so it is put back for the tests
    // that follow.
    ~MainClickEffect() override { engine::input().setPointerPosition({0.0f, 0.0f}); }
    engine::Node* effect() { return engine.world().find("ClickEffect"); }
};

TEST_F(MainClickEffect, APressDownShowsTheEffectAtThePointerForAWhile) {
    main->node()->send("OnPress", Var(true));
    engine::Node* made = effect();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->localPosition(), (Float3{0, 0, 0}));
    // The root is scaled by 1/360 and the child's position multiplied by 360, so the two cancel
    // out and the child lies at the pointer's world point.
    EXPECT_FLOAT_EQ(made->localScale().x, 1.0f / 360.0f);
    EXPECT_FLOAT_EQ(made->localScale().z, 1.0f / 360.0f);
    const engine::Vector3 world =
        engine::ui::ToolkitCamera::screenToWorldPoint(engine::input().pointerPosition());
    const Float3 at = made->children()[1]->localPosition();
    EXPECT_FLOAT_EQ(at.x, world.x * 360.0f);
    EXPECT_FLOAT_EQ(at.y, world.y * 360.0f);
    EXPECT_EQ(at.z, 0.0f);
    // With a world x of 0 the comparison above would also hold for a child that was never moved.
    EXPECT_NE(at.x, 0.0f);
    const Ref<engine::Node> held(made);
    // The effect is alive after 0.4 s and gone by 0.6 s. The held Ref lets alive() be asked after
    // the destruction.
    engine.runFrames(4, 0.1);
    EXPECT_TRUE(held->alive());
    engine.runFrames(2, 0.1);
    EXPECT_FALSE(held->alive());
}

TEST_F(MainClickEffect, AReleaseShowsNothing) {
    main->node()->send("OnPress", Var(false));
    EXPECT_EQ(effect(), nullptr);
}

// This uses the plain fixture, which adds no template. Comparing the whole list also shows that
// nothing else was logged as an error.
TEST_F(MainScriptServices, WithoutItsTemplateThereIsNoClickEffect) {
    main->node()->send("OnPress", Var(true));
    EXPECT_EQ(engine.world().find("ClickEffect"), nullptr);
    EXPECT_EQ(errorLines(), std::vector<std::string>{"can't load Static/ClickEffect"});
}

TEST_F(MainClickEffect, AnEffectWithoutItsChildIsAnErrorLineAndGoes) {
    // Adding under the same name replaces the fixture's template, so the root now has no "child".
    // The broken effect goes within a frame of no time instead of living out its usual span.
    engine.templates().add("Static/ClickEffect",
                           [](engine::Node& root) { root.world()->create("other", &root); });
    main->node()->send("OnPress", Var(true));
    const Ref<engine::Node> made(effect());
    ASSERT_TRUE(made);
    engine.runFrames(1, 0.0);
    EXPECT_FALSE(made->alive());
    EXPECT_EQ(errorLines(), std::vector<std::string>{
                                "Static/ClickEffect not exist child transform name 'child'"});
}

TEST_F(MainScriptServices, PlayTweensActivatesAndPlaysOnlyItsGroup) {
    Ref<engine::Node> panel = node("Panel");
    Ref<engine::Node> child = node("Child", panel.get());
    Ref<engine::Node> hidden = node("Hidden", panel.get());
    hidden->setActive(false);
    // Tweens start disabled, so enabled() later tells which ones were played.
    auto tween = [](engine::Node& n, std::int32_t group) {
        auto& t = n.add<engine::ui::ScaleTween>();
        t.tweenGroup = group;
        t.setEnabled(false);
        return &t;
    };
    auto* own = tween(*panel, 1);
    auto* other = tween(*panel, 2);
    auto* inChild = tween(*child, 1);
    auto* inHidden = tween(*hidden, 1);
    panel->setActive(false);
    // The first flag after the group takes in the children, the second also the inactive ones. The
    // panel itself is switched on even when both are false, while Hidden needs both.
    Main::PlayTweens(panel.get(), 1, false, false, false);
    EXPECT_TRUE(panel->activeOwn());
    EXPECT_TRUE(own->enabled());
    EXPECT_FALSE(other->enabled() || inChild->enabled() || inHidden->enabled());
    Main::PlayTweens(panel.get(), 1, true, false, false);
    EXPECT_TRUE(inChild->enabled());
    EXPECT_FALSE(inHidden->enabled());
    Main::PlayTweens(panel.get(), 1, true, true, false);
    EXPECT_TRUE(inHidden->enabled());
    EXPECT_FALSE(other->enabled());
    // A null root must be accepted and do nothing.
    Main::PlayTweens(nullptr, 1, true, true, true);
}

}  // namespace
}  // namespace zoka::test
