#pragma once
// Fitting the interface to the screen.
//
//   WidgetRoot     the root of an interface: its height in virtual pixels
//                  (the active height) is the manual height, or with
//                  fitScreenHeight the screen's height kept between the
//                  minimum and maximum; a screen pixel is
//                  activeHeight / screen height virtual pixels
//   WidgetAnchor   puts its node on a side of the screen (in the virtual
//                  pixels of its root, centred at 0): the side, plus the
//                  relative offset times the screen size, plus the pixel
//                  offset
//   WidgetStretch  sizes the widget on its node (or, without one, scales the
//                  node) to the screen: along one axis or both as a share
//                  (relativeSize) of it, by the height only, or keeping the
//                  ratio of initialSize to fill or to fit inside it
//
// Anchors and stretches apply when they start and, unless runOnlyOnce, every
// frame; `Apply` applies at once.

#include <cstdint>

#include "engine/behaviour.h"
#include "engine/vectors.h"

namespace zoka::engine::ui {

class WidgetRoot : public Attachment {
    ZOKA_HOST_CLASS(WidgetRoot)

public:
    bool fitScreenHeight = false;
    std::int32_t manualHeight = 720;
    std::int32_t minimumHeight = 320;
    std::int32_t maximumHeight = 1536;

    Ref<Attachment> clone() const override { return make<WidgetRoot>(*this); }

    std::int32_t activeHeight() const;
    float pixelSizeAdjustment() const;
    // The adjustment of the root above `node`, 1 without one.
    static float pixelSizeAdjustment(const Node& node);
};

// The screen in the virtual pixels of the root above `node`.
Vector2 virtualScreen(const Node& node);

class ScreenFit : public Behaviour {
public:
    bool runOnlyOnce = true;
    virtual void apply() = 0;

protected:
    ScreenFit() = default;
    ScreenFit(const ScreenFit&) = default;
    void onStart() override { apply(); }
    void onFrame() override {
        if (!runOnlyOnce) apply();
    }
};

class WidgetAnchor : public ScreenFit {
    ZOKA_HOST_CLASS(WidgetAnchor)

public:
    enum class Side : std::int32_t {
        BottomLeft,
        Left,
        TopLeft,
        Top,
        TopRight,
        Right,
        BottomRight,
        Bottom,
        Center
    };

    Side side = Side::Center;
    Vector2 relativeOffset;
    Vector2 pixelOffset;

    Ref<Attachment> clone() const override { return make<WidgetAnchor>(*this); }
    void apply() override;
};

class WidgetStretch : public ScreenFit {
    ZOKA_HOST_CLASS(WidgetStretch)

public:
    enum class Style : std::int32_t {
        None,
        Horizontal,
        Vertical,
        Both,
        BasedOnHeight,
        FillKeepingRatio,
        FitInternalKeepingRatio
    };

    Style style = Style::None;
    Vector2 relativeSize{1, 1};
    Vector2 initialSize{1, 1};

    Ref<Attachment> clone() const override { return make<WidgetStretch>(*this); }
    void apply() override;
};

const HostType& hostEnumType(WidgetAnchor::Side);
const HostType& hostEnumType(WidgetStretch::Style);

}  // namespace zoka::engine::ui
