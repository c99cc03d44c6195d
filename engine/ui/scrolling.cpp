/*
 * Moves panels and their children so that lists scroll, wrap around and settle on an item.
 * Wrapping and centring share one method: find the panel above the node, take the centre of its
 * clip region, and compare the children's positions with it in the panel's space. Wrapping then
 * shifts single children, while centring shifts the panel itself, at once or through a spring.
 * Dragging and clicking only pass the event on to the scroll view or the centring component found
 * up the tree.
 */
#include "engine/ui/scrolling.h"

#include <array>
#include <cmath>
#include <limits>

#include "core/binder.h"
#include "engine/clone_map.h"
#include "engine/engine.h"
#include "engine/failure.h"
#include "engine/node.h"
#include "engine/ui/controls.h"
#include "engine/ui/messages.h"

namespace zoka::engine::ui {
namespace {

// The panel above `n` (not on it), with its node.
Panel* panelAbove(const Node& n) {
    // The search begins at the parent, so a panel on the node itself is not taken.
    return n.parent() ? n.parent()->attachment<Panel>(Search::Ancestors) : nullptr;
}

Vector2 centreOf(const Panel& p) {
    const Vector4 r = p.finalClipRegion();
    return {r.x, r.y};
}

// Goes through world space, so the nodes between the child and the panel are accounted for and the
// result compares directly with centreOf.
Vector2 inPanel(const Panel& p, const Node& n) {
    const Float3 q = p.node()->worldToLocal(n.worldPosition());
    return {q.x, q.y};
}

}  // namespace

void DragScrollView::remapRefs(const CloneMap& map) {
    scrollView = map.map(scrollView);
}

void DragScrollView::onDrag(const Vector2& delta) {
    // A scroll view that is set but no longer alive counts as not set, and the search up the tree
    // takes over.
    ScrollView* view = scrollView && scrollView->alive()
                           ? scrollView.get()
                           : node()->attachment<ScrollView>(Search::Ancestors);
    if (view) view->drag(delta);
}

bool WrapContent::vertical() const {
    const ScrollView* view = node() ? node()->attachment<ScrollView>(Search::Ancestors) : nullptr;
    // No scroll view means horizontal.
    return view && view->movement == ScrollView::Movement::Vertical;
}

void WrapContent::reposition() {
    if (!node()) return;
    const bool down = vertical();
    float along = 0;
    for (Node* child : node()->children()) {
        const Float3 p = child->localPosition();
        // Vertical rows run downwards: with an itemSize of 100 the children land at y 0, -100 and
        // -200. The other axis is reset to 0 and depth is kept. Inactive children take a place
        // too.
        child->setLocalPosition(down ? Float3{0, -along, p.z} : Float3{along, 0, p.z});
        along += static_cast<float>(itemSize);
    }
}

std::int32_t WrapContent::realIndex(const Node& child) const {
    if (itemSize <= 0) return 0;
    // The sign is turned for vertical rows so that indices grow downwards: y -200 with an itemSize
    // of 100 is index 2, and y 100 is index -1. Positions between two places round to the nearer
    // one.
    const float at = vertical() ? -child.localPosition().y : child.localPosition().x;
    return static_cast<std::int32_t>(std::lround(at / static_cast<float>(itemSize)));
}

std::int32_t WrapContent::wrapContent() {
    Panel* panel = node() ? panelAbove(*node()) : nullptr;
    if (!panel || itemSize <= 0) return 0;
    const bool down = vertical();
    // A copy of the list, because onInitializeItem runs inside the loop and may change the node's
    // children.
    const std::vector<Node*> children = node()->children();
    const float extent = static_cast<float>(itemSize) * static_cast<float>(children.size());
    const Vector2 centre = centreOf(*panel);
    std::int32_t moved = 0;
    for (Node* child : children) {
        const Vector2 at = inPanel(*panel, *child);
        const float d = down ? at.y - centre.y : at.x - centre.x;
        // Five children of 100 make a row of 500, so one more than 250 from the centre moves. One
        // at exactly 250 stays, which keeps it from flipping between the ends.
        if (std::fabs(d) <= extent / 2) continue;
        // A child at 260 jumps to -240. The shift is one row length per call, so a child at 800
        // only reaches 300 and needs another call.
        const float shift = d < 0 ? extent : -extent;
        const Float3 before = child->localPosition();
        const Float3 after = down ? Float3{before.x, before.y + shift, before.z}
                                  : Float3{before.x + shift, before.y, before.z};
        child->setLocalPosition(after);
        // realIndex reads the child's position, so the child has to be moved before its new index
        // can be tested. A forbidden move is then undone, and is neither counted nor reported.
        const std::int32_t index = realIndex(*child);
        // With minIndex equal to maxIndex, as by default, there is no limit.
        if (minIndex < maxIndex && (index < minIndex || index > maxIndex)) {
            child->setLocalPosition(before);
            continue;
        }
        ++moved;
        // The local reference keeps the delegate in hand even if the handler assigns another one
        // to onInitializeItem.
        if (const Ref<Delegate> call = onInitializeItem) {
            const std::array<Var, 1> args{Var(Ref<Node>(child))};
            runGuarded(msg::kWrapItemFailed, "onInitializeItem", child,
                       [&] { call->invoke(args); });
        }
    }
    return moved;
}

// Picks by squared distance, which orders the children as the true distance would without a square
// root. Both axes count, even when the scroll view moves along one.
void CenterOnChild::recenter() {
    Panel* panel = node() ? panelAbove(*node()) : nullptr;
    if (!panel) return;
    const Vector2 centre = centreOf(*panel);
    Node* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (Node* child : node()->children()) {
        // Inactive children are passed over; when no active one is left, nothing moves.
        if (!child->activeOwn()) continue;
        const Vector2 at = inPanel(*panel, *child);
        const float d =
            (at.x - centre.x) * (at.x - centre.x) + (at.y - centre.y) * (at.y - centre.y);
        // The strict comparison lets the earlier child win a tie.
        if (d < bestDistance) {
            bestDistance = d;
            best = child;
        }
    }
    if (best) centerOn(*best);
}

void CenterOnChild::centerOn(Node& child) {
    Panel* panel = node() ? panelAbove(*node()) : nullptr;
    if (!panel) return;
    const Vector2 centre = centreOf(*panel);
    const Vector2 at = inPanel(*panel, child);
    // The panel has to travel by what separates the child from the centre: with the centre at x
    // 100 and the child at 130, by -30.
    Vector2 offset{centre.x - at.x, centre.y - at.y};
    Node& panelNode = *panel->node();
    // Only a scroll view on the panel's own node limits the axes; without one the panel moves
    // along both.
    if (const ScrollView* view = panelNode.attachment<ScrollView>()) {
        if (view->movement == ScrollView::Movement::Horizontal) offset.y = 0;
        if (view->movement == ScrollView::Movement::Vertical) offset.x = 0;
    }
    // Recorded before the panel moves, so centeredObject already names the target while a spring
    // is still running.
    centered_ = Ref<Node>(&child);
    const Float3 p = panelNode.localPosition();
    if (springStrength <= 0) {
        panelNode.setLocalPosition({p.x + offset.x, p.y + offset.y, p.z});
        // The clip offset moves against the panel, so the visible window stays where it is and
        // only the content slides: a panel moved by -30 gets 30 added to its clip offset.
        panel->clipOffset = Vector2(panel->clipOffset.x - offset.x, panel->clipOffset.y - offset.y);
        return;
    }
    PanelSpring::begin(panelNode, {p.x + offset.x, p.y + offset.y, p.z}, springStrength);
}

// Null before the first centring and once the centred node is no longer alive.
Node* CenterOnChild::centeredObject() const {
    return centered_ && centered_->alive() ? centered_.get() : nullptr;
}

// Looks from the parent upwards, and hands over its own node, not the list's direct child that may
// contain it.
void CenterOnClick::onClick() {
    Node* parent = node()->parent();
    if (CenterOnChild* center =
            parent ? parent->attachment<CenterOnChild>(Search::Ancestors) : nullptr)
        center->centerOn(*node());
}

// ---- What scripts see. ----

const HostType& DragScrollView::staticType() {
    static const HostType type = describe<DragScrollView>(
        u"Engine.UI", u"DragScrollView", [](TypeBuilder<DragScrollView>& b) {
            b.guard(&requireMainThread)
                .base<Behaviour>()
                .ctor<>()
                .field(u"scrollView", &DragScrollView::scrollView);
        });
    return type;
}

const HostType& WrapContent::staticType() {
    static const HostType type =
        describe<WrapContent>(u"Engine.UI", u"WrapContent", [](TypeBuilder<WrapContent>& b) {
            b.guard(&requireMainThread)
                .base<WidgetContainer>()
                .ctor<>()
                .field(u"itemSize", &WrapContent::itemSize)
                .field(u"minIndex", &WrapContent::minIndex)
                .field(u"maxIndex", &WrapContent::maxIndex)
                .field(u"onInitializeItem", &WrapContent::onInitializeItem)
                .fieldType(EventListener::nodeDelegateType())
                .method(u"WrapContent", &WrapContent::wrapContent)
                .method(u"RealIndex",
                        [](const WrapContent& w, Node& child) { return w.realIndex(child); })
                .arg(u"child");
        });
    return type;
}

const HostType& CenterOnChild::staticType() {
    static const HostType type =
        describe<CenterOnChild>(u"Engine.UI", u"CenterOnChild", [](TypeBuilder<CenterOnChild>& b) {
            // centeredObject may be null, so scripts get it wrapped in a reference.
            b.guard(&requireMainThread)
                .base<Attachment>()
                .ctor<>()
                .field(u"springStrength", &CenterOnChild::springStrength)
                .property(u"centeredObject",
                          [](const CenterOnChild& c) { return Ref<Node>(c.centeredObject()); })
                .method(u"Recenter", &CenterOnChild::recenter)
                .method(u"CenterOn", [](CenterOnChild& c, Node& child) { c.centerOn(child); })
                .arg(u"target");
        });
    return type;
}

const HostType& CenterOnClick::staticType() {
    static const HostType type =
        describe<CenterOnClick>(u"Engine.UI", u"CenterOnClick", [](TypeBuilder<CenterOnClick>& b) {
            b.guard(&requireMainThread).base<Behaviour>().ctor<>();
        });
    return type;
}

ZOKA_DESCRIBE_AT_START(DragScrollView::staticType())
ZOKA_DESCRIBE_AT_START(WrapContent::staticType())
ZOKA_DESCRIBE_AT_START(CenterOnChild::staticType())
ZOKA_DESCRIBE_AT_START(CenterOnClick::staticType())

}  // namespace zoka::engine::ui
