// Clip players: play by name, the end of a clip by its wrap mode, and the
// timed events reaching the node's behaviours at their times.

#include <gtest/gtest.h>

#include "core/string.h"
#include "engine/animation.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/messages.h"
#include "recorder.h"

namespace zoka::engine {
namespace {

using testing::Journal;
using testing::Lines;
using testing::Recorder;
using testing::Scripted;

// Builds a clip whose events all call "Echo" with their own text. The recorder on the node writes
// such a call as "R:echo text", which is what the tests look for.
Ref<AnimClip> clipWithEvents(std::string name, float length, ClipWrap wrap,
                             std::initializer_list<std::pair<float, const char*>> events) {
    Ref<AnimClip> clip = make<AnimClip>(std::move(name), length, wrap);
    for (const auto& [time, text] : events)
        clip->addEvent({time, "Echo", Var(String::make(utf8ToUtf16(text)))});
    return clip;
}

// Gives each test a node with a clip player and a recorder, and a log that captures warnings.
// Members are destroyed in reverse order, so the engine and its nodes go before the journal and
// the log they were set up with; keep the engine declared after both.
class ClipPlayerTest : public ::testing::Test {
protected:
    ClipPlayerTest() {
        node.add<Recorder>(journal, "R");
        // Throws away whatever attaching the recorder wrote, so a test starts with an empty
        // journal.
        journal.take();
    }

    // Runs frames of 0.1 s, writing "frame N" before the events of frame N.
    Lines frames(int count) {
        for (int i = 0; i < count; ++i) {
            // The counter is a member, so numbering goes on if a test calls this more than once.
            journal.add("frame " + std::to_string(++frame));
            engine.runFrames(1, 0.1);
        }
        Lines out;
        // The recorder's own per-frame lines are dropped, leaving the markers and the echoes. A
        // marker such as "frame 1" passes the filter because it has no ":frame" at its end.
        for (std::string& line : journal.take())
            if (!line.ends_with(":frame") && !line.ends_with(":late") && !line.ends_with(":start"))
                out.push_back(std::move(line));
        return out;
    }

