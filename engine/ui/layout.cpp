#include "engine/ui/layout.h"

#include <algorithm>
#include <cmath>

#include "core/binder.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "engine/screen.h"

namespace zoka::engine::ui {

void WidgetGrid::reposition() {
    if (!node()) return;
    std::vector<Node*> cells;
    for (Node* child : node()->children())
        if (!hideInactive || child->activeOwn()) cells.push_back(child);
    if (sorting == Sorting::Alphabetic)
        std::stable_sort(cells.begin(), cells.end(),
                         [](const Node* a, const Node* b) { return a->name() < b->name(); });
    const std::size_t perLine = maxPerLine > 0 ? static_cast<std::size_t>(maxPerLine) : 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::size_t along = perLine ? i % perLine : i;
        const std::size_t across = perLine ? i / perLine : 0;
        const bool rows = arrangement == Arrangement::Horizontal;
        const float x = cellWidth * static_cast<float>(rows ? along : across);
        const float y = 0.0f - cellHeight * static_cast<float>(rows ? across : along);
        cells[i]->setLocalPosition({x, y, cells[i]->localPosition().z});
    }
}

Vector4 Panel::finalClipRegion() const {
    if (clipping == Clipping::None)
        return {0, 0, static_cast<float>(screen().width()), static_cast<float>(screen().height())};
    return {baseClipRegion.x + clipOffset.x, baseClipRegion.y + clipOffset.y, baseClipRegion.z,
            baseClipRegion.w};
}

void ScrollView::resetPosition() {
    Node* n = node();
    if (!n) return;
    if (auto* spring = n->attachment<PositionSpring>()) spring->setEnabled(false);
    Panel* panel = n->attachment<Panel>();
    if (!panel) return;
    const Float3 p = n->localPosition();
    n->setLocalPosition({p.x + panel->clipOffset.x, p.y + panel->clipOffset.y, p.z});
    panel->clipOffset = Vector2();
}

PositionSpring& PositionSpring::begin(Node& node, const Float3& target, float strength) {
    PositionSpring* s = node.attachment<PositionSpring>();
    if (!s) s = &node.add<PositionSpring>();
    s->target = target;
    s->strength = strength;
    s->setEnabled(true);
    return *s;
}

void PositionSpring::onFrame() {
    Node& n = *node();
    const Float3 p = n.localPosition();
    const double dt = n.world()->engine().clock().unscaledDeltaTime();
    const float k = static_cast<float>(1.0 - std::exp(-static_cast<double>(strength) * dt));
    const Float3 next{p.x + (target.x - p.x) * k, p.y + (target.y - p.y) * k,
                      p.z + (target.z - p.z) * k};
    const float dx = target.x - next.x, dy = target.y - next.y, dz = target.z - next.z;
    if (dx * dx + dy * dy + dz * dz < 1e-6f) {
        n.setLocalPosition(target);
        setEnabled(false);
        return;
    }
    n.setLocalPosition(next);
}

// ---- What scripts see. ----

const HostType& hostEnumType(WidgetGrid::Arrangement) {
    using A = WidgetGrid::Arrangement;
    static const HostType type =
        describe<A>(u"Engine.UI", u"WidgetGrid+Arrangement", [](TypeBuilder<A>& b) {
            b.value(u"Horizontal", A::Horizontal).value(u"Vertical", A::Vertical);
        });
    return type;
}

const HostType& hostEnumType(WidgetGrid::Sorting) {
    using S = WidgetGrid::Sorting;
    static const HostType type = describe<S>(
        u"Engine.UI", u"WidgetGrid+Sorting",
        [](TypeBuilder<S>& b) { b.value(u"None", S::None).value(u"Alphabetic", S::Alphabetic); });
    return type;
}

const HostType& hostEnumType(Panel::Clipping) {
    using C = Panel::Clipping;
    static const HostType type =
        describe<C>(u"Engine.UI", u"Panel+Clipping", [](TypeBuilder<C>& b) {
            b.value(u"None", C::None)
                .value(u"TextureMask", C::TextureMask)
                .value(u"SoftClip", C::SoftClip)
                .value(u"ConstrainButDontClip", C::ConstrainButDontClip);
        });
    return type;
}

