/*
 * Places child nodes in grids and tables, scrolls a panel's content and eases nodes toward
 * targets, then describes these types to scripts. Both containers take their cells from
 * layoutChildren and write only local x and y, and only when reposition is called. Scrolling keeps
 * one balance: whatever is added to the node's position is taken from the panel's clip offset, and
 * resetPosition relies on that to find the way back. The two springs share springStep, which moves
 * the node and switches the spring off on arrival; PanelSpring then repeats the same move on the
 * clip offset.
 */
#include "engine/ui/layout.h"

#include <algorithm>
#include <cmath>

#include "core/binder.h"
#include "engine/engine.h"
#include "engine/enum_binding.h"
#include "engine/node.h"
#include "engine/screen.h"
#include "engine/ui/toolkit_math.h"

namespace zoka::engine::ui {

// The child's own flag decides, through activeOwn. A child left out here takes no cell and keeps
// the position it had.
std::vector<Node*> layoutChildren(const Node& node, bool hideInactive, bool byName) {
    std::vector<Node*> cells;
    for (Node* child : node.children())
        if (!hideInactive || child->activeOwn()) cells.push_back(child);
    // The stable sort leaves children of equal name in child order, so repeated layouts don't swap
    // them.
    if (byName)
        std::stable_sort(cells.begin(), cells.end(),
                         [](const Node* a, const Node* b) { return a->name() < b->name(); });
    return cells;
}

void WidgetGrid::reposition() {
    if (!node()) return;
    const std::vector<Node*> cells =
        layoutChildren(*node(), hideInactive, sorting == Sorting::Alphabetic);
    // Zero or a negative maxPerLine becomes 0, meaning one unbroken line. Testing before the cast
    // keeps a negative number from turning into a huge unsigned one.
    const std::size_t perLine = maxPerLine > 0 ? static_cast<std::size_t>(maxPerLine) : 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // `along` counts cells within a line and `across` counts lines. With maxPerLine 3, child 5
        // has along 2 and across 1: in 200 by 200 cells it lands at (400, -200) when Horizontal
        // and at (200, -400) when Vertical. The test on perLine also avoids dividing by 0.
        const std::size_t along = perLine ? i % perLine : i;
        const std::size_t across = perLine ? i / perLine : 0;
        const bool rows = arrangement == Arrangement::Horizontal;
        const float x = cellWidth * static_cast<float>(rows ? along : across);
        // Lines grow downward, hence the subtraction. Subtracting from 0.0f gives the first row a
        // plain 0, where negating the product would give -0.
        const float y = 0.0f - cellHeight * static_cast<float>(rows ? across : along);
        cells[i]->setLocalPosition({x, y, cells[i]->localPosition().z});
    }
}

// Works in two passes, because a widget in the last row can still widen a column: the first finds
// every column width and row height, the second places the cells.
void WidgetTable::reposition() {
    if (!node()) return;
    const std::vector<Node*> cells = layoutChildren(*node(), hideInactive, sorted);
    // Without a column count all cells share one row. With no cells either, perRow is 0, and the
    // return below comes before anything divides by it.
    const std::size_t perRow = columns > 0 ? static_cast<std::size_t>(columns) : cells.size();
    if (perRow == 0) return;
    std::vector<float> widths(perRow, 0.0f);
    // The division rounds up so that a part-filled last row gets a height: 7 cells at 3 to a row
    // make (7 + 2) / 3 = 3 rows.
    std::vector<float> heights((cells.size() + perRow - 1) / perRow, 0.0f);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Widget* w = cells[i]->attachment<Widget>();
        // A child without a widget adds no size but keeps its index, so the cells after it don't
        // move up.
        if (!w) continue;
        widths[i % perRow] = std::max(widths[i % perRow], static_cast<float>(w->width()));
        heights[i / perRow] = std::max(heights[i / perRow], static_cast<float>(w->height()));
    }
    // y below only ever grows; the sign turns it downward or upward when a cell is placed.
    const float sign = direction == Direction::Down ? -1.0f : 1.0f;
    float y = 0;
    for (std::size_t row = 0; row < heights.size(); ++row) {
        float x = 0;
        // The second test ends the last row early when it has fewer cells than columns.
        for (std::size_t col = 0; col < perRow && row * perRow + col < cells.size(); ++col) {
            Node* cell = cells[row * perRow + col];
            cell->setLocalPosition({x, sign * y, cell->localPosition().z});
            // Column widths of 50 and 80 with padding.x 10 start the columns at 0, 60 and 150.
            // Rows advance in the same way by height and padding.y.
            x += widths[col] + padding.x;
        }
        y += heights[row] + padding.y;
    }
}

