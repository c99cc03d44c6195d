// The central behaviour in the frame: taking over from an older Main, the
// unscaled clocks, the delayed script calls on unscaled and scaled time, and
// the destroy queue, stepped frame by frame.

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "core/exception.h"
#include "tests/shell/main_in_frame.h"

namespace zoka {
namespace {

using engine::Node;
using test::FakeScriptBehaviour;
using Lines = std::vector<std::string>;

// Runs a step of the test in its late-frame hook, which comes after Main's
// when it was added after Main.
class LateStep final : public engine::Behaviour {
public:
    std::function<void()> step;
    Ref<engine::Attachment> clone() const override { return make<LateStep>(*this); }
    void onLateFrame() override {
        // Emptied before the call, so a step runs once and may set a new step for a later frame
        // without having it wiped on return.
        if (step) std::exchange(step, nullptr)();
    }
};

class MainBehaviour : public ::testing::Test, public test::MainInFrame {
protected:
    // Static, so that a script callback without captures can queue a record too.
    static void later(FakeScriptBehaviour* dsb, std::u16string name, std::vector<Var> values,
                      float delay) {
        Main::DelayMemberCallIgnoreTimeScale(dsb, std::move(name), values, delay);
    }
    // Counts the static queue on the unscaled clock, which holds delayed calls as well as the
    // delayed destroys from DestoryIgnoreTimeScaleDelay.
    static std::size_t queued() { return Main::mIgnoreTimeScaleDelayMemberCallInfos.size(); }
};

Var text(std::u16string s) {
    return Var(String::make(std::move(s)));
}

TEST_F(MainBehaviour, WakingMakesTheInstance) {
    EXPECT_EQ(Main::instance(), main.get());
    engine.world().destroy(*main->node());
    // The destroy is carried through by a frame, so the instance is checked after running one.
    engine.runFrames(1, 0.1);
    EXPECT_EQ(Main::instance(), nullptr);
}

TEST_F(MainBehaviour, LateFrameAdvancesTheUnscaledClocksWhileGameTimeStands) {
    // At scale 0 three frames of 0.25 s add 0.75 to both unscaled clocks and nothing to game time.
    engine.clock().setTimeScale(0.0);
    Main::idleSeconds = 0.0;
    engine.runFrames(3, 0.25);
    EXPECT_DOUBLE_EQ(Main::mCurrentIgnoreTimeScaleTime, 0.75);
    EXPECT_DOUBLE_EQ(Main::idleSeconds, 0.75);
    EXPECT_DOUBLE_EQ(engine.clock().time(), 0.0);
}

// A float clock stands still once a frame is below half its step (at 2^22
// s the step is 0.5 s); the clocks are doubles.
TEST_F(MainBehaviour, TheClocksKeepMovingAfterLongRuns) {
    constexpr double kStart = 4194304.0;
    Main::mCurrentIgnoreTimeScaleTime = kStart;
    Main::idleSeconds = kStart;
    Ref<FakeScriptBehaviour> f = script("f");
    later(f.get(), u"Hit", {}, 0.05f);
    // Two frames reach about 0.033 s, short of the 0.05 s delay; the third reaches it.
    engine.runFrames(2, 1.0 / 60);
    EXPECT_TRUE(f->calls.empty());
    engine.runFrames(1, 1.0 / 60);
    EXPECT_EQ(f->calls, Lines{"Hit()"});
    // Doubles near 2^22 lie about 9.3e-10 apart, so the sum of three frames is compared with a
    // tolerance instead of exactly.
    EXPECT_NEAR(Main::mCurrentIgnoreTimeScaleTime - kStart, 0.05, 1e-9);
    EXPECT_NEAR(Main::idleSeconds - kStart, 0.05, 1e-9);
}

TEST_F(MainBehaviour, DueRecordsAreCalledLastQueuedFirstInTheSameFrame) {
    Ref<FakeScriptBehaviour> f = script("f");
    later(f.get(), u"A", {}, 0.0f);
    later(f.get(), u"B", {Var(1), text(u"x"), Var()}, 0.0f);
    later(f.get(), u"C", {Var(2.5)}, 0.25f);
    later(f.get(), u"D", {}, 0.05f);
    // Due at 0.1 s are D, B and A, served from the back of the queue. C, queued between B and D,
    // is passed over without holding up the older records.
    engine.runFrames(1, 0.1);
    EXPECT_EQ(f->calls, (Lines{"D()", "B(1,x,null)", "A()"}));
    // The clock is now at 0.2, still below C's 0.25; the next frame brings it to 0.3.
    engine.runFrames(1, 0.1);
    EXPECT_EQ(f->calls.size(), 3u);
    engine.runFrames(1, 0.1);
    EXPECT_EQ(f->calls.back(), "C(2.5)");
    EXPECT_EQ(queued(), 0u);
}

// Adding 0.1 ten times in doubles gives a hair less than 1.0, so a plain comparison with the due
// time would be one frame late. The call is expected in the tenth frame all the same.
TEST_F(MainBehaviour, TenFramesOfATenthServeADelayOfOneSecond) {
    Ref<FakeScriptBehaviour> f = script("f");
    later(f.get(), u"Hit", {}, 1.0f);
    engine.runFrames(9, 0.1);
    EXPECT_TRUE(f->calls.empty());
    engine.runFrames(1, 0.1);
    EXPECT_EQ(f->calls, Lines{"Hit()"});
}

TEST_F(MainBehaviour, MoreThanTenValuesCallWithNone) {
    Ref<FakeScriptBehaviour> f = script("f");
    // Ten is the largest count passed on. With eleven the call still happens, but with an empty
    // argument list instead of the first ten values.
    std::vector<Var> eleven(11, Var(7));
    later(f.get(), u"Many", eleven, 0.0f);
    later(f.get(), u"Ten", std::vector<Var>(10, Var(7)), 0.0f);
    engine.runFrames(1, 0.1);
    EXPECT_EQ(f->calls, (Lines{"Ten(7,7,7,7,7,7,7,7,7,7)", "Many()"}));
}

TEST_F(MainBehaviour, ARecordQueuedByADelayedCallWaitsForTheNextLateFrame) {
    Ref<FakeScriptBehaviour> f = script("f");
    f->onCall = [](FakeScriptBehaviour& self) {
        // The call is already in the list when the callback runs, so size 1 means the first call;
        // without this test each call would queue another.
        if (self.calls.size() == 1) later(&self, u"Second", {}, 0.0f);
    };
    later(f.get(), u"First", {}, 0.0f);
    engine.runFrames(1, 0.1);
    // The new record has zero delay and is due at once, yet it is not served in the pass that
    // queued it. Otherwise a script that keeps queueing itself could hold a single late frame
    // forever.
    EXPECT_EQ(f->calls, Lines{"First()"});
    engine.runFrames(1, 0.1);
    EXPECT_EQ(f->calls, (Lines{"First()", "Second()"}));
}

TEST_F(MainBehaviour, AnInactiveBehaviourIsTriedThirtyTimesATenthApart) {
    // Frames of 0.05 s at time scale 0: the unscaled clock still moves, and
    // a failed record is due again every other frame. A never-woken
    // behaviour fails for want of a script instance, a hidden woken one here
    // because its script fails; both are caught alike.
    engine.clock().setTimeScale(0.0);
    Ref<FakeScriptBehaviour> neverWoken = script("never active", false);
    Ref<FakeScriptBehaviour> hidden = script("hidden");
    hidden->failCalls = true;
    // Hidden after script() has returned, so this behaviour has already woken, unlike neverWoken.
    hidden->node()->setActive(false);
    for (FakeScriptBehaviour* f : {neverWoken.get(), hidden.get()}) {
        SCOPED_TRACE(f->node()->name());
        // The second behaviour starts with the clock already advanced by the first round, so
        // attempt times are measured from here.
        const double start = Main::mCurrentIgnoreTimeScaleTime;
        later(f, u"Hit", {}, 0.0f);
        // 200 frames cover 10 s, while the thirtieth try falls at 0.05 + 29 * 0.1 = 2.95 s. The
        // long rest shows that no further try follows.
        engine.runFrames(200, 0.05);
        ASSERT_EQ(f->attemptTimes.size(), 30u);
        for (std::size_t i = 0; i < f->attemptTimes.size(); ++i)
            EXPECT_NEAR(f->attemptTimes[i] - start, 0.05 + 0.1 * static_cast<double>(i), 1e-9) << i;
        EXPECT_TRUE(f->calls.empty());
        EXPECT_EQ(queued(), 0u);
    }
    // Failures on inactive behaviours leave no error in the log, not even when the tries run out;
    // a failure on an active one is logged, as the test of the failing call shows.
    EXPECT_TRUE(errors().empty());
}

TEST_F(MainBehaviour, AfterTheObjectWasActivatedTheNextTryCalls) {
    Ref<FakeScriptBehaviour> f = script("late", false);
    later(f.get(), u"Hit", {Var(3)}, 0.0f);
    // Tries at 0.1 s and 0.2 s both fail because the behaviour has not woken yet.
    engine.runFrames(2, 0.1);
    EXPECT_EQ(f->attemptTimes.size(), 2u);
    f->node()->setActive(true);
    // The first of these frames makes the third try, which succeeds; the second shows that a
    // served record is not tried again.
    engine.runFrames(2, 0.1);
    EXPECT_EQ(f->attemptTimes.size(), 3u);
    EXPECT_EQ(f->calls, Lines{"Hit(3)"});
    EXPECT_EQ(queued(), 0u);
}

// Inactivity alone does not cause a retry: the call is attempted anyway, and a woken behaviour
// whose script succeeds is finished in one go. The extra frames would reveal a repeat.
TEST_F(MainBehaviour, AWokenBehaviourOnAnInactiveObjectIsCalledOnce) {
    Ref<FakeScriptBehaviour> f = script("hidden");
    f->node()->setActive(false);
    later(f.get(), u"Hit", {}, 0.0f);
    engine.runFrames(3, 0.1);
    EXPECT_EQ(f->calls, Lines{"Hit()"});
    EXPECT_EQ(queued(), 0u);
}

TEST_F(MainBehaviour, AFailingCallOnAnActiveBehaviourEndsThatLateFrame) {
    Ref<FakeScriptBehaviour> ok = script("ok");
    Ref<FakeScriptBehaviour> failing = script("failing");
    failing->failCalls = true;
    Ref<Node> victim = node("victim");
    // Queued first and therefore served after the failing record, which is what lets the failure
    // keep this call from running.
    later(ok.get(), u"Later", {}, 0.0f);
    later(failing.get(), u"Fails", {}, 0.0f);
    Main::DestoryDelay(victim.get(), 0.0f);

    // The exception leaves Main's late frame before it reaches the older record and the destroy
    // queue. Both stay queued and are served in the next frame, so the failure delays them but
    // loses nothing.
    engine.runFrames(1, 0.1);
    EXPECT_EQ(failing->attemptTimes.size(), 1u);
    EXPECT_TRUE(ok->calls.empty());
    EXPECT_TRUE(victim->alive());
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].text.find("the script function failed"), std::string::npos);

