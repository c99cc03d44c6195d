/*
 * Runs the two message banners frame by frame and compares the clips they play, each noted with
 * the label text of that moment, against an expected list. PanelVQHorseLight is moved on by events
 * at the end of its clips: show the background, roll each queued text, hide. Its queue is static,
 * so texts can be added before a banner exists. PanelVQWorldHorseLight instead holds each message
 * for a set time. Time passes through runFrames(count, seconds), so the expected moments follow
 * from the number of frames multiplied by their length.
 */
#include "login/horse_light.h"

#include "host/dyn_scirpt_behaviour.h"
#include "host/for_test_script.h"
#include "tests/login/panel_fixture.h"

namespace zoka::test {
namespace {

using login::PanelVQHorseLight;
using login::PanelVQWorldHorseLight;

class HorseLightTest : public PanelTest {
protected:
    // A banner with a hidden background whose clips take 1 s each (the
    // show ends after 0.5 s); with `bgByClip` the show clip activates the
    // background at its end, as the editor's animation does.
    PanelVQHorseLight& banner(bool bgByClip = false) {
        engine::Node& root = engine.world().create("HorseLight");
        auto& b = root.add<PanelVQHorseLight>();
        b.bgGo = Ref<engine::Node>(&child(root, "bg"));
        b.horseLightGo = Ref<engine::Node>(&child(root, "banner"));
        b.msg = Ref<engine::ui::Label>(&label(*b.horseLightGo, "msg"));
        b.bgGo->setActive(false);
        auto& journal = root.add<ClipJournal>();
        journal.lines = &clips;
        journal.label = b.msg;
        journal.showOnCall = b.bgGo;
        auto& player = root.add<engine::ClipPlayer>();
        player.playAutomatically = false;
        auto show = clip("HorseLightShowBG", 0.5f, "");
        // Both events lie at 0.5 s, and this one is added first so that the background is already
        // active when OnShowBgDone arrives. That state decides the roll clip:
        // HorseLightShowOneMsgRoll with an active background, HorseLightShowOneMsgRollX1 without.
        if (bgByClip) show->addEvent({0.5f, "Show", Var()});
        show->addEvent({0.5f, "OnShowBgDone", Var()});
        player.addClip(show);
        player.addClip(clip("HorseLightShowOneMsgRoll", 1.0f, "OnShowMsgDone"));
        player.addClip(clip("HorseLightShowOneMsgRollX1", 1.0f, "OnShowMsgDone"));
        player.addClip(clip("HorseLightHide", 1.0f, "OnHideBgDone"));
        // A frame of zero length gives the new components a first update without using up time, so
        // the tests count their seconds from 0.
        engine.runFrames(1, 0.0);
        return b;
    }

