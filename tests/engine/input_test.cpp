#include "engine/input.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.h"

namespace zoka::engine {
namespace {

TEST(Input, AKeyIsPressedInTheFirstFrameItIsHeld) {
    Input in;
    in.beginFrame();
    EXPECT_FALSE(in.keyHeld(Key::Escape));
    in.setKeyDown(Key::Escape, true);
    EXPECT_FALSE(in.keyHeld(Key::Escape));  // seen from the next frame on
    in.beginFrame();
    EXPECT_TRUE(in.keyHeld(Key::Escape));
    EXPECT_TRUE(in.keyPressed(Key::Escape));
    in.beginFrame();
    EXPECT_TRUE(in.keyHeld(Key::Escape));
    EXPECT_FALSE(in.keyPressed(Key::Escape));
    in.setKeyDown(Key::Escape, false);
    in.beginFrame();
    EXPECT_FALSE(in.keyHeld(Key::Escape));
    EXPECT_FALSE(in.keyPressed(Key::Escape));
    // Down and up again between two frames: no frame sees it.
    in.setKeyDown(Key::Escape, true);
    in.setKeyDown(Key::Escape, false);
    in.beginFrame();
    EXPECT_FALSE(in.keyHeld(Key::Escape));
}

TEST(Input, PointerButtonsArePressedHeldAndReleasedFrameByFrame) {
    Input in;
    in.setPointerButtonDown(PointerButton::Left, true);
    in.setPointerButtonDown(PointerButton::Right, true);
    EXPECT_FALSE(in.buttonHeld(PointerButton::Left));
    struct Frame {
        bool held, pressed, released;
    };
    std::vector<Frame> seen;
    for (int frame = 0; frame < 4; ++frame) {
        if (frame == 2) in.setPointerButtonDown(PointerButton::Left, false);
        in.beginFrame();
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
    EXPECT_EQ(in.pointerPosition(), Vector3());
    in.beginFrame();
    EXPECT_EQ(in.pointerPosition(), Vector3(640, 360, 0));
}

TEST(Input, TouchesBeginMoveStandAndEndAcrossFrames) {
    Input in;
    in.touchDown(7, Vector2(10, 20));
    in.touchDown(2, Vector2(100, 100));
    in.beginFrame();
    ASSERT_EQ(in.touches().size(), 2u);
    EXPECT_EQ(in.touches()[0].fingerId, 2);  // by finger id
    EXPECT_EQ(in.touches()[1].fingerId, 7);
    EXPECT_EQ(in.touches()[1].phase, TouchPhase::Began);
    EXPECT_EQ(in.touches()[1].position, Vector2(10, 20));
    EXPECT_EQ(in.touches()[1].deltaPosition, Vector2());

    in.touchMove(7, Vector2(15, 18));
    in.touchUp(2);
    in.beginFrame();
    ASSERT_EQ(in.touches().size(), 2u);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(in.touches()[1].phase, TouchPhase::Moved);
    EXPECT_EQ(in.touches()[1].deltaPosition, Vector2(5, -2));

    in.beginFrame();
    ASSERT_EQ(in.touches().size(), 1u);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Stationary);
    EXPECT_EQ(in.touches()[0].deltaPosition, Vector2());

    in.touchUp(7);
    in.beginFrame();
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Ended);
    in.beginFrame();
    EXPECT_TRUE(in.touches().empty());
}

TEST(Input, ATapBetweenTwoFramesBeginsInOneAndEndsInTheNext) {
    Input in;
    in.touchDown(0, Vector2(5, 5));
    in.touchUp(0);
    in.beginFrame();
    ASSERT_EQ(in.touches().size(), 1u);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Began);
    in.beginFrame();
    ASSERT_EQ(in.touches().size(), 1u);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Ended);
    in.beginFrame();
    EXPECT_TRUE(in.touches().empty());
    // Moving or lifting a finger that is not down changes nothing.
    in.touchMove(3, Vector2(1, 1));
    in.touchUp(3);
    in.beginFrame();
    EXPECT_TRUE(in.touches().empty());
}

TEST(Input, EveryFrameOfTheRunnerLatchesTheProcessWideInput) {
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

}  // namespace
}  // namespace zoka::engine
