// Injected pointer events reaching the behaviours of the node hit, its
// controls and the generic receiver; toggles, button messages, text inputs,
// event listeners and the toolkit camera's world point.

#include "engine/ui/events.h"

#include <gtest/gtest.h>

#include "core/delegate.h"
#include "engine/engine.h"
#include "engine/screen.h"
#include "engine/ui/controls.h"
#include "tests/engine/ui/catcher.h"

namespace zoka::engine::ui {
namespace {

using testing::Catcher;
using testing::Journal;
using testing::Lines;

// The journal is declared first and so is destroyed last: the catchers in the engine's world keep
// a pointer to it.
struct EventsTest : ::testing::Test {
    Journal journal;
    Engine engine;
    Node& panel = engine.world().create("Panel");
    Node& button = engine.world().create("Button", &panel);
    Catcher& owner = panel.add<Catcher>(journal, "panel");
    Catcher& hit = button.add<Catcher>(journal, "button");

    // The generic receiver is static and would outlast the test. This body runs before the members
    // are destroyed, so the receiver is dropped while its node can still exist.
    ~EventsTest() override { ToolkitCamera::setGenericReceiver(nullptr); }
};

TEST_F(EventsTest, ClickPressAndDragReachTheBehavioursOfTheNodeHit) {
    ToolkitCamera::click(button);
    ToolkitCamera::press(button, true);
    ToolkitCamera::press(button, false);
    ToolkitCamera::drag(button, Vector2(3, -4));
    // The panel's catcher has written nothing: an event stays with the node hit and does not climb
    // to its parent.
    EXPECT_EQ(journal.take(), (Lines{"button:click", "button:press true", "button:press false",
                                     "button:drag (3, -4)"}));
    // An inactive node receives neither clicks nor presses.
    button.setActive(false);
    ToolkitCamera::click(button);
    ToolkitCamera::press(button, true);
    EXPECT_TRUE(journal.take().empty());
}

TEST_F(EventsTest, TheGenericReceiverGetsEveryPressFirst) {
    Node& main = engine.world().create("Main");
    main.add<Catcher>(journal, "main");
    ToolkitCamera::setGenericReceiver(&main);
    ToolkitCamera::press(button, true);
    ToolkitCamera::click(button);
    ToolkitCamera::press(button, false);
    ToolkitCamera::press(main, true);  // pressed itself: once
    // Presses and releases go to the receiver before the node hit, but the click goes to the
    // button alone. When the receiver is itself the node pressed it gets one line, not two.
    EXPECT_EQ(journal.take(), (Lines{"main:press true", "button:press true", "button:click",
                                     "main:press false", "button:press false", "main:press true"}));
    // After the destruction and one frame the receiver reads as null, and the press that follows
    // reaches the button alone.
    engine.world().destroy(main);
    engine.runFrames(1, 0.1);
    EXPECT_EQ(ToolkitCamera::genericReceiver(), nullptr);
    ToolkitCamera::press(button, true);
    EXPECT_EQ(journal.take(), (Lines{"button:press true"}));
}

TEST_F(EventsTest, AButtonClickCallsItsWiredOperationsInOrder) {
    Button& b = button.add<Button>();
    // The calls run in the order they were added, whichever node their target sits on.
    b.onClick.push_back({Ref<Behaviour>(&owner), "Picked"});
    b.onClick.push_back({Ref<Behaviour>(&hit), "Picked"});
    ToolkitCamera::click(button);
    EXPECT_EQ(journal.take(), (Lines{"button:click", "panel:picked", "button:picked"}));
    // Disabling the Button stops its wired calls, but the node is still active, so the catcher
    // beside it goes on hearing the click.
    b.setEnabled(false);
    ToolkitCamera::click(button);
    EXPECT_EQ(journal.take(), (Lines{"button:click"}));
}

TEST_F(EventsTest, WiredCallsFollowTheCopyOfATemplate) {
    Button& b = button.add<Button>();
    b.onClick.push_back({Ref<Behaviour>(&owner), "Picked"});
    // Catcher has no message of this name. The call writes no line and does not disturb the one
    // before it.
    b.onClick.push_back({Ref<Behaviour>(&owner), "Missing"});
    // The whole panel is copied with its button. A wired target inside the copied tree has to
    // point to its counterpart in the copy, not back to the template.
    Node& copy = engine.world().instantiate(panel);
    Node* copiedButton = copy.findChild("Button");
    ASSERT_NE(copiedButton, nullptr);
    Button* copied = copiedButton->attachment<Button>();
    // The journal cannot tell the two apart, since the copied catcher has the same label and
    // journal, so the target is compared by address.
    EXPECT_EQ(copied->onClick[0].target.get(), copy.attachment<Catcher>());
    ToolkitCamera::click(*copiedButton);
    EXPECT_EQ(journal.take(), (Lines{"button:click", "panel:picked"}));
}

// A button message that sends a text of its own, as the game's does.
class TextMessage : public ButtonMessage {
public:
    // Overridden so that a copied node gets a TextMessage again and not a plain ButtonMessage.
    Ref<Attachment> clone() const override { return make<TextMessage>(*this); }
    void send() override { sent.push_back(functionName); }
    std::vector<std::string> sent;
};

TEST_F(EventsTest, ButtonMessagesSendOnTheirTrigger) {
    // Neither a trigger nor a target is set here: it reacts to clicks and sends to its own node.
    ButtonMessage& onClick = button.add<ButtonMessage>();
    onClick.functionName = "Done";
    ButtonMessage& onRelease = button.add<ButtonMessage>();
    onRelease.functionName = "Done";
    onRelease.trigger = ButtonMessage::Trigger::OnRelease;
    // The message goes to the panel, but its argument still leads to the sender's node, hence
    // "panel:done Button" below.
    onRelease.target = Ref<Node>(&panel);
    ToolkitCamera::click(button);
    EXPECT_EQ(journal.take(), (Lines{"button:click", "button:done Button"}));
    EXPECT_EQ(onClick.targetNode(), &button);  // none given: its own node
    ToolkitCamera::press(button, true);
    EXPECT_EQ(journal.take(), (Lines{"button:press true"}));
    ToolkitCamera::press(button, false);
    EXPECT_EQ(journal.take(), (Lines{"button:press false", "panel:done Button"}));

    // Now the target's children are reached as well, the panel first and then the button below it.
    onRelease.includeChildren = true;
    // No press comes before this release; the trigger looks at the release alone.
    ToolkitCamera::press(button, false);
    EXPECT_EQ(journal.take(),
              (Lines{"button:press false", "panel:done Button", "button:done Button"}));
    // Without a function name nothing is sent, and the catcher's own click line is all that is
    // left.
    onClick.functionName.clear();
    ToolkitCamera::click(button);
    EXPECT_EQ(journal.take(), (Lines{"button:click"}));

    // The click has to reach the overridden send(), which notes the name in its own list.
    TextMessage& own = button.add<TextMessage>();
    own.functionName = "Picked";
    ToolkitCamera::click(button);
    EXPECT_EQ(own.sent, (std::vector<std::string>{"Picked"}));
}

TEST_F(EventsTest, TogglesFlipAndTellTheirChange) {
    Toggle& t = button.add<Toggle>();
    // The wired call passes on the new value, which Catcher writes as "changed true" or "changed
    // false".
    t.onChange.push_back({Ref<Behaviour>(&owner), "Changed"});
    ToolkitCamera::click(button);
    ToolkitCamera::click(button);
    t.setValue(false);  // unchanged: no call
    EXPECT_EQ(journal.take(),
              (Lines{"button:click", "panel:changed true", "button:click", "panel:changed false"}));
}

TEST_F(EventsTest, ToggleGroupsUnderOneRootAreARadioSet) {
    Node& tab2 = engine.world().create("Tab2", &panel);
    Catcher& second = tab2.add<Catcher>(journal, "tab2");
    Toggle& a = button.add<Toggle>();
    Toggle& b = tab2.add<Toggle>();
    Node& elsewhere = engine.world().create("Elsewhere");
    Toggle& c = elsewhere.add<Toggle>();
    // All three share group 4, but the third hangs under another root, so the group number alone
    // does not tie it to the others.
    for (Toggle* t : {&a, &b, &c}) t->group = 4;
    a.onChange.push_back({Ref<Behaviour>(&hit), "Changed"});
    b.onChange.push_back({Ref<Behaviour>(&second), "Changed"});
    // This toggle has nothing wired to it, so switching it on leaves no line in the journal.
    c.setValue(true);
    a.setValue(true);
    EXPECT_EQ(journal.take(), (Lines{"button:changed true"}));
    ToolkitCamera::click(tab2);
    EXPECT_TRUE(b.value());
    EXPECT_FALSE(a.value());
    EXPECT_TRUE(c.value());  // another root
    // The toggle that was on goes off and tells so before the new one reports that it is on.
    EXPECT_EQ(journal.take(), (Lines{"tab2:click", "button:changed false", "tab2:changed true"}));
    // Without a group a second click would switch the toggle off, as in the test above; in a group
    // it changes nothing and makes no call.
    ToolkitCamera::click(tab2);  // the one that is on stays on
    EXPECT_TRUE(b.value());
    EXPECT_EQ(journal.take(), (Lines{"tab2:click"}));
}

TEST_F(EventsTest, TextInputShowsItsPlaceholderWhileEmpty) {
    Label& label = button.add<Label>();
    InputField& input = button.add<InputField>();
    // The label is what shows the text, so it is connected before the placeholder is set and can
    // be read at once.
    input.label = Ref<Label>(&label);
    input.setDefaultText(u"MSG_PASSWORD_TIPS");
    EXPECT_EQ(label.text(), u"MSG_PASSWORD_TIPS");
    input.setValue(u"guest01");
    EXPECT_EQ(label.text(), u"guest01");
    // Emptying the value brings the placeholder back without setting it again.
    input.setValue(u"");
    EXPECT_EQ(label.text(), u"MSG_PASSWORD_TIPS");
    input.setSelected(true);
    EXPECT_TRUE(input.isSelected());
    input.setSelected(false);
    EXPECT_FALSE(input.isSelected());
}

// Keeps the node it is called with.
class NodeCatcher final : public Callable {
public:
    const HostType& hostType() const override { return types::object(); }
    Var call(std::span<const Var> args) const override {
        // Null stands for a wrong number of arguments or one that is no node.
        got = args.size() == 1 ? args[0].as<Node>() : nullptr;
        ++calls;
        return Var();
    }
    mutable Node* got = nullptr;
    mutable int calls = 0;
};

TEST_F(EventsTest, AnEventListenerCallsItsNodeDelegate) {
    // The first call attaches the listener; the second has to find that one and not add another.
    EventListener& listener = EventListener::get(button);
    EXPECT_EQ(&EventListener::get(button), &listener);
    // The delegates below are made from this type, so the test ends here if it is no delegate
    // type.
    ASSERT_TRUE(EventListener::nodeDelegateType().isDelegate());
    ToolkitCamera::click(button);  // no delegate yet: only the behaviour
    Ref<NodeCatcher> callable = make<NodeCatcher>();
    listener.onClick = Delegate::forCallable(EventListener::nodeDelegateType(), callable);
    ToolkitCamera::click(button);
    EXPECT_EQ(callable->calls, 1);
    EXPECT_EQ(callable->got, &button);
    // One line for each click: the delegate is called in addition to the node's behaviours, not in
    // their place.
    EXPECT_EQ(journal.take(), (Lines{"button:click", "button:click"}));
}

// No fixture is needed, because the conversion works from the screen size alone.
TEST(ToolkitCameraPoint, ScreenPixelsToTheWorldPlane) {
    screen().setSize(1280, 720);
    struct Case {
        Vector3 screen, world;
    };
    // The centre (640, 360) is the origin and 360 pixels are one unit on both axes, so the right
    // edge lies at 640 / 360. The last case gives (820 - 640) / 360 = 0.5 and (270 - 360) / 360 =
    // -0.25. The depth passes through unchanged.
    const Case cases[] = {
        {{640, 360, 0}, {0, 0, 0}},
        {{1280, 720, 5}, {640 / 360.0f, 1, 5}},
        {{0, 0, 0}, {-640 / 360.0f, -1, 0}},
        {{820, 270, 0}, {0.5f, -0.25f, 0}},
    };
    for (const Case& c : cases) {
        const Vector3 w = ToolkitCamera::screenToWorldPoint(c.screen);
        EXPECT_FLOAT_EQ(w.x, c.world.x);
        EXPECT_FLOAT_EQ(w.y, c.world.y);
        EXPECT_FLOAT_EQ(w.z, c.world.z);
    }
}

}  // namespace
}  // namespace zoka::engine::ui