    CaptureLogSink log;
    ScopedLogSink guard{log};
    Journal journal;
    Engine engine;
    Node& node = engine.world().create("Actor");
    ClipPlayer& player = node.add<ClipPlayer>();
    int frame = 0;
};

TEST_F(ClipPlayerTest, EventsReachTheBehavioursAtTheirTimesAndAOnceClipStopsAtItsEnd) {
    player.addClip(clipWithEvents("Show", 0.3f, ClipWrap::Once,
                                  {{0.0f, "start"}, {0.15f, "middle"}, {0.3f, "end"}}));
    ASSERT_TRUE(player.play("Show"));
    EXPECT_TRUE(player.isPlaying());
    // With 0.1 s steps, frame 1 covers the event at 0, frame 2 the one at 0.15 and frame 3 the one
    // at the very end. Frame 4 must bring nothing more.
    EXPECT_EQ(frames(4), (Lines{"frame 1", "R:echo start", "frame 2", "R:echo middle", "frame 3",
                                "R:echo end", "frame 4"}));
    EXPECT_FALSE(player.isPlaying());
    // A clip that ran out goes back to its start instead of resting at 0.3.
    EXPECT_EQ(player.state("Show")->time(), 0.0);
    // An empty log shows that each event found a receiver.
    EXPECT_EQ(log.size(), 0u);
}

TEST_F(ClipPlayerTest, ALoopWrapsAndCallsItsEventsAgain) {
    player.addClip(clipWithEvents("Spin", 0.2f, ClipWrap::Loop, {{0.0f, "zero"}, {0.15f, "late"}}));
    player.play("Spin");
    // The length is two frames. Frame 2 ends at 0.2, yet the event at 0 is called again in frame
    // 3, after the wrap, and not twice around the seam.
    EXPECT_EQ(frames(5),
              (Lines{"frame 1", "R:echo zero", "frame 2", "R:echo late", "frame 3", "R:echo zero",
                     "frame 4", "R:echo late", "frame 5", "R:echo zero"}));
    EXPECT_TRUE(player.isPlaying("Spin"));
}

TEST_F(ClipPlayerTest, AClampedClipStaysAtItsEndPlaying) {
    player.addClip(clipWithEvents("Hold", 0.1f, ClipWrap::ClampForever, {{0.1f, "end"}}));
    player.play("Hold");
    // The time rests on the event at 0.1 from frame 1 on, but the event must be called once and
    // not in every later frame.
    EXPECT_EQ(frames(3), (Lines{"frame 1", "R:echo end", "frame 2", "frame 3"}));
    EXPECT_TRUE(player.isPlaying());
    EXPECT_FLOAT_EQ(static_cast<float>(player.state("Hold")->normalizedTime()), 1.0f);
}

TEST_F(ClipPlayerTest, PlayStopsTheOtherClipsAndGoesOnWhereAPlayingClipIs) {
    player.addClip(make<AnimClip>("A", 1.0f));
    player.addClip(make<AnimClip>("B", 1.0f));
    player.play("A");
    engine.runFrames(3, 0.1);
    // Playing a clip that is already playing does not restart it: the time stays at the 0.3
    // reached in three frames.
    player.play("A");
    EXPECT_NEAR(player.state("A")->time(), 0.3, 1e-9);
    player.play("B");
    EXPECT_FALSE(player.isPlaying("A"));
    // Starting B stops A and also resets its time, so A would begin from 0 the next time.
    EXPECT_EQ(player.state("A")->time(), 0.0);
    EXPECT_TRUE(player.isPlaying("B"));
    engine.runFrames(2, 0.1);
    // Rewinding resets the time but leaves the clip playing.
    player.rewind();
    EXPECT_EQ(player.state("B")->time(), 0.0);
    EXPECT_TRUE(player.isPlaying("B"));
}

TEST_F(ClipPlayerTest, ScaledTimeDrivesTheClips) {
    player.addClip(make<AnimClip>("A", 1.0f));
    player.play("A");
    engine.clock().setTimeScale(0.0);
    engine.runFrames(5, 0.1);
    EXPECT_EQ(player.state("A")->time(), 0.0);
    engine.clock().setTimeScale(2.0);
    // One frame of 0.1 s at scale 2 moves the clip by 0.2.
    engine.runFrames(1, 0.1);
    EXPECT_NEAR(player.state("A")->time(), 0.2, 1e-9);
}

TEST_F(ClipPlayerTest, SettingTheTimeAndSamplingCallsTheEventsPassed) {
    player.addClip(
        clipWithEvents("Real", 1.0f, ClipWrap::Loop, {{0.0f, "a"}, {0.5f, "b"}, {0.9f, "c"}}));
    player.play("Real");
    engine.clock().setTimeScale(0.0);  // the clock moves nothing
    AnimClipState& s = *player.state("Real");
    s.setNormalizedTime(0.6);
    // Sampling at 0.6 calls what lies between the start and there: a at 0 and b at 0.5, but not c
    // at 0.9.
    player.sample();
    EXPECT_EQ(journal.take(), (Lines{"R:echo a", "R:echo b"}));
    s.setNormalizedTime(0.6);
    // The time has not moved since the last sample, so no event is due again.
    player.sample();
    EXPECT_TRUE(journal.take().empty());
    // Back to the start: the events from 0 on are due again.
    s.setNormalizedTime(0.0);
    player.sample();
    EXPECT_EQ(journal.take(), (Lines{"R:echo a"}));
}

TEST_F(ClipPlayerTest, AHandlerThatStopsTheClipDropsTheEventsStillDue) {
    Ref<AnimClip> clip = make<AnimClip>("Cut", 1.0f);
    // Both events are due at the same time and are called in the order they were added, so the
    // stop comes first and the echo is still waiting when it happens.
    clip->addEvent({0.1f, "StopIt", Var()});
    clip->addEvent({0.1f, "Echo", Var(String::make(u"dropped"))});
    player.addClip(clip);
    struct Stopper : Behaviour {
        // Must be set before the first frame, because the handler uses it without a null check.
        ClipPlayer* player = nullptr;
        Ref<Attachment> clone() const override { return make<Stopper>(*this); }
        const BehaviourTable& table() const override {
            static const BehaviourTable t =
                BehaviourTable::Builder<Stopper>().message("StopIt", &Stopper::stopIt).build();
            return t;
        }
        void stopIt() { player->stop(); }
    };
    node.add<Stopper>().player = &player;
    player.play("Cut");
    engine.runFrames(3, 0.1);
    EXPECT_FALSE(player.isPlaying());
    // The journal also holds the recorder's frame lines, so the test searches for the text instead
    // of expecting an empty journal.
    for (const std::string& line : journal.take())
        EXPECT_EQ(line.find("dropped"), std::string::npos) << line;
}

TEST_F(ClipPlayerTest, AnUnknownClipOrAnEventWithoutReceiverWarns) {
    player.addClip(make<AnimClip>("A", 1.0f));
    // An unknown name makes play return false and log a warning, which is the first entry below.
    EXPECT_FALSE(player.play("Nope"));
    Ref<AnimClip> lonely = make<AnimClip>("Lonely", 1.0f);
    lonely->addEvent({0.0f, "NobodyHasThis", Var()});
    player.addClip(lonely);
    player.play("Lonely");
    // One frame is enough, since the event is due at time 0.
    engine.runFrames(1, 0.1);
    const auto entries = log.entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].text, std::string(msg::kClipUnknown) + "Nope of \"Actor\"");
    EXPECT_EQ(entries[1].text,
              std::string(msg::kClipEventNoReceiver) + "NobodyHasThis of \"Actor\"");
    EXPECT_EQ(entries[1].severity, LogSeverity::Warning);
}