    // The failed record was taken out before its call: it is not retried.
    engine.runFrames(1, 0.1);
    EXPECT_EQ(ok->calls, Lines{"Later()"});
    EXPECT_FALSE(victim->alive());
    EXPECT_EQ(failing->attemptTimes.size(), 1u);
}

TEST_F(MainBehaviour, RecordsWithoutABehaviourDestroyTheirObjectOnUnscaledTime) {
    engine.clock().setTimeScale(0.0);
    Ref<Node> effect = node("click effect");
    // The destroy shares the queue of the delayed calls: after four frames the clock is at 0.4,
    // below 0.45, and the fifth brings it to 0.5. With game time at a standstill, a scaled delay
    // would never end.
    Main::DestoryIgnoreTimeScaleDelay(effect.get(), 0.45f);
    engine.runFrames(4, 0.1);
    EXPECT_TRUE(effect->alive());
    engine.runFrames(1, 0.1);
    EXPECT_FALSE(effect->alive());
    EXPECT_EQ(queued(), 0u);
}

TEST_F(MainBehaviour, RecordsOfGoneBehavioursAndObjectsAreDroppedQuietly) {
    Ref<FakeScriptBehaviour> f = script("doomed");
    Ref<Node> gone = node("gone");
    // The references keep both objects reachable after their destruction, so records can still be
    // queued for something that exists in memory but is no longer alive.
    engine.world().destroy(*f->node());
    engine.world().destroy(*gone);
    engine.runFrames(1, 0.1);
    ASSERT_FALSE(f->alive());
    ASSERT_FALSE(gone->alive());
    later(f.get(), u"Hit", {}, 0.0f);
    Main::DestoryIgnoreTimeScaleDelay(gone.get(), 0.0f);
    // Null targets are accepted when queued and removed when served, in the same way as dead ones.
    Main::DestoryIgnoreTimeScaleDelay(nullptr, 0.0f);
    later(nullptr, u"Nobody", {}, 0.0f);

    engine.runFrames(1, 0.1);
    EXPECT_TRUE(f->attemptTimes.empty());
    EXPECT_EQ(queued(), 0u);
    EXPECT_TRUE(errors().empty());
}

