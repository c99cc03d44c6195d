// Tweens: the easing table, the loop styles, playing backwards, delays,
// groups, the finished calls and their order, the starter, and the place of
// the tween step in the frame.

#include "engine/ui/tween.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/stock_tweens.h"
#include "engine/ui/widget.h"
#include "tests/engine/ui/catcher.h"

namespace zoka::engine::ui {
namespace {

using testing::Catcher;
using testing::Journal;
using testing::Lines;

// A tween that keeps every sample it is handed.
class Probe : public Tween {
public:
    struct Sample {
        float factor;
        bool finished;
    };
    std::vector<Sample> samples;
    // May stay null: the samples are kept either way, and the journal is needed only to place the
    // tween among other hooks.
    Journal* journal = nullptr;

    // The copy takes over the samples and the journal pointer as well, so a cloned probe starts
    // with whatever the original had recorded.
    Ref<Attachment> clone() const override { return make<Probe>(*this); }
    std::vector<float> factors() const {
        std::vector<float> f;
        for (const Sample& s : samples) f.push_back(s.factor);
        return f;
    }

protected:
    void onUpdate(float factor, bool finished) override {
        samples.push_back({factor, finished});
        if (journal) journal->add("tween");
    }
};

struct TweenTest : ::testing::Test {
    Journal journal;  // outlives the engine, whose end the behaviours write
    Engine engine;
    Node& node = engine.world().create("T");

