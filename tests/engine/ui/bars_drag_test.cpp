// Bars, sliders and scroll bars; dragged objects and drag-and-drop items,
// all driven by injected pointer events.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.h"
#include "engine/ui/bars.h"
#include "engine/ui/drag.h"
#include "engine/ui/events.h"

namespace zoka::engine::ui {
namespace {

// The engine must be declared first, as the nodes are made in its world. The bar node takes the
// pointer events, and a widget on its child shows the value.
struct BarsTest : ::testing::Test {
    Engine engine;
    Node& bar = engine.world().create("Bar");
    Node& fill = engine.world().create("Fill", &bar);
    Label& label = fill.add<Label>();
};

// Keeps the values a bar's wired calls hand to it.
class ValueCatcher : public Behaviour {
public:
    std::vector<float> got;
    Ref<Attachment> clone() const override { return make<ValueCatcher>(*this); }
    // The table is built on the first call and shared by all instances. It ties the name "Changed"
    // to a private method, which is how a bar can call it by name.
    const BehaviourTable& table() const override {
        static const BehaviourTable t = BehaviourTable::Builder<ValueCatcher>()
                                            .message("Changed", &ValueCatcher::changed)
                                            .build();
        return t;
    }

private:
    void changed(const Var& v) { got.push_back(v.asSingle()); }
};

// Keeps the nodes dropped on its node.
class DropCatcher : public Behaviour {
public:
    // These are plain pointers that keep no node alive, so they are good for comparing only while
    // the nodes exist.
    std::vector<Node*> got;
    Ref<Attachment> clone() const override { return make<DropCatcher>(*this); }
    const BehaviourTable& table() const override {
        static const BehaviourTable t =
            BehaviourTable::Builder<DropCatcher>().message("OnDrop", &DropCatcher::dropped).build();
        return t;
    }

private:
    void dropped(const Var& v) { got.push_back(v.as<Node>()); }
};

// With n steps the value goes to the nearest of n equally spaced points from 0 to 1. For 5 steps
// 0.3 * 4 = 1.2 rounds to 1, giving 0.25, and 0.4 * 4 = 1.6 rounds to 2, giving 0.5. The width is
// the value times the full 200, which the bar must remember, since the label itself has shrunk to
// 60 after the first case.
TEST_F(BarsTest, TheValueIsClampedSnappedAndShown) {
    label.setWidth(200);
    ProgressBar& p = bar.add<ProgressBar>();
    ValueCatcher& catcher = bar.add<ValueCatcher>();
    p.onChange.push_back({Ref<Behaviour>(&catcher), "Changed"});
    p.setForeground(&label);
    struct Case {
        std::int32_t steps;
        float set, value;
        std::int32_t width;
    };
    const Case cases[] = {
        {0, 0.3f, 0.3f, 60},  {0, 1.5f, 1.0f, 200}, {0, -1.0f, 0.0f, 2},  // a widget keeps 2
        {5, 0.3f, 0.25f, 50}, {5, 0.4f, 0.5f, 100}, {2, 0.49f, 0.0f, 2},
    };
    for (const Case& c : cases) {
        p.setNumberOfSteps(c.steps);
        p.setValue(c.set);
        EXPECT_FLOAT_EQ(p.value(), c.value) << c.set;
        EXPECT_EQ(label.width(), c.width) << c.set;
    }
    // Two steps snap the 0.5 standing to 1 first.
    EXPECT_EQ(catcher.got, (std::vector<float>{0.3f, 1.0f, 0.0f, 0.25f, 0.5f, 1.0f, 0.0f}));
    // NaN fails every ordered comparison, so a plain range check could let it through. The bar
    // must still read 0.
    p.setValue(std::nan("") * 1.0f);
    EXPECT_EQ(p.value(), 0.0f);
}

// For a sprite of the filled type the bar sets the fill amount and leaves the width alone. Filling
// from right to left is done by inverting the sprite's fill.
TEST_F(BarsTest, AFilledSpriteShowsTheValueAsItsFill) {
    SpriteWidget& sprite = fill.add<SpriteWidget>();
    sprite.type = BasicSprite::Type::Filled;
    ProgressBar& p = bar.add<ProgressBar>();
    p.setFillDirection(ProgressBar::FillDirection::RightToLeft);
    p.setForeground(&sprite);
    p.setValue(0.75f);
    EXPECT_EQ(sprite.fillAmount(), 0.75f);
    EXPECT_TRUE(sprite.invert);
    EXPECT_EQ(sprite.width(), 100);  // the size stays
}

TEST_F(BarsTest, SlidersMoveWithADragAlongTheirDirection) {
    label.setHeight(400);
    Slider& s = bar.add<Slider>();
    s.setFillDirection(ProgressBar::FillDirection::TopToBottom);
    s.setForeground(&label);
    s.setValue(0.5f);
    // Just the part along the fill direction counts: -100 of a height of 400 adds 0.25 to 0.5, and
    // the 50 along x is ignored.
    ToolkitCamera::drag(bar, Vector2(50, -100));  // down the screen: more
    EXPECT_FLOAT_EQ(s.value(), 0.75f);
    // This would take the value to 0.75 - 1 = -0.25, which is clamped to 0.
    ToolkitCamera::drag(bar, Vector2(0, 400));
    EXPECT_FLOAT_EQ(s.value(), 0.0f);
    EXPECT_FLOAT_EQ(s.fullSize(), 400.0f);
    s.setFillDirection(ProgressBar::FillDirection::LeftToRight);  // measured along x now
    EXPECT_FLOAT_EQ(s.fullSize(), 100.0f);
    s.setFillDirection(ProgressBar::FillDirection::TopToBottom);
    s.setEnabled(false);
    // An enabled slider would go from 0 to 1 with this drag, so the unchanged 0 shows that a
    // disabled one ignores it.
    ToolkitCamera::drag(bar, Vector2(0, -400));
    EXPECT_FLOAT_EQ(s.value(), 0.0f);
}

// The thumb is 0.25 * 400 = 100 wide, which leaves 300 to slide over. A drag of 150 is thus half
// the way, and the thumb stands at 0.5 * 300 = 150.
TEST_F(BarsTest, AScrollBarThumbSlidesOverWhatItsSizeLeaves) {
    label.setWidth(400);
    ScrollBar& s = bar.add<ScrollBar>();
    s.setForeground(&label);
    s.setBarSize(0.25f);
    s.setValue(0.0f);
    EXPECT_EQ(label.width(), 100);
    EXPECT_EQ(fill.localPosition().x, 0.0f);
    ToolkitCamera::drag(bar, Vector2(150, 0));  // half of the 300 left
    EXPECT_FLOAT_EQ(s.value(), 0.5f);
    EXPECT_FLOAT_EQ(fill.localPosition().x, 150.0f);
    s.setBarSize(2.0f);  // clamped: nothing left to slide
    EXPECT_EQ(s.barSize(), 1.0f);
    // With a full-size thumb the free length is 0, so a drag has nothing to be measured against
    // and the value stays where it was.
    ToolkitCamera::drag(bar, Vector2(150, 0));
    EXPECT_FLOAT_EQ(s.value(), 0.5f);
}

struct DragTest : ::testing::Test {
    Engine engine;
    Node& item = engine.world().create("Item");
};

// Without a target the item moves itself. With one, each axis is scaled: (3 * 2, 4 * 0) gives (6,
// 0), and the item is left alone.
TEST_F(DragTest, ADragObjectMovesItsTargetByTheScaledDelta) {
    Node& target = engine.world().create("Target");
    DragObject& d = item.add<DragObject>();
    ToolkitCamera::press(item, true);  // the touch's total starts again
    ToolkitCamera::drag(item, Vector2(3, 4));
    EXPECT_EQ(item.localPosition(), (Float3{3, 4, 0}));
    d.target = Ref<Node>(&target);
    d.scale = {2, 0, 1};
    ToolkitCamera::drag(item, Vector2(3, 4));
    EXPECT_EQ(target.localPosition(), (Float3{6, 0, 0}));
    // The total adds up the raw deltas of both drags, before any scale. The touch state is not
    // part of the fixture, which is why the test presses first to reset it.
    EXPECT_EQ(ToolkitCamera::currentTouch().totalDelta, Vector2(6, 8));
}

// Three rounds on one item: a drop on a child of the container, a drop with a reparent target set,
// and a release over nothing. Home, root, bag and slot stay at the origin, so changes of parent do
// not blur the expected positions.
TEST_F(DragTest, AnItemDropsIntoTheHoveredContainerOrGoesBack) {
    Node& home = engine.world().create("Home");
    Node& root = engine.world().create("DragRoot");
    Node& bag = engine.world().create("Bag");
    Node& slot = engine.world().create("Slot", &bag);
    DropCatcher& drops = bag.add<DropCatcher>();
    root.add<DragDropRoot>();
    item.setParent(&home);
    item.setLocalPosition({5, 5, 0});
    DragDropItem& d = item.add<DragDropItem>();
    DragDropContainer& container = bag.add<DragDropContainer>();

    ToolkitCamera::press(item, true);
    EXPECT_TRUE(d.isDragging());
    // The press alone starts the drag and moves the item under the node with the DragDropRoot.
    EXPECT_EQ(item.parent(), &root);
    ToolkitCamera::drag(item, Vector2(10, 0));
    ToolkitCamera::hover(slot, true);
    ToolkitCamera::press(item, false);
    // The hovered slot has no container of its own, so the one on its parent, the bag, takes the
    // item. The world position stays at (5 + 10, 5) through the change of parent.
    EXPECT_EQ(item.parent(), &bag);
    EXPECT_EQ(item.worldPosition(), (Float3{15, 5, 0}));
    EXPECT_EQ(drops.got, (std::vector<Node*>{&item}));

    // The item now goes to the slot and OnDrop goes there with it, so the bag's catcher hears
    // nothing.
    container.reparentTarget = Ref<Node>(&slot);
    ToolkitCamera::press(item, true);
    ToolkitCamera::press(item, false);
    EXPECT_EQ(item.parent(), &slot);
    EXPECT_EQ(drops.got.size(), 1u);  // the slot has no catcher

    ToolkitCamera::hover(slot, false);
    // Taken before the press, while the slot is still the parent, because the press moves the item
    // under the root. A release over nothing has to restore both the parent and this local
    // position.
    const Float3 before = item.localPosition();
    ToolkitCamera::press(item, true);
    ToolkitCamera::drag(item, Vector2(100, 100));
    ToolkitCamera::press(item, false);  // over nothing: back where it was
    EXPECT_EQ(item.parent(), &slot);
    EXPECT_EQ(item.localPosition(), before);
    EXPECT_FALSE(d.isDragging());
}

}  // namespace
}  // namespace zoka::engine::ui
