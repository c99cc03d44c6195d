// The behaviour lifecycle on the frame runner: which hooks run, in which
// order, within a frame and across frames.

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "recorder.h"

namespace zoka::engine {
namespace {

using testing::Journal;
using testing::Lines;
using testing::Recorder;
using testing::Scripted;

constexpr double kFrame = 0.1;

// Members are destroyed in reverse order: the engine, the journal, the guard, and last the sink
// the guard points to. So what the engine logs while it ends still lands in `log`.
class LifecycleTest : public ::testing::Test {
protected:
    Node& node(const std::string& name, Node* parent = nullptr) {
        return engine.world().create(name, parent);
    }
    // On an active node the wake and enable lines are already in the journal when this returns, so
    // tests that look only at later hooks empty it with take() first.
    Recorder& recorder(Node& n, const std::string& label) {
        return n.add<Recorder>(journal, label);
    }

    CaptureLogSink log;
    ScopedLogSink guard{log};
    // Before the engine: routines and hooks still write to it while the
    // engine ends.
    Journal journal;
    Engine engine;
};

TEST_F(LifecycleTest, HooksRunInTheFixedOrderWithinAndAcrossFrames) {
    recorder(node("A"), "A");
    recorder(node("B"), "B");
    // Wake and enable run at once; start waits for the first frame.
    EXPECT_EQ(journal.take(), (Lines{"A:wake", "A:enable", "B:wake", "B:enable"}));
    // Each hook is a pass over all behaviours: both starts come before the first frame hook, and
    // both frame hooks before the first late hook.
    engine.runFrames(1, kFrame);
    EXPECT_EQ(journal.take(),
              (Lines{"A:start", "B:start", "A:frame", "B:frame", "A:late", "B:late"}));
    engine.runFrames(1, kFrame);
    EXPECT_EQ(journal.take(), (Lines{"A:frame", "B:frame", "A:late", "B:late"}));
}

TEST_F(LifecycleTest, ABehaviourAddedDuringAFrameStartsInTheNextOne) {
    Node& host = node("Host");
    host.add<Scripted>().frame = [&](Scripted&) {
        // The count already reads 1 inside the first frame's hooks and 2 in the next, so the
        // recorder is added just once.
        if (engine.clock().frameCount() == 1) recorder(node("Late"), "L");
    };
    engine.runFrames(1, kFrame);
    EXPECT_EQ(journal.take(), (Lines{"L:wake", "L:enable"}));
    engine.runFrames(1, kFrame);
    EXPECT_EQ(journal.take(), (Lines{"L:start", "L:frame", "L:late"}));
}

TEST_F(LifecycleTest, ANodeThatIsNeverActiveNeverWakesNorIsDestroyedWithHooks) {
    Node& off = node("Off");
    // The node is switched off before the recorder is added; in the other order add would wake it
    // at once. Child below keeps its own flag and sleeps only because of its parent.
    off.setActive(false);
    recorder(off, "Off");
    Node& parent = node("Parent");
    parent.setActive(false);
    recorder(node("Child", &parent), "Child");
    engine.runFrames(3, kFrame);
    engine.world().destroy(off);
    engine.world().destroy(parent);
    engine.runFrames(1, kFrame);
    EXPECT_TRUE(journal.lines.empty());
    // Child leaves the world with Parent, although only Parent was passed to destroy.
    EXPECT_EQ(engine.world().size(), 0u);
}

TEST_F(LifecycleTest, ActivationWakesAtOnceAndStartsNextFrame) {
    Node& parent = node("Parent");
    parent.setActive(false);
    Node& child = node("Child", &parent);
    recorder(child, "C");
    engine.runFrames(1, kFrame);
    EXPECT_FALSE(child.activeInTree());
    parent.setActive(true);
    EXPECT_TRUE(child.activeInTree());
    EXPECT_EQ(journal.take(), (Lines{"C:wake", "C:enable"}));
    engine.runFrames(1, kFrame);
    EXPECT_EQ(journal.take(), (Lines{"C:start", "C:frame", "C:late"}));
    // Deactivating and activating again disables and enables; wake and start stay once.
    parent.setActive(false);
    // This frame runs while the node is off and adds no line: the list below goes straight from
    // disable to enable.
    engine.runFrames(1, kFrame);
    parent.setActive(true);
    engine.runFrames(1, kFrame);
    EXPECT_EQ(journal.take(), (Lines{"C:disable", "C:enable", "C:frame", "C:late"}));
}

TEST_F(LifecycleTest, TheEnabledFlagDisablesAndEnablesWithoutASecondStart) {
    Recorder& r = recorder(node("A"), "A");
    engine.runFrames(1, kFrame);
    journal.take();
    r.setEnabled(false);
    engine.runFrames(1, kFrame);
    r.setEnabled(true);
    engine.runFrames(1, kFrame);
    EXPECT_EQ(journal.take(), (Lines{"A:disable", "A:enable", "A:frame", "A:late"}));
}

TEST_F(LifecycleTest, ADisabledBehaviourWakesButStartsOnlyOnceEnabled) {
    Node& n = node("A");
    // On an active node, add would wake and enable the behaviour before its flag could be cleared.
    // Here both settings are in place when setActive(true) decides which hooks run.
    n.setActive(false);
    Recorder& r = recorder(n, "A");
    r.setEnabled(false);
    n.setActive(true);
    engine.runFrames(1, kFrame);
    // Waking depends on the node alone; enable and start also need the flag.
    EXPECT_EQ(journal.take(), (Lines{"A:wake"}));
    r.setEnabled(true);
    engine.runFrames(1, kFrame);
    EXPECT_EQ(journal.take(), (Lines{"A:enable", "A:start", "A:frame", "A:late"}));
}

TEST_F(LifecycleTest, DestructionWaitsForTheEndOfTheFrame) {
    Node& a = node("A");
    Node& b = node("B");
    recorder(a, "A");
    recorder(b, "B");
    engine.runFrames(1, kFrame);
    journal.take();
    // A destroys B in its frame hook: B still has its frame and late frame.
    a.add<Scripted>().frame = [&](Scripted&) { engine.world().destroy(b); };
    const NodeRef bRef = b.ref();
    engine.runFrames(1, kFrame);
    EXPECT_EQ(journal.take(),
              (Lines{"A:frame", "B:frame", "A:late", "B:late", "B:disable", "B:destroy"}));
    EXPECT_FALSE(engine.world().alive(bRef));
}

TEST_F(LifecycleTest, TwoObjectsMadeInAFrameAndTheFirstDestroyedLeaveTheSecond) {
    // A caller showing two boxes in one frame: each show destroys the box
    // before it, and the first is gone by the end of that frame.
    Node* shown = nullptr;
    const auto show = [&](const std::string& text) {
        // Null on the first call. On the second, the first box stays until the frame ends, so for
        // a while two nodes are named Box; the find below runs after that and can meet only the
        // second.
        if (shown) engine.world().destroy(*shown);
        shown = &node("Box");
        recorder(*shown, text);
    };
    node("Caller").add<Scripted>().frame = [&](Scripted&) {
        if (engine.clock().frameCount() != 1) return;
        show("first");
        show("second");
    };
    engine.runFrames(1, kFrame);
    Node* box = engine.world().find("Box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->attachment<Recorder>()->label(), "second");
    EXPECT_EQ(engine.world().rootsOf(kStartScene).size(), 2u);  // the caller and one box
    // Neither box has a start line: both were made inside the frame, and the first is destroyed
    // without ever having started.
    EXPECT_EQ(journal.take(), (Lines{"first:wake", "first:enable", "second:wake", "second:enable",
                                     "first:disable", "first:destroy"}));
}

TEST_F(LifecycleTest, DestroyAfterADelayCountsScaledSeconds) {
    Node& n = node("A");
    const NodeRef ref = n.ref();
    engine.world().destroy(n, 1.0);
    engine.runFrames(9, kFrame);
    EXPECT_TRUE(engine.world().alive(ref));
    engine.clock().setTimeScale(0.0);
    // Nine frames have counted 0.9 of the 1.0 second. At scale 0 these twenty add nothing, and the
    // one frame after them completes the delay.
    engine.runFrames(20, kFrame);
    EXPECT_TRUE(engine.world().alive(ref));
    engine.clock().setTimeScale(1.0);
    engine.runFrames(1, kFrame);
    EXPECT_FALSE(engine.world().alive(ref));
}

TEST_F(LifecycleTest, DestroyingAParentDestroysItsTreeParentsFirst) {
    Node& root = node("Root");
    recorder(root, "R");
    Node& child = node("Child", &root);
    recorder(child, "C");
    Node& off = node("Off", &child);
    off.setActive(false);
    recorder(off, "Off");
    engine.runFrames(1, kFrame);
    journal.take();
    // Called between frames, yet the tree still gets its frame and late hooks in the next one.
    // After those, a parent finishes both disable and destroy before its child begins.
    engine.world().destroy(root);
    engine.runFrames(1, kFrame);
    // The inactive grandchild never woke, so it gets no destroy hook.
    EXPECT_EQ(journal.take(), (Lines{"R:frame", "C:frame", "R:late", "C:late", "R:disable",
                                     "R:destroy", "C:disable", "C:destroy"}));
    EXPECT_EQ(engine.world().size(), 0u);
}

TEST_F(LifecycleTest, RemovingAnAttachmentAtRunTimeIsDeferredToo) {
    Node& n = node("A");
    Recorder& first = recorder(n, "A1");
    recorder(n, "A2");
    engine.runFrames(1, kFrame);
    journal.take();
    // Lets the recorder's state be read after it has left the node.
    Ref<Recorder> kept(&first);
    engine.world().destroy(first);
    EXPECT_TRUE(first.alive());
    engine.runFrames(1, kFrame);
    EXPECT_EQ(journal.take(),
              (Lines{"A1:frame", "A2:frame", "A1:late", "A2:late", "A1:disable", "A1:destroy"}));
    EXPECT_FALSE(kept->alive());
    EXPECT_EQ(kept->node(), nullptr);
    EXPECT_EQ(n.attachments<Recorder>().size(), 1u);
    engine.runFrames(1, kFrame);
    EXPECT_EQ(journal.take(), (Lines{"A2:frame", "A2:late"}));
}

TEST_F(LifecycleTest, AFailingHookIsLoggedAndTheFrameGoesOn) {
    Recorder& a = recorder(node("A"), "A");
    recorder(node("B"), "B");
    engine.runFrames(1, kFrame);
    journal.take();
    a.failIn = "frame";
    // Two frames show that a failure does not switch the behaviour off: A still gets its late hook
    // and is called again in the second frame.
    engine.runFrames(2, kFrame);
    EXPECT_EQ(journal.take(), (Lines{"A:frame", "B:frame", "A:late", "B:late", "A:frame", "B:frame",
                                     "A:late", "B:late"}));
    // Count and value: two equal entries, one for each failing frame.
    const std::vector<CaptureLogSink::Entry> expected(
        2, {LogSeverity::Error, "hook failed: frame of \"A\": A fails in frame"});
    EXPECT_EQ(log.entries(), expected);
}

TEST_F(LifecycleTest, AFailingWakeStillLetsTheBehaviourEnableAndStart) {
    Node& n = node("A");
    n.setActive(false);
    // The node is off so that failIn is set before wake runs; on an active node the wake would be
    // over when add returns.
    recorder(n, "A").failIn = "wake";
    n.setActive(true);
    engine.runFrames(1, kFrame);
    EXPECT_EQ(journal.take(), (Lines{"A:wake", "A:enable", "A:start", "A:frame", "A:late"}));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log.entries()[0].text, "hook failed: wake of \"A\": A fails in wake");
}

TEST_F(LifecycleTest, ContactsReachTheEnabledBehavioursOfAnActiveNode) {
    Node& n = node("Tile");
    recorder(n, "T1");
    recorder(n, "T2").setEnabled(false);
    Node& piece = node("Piece");
    const Ref<Collider2> own(&n.add<BoxCollider2>());
    const Ref<Collider2> other(&piece.add<BoxCollider2>());
    // Drops the setup lines, T2's among them: it woke and was enabled in add, then disabled by its
    // flag.
    journal.take();
    engine.world().fireContact(n, *make<Contact2>(other, own, false));
    engine.world().fireContact(n, *make<Contact2>(other, own, true));
    n.setActive(false);
    // Adds no line: the T1:disable expected below comes from setActive. The flag in the two calls
    // before picks the hook, false for contact and true for trigger.
    engine.world().fireContact(n, *make<Contact2>(other, own, false));
    EXPECT_EQ(journal.take(), (Lines{"T1:contact", "T1:trigger", "T1:disable"}));
}

}  // namespace
}  // namespace zoka::engine