    // Each call adds another probe, so several can sit on one node, as the group and ring tests
    // need.
    Probe& probe(float duration, Tween::Style style = Tween::Style::Once) {
        Probe& p = node.add<Probe>();
        p.duration = duration;
        p.style = style;
        return p;
    }
};

TEST(TweenEasing, EachMethodAtItsFactors) {
    using M = Tween::Method;
    struct Case {
        M method;
        float at0, at25, at50, at100;
    };
    // At a quarter, EaseIn is 1 - sin(67.5 deg) = 0.0761, EaseOut sin(22.5 deg) = 0.3827,
    // EaseInOut (1 - cos(45 deg)) / 2 = 0.1464 and BounceOut 7.5625 * 0.25 * 0.25 = 0.4727.
    // BounceIn mirrors BounceOut: at a half it is 1 - 0.765625 = 0.234375.
    const Case cases[] = {
        {M::Linear, 0, 0.25f, 0.5f, 1},
        {M::EaseIn, 0, 0.0761205f, 0.2928932f, 1},
        {M::EaseOut, 0, 0.3826834f, 0.7071068f, 1},
        {M::EaseInOut, 0, 0.1464466f, 0.5f, 1},
        {M::BounceIn, 0, 0.0273438f, 0.234375f, 1},
        {M::BounceOut, 0, 0.4726563f, 0.765625f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.method));
        EXPECT_NEAR(Tween::ease(c.method, 0.0f), c.at0, 1e-6);
        EXPECT_NEAR(Tween::ease(c.method, 0.25f), c.at25, 1e-6);
        EXPECT_NEAR(Tween::ease(c.method, 0.5f), c.at50, 1e-6);
        EXPECT_NEAR(Tween::ease(c.method, 1.0f), c.at100, 1e-6);
    }
}

TEST_F(TweenTest, LoopStylesOverFrames) {
    struct Case {
        Tween::Style style;
        std::vector<float> factors;
        bool enabledAfter;
    };
    // Each frame adds 0.25. On the fourth step Loop drops the whole part and shows 0 instead of 1,
    // whereas PingPong shows 1, turns, and touches 0 before it rises again.
    const Case cases[] = {
        {Tween::Style::Once, {0.25f, 0.5f, 0.75f, 1.0f}, false},
        {Tween::Style::Loop, {0.25f, 0.5f, 0.75f, 0.0f, 0.25f, 0.5f}, true},
        {Tween::Style::PingPong, {0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.25f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.style));
        Probe& p = probe(1.0f, c.style);
        // Two frames more than there are expected samples: a Once tween must add nothing in them,
        // and for the other styles the resize below cuts the surplus off.
        engine.runFrames(static_cast<int>(c.factors.size()) + 2, 0.25);
        std::vector<float> seen = p.factors();
        seen.resize(c.factors.size());
        EXPECT_EQ(seen, c.factors);
        EXPECT_EQ(p.enabled(), c.enabledAfter);
        if (c.style == Tween::Style::Once) {
            EXPECT_EQ(p.samples.size(), 4u);  // nothing after the end
            EXPECT_TRUE(p.samples.back().finished);
        }
        engine.world().destroy(p);
        // A destruction is carried out at the end of a frame, so a frame of no length clears the
        // probe away before the next case.
        engine.runFrames(1, 0.0);
    }
}

TEST_F(TweenTest, BackwardsRunsFromTheEndToTheStart) {
    Probe& p = probe(0.5f);
    p.setEnabled(false);
    // The direction has to be set before the reset, which chooses between 0 and 1 by it.
    p.play(false);
    p.resetToBeginning();  // backwards: the beginning is 1
    EXPECT_EQ(p.factor(), 1.0f);
    // The reset has already recorded the 1, so three frames add two samples only: 0.25 of a 0.5
    // duration takes off half each time, and the third frame finds the tween disabled.
    engine.runFrames(3, 0.25);
    EXPECT_EQ(p.factors(), (std::vector<float>{1.0f, 0.5f, 0.0f}));
    EXPECT_TRUE(p.samples.back().finished);
    EXPECT_FALSE(p.enabled());
}

TEST_F(TweenTest, AReverseHalfWayTurnsBackFromWhereItIs) {
    Probe& p = probe(1.0f);
    engine.runFrames(2, 0.25);
    p.playReverse();
    engine.runFrames(3, 0.25);
    EXPECT_EQ(p.factors(), (std::vector<float>{0.25f, 0.5f, 0.25f, 0.0f}));
    EXPECT_FALSE(p.enabled());
}

TEST_F(TweenTest, DelayCountsFromTheFirstStepOnUnscaledTime) {
    engine.clock().setTimeScale(0);  // tweens go on while game time stands
    Probe& p = probe(0.5f);
    p.delay = 0.5f;
    // The first step, at 0.25 seconds, puts the start 0.5 later, so this step and the next are
    // spent waiting and the one at 0.75 plays. Counted from the tween's creation, the second step
    // would already have played.
    engine.runFrames(2, 0.25);
    EXPECT_TRUE(p.samples.empty());
    engine.runFrames(2, 0.25);
    EXPECT_EQ(p.factors(), (std::vector<float>{0.5f, 1.0f}));
    // A reset starts the delay again.
    p.resetToBeginning();
    // The tween had finished and was disabled; the reset alone would not set it going again.
    p.playForward();
    // Drops the sample handed out by the reset, so that an empty list speaks for the delay.
    p.samples.clear();
    engine.runFrames(2, 0.25);
    EXPECT_TRUE(p.samples.empty());
}

TEST_F(TweenTest, GroupsSelectTweensOnANodeAndBelow) {
    Node& child = engine.world().create("C", &node);
    Probe& a = probe(1);
    a.tweenGroup = 1;
    Probe& b = probe(1);
    b.tweenGroup = 2;
    Probe& c = child.add<Probe>();
    c.tweenGroup = 1;
    EXPECT_EQ(Tween::inGroup(node, 1, Search::Self), (std::vector<Tween*>{&a}));
    EXPECT_EQ(Tween::inGroup(node, 1, Search::Descendants), (std::vector<Tween*>{&a, &c}));
    // c was found by the search before this; with its node off, ActiveDescendants passes it over.
    child.setActive(false);
    EXPECT_EQ(Tween::inGroup(node, 1, Search::ActiveDescendants), (std::vector<Tween*>{&a}));
    EXPECT_EQ(Tween::inGroup(node, 3, Search::Descendants), (std::vector<Tween*>{}));
}

TEST_F(TweenTest, FinishedCallsRunInOrderWithTheTweenDisabled) {
    Catcher& catcher = node.add<Catcher>(journal, "A");
    Probe& p = probe(0.5f);
    // Seen from inside a call, the tween is already off. Were it switched off after the calls, one
    // that restarts its own tween would be undone.
    p.addOnFinished([&](Tween& t) {
        journal.add(std::string("first ") + (t.enabled() ? "enabled" : "disabled"));
    });
    p.addOnFinished(BehaviourCall{Ref<Behaviour>(&catcher), "Done"});
    p.addOnFinished(
        [&](Tween& t) { journal.add(&t == &p ? "third, same tween" : "third, other"); });
    engine.runFrames(1, 0.25);
    EXPECT_TRUE(journal.take().empty());
    engine.runFrames(3, 0.25);
    EXPECT_EQ(journal.take(), (Lines{"first disabled", "A:done T", "third, same tween"}));
}

TEST_F(TweenTest, AFinishedCallCanRestartTheRing) {
    // Two tweens that hand over to each other, as the waiting dots do.
    Probe& a = probe(0.25f);
    Probe& b = probe(0.25f);
    b.setEnabled(false);
    int handovers = 0;
    a.addOnFinished([&](Tween& t) {
        ++handovers;
        // Takes the finished tween back to 0, ready for the other one to enable it; left at 1, it
        // would have nothing to play.
        t.resetToBeginning();
        b.resetToBeginning();
        b.playForward();
    });
    b.addOnFinished([&](Tween& t) {
        ++handovers;
        t.resetToBeginning();
        a.playForward();
    });
    // Each frame finishes exactly one tween, as the one started by a finished call takes its first
    // step in the next frame. If it stepped in the same frame, more than six handovers would be
    // counted.
    engine.runFrames(6, 0.25);
    EXPECT_EQ(handovers, 6);
}

TEST_F(TweenTest, AFailingFinishedCallIsLoggedAndTheOthersRun) {
    CaptureLogSink log;
    // Declared after the sink, so that it is destroyed first and the log no longer points at the
    // sink when that goes.
    ScopedLogSink guard(log);
    Probe& p = probe(0.25f);
    int ran = 0;
    p.addOnFinished([](Tween&) { throw std::runtime_error("broken"); });
    p.addOnFinished([&](Tween&) { ++ran; });
    // This call has no behaviour to go to. Three calls thus leave two log entries, one for the
    // throw and one naming the lost call, and the counting call between them still runs.
    p.addOnFinished(BehaviourCall{Ref<Behaviour>(), "Done"});
    engine.runFrames(1, 0.25);
    EXPECT_EQ(ran, 1);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log.entries()[0].severity, LogSeverity::Error);
    EXPECT_EQ(log.entries()[1].text, "no handler for the wired call Done");
}

