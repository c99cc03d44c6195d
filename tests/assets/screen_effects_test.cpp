// Screen effects: the blur weights (with the unnormalised edges), scaling
// and screen capture, the blurred fade-in, particle clipping to a panel,
// clips on real time, time-scale sequences on real time, the parabola.

#include "assets/screen_effects.h"

#include <gtest/gtest.h>

#include "assets/presentation_messages.h"
#include "core/exception.h"
#include "engine/effects.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/screen.h"
#include "engine/screen_capture.h"
#include "engine/ui/stock_tweens.h"
#include "engine/ui/widget.h"
#include "engine/world.h"

namespace zoka {
namespace {

using engine::Color;
using engine::Node;
using engine::Texture2;

// One step of an 8-bit colour channel, about 0.0039. The blur checks allow this much for colours
// rounded to bytes.
constexpr float kByte = 1.0f / 255.0f;

// 0.3276 is 0.18 + 0.18 x 0.82, where 0.82 is the sum of the eight neighbour weights checked in
// the next test. With no neighbours their share falls on the centre colour already weighted by
// 0.18, so a lone white pixel comes out darker, alpha included.
TEST(GaussianBlurTexture, OnePixelKeepsPoint3276OfItsColour) {
    Texture2 one(1, 1);
    one.setPixel(0, 0, Color(1, 1, 1, 1));
    Ref<Texture2> blurred = GaussianBlur::BlurTexture(one);
    const Color c = blurred->pixel(0, 0);
    EXPECT_NEAR(c.r, 0.3276f, kByte);
    EXPECT_NEAR(c.a, 0.3276f, kByte);
    EXPECT_EQ(blurred->format(), engine::TextureFormat::ARGB32);
}

TEST(GaussianBlurTexture, EachNeighbourHasItsWeight) {
    // One lit pixel in the middle of a 3 x 3 texture (row 0 at the bottom):
    // a pixel takes the lit one's weight as seen from it, so the pixel below
    // the light (whose (x, y + 1) it is) gets 0.12, the one below right of
    // it (whose (x - 1, y + 1) it is) 0.09, the one above right 0.05.
    Texture2 t(3, 3, engine::TextureFormat::RGB24);
    // The other pixels are black, so each red value read back is a single weight and not a sum.
    t.setPixel(1, 1, Color(1, 0, 0));
    Ref<Texture2> b = GaussianBlur::BlurTexture(t);
    // The nine weights add up to 1: 0.18 + 2 x (0.15 + 0.12 + 0.09 + 0.05). A pixel with all its
    // neighbours therefore keeps its brightness in an evenly coloured picture; only edges lose
    // some.
    struct Case {
        std::int32_t x, y;
        float red;
    } cases[] = {
        {1, 1, 0.18f}, {0, 1, 0.15f}, {2, 1, 0.15f}, {1, 0, 0.12f}, {1, 2, 0.12f},
        {2, 0, 0.09f}, {0, 0, 0.09f}, {2, 2, 0.05f}, {0, 2, 0.05f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(b->pixel(c.x, c.y).r, c.red, kByte) << c.x << "," << c.y;
    EXPECT_EQ(b->pixel(0, 0).a, 1.0f);  // RGB24 keeps its alpha
}

TEST(GaussianBlurTexture, ScalingTakesEveryNthPixel) {
    Texture2 t(5, 4);
    // Each pixel gets its own colour, so an equal colour after scaling proves which source pixel
    // was taken.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) t.setPixel(x, y, Color(x * 0.2f, y * 0.2f, 0, 1));
    Ref<Texture2> s = GaussianBlur::ScaleTexture(t, 2);
    // 5 / 2 and 4 / 2 in whole numbers: the fifth column has no place in the result. Pixel (x, y)
    // of the result is (2x, 2y) of the source.
    ASSERT_EQ(s->width(), 2);
    ASSERT_EQ(s->height(), 2);
    EXPECT_EQ(s->pixel(1, 1), t.pixel(2, 2));
    EXPECT_EQ(s->pixel(1, 0), t.pixel(2, 0));
    EXPECT_EQ(GaussianBlur::ScaleTexture(t, 1)->pixels(), t.pixels());
    // The step divides the size, so 0 has to be refused before any arithmetic.
    EXPECT_THROW(GaussianBlur::ScaleTexture(t, 0), HostError);
}

class ScreenEffects : public ::testing::Test {
protected:
    // The screen size and the captured frame are reached through free functions and not through
    // the fixture's engine, so they are put back here for the tests that follow.
    ~ScreenEffects() override {
        engine::screen().setSize(1280, 720);
        engine::screenFrame().clear();
    }
    // The game's logger puts " at " and the time after the text.
    bool logged(engine::LogSeverity severity, std::string_view text) const {
        for (const auto& e : log.entries())
            if (e.severity == severity && e.text.starts_with(std::string(text) + " at "))
                return true;
        return false;
    }

    // Members are built in this order and destroyed in reverse: the sink exists before the guard
    // installs it, and the engine goes first, so what it logs while closing down still has a sink.
    engine::CaptureLogSink log;
    engine::ScopedLogSink guard{log};
    engine::Engine engine;
    engine::World& world = engine.world();
};

TEST_F(ScreenEffects, TheFadeInShowsTheScreenThroughTheBlur) {
    engine::screen().setSize(4, 2);
    // Four bytes a pixel, all 200, so any pixel of the captured picture must read 200 / 255.
    std::vector<std::uint8_t> frame(4 * 2 * 4, 200);
    engine::screenFrame().set(4, 2, frame);
    Node& popup = world.create("popup");
    // The Ref keeps the object itself reachable after its destruction, so that alive() can still
    // be asked below.
    const Ref<engine::ui::TextureWidget> old(&popup.add<engine::ui::TextureWidget>());
    popup.add<engine::ui::AlphaTween>();
    popup.add<GaussianBlur>();
    engine.runFrames(1, 0.02);
    EXPECT_FALSE(old->alive());
    auto* widget = popup.attachment<engine::ui::TextureWidget>();
    ASSERT_NE(widget, nullptr);
    // 720 plus 1, although the screen here is 2 pixels high: the widget takes the aspect of the
    // screen and not its pixel size.
    EXPECT_EQ(widget->height(), 721);
    EXPECT_EQ(widget->width(), 1441);  // 4 / 2 x 720, plus 1
    EXPECT_EQ(widget->alpha(), 0.0f);
    EXPECT_TRUE(widget->autoResizeBoxCollider());
    auto* material = dynamic_cast<engine::Material*>(widget->material().get());
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->shader()->name(), GaussianBlur::kBlurShader);
    auto* shot = dynamic_cast<Texture2*>(material->mainTexture().get());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->width(), 4);
    EXPECT_EQ(shot->format(), engine::TextureFormat::RGB24);
    EXPECT_NEAR(shot->pixel(3, 1).r, 200.0f / 255.0f, 1e-6);
    // The popup's earlier tween is gone at the end of this frame, and the new one comes a frame
    // later. A tween found after the next frame is therefore the blur's own.
    EXPECT_EQ(popup.attachment<engine::ui::AlphaTween>(), nullptr);

    engine.runFrames(1, 0.02);  // the tween starts
    auto* fade = popup.attachment<engine::ui::AlphaTween>();
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->method, engine::ui::Tween::Method::EaseOut);
    // 0.8 s is enough for the fade to end. It then holds alpha 1 and switches itself off.
    engine.runFrames(40, 0.02);
    EXPECT_EQ(widget->alpha(), 1.0f);
    EXPECT_FALSE(fade->enabled());
}

TEST_F(ScreenEffects, ParticlesBelowASoftClipPanelGetItsAreaTwiceASecond) {
    Node& panelNode = world.create("list");
    panelNode.setLocalPosition({10, 20, 0});
    panelNode.setLocalScale({2, 2, 1});
    auto& panel = panelNode.add<engine::ui::Panel>();
    panel.clipping = engine::ui::Panel::Clipping::SoftClip;
    // Centre (0, 0) and size 100 x 50 in the panel's own units. Scale 2 makes the half sizes 100
    // and 50, and the position moves the centre to (10, 20): x runs from -90 to 110 and y from -30
    // to 70, in the order least x, least y, greatest x, greatest y.
    panel.baseClipRegion = {0, 0, 100, 50};
    Node& fx = world.create("fx", &panelNode);
    fx.add<engine::ParticleEmitter>();
    auto shared = make<engine::Material>(engine::Shader::define("Test/Particle"));
    auto& renderer = fx.add<engine::ParticleDrawable>();
    renderer.setSharedMaterial(shared);
    // A scrolling mesh one level deeper, with the same shared material, must get the area as well
    // as the particles.
    Node& uv = world.create("uv", &fx);
    uv.add<engine::UvScroll>();
    uv.add<engine::MeshDrawable>().setSharedMaterial(shared);
    auto& clip = panelNode.add<ClipPanelTest>();
    engine.runFrames(1, 0.125);

    const engine::Vector4 area = clip.CalcClipArea();
    EXPECT_EQ(area, engine::Vector4(-90, -30, 110, 70));
    // The area goes into a copy owned by the renderer. Written into the shared material, it would
    // also clip every other user of that material.
    ASSERT_TRUE(renderer.ownsMaterial(0));
    EXPECT_EQ(renderer.sharedMaterial()->getVector("_Area"), area);
    EXPECT_EQ(uv.attachment<engine::MeshDrawable>()->sharedMaterial()->getVector("_Area"), area);
    EXPECT_EQ(shared->getVector("_Area"), engine::Vector4());  // own copies only

    // Moves the area by 5 x scale 2 = 10, so its left edge goes from -90 to -80 at the next
    // refresh.
    panel.clipOffset = {5, 0};
    engine.runFrames(3, 0.125);  // 0.375 s: not again yet
    EXPECT_EQ(renderer.sharedMaterial()->getVector("_Area").x, -90.0f);
    engine.runFrames(1, 0.125);
    EXPECT_EQ(renderer.sharedMaterial()->getVector("_Area").x, -80.0f);
}

TEST_F(ScreenEffects, ClippingWithoutASoftClipPanelIsAnError) {
    // The two errors differ: this node has no panel at all, while the next one has a panel whose
    // clipping was never set to SoftClip.
    world.create("bare").add<ClipPanelTest>();
    Node& plain = world.create("plain");
    plain.add<engine::ui::Panel>();
    plain.add<ClipPanelTest>();
    engine.runFrames(1, 0.1);
    EXPECT_TRUE(logged(engine::LogSeverity::Error,
                       std::string("bare") + std::string(assets::msg::kNoClipPanel)));
    EXPECT_TRUE(logged(engine::LogSeverity::Error,
                       std::string("plain") + std::string(assets::msg::kNoNeedToClip)));
}

TEST_F(ScreenEffects, ARealTimeClipGoesOnAtTimeScaleZero) {
    Node& n = world.create("spin");
    auto& player = n.add<engine::ClipPlayer>();
    player.addClip(make<engine::AnimClip>("turn", 1.0f, engine::ClipWrap::Loop));
    n.add<AnimationIgronTime>();
    // Game time stands still from here, so any progress of the clip must come from real time.
    engine.clock().setTimeScale(0);
    // 0.125 is a power of two, so the sums of frame times are exact and can be compared without a
    // tolerance.
    engine.runFrames(5, 0.125);
    engine::AnimClipState* state = player.state("turn");
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(state->playing());
    // Real time since the start's frame: four frames of 0.125 s.
    EXPECT_DOUBLE_EQ(state->normalizedTime(), 0.5);
    // At 1 s the loop starts again from 0.
    engine.runFrames(5, 0.125);
    // 0.5 + 5 x 0.125 is 1.125: the fourth of these frames reaches 1 and restarts at 0, the fifth
    // adds 0.125.
    EXPECT_DOUBLE_EQ(state->normalizedTime(), 0.125);
    engine.clock().setTimeScale(1);
}

TEST_F(ScreenEffects, WithoutClipsTheRealTimeClipWarns) {
    world.create("still").add<AnimationIgronTime>();
    engine.runFrames(1, 0.1);
    EXPECT_TRUE(logged(engine::LogSeverity::Warning, "still not has Animation"));
}

TEST_F(ScreenEffects, TimeScaleStepsCountOnRealTimeFromTheReset) {
    Node& n = world.create("slow");
    // Waking runs the reset, which reads the lists, so the node stays inactive until they are
    // filled.
    n.setActive(false);
    auto& ctrl = n.add<TimeScaleCtrl>();
    // times and scales go in pairs: 0.2 at 0.5 s, then 1.0 at 1 s, both counted from the reset.
    // The reset itself sets org.
    ctrl.times = {0.5f, 1.0f};
    ctrl.scales = {0.2f, 1.0f};
    ctrl.org = 3.0f;
    ctrl.afterDestroy = 0.5f;
    n.setActive(true);  // wakes: the reset
    EXPECT_EQ(engine.clock().timeScale(), 3.0);
    // At scale 3 these frames are 1.125 s of game time but 0.375 s of real time. Counted in game
    // time, both steps would be due by now.
    engine.runFrames(3, 0.125);
    EXPECT_EQ(engine.clock().timeScale(), 3.0);
    engine.runFrames(1, 0.125);  // 0.5 s of real time
    EXPECT_FLOAT_EQ(static_cast<float>(engine.clock().timeScale()), 0.2f);
    engine.runFrames(3, 0.125);
    EXPECT_FLOAT_EQ(static_cast<float>(engine.clock().timeScale()), 0.2f);
    engine.runFrames(1, 0.125);  // 1 s after the reset, whatever the scale between
    EXPECT_EQ(engine.clock().timeScale(), 1.0);
    // A step is removed once it has been applied.
    EXPECT_TRUE(ctrl.mTimeScales.empty());
    world.destroy(n);
    // The destruction takes effect in a frame, and afterDestroy is then the scale left on the
    // clock.
    engine.runFrames(1, 0.125);
    EXPECT_EQ(engine.clock().timeScale(), 0.5);
    engine.clock().setTimeScale(1);
}

TEST_F(ScreenEffects, OneStepAFrameAndListsOfDifferentLengthsKeepTheSteps) {
    Node& n = world.create("ctrl");
    n.setActive(false);
    auto& ctrl = n.add<TimeScaleCtrl>();
    // Both steps are due at once, yet each frame applies one: 0.5 is seen before 2.0 replaces it.
    ctrl.times = {0.0f, 0.0f};
    ctrl.scales = {0.5f, 2.0f};
    ctrl.resetWhileOnEnable = true;
    n.setActive(true);
    engine.runFrames(1, 0.125);
    EXPECT_EQ(engine.clock().timeScale(), 0.5);
    engine.runFrames(1, 0.125);
    EXPECT_EQ(engine.clock().timeScale(), 2.0);
    // One time against two scales cannot be paired, so the reset logs an error and adds no steps.
    ctrl.times = {1.0f};
    ctrl.Reset();
    EXPECT_TRUE(logged(engine::LogSeverity::Error, assets::msg::kTimeScaleLists));
    EXPECT_TRUE(ctrl.mTimeScales.empty());  // as it was
    ctrl.scales = {0.25f};
    n.setActive(false);
    n.setActive(true);  // resets at every enabling
    // The step is due 1 s after the reset and no frame has run since, so it is still waiting in
    // the list.
    ASSERT_EQ(ctrl.mTimeScales.size(), 1u);
    EXPECT_EQ(ctrl.mTimeScales[0].fScale, 0.25f);
    engine.clock().setTimeScale(1);
}

TEST_F(ScreenEffects, TheParabolaReaches51AfterOneSecondAndStays) {
    Node& n = world.create("stone");
    n.setLocalPosition({1, 2, 3});
    n.add<ParabolaScript>();
    engine.runFrames(4, 0.125);
    // Both heights fit 100 t - 49 t²: at 0.5 s 50 - 12.25 = 37.75, at 1 s 100 - 49 = 51. They are
    // added to the starting y of 2, and x and z stay as they were.
    EXPECT_EQ(n.localPosition(), (engine::Float3{1, 2 + 37.75f, 3}));
    engine.runFrames(4, 0.125);
    EXPECT_EQ(n.localPosition(), (engine::Float3{1, 2 + 51, 3}));
    engine.runFrames(4, 0.125);
    EXPECT_EQ(n.localPosition(), (engine::Float3{1, 2 + 51, 3}));

    // Its own time scale and the game's multiply.
    Node& slow = world.create("slow");
    slow.add<ParabolaScript>().timeScale = 0.5f;
    engine.clock().setTimeScale(0.5);
    // 16 x 0.125 is 2 s of real time; 0.5 x 0.5 leaves 0.5 s of flight, so the height is again
    // 37.75.
    engine.runFrames(16, 0.125);
    EXPECT_EQ(slow.localPosition(), (engine::Float3{0, 37.75f, 0}));
    engine.clock().setTimeScale(1);
}

}  // namespace
}  // namespace zoka
