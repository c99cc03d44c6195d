// The button components driven by injected pointer events: state-following
// tints and transforms, activation, keys, sounds, toggled objects, players
// and the event trigger.

#include "engine/ui/buttons.h"

#include <gtest/gtest.h>

#include "core/delegate.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/sound_source.h"
#include "engine/ui/controls.h"
#include "engine/ui/events.h"
#include "engine/ui/stock_tweens.h"
#include "tests/engine/ui/catcher.h"

namespace zoka::engine::ui {
namespace {

using testing::Catcher;
using testing::Journal;
using testing::Lines;

// Each test gets a new engine and a new button node; the engine comes first because the button is
// created in its world.
struct ButtonsTest : ::testing::Test {
    Engine engine;
    Node& button = engine.world().create("Button");

    // The input state is reached through a free function and is not part of the fixture. Releasing
    // the key here keeps it from staying down for the next test, even when an assertion ends a
    // test early.
    ~ButtonsTest() override { input().setKeyDown(Key::Escape, false); }
};

const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};

TEST_F(ButtonsTest, ButtonColourFollowsHoverPressAndDisabledStates) {
    Label& label = button.add<Label>();
    // This colour is set before the tint is added and is the one the Normal state returns to in
    // the last step.
    label.setColor({0.5f, 0.5f, 0.5f, 1});
    ButtonColour& tint = button.add<ButtonColour>();
    tint.hover = kRed;
    tint.pressed = kBlue;
    // With a duration of 0 the colour changes within the event call, so the loop can read it
    // without running a frame.
    tint.duration = 0;
    struct Step {
        void (*event)(Node&);
        ButtonState state;
        Color colour;
    };
    // The steps share one button and build on each other, so their order matters: each starts in
    // the state the one before it left. The lambdas capture nothing, which is what lets them
    // convert to plain function pointers.
    const Step steps[] = {
        {[](Node& n) { ToolkitCamera::hover(n, true); }, ButtonState::Hover, kRed},
        {[](Node& n) { ToolkitCamera::press(n, true); }, ButtonState::Pressed, kBlue},
        // Hovering away while pressed keeps the pressed look.
        {[](Node& n) { ToolkitCamera::hover(n, false); }, ButtonState::Pressed, kBlue},
        {[](Node& n) { ToolkitCamera::hover(n, true); }, ButtonState::Pressed, kBlue},
        {[](Node& n) { ToolkitCamera::press(n, false); }, ButtonState::Hover, kRed},
        {[](Node& n) { ToolkitCamera::hover(n, false); },
         ButtonState::Normal,
         {0.5f, 0.5f, 0.5f, 1}},
    };
    for (const Step& s : steps) {
        s.event(button);
        EXPECT_EQ(tint.state(), s.state);
        EXPECT_EQ(label.color(), s.colour);
    }
    // Disabling is a state of its own that pointer events do not leave, unlike Hover and Pressed
    // above.
    tint.setIsEnabled(false);
    engine.runFrames(1, 1.0);
    EXPECT_EQ(label.color(), tint.disabledColor);
    ToolkitCamera::hover(button, true);  // a disabled button ignores the pointer
    EXPECT_EQ(tint.state(), ButtonState::Disabled);
    EXPECT_EQ(label.color(), tint.disabledColor);
}

TEST_F(ButtonsTest, ButtonColourTweensItsTargetOverTheDuration) {
    Node& target = engine.world().create("Target");
    Label& label = target.add<Label>();
    label.setColor(Color::black());
    ButtonColour& tint = button.add<ButtonColour>();
    // The tint hears the events of its own node but colours the widget of this target, so the
    // label can sit on a node that the pointer never hits.
    tint.tweenTarget = Ref<Node>(&target);
    tint.hover = {1, 1, 1, 1};
    tint.duration = 0.5f;
    ToolkitCamera::hover(button, true);
    // Half of the duration has passed, 0.25 of 0.5 seconds, so red is halfway from 0 to 1.
    engine.runFrames(1, 0.25);
    EXPECT_FLOAT_EQ(label.color().r, 0.5f);
    engine.runFrames(1, 0.25);
    EXPECT_EQ(label.color(), Color(1, 1, 1, 1));
    // The default colour is still the one the label had before the hover, not the white it shows
    // now; it is what the Normal state needs to go back to.
    EXPECT_EQ(tint.defaultColor, Color::black());
}

TEST_F(ButtonsTest, TransformButtonsApplyTheStateVectorToTheOwnValue) {
    // With own values other than 0 and 1, a result that was scaled or added differs from one that
    // was merely assigned.
    button.setLocalPosition({10, 20, 0});
    button.setLocalScale({2, 2, 1});
    button.setLocalEuler({0, 0, 30});
    ButtonScale& scale = button.add<ButtonScale>();
    ButtonOffset& offset = button.add<ButtonOffset>();
    ButtonRotation& rotation = button.add<ButtonRotation>();
    rotation.hover = {0, 0, 15};
    rotation.pressed = {0, 0, -15};
    // The three effects share the duration through their base type; at 0 the transforms can be
    // read straight after each event.
    for (ButtonEffect* e : std::initializer_list<ButtonEffect*>{&scale, &offset, &rotation})
        e->duration = 0;
    ToolkitCamera::hover(button, true);
    // The scale is multiplied: 2 x 1.1 = 2.2 and 1 x 1.1 = 1.1. The rotation is added: 30 + 15 =
    // 45.
    EXPECT_EQ(button.localScale(), (Float3{2.2f, 2.2f, 1.1f}));
    EXPECT_EQ(button.localPosition(), (Float3{10, 20, 0}));  // no hover offset
    EXPECT_EQ(button.localEuler(), (Float3{0, 0, 45}));
    ToolkitCamera::press(button, true);
    // The pressed values start again from the button's own values, not from the hovered ones: 2 x
    // 1.05 = 2.1, where building on the hover would give 2.2 x 1.05 = 2.31. Likewise the offset
    // gives 10 + 2 = 12 and 20 - 2 = 18, and the rotation 30 - 15 = 15.
    EXPECT_EQ(button.localScale(), (Float3{2.1f, 2.1f, 1.05f}));
    EXPECT_EQ(button.localPosition(), (Float3{12, 18, 0}));
    EXPECT_EQ(button.localEuler(), (Float3{0, 0, 15}));
    // The release comes first and leads back to the hover look; leaving then restores the own
    // values without drift.
    ToolkitCamera::press(button, false);
    ToolkitCamera::hover(button, false);
    EXPECT_EQ(button.localScale(), (Float3{2, 2, 1}));
    EXPECT_EQ(button.localPosition(), (Float3{10, 20, 0}));
    EXPECT_EQ(button.localEuler(), (Float3{0, 0, 30}));
}

TEST_F(ButtonsTest, ButtonActivateSetsItsTargetOnAClick) {
    Node& panel = engine.world().create("Panel");
    ButtonActivate& a = button.add<ButtonActivate>();
    ToolkitCamera::click(button);  // no target: nothing
    a.target = Ref<Node>(&panel);
    // A click writes this value to the target and does not flip it, so the test has to change the
    // state before the second click can wake the panel again.
    a.state = false;
    ToolkitCamera::click(button);
    EXPECT_FALSE(panel.activeOwn());
    a.state = true;
    ToolkitCamera::click(button);
    EXPECT_TRUE(panel.activeOwn());
}

TEST_F(ButtonsTest, ButtonKeysClicksOnceForEachPressOfItsKey) {
    Journal journal;
    button.add<Catcher>(journal, "button");
    button.add<ButtonKeys>();
    // The key is looked at as frames run, so this frame sees it up before the first press.
    engine.runFrames(1, 0.1);
    input().setKeyDown(Key::Escape, true);
    engine.runFrames(3, 0.1);  // held: one press
    input().setKeyDown(Key::Escape, false);
    // One frame with the key up lies between the two presses, so the frame after it sees a new
    // press. The 3 held frames and this later one make 2 clicks in all.
    engine.runFrames(1, 0.1);
    input().setKeyDown(Key::Escape, true);
    engine.runFrames(1, 0.1);
    EXPECT_EQ(journal.take(), (Lines{"button:click", "button:click"}));
}

TEST_F(ButtonsTest, ButtonSoundEffectPlaysOnItsTrigger) {
    ButtonSoundEffect& sound = button.add<ButtonSoundEffect>();
    ToolkitCamera::click(button);  // no clip: nothing, no source
    EXPECT_EQ(button.attachment<SoundSource>(), nullptr);
    // The sound source appears on the button with the first click that has a clip, and later
    // clicks reuse it: both one-shots are counted on the same source.
    sound.clip = make<SoundClip>("click", 1.0);
    sound.volume = 0.5f;
    ToolkitCamera::click(button);
    ToolkitCamera::click(button);
    SoundSource* source = button.attachment<SoundSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->oneShotCount(), 2u);
    EXPECT_EQ(source->volume(), 0.5f);
    // From here a click and a release leave the count at 2, and the press going down raises it to
    // 3.
    sound.trigger = PlayTrigger::OnPressTrue;
    ToolkitCamera::click(button);
    ToolkitCamera::press(button, false);
    EXPECT_EQ(source->oneShotCount(), 2u);
    ToolkitCamera::press(button, true);
    EXPECT_EQ(source->oneShotCount(), 3u);
}

