// The game's tweens: fill amounts (with a factor beyond the end), numbers in
// binary32, a skeleton's dissolve value, numbers on digit sprites, the
// starters with a duration of 0, and tweens without their widget.

#include "assets/game_tweens.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/utf.h"
#include "engine/effects.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/ui/layout.h"

namespace zoka {
namespace {

using engine::Node;
using engine::ui::Label;
using engine::ui::SpriteWidget;

// Hands factors to the update as an easing beyond 0..1 would.
struct OvershootingFill : TweenFillAmount {
    using TweenFillAmount::onUpdate;
};

// The engine is declared ahead of the node because members are built in order, and the node
// reference is taken from that engine's world.
struct GameTweens : ::testing::Test {
    engine::Engine engine;
    engine::Node& node = engine.world().create("T");
};

TEST(TweenNumberAt, CeilingOfTheBlendInBinary32) {
    struct Case {
        std::int32_t from, to;
        float factor;
        std::int32_t shown;
    } cases[] = {
        {0, 100, 0.0f, 0},
        {0, 100, 0.001f, 1},
        {0, 100, 1.0f, 100},
        {0, 100, 0.5f, 50},
        {100, 0, 0.25f, 75},
        {-10, 10, 0.5f, 0},
        {-10, 0, 0.05f, -9},
        // 1000 x 0.1f is 100.0000015 in double, 100 in float.
        {0, 1000, 0.1f, 100},
        {0, 2147483647, 1.0f, 2147483647},
        {0, -2147483647 - 1, 1.0f, -2147483647 - 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TweenNumber::numberAt(c.from, c.to, c.factor), c.shown)
            << c.from << " -> " << c.to << " at " << c.factor;
}

// The angle starts at the top and runs clockwise: x follows the sine, y and z the cosine, with 100
// for x and y and 10 for z. 90 degrees gives (100, 0, 0) and 180 gives (0, -100, -10).
TEST_F(GameTweens, CircleFromTheRightToTheBottom) {
    node.setLocalPosition({7, 7, 7});
    TweenCirclePosition& t = TweenCirclePosition::begin(node, 1.0f, 90.0f, 180.0f);
    // The sine and cosine of these angles do not come out as exact zeros in binary32, so positions
    // are compared with a tolerance.
    const auto near = [](const engine::Float3& p, float x, float y, float z) {
        return std::abs(p.x - x) < 1e-4f && std::abs(p.y - y) < 1e-4f && std::abs(p.z - z) < 1e-4f;
    };
    // The starter has already moved the node from (7, 7, 7) to the start of the arc, before any
    // sample.
    EXPECT_TRUE(near(node.localPosition(), 100, 0, 0));
    t.sample(1.0f, true);
    EXPECT_TRUE(near(node.localPosition(), 0, -100, -10));
    // Centre and start angle are read at each sample, so changes after the start count. Angle 0
    // around (1, 2, 3) gives (1, 2 + 100, 3 + 10).
    t.center = {1, 2, 3};
    t.from = 0;
    t.sample(0.0f, false);
    EXPECT_TRUE(near(node.localPosition(), 1, 102, 13));
}

// The starter takes the node's present angles as the start. Halfway from (10, 0, 0) to (30, 90,
// -40) is (20, 45, -20), and factors of 1.5 and -1 stop at the two ends, unlike the fill tween,
// which runs past them.
TEST_F(GameTweens, EulerAnglesFromTheCurrentOnesClamped) {
    // Makes the update callable from the test, so that a factor outside 0..1 reaches it directly.
    struct Turning : TweenEulerAngle {
        using TweenEulerAngle::onUpdate;
    };
    node.add<Turning>();
    node.setLocalEuler({10, 0, 0});
    // The cast holds only because the starter returns the tween already on the node instead of
    // adding a second one; the subclass must therefore be added first.
    auto& t = static_cast<Turning&>(TweenEulerAngle::begin(node, 1.0f, {30, 90, -40}));
    t.onUpdate(0.5f, false);
    EXPECT_EQ(node.localEuler(), (engine::Float3{20, 45, -20}));
    t.onUpdate(1.5f, false);
    EXPECT_EQ(node.localEuler(), (engine::Float3{30, 90, -40}));
    t.onUpdate(-1.0f, false);
    EXPECT_EQ(node.localEuler(), (engine::Float3{10, 0, 0}));
}

// The default prefix is "+" and the count starts at 0. The suffix is set after the starter has run
// and still appears, as the text is put together anew at each sample.
TEST_F(GameTweens, NumberShowsPrefixNumberSuffix) {
    Label& label = node.add<Label>();
    TweenNumber& t = TweenNumber::begin(node, 1.0f, 100);
    t.suffix = u"!";
    t.sample(0.0f, false);
    EXPECT_EQ(utf16ToUtf8(label.text()), "+0!");
    t.sample(0.001f, false);
    EXPECT_EQ(utf16ToUtf8(label.text()), "+1!");
    EXPECT_EQ(utf16ToUtf8(t.labelText()), "+1!");
    // A sample that is not marked as finished leaves the tween running.
    EXPECT_TRUE(t.enabled());
}

// The start value comes from the sprite, here 0.5, and the blend is passed on without limits: at
// 1.25 it is 0.5 + 0.5 x 1.25 = 1.125, at -0.5 it is 0.25.
TEST_F(GameTweens, FillRunsFromTheSpritesAmountUnclamped) {
    SpriteWidget& sprite = node.add<SpriteWidget>();
    sprite.setFillAmount(0.5f);
    node.add<OvershootingFill>();
    auto& t = static_cast<OvershootingFill&>(TweenFillAmount::begin(node, 1.0f, 1.0f));
    EXPECT_EQ(t.from, 0.5f);
    for (const auto& [factor, fill] :
         {std::pair{0.0f, 0.5f}, {0.5f, 0.75f}, {1.25f, 1.125f}, {-0.5f, 0.25f}}) {
        t.onUpdate(factor, false);
        EXPECT_FLOAT_EQ(sprite.fillAmount(), fill) << factor;
    }
    // A new end counts from the next update: 0.5 + (-1 - 0.5) x 1.5 = -1.75.
    t.to = -1.0f;
    t.onUpdate(1.5f, false);
    EXPECT_FLOAT_EQ(sprite.fillAmount(), -1.75f);
}

// With a duration of zero or less the starter itself writes the end value and disables the tween.
// No frame runs here, so nothing else could have written it.
TEST_F(GameTweens, StartersWithoutDurationLandOnTheEndDisabled) {
    SpriteWidget& sprite = node.add<SpriteWidget>();
    Label& label = node.add<Label>();
    TweenFillAmount& fill = TweenFillAmount::begin(node, 0.0f, 0.25f);
    TweenNumber& number = TweenNumber::begin(node, -1.0f, 42);
    EXPECT_FLOAT_EQ(sprite.fillAmount(), 0.25f);
    EXPECT_EQ(utf16ToUtf8(label.text()), "+42");
    EXPECT_FALSE(fill.enabled());
    EXPECT_FALSE(number.enabled());
}

TEST_F(GameTweens, PlayingCountsOverFrames) {
    Label& label = node.add<Label>();
    TweenNumber::begin(node, 1.0f, 10);
    // 30 frames of 0.1 make 3 seconds for a tween of 1 second, so the frames after its end must
    // leave the number at 10.
    engine.runFrames(30, 0.1f);
    EXPECT_EQ(utf16ToUtf8(label.text()), "+10");
}

// The missing widget is reported once by each tween. The fill tween is never sampled here, so its
// error already comes from the starter, and the second sample of the number tween adds no entry.
TEST_F(GameTweens, WithoutTheirWidgetTheyLogAndDisable) {
    engine::CaptureLogSink log;
    engine::ScopedLogSink scoped(log);
    TweenFillAmount& fill = TweenFillAmount::begin(node, 1.0f, 0.0f);
    TweenNumber& number = TweenNumber::begin(node, 1.0f, 5);
    number.sample(1.0f, false);
    number.sample(0.5f, false);
    const auto entries = log.entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].severity, engine::LogSeverity::Error);
    EXPECT_EQ(entries[0].text, "TweenFillAmount needs an UISprite to work with");
    EXPECT_EQ(entries[1].text, "TweenNumber needs an UILabel to work with");
    EXPECT_FALSE(fill.enabled());
    EXPECT_FALSE(number.enabled());
    // Added later, the widget is not looked up again.
    node.add<Label>();
    // The failed search is remembered: even with a label now on the node, a sample neither finds
    // it nor fails on the null label.
    number.sample(1.0f, false);
    EXPECT_EQ(number.labelSource(), nullptr);
}

// The originals are sampled first, so they already hold their widgets when the node is copied. A
// copy that kept those references would write to the original's sprite and label; instead the
// original stays at 0 and "+5" while the copy shows 1 and "+0".
TEST_F(GameTweens, ACopyDrivesItsOwnWidgets) {
    SpriteWidget& sprite = node.add<SpriteWidget>();
    Label& label = node.add<Label>();
    TweenFillAmount::begin(node, 1.0f, 0.0f).sample(1.0f, false);
    TweenNumber::begin(node, 1.0f, 5).sample(1.0f, false);
    Node& copy = engine.world().instantiate(node);
    copy.attachment<TweenFillAmount>()->sample(0.0f, false);
    copy.attachment<TweenNumber>()->sample(0.0f, false);
    EXPECT_EQ(sprite.fillAmount(), 0.0f);
    EXPECT_EQ(utf16ToUtf8(label.text()), "+5");
    EXPECT_EQ(copy.attachment<SpriteWidget>()->fillAmount(), 1.0f);
    EXPECT_EQ(utf16ToUtf8(copy.attachment<Label>()->text()), "+0");
}

// ---- The dissolve of a skeleton's material ----

struct DissolveTween : GameTweens {
    // The skeleton sits two levels below the node that carries the tween, so the search has to go
    // deeper than the direct children. The dissolve shader is defined here so that the tween can
    // switch the material to it by name.
    DissolveTween() {
        engine::Shader::define(TweenMaterialDissolve::kDissolveShader);
        material = make<engine::Material>(engine::Shader::define("Test/Skeleton"));
        // 0.5 differs from the 3 that an unresolved tween reports, so a test can tell a value read
        // from the material from the default.
        material->setFloat(TweenMaterialDissolve::kLightPower, 0.5f);
        Node& skel = engine.world().create("skel", &engine.world().create("body", &node));
        skel.add<engine::skeletal::SkeletonPlayer>();
        skel.add<engine::MeshDrawable>().setSharedMaterial(material);
        // Another renderer of the same material.
        engine.world().create("twin").add<engine::MeshDrawable>().setSharedMaterial(material);
    }
    // Reads the shared material itself. Had the tween written to a private copy for its renderer,
    // this would stay at 0.5.
    float lightPower() const { return material->getFloat(TweenMaterialDissolve::kLightPower); }
    Ref<engine::Material> material;
};

// Opens the update to the tests, to pass factors beyond 0..1 and see them held at the ends.
struct ClampedDissolve : TweenMaterialDissolve {
    using TweenMaterialDissolve::onUpdate;
};

// The tween starts from the default of 3, not from the 0.5 in the material, because the starter
// only reads. After the first write, value() gives what the material holds.
TEST_F(DissolveTween, ReadsGiveThreeUntilTheFirstWriteFindsTheMaterial) {
    auto& t = static_cast<ClampedDissolve&>(node.add<ClampedDissolve>());
    EXPECT_EQ(t.value(), 3.0f);  // reading does not look the material up
    TweenMaterialDissolve::begin(node, 1.0f, 0.0f, 0.25f);
    EXPECT_EQ(t.from, 3.0f);
    EXPECT_EQ(t.to, 0.0f);
    EXPECT_EQ(t.delay, 0.25f);
    // The first write finds the skeleton's material, switches it from "Test/Skeleton" to the
    // dissolve shader and sets 3 + (0 - 3) x 0.5 = 1.5.
    t.onUpdate(0.5f, false);
    EXPECT_EQ(lightPower(), 1.5f);
    EXPECT_EQ(t.value(), 1.5f);
    EXPECT_EQ(material->shader()->name(), TweenMaterialDissolve::kDissolveShader);
    // Factors are held to 0..1 here: 2 gives the end 0, -1 gives the start 3, and 0.25 gives 2.25,
    // the value that both setters below copy.
    for (const auto& [factor, power] : {std::pair{2.0f, 0.0f}, {-1.0f, 3.0f}, {0.25f, 2.25f}}) {
        t.onUpdate(factor, false);
        EXPECT_EQ(lightPower(), power) << factor;
    }
    t.to = 1.0f;
    t.setEndToCurrentValue();
    EXPECT_EQ(t.to, 2.25f);
    t.from = 0.0f;
    t.setStartToCurrentValue();
    EXPECT_EQ(t.from, 2.25f);
}

// Without a skeleton below the node a write has no material to go to and changes nothing, yet the
// starter still ends disabled. The material under the other node keeps its 0.5.
TEST_F(DissolveTween, WithoutASkeletonWritesDoNothing) {
    Node& bare = engine.world().create("bare");
    TweenMaterialDissolve& t = TweenMaterialDissolve::begin(bare, 0.0f, 1.0f, 0.0f);
    EXPECT_FALSE(t.enabled());
    EXPECT_EQ(t.value(), 3.0f);
    EXPECT_EQ(lightPower(), 0.5f);
    // A starter without duration lands on the end.
    TweenMaterialDissolve::begin(node, 0.0f, 1.0f, 0.0f);
    EXPECT_EQ(lightPower(), 1.0f);
}

// ---- Numbers on digit sprites ----

struct DigitSprites : GameTweens {
    // Each digit picture has its own width, 10 for "num0" up to 19 for "num9", and the minus sign
    // is 5 wide. A sprite's width therefore proves which picture it was sized to.
    DigitSprites() {
        auto atlas = make<engine::ui::Atlas>();
        for (char16_t d = u'0'; d <= u'9'; ++d)
            atlas->add(std::u16string(u"num") + d, {10 + (d - u'0'), 20});
        atlas->add(u"num-", {5, 20});
        grid = &node.add<engine::ui::WidgetGrid>();
        grid->cellWidth = 30;
        for (int i = 0; i < 3; ++i) {
            Node& digit = engine.world().create("d" + std::to_string(i), &node);
            SpriteWidget& s = digit.add<SpriteWidget>();
            s.setAtlas(atlas);
            sprites.push_back(&s);
        }
        sprites[2]->node()->setActive(false);  // inactive ones count too
    }
    // Lists the names on active sprites only, in the order they were created. A hidden sprite may
    // still carry the name of an earlier digit, which must not count as shown.
    std::string shown() const {
        std::string out;
        for (SpriteWidget* s : sprites)
            if (s->node()->activeOwn()) out += utf16ToUtf8(s->spriteName()) + " ";
        return out;
    }
    engine::ui::WidgetGrid* grid = nullptr;
    std::vector<SpriteWidget*> sprites;
};

// Each character of the number takes one sprite from the left and the sprites left over are
// hidden. 50 uses two of the three, and 1234 loses its last digit because there is no fourth.
TEST_F(DigitSprites, TheFirstDigitsShowOnTheFirstSprites) {
    TweenNumberSprite& t = TweenNumberSprite::begin(node, 1.0f, 100);
    t.sample(0.0f, false);  // 0 is the number it starts with: nothing shows
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(t.spriteSource().size(), 3u);
    t.sample(0.5f, false);
    EXPECT_EQ(shown(), "num5 num0 ");
    EXPECT_EQ(t.currentNumber(), 50);
    // "num5" is 10 + 5 wide.
    EXPECT_EQ(sprites[0]->width(), 15);  // pixel-perfect
    // The grid is laid out again after sprites are shown or hidden, so the second digit stands one
    // cell of 30 to the right.
    EXPECT_EQ(sprites[1]->node()->localPosition().x, 30.0f);
    t.setCurrentNumber(1234);
    EXPECT_EQ(shown(), "num1 num2 num3 ");
    EXPECT_EQ(sprites[2]->node()->localPosition().x, 60.0f);
    // The minus sign is a character like the digits and uses up a sprite of its own.
    t.setCurrentNumber(-7);
    EXPECT_EQ(shown(), "num- num7 ");
    EXPECT_EQ(sprites[0]->width(), 5);
    // The prefix is the first part of the picture name. The atlas has no "big8", but the sprite
    // takes the name all the same.
    t.prefix = u"big";
    t.setCurrentNumber(8);
    EXPECT_EQ(shown(), "big8 ");
}

// A sprite alone is not enough. The tween logs one error, disables itself, keeps its sprite list
// empty and its number at 0, and leaves the node active.
TEST_F(DigitSprites, WithoutAGridItLogsAndDisables) {
    engine::CaptureLogSink log;
    engine::ScopedLogSink scoped(log);
    Node& loose = engine.world().create("loose");
    loose.add<SpriteWidget>();
    TweenNumberSprite& t = TweenNumberSprite::begin(loose, 1.0f, 9);
    t.sample(1.0f, false);
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].text, "TweenNumberSprite needs an UISprite and UIGrid to work with");
    EXPECT_FALSE(t.enabled());
    EXPECT_TRUE(t.spriteSource().empty());
    EXPECT_EQ(t.currentNumber(), 0);
    EXPECT_TRUE(loose.activeOwn());
}

}  // namespace
}  // namespace zoka
