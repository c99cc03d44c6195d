/*
 * Moves nodes by pointer movement and carries items between containers. A press on an item
 * remembers its parent and local position and lifts it under the current drag root, drags then
 * shift it, and the release either hands it to a container or restores what was remembered. The
 * drag root is one reference shared by the whole program, set and cleared as root components are
 * enabled and disabled.
 */
#include "engine/ui/drag.h"

#include "core/binder.h"
#include "engine/clone_map.h"
#include "engine/engine.h"
#include "engine/ui/events.h"

namespace zoka::engine::ui {
namespace {

Ref<Node>& rootNode() {
    static Ref<Node> node;
    return node;
}

}  // namespace

void DragObject::remapRefs(const CloneMap& map) {
    target = Ref<Node>(map.node(target.get()));
}

// A dead or missing target falls back to the own node for this drag only; `target` itself is not
// changed. Depth stays, so scale.z has no effect here. Example: scale (2, 1, 1) and delta (3, 4)
// move (10, 10) to (16, 14).
void DragObject::onDrag(const Vector2& delta) {
    Node* t = target && target->alive() ? target.get() : node();
    const Float3 p = t->localPosition();
    t->setLocalPosition({p.x + delta.x * scale.x, p.y + delta.y * scale.y, p.z});
}

Node* DragDropRoot::root() {
    Node* n = rootNode().get();
    return n && n->alive() ? n : nullptr;
}

void DragDropRoot::onEnable() {
    rootNode() = Ref<Node>(node());
}

void DragDropRoot::onDisable() {
    // Clears only its own entry. If A is enabled and then B, disabling A leaves B as root;
    // disabling B afterwards leaves none, as earlier roots are not remembered.
    if (rootNode().get() == node()) rootNode() = Ref<Node>();
}

void DragDropContainer::remapRefs(const CloneMap& map) {
    reparentTarget = Ref<Node>(map.node(reparentTarget.get()));
}

Node* DragDropContainer::dropTarget() const {
    return reparentTarget && reparentTarget->alive() ? reparentTarget.get() : node();
}

void DragDropItem::onPress(bool down) {
    if (!down) {
        if (dragging_) drop();
        return;
    }
    Node& n = *node();
    // Parent and position must be saved before the move below, which changes both.
    home_ = Ref<Node>(n.parent());
    homePosition_ = n.localPosition();
    dragging_ = true;
    // An item cannot go under itself or its own descendant, so in those cases, or without a root,
    // it is dragged under its present parent.
    if (Node* root = DragDropRoot::root(); root && root != &n && !root->isDescendantOf(n))
        n.setParent(root, true);
}

void DragDropItem::onDrag(const Vector2& delta) {
    if (!dragging_) return;
    Node& n = *node();
    const Float3 p = n.localPosition();
    n.setLocalPosition({p.x + delta.x, p.y + delta.y, p.z});
}

// Cleared first, so handlers run by the drop already see the item as not dragging.
void DragDropItem::drop() {
    dragging_ = false;
    Node& n = *node();
    // Holds the item while it changes parents and while "OnDrop" handlers run, since they may let
    // go of it.
    Ref<Node> keep(&n);
    DragDropContainer* container = nullptr;
    if (Node* over = ToolkitCamera::hoveredObject())
        container = over->attachment<DragDropContainer>(Search::Ancestors);
    Node* to = container ? container->dropTarget() : nullptr;
    // A refused setParent counts like a missing container: no message is sent and the item goes
    // home.
    if (to && to != &n && !to->isDescendantOf(n) && n.setParent(to, true)) {
        to->send("OnDrop", Var(keep));
        return;
    }
    Node* home = home_ && home_->alive() ? home_.get() : nullptr;
    n.setParent(home);
    // Comes after setParent because the saved position is relative to the old parent.
    n.setLocalPosition(homePosition_);
}

// ---- What scripts see. ----

const HostType& DragObject::staticType() {
    static const HostType type =
        describe<DragObject>(u"Engine.UI", u"DragObject", [](TypeBuilder<DragObject>& b) {
            b.guard(&requireMainThread)
                .base<Behaviour>()
                .ctor<>()
                .field(u"target", &DragObject::target)
                .property(
                    u"scale",
                    [](const DragObject& d) {
                        // Scripts get a new vector on each read, so changing its parts does not
                        // change the scale; the whole vector has to be assigned back.
                        return make<Vector3>(d.scale.x, d.scale.y, d.scale.z);
                    },
                    [](DragObject& d, const Vector3& v) {
                        d.scale = {v.x, v.y, v.z};
                    });
        });
    return type;
}

const HostType& DragDropRoot::staticType() {
    static const HostType type =
        describe<DragDropRoot>(u"Engine.UI", u"DragDropRoot", [](TypeBuilder<DragDropRoot>& b) {
            b.guard(&requireMainThread).base<Behaviour>().ctor<>().staticProperty(u"root", [] {
                return Ref<Node>(DragDropRoot::root());
            });
        });
    return type;
}

const HostType& DragDropContainer::staticType() {
    static const HostType type = describe<DragDropContainer>(
        u"Engine.UI", u"DragDropContainer", [](TypeBuilder<DragDropContainer>& b) {
            b.guard(&requireMainThread)
                .base<Attachment>()
                .ctor<>()
                .field(u"reparentTarget", &DragDropContainer::reparentTarget);
        });
    return type;
}

const HostType& DragDropItem::staticType() {
    static const HostType type =
        describe<DragDropItem>(u"Engine.UI", u"DragDropItem", [](TypeBuilder<DragDropItem>& b) {
            b.guard(&requireMainThread)
                .base<Behaviour>()
                .ctor<>()
                .property(u"isDragging", &DragDropItem::isDragging);
        });
    return type;
}

ZOKA_DESCRIBE_AT_START(DragObject::staticType())
ZOKA_DESCRIBE_AT_START(DragDropRoot::staticType())
ZOKA_DESCRIBE_AT_START(DragDropContainer::staticType())
ZOKA_DESCRIBE_AT_START(DragDropItem::staticType())

}  // namespace zoka::engine::ui
