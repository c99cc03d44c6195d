#pragma once
// Layout and containers:
//
//   WidgetContainer what lays its children out again on `reposition`
//   WidgetGrid      lays its children out in cells, row by row (Horizontal)
//                   or column by column (Vertical), maxPerLine to a line
//                   (0: one line), optionally in order of their names
//   WidgetTable     lays its children out in a table whose columns are as
//                   wide as their widest widget and rows as high as their
//                   highest, growing down or up
//   Panel           an alpha, a sorting order and a clip region: the base
//                   region (centre x, centre y, width, height) moved by the
//                   clip offset; without clipping the region is the screen
//   ScrollView      the panel's content, scrolled: scrolling moves the node
//                   and the clip offset against each other; a drag scrolls
//                   along its movement
//   PositionSpring  moves its node's local position toward a target each
//                   frame and disables itself on arrival
//   PanelSpring     the same for a scroll view's node, keeping the clip
//                   offset against it, so the content scrolls to the target

#include <cstdint>

#include "engine/behaviour.h"
#include "engine/float3.h"
#include "engine/ui/widget.h"
#include "engine/vectors.h"

namespace zoka::engine::ui {

class WidgetContainer : public Attachment {
    ZOKA_HOST_CLASS(WidgetContainer)

public:
    virtual void reposition() = 0;

protected:
    WidgetContainer() = default;
    WidgetContainer(const WidgetContainer&) = default;
};

// The children a container lays out: active ones only with hideInactive,
// in child order or by name (UTF-8 byte order, ties in child order).
std::vector<Node*> layoutChildren(const Node& node, bool hideInactive, bool byName);

class WidgetGrid : public WidgetContainer {
    ZOKA_HOST_CLASS(WidgetGrid)

public:
    enum class Arrangement : std::int32_t { Horizontal, Vertical };
    enum class Sorting : std::int32_t { None, Alphabetic };

    Arrangement arrangement = Arrangement::Horizontal;
    Sorting sorting = Sorting::None;
    std::int32_t maxPerLine = 0;
    float cellWidth = 200.0f;
    float cellHeight = 200.0f;
    // Inactive children take no cell.
    bool hideInactive = true;

    Ref<Attachment> clone() const override { return make<WidgetGrid>(*this); }

    // Cell i of n children at (col x cellWidth, -row x cellHeight), z kept.
    void reposition() override;
};

class WidgetTable : public WidgetContainer {
    ZOKA_HOST_CLASS(WidgetTable)

public:
    enum class Direction : std::int32_t { Down, Up };

    // Cells to a row; 0 puts every child in one row.
    std::int32_t columns = 0;
    Direction direction = Direction::Down;
    Vector2 padding;
    bool sorted = false;
    bool hideInactive = true;

    Ref<Attachment> clone() const override { return make<WidgetTable>(*this); }

    // Each child at the top left corner of its cell (z kept); a child with
    // no widget is 0 by 0; cells are padding apart.
    void reposition() override;
};

class Panel : public WidgetRect {
    ZOKA_HOST_CLASS(Panel)

public:
    enum class Clipping : std::int32_t { None, TextureMask, SoftClip, ConstrainButDontClip };

    float alpha() const noexcept override { return alpha_; }
    void setAlpha(float a) noexcept override { alpha_ = a; }

    std::int32_t sortingOrder = 0;
    std::int32_t depth = 0;
    Clipping clipping = Clipping::None;
    Vector4 baseClipRegion{0, 0, 300, 200};
    Vector2 clipOffset;
    Vector2 clipSoftness{4, 4};

    Ref<Attachment> clone() const override { return make<Panel>(*this); }

    // (centre x, centre y, width, height) in the panel's space.
    Vector4 finalClipRegion() const;

private:
    float alpha_ = 1.0f;
};

class ScrollView : public Attachment {
    ZOKA_HOST_CLASS(ScrollView)

public:
    enum class Movement : std::int32_t { Horizontal, Vertical, Unrestricted, Custom };
    enum class DragEffect : std::int32_t { None, Momentum, MomentumAndSpring };
    enum class ShowCondition : std::int32_t { Always, OnlyIfNeeded, WhenDragging };

    Movement movement = Movement::Horizontal;
    DragEffect dragEffect = DragEffect::MomentumAndSpring;
    ShowCondition showScrollBars = ShowCondition::OnlyIfNeeded;
    // The share of a drag each axis takes under Custom movement.
    Vector2 customMovement{1, 0};

    Ref<Attachment> clone() const override { return make<ScrollView>(*this); }

    // Back to the start: the panel's clip offset becomes 0 and the node
    // moves by what the offset was, so the content shows from its top; a
    // spring moving the node stops.
    void resetPosition();
    // Moves the node by `delta` and the panel's clip offset against it.
    void moveRelative(const Vector2& delta);
    // A drag of the content: the pointer's movement kept to the movement's
    // axes; a spring moving the node stops.
    void drag(const Vector2& delta);
};

class PositionSpring : public Behaviour {
    ZOKA_HOST_CLASS(PositionSpring)

public:
    Float3 target;
    float strength = 10.0f;

    Ref<Attachment> clone() const override { return make<PositionSpring>(*this); }

    // The spring on `node` (added when missing) toward `target`, enabled.
    static PositionSpring& begin(Node& node, const Float3& target, float strength);

protected:
    // One springStep.
    void onFrame() override;
};

// One frame of a spring: the node covers 1 - e^(-strength x dt) of the way
// left (unscaled time); within 0.001 of the target it lands and disables
// the spring. Returns the node's new local position.
Float3 springStep(Node& node, const Float3& target, float strength, Behaviour& spring);

class PanelSpring : public Behaviour {
    ZOKA_HOST_CLASS(PanelSpring)

public:
    Float3 target;
    float strength = 10.0f;

    Ref<Attachment> clone() const override { return make<PanelSpring>(*this); }

    // The spring on `node` (added when missing) toward `target`, enabled.
    static PanelSpring& begin(Node& node, const Float3& target, float strength);

protected:
    void onFrame() override;
};

const HostType& hostEnumType(WidgetGrid::Arrangement);
const HostType& hostEnumType(WidgetTable::Direction);
const HostType& hostEnumType(ScrollView::Movement);
const HostType& hostEnumType(ScrollView::DragEffect);
const HostType& hostEnumType(ScrollView::ShowCondition);
const HostType& hostEnumType(WidgetGrid::Sorting);
const HostType& hostEnumType(Panel::Clipping);

}  // namespace zoka::engine::ui
