// Pictures on the toolkit's texture widget: what a look does to the widget
// and its material, the one view per widget, and the picture calls scripts
// make with a widget.

#include <gtest/gtest.h>

#include <filesystem>

#include "assets/images.h"
#include "assets/service.h"
#include "assets/texture_widget_view.h"
#include "core/reflection.h"
#include "engine/render.h"
#include "engine/resources.h"
#include "engine/texture.h"
#include "engine/ui/widget.h"
#include "tests/assets/asset_fixture.h"

namespace zoka {
namespace {

using engine::Material;
using engine::Shader;
using engine::Texture2;
using engine::ui::TextureWidget;

// The name matters more than the pixels: it decides whether a later look may destroy the texture.
Ref<Texture2> texture(std::string name) {
    Ref<Texture2> t = make<Texture2>(2, 2);
    t->setName(std::move(name));
    return t;
}

class TextureWidgetViewTest : public test::AssetTest {
protected:
    // Looks name their shaders, so those the tests expect to find are defined first. Unlit/Blend
    // and Unlit/Nowhere are left out on purpose, for the fallback test.
    TextureWidgetViewTest() {
        for (const char* s :
             {"Unlit/Transparent Colored", "Unlit/Heibai Colored", "Unlit/Ring", "Blend"})
            Shader::define(s);
    }
    TextureWidget& widget(const std::string& name = "Pic") {
        return engine.world().create(name).add<TextureWidget>();
    }
    // Null when the widget has no material, which the tests use to check for none.
    static Material* material(const TextureWidget& w) {
        return dynamic_cast<Material*>(w.material().get());
    }
    // A picture call of scripts by its name and number of values.
    static Var callScript(std::u16string_view name, std::vector<Var> args) {
        // Calls of one name can differ in their number of values, so both must match. The empty
        // Var stands where the object would be, since the calls are static.
        for (const MethodInfo* m : assets::ResourceService::staticType().methods())
            if (m->name == name && m->params.size() == args.size())
                return reflect::invoke(*m, Var(), args);
        ADD_FAILURE() << "no such call";
        return {};
    }
    static Var text(const char16_t* s) { return Var(String::make(s)); }
};

TEST_F(TextureWidgetViewTest, ALookPutsItsMaterialTextureAndRectOnTheWidget) {
    TextureWidget& w = widget();
    const auto view = assets::TextureWidgetView::of(w);
    assets::ImageLook look;
    look.texture = texture("__uibgFalse");
    look.shader = "Unlit/Ring";
    look.mask = texture("shared mask");
    look.maskName = "ab_ring";
    look.uv = {0.25f, 0.5f, 0.5f, 0.25f};
    look.offset = assets::Float2{0.1f, 0.2f};
    look.scale = assets::Float2{2.0f, 3.0f};
    // Noted so that the last check can tell that the look marked the widget as changed.
    const std::int32_t before = w.changeCount();
    view->show(look);
    ASSERT_NE(material(w), nullptr);
    EXPECT_EQ(material(w)->shader()->name(), "Unlit/Ring");
    EXPECT_EQ(material(w)->mainTexture().get(), look.texture.get());
    EXPECT_EQ(material(w)->texture("_Mask").get(), look.mask.get());
    // The look's maskName replaces the name the mask texture had before.
    EXPECT_EQ(static_cast<engine::TextureBase&>(*look.mask).name(), "ab_ring");
    EXPECT_FLOAT_EQ(material(w)->mainTextureOffset().y, 0.2f);
    EXPECT_FLOAT_EQ(material(w)->mainTextureScale().x, 2.0f);
    EXPECT_EQ(w.mainTexture().get(), look.texture.get());
    EXPECT_EQ(w.uvRect().x, 0.25f);
    EXPECT_EQ(w.uvRect().height, 0.25f);
    EXPECT_GT(w.changeCount(), before);
}

TEST_F(TextureWidgetViewTest, OnlyATextureMadeForTheWidgetIsDestroyedByTheNextLook) {
    struct Case {
        const char* name;
        bool destroyPrevious;
        bool destroyed;
    };
    // Both conditions are needed for the destruction: the name with the leading underscores, which
    // marks a texture made for one widget, and destroyPrevious in the next look. Each of the last
    // two cases lacks one of them.
    const Case cases[] = {
        {"__uibgFalse", true, true},
        {"__uibgFalse", false, false},
        {"uibg", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new widget for each case, so no texture of an earlier case can be the previous one.
        TextureWidget& w = widget();
        const auto view = assets::TextureWidgetView::of(w);
        assets::ImageLook first;
        first.texture = texture(c.name);
        first.shader = "Unlit/Transparent Colored";
        view->show(first);
        assets::ImageLook second;
        second.texture = texture("next");
        second.shader = "Unlit/Transparent Colored";
        second.destroyPrevious = c.destroyPrevious;
        view->show(second);
        // first.texture still holds a Ref, so the object can be asked although its texture may
        // have been destroyed.
        EXPECT_EQ(static_cast<Texture2&>(*first.texture).alive(), !c.destroyed);
        EXPECT_EQ(w.mainTexture().get(), second.texture.get());
    }
}

TEST_F(TextureWidgetViewTest, TheFallbackShaderOrNoneAtAll) {
    TextureWidget& w = widget();
    const auto view = assets::TextureWidgetView::of(w);
    assets::ImageLook look;
    look.texture = texture("t");
    // Not defined, while Blend is, so the material must be made with the fallback.
    look.shader = "Unlit/Blend";
    look.fallbackShader = "Blend";
    view->show(look);
    ASSERT_NE(material(w), nullptr);
    EXPECT_EQ(material(w)->shader()->name(), "Blend");
    look.shader = "Unlit/Nowhere";
    look.fallbackShader.clear();
    // With neither shader to be found, the old material is taken off and the texture is still put
    // on the widget, with a warning in the log.
    view->show(look);
    EXPECT_EQ(material(w), nullptr);
    EXPECT_EQ(w.mainTexture().get(), look.texture.get());
    EXPECT_TRUE(logged(engine::LogSeverity::Warning,
                       "picture shown without a material, no shader: Unlit/Nowhere"));
}

TEST_F(TextureWidgetViewTest, OneViewPerWidgetWhileItIsHeld) {
    TextureWidget& a = widget("A");
    TextureWidget& b = widget("B");
    // The view has to be held: while it is, asking again for the same widget gives this same
    // object.
    auto held = assets::TextureWidgetView::of(a);
    EXPECT_EQ(assets::TextureWidgetView::of(a), held);
    EXPECT_NE(assets::TextureWidgetView::of(b), held);
    EXPECT_EQ(held->node(), a.node());
    engine.world().destroy(*a.node());
    // The destruction takes effect in a frame. After it the view answers null, so a holder that
    // outlives the widget does not reach a dead node.
    engine.runFrames(1, 0.0);
    EXPECT_EQ(held->node(), nullptr);
}

TEST_F(TextureWidgetViewTest, ScriptsShowATextureWithOrWithoutAMaskFolder) {
    TextureWidget& w = widget();
    const Ref<Texture2> picture = texture("bg");
    // Twelve values choose this form of the call. The empty Var after the offset is the scale, and
    // an empty one leaves the material's value alone.
    callScript(u"setImage",
               {text(u"ui"), text(u"bg"), Var(Ref<TextureWidget>(&w)), Var(true),
                Var(make<engine::Rect>(0.0f, 0.0f, 1.0f, 1.0f)), Var(picture), text(u"Ring"),
                text(u""), Var(make<engine::Vector2>(0.5f, 0.0f)), Var(), Var(), Var()});
    // The node is renamed to folder, picture name and flag put together: ui, bg and True. The
    // loading tests below wait for this name.
    EXPECT_EQ(w.node()->name(), "uibgTrue");
    ASSERT_NE(material(w), nullptr);
    // Scripts give the short shader name, and the call puts Unlit/ in front of it.
    EXPECT_EQ(material(w)->shader()->name(), "Unlit/Ring");
    EXPECT_EQ(w.uvRect().width, 1.0f);
    // The offset given, the scale left as it was.
    EXPECT_FLOAT_EQ(material(w)->mainTextureOffset().x, 0.5f);
    EXPECT_FLOAT_EQ(material(w)->mainTextureScale().x, 1.0f);

    const Ref<Texture2> other = texture("__uibgFalse");
    callScript(u"setImageWithMask", {text(u"ui"), text(u"fg"), Var(Ref<TextureWidget>(&w)),
                                     Var(false), Var(make<engine::Rect>(0.0f, 0.0f, 0.5f, 0.5f)),
                                     Var(other), text(u"Ring"), text(u"Mask"), text(u"none")});
    EXPECT_EQ(w.node()->name(), "uifgFalse");
    EXPECT_EQ(material(w)->shader()->name(), "Unlit/Ring");
    EXPECT_EQ(w.uvRect().width, 0.5f);
    // A missing mask picture is the default mask's place.
    EXPECT_EQ(material(w)->texture("_Mask"), engine::Engine::running().content().load(
                                                 assets::kDefaultMask, Texture2::staticType()));
    // A widget that is none is nothing to show on.
    callScript(u"setImage", {text(u"ui"), text(u"bg"), Var(), Var(true),
                             Var(make<engine::Rect>(0.0f, 0.0f, 1.0f, 1.0f)), Var(picture),
                             text(u""), text(u""), Var(), Var(), Var(), Var()});
    // Still the name from the call before, so the call without a widget changed nothing here.
    EXPECT_EQ(w.node()->name(), "uifgFalse");
}

TEST_F(TextureWidgetViewTest, ScriptsLoadALocalPictureOntoAWidget) {
    Texture2 pixels(4, 2, engine::TextureFormat::RGB24);
    const std::vector<std::uint8_t> jpeg = pixels.encodeToJpeg(90);
    const std::filesystem::path file = dirs_.local() / "ui" / "bg.jpg";
    std::filesystem::create_directories(file.parent_path());
    // The file lies in the client's local folder under ui, where the call looks for folder ui and
    // picture bg.jpg.
    test::ClientFolders::writeText(file, std::string(jpeg.begin(), jpeg.end()));
    TextureWidget& w = widget();
    callScript(u"LoadImage", {text(u"ui"), text(u"bg.jpg"), Var(Ref<TextureWidget>(&w))});
    // The picture arrives some frames after the call. The node's new name shows that it is there;
    // the limit of 20 frames makes a load that never ends fail at the check below instead of
    // hanging.
    for (int i = 0; i < 20 && w.node()->name() != "uibgFalse"; ++i) engine.runFrames(1, 0.02);
    // The extension is dropped from the name: bg.jpg gives bg.
    EXPECT_EQ(w.node()->name(), "uibgFalse");
    const auto* shown = dynamic_cast<const Texture2*>(w.mainTexture().get());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->width(), 4);
    // A picture read from a file gets the node's name with two underscores in front, the mark of a
    // texture made for this widget, which the next look may destroy.
    EXPECT_EQ(shown->name(), "__uibgFalse");
}

TEST_F(TextureWidgetViewTest, ABuiltInPictureIsSharedAndOutlivesTheNextOne) {
    Texture2 pixels(3, 3, engine::TextureFormat::RGB24);
    const std::vector<std::uint8_t> jpeg = pixels.encodeToJpeg(90);
    engine::BuiltInResources resources(dirs_.root() / "resources");
    // Declared after the resources it refers to, so it ends before they do.
    engine::ScopedBuiltInResources scope(resources);
    // Built-in pictures lie under Image/, then folder and name. The second picture goes to the
    // local folder instead, so the two loads take different ways.
    test::ClientFolders::writeText(dirs_.root() / "resources/Image/ui/bg.jpg",
                                   std::string(jpeg.begin(), jpeg.end()));
    test::ClientFolders::writeText(dirs_.local() / "ui/fg.jpg",
                                   std::string(jpeg.begin(), jpeg.end()));
    TextureWidget& w = widget();
    callScript(u"LoadImage", {text(u"ui"), text(u"bg.jpg"), Var(Ref<TextureWidget>(&w))});
    for (int i = 0; i < 20 && w.node()->name() != "uibgFalse"; ++i) engine.runFrames(1, 0.02);
    // Holds the texture past the second load, so that its state can be read at the end.
    const Ref<Texture2> shared = refCast<Texture2>(w.mainTexture());
    ASSERT_TRUE(shared);
    // The plain name, without underscores, keeps it from being taken for the widget's own texture.
    EXPECT_EQ(shared->name(), "bg");
    callScript(u"LoadImage", {text(u"ui"), text(u"fg.jpg"), Var(Ref<TextureWidget>(&w))});
    for (int i = 0; i < 20 && w.node()->name() != "uifgFalse"; ++i) engine.runFrames(1, 0.02);
    EXPECT_EQ(w.node()->name(), "uifgFalse");
    // Other widgets may show the same built-in texture, so replacing it on this one must leave it
    // alive.
    EXPECT_TRUE(shared->alive());
}

}  // namespace
}  // namespace zoka