TEST_F(ButtonsTest, ToggledObjectsFollowTheToggle) {
    Node& on = engine.world().create("On");
    Node& off = engine.world().create("Off");
    // The toggle is added first because the component below reads it on waking.
    Toggle& toggle = button.add<Toggle>();
    // Made apart from the node so that both lists are filled before it is attached; it applies
    // them as it wakes.
    Ref<ToggledObjects> objects = make<ToggledObjects>();
    objects->activate.emplace_back(&on);
    objects->deactivate.emplace_back(&off);
    button.addAttachment(objects);  // wakes at once: shows the toggle's off
    EXPECT_FALSE(on.activeOwn());
    EXPECT_TRUE(off.activeOwn());
    ToolkitCamera::click(button);
    EXPECT_TRUE(toggle.value());
    EXPECT_TRUE(on.activeOwn());
    EXPECT_FALSE(off.activeOwn());
    ToolkitCamera::click(button);
    EXPECT_FALSE(on.activeOwn());
    EXPECT_TRUE(off.activeOwn());
    // The test adds no entry itself, so this one is the component's own wiring, and the clicks
    // have not added it again.
    EXPECT_EQ(toggle.onChange.size(), 1u);
}

TEST_F(ButtonsTest, PlayTweenPlaysItsGroupInItsDirection) {
    AlphaTween& grouped = button.add<AlphaTween>();
    grouped.tweenGroup = 2;
    AlphaTween& other = button.add<AlphaTween>();
    // Both tweens are stopped, so one found enabled after a click was started by that click.
    grouped.setEnabled(false);
    other.setEnabled(false);
    PlayTween& play = button.add<PlayTween>();
    play.tweenGroup = 2;
    struct Case {
        PlayDirection direction;
        bool forwardAfterFirst, forwardAfterSecond;
    };
    const Case cases[] = {
        {PlayDirection::Forward, true, true},
        {PlayDirection::Reverse, false, false},
        {PlayDirection::Toggle, true, false},  // from backwards: forward, then back
    };
    for (const Case& c : cases) {
        play.playDirection = c.direction;
        // Each case starts from backwards and stopped. For Toggle the direction then goes from
        // backwards to forward on the first click and back on the second; no frame runs in
        // between, so no tween can finish.
        grouped.play(false);
        grouped.setEnabled(false);
        ToolkitCamera::click(button);
        EXPECT_TRUE(grouped.enabled());
        EXPECT_EQ(grouped.forward(), c.forwardAfterFirst);
        ToolkitCamera::click(button);
        EXPECT_EQ(grouped.forward(), c.forwardAfterSecond);
    }
    // This tween is not in group 2, so the six clicks above have passed it by.
    EXPECT_FALSE(other.enabled());
    // A hover trigger plays forward on over and back on out; a click does nothing.
    play.trigger = PlayTrigger::OnHover;
    // The loop left the direction at Toggle, so it is set again before the hover is tried.
    play.playDirection = PlayDirection::Forward;
    ToolkitCamera::hover(button, true);
    EXPECT_TRUE(grouped.forward());
    ToolkitCamera::hover(button, false);
    EXPECT_FALSE(grouped.forward());
    // The direction is Forward and the tween is playing backwards, so a click that still counted
    // would turn it round.
    ToolkitCamera::click(button);
    EXPECT_FALSE(grouped.forward());
}

