/*
 * Reports contacts between two nodes, tests points against polygon outlines and describes the
 * collider and body types to scripts. Both `touch` functions share one template, which picks a
 * collider on each node, looks for a body and then fires one contact record at each node. The
 * shape data lives in the colliders as plain fields, which scripts change through the descriptions
 * below and the ray and point queries read at the time of the call. Nothing is cached from the
 * shapes, so a change counts from the next query on.
 */
#include "engine/physics.h"

#include "core/binder.h"
#include "core/exception.h"
#include "engine/contact.h"
#include "engine/engine.h"
#include "engine/mesh.h"
#include "engine/node.h"
#include "engine/ray.h"
#include "engine/value_arrays.h"
#include "engine/world.h"

namespace zoka::engine {
namespace {

// Returns the first enabled collider in the node's own attachment order, so on a node with several
// colliders that one alone decides the trigger flag and goes into the contact record. Gives null
// when the node has none or all are disabled, which `touchNodes` reports as no contact.
template <class Collider>
Ref<Collider> enabledCollider(const Node& n) {
    for (Collider* c : n.attachments<Collider>())
        if (c->enabled()) return Ref<Collider>(c);
    return nullptr;
}

// The unnamed collider parameter only selects the overload, so that `touchNodes` can ask the same
// question for 2D and 3D. `isKinematic` plays no part in the answer.
bool hasBody(const Node& n, const Collider2&) {
    const Body2* body = n.attachment<Body2>(Search::Ancestors);
    return body && body->simulated;
}

// A Body3 has no `simulated` flag, so its presence is enough.
bool hasBody(const Node& n, const Collider3&) {
    return n.attachment<Body3>(Search::Ancestors) != nullptr;
}

// Runs the checks from cheap to costly and fires nothing until all have passed, so either both
// nodes are told or neither is. One body is enough for the pair: a wall with only a collider still
// meets a node that has a collider and a body.
template <class Contact, class Collider>
ContactKind touchNodes(Node& a, Node& b) {
    if (!a.alive() || !b.alive() || !a.activeInTree() || !b.activeInTree())
        return ContactKind::None;
    // Held as references, since both records need both colliders, the second one after the first
    // contact has been fired.
    const Ref<Collider> ca = enabledCollider<Collider>(a);
    const Ref<Collider> cb = enabledCollider<Collider>(b);
    if (!ca || !cb || !(hasBody(a, *ca) || hasBody(b, *cb))) return ContactKind::None;
    // One trigger makes the whole contact a trigger for both nodes: a solid `a` meeting a trigger
    // `b` gives Trigger to each, and no Collision.
    const bool trigger = ca->isTrigger || cb->isTrigger;
    World& world = *a.world();
    // The collider order is swapped between the two records: each node gets the other node's
    // collider first and its own second.
    world.fireContact(a, *make<Contact>(cb, ca, trigger));
    world.fireContact(b, *make<Contact>(ca, cb, trigger));
    return trigger ? ContactKind::Trigger : ContactKind::Collision;
}

}  // namespace

ContactKind Physics2::touch(Node& a, Node& b) {
    return touchNodes<Contact2, Collider2>(a, b);
}

ContactKind Physics3::touch(Node& a, Node& b) {
    return touchNodes<Contact3, Collider3>(a, b);
}

// Casts a level line from `p` to the right and flips `inside` at each edge it crosses. For the
// default square and p = (0, 0), the left edge crosses at x = -0.5, which is not right of p, and
// the right edge at x = 0.5, which is; one flip gives true. The size test also keeps
// `points.size() - 1` from wrapping round on an empty outline.
bool PolygonCollider2::containsPoint(const Vector2& p) const {
    if (points.size() < 3) return false;
    bool inside = false;
    // `j` trails `i` by one and starts at the last point, so the closing edge from last to first
    // is tested too. The strict `>` on both ends makes a corner lying at p's height belong to one
    // side only, and it skips level edges, whose `b.y - a.y` would divide by zero.
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Vector2& a = points[i];
        const Vector2& b = points[j];
        // An edge crossing the horizontal line through p, right of p.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// Checks before it assigns, so a refused axis leaves the old direction in place. The capsule cast
// turns the axis into a unit vector, and a value such as 3 would give it a zero vector.
void CapsuleCollider3::setDirection(std::int32_t axis) {
    if (axis < 0 || axis > 2) throwArgumentError(ErrorKind::ArgumentOutOfRange, {}, u"value");
    direction_ = axis;
}

// The constructors and the destructor are defined here because the header only declares Mesh,
// while this file includes engine/mesh.h, so the reference to the mesh is handled where its type
// is complete.
MeshCollider3::MeshCollider3() = default;
// Copies the reference, not the mesh: a clone and its source point at the same mesh. A member
// added to the class must be added to this list as well, or clones will get its default value.
MeshCollider3::MeshCollider3(const MeshCollider3& other)
    : Collider3(other), sharedMesh(other.sharedMesh), convex(other.convex) {}
MeshCollider3::~MeshCollider3() = default;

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

const HostType& PolygonCollider2::staticType() {
    static const HostType type = describe<PolygonCollider2>(
        u"Engine", u"PolygonCollider2", [](TypeBuilder<PolygonCollider2>& b) {
            b.guard(&requireMainThread)
                .base<Collider2>()
                .ctor<>()
                .property(u"points", [](const PolygonCollider2& c) { return valueArray(c.points); })
                .returns(HostType::arrayOf(Vector2::staticType()))
                .method(u"set_points",
                        [](PolygonCollider2& c, const Array* points) {
                            // The new list is built in full before the assignment, so if
                            // `valuesOf` throws, the old outline stays. The number of points is
                            // not checked here; `containsPoint` and the polygon cast turn away
                            // outlines of fewer than three.
                            c.points = valuesOf<Vector2>(points, u"value");
                        })
                .params({&HostType::arrayOf(Vector2::staticType())})
                .method(u"OverlapPoint",
                        [](const PolygonCollider2& c, const Vector2& p) {
                            // `containsPoint` knows nothing of the offset, so it is taken off
                            // first: with offset (2, 0), the point (2, 0) is tested as (0, 0).
                            return c.containsPoint(p - c.offset);
                        })
                .arg(u"point");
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
                .field(u"isTrigger", &Collider3::isTrigger)
                .method(u"Raycast",
                        [](Collider3& c, const Ray3& ray, float maxDistance) {
                            // The script gets a record even for a miss; a null collider in it is
                            // what tells the two apart.
                            return make<RayHit3>(raycast(c, ray, maxDistance));
                        })
                .args(u"ray", u"maxDistance");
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

const HostType& SphereCollider3::staticType() {
    static const HostType type = describe<SphereCollider3>(
        u"Engine", u"SphereCollider3", [](TypeBuilder<SphereCollider3>& b) {
            b.guard(&requireMainThread)
                .base<Collider3>()
                .ctor<>()
                .property(
                    u"center", [](const SphereCollider3& c) { return make<Vector3>(c.center); },
                    [](SphereCollider3& c, const Vector3& v) { c.center = v; })
                .field(u"radius", &SphereCollider3::radius);
        });
    return type;
}

const HostType& CapsuleCollider3::staticType() {
    static const HostType type = describe<CapsuleCollider3>(
        u"Engine", u"CapsuleCollider3", [](TypeBuilder<CapsuleCollider3>& b) {
            b.guard(&requireMainThread)
                .base<Collider3>()
                .ctor<>()
                .property(
                    u"center", [](const CapsuleCollider3& c) { return make<Vector3>(c.center); },
                    [](CapsuleCollider3& c, const Vector3& v) { c.center = v; })
                .field(u"radius", &CapsuleCollider3::radius)
                .field(u"height", &CapsuleCollider3::height)
                .property(u"direction", &CapsuleCollider3::direction,
                          &CapsuleCollider3::setDirection);
        });
    return type;
}

const HostType& MeshCollider3::staticType() {
    static const HostType type =
        describe<MeshCollider3>(u"Engine", u"MeshCollider3", [](TypeBuilder<MeshCollider3>& b) {
            b.guard(&requireMainThread)
                .base<Collider3>()
                .ctor<>()
                .field(u"sharedMesh", &MeshCollider3::sharedMesh)
                .field(u"convex", &MeshCollider3::convex);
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

// Names each type described above; a new collider or body type needs its own line here to be
// treated like the others.
ZOKA_DESCRIBE_AT_START(Collider2::staticType())
ZOKA_DESCRIBE_AT_START(BoxCollider2::staticType())
ZOKA_DESCRIBE_AT_START(CircleCollider2::staticType())
ZOKA_DESCRIBE_AT_START(Body2::staticType())
ZOKA_DESCRIBE_AT_START(Collider3::staticType())
ZOKA_DESCRIBE_AT_START(BoxCollider3::staticType())
ZOKA_DESCRIBE_AT_START(Body3::staticType())
ZOKA_DESCRIBE_AT_START(PolygonCollider2::staticType())
ZOKA_DESCRIBE_AT_START(SphereCollider3::staticType())
ZOKA_DESCRIBE_AT_START(CapsuleCollider3::staticType())
ZOKA_DESCRIBE_AT_START(MeshCollider3::staticType())

}  // namespace zoka::engine
