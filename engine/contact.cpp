/*
 * Describes the 2D and 3D contact types to scripts through one shared binding, with getters only,
 * so scripts cannot change a contact.
 */
#include "engine/contact.h"

#include "core/binder.h"
#include "engine/engine.h"
#include "engine/node.h"

namespace zoka::engine {
namespace {

// One body serves both classes because it calls only the accessors they inherit from ContactOf.
// The node is looked up at each read, so it can become none later.
template <class Contact>
void bindContact(TypeBuilder<Contact>& b) {
    b.guard(&requireMainThread)
        .property(u"other", [](const Contact& c) { return Ref<Node>(c.other()); })
        .property(u"collider", [](const Contact& c) { return c.collider(); })
        .property(u"ownCollider", [](const Contact& c) { return c.ownCollider(); })
        .property(u"isTrigger", [](const Contact& c) { return c.isTrigger(); });
}

}  // namespace

const HostType& Contact2::staticType() {
    static const HostType type = describe<Contact2>(u"Engine", u"Contact2", &bindContact<Contact2>);
    return type;
}

const HostType& Contact3::staticType() {
    static const HostType type = describe<Contact3>(u"Engine", u"Contact3", &bindContact<Contact3>);
    return type;
}

ZOKA_DESCRIBE_AT_START(Contact2::staticType())
ZOKA_DESCRIBE_AT_START(Contact3::staticType())

}  // namespace zoka::engine
