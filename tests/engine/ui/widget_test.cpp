// The widgets' state as the screens read and write it: label texts, colours,
// font size and printed height; sprite names sized from the atlas table and
// fill amounts; the texture widget's texture, material, UV rectangle, size,
// alpha, change marks and the collider that follows its size.

#include "engine/ui/widget.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/physics.h"

namespace zoka::engine::ui {
namespace {

// GoogleTest builds a new fixture for each test, so no widget state carries over from one test to
// the next. The engine must be declared before node, because members are initialised in order and
// node comes from the engine's world.
struct WidgetTest : ::testing::Test {
    Engine engine;
    Node& node = engine.world().create("W");
};

TEST_F(WidgetTest, PrintedHeightFollowsTheLineRule) {
    struct Case {
        std::u16string_view text;
        std::int32_t width;
        std::int32_t fontSize;
        std::int32_t lines;
    };
    // A line holds width / fontSize characters, and at least one. Twenty-six letters at 200 / 20 =
    // 10 a line give 10 + 10 + 6, so three lines. Empty text still counts as one line, and a
    // newline at the end opens another, which makes "ab\n" two.
    const Case cases[] = {
        {u"", 100, 20, 1},
        {u"short", 100, 20, 1},             // 5 characters of 20 fit in 100
        {u"sixsix", 100, 20, 2},            // 6 do not: one wraps
        {u"a\nb\n\nc", 100, 20, 4},         // an empty line counts
        {u"[ff0000]abcde[-]", 100, 20, 1},  // markup takes no room
        {u"abcdefghijk", 30, 20, 11},       // narrower than one character: one a line
        {u"abcdefghijklmnopqrstuvwxyz", 200, 20, 3},
        {u"ab\n", 100, 20, 2},
    };
    // One label serves all the rows, so a count left over from the previous text, width or font
    // size would show up as a failure.
    Label& label = node.add<Label>();
    for (const Case& c : cases) {
        label.setText(std::u16string(c.text));
        label.setWidth(c.width);
        label.setFontSize(c.fontSize);
        EXPECT_EQ(label.lineCount(), c.lines) << label.text().size();
        // Nothing is added between lines: three lines of 20 are 60 high.
        EXPECT_EQ(label.printedHeight(), c.lines * c.fontSize);
    }
}

TEST_F(WidgetTest, LabelTextColoursAndFontSize) {
    Label& label = node.add<Label>();
    EXPECT_EQ(label.text(), u"");
    EXPECT_EQ(label.color(), Color::white());
    // Counts are compared with this starting value, so the test does not depend on how many
    // changes the creation itself marked.
    const int before = label.changeCount();
    label.setText(u"[775739]MSG_OK[-]");
    EXPECT_EQ(label.changeCount(), before + 1);
    label.setText(u"[775739]MSG_OK[-]");  // unchanged: no redraw asked
    EXPECT_EQ(label.changeCount(), before + 1);
    EXPECT_EQ(label.text(), u"[775739]MSG_OK[-]");

    label.setColor({253 / 255.0f, 240 / 255.0f, 186 / 255.0f, 1});
    label.setEffectColor({0.59607846f, 0.2509804f, 0, 1});
    EXPECT_EQ(label.color(), Color(253 / 255.0f, 240 / 255.0f, 186 / 255.0f, 1));
    EXPECT_EQ(label.effectColor(), Color(0.59607846f, 0.2509804f, 0, 1));
    // Zero is raised to 1. The characters on a line come from dividing the width by the font size,
    // so a size of zero would leave that rule without a meaning.
    label.setFontSize(0);
    EXPECT_EQ(label.fontSize(), 1);
}

TEST_F(WidgetTest, SpritesTakeTheirPictureSizeFromTheAtlas) {
    Ref<Atlas> atlas = make<Atlas>();
    atlas->add(u"num1", {24, 30});
    atlas->add(u"Quality3", {90, 92});
    SpriteWidget& sprite = node.add<SpriteWidget>();
    sprite.setAtlas(atlas);
    struct Case {
        std::u16string_view name;
        std::int32_t width, height;
    };
    const Case cases[] = {
        {u"num1", 24, 30},
        {u"Quality3", 90, 92},
        {u"missing", 90, 92},  // no such picture: the size stays
    };
    // The order of the rows matters: "missing" expects the 90 x 92 that Quality3 left behind. The
    // name is still taken over when the atlas has no such picture.
    for (const Case& c : cases) {
        sprite.setSpriteName(std::u16string(c.name));
        sprite.makePixelPerfect();
        EXPECT_EQ(sprite.spriteName(), c.name);
        EXPECT_EQ(sprite.width(), c.width);
        EXPECT_EQ(sprite.height(), c.height);
    }
    // This second sprite has no atlas, so it has nowhere to look up a size and keeps its starting
    // width of 100.
    SpriteWidget& bare = node.add<SpriteWidget>();
    bare.setSpriteName(u"num1");
    bare.makePixelPerfect();
    EXPECT_EQ(bare.width(), 100);
}

TEST_F(WidgetTest, FillAmountIsKeptAsGiven) {
    SpriteWidget& bar = node.add<SpriteWidget>();
    EXPECT_EQ(bar.fillAmount(), 1.0f);
    // Values outside 0 to 1 come back as well, so a caller that needs the range must clamp before
    // it sets the amount.
    for (float f : {0.0f, 0.37f, 1.0f, -0.2f, 1.25f}) {
        bar.setFillAmount(f);
        EXPECT_EQ(bar.fillAmount(), f);
    }
}

TEST_F(WidgetTest, TextureWidgetStateAndItsCollider) {
    BoxCollider3& box = node.add<BoxCollider3>();
    // The centre starts away from zero so that its reset, once the collider follows the widget,
    // can be seen.
    box.center = Vector3(1, 2, 3);
    TextureWidget& tex = node.add<TextureWidget>();
    EXPECT_EQ(tex.uvRect(), Rect(0, 0, 1, 1));
    EXPECT_FALSE(tex.mainTexture());
    EXPECT_FALSE(tex.material());

    const Ref<Texture2> texture = make<Texture2>(8, 4);
    const Ref<Material> material = make<Material>(Shader::define("Unlit/Transparent Colored"));
    const int before = tex.changeCount();
    tex.setMainTexture(texture);
    tex.setMaterial(material);
    tex.setUvRect({0.5f, 0, 0.5f, 1});
    tex.markAsChanged();
    EXPECT_EQ(tex.mainTexture(), texture);
    EXPECT_EQ(tex.material(), material);
    EXPECT_EQ(tex.uvRect(), Rect(0.5f, 0, 0.5f, 1));
    // The three setters and the explicit mark count one change each.
    EXPECT_EQ(tex.changeCount(), before + 4);

    tex.setAlpha(0);
    EXPECT_EQ(tex.alpha(), 0.0f);
    EXPECT_EQ(tex.color().r, 1.0f);

    tex.setWidth(300);
    EXPECT_EQ(box.size, Vector3(1, 1, 1));  // not following yet
    // Switching this on resizes the collider at once, with the width of 300 set earlier and the
    // height of 100 the widget began with, and no depth.
    tex.setAutoResizeBoxCollider(true);
    EXPECT_EQ(box.size, Vector3(300, 100, 0));
    EXPECT_EQ(box.center, Vector3(0, 0, 0));
    tex.setHeight(721);
    tex.setWidth(1281);
    EXPECT_EQ(box.size, Vector3(1281, 721, 0));
    // The width has a floor of 2, and the collider receives the corrected value, not the -5 asked
    // for.
    tex.setWidth(-5);
    EXPECT_EQ(tex.width(), 2);
    EXPECT_EQ(box.size, Vector3(2, 721, 0));
    // Without a collider the size changes alone.
    engine.world().destroy(box);
    // A frame runs between the destroy and the next resize; box must not be used from the destroy
    // on.
    engine.runFrames(1, 0.0);
    tex.setWidth(640);
    EXPECT_EQ(tex.width(), 640);
}

TEST_F(WidgetTest, CopiesKeepTheirState) {
    Label& label = node.add<Label>();
    label.setText(u"copied");
    label.setFontSize(30);
    Node& copy = engine.world().instantiate(node);
    Label* copied = copy.attachment<Label>();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, &label);
    EXPECT_EQ(copied->text(), u"copied");
    EXPECT_EQ(copied->fontSize(), 30);
}

}  // namespace
}  // namespace zoka::engine::ui
