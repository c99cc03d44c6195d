// The 2D queries: rays and points against the colliders of the world, each
// shape taken in its node's own space.
//
// A ray o + t d in world space maps to o' + t d' in a node's space, with the
// same t, since the node's transform is affine; so every shape is cast in
// its own space and the nearest t wins.

#include <cmath>
#include <limits>
#include <optional>

#include "core/binder.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "engine/physics.h"
#include "engine/world.h"

namespace zoka::engine {
namespace {

// `t` counts in lengths of the local direction `d`, which need not be a unit vector.
struct LocalHit {
    float t;
    Vector2 normal;  // in the node's space
};

Float3 flat(const Vector2& v) {
    return {v.x, v.y, 0};
}

Vector2 planar(const Float3& v) {
    return {v.x, v.y};
}

// 1. The circle: the smaller root of |o + t d - c|^2 = r^2.
std::optional<LocalHit> castCircle(const CircleCollider2& c, Vector2 o, Vector2 d) {
    // Called after `holds` has ruled out a start inside, so both roots have the same sign and a
    // negative smaller one means that the circle lies behind. For radius 0.5 at the origin, o =
    // (-3, 0) and d = (1, 0): a = 1, b = -3, k = 8.75, disc = 0.25, so t = 3 - 0.5 = 2.5 and the
    // normal is (-1, 0).
    const Vector2 m = o - c.offset;
    const double a = Vector2::dot(d, d), b = Vector2::dot(m, d),
                 k = double{Vector2::dot(m, m)} - double{c.radius} * c.radius;
    // A node transform can flatten the direction to zero, and the division by `a` below would then
    // fail.
    if (a == 0) return std::nullopt;
    const double disc = b * b - a * k;
    if (disc < 0) return std::nullopt;
    const auto t = static_cast<float>((-b - std::sqrt(disc)) / a);
    if (t < 0) return std::nullopt;
    return LocalHit{t, (m + d * t).normalized()};
}

// 2. The box: the slabs of x and y, entered last and left first.
std::optional<LocalHit> castBox(const BoxCollider2& box, Vector2 o, Vector2 d) {
    // Keeps the latest entry and the earliest exit over both axes. For a unit box at the origin, o
    // = (-2, 0.25) and d = (1, 0): x gives 1.5 to 2.5, y is parallel and within 0.5, so the hit is
    // at t = 1.5 with normal (-1, 0).
    const Vector2 half = box.size * 0.5f;
    const Vector2 m = o - box.offset;
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    Vector2 normal;
    for (int axis = 0; axis < 2; ++axis) {
        const float p = axis ? m.y : m.x, v = axis ? d.y : d.x, h = axis ? half.y : half.x;
        // A ray parallel to this slab is in it for its whole length or not at all; dividing by
        // zero could give NaN here.
        if (v == 0) {
            if (p < -h || p > h) return std::nullopt;
            continue;
        }
        float t0 = (-h - p) / v, t1 = (h - p) / v;
        // A ray moving up the axis enters by the low face, whose normal is -1. Swapped times mean
        // that it moves down and enters by the high face.
        float side = -1;
        if (t0 > t1) {
            std::swap(t0, t1);
            side = 1;
        }
        if (t0 > enter) {
            enter = t0;
            normal = axis ? Vector2(0, side) : Vector2(side, 0);
        }
        leave = std::min(leave, t1);
    }
    // A zero direction skips both axes and leaves `enter` at minus infinity, so it ends here as a
    // miss.
    if (enter > leave || enter < 0) return std::nullopt;
    return LocalHit{enter, normal};
}

// 3. The polygon: the nearest edge the ray crosses.
std::optional<LocalHit> castPolygon(const PolygonCollider2& poly, Vector2 o, Vector2 d) {
    // Solves m + t d = a + s e for each edge, with `s` running from 0 to 1 along it. For the
    // default square, o = (-2, 0) and d = (1, 0), the first edge has a = (-0.5, 0.5) and e = (0,
    // -1): denom = -1, w = (1.5, 0.5), so t = 1.5 and s = 0.5, a hit in the middle of the left
    // side.
    if (poly.points.size() < 3) return std::nullopt;
    const Vector2 m = o - poly.offset;
    std::optional<LocalHit> best;
    for (std::size_t i = 0, j = poly.points.size() - 1; i < poly.points.size(); j = i++) {
        const Vector2 a = poly.points[j], e = poly.points[i] - a;
        const float denom = d.x * e.y - d.y * e.x;
        // Parallel edges, and edges between two equal points, have no single crossing.
        if (denom == 0) continue;
        const Vector2 w = a - m;
        const float t = (w.x * e.y - w.y * e.x) / denom;
        const float s = (w.x * d.y - w.y * d.x) / denom;
        if (t < 0 || s < 0 || s > 1 || (best && best->t <= t)) continue;
        // The perpendicular is turned against the ray, so the result does not depend on whether
        // the points run clockwise or not.
        Vector2 n(e.y, -e.x);
        if (Vector2::dot(n, d) > 0) n = -n;
        best = LocalHit{t, n.normalized()};
    }
    return best;
}

// Takes `p` in the node's space and takes off the offset itself. The rims of circles and boxes
// count as inside. A new collider type needs a branch both here and in `cast`, or queries pass it
// by.
bool holds(const Collider2& c, Vector2 p) {
    if (const auto* circle = dynamic_cast<const CircleCollider2*>(&c))
        return (p - circle->offset).sqrMagnitude() <= circle->radius * circle->radius;
    if (const auto* box = dynamic_cast<const BoxCollider2*>(&c)) {
        const Vector2 m = p - box->offset;
        return std::abs(m.x) <= box->size.x / 2 && std::abs(m.y) <= box->size.y / 2;
    }
    if (const auto* poly = dynamic_cast<const PolygonCollider2*>(&c))
        return poly->containsPoint(p - poly->offset);
    return false;
}

std::optional<LocalHit> cast(const Collider2& c, Vector2 o, Vector2 d) {
    // Must come first: the casts below look for an entry from outside, and a start inside would be
    // missed or, for a polygon, reported at the far side.
    if (holds(c, o)) return LocalHit{0, -d.normalized()};
    if (const auto* circle = dynamic_cast<const CircleCollider2*>(&c))
        return castCircle(*circle, o, d);
    if (const auto* box = dynamic_cast<const BoxCollider2*>(&c)) return castBox(*box, o, d);
    if (const auto* poly = dynamic_cast<const PolygonCollider2*>(&c))
        return castPolygon(*poly, o, d);
    return std::nullopt;
}

// Every enabled collider on a node active in the hierarchy, in root order.
template <class F>
void forEachCollider(const World& world, F visit) {
    // `visit` returns true to go on; false ends the whole walk, not just the current root. The raw
    // pointers are valid for the walk only as long as `visit` does not change the tree.
    for (const Node* root : world.roots())
        for (Collider2* c : root->attachments<Collider2>(Search::ActiveDescendants))
            if (c->enabled() && !visit(*c)) return;
}

// Scripts pass no world, so these calls use the one of the running engine. Without a distance the
// cast is unbounded, and its fraction is 0.
void bindPhysics2(TypeBuilder<Object>& b) {
    b.guard(&requireMainThread);
    b.staticMethod(u"Raycast",
                   [](const Vector2& origin, const Vector2& direction, float distance) {
                       return make<RayHit2>(Physics2::raycast(Engine::running().world(), origin,
                                                              direction, distance));
                   })
        .arg(u"origin")
        .arg(u"direction")
        .arg(u"distance", Var(std::numeric_limits<float>::infinity()))
        .staticMethod(
            u"OverlapPoint",
            [](const Vector2& point) {
                return Ref<Collider2>(Physics2::overlapPoint(Engine::running().world(), point));
            })
        .arg(u"point");
}

}  // namespace

RayHit2 Physics2::raycast(const World& world, const Vector2& origin, const Vector2& direction,
                          float distance) {
    RayHit2 hit;
    const Vector2 dir = direction.normalized();
    // Written as a negated `>=` so that a NaN distance is refused along with negative ones. Zero
    // is allowed and can still report a collider that holds the origin.
    if (dir == Vector2() || !(distance >= 0)) return hit;
    float nearest = distance;
    forEachCollider(world, [&](Collider2& c) {
        const Node& node = *c.node();
        const Vector2 o = planar(node.worldToLocal(flat(origin)));
        // `d` is the image of one world unit along the ray and must not be normalized, or `t`
        // would stop being a world distance. With the node scaled by 2 at the origin, radius 0.5
        // and a ray from (-3, 0) to the right: o = (-1.5, 0), d = (0.5, 0), so t = 2, where the
        // circle of world radius 1 begins.
        const Vector2 d = planar(node.worldToLocal(flat(origin + dir))) - o;
        const std::optional<LocalHit> h = cast(c, o, d);
        // A hit exactly at the limit counts while nothing has been found. After that a tie keeps
        // the earlier collider, so root order decides between equals.
        if (!h || h->t > nearest || (hit.collider && h->t == nearest)) return true;
        nearest = h->t;
        const Vector2 local = o + d * h->t;
        // Maps both ends of the normal and subtracts, which cancels the node's position.
        const Vector2 normal = planar(node.localToWorld(flat(local + h->normal))) -
                               planar(node.localToWorld(flat(local)));
        hit.collider = Ref<Collider2>(&c);
        hit.point = origin + dir * h->t;
        hit.normal = normal.normalized();
        hit.distance = h->t;
        return true;
    });
    // Avoids 0 / 0 for a cast of length zero. A hit at 2.5 in a cast of 10 gives 0.25; a miss
    // leaves the distance, and so the fraction, at 0.
    hit.fraction = std::isinf(distance) || distance == 0 ? 0 : hit.distance / distance;
    return hit;
}

// Returns the first collider in the walk, not the nearest or topmost, and stops there. The pointer
// is not a counted reference; the script binding wraps it in one.
Collider2* Physics2::overlapPoint(const World& world, const Vector2& point) {
    Collider2* found = nullptr;
    forEachCollider(world, [&](Collider2& c) {
        if (holds(c, planar(c.node()->worldToLocal(flat(point))))) found = &c;
        return found == nullptr;
    });
    return found;
}

// The implicit conversion lets a script test the record itself as a condition: it is true when
// there is a collider.
const HostType& RayHit2::staticType() {
    static const HostType type = describe<RayHit2>(
        u"Engine", u"RayHit2",
        [](TypeBuilder<RayHit2>& b) {
            b.ctor<>()
                .field(u"collider", &RayHit2::collider)
                .property(u"point", [](const RayHit2& h) { return make<Vector2>(h.point); })
                .property(u"normal", [](const RayHit2& h) { return make<Vector2>(h.normal); })
                .field(u"distance", &RayHit2::distance)
                .field(u"fraction", &RayHit2::fraction)
                .staticMethod(u"op_Implicit",
                              [](const RayHit2& h) { return h.collider != nullptr; })
                .arg(u"hit");
        },
        TypeFlags::ValueType);
    return type;
}

const HostType& physics2Type() {
    static const HostType type =
        describe<Object>(u"Engine", u"Physics2", &bindPhysics2, TypeFlags::Abstract);
    return type;
}

ZOKA_DESCRIBE_AT_START(RayHit2::staticType())
ZOKA_DESCRIBE_AT_START(physics2Type())

}  // namespace zoka::engine
