/*
 * Computes the interface's size in virtual pixels and places or sizes nodes by it. The root turns
 * the real screen height into an active height, and the ratio of the two scales both screen
 * dimensions in virtualScreen. Anchors and stretches start from that result, so a change to the
 * root's settings reaches them the next time they apply. The second half describes the three
 * components and their enums to scripts.
 */
#include "engine/ui/screen_fit.h"

#include <algorithm>
#include <cmath>

#include "core/binder.h"
#include "engine/engine.h"
#include "engine/enum_binding.h"
#include "engine/node.h"
#include "engine/screen.h"
#include "engine/ui/widget.h"

namespace zoka::engine::ui {

std::int32_t WidgetRoot::activeHeight() const {
    // The floor of 2 keeps the height positive even when the setting is zero or negative.
    if (!fitScreenHeight) return std::max(manualHeight, 2);
    const std::int32_t low = std::max(minimumHeight, 2);
    // std::clamp needs its lower bound not to exceed the upper one, so a maximum below the minimum
    // is raised to it. With the default limits, a screen 1080 high gives 1080, one of 2160 gives
    // 1536 and one of 240 gives 320.
    return std::clamp(screen().height(), low, std::max(low, maximumHeight));
}

float WidgetRoot::pixelSizeAdjustment() const {
    const std::int32_t h = screen().height();
    // A screen height of 0 would divide by zero, so it yields 1. With a manual height of 720 on a
    // screen 1080 high the factor is 720 / 1080, about 0.667.
    return h > 0 ? static_cast<float>(activeHeight()) / static_cast<float>(h) : 1.0f;
}

float WidgetRoot::pixelSizeAdjustment(const Node& node) {
    const WidgetRoot* root = node.attachment<WidgetRoot>(Search::Ancestors);
    return root ? root->pixelSizeAdjustment() : 1.0f;
}

// One factor scales both dimensions, which keeps the screen's aspect: 1920 x 1080 under an active
// height of 720 becomes 1280 x 720.
Vector2 virtualScreen(const Node& node) {
    const float k = WidgetRoot::pixelSizeAdjustment(node);
    return {static_cast<float>(screen().width()) * k, static_cast<float>(screen().height()) * k};
}

void WidgetAnchor::apply() {
    Node* n = node();
    if (!n) return;
    // (x, y) of each side on a -1..1 square, in the order of Side.
    static constexpr float kSides[][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1},
                                          {1, 0},   {1, -1}, {0, -1}, {0, 0}};
    // The enumerator's number is the row index, so Side, this table and kSideNames must keep the
    // same order.
    const auto& s = kSides[static_cast<int>(side)];
    const Vector2 size = virtualScreen(*n);
    const Float3 p = n->localPosition();
    // TopRight on a 1280 x 720 virtual screen gives (640, 360), and a pixel offset of (-10, -10)
    // makes it (630, 350). The position is local to the parent, whose own offset and scale
    // therefore still count. Depth is kept.
    n->setLocalPosition({s[0] * size.x / 2 + relativeOffset.x * size.x + pixelOffset.x,
                         s[1] * size.y / 2 + relativeOffset.y * size.y + pixelOffset.y, p.z});
}

void WidgetStretch::apply() {
    Node* n = node();
    if (!n || style == Style::None) return;
    const Vector2 screenSize = virtualScreen(*n);
    float w = screenSize.x * relativeSize.x;
    float h = screenSize.y * relativeSize.y;
    Widget* widget = n->attachment<Widget>();
    const Float3 scale = n->localScale();
    // The present size, used for the axis a style leaves alone. Without a widget the node's scale
    // stands in for a size.
    float keepW = widget ? static_cast<float>(widget->width()) : scale.x;
    float keepH = widget ? static_cast<float>(widget->height()) : scale.y;
    switch (style) {
        case Style::None:
            return;
        case Style::Horizontal:
            h = keepH;
            break;
        case Style::Vertical:
            w = keepW;
            break;
        case Style::Both:
            break;
        case Style::BasedOnHeight:
            // Both shares are taken of the height, so a relativeSize of (1, 1) on 1280 x 720 gives
            // a 720 x 720 square.
            w = screenSize.y * relativeSize.x;
            break;
        case Style::FillKeepingRatio:
        case Style::FitInternalKeepingRatio: {
            // Both sides are divisors below. A zero or negative one leaves the node as it was.
            if (initialSize.x <= 0 || initialSize.y <= 0) return;
            const float sx = screenSize.x / initialSize.x, sy = screenSize.y / initialSize.y;
            // The larger factor covers the screen, the smaller one stays inside it. For 1024 x 768
            // on 1280 x 720 the factors are 1.25 and 0.9375, so filling gives 1280 x 960 and
            // fitting gives 960 x 720.
            const float k = style == Style::FillKeepingRatio ? std::max(sx, sy) : std::min(sx, sy);
            w = initialSize.x * k;
            h = initialSize.y * k;
            break;
        }
    }
    if (widget) {
        // Widget sizes are whole numbers, hence the rounding to the nearest one.
        widget->setWidth(static_cast<std::int32_t>(std::lround(w)));
        widget->setHeight(static_cast<std::int32_t>(std::lround(h)));
    } else {
        n->setLocalScale({w, h, scale.z});
    }
}

