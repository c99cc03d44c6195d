#pragma once
// Layout and containers:
//
//   WidgetGrid      lays its children out in cells, row by row (Horizontal)
//                   or column by column (Vertical), maxPerLine to a line
//                   (0: one line), optionally in order of their names
//   Panel           a sorting order and a clip region: the base region
//                   (centre x, centre y, width, height) moved by the clip
//                   offset; without clipping the region is the screen
//   ScrollView      the panel's content, scrolled: scrolling moves the node
//                   and the clip offset against each other
//   PositionSpring  moves its node's local position toward a target each
//                   frame and disables itself on arrival

#include <cstdint>

#include "engine/behaviour.h"
#include "engine/float3.h"
#include "engine/vectors.h"

namespace zoka::engine::ui {

class WidgetGrid : public Attachment {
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

    // Cell i of n children at (col x cellWidth, -row x cellHeight), z kept;
    // Alphabetic sorts by name (UTF-8 byte order), ties in child order.
    void reposition();
};

class Panel : public Attachment {
    ZOKA_HOST_CLASS(Panel)

public:
    enum class Clipping : std::int32_t { None, TextureMask, SoftClip, ConstrainButDontClip };

    std::int32_t sortingOrder = 0;
    std::int32_t depth = 0;
    Clipping clipping = Clipping::None;
    Vector4 baseClipRegion{0, 0, 300, 200};
    Vector2 clipOffset;
    Vector2 clipSoftness{4, 4};

    Ref<Attachment> clone() const override { return make<Panel>(*this); }

    // (centre x, centre y, width, height) in the panel's space.
    Vector4 finalClipRegion() const;
};

class ScrollView : public Attachment {
    ZOKA_HOST_CLASS(ScrollView)

public:
    Ref<Attachment> clone() const override { return make<ScrollView>(*this); }

    // Back to the start: the panel's clip offset becomes 0 and the node
    // moves by what the offset was, so the content shows from its top; a
    // spring moving the node stops.
    void resetPosition();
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
    // Each frame the node covers 1 - e^(-strength x dt) of the way left
    // (unscaled time); within 0.001 of the target it lands and disables.
    void onFrame() override;
};

const HostType& hostEnumType(WidgetGrid::Arrangement);
const HostType& hostEnumType(WidgetGrid::Sorting);
const HostType& hostEnumType(Panel::Clipping);

}  // namespace zoka::engine::ui
