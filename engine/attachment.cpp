/*
 * Switches an attachment on or off and describes the script face shared by attachments. The flag
 * lives here, while the world reacts to its change.
 */
#include "engine/attachment.h"

#include "core/binder.h"
#include "engine/engine.h"
#include "engine/engine_object.h"
#include "engine/node.h"
#include "engine/world.h"

namespace zoka::engine {

void Attachment::setEnabled(bool enabled) {
    // Setting the same value again returns early, so the world hears only of real changes.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Without a node or a world only the flag changes; the flag is set first, so the world sees
    // the new value.
    if (node_ && node_->world()) node_->world()->enabledChanged(*this);
}

const HostType& Attachment::staticType() {
    static const HostType type = describe<Attachment>(
        u"Engine", u"Attachment",
        [](TypeBuilder<Attachment>& b) {
            b.guard(&requireMainThread)
                .base(engineObjectType())
                .property(u"node", [](const Attachment& a) { return Ref<Node>(a.node()); })
                .property(u"enabled", &Attachment::enabled, &Attachment::setEnabled)
                .property(u"isAlive", &Attachment::alive)
                .staticMethod(u"destroy",
                              [](Attachment& a, float delay) {
                                  // A removed attachment has no node, so destroying it again does
                                  // nothing. The delay defaults to 0.
                                  if (Node* n = a.node()) n->world()->destroy(a, delay);
                              })
                .arg(u"attachment")
                .arg(u"delay", Var(0.0f));
        },
        TypeFlags::Abstract);
    return type;
}

ZOKA_DESCRIBE_AT_START(Attachment::staticType())

}  // namespace zoka::engine
