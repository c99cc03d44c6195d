// What scripts see of the toolkit: the binding blocks of the widgets,
// layout, controls, tweens and the camera, called through the reflection
// operations the script runtime uses.

#include <gtest/gtest.h>

#include <array>

#include "core/exception.h"
#include "core/reflection.h"
#include "core/string.h"
#include "engine/engine.h"
#include "engine/render.h"
#include "engine/screen.h"
#include "engine/ui/controls.h"
#include "engine/ui/events.h"
#include "engine/ui/layout.h"
#include "engine/ui/stock_tweens.h"
#include "engine/ui/widget.h"

namespace zoka::engine::ui {
namespace {

// Calls the member `name` (searched from `type` up its bases).
Var call(const HostType& type, const Var& self, std::u16string_view name,
         std::vector<Var> args = {}) {
    // The nearest type wins: a member on the type itself is found before one of the same name on a
    // base. Only the name and the number of arguments are compared, so of two overloads with
    // equally many parameters the first one listed is taken, whatever its parameter types.
    for (const HostType* t = &type; t; t = t->base()) {
        for (const MethodInfo* m : t->methods())
            if (m->name == name && m->params.size() == args.size())
                return reflect::invoke(*m, self, args);
    }
    // This records a failure without ending the test, so the caller goes on with an empty Var as
    // the result.
    ADD_FAILURE() << "no member of " << args.size() << " arguments";
    return {};
}

Var text(std::u16string s) {
    return Var(String::make(std::move(s)));
}

// A value that is not a String gives a marker text instead of a null access, so a wrong result
// type shows up as a failed comparison.
std::u16string textOf(const Var& v) {
    const String* s = v.as<String>();
    return s ? s->text() : u"(not a text)";
}

// The engine is declared before the node because the node's initialiser uses it; members are built
// in the order of their declaration.
struct ToolkitBindings : ::testing::Test {
    Engine engine;
    Node& node = engine.world().create("W");
};

TEST_F(ToolkitBindings, WidgetsReadAndWriteTheirState) {
    Label& label = node.add<Label>();
    const Var l{Ref<Label>(&label)};
    const HostType& labelType = Label::staticType();
    // The bracketed colour codes stay in the stored text but take no room: the height below counts
    // the 6 characters of MSG_OK, 6 x 24 = 144 against a width of 100.
    call(labelType, l, u"set_text", {text(u"[ff0000]MSG_OK[-]")});
    call(labelType, l, u"set_fontSize", {Var(std::int32_t{24})});
    call(labelType, l, u"set_effectColor", {Var(make<Color>(0.5f, 0.25f, 0, 1))});
    call(labelType, l, u"set_alpha", {Var(0.5f)});
    EXPECT_EQ(label.text(), u"[ff0000]MSG_OK[-]");
    EXPECT_EQ(textOf(call(labelType, l, u"get_text")), u"[ff0000]MSG_OK[-]");
    // Six characters of 24 in the default width of 100: two lines.
    EXPECT_EQ(call(labelType, l, u"get_printedHeight").asInt32(), 48);
    EXPECT_EQ(label.effectColor(), Color(0.5f, 0.25f, 0, 1));
    EXPECT_EQ(label.alpha(), 0.5f);

    Ref<Atlas> atlas = make<Atlas>();
    atlas->add(u"color1", {40, 41});
    SpriteWidget& sprite = node.add<SpriteWidget>();
    sprite.setAtlas(atlas);
    const Var s{Ref<SpriteWidget>(&sprite)};
    const HostType& spriteType = SpriteWidget::staticType();
    call(spriteType, s, u"set_spriteName", {text(u"color1")});
    // The size comes from the atlas entry, so the atlas and the sprite name have to be set before
    // this call. The entry {40, 41} gives the width of 40 read below.
    call(spriteType, s, u"makePixelPerfect");
    call(spriteType, s, u"set_fillAmount", {Var(0.25f)});
    EXPECT_EQ(call(spriteType, s, u"get_width").asInt32(), 40);
    EXPECT_EQ(call(spriteType, s, u"get_fillAmount").asSingle(), 0.25f);

    TextureWidget& tex = node.add<TextureWidget>();
    const Var t{Ref<TextureWidget>(&tex)};
    const HostType& texType = TextureWidget::staticType();
    const Ref<Texture2> picture = make<Texture2>(4, 2);
    const Ref<Material> look = make<Material>(Shader::define("Unlit/Transparent Colored"));
    // The picture is passed as a plain Object, so the binding has to find out at run time whether
    // it is a texture. The refused calls further down depend on that check.
    call(texType, t, u"set_mainTexture", {Var(Ref<Object>(picture))});
    call(texType, t, u"set_material", {Var(Ref<Object>(look))});
    call(texType, t, u"set_uvRect", {Var(make<Rect>(0, 0, 0.5f, 1))});
    call(texType, t, u"set_height", {Var(std::int32_t{721})});
    // This compares identity: the getter has to hand back the very object that was set, not an
    // equal copy.
    EXPECT_EQ(call(texType, t, u"get_mainTexture").object(), picture.get());
    EXPECT_EQ(call(texType, t, u"get_material").object(), look.get());
    // What is no texture or no material is refused and changes nothing.
    EXPECT_THROW(call(texType, t, u"set_mainTexture", {Var(Ref<Object>(atlas))}), HostError);
    EXPECT_THROW(call(texType, t, u"set_material", {Var(Ref<Object>(picture))}), HostError);
    EXPECT_EQ(tex.mainTexture(), picture);
    EXPECT_EQ(tex.material(), look);
    EXPECT_EQ(tex.uvRect(), Rect(0, 0, 0.5f, 1));
    EXPECT_EQ(tex.height(), 721);
}

TEST_F(ToolkitBindings, TweensPlayFromScripts) {
    const Var n{Ref<Node>(&node)};
    // Begin is static, so self is an empty Var. The tween runs from the node's present scale of 1
    // on each axis to 2, in 0.5 seconds.
    const Var tween = call(ScaleTween::staticType(), Var(), u"Begin",
                           {n, Var(0.5f), Var(make<Vector3>(2, 2, 2))});
    ASSERT_NE(tween.as<ScaleTween>(), nullptr);
    const FieldInfo* group = reflect::findField(Tween::staticType(), u"tweenGroup");
    ASSERT_NE(group, nullptr);
    // tweenGroup is a field and not a property, so it goes through findField and setField instead
    // of call. The field found on the base Tween also works on the ScaleTween object.
    reflect::setField(*group, tween, Var(std::int32_t{1}));
    EXPECT_EQ(tween.as<Tween>()->tweenGroup, 1);
    // Two frames of 0.25 seconds cover the whole duration of 0.5, so the tween has reached its
    // target.
    engine.runFrames(2, 0.25);
    EXPECT_EQ(node.localScale(), (Float3{2, 2, 2}));
    // The direction is set before the reset, because the reset takes its starting end from the
    // direction.
    call(Tween::staticType(), tween, u"playReverse");
    call(Tween::staticType(), tween, u"resetToBeginning");
    EXPECT_EQ(node.localScale(), (Float3{2, 2, 2}));  // backwards starts at the end
    engine.runFrames(2, 0.25);
    EXPECT_EQ(node.localScale(), (Float3{1, 1, 1}));
    EXPECT_EQ(call(Tween::staticType(), tween, u"get_tweenFactor").asSingle(), 0.0f);
}

TEST_F(ToolkitBindings, LayoutControlsAndCamera) {
    // Created in the order b, a: without sorting b would take the first cell at the origin, so its
    // place at x = 200 below shows that the names were compared.
    engine.world().create("b", &node);
    engine.world().create("a", &node);
    WidgetGrid& grid = node.add<WidgetGrid>();
    const Var g{Ref<WidgetGrid>(&grid)};
    // An enum field takes a Var that carries the enum's host type along with the number, not a
    // bare integer.
    reflect::setField(*reflect::findField(WidgetGrid::staticType(), u"sorting"), g,
                      Var::enumValue(hostEnumType(WidgetGrid::Sorting{}), 1));
    call(WidgetGrid::staticType(), g, u"reposition");
    EXPECT_EQ(node.findChild("b")->localPosition(), (Float3{200, 0, 0}));

    Panel& panel = node.add<Panel>();
    node.add<ScrollView>();
    call(Panel::staticType(), Var(Ref<Panel>(&panel)), u"set_clipOffset",
         {Var(make<Vector2>(0, -40))});
    // The reset moves the node by the clip offset, so y goes from 0 to 0 + (-40) = -40.
    call(ScrollView::staticType(), Var(Ref<ScrollView>(node.attachment<ScrollView>())),
         u"resetPosition");
    EXPECT_EQ(node.localPosition(), (Float3{0, -40, 0}));

    InputField& input = node.add<InputField>();
    const Var i{Ref<InputField>(&input)};
    call(InputField::staticType(), i, u"set_value", {text(u"abc")});
    EXPECT_EQ(textOf(call(InputField::staticType(), i, u"get_value")), u"abc");

    // No listener was added to the node before, so Get has to attach one, and the Var must refer
    // to that same attachment.
    const Var listener = call(EventListener::staticType(), Var(), u"Get", {Var(Ref<Node>(&node))});
    EXPECT_EQ(listener.as<EventListener>(), node.attachment<EventListener>());

    // The point below depends on the screen size. Half the height, 360 pixels, is one world unit
    // from the centre: (1000 - 640) / 360 = 1 and (540 - 360) / 360 = 0.5.
    screen().setSize(1280, 720);
    const Var p = call(ToolkitCamera::staticType(), Var(), u"ScreenToWorldPoint",
                       {Var(make<Vector3>(1000, 540, 0))});
    EXPECT_EQ(*p.as<Vector3>(), Vector3(1, 0.5f, 0));
    call(ToolkitTools::staticType(), Var(), u"SetActive", {Var(Ref<Node>(&node)), Var(false)});
    EXPECT_FALSE(node.activeOwn());
}

}  // namespace
}  // namespace zoka::engine::ui
