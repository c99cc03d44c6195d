/*
 * Turns injected clicks, presses, drags and hovers into messages to the node hit, followed for
 * clicks and presses by the reactions of its controls. Events for a node that is not active in the
 * tree are ignored. The touch record is updated before a message is sent, so handlers can read the
 * current event from it. That record, the hovered node and the generic receiver are single
 * program-wide values, and the accessors for the two nodes give none once the node is dead.
 */
#include "engine/ui/events.h"

#include <array>

#include "core/binder.h"
#include "engine/engine.h"
#include "engine/failure.h"
#include "engine/screen.h"
#include "engine/ui/controls.h"
#include "engine/ui/messages.h"

namespace zoka::engine::ui {
namespace {

Ref<Node>& receiver() {
    static Ref<Node> node;
    return node;
}

Ref<Node>& hovered() {
    static Ref<Node> node;
    return node;
}

Node* liveOrNone(const Ref<Node>& n) {
    return n && n->alive() ? n.get() : nullptr;
}

// The local reference keeps the delegate alive during the call, even if the handler assigns
// another one to `onClick`.
void callListener(EventListener& listener, Node& node) {
    const Ref<Delegate> call = listener.onClick;
    if (!call) return;
    const std::array<Var, 1> args{Var(Ref<Node>(&node))};
    runGuarded(msg::kNodeDelegateFailed, "onClick", &node, [&] { call->invoke(args); });
}

// The node's attachments as they are before any reaction changes the list.
std::vector<Ref<Attachment>> attachmentsOf(const Node& node) {
    return node.allAttachments();
}

// The list is fixed beforehand, but `enabled` and `trigger` are read when each turn comes, so a
// message that disables a later component keeps that one from sending.
void sendTriggered(const Node& node, ButtonMessage::Trigger trigger) {
    for (const Ref<Attachment>& a : attachmentsOf(node))
        if (auto* m = dynamic_cast<ButtonMessage*>(a.get());
            m && m->enabled() && m->trigger == trigger)
            m->send();
}

}  // namespace

void ToolkitCamera::click(Node& node) {
    if (!node.activeInTree()) return;
    // Handlers may drop the node, so it is held until the loop ends.
    Ref<Node> keep(&node);
    currentTouch().current = keep;
    node.send("OnClick");
    // Listed after "OnClick" was handled: attachments added by that handler react to this same
    // click, while those added by a reaction wait for the next one.
    for (const Ref<Attachment>& a : attachmentsOf(node)) {
        // Checked at each turn, since an earlier reaction may have disabled or destroyed this
        // attachment.
        if (!a->enabled() || !a->alive()) continue;
        if (auto* b = dynamic_cast<Button*>(a.get())) b->click();
        if (auto* m = dynamic_cast<ButtonMessage*>(a.get());
            m && m->trigger == ButtonMessage::Trigger::OnClick)
            m->send();
        if (auto* t = dynamic_cast<Toggle*>(a.get())) t->click();
        if (auto* l = dynamic_cast<EventListener*>(a.get())) callListener(*l, node);
    }
}

void ToolkitCamera::press(Node& node, bool pressed) {
    if (!node.activeInTree()) return;
    Ref<Node> keep(&node);
    Touch& touch = currentTouch();
    touch.current = keep;
    // On release no node is pressed any more, but the movement and `dragStarted` stay, so release
    // handlers can still tell whether there was a drag. The next press resets them.
    touch.pressed = pressed ? keep : Ref<Node>();
    if (pressed) {
        touch.delta = touch.totalDelta = Vector2();
        touch.dragStarted = false;
    }
    // The generic receiver hears the press before the node does, and is skipped when it is the
    // node itself, which would otherwise get the message twice.
    if (Node* generic = genericReceiver(); generic && generic != &node)
        generic->send("OnPress", Var(pressed));
    node.send("OnPress", Var(pressed));
    sendTriggered(node,
                  pressed ? ButtonMessage::Trigger::OnPress : ButtonMessage::Trigger::OnRelease);
}

// The total adds up since the last press: drags of (3, 0) and (2, -1) leave `delta` at (2, -1) and
// `totalDelta` at (5, -1).
void ToolkitCamera::drag(Node& node, const Vector2& delta) {
    if (!node.activeInTree()) return;
    Touch& touch = currentTouch();
    touch.current = Ref<Node>(&node);
    touch.delta = delta;
    touch.totalDelta = Vector2(touch.totalDelta.x + delta.x, touch.totalDelta.y + delta.y);
    touch.dragStarted = true;
    // Handlers get their own vector, so changing it does not alter the touch record.
    node.send("OnDrag", Var(make<Vector2>(delta)));
}

void ToolkitCamera::hover(Node& node, bool over) {
    if (!node.activeInTree()) return;
    Ref<Node> keep(&node);
    // Leaving clears the entry only if this node still holds it. When the pointer enters B before
    // A is told it left, B stays hovered.
    if (over)
        hovered() = keep;
    else if (hovered().get() == &node)
        hovered() = Ref<Node>();
    currentTouch().current = keep;
    node.send("OnHover", Var(over));
}

// The same object is returned each time, and the static reference keeps it alive, so a script that
// holds on to it sees later events change its values.
ToolkitCamera::Touch& ToolkitCamera::currentTouch() {
    static const Ref<Touch> touch = make<Touch>();
    return *touch;
}

Node* ToolkitCamera::hoveredObject() {
    return liveOrNone(hovered());
}

void ToolkitCamera::setGenericReceiver(Node* node) {
    receiver() = Ref<Node>(node);
}

Node* ToolkitCamera::genericReceiver() {
    return liveOrNone(receiver());
}

// Puts the screen's centre at (0, 0) and its upper and lower edges at y = 1 and -1, with x in the
// same unit. At 800 by 600, `half` is 300 and the point (800, 300) becomes (1.33, 0). Depth passes
// through unchanged.
Vector3 ToolkitCamera::screenToWorldPoint(const Vector3& p) {
    const float w = static_cast<float>(screen().width());
    const float half = static_cast<float>(screen().height()) / 2.0f;
    // A screen without height would divide by zero, so it maps to the centre.
    if (half <= 0) return {0, 0, p.z};
    return {(p.x - w / 2.0f) / half, (p.y - half) / half, p.z};
}

// ---- What scripts see. ----

const HostType& ToolkitCamera::Touch::staticType() {
    static const HostType type =
        describe<Touch>(u"Engine.UI", u"ToolkitCamera+Touch", [](TypeBuilder<Touch>& b) {
            // Nodes that have died since the event read as none, and the vectors are copies.
            b.guard(&requireMainThread)
                .property(u"current",
                          [](const Touch& t) { return Ref<Node>(liveOrNone(t.current)); })
                .property(u"pressed",
                          [](const Touch& t) { return Ref<Node>(liveOrNone(t.pressed)); })
                .property(u"delta", [](const Touch& t) { return make<Vector2>(t.delta); })
                .property(u"totalDelta", [](const Touch& t) { return make<Vector2>(t.totalDelta); })
                .field(u"dragStarted", &Touch::dragStarted)
                .readOnly();
        });
    return type;
}

const HostType& ToolkitCamera::staticType() {
    static const HostType type =
        describe<ToolkitCamera>(u"Engine.UI", u"ToolkitCamera", [](TypeBuilder<ToolkitCamera>& b) {
            b.guard(&requireMainThread)
                .staticProperty(
                    u"genericEventHandler", [] { return Ref<Node>(genericReceiver()); },
                    [](Node* n) { setGenericReceiver(n); })
                .staticProperty(u"currentTouch", [] { return Ref<Touch>(&currentTouch()); })
                .staticProperty(u"hoveredObject", [] { return Ref<Node>(hoveredObject()); })
                .staticMethod(u"ScreenToWorldPoint",
                              [](const Vector3& p) { return make<Vector3>(screenToWorldPoint(p)); })
                .arg(u"position");
        });
    return type;
}

const HostType& ToolkitTools::staticType() {
    static const HostType type =
        describe<ToolkitTools>(u"Engine.UI", u"ToolkitTools", [](TypeBuilder<ToolkitTools>& b) {
            b.guard(&requireMainThread)
                .staticMethod(u"SetActive", &ToolkitTools::setActive)
                .args(u"node", u"state");
        });
    return type;
}

ZOKA_DESCRIBE_AT_START(ToolkitCamera::staticType())
ZOKA_DESCRIBE_AT_START(ToolkitCamera::Touch::staticType())
ZOKA_DESCRIBE_AT_START(ToolkitTools::staticType())

}  // namespace zoka::engine::ui
