// Tables, scroll view drags, panel springs, wrapping lists, centring on a
// child, and fitting to the screen.

#include <gtest/gtest.h>

#include "core/delegate.h"
#include "engine/engine.h"
#include "engine/screen.h"
#include "engine/ui/controls.h"
#include "engine/ui/events.h"
#include "engine/ui/screen_fit.h"
#include "engine/ui/scrolling.h"

namespace zoka::engine::ui {
namespace {

// Drives layout and scrolling attachments in a live engine and compares the local positions they
// leave behind. One fixture holds a panel node with a content node below it: scrolling moves the
// panel node while clipOffset runs the opposite way, and tables, wrapping and centring work on the
// children of the content node. The other fixture starts from a 1280 by 720 screen and a root,
// from which heights, anchors and stretches are worked out. Springs and an anchor's own start need
// frames to be run; other results are read right after a direct call.
struct ScrollingTest : ::testing::Test {
    Engine engine;
    Node& panelNode = engine.world().create("Panel");
    Node& content = engine.world().create("Content", &panelNode);

    // A widget is added for a positive width only, so a bare name gives a node without a size, and
    // a height passed with width 0 is ignored.
    Node& child(const std::string& name, std::int32_t w = 0, std::int32_t h = 0) {
        Node& n = engine.world().create(name, &content);
        if (w > 0) {
            Label& l = n.add<Label>();
            l.setWidth(w);
            l.setHeight(h);
        }
        return n;
    }
    // Inactive children are listed too, which is why each expected list in the table test has a
    // fifth entry for the hidden node.
    std::vector<Float3> positions() const {
        std::vector<Float3> p;
        for (const Node* c : content.children()) p.push_back(c->localPosition());
        return p;
    }
};

TEST_F(ScrollingTest, TablesSizeColumnsAndRowsByTheirWidestAndHighest) {
    child("b", 40, 30);
    child("a", 60, 10);
    child("c", 20, 50);
    child("bare");  // no widget: 0 by 0
    Node& hidden = child("hidden", 500, 500);
    hidden.setActive(false);
    WidgetTable& t = content.add<WidgetTable>();
    t.columns = 2;
    t.padding = Vector2(5, 2);
    struct Case {
        WidgetTable::Direction direction;
        std::int32_t columns;
        bool sorted;
        std::vector<Float3> cells;  // in child order, hidden last and left alone
    };
    using D = WidgetTable::Direction;
    // A cell starts one padding after the column or row before it: x is 40 + 5 = 45, y is 30 + 2 =
    // 32, negative when rows go down. With 0 columns all cells share one row, so x runs 0, 45, 45
    // + 60 + 5 = 110 and 110 + 20 + 5 = 135.
    const Case cases[] = {
        // Columns 40 (b, c) and 60 (a, bare) wide, rows 30 and 50 high.
        {D::Down, 2, false, {{0, 0}, {45, 0}, {0, -32}, {45, -32}, {0, 0}}},
        {D::Up, 2, false, {{0, 0}, {45, 0}, {0, 32}, {45, 32}, {0, 0}}},
        {D::Down, 0, false, {{0, 0}, {45, 0}, {110, 0}, {135, 0}, {0, 0}}},
        // By name a, b, bare, c: columns 60 and 40 wide.
        {D::Down, 2, true, {{65, 0}, {0, 0}, {65, -32}, {0, -32}, {0, 0}}},
    };
    for (const Case& c : cases) {
        t.direction = c.direction;
        t.columns = c.columns;
        t.sorted = c.sorted;
        t.reposition();
        EXPECT_EQ(positions(), c.cells) << c.columns << c.sorted;
    }
}

TEST_F(ScrollingTest, ADragScrollsAlongTheMovementAndTheClipOffsetFollows) {
    Panel& panel = panelNode.add<Panel>();
    ScrollView& view = panelNode.add<ScrollView>();
    struct Case {
        ScrollView::Movement movement;
        Float3 moved;
    };
    using M = ScrollView::Movement;
    const Case cases[] = {{M::Horizontal, {10, 0, 0}},
                          {M::Vertical, {0, -20, 0}},
                          {M::Unrestricted, {10, -20, 0}},
                          {M::Custom, {5, 0, 0}}};
    // The custom movement scales the drag on each axis: (10, -20) by (0.5, 0) gives (5, 0).
    view.customMovement = Vector2(0.5f, 0);
    for (const Case& c : cases) {
        // Both are put back before each case because a drag moves the panel from where it stands;
        // the second case would otherwise start at the first one's (10, 0).
        panelNode.setLocalPosition({});
        panel.clipOffset = Vector2();
        view.movement = c.movement;
        Node& item = child("item");
        item.add<DragScrollView>();
        // The drag goes to the item, whose DragScrollView is not told which view to move: it
        // reaches the one on the panel, two levels up.
        ToolkitCamera::drag(item, Vector2(10, -20));
        EXPECT_EQ(panelNode.localPosition(), c.moved);
        EXPECT_EQ(panel.clipOffset, Vector2(-c.moved.x, -c.moved.y));
    }
}

TEST_F(ScrollingTest, APanelSpringScrollsToItsTargetAndADragStopsIt) {
    Panel& panel = panelNode.add<Panel>();
    ScrollView& view = panelNode.add<ScrollView>();
    PanelSpring& spring = PanelSpring::begin(panelNode, {-300, 0, 0}, 10);
    // After two short steps the spring is still under way, so the clip offset is compared with the
    // position just read, not with a fixed number.
    engine.runFrames(2, 0.05);
    const float x = panelNode.localPosition().x;
    EXPECT_LT(x, 0.0f);
    EXPECT_GT(x, -300.0f);
    EXPECT_FLOAT_EQ(panel.clipOffset.x, -x);
    // Ten more simulated seconds. The exact target and a disabled spring are asked for, so it has
    // to land and switch itself off, not creep ever closer.
    engine.runFrames(200, 0.05);
    EXPECT_EQ(panelNode.localPosition(), (Float3{-300, 0, 0}));
    EXPECT_EQ(panel.clipOffset, Vector2(300, 0));
    EXPECT_FALSE(spring.enabled());
    PanelSpring::begin(panelNode, {0, 0, 0}, 10);
    view.drag(Vector2(1, 0));
    EXPECT_FALSE(spring.enabled());
}

// Counts the nodes it is called with.
class NodeList final : public Callable {
public:
    const HostType& hostType() const override { return types::object(); }
    Var call(std::span<const Var> args) const override {
        // A call without arguments is kept as null, so it shows up in the comparison instead of
        // passing unseen.
        got.push_back(args.empty() ? nullptr : args[0].as<Node>());
        return Var();
    }
    // Mutable because call is const in the interface and still has to record.
    mutable std::vector<Node*> got;
};

TEST_F(ScrollingTest, WrapContentMovesTheItemsThatLeftTheRow) {
    Panel& panel = panelNode.add<Panel>();
    panel.clipping = Panel::Clipping::SoftClip;
    panel.baseClipRegion = Vector4(0, 0, 200, 100);
    panelNode.add<ScrollView>();
    for (int i = 0; i < 4; ++i) child("i" + std::to_string(i));
    WrapContent& wrap = content.add<WrapContent>();
    Ref<NodeList> calls = make<NodeList>();
    wrap.onInitializeItem = Delegate::forCallable(EventListener::nodeDelegateType(), calls);
    wrap.reposition();
    EXPECT_EQ(positions(), (std::vector<Float3>{{0, 0}, {100, 0}, {200, 0}, {300, 0}}));
    // The row is 400 long: 300 is more than 200 from the centre.
    EXPECT_EQ(wrap.wrapContent(), 1);
    // The last item moves by one whole row, 300 - 400 = -100, which is index -1 at a spacing of
    // 100. The item at 200 is exactly on the limit and stays.
    EXPECT_EQ(positions(), (std::vector<Float3>{{0, 0}, {100, 0}, {200, 0}, {-100, 0}}));
    EXPECT_EQ(calls->got, (std::vector<Node*>{content.children()[3]}));
    EXPECT_EQ(wrap.realIndex(*content.children()[3]), -1);
    // Scrolled left by 250: the first items go to the far end.
    content.setLocalPosition({-250, 0, 0});
    // The centre now lies at x = 250 of the content. The items at 0 and -100 are 250 and 350 away,
    // so each moves by 400, to 400 and 300; those at 100 and 200 are near enough to stay.
    EXPECT_EQ(wrap.wrapContent(), 2);
    EXPECT_EQ(positions(), (std::vector<Float3>{{400, 0}, {100, 0}, {200, 0}, {300, 0}}));
    // Indices kept to 0..3: the item at 4 may not stay there.
    wrap.minIndex = 0;
    wrap.maxIndex = 3;
    // This puts the centre at x = -100. The item at 400 is 500 away and goes back by 400 to 0,
    // whose index 0 is inside the range.
    content.setLocalPosition({100, 0, 0});
    wrap.wrapContent();
    EXPECT_EQ(content.children()[0]->localPosition(), (Float3{0, 0}));
}

TEST_F(ScrollingTest, AVerticalRowWrapsAlongY) {
    Panel& panel = panelNode.add<Panel>();
    panel.clipping = Panel::Clipping::SoftClip;
    panelNode.add<ScrollView>().movement = ScrollView::Movement::Vertical;
    for (int i = 0; i < 3; ++i) child("i" + std::to_string(i));
    WrapContent& wrap = content.add<WrapContent>();
    wrap.itemSize = 50;
    wrap.reposition();
    EXPECT_EQ(positions(), (std::vector<Float3>{{0, 0}, {0, -50}, {0, -100}}));
    // Three items of 50 make a row of 150, so -100 is more than 75 from the centre and moves by
    // 150 to 50. Rows count downwards, hence index -1 for a positive y.
    EXPECT_EQ(wrap.wrapContent(), 1);
    EXPECT_EQ(positions(), (std::vector<Float3>{{0, 0}, {0, -50}, {0, 50}}));
    EXPECT_EQ(wrap.realIndex(*content.children()[2]), -1);
}

TEST_F(ScrollingTest, CenteringBringsTheNearestOrClickedChildToTheCentre) {
    Panel& panel = panelNode.add<Panel>();
    panel.clipping = Panel::Clipping::SoftClip;
    panel.baseClipRegion = Vector4(0, 0, 300, 100);
    panelNode.add<ScrollView>();
    Node& a = child("a");
    Node& b = child("b");
    a.setLocalPosition({-40, 0, 0});
    b.setLocalPosition({90, 7, 0});
    CenterOnChild& center = content.add<CenterOnChild>();
    // Strength 0 moves the panel at once, so the result can be read without running a frame; the
    // 20 set later makes it glide and needs frames.
    center.springStrength = 0;
    center.recenter();
    EXPECT_EQ(center.centeredObject(), &a);
    EXPECT_EQ(panelNode.localPosition(), (Float3{40, 0, 0}));  // horizontal only
    EXPECT_EQ(panel.clipOffset, Vector2(-40, 0));
    b.add<CenterOnClick>();
    center.springStrength = 20;
    // The click picks b although it is not the nearest child. Its x of 90 asks for a panel
    // position of -90, and its y of 7 is ignored as before.
    ToolkitCamera::click(b);
    EXPECT_EQ(center.centeredObject(), &b);
    engine.runFrames(300, 0.05);
    EXPECT_EQ(panelNode.localPosition(), (Float3{-90, 0, 0}));
    EXPECT_EQ(panel.clipOffset, Vector2(90, 0));
}

// Each initialiser uses members declared above it, so the order of engine, ui, root and node must
// stay. The node sits below ui so that its attachments can find the root.
struct ScreenFitTest : ::testing::Test {
    Engine engine;
    Node& ui = engine.world().create("UI");
    WidgetRoot& root = ui.add<WidgetRoot>();
    Node& node = engine.world().create("N", &ui);