TEST_F(MainBehaviour, TheDestroyQueueIsServedInTheSameFrameAndSkipsWhatIsGone) {
    Ref<Node> now = node("now");
    Ref<Node> delayed = node("delayed");
    Ref<Node> gone = node("gone");
    engine.world().destroy(*gone);
    engine.runFrames(1, 0.1);
    Main::DestoryDelay(now.get(), 0.0f);
    Main::DestoryDelay(nullptr, 0.0f);
    Main::DestoryDelay(gone.get(), 0.0f);
    Main::DestoryDelay(delayed.get(), 1.0f);

    engine.runFrames(1, 0.1);
    EXPECT_FALSE(now->alive());
    // The queue is empty although the node with the one-second delay still lives: Main hands over
    // each entry in the next late frame and does not wait for the delay itself.
    EXPECT_TRUE(Main::mDestoryDelay.empty());
    // The delay is the engine's, in scaled seconds from the late frame.
    engine.runFrames(9, 0.1);
    EXPECT_TRUE(delayed->alive());
    engine.runFrames(1, 0.1);
    EXPECT_FALSE(delayed->alive());
    EXPECT_TRUE(errors().empty());
}

TEST_F(MainBehaviour, WhatIsQueuedAfterMainsLateFrameWaitsForTheNextOne) {
    Ref<Node> target = node("target");
    // The LateStep is added after Main, so its hook runs when Main has already served the queue
    // for this frame. Even a zero delay then waits one frame.
    engine.world().create("later").add<LateStep>().step = [&] {
        Main::DestoryDelay(target.get(), 0.0f);
    };
    engine.runFrames(1, 0.1);
    EXPECT_TRUE(target->alive());
    EXPECT_EQ(Main::mDestoryDelay.size(), 1u);
    engine.runFrames(1, 0.1);
    EXPECT_FALSE(target->alive());
}

