// Render data: shaders by name, material properties, shared materials
// against a drawable's own copy, sprites, the components that lead to their
// drawables, and render stages.

#include <gtest/gtest.h>

#include "core/exception.h"
#include "engine/effects.h"
#include "engine/engine.h"
#include "engine/render.h"
#include "engine/render_stage.h"

namespace zoka::engine {
namespace {

TEST(Shader, AShaderIsFoundByNameOnceDefined) {
    EXPECT_FALSE(Shader::find("Test/Nowhere"));
    Ref<Shader> s = Shader::define("Test/Plain");
    EXPECT_EQ(Shader::find("Test/Plain"), s);
    EXPECT_EQ(Shader::define("Test/Plain"), s);
    EXPECT_EQ(s->name(), "Test/Plain");
}

TEST(Material, UnsetPropertiesReadAsZeroAndSetOnesAsSet) {
    Material m(Shader::define("Test/Plain"));
    EXPECT_EQ(m.getFloat("_Progress"), 0.0f);
    EXPECT_EQ(m.getVector("_Area"), Vector4());
    EXPECT_FALSE(m.texture("_Mask"));
    EXPECT_EQ(m.mainTextureOffset(), Vector2(0, 0));
    EXPECT_EQ(m.mainTextureScale(), Vector2(1, 1));
    Ref<Texture2> tex = make<Texture2>(2, 2);
    m.setFloat("_Progress", 0.5f);
    m.setVector("_Area", Vector4(-1, -2, 3, 4));
    m.setTexture("_Mask", tex);
    m.setMainTexture(tex);
    EXPECT_EQ(m.getFloat("_Progress"), 0.5f);
    EXPECT_EQ(m.getVector("_Area"), Vector4(-1, -2, 3, 4));
    EXPECT_EQ(m.texture("_Mask"), tex);
    EXPECT_EQ(m.texture(Material::kMainTexture), tex);
}

TEST(Material, ACopyHasEveryPropertyAndChangesAlone) {
    Material m(Shader::define("Test/Plain"));
    m.setName("mat");
    m.setFloat("_LightPower", 3);
    m.setMainTextureOffset(Vector2(0.5f, 0));
    Material copy(m);
    EXPECT_EQ(copy.name(), "mat");
    EXPECT_EQ(copy.getFloat("_LightPower"), 3.0f);
    EXPECT_EQ(copy.mainTextureOffset(), Vector2(0.5f, 0));
    copy.setFloat("_LightPower", 1);
    EXPECT_EQ(m.getFloat("_LightPower"), 3.0f);
}

TEST(Material, AMaterialNeedsAShaderAndKeepsItWhenGivenNone) {
    EXPECT_THROW(Material(Ref<Shader>()), HostError);
    Material m(Shader::define("Test/Plain"));
    m.setShader(Ref<Shader>());
    EXPECT_EQ(m.shader()->name(), "Test/Plain");
    m.setShader(Shader::define("Test/Grey"));
    EXPECT_EQ(m.shader()->name(), "Test/Grey");
}

class Drawables : public ::testing::Test {
protected:
    Engine engine;
    Node& a = engine.world().create("A");
    Node& b = engine.world().create("B");
    Ref<Material> shared = make<Material>(Shader::define("Test/Plain"));
};

TEST_F(Drawables, ASharedMaterialChangesOnEveryDrawableThatHoldsIt) {
    SpriteDrawable& da = a.add<SpriteDrawable>();
    SpriteDrawable& db = b.add<SpriteDrawable>();
    da.setSharedMaterial(shared);
    db.setSharedMaterial(shared);
    da.sharedMaterial()->setFloat("_Progress", 0.25f);
    EXPECT_EQ(db.sharedMaterial()->getFloat("_Progress"), 0.25f);
    EXPECT_FALSE(da.ownsMaterial(0));
}

TEST_F(Drawables, AnOwnCopyIsMadeOnceAndChangesOnlyItsDrawable) {
    MeshDrawable& da = a.add<MeshDrawable>();
    MeshDrawable& db = b.add<MeshDrawable>();
    da.setSharedMaterial(shared);
    db.setSharedMaterial(shared);
    Ref<Material> own = da.material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(da.material(), own);  // the same copy again
    EXPECT_EQ(da.sharedMaterial(), own);
    EXPECT_TRUE(da.ownsMaterial(0));
    own->setVector("_Area", Vector4(1, 2, 3, 4));
    EXPECT_EQ(shared->getVector("_Area"), Vector4());
    EXPECT_EQ(db.sharedMaterial(), shared);
    // A new shared material is not the drawable's own.
    da.setSharedMaterial(shared);
    EXPECT_FALSE(da.ownsMaterial(0));
    EXPECT_NE(da.material(), shared);
}

TEST_F(Drawables, EveryMaterialGetsItsOwnCopyAndNoMaterialGivesNone) {
    ParticleDrawable& d = a.add<ParticleDrawable>();
    EXPECT_FALSE(d.material());
    EXPECT_TRUE(d.sharedMaterials().empty());
    Ref<Material> second = make<Material>(Shader::define("Test/Grey"));
    d.setSharedMaterials({shared, second});
    const std::vector<Ref<Material>> own = d.materials();
    ASSERT_EQ(own.size(), 2u);
    EXPECT_NE(own[0], shared);
    EXPECT_NE(own[1], second);
    EXPECT_EQ(own[1]->shader()->name(), "Test/Grey");
}

TEST_F(Drawables, ACopiedDrawableHoldsTheSameMaterialsNoneOfThemItsOwn) {
    SpriteDrawable& d = a.add<SpriteDrawable>();
    d.setSharedMaterial(shared);
    d.setSortingOrder(12);
    Ref<Material> own = d.material();
    Node& copy = engine.world().instantiate(a);
    SpriteDrawable* c = copy.attachment<SpriteDrawable>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->sortingOrder(), 12);
    EXPECT_EQ(c->sharedMaterial(), own);
    EXPECT_FALSE(c->ownsMaterial(0));
    EXPECT_NE(c->material(), own);
}

TEST(Sprite, ASpriteCoversAnAreaInsideItsTexture) {
    Ref<Texture2> tex = make<Texture2>(64, 32);
    Ref<Sprite> s = Sprite::create(tex, Rect(0, 0, 64, 32), Vector2(0, 0));
    EXPECT_EQ(s->texture(), tex);
    EXPECT_EQ(s->rect(), Rect(0, 0, 64, 32));
    EXPECT_THROW(Sprite::create(tex, Rect(1, 0, 64, 32), Vector2()), HostError);
    EXPECT_THROW(Sprite::create(tex, Rect(-1, 0, 4, 4), Vector2()), HostError);
    EXPECT_THROW(Sprite::create(Ref<Texture2>(), Rect(0, 0, 1, 1), Vector2()), HostError);
}

TEST(Effects, EachComponentLeadsToTheDrawableOfItsOwnNode) {
    Engine engine;
    Node& root = engine.world().create("Root");
    Node& body = engine.world().create("Body", &root);
    Node& fx = engine.world().create("Fx", &root);
    fx.setActive(false);
    root.add<MeshDrawable>();  // above the skeleton: not its renderer
    auto& skeleton = body.add<skeletal::SkeletonPlayer>();
    EXPECT_EQ(skeleton.renderer(), nullptr);
    MeshDrawable& mesh = body.add<MeshDrawable>();
    EXPECT_EQ(skeleton.renderer(), &mesh);
    auto& particles = fx.add<ParticleEmitter>();
    ParticleDrawable& pd = fx.add<ParticleDrawable>();
    auto& scroll = fx.add<UvScroll>();
    EXPECT_EQ(particles.renderer(), &pd);
    EXPECT_EQ(scroll.renderer(), &pd);
    // Found below a node, inactive ones included.
    EXPECT_EQ(root.attachments<ParticleEmitter>(Search::Descendants).size(), 1u);
    EXPECT_EQ(root.attachments<skeletal::SkeletonPlayer>(Search::Descendants).size(), 1u);
}

TEST(LineDrawable, PointsAreCountedCheckedAndKeptByValue) {
    LineDrawable line;
    EXPECT_TRUE(line.positions().empty());
    line.setPositionCount(3);
    line.setPosition(2, {1, 2, 3});
    EXPECT_EQ(line.position(0), Vector3());
    EXPECT_EQ(line.position(2), Vector3(1, 2, 3));
    for (const std::int32_t bad : {-1, 3}) {
        EXPECT_THROW((void)line.position(bad), HostError) << bad;
        EXPECT_THROW(line.setPosition(bad, {}), HostError) << bad;
    }
    EXPECT_THROW(line.setPositionCount(-1), HostError);
    EXPECT_EQ(line.positions().size(), 3u);
    // Shrinking keeps the first points.
    line.setPositionCount(1);
    line.setPositionCount(3);
    EXPECT_EQ(line.position(2), Vector3());
    line.startColor = Color(1, 0, 0);
    line.loop = true;
    const Ref<Attachment> copy = line.clone();
    const auto& c = static_cast<const LineDrawable&>(*copy);
    EXPECT_EQ(c.positions().size(), 3u);
    EXPECT_EQ(c.startColor, Color(1, 0, 0));
    EXPECT_TRUE(c.loop);
}

TEST(RenderStage, AStageHasACameraRenderingIntoItsOwnTargetAndAGoChild) {
    Engine engine;
    engine.templates().add("Stage", [](Node& root) { buildRenderStage(root, 256, 128); });
    Node* tmpl = engine.templates().get("Stage");
    ASSERT_NE(tmpl, nullptr);
    Node& stage = engine.world().instantiate(*tmpl);
    Node* go = stage.findChild("go");
    Node* cam = stage.findChild("Camera");
    ASSERT_NE(go, nullptr);
    ASSERT_NE(cam, nullptr);
    ViewCamera* camera = cam->attachment<ViewCamera>();
    ASSERT_NE(camera, nullptr);
    ASSERT_TRUE(camera->target);
    EXPECT_EQ(camera->target->width(), 256);
    EXPECT_EQ(camera->target->height(), 128);
    EXPECT_TRUE(camera->orthographic);
}

}  // namespace
}  // namespace zoka::engine