    ScreenFitTest() { screen().setSize(1280, 720); }
};

TEST_F(ScreenFitTest, TheRootsHeightIsManualOrTheScreensWithinBounds) {
    struct Case {
        bool fit;
        std::int32_t screenHeight, active;
    };
    // Without fitting, the manual height counts, 720 by default. With fitting, the screen's height
    // counts but is held between 320 and 1536, so 200 becomes 320 and 2000 becomes 1536.
    const Case cases[] = {{false, 720, 720},
                          {false, 360, 720},
                          {true, 720, 720},
                          {true, 200, 320},
                          {true, 2000, 1536}};
    for (const Case& c : cases) {
        root.fitScreenHeight = c.fit;
        screen().setSize(1280, c.screenHeight);
        EXPECT_EQ(root.activeHeight(), c.active);
        EXPECT_FLOAT_EQ(WidgetRoot::pixelSizeAdjustment(node),
                        static_cast<float>(c.active) / static_cast<float>(c.screenHeight));
    }
    // There is no root above this node, so the factor falls back to 1.
    Node& loose = engine.world().create("Loose");
    EXPECT_EQ(WidgetRoot::pixelSizeAdjustment(loose), 1.0f);
}

TEST_F(ScreenFitTest, AnchorsPutTheirNodeOnASideOfTheScreen) {
    // Twice the screen's height doubles the width as well, 1280 * 1440 / 720 = 2560, so the sides
    // lie 1280 and 720 from the centre.
    root.manualHeight = 1440;  // virtual screen 2560 x 1440
    WidgetAnchor& a = node.add<WidgetAnchor>();
    using S = WidgetAnchor::Side;
    const std::pair<S, Float3> cases[] = {
        {S::BottomLeft, {-1280, -720}}, {S::Top, {0, 720}},
        {S::Right, {1280, 0}},          {S::Center, {0, 0}},
        {S::TopRight, {1280, 720}},
    };
    node.setLocalPosition({0, 0, 3});
    for (const auto& [side, at] : cases) {
        a.side = side;
        a.apply();
        EXPECT_EQ(node.localPosition(), (Float3{at.x, at.y, 3}));
    }
    // side is still TopRight from the last pass, hence the start at (1280, 720). The relative
    // offset is a share of the virtual screen, 0.25 * 2560 = 640; the pixel offset is added as it
    // is.
    a.relativeOffset = Vector2(0.25f, 0);
    a.pixelOffset = Vector2(-10, 20);
    a.apply();
    EXPECT_EQ(node.localPosition(), (Float3{1280 + 640 - 10, 720 + 20, 3}));
}

TEST_F(ScreenFitTest, AnAnchorAppliesOnStartAndEachFrameWhenAsked) {
    WidgetAnchor& a = node.add<WidgetAnchor>();
    a.side = WidgetAnchor::Side::Left;
    engine.runFrames(1, 0.1);
    EXPECT_EQ(node.localPosition(), (Float3{-640, 0, 0}));
    screen().setSize(1000, 720);
    engine.runFrames(1, 0.1);
    EXPECT_EQ(node.localPosition().x, -640.0f);  // once only
    // Once the flag is cleared, the next frame picks up the new screen: half of 1000 is 500.
    a.runOnlyOnce = false;
    engine.runFrames(1, 0.1);
    EXPECT_EQ(node.localPosition().x, -500.0f);
}

TEST_F(ScreenFitTest, StretchesSizeTheWidgetToTheScreen) {
    Label& l = node.add<Label>();
    WidgetStretch& s = node.add<WidgetStretch>();
    s.relativeSize = Vector2(0.5f, 0.25f);
    s.initialSize = Vector2(640, 640);
    using St = WidgetStretch::Style;
    struct Case {
        St style;
        std::int32_t width, height;
    };
    // One label goes through all cases, so an axis that a style leaves alone keeps its last size:
    // Vertical still shows width 640. Widths are 0.5 * 1280 = 640 and heights 0.25 * 720 = 180;
    // BasedOnHeight takes both from the height, 0.5 * 720 = 360. The last two scale the square
    // initial size until it covers the screen, 1280, or fits inside it, 720.
    const Case cases[] = {
        {St::None, 100, 100},
        {St::Horizontal, 640, 100},
        {St::Vertical, 640, 180},
        {St::Both, 640, 180},
        {St::BasedOnHeight, 360, 180},
        {St::FillKeepingRatio, 1280, 1280},
        {St::FitInternalKeepingRatio, 720, 720},
    };
    for (const Case& c : cases) {
        s.style = c.style;
        s.apply();
        EXPECT_EQ(l.width(), c.width) << static_cast<int>(c.style);
        EXPECT_EQ(l.height(), c.height) << static_cast<int>(c.style);
    }
}

}  // namespace
}  // namespace zoka::engine::ui