TEST_F(MainBehaviour, ANewMainQueuesTheOldOneAndServesAlone) {
    Ref<FakeScriptBehaviour> f = script("f");
    Node* oldNode = main->node();
    // A scaled call pending on the old Main ends with it.
    main->DelayMemberCall(f.get(), u"Old", {}, 1.0f);
    // This record sits in the static queue, so it outlives the change of Main and is served by the
    // new one. The scaled call above belongs to the old object and dies with it.
    later(f.get(), u"Once", {}, 0.0f);
    Main& fresh = engine.world().create("Main again").add<Main>();
    EXPECT_EQ(Main::instance(), &fresh);
    // Waking the new Main queues the old one's node instead of destroying it on the spot, so the
    // old object still exists until the queue is served.
    ASSERT_EQ(Main::mDestoryDelay.size(), 1u);
    EXPECT_EQ(Main::mDestoryDelay[0].go.get(), oldNode);

    engine.runFrames(1, 0.1);
    // One frame of 0.1 s must count once; if both Mains ran their late frame, the clock would read
    // 0.2 and records could be served by either.
    EXPECT_DOUBLE_EQ(Main::mCurrentIgnoreTimeScaleTime, 0.1);
    EXPECT_EQ(f->calls, Lines{"Once()"});
    EXPECT_FALSE(main->alive());
    EXPECT_EQ(Main::instance(), &fresh);

    // Twenty frames are 2 s, well past the one second after which the old Main's call would have
    // come.
    engine.runFrames(20, 0.1);
    EXPECT_EQ(f->calls, Lines{"Once()"});
}

