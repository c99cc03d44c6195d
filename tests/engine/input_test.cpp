/*
 * Checks that input arriving between frames is seen frame by frame. The setters take in raw key,
 * button, pointer and touch changes, and beginFrame turns what came since the last frame into the
 * state that the queries answer from, so a query made before it still gives the old state. Pointer
 * events also keep a record of each press, with positions, click count and time. The time handed
 * to beginFrame is the clock for click streaks; the last two tests let an Engine supply it to the
 * process-wide input.
 */
#include "engine/input.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.h"

namespace zoka::engine {
namespace {

// A press lasts one frame: keyPressed needs the key held in this frame and not in the one before.
// The second beginFrame, with no change in between, therefore ends the press but not the hold.
TEST(Input, AKeyIsPressedInTheFirstFrameItIsHeld) {
    Input in;
    in.beginFrame(0.0);
    EXPECT_FALSE(in.keyHeld(Key::Escape));
    in.setKeyDown(Key::Escape, true);
    EXPECT_FALSE(in.keyHeld(Key::Escape));  // seen from the next frame on
    in.beginFrame(0.0);
    EXPECT_TRUE(in.keyHeld(Key::Escape));
    EXPECT_TRUE(in.keyPressed(Key::Escape));
    in.beginFrame(0.0);
    EXPECT_TRUE(in.keyHeld(Key::Escape));
    EXPECT_FALSE(in.keyPressed(Key::Escape));
    in.setKeyDown(Key::Escape, false);
    in.beginFrame(0.0);
    EXPECT_FALSE(in.keyHeld(Key::Escape));
    EXPECT_FALSE(in.keyPressed(Key::Escape));
    // Down and up again between two frames: no frame sees it.
    in.setKeyDown(Key::Escape, true);
    // A key is judged by its state when the frame begins, so a quick tap is lost. Touches and
    // pointer events, tested further down, do keep one.
    in.setKeyDown(Key::Escape, false);
    in.beginFrame(0.0);
    EXPECT_FALSE(in.keyHeld(Key::Escape));
}

TEST(Input, PointerButtonsArePressedHeldAndReleasedFrameByFrame) {
    Input in;
    // Both buttons go down before the first frame, and only the left one is let go later, so the
    // right one shows whether they are kept apart.
    in.setPointerButtonDown(PointerButton::Left, true);
    in.setPointerButtonDown(PointerButton::Right, true);
    EXPECT_FALSE(in.buttonHeld(PointerButton::Left));
    struct Frame {
        bool held, pressed, released;
    };
    std::vector<Frame> seen;
    for (int frame = 0; frame < 4; ++frame) {
        // The button goes down before frame 0 and up before frame 2. That gives pressed in frame
        // 0, merely held in frame 1, released in frame 2 and nothing in frame 3.
        if (frame == 2) in.setPointerButtonDown(PointerButton::Left, false);
        in.beginFrame(0.0);
        seen.push_back({in.buttonHeld(PointerButton::Left), in.buttonPressed(PointerButton::Left),
                        in.buttonReleased(PointerButton::Left)});
    }
    const Frame expected[] = {
        {true, true, false}, {true, false, false}, {false, false, true}, {false, false, false}};
    for (int f = 0; f < 4; ++f) {
        EXPECT_EQ(seen[f].held, expected[f].held) << f;
        EXPECT_EQ(seen[f].pressed, expected[f].pressed) << f;
        EXPECT_EQ(seen[f].released, expected[f].released) << f;
    }
    // Each button on its own.
    EXPECT_TRUE(in.buttonHeld(PointerButton::Right));
    EXPECT_FALSE(in.buttonHeld(PointerButton::Middle));
}

TEST(Input, ThePointerIsLatchedPerFrame) {
    Input in;
    in.setPointerPosition(Vector2(640, 360));
    // Before the first frame the position is the zero vector, although one has already been set.
    // Later the 2D position comes back with z = 0.
    EXPECT_EQ(in.pointerPosition(), Vector3());
    in.beginFrame(0.0);
    EXPECT_EQ(in.pointerPosition(), Vector3(640, 360, 0));
}

TEST(Input, TouchesBeginMoveStandAndEndAcrossFrames) {
    Input in;
    // Finger 7 comes down before finger 2, so the order checked below cannot be that of arrival.
    in.touchDown(7, Vector2(10, 20));
    in.touchDown(2, Vector2(100, 100));
    in.beginFrame(0.0);
    ASSERT_EQ(in.touches().size(), 2u);
    EXPECT_EQ(in.touches()[0].fingerId, 2);  // by finger id
    EXPECT_EQ(in.touches()[1].fingerId, 7);
    EXPECT_EQ(in.touches()[1].phase, TouchPhase::Began);
    EXPECT_EQ(in.touches()[1].position, Vector2(10, 20));
    EXPECT_EQ(in.touches()[1].deltaPosition, Vector2());

    // The delta is the way since the last frame: (15, 18) - (10, 20) = (5, -2).
    in.touchMove(7, Vector2(15, 18));
    in.touchUp(2);
    in.beginFrame(0.0);
    // A lifted finger stays in the list for the one frame that reports it as Ended, and is gone in
    // the next. From then on index 0 is finger 7.
    ASSERT_EQ(in.touches().size(), 2u);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(in.touches()[1].phase, TouchPhase::Moved);
    EXPECT_EQ(in.touches()[1].deltaPosition, Vector2(5, -2));

    in.beginFrame(0.0);
    ASSERT_EQ(in.touches().size(), 1u);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Stationary);
    // With no move since the last frame the delta goes back to zero; it does not keep the old (5,
    // -2).
    EXPECT_EQ(in.touches()[0].deltaPosition, Vector2());

