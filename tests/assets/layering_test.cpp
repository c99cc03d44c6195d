// Skeleton layering (the draw-order table, the order set at the end of the
// first frame) and effect templates (life time, the end of their legacy
// animation, their prefab offset as the loaders see it).

#include "assets/layering.h"

#include <gtest/gtest.h>

#include "engine/animation.h"
#include "engine/effects.h"
#include "engine/engine.h"
#include "engine/ui/layout.h"
#include "engine/world.h"
#include "shell/main.h"

namespace zoka {
namespace {

using engine::Node;

// The queue of nodes waiting to be destroyed is static and outlives each engine. It is emptied
// before and after every test, as a leftover entry would upset the counts and point to a node of
// an engine that is gone.
class Layering : public ::testing::Test {
protected:
    Layering() { Main::mDestoryDelay.clear(); }
    ~Layering() override { Main::mDestoryDelay.clear(); }

    // Below `actor`: a skeleton (on a child) and an inactive particle
    // system (on a grandchild), both at order 123.
    void dress(Node& actor) {
        // The value 123 marks a renderer whose order was never set. The particle node is two
        // levels below the skeleton and inactive, so it only gets an order if the search goes deep
        // and includes inactive nodes.
        Node& skel = world.create("skel", &actor);
        skel.add<engine::skeletal::SkeletonPlayer>();
        skeleton = &skel.add<engine::MeshDrawable>();
        skeleton->setSortingOrder(123);
        Node& fx = world.create("fx", &world.create("holder", &skel));
        fx.setActive(false);
        fx.add<engine::ParticleEmitter>();
        particles = &fx.add<engine::ParticleDrawable>();
        particles->setSortingOrder(123);
    }

