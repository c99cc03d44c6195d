#include "engine/physics.h"

#include "core/binder.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "engine/world.h"

namespace zoka::engine {
namespace {

Collider2* enabledCollider(const Node& n) {
    for (Collider2* c : n.attachments<Collider2>())
        if (c->enabled()) return c;
    return nullptr;
}

bool hasSimulatedBody(const Node& n) {
    const Body2* body = n.attachment<Body2>(Search::Ancestors);
    return body && body->simulated;
}

}  // namespace

ContactKind Physics2::touch(Node& a, Node& b) {
    if (!a.alive() || !b.alive() || !a.activeInTree() || !b.activeInTree())
        return ContactKind::None;
    const Collider2* ca = enabledCollider(a);
    const Collider2* cb = enabledCollider(b);
    if (!ca || !cb || !(hasSimulatedBody(a) || hasSimulatedBody(b))) return ContactKind::None;
    World& world = *a.world();
    if (ca->isTrigger || cb->isTrigger) {
        world.fireTrigger2D(a, b);
        world.fireTrigger2D(b, a);
        return ContactKind::Trigger;
    }
    world.fireContact2D(a, b);
    world.fireContact2D(b, a);
    return ContactKind::Collision;
}

// ---- Script faces ------------------------------------------------------------------

const HostType& Collider2::staticType() {
    static const HostType type = describe<Collider2>(
        u"Engine", u"Collider2",
        [](TypeBuilder<Collider2>& b) {
            b.guard(&requireMainThread)
                .base<Attachment>()
                .field(u"isTrigger", &Collider2::isTrigger)
                .property(
                    u"offset", [](const Collider2& c) { return make<Vector2>(c.offset); },
                    [](Collider2& c, const Vector2& v) { c.offset = v; });
        },
        TypeFlags::Abstract);
    return type;
}

const HostType& BoxCollider2::staticType() {
    static const HostType type =
        describe<BoxCollider2>(u"Engine", u"BoxCollider2", [](TypeBuilder<BoxCollider2>& b) {
            b.guard(&requireMainThread)
                .base<Collider2>()
                .ctor<>()
                .property(
                    u"size", [](const BoxCollider2& c) { return make<Vector2>(c.size); },
                    [](BoxCollider2& c, const Vector2& v) { c.size = v; });
        });
    return type;
}

const HostType& CircleCollider2::staticType() {
    static const HostType type = describe<CircleCollider2>(
        u"Engine", u"CircleCollider2", [](TypeBuilder<CircleCollider2>& b) {
            b.guard(&requireMainThread)
                .base<Collider2>()
                .ctor<>()
                .field(u"radius", &CircleCollider2::radius);
        });
    return type;
}

const HostType& Body2::staticType() {
    static const HostType type = describe<Body2>(u"Engine", u"Body2", [](TypeBuilder<Body2>& b) {
        b.guard(&requireMainThread)
            .base<Attachment>()
            .ctor<>()
            .field(u"isKinematic", &Body2::isKinematic)
            .field(u"simulated", &Body2::simulated)
            .field(u"gravityScale", &Body2::gravityScale);
    });
    return type;
}

const HostType& Collider3::staticType() {
    static const HostType type = describe<Collider3>(
        u"Engine", u"Collider3",
        [](TypeBuilder<Collider3>& b) {
            b.guard(&requireMainThread)
                .base<Attachment>()
                .field(u"isTrigger", &Collider3::isTrigger);
        },
        TypeFlags::Abstract);
    return type;
}

const HostType& BoxCollider3::staticType() {
    static const HostType type =
        describe<BoxCollider3>(u"Engine", u"BoxCollider3", [](TypeBuilder<BoxCollider3>& b) {
            b.guard(&requireMainThread)
                .base<Collider3>()
                .ctor<>()
                .property(
                    u"center", [](const BoxCollider3& c) { return make<Vector3>(c.center); },
                    [](BoxCollider3& c, const Vector3& v) { c.center = v; })
                .property(
                    u"size", [](const BoxCollider3& c) { return make<Vector3>(c.size); },
                    [](BoxCollider3& c, const Vector3& v) { c.size = v; });
        });
    return type;
}

const HostType& Body3::staticType() {
    static const HostType type = describe<Body3>(u"Engine", u"Body3", [](TypeBuilder<Body3>& b) {
        b.guard(&requireMainThread)
            .base<Attachment>()
            .ctor<>()
            .field(u"isKinematic", &Body3::isKinematic)
            .field(u"useGravity", &Body3::useGravity);
    });
    return type;
}

ZOKA_DESCRIBE_AT_START(Collider2::staticType())
ZOKA_DESCRIBE_AT_START(BoxCollider2::staticType())
ZOKA_DESCRIBE_AT_START(CircleCollider2::staticType())
ZOKA_DESCRIBE_AT_START(Body2::staticType())
ZOKA_DESCRIBE_AT_START(Collider3::staticType())
ZOKA_DESCRIBE_AT_START(BoxCollider3::staticType())
ZOKA_DESCRIBE_AT_START(Body3::staticType())

}  // namespace zoka::engine