// The offset moves the centre and leaves the size alone: a base of (0, 0, 300, 200) with offset
// (0, -50) gives (0, -50, 300, 200). With Clipping::None both the base region and the offset are
// ignored, and the region is centred on 0.
Vector4 Panel::finalClipRegion() const {
    if (clipping == Clipping::None)
        return {0, 0, static_cast<float>(screen().width()), static_cast<float>(screen().height())};
    return {baseClipRegion.x + clipOffset.x, baseClipRegion.y + clipOffset.y, baseClipRegion.z,
            baseClipRegion.w};
}

void ScrollView::resetPosition() {
    Node* n = node();
    if (!n) return;
    // An enabled spring would pull the node back toward its target on later frames and undo the
    // reset. It is stopped even when there turns out to be no panel.
    if (auto* spring = n->attachment<PositionSpring>()) spring->setEnabled(false);
    Panel* panel = n->attachment<Panel>();
    if (!panel) return;
    const Float3 p = n->localPosition();
    // Since moveRelative takes from the offset what it gives the node, adding the offset undoes
    // the scrolling: a node scrolled from y 0 to 30 has offset -30 and returns to 0. The offset
    // must be cleared only after this use.
    n->setLocalPosition({p.x + panel->clipOffset.x, p.y + panel->clipOffset.y, p.z});
    panel->clipOffset = Vector2();
}

// Keeps the sum of node position and clip offset constant on both axes, so the clip region stays
// put while the content moves under it. A node without a panel still moves.
void ScrollView::moveRelative(const Vector2& delta) {
    Node* n = node();
    if (!n) return;
    const Float3 p = n->localPosition();
    n->setLocalPosition({p.x + delta.x, p.y + delta.y, p.z});
    if (Panel* panel = n->attachment<Panel>())
        panel->clipOffset = Vector2(panel->clipOffset.x - delta.x, panel->clipOffset.y - delta.y);
}

void ScrollView::drag(const Vector2& delta) {
    Node* n = node();
    if (!n) return;
    // Stopped before the move, or the spring would drag the content back to its old target on the
    // next frame.
    if (auto* spring = n->attachment<PanelSpring>()) spring->setEnabled(false);
    switch (movement) {
        case Movement::Horizontal:
            return moveRelative({delta.x, 0});
        case Movement::Vertical:
            return moveRelative({0, delta.y});
        case Movement::Unrestricted:
            return moveRelative(delta);
        // Each axis is scaled on its own: with the default share (1, 0), a drag of (10, 4) scrolls
        // by (10, 0).
        case Movement::Custom:
            return moveRelative({delta.x * customMovement.x, delta.y * customMovement.y});
    }
}

// Needs a node that is in a world, since the clock is reached through it. The spring passed in is
// only switched off here; its target and strength come as separate arguments.
Float3 springStep(Node& n, const Float3& target, float strength, Behaviour& spring) {
    const Float3 p = n.localPosition();
    // The fraction of the remaining way to cover this frame. At strength 10 and a frame of 0.1 s
    // it is 1 - e^-1, about 0.63, so a node 100 units away moves about 63.
    const float k =
        ToolkitMath::springFactor(strength, n.world()->engine().clock().unscaledDeltaTime());
    const Float3 next{p.x + (target.x - p.x) * k, p.y + (target.y - p.y) * k,
                      p.z + (target.z - p.z) * k};
    // Measured from the new position, not the old one, so a step that ends close enough lands in
    // the same frame. The limit is the squared distance, which saves a square root.
    const float dx = target.x - next.x, dy = target.y - next.y, dz = target.z - next.z;
    if (dx * dx + dy * dy + dz * dz < 1e-6f) {
        // Easing by a fraction only creeps closer, so the exact target is written here. Returning
        // it lets a caller that compares positions count this last jump too.
        n.setLocalPosition(target);
        spring.setEnabled(false);
        return target;
    }
    n.setLocalPosition(next);
    return next;
}

