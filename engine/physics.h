#pragma once
// Physics as data: 2D and 3D colliders and bodies hold their flags and
// shapes, nothing moves and no solver runs. Contacts are reported on request
// (`Physics2::touch`, `Physics3::touch`), as a solver would report two nodes
// meeting, to the behaviours of both nodes (Behaviour::onContact2D,
// onTrigger2D and the 3D hooks, with an engine/contact.h record).

#include <cstdint>
#include <vector>

#include "engine/attachment.h"
#include "engine/vectors.h"

namespace zoka::engine {

class Node;

class Collider2 : public Attachment {
    ZOKA_HOST_CLASS(Collider2)

public:
    bool isTrigger = false;
    Vector2 offset{0, 0};

protected:
    Collider2() = default;
    Collider2(const Collider2&) = default;
};

class BoxCollider2 final : public Collider2 {
    ZOKA_HOST_CLASS(BoxCollider2)

public:
    BoxCollider2() = default;
    Ref<Attachment> clone() const override { return make<BoxCollider2>(*this); }
    Vector2 size{1, 1};
};

class CircleCollider2 final : public Collider2 {
    ZOKA_HOST_CLASS(CircleCollider2)

public:
    CircleCollider2() = default;
    Ref<Attachment> clone() const override { return make<CircleCollider2>(*this); }
    float radius = 0.5f;
};

// A closed outline, its points in order around it, relative to the node.
class PolygonCollider2 final : public Collider2 {
    ZOKA_HOST_CLASS(PolygonCollider2)

public:
    // The unit square centred on the node.
    PolygonCollider2() : points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}} {}
    Ref<Attachment> clone() const override { return make<PolygonCollider2>(*this); }
    std::vector<Vector2> points;
    // Whether `p` (relative to the node, before the offset) lies inside the
    // outline, by the even-odd rule; an outline of fewer than three points
    // holds nothing.
    bool containsPoint(const Vector2& p) const;
};

class Body2 final : public Attachment {
    ZOKA_HOST_CLASS(Body2)

public:
    Body2() = default;
    Ref<Attachment> clone() const override { return make<Body2>(*this); }
    bool isKinematic = false;
    // A body that is not simulated takes part in no contact.
    bool simulated = true;
    float gravityScale = 1;
};

class Collider3 : public Attachment {
    ZOKA_HOST_CLASS(Collider3)

public:
    bool isTrigger = false;

protected:
    Collider3() = default;
    Collider3(const Collider3&) = default;
};

class BoxCollider3 final : public Collider3 {
    ZOKA_HOST_CLASS(BoxCollider3)

public:
    BoxCollider3() = default;
    Ref<Attachment> clone() const override { return make<BoxCollider3>(*this); }
    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};
};

class SphereCollider3 final : public Collider3 {
    ZOKA_HOST_CLASS(SphereCollider3)

public:
    SphereCollider3() = default;
    Ref<Attachment> clone() const override { return make<SphereCollider3>(*this); }
    Vector3 center{0, 0, 0};
    float radius = 0.5f;
};

// A cylinder with round ends along one axis of the node (0 x, 1 y, 2 z);
// the height counts the ends.
class CapsuleCollider3 final : public Collider3 {
    ZOKA_HOST_CLASS(CapsuleCollider3)

public:
    CapsuleCollider3() = default;
    Ref<Attachment> clone() const override { return make<CapsuleCollider3>(*this); }
    Vector3 center{0, 0, 0};
    float radius = 0.5f;
    float height = 2;
    // An argument error outside 0..2.
    void setDirection(std::int32_t axis);
    std::int32_t direction() const noexcept { return direction_; }

private:
    std::int32_t direction_ = 1;
};

class Mesh;

// The shape of a mesh; a convex one stands for its hull.
class MeshCollider3 final : public Collider3 {
    ZOKA_HOST_CLASS(MeshCollider3)

public:
    MeshCollider3();
    MeshCollider3(const MeshCollider3& other);
    ~MeshCollider3() override;
    Ref<Attachment> clone() const override { return make<MeshCollider3>(*this); }
    Ref<Mesh> sharedMesh;
    bool convex = false;
};

class Body3 final : public Attachment {
    ZOKA_HOST_CLASS(Body3)

public:
    Body3() = default;
    Ref<Attachment> clone() const override { return make<Body3>(*this); }
    bool isKinematic = false;
    bool useGravity = true;
};

enum class ContactKind { None, Collision, Trigger };

// What a 2D ray met: the collider (none for a miss), the point, the normal
// of the surface there, the distance along the ray and that distance as a
// fraction of the distance cast (0 for an unbounded cast). A host value type.
class RayHit2 final : public Object {
    ZOKA_HOST_CLASS(RayHit2)

public:
    Ref<Collider2> collider;
    Vector2 point;
    Vector2 normal;
    float distance = 0;
    float fraction = 0;
};

class Ray3;

// What a 3D ray met, as RayHit2 without the fraction; the triangle index is
// the first index of the mesh triangle met (-1 for other shapes).
class RayHit3 final : public Object {
    ZOKA_HOST_CLASS(RayHit3)

public:
    Ref<Collider3> collider;
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    std::int32_t triangleIndex = -1;
};

// The ray against one collider within `maxDistance`, the shape taken in its
// node's space; a ray that starts inside a solid shape, or a collider on no
// node, meets nothing. A mesh is met on either face of its triangles.
RayHit3 raycast(Collider3& collider, const Ray3& ray, float maxDistance);

class World;

struct Physics2 {
    // Two nodes meet. Each needs an enabled collider and to be active in the
    // hierarchy, and at least one of them a simulated body (on its node or an
    // ancestor); otherwise nothing is reported. When either collider is a
    // trigger both nodes get a trigger enter, else both a collision enter,
    // `a` first.
    static ContactKind touch(Node& a, Node& b);

    // The nearest of the enabled colliders on nodes active in the hierarchy
    // (triggers too) that the ray from `origin` along `direction` meets
    // within `distance`; a ray that starts inside one meets it at once, with
    // the normal against the ray. Shapes are taken in their nodes' own
    // space, so moves, turns and scales of the nodes apply; z is ignored.
    static RayHit2 raycast(const World& world, const Vector2& origin, const Vector2& direction,
                           float distance);
    // The first such collider that holds `point`, or none.
    static Collider2* overlapPoint(const World& world, const Vector2& point);
};

struct Physics3 {
    // As Physics2::touch with 3D colliders; any Body3 (on a node or an
    // ancestor) takes part.
    static ContactKind touch(Node& a, Node& b);
};

// The script face of the queries, the static type Engine.Physics2:
// Raycast (origin, direction, distance, the last optional) and OverlapPoint.
const HostType& physics2Type();

}  // namespace zoka::engine