TEST_F(ButtonsTest, PlayAnimationPlaysStopsAndToggles) {
    ClipPlayer& player = button.add<ClipPlayer>();
    // With automatic play off and the player stopped, a clip found playing below was started by
    // the click.
    player.playAutomatically = false;
    player.addClip(make<AnimClip>("open", 1.0f));
    player.stop();
    PlayAnimation& play = button.add<PlayAnimation>();
    play.clipName = "open";
    ToolkitCamera::click(button);
    EXPECT_TRUE(player.isPlaying("open"));
    // Toggle looks at whether the clip is playing: the first click finds it playing and stops it,
    // the second starts it again.
    play.playDirection = PlayDirection::Toggle;
    ToolkitCamera::click(button);
    EXPECT_FALSE(player.isPlaying("open"));
    ToolkitCamera::click(button);
    EXPECT_TRUE(player.isPlaying("open"));
    // Reverse stops the playing clip here; it does not run it backwards.
    play.playDirection = PlayDirection::Reverse;
    ToolkitCamera::click(button);
    EXPECT_FALSE(player.isPlaying("open"));
}

// Counts its calls and keeps the node it was last called with.
class NodeCounter final : public Callable {
public:
    const HostType& hostType() const override { return types::object(); }
    Var call(std::span<const Var> args) const override {
        // A wrong number of arguments or an argument that is no node leaves null here, so a test
        // that compares the node notices it.
        got = args.size() == 1 ? args[0].as<Node>() : nullptr;
        ++calls;
        return Var();
    }
    // Both records are mutable because call is const in the interface. The node is a plain pointer
    // and is not kept alive by it.
    mutable Node* got = nullptr;
    mutable int calls = 0;
};

