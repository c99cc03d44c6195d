// A 3D ray against one collider. As in the 2D queries, the ray is mapped
// into the node's space with its parameter t unchanged, the shape is cast
// there, and the point and normal are mapped back.

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/binder.h"
#include "engine/mesh.h"
#include "engine/node.h"
#include "engine/physics.h"
#include "engine/ray.h"

namespace zoka::engine {
namespace {

struct LocalHit {
    float t;
    Vector3 normal;  // in the node's space
    // Position in the mesh's index list, not a triangle number: the second triangle gives 3.
    std::int32_t triangle = -1;
};

Float3 toFloat3(const Vector3& v) {
    return {v.x, v.y, v.z};
}

Vector3 fromFloat3(const Float3& v) {
    return {v.x, v.y, v.z};
}

// The smaller root of |o + t d - c|^2 = r^2, only in front of a ray that
// starts outside.
std::optional<LocalHit> castSphere(Vector3 c, float r, Vector3 o, Vector3 d) {
    const Vector3 m = o - c;
    const double a = Vector3::dot(d, d), b = Vector3::dot(m, d),
                 k = double{Vector3::dot(m, m)} - double{r} * r;
    // `k` is the squared distance to the centre less the squared radius, so zero or less means a
    // start on or in the sphere. Past this test both roots have the same sign, and a negative
    // smaller one puts the sphere behind the ray.
    if (a == 0 || k <= 0) return std::nullopt;
    const double disc = b * b - a * k;
    if (disc < 0) return std::nullopt;
    const auto t = static_cast<float>((-b - std::sqrt(disc)) / a);
    if (t < 0) return std::nullopt;
    return LocalHit{t, (m + d * t).normalized()};
}

float component(const Vector3& v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

// An axis outside 0..2 gives a zero vector.
Vector3 unitAxis(int axis, float sign) {
    return {axis == 0 ? sign : 0, axis == 1 ? sign : 0, axis == 2 ? sign : 0};
}

// The slabs of the three axes, entered last and left first.
std::optional<LocalHit> castBox(Vector3 center, Vector3 size, Vector3 o, Vector3 d) {
    // For size (2, 2, 2) at the origin, o = (0, 5, 0) and d = (0, -1, 0): x and z are parallel and
    // within 1, y gives times 6 and 4, which are swapped, so `side` becomes 1 and the hit is at t
    // = 4 with normal (0, 1, 0).
    const Vector3 m = o - center;
    float enter = -INFINITY, leave = INFINITY;
    Vector3 normal;
    for (int axis = 0; axis < 3; ++axis) {
        const float p = component(m, axis), v = component(d, axis), h = component(size, axis) / 2;
        // Without this case a ray lying in the plane of a face would divide 0 by 0.
        if (v == 0) {
            if (p < -h || p > h) return std::nullopt;
            continue;
        }
        float t0 = (-h - p) / v, t1 = (h - p) / v, side = -1;
        if (t0 > t1) {
            std::swap(t0, t1);
            side = 1;
        }
        if (t0 > enter) {
            enter = t0;
            normal = unitAxis(axis, side);
        }
        leave = std::min(leave, t1);
    }
    if (enter > leave || enter < 0) return std::nullopt;
    return LocalHit{enter, normal};
}

// On a tie the first argument wins, so in `castCapsule` an end is kept over the side.
std::optional<LocalHit> nearer(std::optional<LocalHit> a, std::optional<LocalHit> b) {
    if (!a) return b;
    if (!b) return a;
    return a->t <= b->t ? a : b;
}

// The round ends, and the side between them: where the ray's distance from
// the axis is the radius, within the axis segment.
std::optional<LocalHit> castCapsule(const CapsuleCollider3& c, Vector3 o, Vector3 d) {
    const Vector3 axis = unitAxis(c.direction(), 1);
    // Half the length of the straight part. The default height 2 and radius 0.5 give 0.5, with end
    // centres at y = -0.5 and 0.5. A height below twice the radius gives 0, and the capsule
    // becomes a sphere.
    const float half = std::max(c.height / 2 - c.radius, 0.0f);
    const Vector3 p0 = c.center - axis * half, p1 = c.center + axis * half;
    // Inside the capsule: no hit, as for the other solids.
    const Vector3 om = o - p0;
    // The nearest point of the axis segment to the start, as a length from `p0`; the start is
    // inside when it is within the radius of that point.
    const float along = std::clamp(Vector3::dot(om, axis), 0.0f, 2 * half);
    if ((om - axis * along).sqrMagnitude() <= c.radius * c.radius) return std::nullopt;
    // Whole spheres are cast, although half of each lies within the straight part. That does no
    // harm: a ray reaching a buried half has already entered the capsule elsewhere, at a smaller
    // t.
    std::optional<LocalHit> best =
        nearer(castSphere(p0, c.radius, o, d), castSphere(p1, c.radius, o, d));
    // With the parts along the axis removed, the side becomes a circle problem. For the default
    // capsule, o = (-3, 0, 0) and d = (1, 0, 0): a = 1, b = -3, k = 8.75, so t = 2.5, ahead of the
    // ends at t = 3.
    const Vector3 dPerp = d - axis * Vector3::dot(d, axis);
    const Vector3 mPerp = om - axis * Vector3::dot(om, axis);
    const double a = Vector3::dot(dPerp, dPerp), b = Vector3::dot(mPerp, dPerp),
                 k = double{Vector3::dot(mPerp, mPerp)} - double{c.radius} * c.radius;
    const double disc = b * b - a * k;
    // A ray parallel to the axis has a = 0 and can only meet the ends.
    if (a > 0 && disc >= 0) {
        const auto t = static_cast<float>((-b - std::sqrt(disc)) / a);
        // The height of the hit above `p0`; outside 0 to 2 * half the endless cylinder was met
        // beyond the straight part, and only the ends count.
        const float s = Vector3::dot(om + d * t, axis);
        if (t >= 0 && s >= 0 && s <= 2 * half)
            best = nearer(best, LocalHit{t, (mPerp + dPerp * t).normalized()});
    }
    return best;
}

// Every triangle, by the edge-cross-product test; the normal faces the ray.
std::optional<LocalHit> castMesh(const Mesh& mesh, Vector3 o, Vector3 d) {
    const std::vector<std::int32_t> tris = mesh.triangles();
    const auto& v = mesh.vertices();
    std::optional<LocalHit> best;
    // The bound leaves out an incomplete triple at the end of the list.
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
        const Vector3 a = v[tris[i]], e1 = v[tris[i + 1]] - a, e2 = v[tris[i + 2]] - a;
        // `u` and `w` are the hit's shares along `e1` and `e2`. For corners (0, 0, 0), (1, 0, 0),
        // (0, 1, 0), o = (0.25, 0.25, -2) and d = (0, 0, 1): det = -1, u = w = 0.25 and t = 2.
        const Vector3 p = Vector3::cross(d, e2);
        const float det = Vector3::dot(e1, p);
        // Zero means a ray parallel to the triangle or a triangle without area. The sign is not
        // tested, which is what lets both faces be hit.
        if (det == 0) continue;
        const Vector3 s = o - a;
        const float u = Vector3::dot(s, p) / det;
        const Vector3 q = Vector3::cross(s, e1);
        const float w = Vector3::dot(d, q) / det;
        const float t = Vector3::dot(e2, q) / det;
        if (u < 0 || w < 0 || u + w > 1 || t < 0 || (best && best->t <= t)) continue;
        Vector3 n = Vector3::cross(e1, e2).normalized();
        if (Vector3::dot(n, d) > 0) n = -n;
        best = LocalHit{t, n, static_cast<std::int32_t>(i)};
    }
    return best;
}

std::optional<LocalHit> cast(const Collider3& c, Vector3 o, Vector3 d) {
    if (const auto* s = dynamic_cast<const SphereCollider3*>(&c))
        return castSphere(s->center, s->radius, o, d);
    if (const auto* b = dynamic_cast<const BoxCollider3*>(&c)) {
        const Vector3 m = o - b->center;
        // `castBox` alone would report a start on a face as a hit at t = 0 when the ray points
        // inward; this test makes the rim count as inside, as for the sphere and capsule.
        if (std::abs(m.x) <= b->size.x / 2 && std::abs(m.y) <= b->size.y / 2 &&
            std::abs(m.z) <= b->size.z / 2)
            return std::nullopt;
        return castBox(b->center, b->size, o, d);
    }
    if (const auto* cap = dynamic_cast<const CapsuleCollider3*>(&c)) return castCapsule(*cap, o, d);
    if (const auto* m = dynamic_cast<const MeshCollider3*>(&c))
        return m->sharedMesh ? castMesh(*m->sharedMesh, o, d) : std::nullopt;
    return std::nullopt;
}

}  // namespace

RayHit3 raycast(Collider3& collider, const Ray3& ray, float maxDistance) {
    RayHit3 hit;
    const Node* node = collider.node();
    // The negated `>=` also refuses a NaN distance.
    if (!node || ray.direction() == Vector3() || !(maxDistance >= 0)) return hit;
    const Vector3 o = fromFloat3(node->worldToLocal(toFloat3(ray.origin())));
    // Mapped as the difference of two points and left unnormalized, so that `t` means the same in
    // both spaces and can be compared with `maxDistance`.
    const Vector3 d = fromFloat3(node->worldToLocal(toFloat3(ray.origin() + ray.direction()))) - o;
    const std::optional<LocalHit> h = cast(collider, o, d);
    if (!h || h->t > maxDistance) return hit;
    const Vector3 local = o + d * h->t;
    const Vector3 normal = fromFloat3(node->localToWorld(toFloat3(local + h->normal))) -
                           fromFloat3(node->localToWorld(toFloat3(local)));
    hit.collider = Ref<Collider3>(&collider);
    // Taken from the world ray with the shared `t`, which spares the point a trip back through the
    // node's transform.
    hit.point = ray.getPoint(h->t);
    hit.normal = normal.normalized();
    hit.distance = h->t;
    hit.triangleIndex = h->triangle;
    return hit;
}

const HostType& RayHit3::staticType() {
    static const HostType type = describe<RayHit3>(
        u"Engine", u"RayHit3",
        [](TypeBuilder<RayHit3>& b) {
            b.ctor<>()
                .field(u"collider", &RayHit3::collider)
                .property(u"point", [](const RayHit3& h) { return make<Vector3>(h.point); })
                .property(u"normal", [](const RayHit3& h) { return make<Vector3>(h.normal); })
                .field(u"distance", &RayHit3::distance)
                .field(u"triangleIndex", &RayHit3::triangleIndex);
        },
        TypeFlags::ValueType);
    return type;
}

ZOKA_DESCRIBE_AT_START(RayHit3::staticType())

}  // namespace zoka::engine