    // Lines of the form "clip|label text". The journal writes here through a pointer, so
    // successive banners in one test add to the same list unless it is cleared.
    Lines clips;
};

TEST_F(HorseLightTest, QueuedTextsShowTheBackgroundOnceThenRollEachThenHide) {
    struct Case {
        bool bgByClip;
        const char* roll;
    };
    for (const Case c :
         {Case{false, "HorseLightShowOneMsgRollX1"}, Case{true, "HorseLightShowOneMsgRoll"}}) {
        SCOPED_TRACE(c.roll);
        clips.clear();
        PanelVQHorseLight& b = banner(c.bgByClip);
        const std::vector<std::u16string> texts{u"one", u"two", u"three"};
        // The call is static and names no banner; the texts reach the one that is running, which
        // starts at once.
        PanelVQHorseLight::AddHorseLight(texts);
        EXPECT_TRUE(b.mPlaying);
        EXPECT_EQ(u8(b.info), "one");
        // 40 frames of 0.25 s make 10 s, well beyond the 4.5 s needed: 0.5 for the show, three
        // rolls of 1 s and 1 s for the hide.
        engine.runFrames(40, 0.25);
        const std::string roll = c.roll;
        EXPECT_EQ(clips, (Lines{"HorseLightShowBG|one", roll + "|one", roll + "|two",
                                roll + "|three", "HorseLightHide|three"}));
        EXPECT_FALSE(b.mPlaying);
        EXPECT_EQ(u8(b.info), "one");  // only the first text of a run
        // The banner is removed before the next case, as the static call there must reach the new
        // one.
        engine.world().destroy(*b.node());
        engine.runFrames(1, 0.0);
    }
}

TEST_F(HorseLightTest, AnActiveBackgroundRollsAtOnce) {
    PanelVQHorseLight& b = banner();
    // With the background already visible the show clip is skipped and the roll comes first.
    b.bgGo->setActive(true);
    PanelVQHorseLight::AddHorseLight(u"now");
    engine.runFrames(1, 0.0);  // a clip's first events come with the next frame
    EXPECT_EQ(clips, (Lines{"HorseLightShowOneMsgRoll|now"}));
}

TEST_F(HorseLightTest, ClearingDuringARollEmptiesTheQueueAndHidesBoth) {
    PanelVQHorseLight& b = banner();
    b.bgGo->setActive(true);
    const std::vector<std::u16string> texts{u"a", u"b"};
    PanelVQHorseLight::AddHorseLight(texts);
    // Half a second is the middle of the 1 s roll of "a", while "b" is still waiting.
    engine.runFrames(2, 0.25);
    // Clearing empties the queue and hides both nodes at once but does not stop the running clip,
    // whose end event still arrives later.
    PanelVQHorseLight::CallClearHorseLight();
    EXPECT_TRUE(PanelVQHorseLight::mHorseLight.empty());
    EXPECT_FALSE(b.bgGo->activeOwn());
    EXPECT_FALSE(b.horseLightGo->activeOwn());
    EXPECT_FALSE(b.mPlaying);
    engine.runFrames(20, 0.25);
    // The roll's end finds nothing queued and hides; nothing plays after.
    EXPECT_EQ(clips, (Lines{"HorseLightShowOneMsgRoll|a", "HorseLightHide|a"}));
    EXPECT_FALSE(b.mPlaying);
}

TEST_F(HorseLightTest, MissingIconsAreEmptyAndTextsWaitForTheNextBanner) {
    const std::vector<std::u16string> texts{u"x", u"y", u"z"};
    const std::vector<std::u16string> icons{u"i1"};
    PanelVQHorseLight::AddHorseLight(texts, icons);
    ASSERT_EQ(PanelVQHorseLight::mHorseLight.size(), 3u);
    // Icons are paired with texts by index, so with one icon for three texts the last two get an
    // empty string.
    EXPECT_EQ(u8(PanelVQHorseLight::mHorseLight[0]->icon), "i1");
    EXPECT_EQ(u8(PanelVQHorseLight::mHorseLight[1]->icon), "");
    EXPECT_EQ(u8(PanelVQHorseLight::mHorseLight[2]->icon), "");
    // A banner that starts later does not play the queue by itself.
    PanelVQHorseLight& b = banner();
    EXPECT_FALSE(b.mPlaying);
    EXPECT_TRUE(clips.empty());
    PanelVQHorseLight::AddHorseLight(u"w");
    engine.runFrames(1, 0.0);
    EXPECT_EQ(clips, (Lines{"HorseLightShowBG|x"}));
    // "w" makes four queued texts and showing "x" takes one off, which leaves y, z and w.
    EXPECT_EQ(PanelVQHorseLight::mHorseLight.size(), 3u);
}

TEST_F(HorseLightTest, IdleTextsComeBackEvery120SecondsAfterTheHide) {
    Main::globalData()->marqueeMessages->add(Var(String::make(u"idle")));
    PanelVQHorseLight& b = banner();
    b.bgGo->setActive(true);
    // 476 frames of 0.25 s make 119 s, one second short of the wait.
    engine.runFrames(4 * 119, 0.25);
    EXPECT_TRUE(clips.empty());
    engine.runFrames(6, 0.25);  // 120.5 s
    ASSERT_EQ(clips, (Lines{"HorseLightShowOneMsgRoll|idle"}));
    engine.runFrames(8, 0.25);  // the roll and the hide are over at 122.5 s
    EXPECT_EQ(clips.size(), 2u);
    EXPECT_FALSE(b.mPlaying);
    // Another 119 s. Had the wait been counted from the start of the roll, the next text would
    // have come at about 240 s and this check would fail.
    engine.runFrames(4 * 119, 0.25);  // 241.5 s: the new wait began with the hide's end
    EXPECT_EQ(clips.size(), 2u);
    engine.runFrames(4, 0.25);
    EXPECT_EQ(clips, (Lines{"HorseLightShowOneMsgRoll|idle", "HorseLightHide|idle",
                            "HorseLightShowOneMsgRoll|idle"}));
}

// The idle wait asked of a "ProcessNetwork" script: its float answer, or
// 120 s when it answers no float or has no such function.
class HorseLightScriptTest : public HorseLightTest {
protected:
    // Script state is static and may hold something from an earlier test, so it is reset before
    // the classes below are compiled. Two of them count their calls under "asked", which lets the
    // test see whether the function was reached.
    HorseLightScriptTest() {
        ForTestScript::mNeedLoadedScript.clear();
        DynScirptBehaviour::Init();
        ForTestScript::Init();
        engine.runFrames(1, 0.0);
        ForTestScript::gGo()->send("CompileCode", Var(String::make(std::u16string(uR"cs(
class NetFloat {
    public object gameObject;
    public DynScirptBehaviour dsb;
    float BlackMenuCalledMethod_36() { dsb.SetInt("asked", dsb.GetInt("asked", 0) + 1); return 5.5f; }
}
class NetInt {
    public object gameObject;
    public DynScirptBehaviour dsb;
    int BlackMenuCalledMethod_36() { dsb.SetInt("asked", dsb.GetInt("asked", 0) + 1); return 5; }
}
class NetNone {
    public object gameObject;
    public DynScirptBehaviour dsb;
}
)cs"))));
        EXPECT_TRUE(ForTestScript::takeCodeCompiled());
        for (const char16_t* name : {u"NetFloat", u"NetInt", u"NetNone"})
            ForTestScript::AddLoadedScript(name, ForTestScript::envs().front(), false);
    }
    ~HorseLightScriptTest() override { DynScirptBehaviour::Init(); }

    // The never-destroyed "ProcessNetwork" behaviour, of the script class `script`.
    DynScirptBehaviour& processNetwork(std::u16string script) {
        // The builder holds its own copy of the script name, because it stays registered after
        // this function has returned. It has to be registered before the behaviour is asked for
        // below, which is created from this template.
        engine.templates().add("Interface/Prefab/ProcessNetwork", [script](engine::Node& root) {
            root.add<DynScirptBehaviour>().scriptFileName = script;
        });
        DynScirptBehaviour* net = DynScirptBehaviour::DsbProcessNetwork();
        EXPECT_NE(net, nullptr);
        engine.runFrames(1, 0.0);
        return *net;
    }
};

TEST_F(HorseLightScriptTest, TheIdleWaitIsTheScriptsFloatAnswer) {
    struct Case {
        const char16_t* script;
        int quartersBefore;  // frames of 0.25 s with no idle text yet
        int asked;           // calls the script counted
    };
    // NetFloat answers 5.5 s: 21 quarters are 5.25 s and still silent, two more make 5.75 s. The
    // other two wait 120 s: 479 quarters are 119.75 s, two more make 120.25 s. NetInt is asked as
    // well, but its int answer is not used.
    for (const Case c :
         {Case{u"NetFloat", 21, 1}, Case{u"NetInt", 479, 1}, Case{u"NetNone", 479, 0}}) {
        SCOPED_TRACE(utf16ToUtf8(c.script));
        clips.clear();
        // The idle texts are global data, so those of the previous case are removed before one is
        // added.
        Main::globalData()->marqueeMessages->clear();
        Main::globalData()->marqueeMessages->add(Var(String::make(u"idle")));
        DynScirptBehaviour& net = processNetwork(c.script);
        ASSERT_TRUE(DynScirptBehaviour::HasProcessNetwork());
        PanelVQHorseLight& b = banner();
        b.bgGo->setActive(true);
        engine.runFrames(c.quartersBefore, 0.25);
        EXPECT_TRUE(clips.empty());
        engine.runFrames(2, 0.25);
        EXPECT_EQ(clips, (Lines{"HorseLightShowOneMsgRoll|idle"}));
        // One call for the whole wait shows that the script is asked when a wait begins, not in
        // each frame.
        EXPECT_EQ(net.GetInt(u"asked", 0), c.asked);
        engine.world().destroy(*b.node());
        // This behaviour outlives the banner, so it is destroyed by hand; the next case needs one
        // with a different script class.
        engine.world().destroy(*net.node());
        engine.runFrames(1, 0.0);
        PanelVQHorseLight::mHorseLight.clear();
    }
}

TEST_F(HorseLightTest, WithoutIdleTextsTheBannerStaysSilent) {
    PanelVQHorseLight& b = banner();
    PanelVQHorseLight::AddHorseLight(u"only");
    // 300 s is far beyond the 120 s wait, so an idle text would have shown up here if there were
    // one.
    engine.runFrames(300, 1.0);
    EXPECT_EQ(clips, (Lines{"HorseLightShowBG|only", "HorseLightShowOneMsgRollX1|only",
                            "HorseLightHide|only"}));
    EXPECT_FALSE(b.mPlaying);
}

class WorldHorseLightTest : public PanelTest {
protected:
    PanelVQWorldHorseLight& banner() {
        engine::Node& root = engine.world().create("World");
        auto& b = root.add<PanelVQWorldHorseLight>();
        b.labelMsg = Ref<engine::ui::Label>(&label(root, "msg"));
        b.spriteBG =
            Ref<engine::ui::SpriteWidget>(&child(root, "bg").add<engine::ui::SpriteWidget>());
        b.spriteBG->node()->setActive(false);
        auto& journal = root.add<ClipJournal>();
        journal.lines = &clips;
        journal.label = b.labelMsg;
        auto& player = root.add<engine::ClipPlayer>();
        player.playAutomatically = false;
        // These clips are given no event name, unlike those of the other banner: the change to the
        // next message comes from the time in mTime, not from the end of a clip.
        player.addClip(clip("WorldHorseShow", 0.5f, ""));
        player.addClip(clip("WorldHorseOut", 0.5f, ""));
        engine.runFrames(1, 0.0);
        return b;
    }

    Lines clips;
};

TEST_F(WorldHorseLightTest, EachMessageStandsItsTime) {
    struct Case {
        std::vector<std::u16string> texts;
        float seconds;  // each
    };
    // A single message stands 10 s. With three, the first plays and two wait, which shortens the
    // time to 5 s each.
    for (const Case& c : {Case{{u"a"}, 10.0f}, Case{{u"a", u"b", u"c"}, 5.0f}}) {
        SCOPED_TRACE(c.texts.size());
        clips.clear();
        PanelVQWorldHorseLight& b = banner();
        // The value before any message has been added; adding one replaces it.
        EXPECT_EQ(b.mTime, 3.0f);
        for (const auto& t : c.texts) b.AddWorldHorseLight(t);
        EXPECT_EQ(b.mTime, c.seconds);
        EXPECT_TRUE(b.spriteBG->node()->activeOwn());
        Lines expected;
        for (const auto& t : c.texts) {
            expected.push_back("WorldHorseShow|" + u8(t));
            // For 10 s these are 19 frames or 9.5 s, for 5 s they are 9 frames or 4.5 s. The two
            // frames after the check carry the time past the end.
            engine.runFrames(static_cast<int>(c.seconds * 2) - 1, 0.5);  // not yet over
            EXPECT_EQ(u8(b.labelMsg->text()), u8(t));
            engine.runFrames(2, 0.5);
        }
        // The out clip plays once after the last message, and the label still holds that text.
        expected.push_back("WorldHorseOut|" + u8(c.texts.back()));
        EXPECT_EQ(clips, expected);
        EXPECT_FALSE(b.mPlaying);
        EXPECT_FALSE(b.spriteBG->node()->activeOwn());
        engine.world().destroy(*b.node());
        engine.runFrames(1, 0.0);
    }
}

TEST_F(WorldHorseLightTest, AMessageAddedWhilePlayingFollowsTheCurrentOne) {
    PanelVQWorldHorseLight& b = banner();
    b.AddWorldHorseLight(u"first");
    // Two seconds into the first message, so the second has to wait.
    engine.runFrames(4, 0.5);
    b.AddWorldHorseLight(u"second");
    EXPECT_EQ(b.mTime, 10.0f);  // one waits: fewer than two
    EXPECT_EQ(u8(b.labelMsg->text()), "first");
    // 17 frames add 8.5 s to the 2 s already gone, and 10.5 s is past the 10 s of the first
    // message.
    engine.runFrames(17, 0.5);
    EXPECT_EQ(u8(b.labelMsg->text()), "second");
    // No WorldHorseOut stands between the two: the banner goes straight on while a message is
    // waiting.
    EXPECT_EQ(clips, (Lines{"WorldHorseShow|first", "WorldHorseShow|second"}));
}

}  // namespace
}  // namespace zoka::test
