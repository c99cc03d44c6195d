// The toolkit's smaller pieces: label overflow, case and pivot, final alpha,
// atlas pictures, fonts, input validation, pop-up lists, the math helpers,
// the current touch and the stock tweens over one value.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.h"
#include "engine/render_stage.h"
#include "engine/sound_source.h"
#include "engine/ui/controls.h"
#include "engine/ui/events.h"
#include "engine/ui/fonts.h"
#include "engine/ui/layout.h"
#include "engine/ui/popup_list.h"
#include "engine/ui/stock_tweens.h"
#include "engine/ui/toolkit_math.h"

namespace zoka::engine::ui {
namespace {

// Sets inputs on one small toolkit object at a time and reads back what it derives from them, such
// as sizes, text, alpha and choices. Tests that need a node and attachments share a fixture with
// one engine and one node, while the atlas, font and math tests stand alone. Setters, clicks and
// touches show their result at once. The tween tests have to run frames, at first with a step of
// half the duration, so that the expected value is the midpoint.
struct ValuesTest : ::testing::Test {
    Engine engine;
    Node& node = engine.world().create("N");
};

TEST_F(ValuesTest, LabelsResizeByTheirOverflowAndPrintTheirCase) {
    Label& l = node.add<Label>();
    l.setFontSize(10);
    l.setText(u"[ff0000]abc[-]\nde");
    EXPECT_EQ(l.width(), 100);  // Shrink: the size stays
    // Characters are measured as wide and lines as high as the font size: abc gives 3 * 10 = 30,
    // two lines give 20, and the colour symbols take no room.
    l.setOverflow(Label::Overflow::ResizeFreely);
    EXPECT_EQ(l.width(), 30);
    EXPECT_EQ(l.height(), 20);
    l.setOverflow(Label::Overflow::ResizeHeight);
    l.setWidth(20);
    l.setText(u"abcdef");  // three lines of two
    EXPECT_EQ(l.width(), 20);
    EXPECT_EQ(l.height(), 30);
    l.setText(u"[ff0000]Ab\u00e9[-]");
    // The change of case reaches the hex digits of the colour symbol, which read the same either
    // way, and letters beyond ASCII. It applies to the processed text alone; text keeps what was
    // set.
    l.setModifier(Label::Modifier::ToUppercase);
    EXPECT_EQ(l.processedText(), u"[FF0000]AB\u00c9[-]");
    l.setModifier(Label::Modifier::ToLowercase);
    EXPECT_EQ(l.processedText(), u"[ff0000]ab\u00e9[-]");
    EXPECT_EQ(l.text(), u"[ff0000]Ab\u00e9[-]");
}

TEST_F(ValuesTest, PivotOffsetsRunFromTopLeftToBottomRight) {
    Label& l = node.add<Label>();
    using P = Widget::Pivot;
    // x runs from 0 at the left to 1 at the right, but y is 1 at the top and 0 at the bottom.
    const std::pair<P, Vector2> cases[] = {{P::TopLeft, {0, 1}},      {P::Top, {0.5f, 1}},
                                           {P::Center, {0.5f, 0.5f}}, {P::Right, {1, 0.5f}},
                                           {P::BottomLeft, {0, 0}},   {P::BottomRight, {1, 0}}};
    for (const auto& [pivot, offset] : cases) {
        l.setPivot(pivot);
        EXPECT_EQ(l.pivotOffset(), offset) << static_cast<int>(pivot);
    }
}

TEST_F(ValuesTest, TheFinalAlphaMultipliesTheAncestorsRects) {
    Panel& panel = node.add<Panel>();
    panel.setAlpha(0.5f);
    Node& middle = engine.world().create("Middle", &node);  // no rect: skipped
    Node& leaf = engine.world().create("Leaf", &middle);
    Label& l = leaf.add<Label>();
    l.setAlpha(0.5f);
    EXPECT_FLOAT_EQ(l.finalAlpha(), 0.25f);
    // A rect added in between joins the product on the next read, 0.5 * 0.5 * 0.5 = 0.125, so the
    // chain of ancestors is not fixed when the leaf's label is made.
    middle.add<Label>().setAlpha(0.5f);
    EXPECT_FLOAT_EQ(l.finalAlpha(), 0.125f);
    // The product goes upwards only: the rects below the panel leave its own alpha alone.
    EXPECT_FLOAT_EQ(panel.finalAlpha(), 0.5f);
}

TEST(AtlasTest, PicturesKeepTheirPlaceAndBorders) {
    Ref<Atlas> atlas = make<Atlas>();
    atlas->add(u"b", {10, 20});
    Ref<AtlasSprite> framed = make<AtlasSprite>();
    framed->name = u"a";
    framed->x = 4;
    framed->width = 30;
    // A border on one side is enough for hasBorder.
    framed->borderTop = 3;
    atlas->add(framed);
    atlas->add(Ref<AtlasSprite>());  // none: ignored
    // a leads although b was added first, and the null picture has left no entry.
    EXPECT_EQ(atlas->names(), (std::vector<std::u16string>{u"a", u"b"}));
    ASSERT_NE(atlas->find(u"a"), nullptr);
    EXPECT_TRUE(atlas->find(u"a")->hasBorder());
    EXPECT_FALSE(atlas->find(u"b")->hasBorder());
    EXPECT_EQ(atlas->find(u"b")->height, 20);
    EXPECT_EQ(atlas->find(u"c"), nullptr);
}

TEST(FontTest, BitmapFontsMeasureTheWidestLineWithoutMarkup) {
    BitmapFont font;
    font.lineHeight = 12;
    font.addGlyph(u'a', 5);
    font.addGlyph(u'b', 7);
    struct Case {
        std::u16string_view text;
        std::int32_t width, height;
    };
    // Empty text still has one line, 12 high, and a closing newline adds another, which makes 36
    // for three. The widest line is bbb, 3 * 7 = 21. A character without a glyph adds no width, so
    // a?b is 5 + 7 = 12; [b] is no colour symbol, and only its b counts.
    const Case cases[] = {{u"", 0, 12},          {u"ab", 12, 12},  {u"[00ff00]ab[-]", 12, 12},
                          {u"a\nbbb\n", 21, 36}, {u"a?b", 12, 12}, {u"[b]", 7, 12}};
    for (const Case& c : cases) {
        EXPECT_EQ(font.printedWidth(c.text), c.width);
        EXPECT_EQ(font.printedHeight(c.text), c.height);
    }
    Font dynamic(u"Arial");
    EXPECT_FALSE(dynamic.hasCharacter(u'x'));
    // A dynamic font has a character once it was requested; the repeated x is counted once, which
    // leaves 2.
    dynamic.requestCharacters(u"xyx");
    EXPECT_TRUE(dynamic.hasCharacter(u'x'));
    EXPECT_EQ(dynamic.characterCount(), 2);
}

TEST_F(ValuesTest, InputFieldsValidateAndLimitWhatIsSet) {
    InputField& f = node.add<InputField>();
    using V = InputField::Validation;
    struct Case {
        V validation;
        std::int32_t limit;
        std::u16string_view in, out;
    };
    // A limit of 0 means none. Characters are judged against what is already kept: a minus passes
    // in first place only, and Float lets one point through, so -1.2.3x becomes -1.23. Username
    // turns letters to lower case, and Name capitalises each word and drops surplus spaces. The
    // limit counts the characters kept.
    const Case cases[] = {
        {V::None, 0, u"a b!", u"a b!"},
        {V::None, 3, u"abcdef", u"abc"},
        {V::Integer, 0, u"-1-2a3", u"-123"},
        {V::Integer, 0, u"4-", u"4"},
        {V::Float, 0, u"-1.2.3x", u"-1.23"},
        {V::Alphanumeric, 0, u"a_B 9!", u"aB9"},
        {V::Username, 0, u"Ann_Lee 7", u"ann_lee7"},
        {V::Name, 0, u"  jOHN   smith", u"John Smith"},
        {V::Name, 0, u"o'neil2", u"Oneil"},
        {V::Integer, 2, u"12345", u"12"},
    };
    for (const Case& c : cases) {
        f.validation = c.validation;
        f.characterLimit = c.limit;
        f.setValue(std::u16string(c.in));
        EXPECT_EQ(f.value(), c.out);
    }
    Label& label = node.add<Label>();
    f.label = Ref<Label>(&label);
    f.validation = V::None;
    f.characterLimit = 0;
    // The label gets one star for each character, six for this value.
    f.inputType = InputField::InputType::Password;
    f.setValue(u"s3cret");
    EXPECT_EQ(label.text(), u"******");
}

TEST_F(ValuesTest, APopupListOpensOnAClickAndChoosesItsItems) {
    PopupList& list = node.add<PopupList>();
    ToolkitCamera::click(node);
    EXPECT_FALSE(list.isOpen());  // empty: never opens
    list.items = {u"Easy", u"Hard"};
    Label& label = node.add<Label>();
    list.textLabel = Ref<Label>(&label);
    ToolkitCamera::click(node);
    EXPECT_TRUE(list.isOpen());
    // An unknown item is refused and leaves the list open; a known one is taken, closes the list
    // and is written to the label.
    EXPECT_FALSE(list.select(u"Nightmare"));
    EXPECT_TRUE(list.isOpen());
    EXPECT_TRUE(list.select(u"Hard"));
    EXPECT_FALSE(list.isOpen());
    EXPECT_EQ(list.value(), u"Hard");
    EXPECT_EQ(label.text(), u"Hard");
    // Auto drops above in the lower half of the screen.
    node.setLocalPosition({0, 0.5f, 0});
    EXPECT_FALSE(list.opensAbove());
    node.setLocalPosition({0, -0.5f, 0});
    EXPECT_TRUE(list.opensAbove());
    // The node is still in the lower half, so this shows that a fixed position overrules the
    // automatic choice.
    list.position = PopupList::Position::Below;
    EXPECT_FALSE(list.opensAbove());
}

TEST(ToolkitMathTest, IndicesAnglesColoursAndHexDigits) {
    using M = ToolkitMath;
    // The second argument is a count, so the last index is one less: 9 of 4 clamps to 3 and
    // repeats to 9 - 8 = 1, while -1 repeats to 3. A count of 0 gives 0 and not a division by
    // zero.
    EXPECT_EQ((std::vector<std::int32_t>{M::clampIndex(-3, 4), M::clampIndex(9, 4),
                                         M::clampIndex(2, 0), M::repeatIndex(-1, 4),
                                         M::repeatIndex(9, 4), M::repeatIndex(3, 0)}),
              (std::vector<std::int32_t>{0, 3, 0, 3, 1, 0}));
    // Results lie above -180 and up to 180: 270 - 360 = -90, while -180 and 540 both come out as
    // 180.
    const std::pair<float, float> angles[] = {{270, -90},  {-270, 90}, {180, 180},
                                              {-180, 180}, {540, 180}, {45, 45}};
    for (const auto& [in, out] : angles) EXPECT_FLOAT_EQ(M::wrapAngle(in), out) << in;
    // The factor is not held to 1, so the result may pass the end: 2 + 2 * 1.5 = 5.
    EXPECT_FLOAT_EQ(M::lerp(2, 4, 1.5f), 5);
    EXPECT_FLOAT_EQ(M::springFactor(10, 0.1), static_cast<float>(1 - std::exp(-1.0)));
    EXPECT_EQ(M::colorToInt({1, 0, 0, 1}), static_cast<std::int32_t>(0xFF0000FFu));
    // Channels are held to 0..1 first and NaN counts as 0. 0.5 * 255 = 127.5 rounds up to 0x80.
    // Red takes the highest byte and alpha the lowest.
    EXPECT_EQ(M::colorToInt({2, -1, 0.5f, std::nanf("")}), static_cast<std::int32_t>(0xFF008000u));
    EXPECT_EQ(M::intToColor(static_cast<std::int32_t>(0x00FF0080u)), Color(0, 1, 0, 128 / 255.0f));
    // Only the low 24 bits are printed, so the leading 1 is dropped and -1 gives six F digits.
    EXPECT_EQ(M::decimalToHex24(0x1ABCDEF), u"ABCDEF");
    EXPECT_EQ(M::decimalToHex24(-1), u"FFFFFF");
    EXPECT_EQ((std::vector<std::int32_t>{M::hexToDecimal(u'7'), M::hexToDecimal(u'b'),
                                         M::hexToDecimal(u'F'), M::hexToDecimal(u'g')}),
              (std::vector<std::int32_t>{7, 11, 15, -1}));
}

TEST_F(ValuesTest, TheCurrentTouchRecordsPressDragAndRelease) {
    ToolkitCamera::Touch& t = ToolkitCamera::currentTouch();
    ToolkitCamera::press(node, true);
    EXPECT_EQ(t.pressed.get(), &node);
    EXPECT_FALSE(t.dragStarted);
    ToolkitCamera::drag(node, Vector2(2, 3));
    ToolkitCamera::drag(node, Vector2(1, -1));
    // delta holds the last drag alone, totalDelta the sum since the press: (2, 3) + (1, -1) = (3,
    // 2).
    EXPECT_EQ(t.delta, Vector2(1, -1));
    EXPECT_EQ(t.totalDelta, Vector2(3, 2));
    EXPECT_TRUE(t.dragStarted);
    ToolkitCamera::press(node, false);
    // The release clears pressed but leaves current on the node.
    EXPECT_EQ(t.pressed.get(), nullptr);
    EXPECT_EQ(t.current.get(), &node);
    ToolkitCamera::hover(node, true);
    EXPECT_EQ(ToolkitCamera::hoveredObject(), &node);
    ToolkitCamera::hover(node, false);
    EXPECT_EQ(ToolkitCamera::hoveredObject(), nullptr);
}

TEST_F(ValuesTest, ScalarTweensDriveTheirValueAndNeedTheirTarget) {
    Label& l = node.add<Label>();
    SoundSource& sound = node.add<SoundSource>();
    ViewCamera& camera = node.add<ViewCamera>();
    // The sizes are set before the tweens begin, because begin takes the current value as the
    // start.
    l.setWidth(100);
    l.setHeight(10);
    WidthTween::begin(node, 1, 200);
    HeightTween::begin(node, 1, 31);
    VolumeTween::begin(node, 1, 0.0f);
    FovTween::begin(node, 1, 90);
    OrthoSizeTween::begin(node, 1, 3);
    ColourTween::begin(node, 1, {0, 0, 0, 0});
    // Half way between start and target: the camera's defaults give (60 + 90) / 2 = 75 and (1 + 3)
    // / 2 = 2, and the height gives (10 + 31) / 2 = 20.5.
    engine.runFrames(1, 0.5);
    EXPECT_EQ(l.width(), 150);
    EXPECT_EQ(l.height(), 21);  // 20.5 rounds away from 0
    EXPECT_FLOAT_EQ(sound.volume(), 0.5f);
    EXPECT_FLOAT_EQ(camera.fieldOfView, 75);
    EXPECT_FLOAT_EQ(camera.orthographicSize, 2);
    EXPECT_EQ(l.color(), Color(0.5f, 0.5f, 0.5f, 0.5f));
    engine.runFrames(1, 0.5);
    EXPECT_EQ(l.width(), 200);
    EXPECT_EQ(sound.volume(), 0.0f);
    // Without a widget the tween leaves its node alone.
    Node& bare = engine.world().create("Bare");
    // Even with a duration of 0, where the end value would be set at once, there is nothing to
    // set; the value reads 0 and the tween ends disabled.
    WidthTween& w = WidthTween::begin(bare, 0, 50);
    EXPECT_EQ(w.value(), 0);
    EXPECT_FALSE(w.enabled());
}

TEST_F(ValuesTest, TransformAndRotationTweensMoveTheWholePose) {
    Node& end = engine.world().create("End");
    end.setLocalPosition({10, 0, 0});
    end.setLocalEuler({0, 0, 90});
    end.setLocalScale({3, 3, 3});
    TransformTween::begin(node, 1, &end);
    // Half way from the node's untouched pose: 10 / 2 = 5, 90 / 2 = 45 and (1 + 3) / 2 = 2.
    engine.runFrames(1, 0.5);
    EXPECT_EQ(node.localPosition(), (Float3{5, 0, 0}));
    EXPECT_EQ(node.localEuler(), (Float3{0, 0, 45}));
    EXPECT_EQ(node.localScale(), (Float3{2, 2, 2}));
    RotationTween& r = RotationTween::begin(node, 0, {0, 180, 0});
    EXPECT_EQ(node.localEuler(), (Float3{0, 180, 0}));
    // from was read before the turn, so it holds the 45 degrees left by the transform tween.
    EXPECT_EQ(r.from, (Float3{0, 0, 45}));
    // A destroyed end leaves the node where it is.
    TransformTween::begin(node, 1, &end);
    engine.world().destroy(end);
    engine.runFrames(1, 0.0);  // the destruction is due at the frame's end
    // Read once the end node is gone but with the tween's duration still to run, so the later
    // frames are the ones under test.
    const Float3 at = node.localPosition();
    engine.runFrames(2, 0.25);
    EXPECT_EQ(node.localPosition(), at);
}

}  // namespace
}  // namespace zoka::engine::ui