TEST_F(MainBehaviour, ACopyOfMainTakesOverWithItsOwnObjects) {
    // Created as a child of Main's node, so it is cloned along with it; the other node lies
    // outside the copied tree.
    Node& music = engine.world().create("bgm", main->node());
    Ref<Node> outside = node("outside");
    main->bgmGO = Ref<Node>(&music);
    main->asGO = Ref<Node>(outside.get());
    Node& copy = engine.world().instantiate(*main->node());
    Main* second = copy.attachment<Main>();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Main::instance(), second);
    // A reference into the copied tree is redirected to the matching object in the copy, while one
    // that points outside keeps its target. Without the redirection the copy would hold a child of
    // the old Main, which is destroyed in the next frame.
    EXPECT_EQ(second->bgmGO.get(), copy.findChild("bgm"));
    EXPECT_EQ(second->asGO.get(), outside.get());
    engine.runFrames(1, 0.1);
    EXPECT_FALSE(main->alive());
    EXPECT_TRUE(copy.alive());
}

TEST_F(MainBehaviour, AScaledDelayWaitsInGameTime) {
    Ref<FakeScriptBehaviour> f = script("f");
    engine.clock().setTimeScale(0.5);
    main->DelayMemberCall(f.get(), u"Hit", std::vector<Var>{Var(1), text(u"y")}, 2.0f);
    // At half speed each frame adds 0.05 s of game time, so 39 frames make 1.95 s and the fortieth
    // completes the 2 s.
    engine.runFrames(39, 0.1);
    EXPECT_TRUE(f->calls.empty());
    engine.runFrames(1, 0.1);
    EXPECT_EQ(f->calls, Lines{"Hit(1,y)"});
}

TEST_F(MainBehaviour, AScaledDelayStandsStillAtTimeScaleZero) {
    Ref<FakeScriptBehaviour> f = script("f");
    engine.clock().setTimeScale(0.0);
    main->DelayMemberCall(f.get(), u"Hit", {}, 0.5f);
    // Ten unscaled seconds pass without moving the wait. After the scale returns to 1, the full
    // 0.5 s is still to go, which takes five frames.
    engine.runFrames(100, 0.1);
    EXPECT_TRUE(f->calls.empty());
    engine.clock().setTimeScale(1.0);
    engine.runFrames(5, 0.1);
    EXPECT_EQ(f->calls, Lines{"Hit()"});
}

TEST_F(MainBehaviour, AScaledDelayDropsCallsOnInactiveOrGoneBehaviours) {
    Ref<FakeScriptBehaviour> hidden = script("hidden");
    Ref<FakeScriptBehaviour> doomed = script("doomed");
    main->DelayMemberCall(hidden.get(), u"Hit", {}, 0.2f);
    main->DelayMemberCall(doomed.get(), u"Hit", {}, 0.2f);
    main->DelayMemberCall(nullptr, u"Hit", {}, 0.2f);
    hidden->node()->setActive(false);
    engine.world().destroy(*doomed->node());
    engine.runFrames(5, 0.1);
    // Reactivated at 0.5 s, after the due time of 0.2 s: the call was dropped when it came due,
    // not put off. The unscaled queue differs here, since it tries an inactive behaviour and may
    // retry it.
    hidden->node()->setActive(true);
    engine.runFrames(5, 0.1);
    EXPECT_TRUE(hidden->attemptTimes.empty());
    EXPECT_TRUE(doomed->attemptTimes.empty());
    // No waiting routine is left behind, whether the target was hidden, destroyed or null.
    EXPECT_EQ(main->routineCount(), 0);
    EXPECT_TRUE(errors().empty());
}