TEST_F(TweenTest, TheTweenStepComesAfterTheFrameHooks) {
    node.add<engine::testing::Recorder>(journal, "A");
    Probe& p = probe(1);
    p.journal = &journal;
    // One frame is run and its entries dropped, so that the comparison covers an ordinary frame
    // without anything written at the start.
    engine.runFrames(1, 0.1);
    journal.take();
    engine.runFrames(1, 0.1);
    EXPECT_EQ(journal.take(), (Lines{"A:frame", "tween", "A:late"}));
}

TEST_F(TweenTest, StartersTakeOrAddTheTweenAndLandAtOnceWithoutDuration) {
    node.setLocalScale({0.1f, 0.1f, 1});
    ScaleTween& s = ScaleTween::begin(node, 0.5f, {1.1f, 1.1f, 1});
    EXPECT_EQ(s.from, (Float3{0.1f, 0.1f, 1}));
    EXPECT_TRUE(s.enabled());
    engine.runFrames(2, 0.25);
    EXPECT_EQ(node.localScale(), (Float3{1.1f, 1.1f, 1}));
    EXPECT_FALSE(s.enabled());
    EXPECT_EQ(&ScaleTween::begin(node, 1, {2, 2, 2}), &s);  // the same one again

    // A duration of 0 leaves no frame to run in: begin itself sets the end value and leaves the
    // tween disabled.
    PositionTween& p = PositionTween::begin(node, 0, {640, 0, 0});
    EXPECT_EQ(node.localPosition(), (Float3{640, 0, 0}));
    EXPECT_FALSE(p.enabled());

    TextureWidget& w = node.add<TextureWidget>();
    w.setAlpha(0);
    AlphaTween& a = AlphaTween::begin(node, 0.5f, 1);
    // Still in time, because the first sample comes with the next frame. Half way, EaseOut gives
    // sin(45 deg) = 0.7071.
    a.method = Tween::Method::EaseOut;
    engine.runFrames(1, 0.25);
    EXPECT_NEAR(w.alpha(), 0.7071068f, 1e-6);
    engine.runFrames(1, 0.25);
    EXPECT_EQ(w.alpha(), 1.0f);
}

