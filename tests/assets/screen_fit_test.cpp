// Screen adaptation: full-screen pictures stretched on wide screens (at
// once, after their picture arrives, or never after 300 looks), and the
// notch offset asked of the phone once.

#include "assets/screen_fit.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.h"
#include "engine/screen.h"
#include "engine/texture.h"
#include "engine/ui/widget.h"

namespace zoka {
namespace {

using engine::Node;

class ScreenFit : public ::testing::Test {
protected:
    // mIsLiuHai is static and holds the phone's answer: -1 for not asked yet, 0 for no, 1 for yes.
    // Without putting -1 back, the next test would get this one's answer.
    ~ScreenFit() override {
        engine::screen().setSize(1280, 720);
        PanelOffsetIphoneX::mIsLiuHai = -1;
    }
    // A background with the fitting behaviour, and a texture widget when asked.
    Node& background(bool withWidget) {
        Node& n = engine.world().create("bg");
        // Three different values, so a stretch on the wrong axis or a scale replaced instead of
        // multiplied shows up.
        n.setLocalScale({2, 3, 4});
        // The widget member follows the newest background, so a test that makes two must be done
        // with the first one's widget.
        if (withWidget) widget = &n.add<engine::ui::TextureWidget>();
        n.add<PanelFixFullSrceen>();
        return n;
    }

    engine::Engine engine;
    engine::ui::TextureWidget* widget = nullptr;
};

TEST_F(ScreenFit, WideScreensStretchThePictureInXOnly) {
    struct Case {
        std::int32_t width, height;
        float xScale;
    } cases[] = {
        {2400, 1080, 2.0f * (2400.0f / 1080.0f) / 1.78125f},  // 1.2476 times
        {1600, 1200, 2.0f},                                   // 4:3 is narrower
        {1140, 640, 2.0f},                                    // exactly 57:32
        {1280, 720, 2.0f},                                    // 16:9 is narrower than 57:32
    };
    // Without a widget the picture counts as 57:32, which is 1.78125. The x scale is multiplied by
    // the screen's aspect over that when the screen is wider, and left alone when it is equal or
    // narrower.
    for (const Case& c : cases) {
        engine::screen().setSize(c.width, c.height);
        Node& n = background(false);
        engine.runFrames(1, 0.02);
        EXPECT_FLOAT_EQ(n.localScale().x, c.xScale) << c.width << "x" << c.height;
        EXPECT_EQ(n.localScale().y, 3.0f);
        EXPECT_EQ(n.localScale().z, 4.0f);
    }
    EXPECT_NEAR(2400.0 / 1080.0 / 1.78125, 1.2476, 5e-5);
}

TEST_F(ScreenFit, APictureThatArrivesLaterSetsTheAspect) {
    engine::screen().setSize(2400, 1080);
    Node& n = background(true);
    // The widget is there but has no picture yet, so the aspect is unknown and the scale has to
    // wait.
    engine.runFrames(10, 0.02);
    EXPECT_EQ(n.localScale().x, 2.0f);
    // 200 x 100 has the aspect 2, which takes the place of 1.78125: the scale becomes 2 x 2.2222 /
    // 2 = 2.2222.
    widget->setMainTexture(make<engine::Texture2>(200, 100));
    engine.runFrames(1, 0.02);
    EXPECT_FLOAT_EQ(n.localScale().x, 2.0f * (2400.0f / 1080.0f) / 2.0f);
}

TEST_F(ScreenFit, ThreeHundredLooksWithoutAPictureGiveUp) {
    engine::screen().setSize(2400, 1080);
    Node& n = background(true);
    engine.runFrames(300, 0.02);  // the first look is in the start's frame
    widget->setMainTexture(make<engine::Texture2>(200, 100));
    engine.runFrames(5, 0.02);
    EXPECT_EQ(n.localScale().x, 2.0f);

    Node& m = background(true);
    // One look fewer than above: the 300th is still to come and finds the picture.
    engine.runFrames(299, 0.02);
    widget->setMainTexture(make<engine::Texture2>(200, 100));
    engine.runFrames(1, 0.02);
    EXPECT_FLOAT_EQ(m.localScale().x, 2.0f * (2400.0f / 1080.0f) / 2.0f);
}

TEST_F(ScreenFit, APortraitScreenWaitsUntilItTurns) {
    engine::screen().setSize(1080, 2400);
    Node& n = background(false);
    // Far more frames than the 300 looks allowed for a picture, and the fit is still made once the
    // screen is wide.
    engine.runFrames(500, 0.02);
    EXPECT_EQ(n.localScale().x, 2.0f);
    engine::screen().setSize(2400, 1080);
    engine.runFrames(1, 0.02);
    EXPECT_FLOAT_EQ(n.localScale().x, 2.0f * (2400.0f / 1080.0f) / 1.78125f);
}

TEST_F(ScreenFit, ANotchMovesTheElementAwayFromItsSide) {
    // Set before the first frame, because the answer is kept from the first question on.
    engine.phone().setNotched(true);
    Node& left = engine.world().create("left");
    left.add<PanelOffsetIphoneX>();
    Node& right = engine.world().create("right");
    right.setLocalPosition({10, 1, 2});
    right.add<PanelOffsetIphoneX>().isLeft = false;
    engine.runFrames(1, 0.02);
    // A left element moves 50 to the right and a right one 50 to the left: 10 - 50 = -40. y and z
    // are untouched.
    EXPECT_EQ(left.localPosition(), (engine::Float3{50, 0, 0}));
    EXPECT_EQ(right.localPosition(), (engine::Float3{-40, 1, 2}));
    EXPECT_EQ(PanelOffsetIphoneX::mIsLiuHai, 1);
    // Asked once a process: the phone is not asked again.
    const std::size_t asked = engine.phone().calls().size();
    engine.phone().setNotched(false);
    EXPECT_TRUE(PanelOffsetIphoneX::isLiuHai());
    EXPECT_EQ(engine.phone().calls().size(), asked);
}

TEST_F(ScreenFit, WithoutANotchOrAnAnswerNothingMoves) {
    Node& n = engine.world().create("plain");
    n.add<PanelOffsetIphoneX>();
    engine.runFrames(1, 0.02);
    EXPECT_EQ(n.localPosition(), (engine::Float3{0, 0, 0}));
    EXPECT_EQ(PanelOffsetIphoneX::mIsLiuHai, 0);
}

TEST(ScreenFitNoEngine, AFailingQueryAnswersNoNotch) {
    // This test has no fixture, so it must clear the kept answer itself, before the call and again
    // at its end.
    PanelOffsetIphoneX::mIsLiuHai = -1;
    EXPECT_FALSE(PanelOffsetIphoneX::isLiuHai());  // no engine runs: the call fails
    // A failed call is kept as a plain no, so it is not tried again.
    EXPECT_EQ(PanelOffsetIphoneX::mIsLiuHai, 0);
    PanelOffsetIphoneX::mIsLiuHai = -1;
}

}  // namespace
}  // namespace zoka