// ---- Object helpers ----------------------------------------------------------------------------

TEST_F(MainBehaviour, DestroyedAndAliveTests) {
    Ref<Node> live = node("live");
    Ref<Node> gone = node("gone");
    Ref<FakeScriptBehaviour> onLive(&live->add<FakeScriptBehaviour>());
    Ref<FakeScriptBehaviour> onGone(&gone->add<FakeScriptBehaviour>());
    // Destroyed on its own while its node lives on, so the behaviour's own state must be examined
    // and not just that of its node.
    Ref<FakeScriptBehaviour> removed(&live->add<FakeScriptBehaviour>());
    // Never attached to a node, and therefore reported as destroyed although nothing destroyed it.
    Ref<FakeScriptBehaviour> neverAdded = make<FakeScriptBehaviour>();
    engine.world().destroy(*gone);
    engine.world().destroy(*removed);
    engine.runFrames(1, 0.1);

    struct NodeRow {
        const Node* go;
        bool destroyed;
    };
    for (const NodeRow& r :
         {NodeRow{nullptr, true}, NodeRow{live.get(), false}, NodeRow{gone.get(), true}}) {
        EXPECT_EQ(Main::IsDestroyed(r.go), r.destroyed);
        EXPECT_EQ(Main::IsAlive(r.go), !r.destroyed);
    }
    struct BehaviourRow {
        const ScriptBehaviourLink* dsb;
        bool destroyed;
    };
    for (const BehaviourRow& r :
         {BehaviourRow{nullptr, true}, BehaviourRow{onLive.get(), false},
          BehaviourRow{onGone.get(), true}, BehaviourRow{removed.get(), true},
          BehaviourRow{neverAdded.get(), true}}) {
        EXPECT_EQ(Main::IsDestroyed(r.dsb), r.destroyed);
        EXPECT_EQ(Main::IsAlive(r.dsb), !r.destroyed);
    }
}

TEST_F(MainBehaviour, ClearChildrenQueuesTheDirectChildren) {
    Ref<Node> parent = node("parent");
    Ref<Node> a = node("a", parent.get());
    Ref<Node> b = node("b", parent.get());
    Ref<Node> grandchild = node("c", a.get());
    // The children are put in Main's destroy queue with zero delay, in child order, and stay
    // attached until the next late frame. The grandchild gets no entry of its own; it goes down
    // with its parent.
    GlobalData::ClearChildren(*parent);
    ASSERT_EQ(Main::mDestoryDelay.size(), 2u);
    EXPECT_EQ(Main::mDestoryDelay[0].go, a);
    EXPECT_EQ(Main::mDestoryDelay[1].go, b);
    EXPECT_EQ(Main::mDestoryDelay[0].fDelay, 0.0f);
    EXPECT_EQ(parent->children().size(), 2u);
    engine.runFrames(1, 0.1);
    EXPECT_FALSE(a->alive());
    EXPECT_FALSE(b->alive());
    EXPECT_FALSE(grandchild->alive());
    EXPECT_TRUE(parent->alive());
    EXPECT_TRUE(parent->children().empty());

    engine.world().destroy(*parent);
    engine.runFrames(1, 0.1);
    // Caught by hand because the kind of the wrapped exception is checked as well as the throw;
    // the type objects are compared by address. ADD_FAILURE covers the case where nothing is
    // thrown.
    try {
        GlobalData::ClearChildren(*parent);
        ADD_FAILURE() << "a destroyed transform was cleared";
    } catch (const HostError& e) {
        EXPECT_EQ(&e.exception()->hostType(), &Exception::typeOf(ErrorKind::NullReference));
    }
}

}  // namespace
}  // namespace zoka