    in.touchUp(7);
    in.beginFrame(0.0);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Ended);
    in.beginFrame(0.0);
    EXPECT_TRUE(in.touches().empty());
}

TEST(Input, ATapBetweenTwoFramesBeginsInOneAndEndsInTheNext) {
    Input in;
    in.touchDown(0, Vector2(5, 5));
    // The finger is already up when the first frame begins. The end is put off by a frame, so that
    // a reader of phases sees Began before Ended even for the quickest tap.
    in.touchUp(0);
    in.beginFrame(0.0);
    ASSERT_EQ(in.touches().size(), 1u);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Began);
    in.beginFrame(0.0);
    ASSERT_EQ(in.touches().size(), 1u);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Ended);
    in.beginFrame(0.0);
    EXPECT_TRUE(in.touches().empty());
    // Moving or lifting a finger that is not down changes nothing.
    in.touchMove(3, Vector2(1, 1));
    in.touchUp(3);
    in.beginFrame(0.0);
    EXPECT_TRUE(in.touches().empty());
}

// ---- Pointer events ----

// A press and a release of `b` at `at`, seen by a frame at `time`.
void click(Input& in, const Vector2& at, double time, PointerButton b = PointerButton::Left) {
    // The position goes first, because a press takes the pointer's place at the moment it arrives.
    // Both button changes then reach the same frame, so one call is one finished click.
    in.setPointerPosition(at);
    in.setPointerButtonDown(b, true);
    in.setPointerButtonDown(b, false);
    in.beginFrame(time);
}

TEST(Input, APointerButtonHasNoEventBeforeItsFirstPress) {
    Input in;
    in.beginFrame(0.0);
    EXPECT_EQ(in.pointerEvent(PointerButton::Left), nullptr);
    in.setPointerButtonDown(PointerButton::Left, true);
    EXPECT_EQ(in.pointerEvent(PointerButton::Left), nullptr);  // seen from the next frame on
    in.beginFrame(0.1);
    EXPECT_NE(in.pointerEvent(PointerButton::Left), nullptr);
    EXPECT_EQ(in.pointerEvent(PointerButton::Right), nullptr);
    // Values that name no button have none either.
    EXPECT_EQ(in.pointerEvent(static_cast<PointerButton>(3)), nullptr);
    EXPECT_EQ(in.pointerEvent(static_cast<PointerButton>(-1)), nullptr);
    // The value 3 still gets a held state, though no event record, so the two queries below give
    // different answers for it.
    in.setPointerButtonDown(static_cast<PointerButton>(3), true);
    in.beginFrame(0.2);
    EXPECT_EQ(in.pointerEvent(static_cast<PointerButton>(3)), nullptr);
    EXPECT_TRUE(in.buttonHeld(static_cast<PointerButton>(3)));
}

