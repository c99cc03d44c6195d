// What scripts see of the render stages, the layering and effect behaviours,
// the parabola and the game's tweens, called through the host-type
// reflection as the script engine calls them.

#include <gtest/gtest.h>

#include "assets/effect_behaviours.h"
#include "assets/game_tweens.h"
#include "assets/layering.h"
#include "assets/render_stages.h"
#include "assets/screen_effects.h"
#include "core/array.h"
#include "core/exception.h"
#include "core/reflection.h"
#include "core/string.h"
#include "core/utf.h"
#include "engine/engine.h"
#include "engine/ui/layout.h"
#include "engine/ui/widget.h"
#include "engine/vectors.h"

namespace zoka {
namespace {

using engine::Node;

class PresentationBinding : public ::testing::Test {
protected:
    // The indices handed out are static state that outlives the engine of one test. Without the
    // reset, the next test would not start at index 1.
    ~PresentationBinding() override { RenderTextureRoot::Reset(); }

    // Looks the method up by its script name and invokes it with boxed arguments; static methods
    // take an empty `self`. An unknown name fails the test and yields an empty Var, so a null
    // method is never dereferenced.
    static Var call(const HostType& type, std::u16string_view name, const Var& self,
                    std::vector<Var> args) {
        const MethodInfo* m = reflect::findMethod(type, name);
        EXPECT_NE(m, nullptr) << utf16ToUtf8(name);
        return m ? reflect::invoke(*m, self, args) : Var();
    }
    // Property getters are plain methods with a prefix, so "offset" calls get_offset.
    static Var get(const HostType& type, std::u16string_view name, const Var& self) {
        return call(type, std::u16string(u"get_") + std::u16string(name), self, {});
    }

    // The engine has to be declared before the node, since members are initialised in order and
    // the node is made in the engine's world.
    engine::Engine engine;
    Node& node = engine.world().create("n");
};

// GetFreeIndex takes the index it returns, so two calls give 1 and 2, and a reset makes 1 free
// again.
TEST_F(PresentationBinding, StagesHandOutIndicesToScripts) {
    const HostType& t = RenderTextureRoot::staticType();
    EXPECT_EQ(call(t, u"GetFreeIndex", Var(), {}).asInt32(), 1);
    EXPECT_EQ(call(t, u"GetFreeIndex", Var(), {}).asInt32(), 2);
    EXPECT_EQ(get(t, u"maxCount", Var()).asInt32(), 24);
    call(t, u"Reset", Var(), {});
    EXPECT_EQ(call(t, u"GetFreeIndex", Var(), {}).asInt32(), 1);
    // Without templates a stage cannot be made; a missing object is an argument error.
    EXPECT_EQ(
        call(t, u"NewInstance", Var(), {Var(Ref<Node>(&node)), Var(Ref<Node>(&node))}).asInt32(),
        0);
    EXPECT_THROW(call(t, u"NewInstance", Var(), {Var(Ref<Node>(&node)), Var()}), HostError);
}

TEST_F(PresentationBinding, ScriptsSetLayersParabolasAndEffectTemplates) {
    node.setActive(false);
    auto& layer = node.add<SkeletonLayer>();
    auto& parabola = node.add<ParabolaScript>();
    auto& prefab = node.add<AnimationPerfabScript>();
    call(SkeletonLayer::staticType(), u"SetOrder", Var(Ref<SkeletonLayer>(&layer)),
         {Var(std::int32_t{3})});
    // The script side passes a boxed Vector3, which must arrive in the field as a plain Float3.
    call(ParabolaScript::staticType(), u"set_speed", Var(Ref<ParabolaScript>(&parabola)),
         {Var(make<engine::Vector3>(1, 2, 3))});
    EXPECT_EQ(parabola.speed, (engine::Float3{1, 2, 3}));
    Var offset = get(AnimationPerfabScript::staticType(), u"offset",
                     Var(Ref<AnimationPerfabScript>(&prefab)));
    ASSERT_NE(offset.as<engine::Vector3>(), nullptr);
    // Nothing here sets the offset, so -50 is the value the behaviour starts with.
    EXPECT_EQ(offset.as<engine::Vector3>()->y, -50.0f);
}

// The digit tween works on the sprites of the node's children: one child gives an array of length
// 1. The number 7 must show as "num7" directly after Begin, as no frame is run in between.
TEST_F(PresentationBinding, ScriptsStartTheDissolveAndDigitTweens) {
    node.add<engine::ui::WidgetGrid>();
    Node& digit = engine.world().create("d", &node);
    digit.add<engine::ui::SpriteWidget>();
    Var tween = call(TweenNumberSprite::staticType(), u"Begin", Var(),
                     {Var(Ref<Node>(&node)), Var(0.0f), Var(std::int32_t{7})});
    ASSERT_NE(tween.as<TweenNumberSprite>(), nullptr);
    EXPECT_EQ(get(TweenNumberSprite::staticType(), u"currentNumber", tween).asInt32(), 7);
    Var sprites = get(TweenNumberSprite::staticType(), u"spriteSource", tween);
    ASSERT_NE(sprites.as<Array>(), nullptr);
    EXPECT_EQ(sprites.as<Array>()->length(), 1u);
    EXPECT_EQ(utf16ToUtf8(digit.attachment<engine::ui::SpriteWidget>()->spriteName()), "num7");

    // The last argument ends up as the delay. The light power is not passed, so the 3 read below
    // is its default.
    Var dissolve = call(TweenMaterialDissolve::staticType(), u"Begin", Var(),
                        {Var(Ref<Node>(&node)), Var(1.0f), Var(0.0f), Var(0.5f)});
    ASSERT_NE(dissolve.as<TweenMaterialDissolve>(), nullptr);
    EXPECT_EQ(get(TweenMaterialDissolve::staticType(), u"lightPower", dissolve).asSingle(), 3.0f);
    EXPECT_EQ(dissolve.as<TweenMaterialDissolve>()->delay, 0.5f);
}

}  // namespace
}  // namespace zoka