TEST_F(ButtonsTest, EventTriggerCallsTheDelegateOfEachEvent) {
    EventTrigger& trigger = button.add<EventTrigger>();
    const HostType& type = EventListener::nodeDelegateType();
    // Each event has a counter of its own, so a call that lands on the wrong delegate changes two
    // counts instead of cancelling out.
    Ref<NodeCounter> over = make<NodeCounter>(), out = make<NodeCounter>(),
                     press = make<NodeCounter>(), release = make<NodeCounter>(),
                     click = make<NodeCounter>(), drag = make<NodeCounter>();
    trigger.hoverOverCall = Delegate::forCallable(type, over);
    trigger.hoverOutCall = Delegate::forCallable(type, out);
    trigger.pressCall = Delegate::forCallable(type, press);
    trigger.releaseCall = Delegate::forCallable(type, release);
    trigger.clickCall = Delegate::forCallable(type, click);
    trigger.dragCall = Delegate::forCallable(type, drag);
    ToolkitCamera::hover(button, true);
    ToolkitCamera::press(button, true);
    ToolkitCamera::drag(button, Vector2(1, 1));
    ToolkitCamera::drag(button, Vector2(1, 1));
    ToolkitCamera::press(button, false);
    ToolkitCamera::click(button);
    ToolkitCamera::hover(button, false);
    // The counts are listed in the order the events were sent: over, press, two drags, release,
    // click, out.
    EXPECT_EQ((std::vector<int>{over->calls, press->calls, drag->calls, release->calls,
                                click->calls, out->calls}),
              (std::vector<int>{1, 1, 2, 1, 1, 1}));
    EXPECT_EQ(drag->got, &button);
    // A disabled trigger drops the event, so the count stays at the 1 from before.
    trigger.setEnabled(false);
    ToolkitCamera::click(button);
    EXPECT_EQ(click->calls, 1);
}

// Throws a standard exception from each call; its text becomes the end of the logged line.
class Thrower final : public Callable {
public:
    const HostType& hostType() const override { return types::object(); }
    Var call(std::span<const Var>) const override { throw std::runtime_error("broken"); }
};

TEST_F(ButtonsTest, AFailingTriggerDelegateIsLoggedAndTheOthersStillReact) {
    CaptureLogSink log;
    // The guard is declared after the sink and so is destroyed before it; the log never points to
    // a sink that is gone.
    ScopedLogSink guard(log);
    EventTrigger& trigger = button.add<EventTrigger>();
    trigger.clickCall = Delegate::forCallable(EventListener::nodeDelegateType(), make<Thrower>());
    Node& panel = engine.world().create("Panel");
    // This sits on the same node and hears the same click, so the panel going inactive shows that
    // the exception did not cut the click short.
    ButtonActivate& a = button.add<ButtonActivate>();
    a.target = Ref<Node>(&panel);
    a.state = false;
    ToolkitCamera::click(button);
    EXPECT_FALSE(panel.activeOwn());
    // This one ends the test when it fails, because the lines below read the first entry.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log.entries()[0].severity, LogSeverity::Error);
    EXPECT_EQ(log.entries()[0].text, "event trigger onClick of \"Button\": broken");
}

}  // namespace
}  // namespace zoka::engine::ui
