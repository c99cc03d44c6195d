// Message boxes, the waiting mask, tips and the click cooldown, stepped
// frame by frame with the fake boxes and mask on their templates.

#include <gtest/gtest.h>

#include "tests/shell/client_fakes.h"

namespace zoka {
namespace {

using engine::Float3;
using engine::Node;
using test::FakeMessageBox;
using test::FakeMessageBox2;
using test::FakePanelWait;
using Lines = std::vector<std::string>;

// The tests call Main's static functions and read the result back as text: box() describes the
// current box and its parent.
class MainBoxes : public ::testing::Test, public test::ClientInFrame {
protected:
    // Creates the parent node the boxes and tips look for by name. A test that leaves this call
    // out runs the path without an anchor.
    Ref<Node> anchor() { return node("MainCenterRoot"); }
    static Lines tips() {
        Lines out;
        // The search for "Tip " also matches "TopTip ", so both kinds come back, in the order they
        // were shown. The list is read, not emptied.
        for (const std::string& e : test::events())
            if (e.find("Tip ") != std::string::npos) out.push_back(e);
        return out;
    }
};

TEST_F(MainBoxes, EveryFormFillsItsBox) {
    Ref<Node> root = anchor();
    Ref<Node> parent = node("Parent");
    Ref<test::FakeScriptBehaviour> dsb = script("dsb");
    struct Case {
        const char* name;
        std::function<void()> show;
        std::string box;
    };
    // The fields between the bars are title, message, buttons, script function names and sprite; a
    // form that takes no title or button text leaves its field empty, as in "|m|".
    const Case cases[] = {
        {"message", [] { Main::ShowMessageBox(u"m"); }, "MessageBox(|m|) in MainCenterRoot"},
        {"message with texts", [] { Main::ShowMessageBox(u"t", u"m", u"b", {}); },
         "MessageBox(t|m|b) in MainCenterRoot"},
        {"message script", [&] { Main::ShowMessageBoxScript(u"F", u"m", dsb.get()); },
         "MessageBox(|m||F) in MainCenterRoot"},
        {"message script with texts",
         [&] { Main::ShowMessageBoxScript(u"F", u"t", u"m", u"b", dsb.get()); },
         "MessageBox(t|m|b|F) in MainCenterRoot"},
        {"confirm", [] { Main::ShowConfirmBox(u"m", {}); }, "MessageBox2(|m||) in MainCenterRoot"},
        {"confirm with texts", [] { Main::ShowConfirmBox(u"t", u"m", u"o", u"c", {}, {}); },
         "MessageBox2(t|m|o|c) in MainCenterRoot"},
        {"confirm script", [&] { Main::ShowConfirmBoxScript(u"F", u"m", dsb.get()); },
         "MessageBox2(|m|||F||) in MainCenterRoot"},
        {"confirm script under a parent",
         [&] { Main::ShowConfirmBoxScript(u"F", u"m", dsb.get(), parent.get()); },
         "MessageBox2(|m|||F||) in Parent"},
        {"confirm script with texts",
         [&] { Main::ShowConfirmBoxScript(u"F", u"t", u"m", u"o", u"c", dsb.get()); },
         "MessageBox2(t|m|o|c|F||) in MainCenterRoot"},
        {"confirm script with a sprite",
         [&] {
             Main::ShowConfirmBoxScript(u"F", u"t", u"m", u"o", u"c", dsb.get(), u"S",
                                        Float3{1, 2, 3}, Float3{1, 1, 1});
         },
         "MessageBox2(t|m|o|c|F||S) in MainCenterRoot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.show();
        EXPECT_EQ(box(), c.box);
        EXPECT_EQ(Main::messageBoxGo->localPosition(), (Float3{0, 0, 0}));
        EXPECT_EQ(Main::messageBoxGo->localScale(), (Float3{1, 1, 1}));
    }
}

TEST_F(MainBoxes, TwoBoxesInOneFrameLeaveTheSecond) {
    anchor();
    Main::ShowMessageBox(u"first");
    Ref<Node> first = Main::messageBoxGo;
    Main::ShowConfirmBox(u"second", {});
    // Closing only marks the node: the old box lives on until the end of the frame, although the
    // new one is already current.
    EXPECT_TRUE(first->alive());
    engine.runFrames(1, 0.1);
    EXPECT_FALSE(first->alive());
    EXPECT_EQ(box(), "MessageBox2(|second||) in MainCenterRoot");
}

TEST_F(MainBoxes, AnActionThatShowsABoxHasItsOwnBoxClosed) {
    anchor();
    Main::ShowMessageBox(u"first", [] { Main::ShowMessageBox(u"second"); });
    // The click runs the action first and closes the current box afterwards. By then the current
    // box is "second", so both boxes go and none is left.
    current<FakeMessageBox>().clickOk();
    EXPECT_EQ(box(), "none");
    engine.runFrames(1, 0.1);
    EXPECT_EQ(engine.world().find("MessageBox"), nullptr);
}

// A message box without the anchor shows with no parent, hence no " in ..." in its text. A confirm
// box is not made at all, but the old box still goes.
TEST_F(MainBoxes, AConfirmBoxWithoutTheAnchorShowsNothingAndClosesTheOldBox) {
    Main::ShowMessageBox(u"old");
    Ref<Node> old = Main::messageBoxGo;
    EXPECT_EQ(box(), "MessageBox(|old|)");
    Main::ShowConfirmBox(u"new", {});
    EXPECT_EQ(box(), "none");
    engine.runFrames(1, 0.1);
    EXPECT_FALSE(old->alive());
}

TEST_F(MainBoxes, TheCancelFunctionGoesToATwoButtonBoxOnly) {
    anchor();
    Main::SetConfirmBoxCancelFunc(u"NoBox");
    Main::ShowConfirmBox(u"m", {});
    Main::SetConfirmBoxCancelFunc(u"OnNo");
    EXPECT_EQ(current<FakeMessageBox2>().mStrOnCancel, u"OnNo");
    Main::ShowMessageBox(u"m");
    Main::SetConfirmBoxCancelFunc(u"Ignored");
    EXPECT_EQ(box(), "MessageBox(|m|) in MainCenterRoot");
}

TEST_F(MainBoxes, AMissingTemplateGivesNoBox) {
    anchor();
    engine.templates().add("Prefab/UI/MessageBox",
                           [](Node&) { throw std::runtime_error("broken"); });
    Main::ShowMessageBox(u"m");
    EXPECT_EQ(box(), "none");
}

// ---- Tips ---------------------------------------------------------------------------------------

TEST_F(MainBoxes, TipsShowAtMostOncePerSecondOfGameTime) {
    Ref<Node> root = node("Elsewhere");
    Main::ShowTips(u"no anchor");
    // A tip that finds no anchor must not use up the second: the gate time stays at 0, so "a" can
    // show right after.
    EXPECT_EQ(Main::nextShowTipsBoxTime, 0.0f);
    root = anchor();
    Main::ShowTips(u"a");
    Main::ShowTopTips(u"b");
    // Both kinds share one gate, so "b" is dropped. After 7 × 0.125 = 0.875 s "c" is still too
    // early; one more frame makes exactly 1 s and "d" passes. Steps of 1/8 s add up without
    // rounding.
    engine.runFrames(7, 0.125);
    Main::ShowTips(u"c");
    engine.runFrames(1, 0.125);
    Main::ShowTopTips(u"d");
    // While game time stands the gate stays shut.
    engine.clock().setTimeScale(0.0);
    // These 2.5 s of real time add nothing to game time, so "e" is dropped; the 8 frames after it
    // supply the full second for "f".
    engine.runFrames(20, 0.125);
    Main::ShowTips(u"e");
    engine.clock().setTimeScale(1.0);
    engine.runFrames(8, 0.125);
    Main::ShowTips(u"f");
    EXPECT_EQ(tips(),
              (Lines{"Tip MainCenterRoot a", "TopTip MainCenterRoot d", "Tip MainCenterRoot f"}));
}

// ---- The waiting mask ---------------------------------------------------------------------------

TEST_F(MainBoxes, TheMaskShowsOrHidesItsContent) {
    Main::ShowWaiting(-1.0f, true);
    Ref<Node> mask = Main::goWaitting;
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->worldPosition(), (Float3{0, 0, 0}));
    Node* content = mask->findChild("Content");
    EXPECT_TRUE(content->activeOwn());
    Main::ShowWaiting(-1.0f, false);
    EXPECT_EQ(Main::goWaitting, mask);
    EXPECT_FALSE(content->activeOwn());
}

TEST_F(MainBoxes, TheMaskTimesOutOnUnscaledTimeIntoTheOfflineBox) {
    anchor();
    engine.clock().setTimeScale(0.0);
    Main::ShowWaiting(2.0f, true);
    Ref<Node> mask = Main::goWaitting;
    // 19 frames make 1.9 s of the 2 s; the twentieth reaches the limit and closes the client,
    // although game time stands.
    engine.runFrames(19, 0.1);
    EXPECT_EQ(client().closes, 0);
    engine.runFrames(1, 0.1);
    EXPECT_EQ(client().closes, 1);
    EXPECT_EQ(Main::goWaitting, nullptr);
    // The time-out closes the connection but shows no box itself. The loss is picked up in the
    // next frame, which brings the offline box.
    EXPECT_EQ(box(), "none");
    engine.runFrames(1, 0.1);
    EXPECT_FALSE(mask->alive());
    EXPECT_EQ(box().rfind("MessageBox2(MSG_XITONG_TIP|MSG_OFFLINE_MSG", 0), 0u);
}

TEST_F(MainBoxes, AMaskKeepsTheTimeOutItWasMadeWith) {
    Main::ShowWaiting(-1.0f, true);
    Main::ShowWaiting(10.0f, true);
    EXPECT_EQ(Main::goWaitting->attachment<FakePanelWait>()->timeout, -1.0f);
    // 20 s pass, twice the second call's time-out, and nothing closes: the mask still runs on the
    // -1 it was made with, which means no time-out.
    engine.runFrames(200, 0.1);
    EXPECT_EQ(client().closes, 0);
    Main::HideWaiting(false);
    Main::ShowWaiting(-1.0f, true);
    // The mask hidden in this frame goes late in it; the new one is made at once.
    EXPECT_EQ(Main::goWaitting->attachment<FakePanelWait>()->timeout, -1.0f);
}

TEST_F(MainBoxes, HidingForgetsThePlayersCommandEvenWithoutAMask) {
    Main::HideWaiting(true);
    EXPECT_EQ(takeEvents(), Lines{"ClearPlayer"});
    Main::ShowWaiting(0.0f, true);
    Main::HideWaiting(false);
    EXPECT_TRUE(takeEvents().empty());
    EXPECT_EQ(Main::goWaitting, nullptr);
}

// ---- The click cooldown -------------------------------------------------------------------------

TEST_F(MainBoxes, TheClickCooldownLastsFourTenthsOfGameTime) {
    Main::StartClickCooldown();
    EXPECT_FALSE(Main::isClickReady);
    engine.runFrames(2, 0.1);
    // A new start begins the wait again.
    Main::StartClickCooldown();
    // 0.5 s have passed since the first start but 0.3 s since the second, so the clicks stay
    // blocked; the fourth frame completes 0.4 s.
    engine.runFrames(3, 0.1);
    EXPECT_FALSE(Main::isClickReady);
    engine.runFrames(1, 0.1);
    EXPECT_TRUE(Main::isClickReady);
    EXPECT_EQ(main->routineCount(), 0);
}

TEST_F(MainBoxes, NoCooldownWhileGameTimeStands) {
    engine.clock().setTimeScale(0.0);
    Main::StartClickCooldown();
    // A cooldown started at time scale 0 could not run out, so none starts.
    EXPECT_TRUE(Main::isClickReady);
    engine.clock().setTimeScale(1.0);
    Main::StartClickCooldown();
    engine.clock().setTimeScale(0.0);
    // One already running is not lifted: it waits on game time, and this second of real time does
    // not count.
    engine.runFrames(10, 0.1);
    EXPECT_FALSE(Main::isClickReady);
}

}  // namespace
}  // namespace zoka
