// The pace of the RPC pump at steady frame rates.

#include "net/frame_pacer.h"

#include <gtest/gtest.h>

namespace zoka {
namespace {

// Over `frames` frames at `fps`, the frames in which the pump executes.
std::vector<int> executingFrames(double fps, int frames) {
    FramePacer pacer;
    std::vector<int> due;
    for (int i = 1; i <= frames; ++i) {
        if (pacer.tick(1.0 / fps)) {
            pacer.executed();
            due.push_back(i);
        }
        pacer.done();
    }
    return due;
}

TEST(FramePacer, AboveThirtyFramesASecondEveryFrameExecutes) {
    const auto due = executingFrames(45, 90);
    ASSERT_EQ(due.size(), 90u);
}

TEST(FramePacer, BetweenFifteenAndThirtyItWaitsForAThirdOfASecond) {
    // At 20 frames a second, 0.3 s has passed after the seventh frame.
    const auto due = executingFrames(20, 40);
    ASSERT_GE(due.size(), 3u);
    EXPECT_EQ(due[0], 7);
    EXPECT_EQ(due[1], 14);
    EXPECT_EQ(due[2], 21);
}

TEST(FramePacer, BelowFifteenItWaitsForMoreThanASecond) {
    const auto due = executingFrames(10, 35);
    ASSERT_EQ(due.size(), 3u);
    EXPECT_EQ(due[0], 11);
    EXPECT_EQ(due[1], 22);
    EXPECT_EQ(due[2], 33);
}

TEST(FramePacer, WithoutFrameTimeTheRatePassesNoTest) {
    FramePacer pacer;
    EXPECT_FALSE(pacer.tick(0.0));
    pacer.done();
    EXPECT_FALSE(pacer.tick(0.0));
}

}  // namespace
}  // namespace zoka