// ---- What scripts see. ----

namespace {

constexpr std::u16string_view kSideNames[] = {u"BottomLeft",  u"Left",     u"TopLeft",
                                              u"Top",         u"TopRight", u"Right",
                                              u"BottomRight", u"Bottom",   u"Center"};
// In the order of Style, None (0) to FitInternalKeepingRatio (6).
constexpr std::u16string_view kStyleNames[] = {u"None",
                                               u"Horizontal",
                                               u"Vertical",
                                               u"Both",
                                               u"BasedOnHeight",
                                               u"FillKeepingRatio",
                                               u"FitInternalKeepingRatio"};

// Exposes a vector member as a property that copies both ways. A script that reads it gets a new
// Vector2, so changing a component of that object does nothing until the whole vector is assigned
// back.
template <class T>
void bindVector2(TypeBuilder<T>& b, std::u16string_view name, Vector2 T::*m) {
    b.property(
        name, [m](const T& t) { return make<Vector2>(t.*m); },
        [m](T& t, const Vector2& v) { t.*m = v; });
}

}  // namespace

const HostType& hostEnumType(WidgetAnchor::Side) {
    static const HostType type =
        describeEnum<WidgetAnchor::Side, kSideNames>(u"Engine.UI", u"WidgetAnchor+Side");
    return type;
}

const HostType& hostEnumType(WidgetStretch::Style) {
    static const HostType type =
        describeEnum<WidgetStretch::Style, kStyleNames>(u"Engine.UI", u"WidgetStretch+Style");
    return type;
}

const HostType& WidgetRoot::staticType() {
    static const HostType type =
        describe<WidgetRoot>(u"Engine.UI", u"WidgetRoot", [](TypeBuilder<WidgetRoot>& b) {
            // pixelSizeAdjustment is overloaded, as a member and as a static function, so lambdas
            // pick the one meant where a plain pointer would be ambiguous.
            b.guard(&requireMainThread)
                .base<Attachment>()
                .ctor<>()
                .field(u"fitScreenHeight", &WidgetRoot::fitScreenHeight)
                .field(u"manualHeight", &WidgetRoot::manualHeight)
                .field(u"minimumHeight", &WidgetRoot::minimumHeight)
                .field(u"maximumHeight", &WidgetRoot::maximumHeight)
                .property(u"activeHeight", &WidgetRoot::activeHeight)
                .property(u"pixelSizeAdjustment",
                          [](const WidgetRoot& r) { return r.pixelSizeAdjustment(); })
                .staticMethod(u"GetPixelSizeAdjustment",
                              [](Node& n) { return WidgetRoot::pixelSizeAdjustment(n); })
                .arg(u"node");
        });
    return type;
}

const HostType& WidgetAnchor::staticType() {
    static const HostType type =
        describe<WidgetAnchor>(u"Engine.UI", u"WidgetAnchor", [](TypeBuilder<WidgetAnchor>& b) {
            // runOnlyOnce lives in ScreenFit, which has no host type of its own, so both derived
            // types bind it themselves.
            b.guard(&requireMainThread)
                .base<Behaviour>()
                .ctor<>()
                .field(u"side", &WidgetAnchor::side)
                .field(u"runOnlyOnce", &WidgetAnchor::runOnlyOnce)
                .method(u"Apply", &WidgetAnchor::apply);
            bindVector2(b, u"relativeOffset", &WidgetAnchor::relativeOffset);
            bindVector2(b, u"pixelOffset", &WidgetAnchor::pixelOffset);
        });
    return type;
}

const HostType& WidgetStretch::staticType() {
    static const HostType type =
        describe<WidgetStretch>(u"Engine.UI", u"WidgetStretch", [](TypeBuilder<WidgetStretch>& b) {
            b.guard(&requireMainThread)
                .base<Behaviour>()
                .ctor<>()
                .field(u"style", &WidgetStretch::style)
                .field(u"runOnlyOnce", &WidgetStretch::runOnlyOnce)
                .method(u"Apply", &WidgetStretch::apply);
            bindVector2(b, u"relativeSize", &WidgetStretch::relativeSize);
            bindVector2(b, u"initialSize", &WidgetStretch::initialSize);
        });
    return type;
}

ZOKA_DESCRIBE_AT_START(hostEnumType(WidgetAnchor::Side{}))
ZOKA_DESCRIBE_AT_START(hostEnumType(WidgetStretch::Style{}))
ZOKA_DESCRIBE_AT_START(WidgetRoot::staticType())
ZOKA_DESCRIBE_AT_START(WidgetAnchor::staticType())
ZOKA_DESCRIBE_AT_START(WidgetStretch::staticType())

}  // namespace zoka::engine::ui
