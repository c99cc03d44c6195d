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

void sendTriggered(const Node& node, ButtonMessage::Trigger trigger) {
    for (const Ref<Attachment>& a : attachmentsOf(node))
        if (auto* m = dynamic_cast<ButtonMessage*>(a.get());
            m && m->enabled() && m->trigger == trigger)
            m->send();
}

}  // namespace

void ToolkitCamera::click(Node& node) {
    if (!node.activeInTree()) return;
    Ref<Node> keep(&node);
    node.send("OnClick");
    for (const Ref<Attachment>& a : attachmentsOf(node)) {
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
    if (Node* generic = genericReceiver(); generic && generic != &node)
        generic->send("OnPress", Var(pressed));
    node.send("OnPress", Var(pressed));
    sendTriggered(node,
                  pressed ? ButtonMessage::Trigger::OnPress : ButtonMessage::Trigger::OnRelease);
}

void ToolkitCamera::drag(Node& node, const Vector2& delta) {
    if (!node.activeInTree()) return;
    node.send("OnDrag", Var(make<Vector2>(delta)));
}

void ToolkitCamera::setGenericReceiver(Node* node) {
    receiver() = Ref<Node>(node);
}

Node* ToolkitCamera::genericReceiver() {
    Node* n = receiver().get();
    return n && n->alive() ? n : nullptr;
}

Vector3 ToolkitCamera::screenToWorldPoint(const Vector3& p) {
    const float w = static_cast<float>(screen().width());
    const float half = static_cast<float>(screen().height()) / 2.0f;
    if (half <= 0) return {0, 0, p.z};
    return {(p.x - w / 2.0f) / half, (p.y - half) / half, p.z};
}

// ---- What scripts see. ----

const HostType& ToolkitCamera::staticType() {
    static const HostType type =
        describe<ToolkitCamera>(u"Engine.UI", u"ToolkitCamera", [](TypeBuilder<ToolkitCamera>& b) {
            b.guard(&requireMainThread)
                .staticProperty(
                    u"genericEventHandler", [] { return Ref<Node>(genericReceiver()); },
                    [](Node* n) { setGenericReceiver(n); })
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
ZOKA_DESCRIBE_AT_START(ToolkitTools::staticType())

}  // namespace zoka::engine::ui