TEST(Input, APressAndReleaseBetweenTwoFramesIsOneFinishedClick) {
    Input in;
    in.setPointerPosition(Vector2(10, 20));
    in.setPointerButtonDown(PointerButton::Left, true);
    // The pointer moves while the button is down, so press and release have different places. Both
    // are taken when the button changes, not when the frame begins.
    in.setPointerPosition(Vector2(13, 24));
    in.setPointerButtonDown(PointerButton::Left, false);
    in.setPointerPosition(Vector2(90, 90));  // after the release: not the record's
    in.beginFrame(1.5);
    // The frame never sees the button held...
    EXPECT_FALSE(in.buttonHeld(PointerButton::Left));
    EXPECT_FALSE(in.buttonPressed(PointerButton::Left));
    // ...but its event is there, finished.
    const Ref<PointerEvent> e = in.pointerEvent(PointerButton::Left);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->button, PointerButton::Left);
    EXPECT_FALSE(e->held);
    EXPECT_EQ(e->pressPosition, Vector2(10, 20));
    EXPECT_EQ(e->position, Vector2(13, 24));
    EXPECT_EQ(e->delta, Vector2(3, 4));  // since the press, its first frame
    EXPECT_EQ(e->clickCount, 1);
    // The setters carry no time, so a click gets that of the frame which sees it.
    EXPECT_EQ(e->clickTime, 1.5);
    // A finished record no longer changes.
    in.setPointerPosition(Vector2(0, 0));
    in.beginFrame(1.6);
    // Still the same record: a frame without a new press neither replaces it nor clears it.
    EXPECT_EQ(in.pointerEvent(PointerButton::Left), e);
    EXPECT_EQ(e->position, Vector2(13, 24));
    EXPECT_EQ(e->delta, Vector2(3, 4));
    EXPECT_EQ(e->clickTime, 1.5);
}

TEST(Input, APointerEventFollowsItsButtonFromPressThroughMovesToRelease) {
    struct Frame {
        Vector2 pointer;  // before the frame
        bool down;        // the button before the frame, after the pointer moved
        Vector2 position, delta;
        bool held;
        std::int32_t clicks;
    };
    // While the button is down, delta is the way since the previous frame: (110, 105) - (100, 100)
    // = (10, 5), then zero, then (120, 100) - (110, 105) = (10, -5). In the last row the pointer
    // has moved on to (300, 300), but the finished record keeps its values.
    const Frame frames[] = {
        {{100, 100}, true, {100, 100}, {0, 0}, true, 0},      // pressed
        {{110, 105}, true, {110, 105}, {10, 5}, true, 0},     // moved
        {{110, 105}, true, {110, 105}, {0, 0}, true, 0},      // stood still
        {{120, 100}, false, {120, 100}, {10, -5}, false, 1},  // released
        {{300, 300}, false, {120, 100}, {10, -5}, false, 1},  // finished
    };
    Input in;
    Ref<PointerEvent> first;
    for (std::size_t f = 0; f < std::size(frames); ++f) {
        SCOPED_TRACE(f);
        in.setPointerPosition(frames[f].pointer);
        // This repeats the same state in several frames. Setting a button that is already down
        // starts no new press, and setting one that is already up adds no click, or the record and
        // count checks would fail.
        in.setPointerButtonDown(PointerButton::Right, frames[f].down);
        in.beginFrame(0.1 * static_cast<double>(f));
        const Ref<PointerEvent> e = in.pointerEvent(PointerButton::Right);
        ASSERT_NE(e, nullptr);
        // Holding this reference keeps the first record readable after a later press has put
        // another in its place.
        if (!first) first = e;
        EXPECT_EQ(e, first);  // one record for the whole press
        EXPECT_EQ(e->pressPosition, Vector2(100, 100));
        EXPECT_EQ(e->position, frames[f].position);
        EXPECT_EQ(e->delta, frames[f].delta);
        EXPECT_EQ(e->held, frames[f].held);
        EXPECT_EQ(e->held, in.buttonHeld(PointerButton::Right));
        EXPECT_EQ(e->clickCount, frames[f].clicks);
    }
    // The release is seen in frame 3. The product is written out because 0.1 * 3 is not the same
    // double as 0.3, and the comparison is exact.
    EXPECT_EQ(first->clickTime, 0.1 * 3);
    // The next press makes a new record; the old one stays as it was.
    in.setPointerPosition(Vector2(5, 5));
    in.setPointerButtonDown(PointerButton::Right, true);
    in.beginFrame(1.0);
    const Ref<PointerEvent> next = in.pointerEvent(PointerButton::Right);
    EXPECT_NE(next, first);
    EXPECT_TRUE(next->held);
    EXPECT_EQ(next->pressPosition, Vector2(5, 5));
    EXPECT_FALSE(first->held);
    EXPECT_EQ(first->position, Vector2(120, 100));
}

