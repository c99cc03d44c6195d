// Grids, panels, scroll views and springs as the list screens use them.

#include "engine/ui/layout.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/screen.h"

namespace zoka::engine::ui {
namespace {

// The engine is declared before the node, which is created in its world.
struct LayoutTest : ::testing::Test {
    Engine engine;
    Node& node = engine.world().create("Grid");

    // Positions come in the order of the children, not in the order of the cells, so after sorting
    // the two can differ.
    std::vector<Float3> childPositions() const {
        std::vector<Float3> p;
        for (const Node* c : node.children()) p.push_back(c->localPosition());
        return p;
    }
};

TEST_F(LayoutTest, GridCellsByArrangementAndLineLength) {
    using A = WidgetGrid::Arrangement;
    struct Case {
        A arrangement;
        std::int32_t maxPerLine;
        std::vector<Float3> cells;
    };
    // The fourth child, index 3, with 3 to a line: 3 % 3 = 0 and 3 / 3 = 1, so it starts the
    // second row at {0, -200}. The last child, index 4, in columns of 2: 4 / 2 = 2 and 4 % 2 = 0,
    // so {400, 0}. A length of 0 means one line without end.
    const Case cases[] = {
        {A::Horizontal, 3, {{0, 0}, {200, 0}, {400, 0}, {0, -200}, {200, -200}}},
        {A::Horizontal, 0, {{0, 0}, {200, 0}, {400, 0}, {600, 0}, {800, 0}}},
        {A::Vertical, 2, {{0, 0}, {0, -200}, {200, 0}, {200, -200}, {400, 0}}},
        {A::Vertical, 0, {{0, 0}, {0, -200}, {0, -400}, {0, -600}, {0, -800}}},
    };
    for (int i = 0; i < 5; ++i) engine.world().create("c" + std::to_string(i), &node);
    WidgetGrid& grid = node.add<WidgetGrid>();
    // One grid serves all the cases, so each reposition has to place the children anew whatever
    // the last one left.
    for (const Case& c : cases) {
        grid.arrangement = c.arrangement;
        grid.maxPerLine = c.maxPerLine;
        grid.reposition();
        EXPECT_EQ(childPositions(), c.cells) << static_cast<int>(c.arrangement) << c.maxPerLine;
    }
}

TEST_F(LayoutTest, GridSortsByNameAndSkipsInactiveChildren) {
    // Tab names: the special tabs first, then higher group numbers first.
    Node& g5 = engine.world().create("OneServerSelect2147483642", &node);
    Node& mine = engine.world().create("OneServerSelect_1", &node);
    Node& g7 = engine.world().create("OneServerSelect2147483640", &node);
    Node& hidden = engine.world().create("OneServerSelect0", &node);
    // A position no cell would give, so any move by the grid shows.
    hidden.setLocalPosition({9, 9, 9});
    hidden.setActive(false);
    g7.setLocalPosition({0, 0, 5});
    WidgetGrid& grid = node.add<WidgetGrid>();
    grid.cellWidth = 100;
    grid.sorting = WidgetGrid::Sorting::Alphabetic;
    // Names are compared as text: "...640" comes before "...642", and digits come before the
    // underscore. The hidden child's "0" would sort first, so if it were counted the others would
    // each be one cell further on.
    grid.reposition();
    EXPECT_EQ(g7.localPosition(), (Float3{0, 0, 5}));  // z is kept
    EXPECT_EQ(g5.localPosition(), (Float3{100, 0, 0}));
    EXPECT_EQ(mine.localPosition(), (Float3{200, 0, 0}));
    EXPECT_EQ(hidden.localPosition(), (Float3{9, 9, 9}));
    // The children now stand in the order they were created, and the inactive one takes a cell
    // too: x = 300, with its z of 9 kept.
    grid.sorting = WidgetGrid::Sorting::None;
    grid.hideInactive = false;
    grid.reposition();
    EXPECT_EQ(childPositions(), (std::vector<Float3>{{0, 0}, {100, 0}, {200, 0, 5}, {300, 0, 9}}));
}

TEST_F(LayoutTest, PanelFinalClipRegionFollowsTheOffset) {
    Panel& panel = node.add<Panel>();
    screen().setSize(1280, 720);
    EXPECT_EQ(panel.finalClipRegion(), Vector4(0, 0, 1280, 720));  // no clipping: the screen
    panel.clipping = Panel::Clipping::SoftClip;
    panel.baseClipRegion = Vector4(10, 20, 600, 400);
    // The offset is added to the first two numbers, 20 - 150 = -130; the size of 600 by 400 stays.
    panel.clipOffset = Vector2(0, -150);
    EXPECT_EQ(panel.finalClipRegion(), Vector4(10, -130, 600, 400));
}

TEST_F(LayoutTest, ScrollViewResetGoesBackToTheTop) {
    Panel& panel = node.add<Panel>();
    ScrollView& view = node.add<ScrollView>();
    // This spring pulls towards y = 500. If the reset left it running, later frames would drag the
    // node away from the top again.
    PositionSpring& spring = PositionSpring::begin(node, {0, 500, 0}, 8);
    // Scrolled down by 300: the node moved up and the offset down.
    node.setLocalPosition({0, 300, 0});
    panel.clipOffset = Vector2(0, -300);
    // The node moves by the clip offset, 300 + (-300) = 0, and the offset itself is cleared.
    view.resetPosition();
    EXPECT_EQ(node.localPosition(), (Float3{}));
    EXPECT_EQ(panel.clipOffset, Vector2());
    EXPECT_FALSE(spring.enabled());
}

TEST_F(LayoutTest, SpringArrivesAndStops) {
    node.setLocalPosition({0, 400, 0});
    PositionSpring& spring = PositionSpring::begin(node, {0, 0, 0}, 13);
    engine.runFrames(1, 0.1);  // the start frame: no step yet
    engine.runFrames(1, 0.1);
    const float first = node.localPosition().y;
    // The first step is held between two bounds rather than to a number: the node has moved but
    // has not overshot.
    EXPECT_LT(first, 400.0f);
    EXPECT_GT(first, 0.0f);
    // 200 frames of 0.1 seconds are 20 seconds, ample for the spring to land on its target and
    // switch itself off.
    engine.runFrames(200, 0.1);
    EXPECT_EQ(node.localPosition(), (Float3{}));
    EXPECT_FALSE(spring.enabled());
}

}  // namespace
}  // namespace zoka::engine::ui
