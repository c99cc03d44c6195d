// What scripts see of the render, animation and physics data: the binding
// blocks of clip players, drawables and colliders, called through the
// reflection operations the script runtime uses.

#include <gtest/gtest.h>

#include "core/reflection.h"
#include "core/string.h"
#include "engine/animation.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/render.h"

namespace zoka::engine {
namespace {

// Calls the member `name` of `type` with `args`, generic over `typeArgument`
// when one is given.
Var call(const HostType& type, const Var& self, std::u16string_view name,
         std::vector<Var> args = {}, const HostType* typeArgument = nullptr) {
    for (const HostType* t = &type; t; t = t->base()) {
        for (const MethodInfo* m : t->methods()) {
            if (m->name != name || m->params.size() != args.size()) continue;
            if (m->isGenericDefinition() != (typeArgument != nullptr)) continue;
            if (!typeArgument) return reflect::invoke(*m, self, args);
            const HostType* arguments[] = {typeArgument};
            return reflect::invoke(reflect::makeGenericMethod(*m, arguments), self, args);
        }
    }
    ADD_FAILURE() << "no member of " << args.size() << " arguments";
    return {};
}

Var text(std::u16string_view s) {
    return Var(String::make(std::u16string(s)));
}

class RenderBindings : public ::testing::Test {
protected:
    CaptureLogSink log;
    ScopedLogSink guard{log};
    Engine engine;
    Node& node = engine.world().create("Actor");
    const Var self{Ref<Node>(&node)};
};

TEST_F(RenderBindings, ScriptsPlayRewindAndSampleClipsByName) {
    const HostType& p = ClipPlayer::staticType();
    const Var player = call(Node::staticType(), self, u"addAttachment", {}, &p);
    ASSERT_NE(player.as<ClipPlayer>(), nullptr);
    player.as<ClipPlayer>()->addClip(make<AnimClip>("Show", 2.0f, ClipWrap::Loop));
    EXPECT_FALSE(call(p, player, u"get_isPlaying").asBool());
    EXPECT_FALSE(call(p, player, u"Play", {text(u"Nope")}).asBool());
    EXPECT_TRUE(call(p, player, u"Play", {text(u"Show")}).asBool());
    EXPECT_TRUE(call(p, player, u"IsPlaying", {text(u"Show")}).asBool());
    EXPECT_EQ(call(p, player, u"GetClipCount").asSigned(), 1);
    EXPECT_TRUE(call(p, player, u"GetClip", {text(u"Nope")}).isNone());
    const Var clip = call(p, player, u"GetClip", {text(u"Show")});
    EXPECT_EQ(call(AnimClip::staticType(), clip, u"get_length").asSingle(), 2.0f);
    const HostType& s = AnimClipState::staticType();
    const Var state = call(p, player, u"get_Item", {text(u"Show")});
    call(s, state, u"set_normalizedTime", {Var(0.25f)});
    EXPECT_EQ(call(s, state, u"get_time").asSingle(), 0.5f);
    call(p, player, u"Rewind");
    EXPECT_EQ(call(s, state, u"get_normalizedTime").asSingle(), 0.0f);
    EXPECT_EQ(call(s, state, u"get_wrapMode").enumValue(), static_cast<int>(ClipWrap::Loop));
    call(p, player, u"Stop");
    EXPECT_FALSE(call(p, player, u"get_isPlaying").asBool());
}

TEST_F(RenderBindings, ScriptsSetSortingOrdersAndTakeSharedOrOwnMaterials) {
    const HostType& d = SpriteDrawable::staticType();
    const Var drawable = call(Node::staticType(), self, u"addAttachment", {}, &d);
    call(d, drawable, u"set_sortingOrder", {Var(std::int32_t{7})});
    EXPECT_EQ(node.attachment<Drawable>()->sortingOrder(), 7);
    const Var shared{make<Material>(Shader::define("Test/Bindings"))};
    call(d, drawable, u"set_sharedMaterial", {shared});
    const Var own = call(d, drawable, u"get_material");
    EXPECT_NE(own.as<Material>(), shared.as<Material>());
    EXPECT_EQ(call(d, drawable, u"get_sharedMaterial").as<Material>(), own.as<Material>());
    call(Material::staticType(), own, u"SetFloat", {text(u"_Progress"), Var(1.0f)});
    EXPECT_EQ(shared.as<Material>()->getFloat("_Progress"), 0.0f);
}

TEST_F(RenderBindings, ScriptsAddCollidersAndBodiesAndSetTheirFlags) {
    const HostType& c = BoxCollider2::staticType();
    const Var collider = call(Node::staticType(), self, u"addAttachment", {}, &c);
    const FieldInfo* trigger = nullptr;
    for (const FieldInfo& f : Collider2::staticType().fields())
        if (f.name == u"isTrigger") trigger = &f;
    ASSERT_NE(trigger, nullptr);
    reflect::setField(*trigger, collider, Var(true));
    EXPECT_TRUE(node.attachment<Collider2>()->isTrigger);
    call(Node::staticType(), self, u"addAttachment", {}, &Body3::staticType());
    EXPECT_NE(node.attachment<Body3>(), nullptr);
}

}  // namespace
}  // namespace zoka::engine
