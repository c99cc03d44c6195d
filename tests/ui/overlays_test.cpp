// The waiting overlay with its time-out and dot ring, and the loading
// overlay with its bar and backgrounds.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/random_source.h"
#include "engine/texture.h"
#include "engine/ui/stock_tweens.h"
#include "tests/ui/ui_fixture.h"
#include "ui/panel_vq_loading.h"
#include "ui/panel_wait.h"

namespace zoka {
namespace {

using engine::Node;
using engine::ui::AlphaTween;

// ---- The waiting overlay ------------------------------------------------------------------------

class WaitingOverlay : public test::UiFixture {
protected:
    // Builds the mask's template in code: a Content node holding kDots dots, whose tweens report
    // to the panel when they finish. The link is made by method name, so dot 3 calls TweenTo3;
    // renaming those methods would break the ring without a compile error here.
    WaitingOverlay() {
        engine.templates().add("Prefab/UI/PanelWait", [](Node& root) {
            engine::World& w = *root.world();
            PanelWait& panel = root.add<PanelWait>();
            panel.goContent = Ref<Node>(&w.create("Content", &root));
            for (int k = 0; k < PanelWait::kDots; ++k) {
                Node& dot = w.create("Dot" + std::to_string(k), panel.goContent.get());
                auto& tween = dot.add<AlphaTween>();
                tween.duration = 0.25f;
                // The tweens start disabled so that the ring rests until a test plays a dot.
                tween.setEnabled(false);
                tween.addOnFinished(engine::ui::BehaviourCall{Ref<engine::Behaviour>(&panel),
                                                              "TweenTo" + std::to_string(k)});
                panel.dots[static_cast<std::size_t>(k)] = Ref<Node>(&dot);
            }
        });
    }
    // A mask made from the template that Main does not hold.
    PanelWait& loneMask() {
        // The mask takes PanelWait::fTimeout when it wakes, so a test has to set that before
        // calling this.
        Node& go = world().instantiate(*engine.templates().get("Prefab/UI/PanelWait"));
        return *go.attachment<PanelWait>();
    }
};

TEST_F(WaitingOverlay, TheTimeOutRunsOnUnscaledTimeAndClosesTheConnection) {
    engine.clock().setTimeScale(0.0);
    Main::ShowWaiting(2.0f, true);
    Ref<Node> mask = Main::goWaitting;
    ASSERT_NE(mask, nullptr);
    // Nineteen frames of 0.1 make 1.9, just short of the limit of 2; the single frame after the
    // checks runs it out. Game time stands still throughout, so the count must come from unscaled
    // time.
    engine.runFrames(19, 0.1);
    EXPECT_EQ(client().closes, 0);
    EXPECT_FALSE(Main::isConnectionLost);
    frame();
    EXPECT_EQ(client().closes, 1);
    EXPECT_TRUE(Main::isConnectionLost);
    EXPECT_EQ(Main::goWaitting, nullptr);
    EXPECT_FALSE(mask->alive());
}

TEST_F(WaitingOverlay, TheTimeOutFiresOnce) {
    PanelWait::fTimeout = 0.5f;
    PanelWait& mask = loneMask();
    Ref<Node> go(mask.node());
    engine.runFrames(6, 0.1);
    EXPECT_EQ(client().closes, 1);
    // Cleared so that a second time-out would show up again, in this flag as well as in the count
    // of closes.
    Main::isConnectionLost = false;
    // Main does not hold this mask, so it stays; its time-out is spent.
    engine.runFrames(20, 0.1);
    EXPECT_TRUE(go->alive());
    EXPECT_EQ(client().closes, 1);
    EXPECT_FALSE(Main::isConnectionLost);
}

TEST_F(WaitingOverlay, ATimeOutOfZeroOrLessNeverRunsOut) {
    for (const float timeout : {0.0f, -1.0f}) {
        PanelWait::fTimeout = timeout;
        PanelWait& mask = loneMask();
        // Zero and negative values are both turned into kNever on waking, so the 100 seconds run
        // below close nothing.
        EXPECT_EQ(mask.mTimeout, PanelWait::kNever);
    }
    engine.runFrames(100, 1.0);
    EXPECT_EQ(client().closes, 0);
    // Main's mask takes its time-out when it wakes.
    Main::ShowWaiting(3.0f, false);
    EXPECT_EQ(Main::goWaitting->attachment<PanelWait>()->mTimeout, 3.0f);
    EXPECT_FALSE(Main::goWaitting->findChild("Content")->activeOwn());
}

TEST_F(WaitingOverlay, TheDotsPassTheRingOn) {
    // Keeps the time-out out of this test, which is about the dots alone.
    PanelWait::fTimeout = 0.0f;
    PanelWait& mask = loneMask();
    const auto dot = [&](int k) { return mask.tween(k); };
    dot(0)->playForward();
    // Three frames of 0.1 outlast the tween's 0.25, so dot 0 finishes and its call reaches
    // TweenTo0.
    engine.runFrames(3, 0.1);
    // Dot 0 ended: hidden and rewound; dot 1 plays; dot 3 shows.
    EXPECT_FALSE(dot(0)->node()->activeOwn());
    EXPECT_EQ(dot(0)->factor(), 0.0f);
    EXPECT_TRUE(dot(1)->enabled());
    EXPECT_TRUE(dot(3)->node()->activeOwn());
    dot(3)->node()->setActive(false);
    // Calls the last dot's handler directly to check the wrap-around. The handler plays the next
    // dot and shows the third one on; from 7 of 8 these are dots 0 and 2.
    mask.TweenTo7(Var(Ref<engine::ui::Tween>(dot(7))));
    EXPECT_TRUE(dot(0)->enabled());
    EXPECT_TRUE(dot(2)->node()->activeOwn());
    EXPECT_FALSE(dot(7)->node()->activeOwn());
}

// ---- The loading overlay ------------------------------------------------------------------------

std::vector<std::string>& picturesShown() {
    // A static list, so the picture loader set by the fixture can reach it without capturing
    // anything. It outlives a test, which is why the fixture's constructor clears it.
    static std::vector<std::string> shown;
    return shown;
}

class LoadingOverlay : public test::UiFixture {
protected:
    LoadingOverlay() {
        engine.templates().add("Prefab/UI/PanelVQLoading", [](Node& root) {
            engine::World& w = *root.world();
            PanelVQLoading& panel = root.add<PanelVQLoading>();
            panel.texBg = Ref<engine::ui::TextureWidget>(
                &w.create("Bg", &root).add<engine::ui::TextureWidget>());
            panel.processBarFront = Ref<engine::ui::BasicSprite>(
                &w.create("Bar", &root).add<engine::ui::SpriteWidget>());
        });
        picturesShown().clear();
        // Records the path instead of loading a picture, so tests can check which background was
        // chosen without image files. The destructor puts the real loader back.
        PanelVQLoading::loadPicture = [](engine::ui::TextureWidget&, std::string_view path,
                                         std::string_view file) {
            picturesShown().push_back(std::string(path) + "/" + std::string(file));
        };
        reset();
    }
    ~LoadingOverlay() override {
        // The overlay's state is static and would leak into later tests. This runs before
        // UiFixture's own destructor, so the reference to the overlay is dropped while the
        // fixture's engine still exists.
        reset();
        PanelVQLoading::loadPicture = &PanelVQLoading::loadContentPicture;
    }
    static void reset() {
        PanelVQLoading::mSelfInstance = nullptr;
        PanelVQLoading::loadingStep = PanelVQLoading::loadingStepLimit = 0.0f;
        PanelVQLoading::speed = 1.0f;
        // No background has the index -1, so the first draw has no previous picture to avoid.
        PanelVQLoading::lastRandomIndex = -1;
    }
    static float bar() { return PanelVQLoading::mSelfInstance->processBarFront->fillAmount(); }
};

TEST_F(LoadingOverlay, TheBarEasesTowardsItsLimitAndHidesAtTheEnd) {
    PanelVQLoading::ShowLoading();
    ASSERT_NE(PanelVQLoading::mSelfInstance, nullptr);
    const Node& go = *PanelVQLoading::mSelfInstance->node();
    EXPECT_EQ(go.localPosition(), (engine::Float3{0.0f, 0.0f, -1.1f}));
    EXPECT_EQ(go.parent(), nullptr);
    PanelVQLoading::setLoadingStepIn(1.0f);
    // Each frame of 0.02 closes 2% of the gap to the limit, leaving 0.98^n of it after n frames.
    // After 227 frames that is about 0.0102 and the overlay still shows; after 228 it is about
    // 0.00999 and the overlay hides, so it goes once less than a hundredth is left.
    for (int n = 1; n <= 227; ++n) {
        frame(0.02);
        ASSERT_TRUE(PanelVQLoading::activeSelf()) << n;
        ASSERT_NEAR(PanelVQLoading::loadingStep, 1.0 - std::pow(0.98, n), 1e-4) << n;
        ASSERT_EQ(bar(), PanelVQLoading::loadingStep);
    }
    frame(0.02);
    EXPECT_FALSE(PanelVQLoading::activeSelf());
    // Hiding also puts the step, the limit and the bar back to 0.
    EXPECT_EQ(PanelVQLoading::loadingStep, 0.0f);
    EXPECT_EQ(PanelVQLoading::loadingStepLimit, 0.0f);
    EXPECT_EQ(bar(), 0.0f);
}

TEST_F(LoadingOverlay, LongFramesCountAsFiftyMillisecondsAndSpeedScales) {
    PanelVQLoading::ShowLoading();
    PanelVQLoading::setLoadingStepIn(0.5f);
    frame(1.0);
    // The one-second frame counts as 0.05, so the bar covers 5% of the way to 0.5 and stands at
    // 0.025.
    EXPECT_FLOAT_EQ(PanelVQLoading::loadingStep, 0.5f * 0.05f);
    // 100 times 0.05 would be a factor of 5, which without a cap would carry the bar far beyond
    // its limit.
    PanelVQLoading::speed = 100.0f;
    frame(1.0);
    // The factor is held at 1: the bar lands on its limit.
    EXPECT_FLOAT_EQ(PanelVQLoading::loadingStep, 0.5f);
    EXPECT_EQ(PanelVQLoading::strPercent(), u"0.50/0.50");
    // Reaching a limit below 1 does not hide the overlay; it waits there for the limit to be
    // raised.
    EXPECT_TRUE(PanelVQLoading::activeSelf());
    // Past its limit the overlay hides.
    PanelVQLoading::loadingStepLimit = 0.2f;
    frame();
    EXPECT_FALSE(PanelVQLoading::activeSelf());
}

TEST_F(LoadingOverlay, TheLimitIsCappedAtOne) {
    PanelVQLoading::setLoadingStepIn(0.5f);
    PanelVQLoading::setLoadingStepIn(0.5f);
    PanelVQLoading::setLoadingStepIn(0.3f);
    // The calls add up: 0.5, 0.5 and 0.3 would make 1.3. They work before an overlay exists
    // because the limit is static.
    EXPECT_EQ(PanelVQLoading::loadingStepLimit, 1.0f);
    // Each show starts again from 0, on the one overlay.
    PanelVQLoading::ShowLoading();
    EXPECT_EQ(PanelVQLoading::loadingStepLimit, 0.0f);
    const PanelVQLoading* first = PanelVQLoading::mSelfInstance.get();
    PanelVQLoading::HideLoading();
    PanelVQLoading::ShowLoading();
    EXPECT_EQ(PanelVQLoading::mSelfInstance.get(), first);
    EXPECT_TRUE(PanelVQLoading::activeSelf());
}

TEST_F(LoadingOverlay, TheBackgroundNeverRepeatsTwiceInARow) {
    PanelVQLoading::ForceChangeBg();
    // With no overlay yet, a forced change draws nothing.
    EXPECT_TRUE(picturesShown().empty());
    // A fixed seed makes the draws the same on every run, so the check below that all five
    // pictures turn up cannot fail by chance.
    engine::randomSource().initState(12345);
    PanelVQLoading::ShowLoading();
    // Forced changes and hides (each hide draws one) in turn.
    for (int i = 0; i < 100; ++i) {
        PanelVQLoading::ForceChangeBg();
        PanelVQLoading::HideLoading();
        PanelVQLoading::ShowLoading();
    }
    // Each of the 100 rounds draws twice, once for the forced change and once for the hide.
    // Showing draws nothing, neither in the rounds nor in the first call.
    ASSERT_EQ(picturesShown().size(), 200u);
    for (std::size_t i = 1; i < picturesShown().size(); ++i)
        EXPECT_NE(picturesShown()[i], picturesShown()[i - 1]) << i;
    const std::set<std::string> seen(picturesShown().begin(), picturesShown().end());
    EXPECT_EQ(seen, (std::set<std::string>{"Login/LoginBg0.jpg", "Login/LoginBg1.jpg",
                                           "Login/LoginBg2.jpg", "Login/LoginBg3.jpg",
                                           "Login/LoginBg4.jpg"}));
}

TEST_F(LoadingOverlay, TheBackgroundIsTheContentsPictureOnItsTextureWidget) {
    // A real JPEG of 2 by 2 pixels, because this test goes through the true loader and has to end
    // with a decoded texture.
    const std::vector<std::uint8_t> jpeg =
        engine::Texture2(2, 2, engine::TextureFormat::RGB24).encodeToJpeg(90);
    for (int i = 0; i < PanelVQLoading::kBackgrounds; ++i)
        writeResource("Image/Login/LoginBg" + std::to_string(i) + ".jpg",
                      std::string(jpeg.begin(), jpeg.end()));
    // Replaces the fixture's recorder and so has to come before the change of background below.
    PanelVQLoading::loadPicture = &PanelVQLoading::loadContentPicture;
    PanelVQLoading::ShowLoading();
    PanelVQLoading::ForceChangeBg();
    // The draw is random, so the expected name is built from the index that was drawn. The
    // texture's name carries no folder or extension.
    const std::string shown = "LoginBg" + std::to_string(PanelVQLoading::lastRandomIndex);
    const engine::ui::TextureWidget& bg = *PanelVQLoading::mSelfInstance->texBg;
    // The picture may arrive some frames after the request, so the loop waits up to 20 frames and
    // stops as soon as a texture is there. If none comes, the assertion below ends the test.
    for (int i = 0; i < 20 && !bg.mainTexture(); ++i) engine.runFrames(1, 0.02);
    const Ref<engine::Texture2> texture = refCast<engine::Texture2>(bg.mainTexture());
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->name(), shown);
}

}  // namespace
}  // namespace zoka