TEST_F(TweenTest, TheStarterRestartsATweenOnceForwardAfterItsDelay) {
    Probe& p = probe(1.0f, Tween::Style::PingPong);
    engine.runFrames(2, 0.25);
    // Leaves the probe ping-ponging, backwards and part of the way along, all of which begin has
    // to undo.
    p.playReverse();
    engine.runFrames(1, 0.25);
    p.samples.clear();
    Probe& again = Tween::begin<Probe>(node, 0.5f, 0.25f);
    EXPECT_EQ(&again, &p);
    EXPECT_EQ(p.style, Tween::Style::Once);
    EXPECT_EQ(p.factor(), 0.0f);
    EXPECT_TRUE(p.enabled());
    engine.runFrames(4, 0.25);  // one step of delay, then two of play
    EXPECT_EQ(p.factors(), (std::vector<float>{0.5f, 1.0f}));
    EXPECT_TRUE(p.samples.back().finished);
    EXPECT_FALSE(p.enabled());
}

TEST_F(TweenTest, SetStartAndEndToTheCurrentValue) {
    PositionTween& p = node.add<PositionTween>();
    p.setEnabled(false);
    node.setLocalPosition({3, 4, 5});
    p.setStartToCurrentValue();
    node.setLocalPosition({0, 0, 0});
    p.setEndToCurrentValue();
    EXPECT_EQ(p.from, (Float3{3, 4, 5}));
    EXPECT_EQ(p.to, (Float3{}));
    // A sample needs neither a frame nor an enabled tween: half way from (3, 4, 5) to zero is
    // (1.5, 2, 2.5).
    p.sample(0.5f, false);
    EXPECT_EQ(node.localPosition(), (Float3{1.5f, 2, 2.5f}));
}

TEST_F(TweenTest, AnAlphaTweenWithoutAWidgetChangesNothing) {
    AlphaTween& a = AlphaTween::begin(node, 0.25f, 0);
    // With no widget to read, the value falls back to 1; the tween still runs out its duration and
    // disables itself.
    EXPECT_EQ(a.value(), 1.0f);
    engine.runFrames(2, 0.25);
    EXPECT_FALSE(a.enabled());
}

TEST_F(TweenTest, CopiesPointTheirWiredCallsIntoTheCopy) {
    Catcher& catcher = node.add<Catcher>(journal, "A");
    Probe& p = probe(0.25f);
    p.addOnFinished(BehaviourCall{Ref<Behaviour>(&catcher), "Done"});
    // The original is switched off before it is copied, so only the copy, started by hand below,
    // can finish. The one line with the copy's name shows that the wired call went to the copy's
    // own catcher.
    p.setEnabled(false);
    Node& copy = engine.world().instantiate(node);
    copy.setName("Copy");
    copy.attachment<Probe>()->playForward();
    engine.runFrames(1, 0.25);
    EXPECT_EQ(journal.take(), (Lines{"A:done Copy"}));
}

TEST_F(TweenTest, TweensOfADestroyedEngineLeaveNoStep) {
    for (int i = 0; i < 3; ++i) {
        Engine other;
        Node& n = other.world().create("N");
        Probe& p = n.add<Probe>();
        p.duration = 1;
        other.runFrames(2, 0.25);
        EXPECT_EQ(p.factors(), (std::vector<float>{0.25f, 0.5f}));
    }
    Probe& p = probe(1);
    // After three engines have come and gone, one frame must still mean one step: a single sample
    // of 0.25.
    engine.runFrames(1, 0.25);
    EXPECT_EQ(p.factors(), (std::vector<float>{0.25f}));
}

}  // namespace
}  // namespace zoka::engine::ui
