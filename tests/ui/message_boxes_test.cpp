// The one- and two-button boxes on the dialogs' templates: texts, the title
// row, the bindings, and one action per box.

#include <gtest/gtest.h>

#include "engine/physics.h"
#include "engine/ui/controls.h"
#include "engine/ui/events.h"
#include "tests/shell/fake_script_behaviour.h"
#include "tests/ui/ui_fixture.h"
#include "ui/dialog_templates.h"
#include "ui/message_boxes.h"

namespace zoka {
namespace {

using engine::Node;
using engine::ui::Label;

// Opens boxes through Main's Show functions and reads them back from Main::messageBoxGo, which
// names the box on show and is null once a click has closed it. Closing has two stages: Main lets
// go of the box during the click, while the node itself lives on until the end of the frame. A
// test that looks at a box after its click therefore keeps its own Ref<Node>. Script functions
// that run are recorded in dsb->calls by name, such as "OnOk()".
class MessageBoxes : public test::UiFixture {
protected:
    MessageBoxes() {
        world().create("MainCenterRoot");
        ui::addDialogTemplates(engine.templates());
    }
    template <class Box>
    static Box& current() {
        // Needs an open box of exactly the kind asked for: messageBoxGo is null after a close, and
        // attachment() gives null for a type the node does not have.
        return *Main::messageBoxGo->attachment<Box>();
    }
    static std::string text(const Ref<Label>& label) { return utf16ToUtf8(label->text()); }
    // A click on a button of `box` (by default the current one).
    static void click(const char* button, const Ref<Node>& box = Main::messageBoxGo) {
        engine::ui::ToolkitCamera::click(*box->findChild(button));
    }
    Ref<test::FakeScriptBehaviour> dsb = script("Dsb");
};

TEST_F(MessageBoxes, TextsFollowTheTextRule) {
    struct Case {
        std::u16string given;
        std::string shown;
    };
    // MSG_ at the start or inside the text, or a leading underscore, has the text looked up. An
    // underscore elsewhere (A_B) does not, and MSG_NONE has the form of a key but is shown as
    // given. The looked-up MSG_LINES keeps its backslash and n as two characters.
    const Case cases[] = {
        {u"MSG_HELLO", "Hello"},     {u"A_MSG_B", "Middle"},
        {u"_HELLO", "Under"},        {u"A_B", "A_B"},
        {u"plain", "plain"},         {u"MSG_NONE", "MSG_NONE"},
        {u"MSG_LINES", "one\\ntwo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf16ToUtf8(c.given));
        // The same text goes into every slot, so one pass checks that title, content and captions
        // follow one rule.
        Main::ShowMessageBox(c.given, c.given, c.given, {});
        const MessageBox& one = current<MessageBox>();
        EXPECT_EQ(text(one.labelTitle), c.shown);
        EXPECT_EQ(text(one.labelContent), c.shown);
        EXPECT_EQ(text(one.labelConfirmButton), c.shown);
        Main::ShowConfirmBoxScript(u"F", c.given, c.given, c.given, c.given, dsb.get());
        const MessageBox2& two = current<MessageBox2>();
        EXPECT_EQ(text(two.labelTitle), c.shown);
        EXPECT_EQ(text(two.labelContent), c.shown);
        EXPECT_EQ(text(two.labelConfirmButton), c.shown);
        EXPECT_EQ(text(two.labelCancelButton), c.shown);
    }
}

TEST_F(MessageBoxes, EmptyCaptionsShowTheLocalisedDefaults) {
    Main::ShowMessageBox(u"m");
    EXPECT_EQ(text(current<MessageBox>().labelConfirmButton), "OK");
    Main::ShowConfirmBox(u"m", {});
    EXPECT_EQ(text(current<MessageBox2>().labelConfirmButton), "OK");
    EXPECT_EQ(text(current<MessageBox2>().labelCancelButton), "Cancel");
}

TEST_F(MessageBoxes, OnlyTheDelegateFormOfTheTwoButtonBoxBreaksLines) {
    Main::ShowConfirmBox(u"MSG_LINES", {});
    // The looked-up text has eight characters, with a backslash and an n in the middle; this form
    // turns those two into one line break, leaving seven. The other two forms below keep all
    // eight.
    EXPECT_EQ(text(current<MessageBox2>().labelContent), "one\ntwo");
    Main::ShowConfirmBoxScript(u"F", u"MSG_LINES", dsb.get());
    EXPECT_EQ(text(current<MessageBox2>().labelContent), "one\\ntwo");
    Main::ShowMessageBox(u"MSG_LINES");
    EXPECT_EQ(text(current<MessageBox>().labelContent), "one\\ntwo");
}

TEST_F(MessageBoxes, TheTitleRowShowsOnlyWithATitle) {
    // What counts is whether the title is empty, not whether it is blank: a single space shows the
    // row.
    const std::pair<std::u16string, bool> cases[] = {{u"", false}, {u" ", true}, {u"T", true}};
    for (const auto& [title, shown] : cases) {
        SCOPED_TRACE(utf16ToUtf8(title));
        Main::ShowMessageBox(title, u"m", u"", {});
        // findChild has to find the row even while it is inactive, and activeOwn() reads the row's
        // own flag, not that of its parents.
        EXPECT_EQ(Main::messageBoxGo->findChild("TitleRow")->activeOwn(), shown);
        Main::ShowConfirmBox(title, u"m", u"", u"", {}, {});
        EXPECT_EQ(Main::messageBoxGo->findChild("TitleRow")->activeOwn(), shown);
    }
}

TEST_F(MessageBoxes, ButtonsRunTheirActionOrScriptFunctionThenClose) {
    std::vector<std::string> ran;
    Main::ShowConfirmBox(
        u"m", [&] { ran.push_back("ok"); }, [&] { ran.push_back("cancel"); });
    // Main drops its reference during the click, so this one is needed to see the node die at the
    // end of the frame.
    Ref<Node> box = Main::messageBoxGo;
    click("Cancel");
    EXPECT_EQ(ran, std::vector<std::string>{"cancel"});
    EXPECT_EQ(Main::messageBoxGo, nullptr);
    frame();
    EXPECT_FALSE(box->alive());

    Main::ShowMessageBoxScript(u"OnOk", u"m", dsb.get());
    click("Ok");
    Main::ShowConfirmBoxScript(u"OnYes", u"m", dsb.get());
    // The script form takes just the confirm function. The cancel function is set on the box that
    // is already open, so this call has to follow the Show call.
    Main::SetConfirmBoxCancelFunc(u"OnNo");
    click("Cancel");
    EXPECT_EQ(dsb->calls, (std::vector<std::string>{"OnOk()", "OnNo()"}));
    // Without an action or a function the button only closes.
    Main::ShowConfirmBoxScript(u"", u"m", nullptr);
    click("Ok");
    EXPECT_EQ(Main::messageBoxGo, nullptr);
}

TEST_F(MessageBoxes, TheLastSetUpDecidesTheBinding) {
    std::vector<std::string> ran;
    Main::ShowConfirmBox(
        u"m", [&] { ran.push_back("ok"); }, [&] { ran.push_back("cancel"); });
    MessageBox2& box = current<MessageBox2>();
    // Naming a cancel function does not replace the delegate the box was opened with: the click
    // below still runs the delegate and no script function.
    box.SetStrOnCancel(u"OnNo");
    box.OnClickCancel();
    EXPECT_EQ(ran, std::vector<std::string>{"cancel"});
    EXPECT_TRUE(dsb->calls.empty());

    Main::ShowConfirmBox(u"m", [&] { ran.push_back("ok2"); }, {});
    MessageBox2& again = current<MessageBox2>();
    // A full set-up, unlike the single setter above, replaces the whole binding: the empty actions
    // clear the delegate, so the click goes to OnYes and "ok2" never runs. `ran` keeps its one
    // entry from the first box.
    again.SetupMessageBox(u"", u"m", u"", {}, {}, u"", u"", u"OnYes", u"", dsb.get());
    EXPECT_FALSE(again.onPopupConfirm);
    again.OnClickOK();
    EXPECT_EQ(dsb->calls, std::vector<std::string>{"OnYes()"});
    EXPECT_EQ(ran.size(), 1u);
}

TEST_F(MessageBoxes, ABoxRunsOneActionHoweverOftenItIsClicked) {
    int paid = 0;
    int cancelled = 0;
    Main::ShowConfirmBox(
        u"pay?", [&] { ++paid; }, [&] { ++cancelled; });
    // The first click sets messageBoxGo to null, so the later clicks must be given the box
    // explicitly; click()'s default would dereference null.
    const Ref<Node> twice = Main::messageBoxGo;
    // Clicks in one frame, before the box is destroyed at its end.
    click("Ok", twice);
    click("Ok", twice);
    click("Cancel", twice);
    EXPECT_TRUE(twice->alive());
    frame();
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(cancelled, 0);

    Main::ShowConfirmBoxScript(u"Pay", u"pay?", dsb.get());
    Main::SetConfirmBoxCancelFunc(u"Cancel");
    // Taken before the first click for the same reason. The reference stays usable through the
    // three calls because no frame ends between them.
    MessageBox2& box = current<MessageBox2>();
    box.OnClickOK();
    box.OnClickCancel();
    box.OnClickOK();
    EXPECT_EQ(dsb->calls, std::vector<std::string>{"Pay()"});

    Main::ShowMessageBoxScript(u"Once", u"m", dsb.get());
    MessageBox& one = current<MessageBox>();
    one.OnClickOK();
    one.OnClickOK();
    // The mark is kept per box: the new box runs Once() although the two before it are spent, and
    // its own second click adds nothing.
    EXPECT_EQ(dsb->calls, (std::vector<std::string>{"Pay()", "Once()"}));
    EXPECT_TRUE(one.done());
}

TEST_F(MessageBoxes, ABoxOpenedByAnActionSurvivesTheClick) {
    // The action points messageBoxGo at the second box while the click on the first is still under
    // way. Closing the first must then leave Main's reference alone, or the new box would be lost.
    Main::ShowMessageBox(u"first", [] { Main::ShowConfirmBox(u"second", {}); });
    Ref<Node> first = Main::messageBoxGo;
    click("Ok");
    // An assertion that stops the test, because the lines after it dereference the box.
    ASSERT_NE(Main::messageBoxGo, nullptr);
    EXPECT_NE(Main::messageBoxGo, first);
    EXPECT_EQ(text(current<MessageBox2>().labelContent), "second");
    frame();
    EXPECT_FALSE(first->alive());
    ASSERT_TRUE(Main::messageBoxGo->alive());
    EXPECT_EQ(text(current<MessageBox2>().labelContent), "second");

    // A script function that opens a box keeps it too.
    dsb->onCall = [](test::FakeScriptBehaviour&) { Main::ShowMessageBox(u"third"); };
    Main::ShowConfirmBoxScript(u"Next", u"m", dsb.get());
    click("Ok");
    ASSERT_NE(Main::messageBoxGo, nullptr);
    EXPECT_EQ(text(current<MessageBox>().labelContent), "third");
}

TEST_F(MessageBoxes, AFailingFunctionStillClosesTheBox) {
    dsb->failCalls = true;
    Main::ShowMessageBoxScript(u"Broken", u"m", dsb.get());
    Ref<Node> box = Main::messageBoxGo;
    click("Ok");
    // The close may not depend on the script call succeeding; otherwise a broken function would
    // leave the player with a box that cannot be dismissed.
    EXPECT_EQ(Main::messageBoxGo, nullptr);
    frame();
    EXPECT_FALSE(box->alive());
}

TEST_F(MessageBoxes, ABoxWarnsWhenItStartsAndTheTwoButtonBoxDropsItsBody) {
    Main::ShowMessageBox(u"m");
    // The sound belongs to the box's start, which comes with its first frame, not to the Show
    // call.
    EXPECT_TRUE(soundsAsked().empty());
    frame();
    EXPECT_EQ(soundsAsked(), std::vector<std::string>{"TS_SE06_Warning"});
    Main::ShowConfirmBox(u"m", {});
    // Added after the box is opened but before its first frame, so that the box finds the body
    // when it starts and removes it.
    Main::messageBoxGo->add<engine::Body3>();
    frame();
    // One sound from each of the two boxes; the first box does not ask again in the second frame.
    EXPECT_EQ(soundsAsked().size(), 2u);
    EXPECT_EQ(Main::messageBoxGo->attachment<engine::Body3>(), nullptr);
}

}  // namespace
}  // namespace zoka