TEST_F(ClipPlayerTest, ACopyPlaysItsDefaultClipWhenItWakesAndHasItsOwnStates) {
    Node& tmpl = engine.world().createTemplate("Effect");
    // The first clip added becomes the default one; nothing else here names it.
    tmpl.add<ClipPlayer>().addClip(make<AnimClip>("Burst", 0.2f));
    tmpl.add<Recorder>(journal, "E");
    Node& copy = engine.world().instantiate(tmpl);
    ClipPlayer* p = copy.attachment<ClipPlayer>();
    ASSERT_NE(p, nullptr);
    // The copy is playing as soon as it has been created, before any frame runs, while the
    // template stays idle.
    EXPECT_TRUE(p->isPlaying("Burst"));
    EXPECT_FALSE(tmpl.attachment<ClipPlayer>()->isPlaying());
    // Two frames of 0.1 s use up the 0.2 s of the clip.
    engine.runFrames(2, 0.1);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(p->defaultClip(), tmpl.attachment<ClipPlayer>()->defaultClip());
}

TEST(AnimClip, EventsKeepTimeOrderAndTheOrderOfOneTime) {
    AnimClip clip("C", 1.0f);
    clip.addEvent({0.5f, "b", Var()});
    // Added second but earliest in time, so it must move to the front, while b and c, both at 0.5,
    // keep the order in which they were added.
    clip.addEvent({0.1f, "a", Var()});
    clip.addEvent({0.5f, "c", Var()});
    std::vector<std::string> names;
    for (const ClipEvent& e : clip.events()) names.push_back(e.function);
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));
    // A negative length is raised to 0.
    EXPECT_EQ(AnimClip("N", -2.0f).length(), 0.0f);
}

}  // namespace
}  // namespace zoka::engine