TEST(Input, ClicksCountUpWhenCloseInTimeAndPlace) {
    struct Case {
        const char* what;
        double gap;      // seconds between the two clicks
        Vector2 offset;  // of the second press from the first
        std::int32_t count;
    };
    // The radius is 10 and includes its edge: (6, 8) has length 10 and still counts, (7, 8) has
    // about 10.6 and does not. A gap of 0.2 seconds is soon enough and 0.5 is not. A negative gap
    // begins a new streak; it is not taken for a very short one.
    const Case cases[] = {
        {"same place, soon", 0.2, {0, 0}, 2},      {"at the radius", 0.2, {6, 8}, 2},
        {"just past the radius", 0.2, {7, 8}, 1},  {"too late", 0.5, {0, 0}, 1},
        {"too late and too far", 0.5, {40, 0}, 1}, {"on a clock that went back", -0.1, {0, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new Input for each case, so that no streak carries over from the one before.
        Input in;
        click(in, Vector2(200, 200), 2.0);
        EXPECT_EQ(in.pointerEvent(PointerButton::Left)->clickCount, 1);
        // Only the second click varies. If it fails the test of time or of place, the count starts
        // again at 1.
        click(in, Vector2(200, 200) + c.offset, 2.0 + c.gap);
        const Ref<PointerEvent> e = in.pointerEvent(PointerButton::Left);
        EXPECT_EQ(e->clickCount, c.count);
        EXPECT_EQ(e->clickTime, 2.0 + c.gap);
    }
}

TEST(Input, AClickStreakGoesOnFromPressToPressAndEndsWhenTooSlow) {
    // The times here are sums of binary fractions such as 0.25 and 0.375, which doubles hold
    // exactly, so no rounding can tip a gap over the limit.
    Input in;
    click(in, Vector2(50, 50), 1.0);
    click(in, Vector2(52, 49), 1.25);
    // Pressed again: the new record carries the streak until it is released.
    in.setPointerButtonDown(PointerButton::Left, true);
    in.beginFrame(1.375);
    // Fetched once and read again after the release, since the frame updates the record in place.
    Ref<PointerEvent> e = in.pointerEvent(PointerButton::Left);
    EXPECT_TRUE(e->held);
    EXPECT_EQ(e->clickCount, 2);
    // A held record has no click of its own yet, so it shows the count and time of the last one: 2
    // clicks, at 1.25.
    EXPECT_EQ(e->clickTime, 1.25);
    // Where it goes up does not matter, only where it went down.
    in.setPointerPosition(Vector2(400, 400));
    in.setPointerButtonDown(PointerButton::Left, false);
    in.beginFrame(1.5);
    // Counted although the release is far away at (400, 400), because the press was at (52, 49),
    // right where the last one was.
    EXPECT_EQ(e->clickCount, 3);
    // Each click is measured from the one before, not from the first.
    click(in, Vector2(52, 49), 1.75);
    // 1.75 lies 0.75 seconds after the first click, as long as the gap that ends the streak just
    // below. It still counts, because the click before it was at 1.5.
    EXPECT_EQ(in.pointerEvent(PointerButton::Left)->clickCount, 4);
    click(in, Vector2(52, 49), 2.5);
    // 2.5 - 1.75 = 0.75 seconds is too long, so the count falls back to 1.
    EXPECT_EQ(in.pointerEvent(PointerButton::Left)->clickCount, 1);
    // Two clicks seen by one frame are two clicks at the same time.
    in.setPointerButtonDown(PointerButton::Left, true);
    in.setPointerButtonDown(PointerButton::Left, false);
    in.setPointerButtonDown(PointerButton::Left, true);
    in.setPointerButtonDown(PointerButton::Left, false);
    // The first of the two comes 2.5 seconds after the last click and counts 1. The second has a
    // gap of zero and counts 2. The record is that of the later press.
    in.beginFrame(5.0);
    EXPECT_EQ(in.pointerEvent(PointerButton::Left)->clickCount, 2);
}

TEST(Input, EachPointerButtonHasItsOwnEventAndStreak) {
    Input in;
    in.setPointerPosition(Vector2(10, 10));
    in.setPointerButtonDown(PointerButton::Left, true);
    // The left press is seen here and its release only at 0.25, so its record stays open while the
    // right button clicks.
    in.beginFrame(0.0);
    const Ref<PointerEvent> left = in.pointerEvent(PointerButton::Left);
    // The right button clicks while the left one is held.
    click(in, Vector2(10, 10), 0.125, PointerButton::Right);
    const Ref<PointerEvent> right = in.pointerEvent(PointerButton::Right);
    ASSERT_NE(right, nullptr);
    EXPECT_NE(right, left);
    EXPECT_EQ(right->button, PointerButton::Right);
    EXPECT_EQ(right->clickCount, 1);
    EXPECT_EQ(in.pointerEvent(PointerButton::Left), left);
    EXPECT_TRUE(left->held);
    // Zero, because the left button has finished no click yet; the right button's click does not
    // count towards it.
    EXPECT_EQ(left->clickCount, 0);
    // The left button's click, then another, count as its own double click
    // with the right button's click between them.
    in.setPointerButtonDown(PointerButton::Left, false);
    in.beginFrame(0.25);
    EXPECT_EQ(left->clickCount, 1);
    click(in, Vector2(10, 10), 0.375, PointerButton::Right);
    // The left clicks fall at 0.25 and 0.5 and the right ones at 0.125 and 0.375. Each button's
    // own gap is 0.25 seconds, short enough for a double click.
    click(in, Vector2(10, 10), 0.5);
    EXPECT_EQ(in.pointerEvent(PointerButton::Left)->clickCount, 2);
    EXPECT_EQ(in.pointerEvent(PointerButton::Right)->clickCount, 2);
    EXPECT_EQ(in.pointerEvent(PointerButton::Middle), nullptr);
}

TEST(Input, EveryFrameOfTheRunnerLatchesTheProcessWideInput) {
    // Nothing here calls beginFrame itself: runFrames does it for the input that input() returns.
    // It has to be once a frame, since a second call would already have ended the press checked
    // below.
    Engine engine;
    input().setKeyDown(Key::Escape, true);
    engine.runFrames(1, 0.1);
    EXPECT_TRUE(input().keyPressed(Key::Escape));
    engine.runFrames(1, 0.1);
    EXPECT_TRUE(input().keyHeld(Key::Escape));
    EXPECT_FALSE(input().keyPressed(Key::Escape));
    input().setKeyDown(Key::Escape, false);
    engine.runFrames(1, 0.1);
    EXPECT_FALSE(input().keyHeld(Key::Escape));
}

TEST(Input, ClicksTakeTheFramesUnscaledTime) {
    Engine engine;
    // At half speed the scaled and unscaled clocks drift apart, so the checks can tell which of
    // them dates the click.
    engine.clock().setTimeScale(0.5);
    // Three frames run first, so the click is seen by the fourth, at 4 * 0.25 = 1.0 unscaled
    // seconds. That keeps the double-click limit in real time, however slowly the game runs.
    engine.runFrames(3, 0.25);
    input().setPointerButtonDown(PointerButton::Left, true);
    input().setPointerButtonDown(PointerButton::Left, false);
    engine.runFrames(1, 0.25);
    const Ref<PointerEvent> e = input().pointerEvent(PointerButton::Left);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->clickTime, 1.0);
    EXPECT_EQ(e->clickTime, engine.clock().unscaledTime());
    EXPECT_NE(engine.clock().time(), engine.clock().unscaledTime());
}

}  // namespace
}  // namespace zoka::engine