const HostType& WidgetGrid::staticType() {
    static const HostType type =
        describe<WidgetGrid>(u"Engine.UI", u"WidgetGrid", [](TypeBuilder<WidgetGrid>& b) {
            b.guard(&requireMainThread)
                .base<Attachment>()
                .field(u"arrangement", &WidgetGrid::arrangement)
                .field(u"sorting", &WidgetGrid::sorting)
                .field(u"maxPerLine", &WidgetGrid::maxPerLine)
                .field(u"cellWidth", &WidgetGrid::cellWidth)
                .field(u"cellHeight", &WidgetGrid::cellHeight)
                .field(u"hideInactive", &WidgetGrid::hideInactive)
                .method(u"reposition", &WidgetGrid::reposition);
        });
    return type;
}

const HostType& Panel::staticType() {
    static const HostType type = describe<Panel>(u"Engine.UI", u"Panel", [](TypeBuilder<Panel>& b) {
        b.guard(&requireMainThread)
            .base<Attachment>()
            .field(u"sortingOrder", &Panel::sortingOrder)
            .field(u"depth", &Panel::depth)
            .field(u"clipping", &Panel::clipping)
            .property(
                u"baseClipRegion", [](const Panel& p) { return make<Vector4>(p.baseClipRegion); },
                [](Panel& p, const Vector4& v) { p.baseClipRegion = v; })
            .property(
                u"clipOffset", [](const Panel& p) { return make<Vector2>(p.clipOffset); },
                [](Panel& p, const Vector2& v) { p.clipOffset = v; })
            .property(
                u"clipSoftness", [](const Panel& p) { return make<Vector2>(p.clipSoftness); },
                [](Panel& p, const Vector2& v) { p.clipSoftness = v; })
            .property(u"finalClipRegion",
                      [](const Panel& p) { return make<Vector4>(p.finalClipRegion()); });
    });
    return type;
}

const HostType& ScrollView::staticType() {
    static const HostType type =
        describe<ScrollView>(u"Engine.UI", u"ScrollView", [](TypeBuilder<ScrollView>& b) {
            b.guard(&requireMainThread)
                .base<Attachment>()
                .method(u"resetPosition", &ScrollView::resetPosition);
        });
    return type;
}

const HostType& PositionSpring::staticType() {
    static const HostType type = describe<PositionSpring>(
        u"Engine.UI", u"PositionSpring", [](TypeBuilder<PositionSpring>& b) {
            b.guard(&requireMainThread)
                .base<Behaviour>()
                .property(
                    u"target",
                    [](const PositionSpring& s) {
                        return make<Vector3>(s.target.x, s.target.y, s.target.z);
                    },
                    [](PositionSpring& s, const Vector3& v) {
                        s.target = {v.x, v.y, v.z};
                    })
                .field(u"strength", &PositionSpring::strength)
                .staticMethod(u"Begin",
                              [](Node& node, const Vector3& target, float strength) {
                                  return Ref<PositionSpring>(&PositionSpring::begin(
                                      node, {target.x, target.y, target.z}, strength));
                              })
                .args(u"node", u"target", u"strength");
        });
    return type;
}

ZOKA_DESCRIBE_AT_START(WidgetGrid::staticType())
ZOKA_DESCRIBE_AT_START(Panel::staticType())
ZOKA_DESCRIBE_AT_START(ScrollView::staticType())
ZOKA_DESCRIBE_AT_START(PositionSpring::staticType())
ZOKA_DESCRIBE_AT_START(hostEnumType(WidgetGrid::Arrangement{}))
ZOKA_DESCRIBE_AT_START(hostEnumType(WidgetGrid::Sorting{}))
ZOKA_DESCRIBE_AT_START(hostEnumType(Panel::Clipping{}))

}  // namespace zoka::engine::ui
