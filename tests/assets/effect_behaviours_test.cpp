// Dissolving sprites (the picture shown, the progress on the shared material
// toward 1 and back toward 0) and the effect holder (one load at a time,
// dropped on disable when asked, scaled when loaded).

#include "assets/effect_behaviours.h"

#include "assets/presentation_messages.h"
#include "core/utf.h"
#include "tests/assets/asset_fixture.h"

namespace zoka {
namespace {

using engine::Node;

class Dissolve : public ::testing::Test {
protected:
    Dissolve() {
        material = make<engine::Material>(engine::Shader::define("Test/Dissolve"));
        sprite.setSharedMaterial(material);
        effect.Speed = 2.0f;
        engine.content().addTexture("Image/Bg/sky", make<engine::Texture2>(8, 4));
        engine.runFrames(1, 0.1);  // the effect starts and takes its renderer
    }
    float progress() const { return material->getFloat(TextureDissolutionEffect::kProgress); }

    engine::CaptureLogSink log;
    engine::ScopedLogSink guard{log};
    engine::Engine engine;
    Node& node = engine.world().create("pic");
    engine::SpriteDrawable& sprite = node.add<engine::SpriteDrawable>();
    TextureDissolutionEffect& effect = node.add<TextureDissolutionEffect>();
    Ref<engine::Material> material;
};

TEST_F(Dissolve, ThePictureCoversTheSpriteAndTheProgressReachesExactlyOne) {
    EXPECT_EQ(effect.SetTextureName("Bg", "sky.png", true), &node);
    ASSERT_TRUE(sprite.sprite());
    EXPECT_EQ(sprite.sprite()->rect(), engine::Rect(0, 0, 8, 4));
    EXPECT_EQ(sprite.sprite()->pivot().x, 0.0f);
    EXPECT_EQ(sprite.sprite()->pivot().y, 0.0f);
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].text, utf16ToUtf8(u"path\uff1asky"));
    EXPECT_EQ(progress(), 0.0f);
    // 0.2 a frame: 0.2, 0.4, 0.6, 0.8, then the last 0.2 lands on 1.
    engine.runFrames(4, 0.1);
    EXPECT_LT(progress(), 1.0f);
    engine.runFrames(1, 0.1);
    EXPECT_EQ(progress(), 1.0f);
    engine.runFrames(1, 0.1);
    EXPECT_EQ(progress(), 1.0f);
    // From beyond 1 it moves back toward 1 by the same step.
    material->setFloat("_Progress", 1.5f);
    engine.runFrames(1, 0.1);
    EXPECT_FLOAT_EQ(progress(), 1.3f);
}

TEST_F(Dissolve, ReturningTakesAFractionOfWhatIsLeftAndTheMaterialIsShared) {
    Node& other = engine.world().create("other");
    other.add<engine::SpriteDrawable>().setSharedMaterial(material);
    EXPECT_EQ(effect.SetTextureName("Bg", "sky.jpg", false), &node);
    EXPECT_EQ(progress(), 1.0f);
    engine.runFrames(1, 0.1);
    EXPECT_FLOAT_EQ(progress(), 0.8f);
    engine.runFrames(1, 0.1);
    EXPECT_FLOAT_EQ(progress(), 0.64f);
    EXPECT_EQ(other.attachment<engine::SpriteDrawable>()->sharedMaterial()->getFloat("_Progress"),
              progress());
    // A frame whose time x speed is 1 or more lands on 0.
    engine.runFrames(1, 0.5);
    EXPECT_EQ(progress(), 0.0f);
}

TEST_F(Dissolve, AMissingPictureGivesNoneButSetsTheProgress) {
    material->setFloat("_Progress", 0.5f);
    EXPECT_EQ(effect.SetTextureName("Bg", "sea.png", true), nullptr);
    EXPECT_FALSE(sprite.sprite());
    EXPECT_EQ(progress(), 0.0f);
    // Every ".png" and ".jpg" leaves the name.
    EXPECT_EQ(effect.SetTextureName("Bg", "s.pngky.jpg", true), &node);
    EXPECT_EQ(log.entries().back().text, utf16ToUtf8(u"path\uff1asky"));
}

class EffectHolder : public test::AssetTest {
protected:
    EffectHolder() {
        addTemplate("Effect/skill-eff/Spark");
        holder.setActive(false);
        loader.effectName = "Spark";
        loader.effectPos = {1, 2, 3};
    }
    Node& holder = engine.world().create("holder");
    LoadEffect& loader = holder.add<LoadEffect>();
};

TEST_F(EffectHolder, EnablingLoadsOnceAndDisablingDropsTheEffectWhenAsked) {
    holder.setActive(true);
    ASSERT_EQ(loader.goEffects->size(), 1u);
    EXPECT_TRUE(loader.goEffects->at(0).isNone());
    holder.setActive(false);
    holder.setActive(true);  // the load under way is not started again
    EXPECT_EQ(loader.goEffects->size(), 1u);
    engine.runFrames(4, 0.02);
    ASSERT_EQ(loader.goEffects->size(), 1u);
    Node* fx = loader.goEffects->at(0).as<Node>();
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->parent(), &holder);
    EXPECT_EQ(fx->localPosition(), (engine::Float3{1, 2, 3}));
    loader.ChangeEffectScale({2, 3, 4});
    EXPECT_EQ(fx->localScale(), (engine::Float3{2, 3, 4}));

    // Without the flag a disable keeps it.
    holder.setActive(false);
    EXPECT_EQ(loader.goEffects->size(), 1u);
    EXPECT_TRUE(Main::mDestoryDelay.empty());
    loader.effectDestroyAfterDisable = true;
    holder.setActive(true);
    holder.setActive(false);
    EXPECT_EQ(loader.goEffects->size(), 0u);
    ASSERT_EQ(Main::mDestoryDelay.size(), 1u);
    EXPECT_EQ(Main::mDestoryDelay[0].go.get(), fx);
    holder.setActive(true);
    EXPECT_EQ(loader.goEffects->size(), 1u);  // loading again
}

TEST_F(EffectHolder, NoNameLoadsNothingAndAFailedLoadLeavesTheListEmpty) {
    loader.effectName = "";
    holder.setActive(true);
    EXPECT_EQ(loader.goEffects->size(), 0u);
    holder.setActive(false);
    loader.effectName = "Nothing";
    holder.setActive(true);
    engine.runFrames(8, 0.02);
    EXPECT_EQ(loader.goEffects->size(), 0u);
    loader.ChangeEffectScale({2, 2, 2});  // nothing to scale
}

}  // namespace
}  // namespace zoka