// Reuses the node's spring when there is one, so a second call redirects the movement instead of
// adding a rival spring. Enabling it again matters because arrival switches it off.
PositionSpring& PositionSpring::begin(Node& node, const Float3& target, float strength) {
    PositionSpring* s = node.attachment<PositionSpring>();
    if (!s) s = &node.add<PositionSpring>();
    s->target = target;
    s->strength = strength;
    s->setEnabled(true);
    return *s;
}

void PositionSpring::onFrame() {
    springStep(*node(), target, strength, *this);
}

PanelSpring& PanelSpring::begin(Node& node, const Float3& target, float strength) {
    PanelSpring* s = node.attachment<PanelSpring>();
    if (!s) s = &node.add<PanelSpring>();
    s->target = target;
    s->strength = strength;
    s->setEnabled(true);
    return *s;
}

void PanelSpring::onFrame() {
    Node& n = *node();
    // Copied before the step, because springStep overwrites the node's position.
    const Float3 before = n.localPosition();
    const Float3 after = springStep(n, target, strength, *this);
    // Takes the distance really moved, landing jump included, from the offset: a node going from x
    // 0 to 20 turns an offset of 5 into -15. Without this the clip region would travel along with
    // the content.
    if (Panel* panel = n.attachment<Panel>())
        panel->clipOffset = Vector2(panel->clipOffset.x - (after.x - before.x),
                                    panel->clipOffset.y - (after.y - before.y));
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

namespace {
// These tables hold names without values, so each must list its names in the order of the
// enumerators in the header. A new enumerator needs its name at the same place.
constexpr std::u16string_view kDirectionNames[] = {u"Down", u"Up"};
constexpr std::u16string_view kMovementNames[] = {u"Horizontal", u"Vertical", u"Unrestricted",
                                                  u"Custom"};
constexpr std::u16string_view kDragEffectNames[] = {u"None", u"Momentum", u"MomentumAndSpring"};
constexpr std::u16string_view kShowConditionNames[] = {u"Always", u"OnlyIfNeeded", u"WhenDragging"};
}  // namespace

const HostType& hostEnumType(WidgetTable::Direction) {
    static const HostType type = describeEnum<WidgetTable::Direction, kDirectionNames>(
        u"Engine.UI", u"WidgetTable+Direction");
    return type;
}

const HostType& hostEnumType(ScrollView::Movement) {
    static const HostType type =
        describeEnum<ScrollView::Movement, kMovementNames>(u"Engine.UI", u"ScrollView+Movement");
    return type;
}

const HostType& hostEnumType(ScrollView::DragEffect) {
    static const HostType type = describeEnum<ScrollView::DragEffect, kDragEffectNames>(
        u"Engine.UI", u"ScrollView+DragEffect");
    return type;
}

const HostType& hostEnumType(ScrollView::ShowCondition) {
    static const HostType type = describeEnum<ScrollView::ShowCondition, kShowConditionNames>(
        u"Engine.UI", u"ScrollView+ShowCondition");
    return type;
}

// Scripts reach reposition through this base: the call is virtual, so a grid or a table runs its
// own layout. The type is marked abstract because reposition has no body here.
const HostType& WidgetContainer::staticType() {
    static const HostType type = describe<WidgetContainer>(
        u"Engine.UI", u"WidgetContainer",
        [](TypeBuilder<WidgetContainer>& b) {
            b.guard(&requireMainThread)
                .base<Attachment>()
                .method(u"reposition", [](WidgetContainer& c) { c.reposition(); });
        },
        TypeFlags::Abstract);
    return type;
}

// Fields are bound straight to the members, so setting one from a script moves nothing until
// reposition is called.
const HostType& WidgetTable::staticType() {
    static const HostType type =
        describe<WidgetTable>(u"Engine.UI", u"WidgetTable", [](TypeBuilder<WidgetTable>& b) {
            b.guard(&requireMainThread)
                .base<WidgetContainer>()
                .ctor<>()
                .field(u"columns", &WidgetTable::columns)
                .field(u"direction", &WidgetTable::direction)
                .property(
                    u"padding", [](const WidgetTable& t) { return make<Vector2>(t.padding); },
                    [](WidgetTable& t, const Vector2& v) { t.padding = v; })
                .field(u"sorted", &WidgetTable::sorted)
                .field(u"hideInactive", &WidgetTable::hideInactive);
        });
    return type;
}

const HostType& PanelSpring::staticType() {
    static const HostType type =
        describe<PanelSpring>(u"Engine.UI", u"PanelSpring", [](TypeBuilder<PanelSpring>& b) {
            b.guard(&requireMainThread)
                .base<Behaviour>()
                .ctor<>()
                .property(
                    u"target",
                    [](const PanelSpring& s) {
                        // Scripts get a new vector on each read. Changing that vector leaves the
                        // spring alone; the property has to be assigned.
                        return make<Vector3>(s.target.x, s.target.y, s.target.z);
                    },
                    [](PanelSpring& s, const Vector3& v) {
                        s.target = {v.x, v.y, v.z};
                    })
                .field(u"strength", &PanelSpring::strength)
                .staticMethod(u"Begin",
                              [](Node& node, const Vector3& target, float strength) {
                                  // Wraps the address of the spring on the node, not a copy, so a
                                  // script can retarget or disable the running one.
                                  return Ref<PanelSpring>(&PanelSpring::begin(
                                      node, {target.x, target.y, target.z}, strength));
                              })
                .args(u"node", u"target", u"strength");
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
                .base<WidgetContainer>()
                .field(u"arrangement", &WidgetGrid::arrangement)
                .field(u"sorting", &WidgetGrid::sorting)
                .field(u"maxPerLine", &WidgetGrid::maxPerLine)
                .field(u"cellWidth", &WidgetGrid::cellWidth)
                .field(u"cellHeight", &WidgetGrid::cellHeight)
                .field(u"hideInactive", &WidgetGrid::hideInactive);
        });
    return type;
}

// The vector properties hand out copies here too. finalClipRegion has no setter: it is worked out
// on each read from the clipping mode, base region and offset.
const HostType& Panel::staticType() {
    static const HostType type = describe<Panel>(u"Engine.UI", u"Panel", [](TypeBuilder<Panel>& b) {
        b.guard(&requireMainThread)
            .base<WidgetRect>()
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
                .ctor<>()
                .field(u"movement", &ScrollView::movement)
                .field(u"dragEffect", &ScrollView::dragEffect)
                .field(u"showScrollBars", &ScrollView::showScrollBars)
                .property(
                    u"customMovement",
                    [](const ScrollView& v) { return make<Vector2>(v.customMovement); },
                    [](ScrollView& v, const Vector2& m) { v.customMovement = m; })
                .method(u"resetPosition", &ScrollView::resetPosition)
                .method(u"MoveRelative",
                        [](ScrollView& v, const Vector3& d) {
                            // Scripts pass three components, but scrolling is flat, so z is
                            // dropped.
                            v.moveRelative({d.x, d.y});
                        })
                .arg(u"relative")
                .method(u"Drag", [](ScrollView& v, const Vector2& d) { v.drag(d); })
                .arg(u"delta");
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

ZOKA_DESCRIBE_AT_START(WidgetContainer::staticType())
ZOKA_DESCRIBE_AT_START(WidgetTable::staticType())
ZOKA_DESCRIBE_AT_START(PanelSpring::staticType())
ZOKA_DESCRIBE_AT_START(hostEnumType(WidgetTable::Direction{}))
ZOKA_DESCRIBE_AT_START(hostEnumType(ScrollView::Movement{}))
ZOKA_DESCRIBE_AT_START(hostEnumType(ScrollView::DragEffect{}))
ZOKA_DESCRIBE_AT_START(hostEnumType(ScrollView::ShowCondition{}))
ZOKA_DESCRIBE_AT_START(WidgetGrid::staticType())
ZOKA_DESCRIBE_AT_START(Panel::staticType())
ZOKA_DESCRIBE_AT_START(ScrollView::staticType())
ZOKA_DESCRIBE_AT_START(PositionSpring::staticType())
ZOKA_DESCRIBE_AT_START(hostEnumType(WidgetGrid::Arrangement{}))
ZOKA_DESCRIBE_AT_START(hostEnumType(WidgetGrid::Sorting{}))
ZOKA_DESCRIBE_AT_START(hostEnumType(Panel::Clipping{}))

}  // namespace zoka::engine::ui