    engine::Engine engine;
    engine::World& world = engine.world();
    engine::MeshDrawable* skeleton = nullptr;
    engine::ParticleDrawable* particles = nullptr;
};

// Under a panel the skeleton gets panel order + order + 1: 30 + 5 + 1 = 36. From -5000 downward
// the panel does not count and the result is order + 10001, so -5000 gives 5001 and -6000 gives
// 4001. Under a mesh it is the mesh order + 1 whatever was asked, and with neither above nothing
// changes. Particles lie one above the skeleton.
TEST_F(Layering, TheDrawOrderFollowsThePanelOrAMeshAbove) {
    struct Case {
        const char* under;  // "panel" (order 30), "mesh" (order 7) or "none"
        std::int32_t order;
        std::int32_t skeleton, particles;
    } cases[] = {
        {"panel", -5000, 5001, 5002}, {"panel", -4999, -4968, -4967}, {"panel", 5, 36, 37},
        {"panel", -6000, 4001, 4002}, {"mesh", 1000, 8, 9},           {"mesh", -5000, 8, 9},
        {"none", 5, 123, 123},
    };
    for (const Case& c : cases) {
        Node& top = world.create("top");
        const std::string under = c.under;
        if (under == "panel") top.add<engine::ui::Panel>().sortingOrder = 30;
        if (under == "mesh") top.add<engine::MeshDrawable>().setSortingOrder(7);
        // The extra node between top and actor makes the search climb past the direct parent.
        Node& actor = world.create("actor", &world.create("mid", &top));
        actor.setActive(false);  // keeps its own start from applying an order
        dress(actor);
        SkeletonLayer& layer = actor.add<SkeletonLayer>();
        layer.SetOrder(c.order);
        EXPECT_EQ(skeleton->sortingOrder(), c.skeleton) << c.under << " " << c.order;
        EXPECT_EQ(particles->sortingOrder(), c.particles) << c.under << " " << c.order;
    }
}

// The layer's node holds both the skeleton and its mesh. The mesh must not be taken for a mesh
// above, which would give its own order plus one; the panel counts, so the result is 30 + 2 + 1 =
// 33.
TEST_F(Layering, ALayerSitsOnItsOwnSkeletonAndIgnoresItsOwnMesh) {
    Node& top = world.create("top");
    top.add<engine::ui::Panel>().sortingOrder = 30;
    Node& actor = world.create("actor", &top);
    actor.setActive(false);
    actor.add<engine::skeletal::SkeletonPlayer>();
    auto& own = actor.add<engine::MeshDrawable>();
    actor.add<SkeletonLayer>().SetOrder(2);
    EXPECT_EQ(own.sortingOrder(), 33);
}

// Adding the layer changes nothing at once. By the end of the first frame it applies an order of 1
// by itself: 30 + 1 + 1 = 32 for the skeleton and 33 for the particles.
TEST_F(Layering, ALayerTakesPanelOrderPlusOneAtTheEndOfItsFirstFrame) {
    Node& top = world.create("top");
    top.add<engine::ui::Panel>().sortingOrder = 30;
    Node& actor = world.create("actor", &top);
    dress(actor);
    actor.add<SkeletonLayer>();
    EXPECT_EQ(skeleton->sortingOrder(), 123);
    engine.runFrames(1, 0.02);
    EXPECT_EQ(skeleton->sortingOrder(), 32);
    EXPECT_EQ(particles->sortingOrder(), 33);
}

// The entry is made when the script wakes, so the node stays inactive until deadTime is set. It
// names the node and the delay of 3 seconds.
TEST_F(Layering, AnEffectWithADeadTimeIsQueuedToGoWhenItWakes) {
    Node& fx = world.create("fx");
    fx.setActive(false);
    fx.add<AnimationPerfabScript>().deadTime = 3.0f;
    EXPECT_TRUE(Main::mDestoryDelay.empty());
    fx.setActive(true);
    ASSERT_EQ(Main::mDestoryDelay.size(), 1u);
    EXPECT_EQ(Main::mDestoryDelay[0].go.get(), &fx);
    EXPECT_EQ(Main::mDestoryDelay[0].fDelay, 3.0f);

    Node& plain = world.create("plain");
    plain.add<AnimationPerfabScript>();
    // A script with the default dead time adds no entry, so the one from before is still alone.
    EXPECT_EQ(Main::mDestoryDelay.size(), 1u);
}

// The clip lasts 0.125 seconds, exactly four frames of 0.03125. Both are exact in binary, so no
// rounding can move the end: after three frames (0.09375) the node lives, and the fourth stops the
// clip and removes the node within the same frame.
TEST_F(Layering, AnEffectEndsOnTheFirstFrameItsAnimationHasStopped) {
    Node& fx = world.create("fx");
    fx.setActive(false);
    fx.add<engine::ClipPlayer>().addClip(
        make<engine::AnimClip>("burst", 0.125f, engine::ClipWrap::Once));
    fx.add<AnimationPerfabScript>();
    fx.setActive(true);  // the clip plays when the player is enabled
    // The node is gone by the end of the test, so it is asked for through a reference and not
    // through the node itself.
    const engine::NodeRef ref = fx.ref();
    engine.runFrames(3, 0.03125);
    EXPECT_TRUE(world.alive(ref));
    engine.runFrames(1, 0.03125);
    EXPECT_FALSE(world.alive(ref));

    Node& forced = world.create("forced");
    // ForceEnd() needs no animation; the node goes on the next frame.
    forced.add<AnimationPerfabScript>().ForceEnd();
    const engine::NodeRef forcedRef = forced.ref();
    engine.runFrames(1, 0.03125);
    EXPECT_FALSE(world.alive(forcedRef));
}

// A node without the script gives no offset at all, which differs from an offset of zero. The
// script is found on an inactive node too, so an offset can be read before the effect is shown.
TEST_F(Layering, TheLoadersFindThePrefabOffsetAndAddOneLayer) {
    Node& fx = world.create("fx");
    fx.setActive(false);
    const assets::PresentationHooks hooks = assets::layeringHooks();
    EXPECT_FALSE(hooks.prefabOffset(fx).has_value());
    fx.add<AnimationPerfabScript>().offset = {1, 2, 3};
    EXPECT_EQ(hooks.prefabOffset(fx), (engine::Float3{1, 2, 3}));
    // The default offset, read from a script that is on no node.
    EXPECT_EQ(AnimationPerfabScript().offset, (engine::Float3{0, -50, -40}));
    assets::ensureSkeletonLayer(fx);
    // The second call finds the layer that the first one added and leaves it alone.
    assets::ensureSkeletonLayer(fx);
    EXPECT_EQ(fx.attachments<SkeletonLayer>().size(), 1u);
}

}  // namespace
}  // namespace zoka
