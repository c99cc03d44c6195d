// Contacts without a solver: which nodes meet, and whether their behaviours
// get a collision or a trigger and with which colliders; and colliders and
// bodies as data.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/contact.h"
#include "engine/engine.h"
#include "engine/mesh.h"
#include "engine/node.h"
#include "engine/physics.h"
#include "engine/ray.h"
#include "engine/world.h"
#include "recorder.h"

namespace zoka::engine {
namespace {

using testing::Journal;
using testing::Lines;
using testing::Recorder;

// Both nodes start with a recorder and nothing else; each test adds just the colliders and bodies
// whose effect it checks.
class Contacts : public ::testing::Test {
protected:
    Contacts() {
        a.add<Recorder>(journal, "A");
        b.add<Recorder>(journal, "B");
        // Drops whatever the recorders wrote while they were being added, so that later takes show
        // contacts only.
        journal.take();
    }

    Journal journal;
    // Members are set up in the order they are declared, so the engine has to stand above `a` and
    // `b`, which are created in its world, and below the journal, which must outlive it.
    Engine engine;
    Node& a = engine.world().create("A");
    Node& b = engine.world().create("B");
};

TEST_F(Contacts, BothNodesGetTheContactThatTheirCollidersMake) {
    // One row sets what each side has and what must come of it: the kind that touch() returns and
    // the journal lines of both recorders. A contact of kind None must leave no line.
    struct Case {
        const char* name;
        bool colliderA, colliderB, bodyA, bodyB, triggerA, triggerB;
        ContactKind kind;
        Lines lines;
    };
    // clang-format off
    const Case cases[] = {
        {"bodies and solid colliders", true, true, true, true, false, false, ContactKind::Collision,
         {"A:contact", "B:contact"}},
        {"one body is enough", true, true, false, true, false, false, ContactKind::Collision,
         {"A:contact", "B:contact"}},
        {"a trigger on either side", true, true, true, false, false, true, ContactKind::Trigger,
         {"A:trigger", "B:trigger"}},
        {"no body", true, true, false, false, false, false, ContactKind::None, {}},
        {"a side without collider", true, false, true, true, false, false, ContactKind::None, {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Names the row in each failure message, since all rows share the same checks.
        SCOPED_TRACE(c.name);
        Journal j;  // before the engine, whose end still writes to it
        Engine e;
        Node& x = e.world().create("X");
        Node& y = e.world().create("Y");
        x.add<Recorder>(j, "A");
        y.add<Recorder>(j, "B");
        // The trigger flag lives on the collider, so it is set only where the row has one. In the
        // trigger row only Y's collider carries it, yet both recorders must hear a trigger.
        if (c.colliderA) x.add<BoxCollider2>().isTrigger = c.triggerA;
        if (c.colliderB) y.add<CircleCollider2>().isTrigger = c.triggerB;
        if (c.bodyA) x.add<Body2>();
        if (c.bodyB) y.add<Body2>();
        j.take();
        // touch() calls the hooks before it returns: no frame runs between this line and the next,
        // which already finds the lines, first argument first.
        EXPECT_EQ(Physics2::touch(x, y), c.kind);
        EXPECT_EQ(j.take(), c.lines);
    }
}

TEST_F(Contacts, ABodyAboveTheColliderCountsAndAnUnsimulatedOneDoesNot) {
    Node& parent = engine.world().create("Parent");
    // `a` has a collider but no body of its own; the body sits on its parent. The contact still
    // belongs to `a`, whose recorder writes the line.
    a.setParent(&parent);
    Body2& body = parent.add<Body2>();
    a.add<BoxCollider2>();
    b.add<BoxCollider2>();
    EXPECT_EQ(Physics2::touch(a, b), ContactKind::Collision);
    EXPECT_EQ(journal.take(), (Lines{"A:contact", "B:contact"}));
    // This is the only body on either side, so switching off its simulation leaves the pair as if
    // it had none, and neither node hears anything.
    body.simulated = false;
    EXPECT_EQ(Physics2::touch(a, b), ContactKind::None);
    EXPECT_TRUE(journal.take().empty());
}

TEST_F(Contacts, ADisabledColliderOrAnInactiveNodeMakesNoContact) {
    a.add<Body2>();
    BoxCollider2& ca = a.add<BoxCollider2>();
    b.add<BoxCollider2>();
    ca.setEnabled(false);
    EXPECT_EQ(Physics2::touch(a, b), ContactKind::None);
    // Switched on again so that the next None can come only from the inactive `b`.
    ca.setEnabled(true);
    b.setActive(false);
    EXPECT_EQ(Physics2::touch(a, b), ContactKind::None);
    journal.take();  // b's disable hook
    b.setActive(true);
    journal.take();
    // With both sides back the contact is made again. The arguments are swapped this time, and B's
    // line comes first.
    EXPECT_EQ(Physics2::touch(b, a), ContactKind::Collision);
    EXPECT_EQ(journal.take(), (Lines{"B:contact", "A:contact"}));
}

TEST_F(Contacts, ARemoved3DBodyIsGoneAfterTheFrame) {
    // Holding a Ref keeps the body object in memory after the world has removed it, so alive() can
    // still be asked below.
    const Ref<Body3> body(&a.add<Body3>());
    a.add<BoxCollider3>().isTrigger = true;
    body->isKinematic = true;
    engine.world().destroy(*body);
    EXPECT_NE(a.attachment<Body3>(), nullptr);  // until the frame's destructions
    engine.runFrames(1, 0.1);
    EXPECT_EQ(a.attachment<Body3>(), nullptr);
    EXPECT_FALSE(body->alive());
    // Destroying one attachment leaves the node and its other attachments in place, with their
    // data as it was set.
    ASSERT_NE(a.attachment<BoxCollider3>(), nullptr);
    EXPECT_TRUE(a.attachment<BoxCollider3>()->isTrigger);
}

TEST_F(Contacts, EachSideGetsTheOtherSidesColliderAndItsOwn) {
    a.add<Body2>();
    BoxCollider2& ca = a.add<BoxCollider2>();
    CircleCollider2& cb = b.add<CircleCollider2>();
    cb.isTrigger = true;
    ASSERT_EQ(Physics2::touch(a, b), ContactKind::Trigger);
    // The recorders keep a Ref to the last contact they were given, so it can be read after
    // touch() has returned.
    const Recorder& ra = *a.attachment<Recorder>();
    const Recorder& rb = *b.attachment<Recorder>();
    ASSERT_TRUE(ra.contact2 && rb.contact2);
    // Each side gets the contact from its own point of view: what is other() and collider() for
    // one is the node and ownCollider() for the other.
    EXPECT_EQ(ra.contact2->other(), &b);
    EXPECT_EQ(ra.contact2->collider().get(), &cb);
    EXPECT_EQ(ra.contact2->ownCollider().get(), &ca);
    EXPECT_EQ(rb.contact2->other(), &a);
    EXPECT_EQ(rb.contact2->collider().get(), &ca);
    EXPECT_EQ(rb.contact2->ownCollider().get(), &cb);
    // The trigger state belongs to the pair: A's contact reports it too, although its own collider
    // is solid.
    EXPECT_TRUE(ra.contact2->isTrigger() && rb.contact2->isTrigger());
    // A kept contact reads its other node as none once that node is gone.
    engine.world().destroy(b);
    // The destruction is carried out during this frame. Only `ra` is read afterwards, as `rb`
    // belonged to the node that is now gone.
    engine.runFrames(1, 0.1);
    EXPECT_EQ(ra.contact2->other(), nullptr);
}

TEST_F(Contacts, ThreeDimensionalContactsNeedABodyAndReachThe3DHooks) {
    // Both nodes have a 3D collider in every row, so a None comes from the missing body or from
    // the disabled collider.
    struct Case {
        const char* name;
        bool bodyA, bodyB, triggerB, disabledB;
        ContactKind kind;
        Lines lines;
    };
    // clang-format off
    const Case cases[] = {
        {"a body on one side", false, true, false, false, ContactKind::Collision,
         {"A:contact3", "B:contact3"}},
        {"a trigger", true, false, true, false, ContactKind::Trigger, {"A:trigger3", "B:trigger3"}},
        {"no body", false, false, false, false, ContactKind::None, {}},
        {"a disabled collider", true, true, false, true, ContactKind::None, {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal j;
        Engine e;
        Node& x = e.world().create("X");
        Node& y = e.world().create("Y");
        x.add<Recorder>(j, "A");
        y.add<Recorder>(j, "B");
        x.add<BoxCollider3>();
        SphereCollider3& sy = y.add<SphereCollider3>();
        sy.isTrigger = c.triggerB;
        sy.setEnabled(!c.disabledB);
        if (c.bodyA) x.add<Body3>();
        if (c.bodyB) y.add<Body3>();
        j.take();
        EXPECT_EQ(Physics3::touch(x, y), c.kind);
        EXPECT_EQ(j.take(), c.lines);
        // 3D colliders make no 2D contact.
        EXPECT_EQ(Physics2::touch(x, y), ContactKind::None);
        // Without a contact the recorder has stored nothing, so there is nothing further to
        // compare.
        if (c.kind == ContactKind::None) continue;
        const Recorder& rx = *x.attachment<Recorder>();
        ASSERT_TRUE(rx.contact3);
        EXPECT_EQ(rx.contact3->other(), &y);
        EXPECT_EQ(rx.contact3->collider().get(), &sy);
        EXPECT_EQ(rx.contact3->isTrigger(), c.triggerB);
        // The 2D slot stays empty: a 3D contact reaches only the 3D hooks, and the 2D touch just
        // above made no call.
        EXPECT_FALSE(rx.contact2);
    }
}

}  // namespace
}  // namespace zoka::engine

namespace zoka::engine {
namespace {

class Queries : public ::testing::Test {
protected:
    // A node at (x, y) with a collider of type C.
    template <class C>
    C& at(float x, float y) {
        // The collider keeps its default size, a circle of radius 0.5 or a box of side 1, and the
        // distances expected below build on that.
        Node& n = engine.world().create("shape");
        n.setLocalPosition({x, y, 0});
        return n.add<C>();
    }

    // Without a distance the ray reaches to infinity, which also decides the fraction a hit
    // reports.
    RayHit2 cast(Vector2 origin, Vector2 direction,
                 float distance = std::numeric_limits<float>::infinity()) {
        return Physics2::raycast(engine.world(), origin, direction, distance);
    }

    Engine engine;
};

void expectNear(const Vector2& actual, const Vector2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

TEST_F(Queries, RaysMeetTheNearestShapeWithItsNormal) {
    auto& circle = at<CircleCollider2>(5, 0);
    auto& box = at<BoxCollider2>(0, 5);
    box.size = {2, 2};
    auto& far = at<CircleCollider2>(9, 0);
    // The direction need not have length 1: distance is measured in world units, here 5 - 0.5 =
    // 4.5, and not in multiples of (3, 0).
    RayHit2 hit = cast({0, 0}, {3, 0});
    EXPECT_EQ(hit.collider.get(), &circle);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    expectNear(hit.point, {4.5f, 0});
    expectNear(hit.normal, {-1, 0});
    // The fraction is the distance divided by the reach; 4.5 over infinity is exactly 0, so no
    // tolerance is needed.
    EXPECT_EQ(hit.fraction, 0);
    // The box is 2 high and centred at y = 5, so its lower side is at 4. With a reach of 8 the
    // fraction is 4 / 8 = 0.5.
    hit = cast({0, 0}, {0, 1}, 8);
    EXPECT_EQ(hit.collider.get(), &box);
    EXPECT_NEAR(hit.distance, 4, 1e-4f);
    expectNear(hit.normal, {0, -1});
    EXPECT_NEAR(hit.fraction, 0.5f, 1e-4f);
    // Within reach only; the far circle stands behind the near one.
    EXPECT_EQ(cast({0, 0}, {1, 0}, 4).collider, nullptr);
    // A disabled collider does not block the ray, which goes on to the far circle. With that one's
    // node inactive as well, nothing is left to meet.
    circle.setEnabled(false);
    EXPECT_EQ(cast({0, 0}, {1, 0}).collider.get(), &far);
    far.node()->setActive(false);
    EXPECT_EQ(cast({0, 0}, {1, 0}).collider, nullptr);
    // No direction, or a negative or NaN reach, meets nothing.
    circle.setEnabled(true);
    // The near circle is enabled again, so these misses come from the ray itself and not from an
    // empty path.
    EXPECT_EQ(cast({0, 0}, {0, 0}).collider, nullptr);
    EXPECT_EQ(cast({0, 0}, {1, 0}, -1).collider, nullptr);
    EXPECT_EQ(cast({0, 0}, {1, 0}, std::nanf("")).collider, nullptr);
}

TEST_F(Queries, ARayFromInsideMeetsAtOnceAgainstItself) {
    auto& box = at<BoxCollider2>(0, 0);
    // The start lies within the box, which spans -0.5 to 0.5 on both axes. The hit is then the
    // start point itself at distance 0, and the normal is the reversed unit direction, (0, 2)
    // giving (0, -1), not that of a side.
    const RayHit2 hit = cast({0.2f, 0.1f}, {0, 2});
    EXPECT_EQ(hit.collider.get(), &box);
    EXPECT_EQ(hit.distance, 0);
    expectNear(hit.point, {0.2f, 0.1f});
    expectNear(hit.normal, {0, -1});
}

TEST_F(Queries, ShapesTurnAndScaleWithTheirNodes) {
    // A unit box turned 45 degrees shows a corner, sqrt(0.5) from its centre.
    auto& diamond = at<BoxCollider2>(5, 0);
    diamond.node()->setLocalEuler({0, 0, 45});
    RayHit2 hit = cast({0, 0}, {1, 0});
    EXPECT_EQ(hit.collider.get(), &diamond);
    EXPECT_NEAR(hit.distance, 5 - std::sqrt(0.5f), 1e-4f);
    diamond.setEnabled(false);
    // A circle of radius 0.5 on a node scaled by 4 reaches 2 from its centre.
    auto& ball = at<CircleCollider2>(0, 10);
    ball.node()->setLocalScale({4, 4, 1});
    // The ball is centred at y = 10 and reaches 0.5 * 4 = 2, so the ray meets it at 8.
    hit = cast({0, 0}, {0, 1});
    EXPECT_EQ(hit.collider.get(), &ball);
    EXPECT_NEAR(hit.distance, 8, 1e-4f);
    expectNear(hit.normal, {0, -1});
    // The offset moves the shape within its node.
    ball.offset = {0, 1};
    // The offset is scaled with the node: 1 becomes 4, the centre moves from 10 to 14, and 14 - 2
    // = 12. An unscaled offset would give 9.
    EXPECT_NEAR(cast({0, 0}, {0, 1}).distance, 12, 1e-4f);
}

TEST_F(Queries, PolygonsMeetAtTheirNearestEdge) {
    auto& wedge = at<PolygonCollider2>(0, 0);
    // A triangle whose upright edge, from (2, -1) to (2, 1), faces the origin. The ray along x
    // meets it at (2, 0), and the ray along y passes it by.
    wedge.points = {{2, -1}, {4, 0}, {2, 1}};
    const RayHit2 hit = cast({0, 0}, {1, 0});
    EXPECT_EQ(hit.collider.get(), &wedge);
    EXPECT_NEAR(hit.distance, 2, 1e-4f);
    expectNear(hit.normal, {-1, 0});
    EXPECT_EQ(cast({0, 0}, {0, 1}).collider, nullptr);
    EXPECT_EQ(Physics2::overlapPoint(engine.world(), {3, 0}), &wedge);
    // This point is within the triangle's bounding box but outside its outline: at x = 3.9 the
    // upper edge is only 0.05 high. The test is thus made against the edges themselves.
    EXPECT_EQ(Physics2::overlapPoint(engine.world(), {3.9f, 0.9f}), nullptr);
}

TEST_F(Queries, PointsFindTheColliderThatHoldsThem) {
    auto& circle = at<CircleCollider2>(0, 0);
    auto& box = at<BoxCollider2>(3, 0);
    EXPECT_EQ(Physics2::overlapPoint(engine.world(), {0.4f, 0}), &circle);
    // Exactly the box's corner, 3 + 0.5 and 0 + 0.5, so the border counts as inside.
    EXPECT_EQ(Physics2::overlapPoint(engine.world(), {3.5f, 0.5f}), &box);
    EXPECT_EQ(Physics2::overlapPoint(engine.world(), {1.5f, 0}), nullptr);
    // Scaling x by 4 stretches the box from 2.5..3.5 to 1..5, which now takes in the point that
    // was free a line above.
    box.node()->setLocalScale({4, 1, 1});
    EXPECT_EQ(Physics2::overlapPoint(engine.world(), {1.5f, 0}), &box);
}

}  // namespace
}  // namespace zoka::engine

namespace zoka::engine {
namespace {

// The 3D ray cast is given one collider, not a world, so shapes in the same test cannot hide each
// other. The engine is needed to give the colliders their nodes.
class Rays3 : public ::testing::Test {
protected:
    template <class C>
    C& at(float x, float y, float z) {
        Node& n = engine.world().create("shape");
        n.setLocalPosition({x, y, z});
        return n.add<C>();
    }

    Engine engine;
};

void expectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Solids here are met from outside only: a ray that starts at the centre finds nothing, whereas
// the 2D cast reports a hit at distance 0.
TEST_F(Rays3, EachSolidIsMetOnItsNearSurface) {
    // Only the direction of this ray is used; the loop gives each solid its own start point above
    // it.
    const Ray3 down({0, 10, 0}, {0, -1, 0});
    struct Case {
        const char* name;
        Collider3* collider;
        float distance;
        Vector3 normal;
    };
    // The rays start at y = 10, so each expected distance is 10 less the height of the solid's
    // top. For this sphere that is 10 - 2 = 8, and the box of height 4 has its top at 2 as well.
    auto& sphere = at<SphereCollider3>(0, 0, 0);
    sphere.radius = 2;
    auto& box = at<BoxCollider3>(10, 0, 0);
    box.size = {1, 4, 1};
    // A capsule along x meets a downward ray on its side, one along y on its cap.
    auto& lying = at<CapsuleCollider3>(20, 0, 0);
    // Direction 0 lays the capsule along x, so the ray meets its side at the radius, 10 - 0.5 =
    // 9.5. The standing one keeps the default, which is y.
    lying.setDirection(0);
    auto& standing = at<CapsuleCollider3>(30, 0, 0);
    // The height includes both round ends: the top is at 6 / 2 = 3 and the distance 10 - 3 = 7.
    standing.height = 6;
    const Case cases[] = {
        {"sphere", &sphere, 8, {0, 1, 0}},
        {"box", &box, 8, {0, 1, 0}},
        {"lying capsule", &lying, 9.5f, {0, 1, 0}},
        {"standing capsule", &standing, 7, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes the solid's own x (0, 10, 20 or 30), so that each ray runs straight down through
        // its centre.
        const Vector3 start(c.collider->node()->localPosition().x, 10, 0);
        const RayHit3 hit = raycast(*c.collider, Ray3(start, down.direction()), 100);
        ASSERT_EQ(hit.collider.get(), c.collider);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        expectNear(hit.normal, c.normal);
        expectNear(hit.point, start + down.direction() * c.distance);
        // A reach that ends 0.1 short of the surface turns the same hit into a miss.
        EXPECT_EQ(raycast(*c.collider, Ray3(start, down.direction()), c.distance - 0.1f).collider,
                  nullptr);
        // From inside, or looking away, nothing is met.
        EXPECT_EQ(raycast(*c.collider, Ray3(start - Vector3(0, 10, 0), {0, 1, 0}), 100).collider,
                  nullptr);
        EXPECT_EQ(raycast(*c.collider, Ray3(start, {0, 1, 0}), 100).collider, nullptr);
    }
}

TEST_F(Rays3, TurnedAndScaledNodesAndMeshes) {
    auto& box = at<BoxCollider3>(0, 0, 0);
    // The unit box becomes 6 long in z. Scale is applied before rotation, so the turn about y
    // brings that length onto x, where the face is at 3 and a ray from 10 travels 7.
    box.node()->setLocalScale({1, 1, 6});
    box.node()->setLocalEuler({0, 90, 0});  // the long side now along x
    RayHit3 hit = raycast(box, Ray3({10, 0, 0}, {-1, 0, 0}), 100);
    EXPECT_NEAR(hit.distance, 7, 1e-4f);
    expectNear(hit.normal, {1, 0, 0});
    auto& quad = at<MeshCollider3>(0, 0, 5);
    // A mesh collider has no shape of its own; its triangles come from the mesh it is given, here
    // a flat quad at z = 5.
    quad.sharedMesh = make<Mesh>(Mesh::primitive(PrimitiveShape::Quad));
    hit = raycast(quad, Ray3({0.25f, 0.25f, 0}, {0, 0, 1}), 100);
    EXPECT_NEAR(hit.distance, 5, 1e-4f);
    expectNear(hit.normal, {0, 0, -1});
    // A hit on a mesh also tells which triangle was met. Only a valid index is asked for, as the
    // quad's triangle order does not matter here.
    EXPECT_GE(hit.triangleIndex, 0);
    // Both faces of a triangle count; outside the quad nothing does.
    EXPECT_NEAR(raycast(quad, Ray3({0, 0, 9}, {0, 0, -1}), 100).distance, 4, 1e-4f);
    // 0.25 from the centre was still on the quad, while 0.6 is past its edge.
    EXPECT_EQ(raycast(quad, Ray3({0.6f, 0, 0}, {0, 0, 1}), 100).collider, nullptr);
    // Without a mesh there are no triangles, so the ray finds nothing and no error is raised.
    quad.sharedMesh = nullptr;
    EXPECT_EQ(raycast(quad, Ray3({0, 0, 0}, {0, 0, 1}), 100).collider, nullptr);
    // This collider was never added to a node. The ray runs straight through the origin, where a
    // placed sphere would be, and still meets nothing.
    SphereCollider3 loose;
    EXPECT_EQ(raycast(loose, Ray3({0, 0, -5}, {0, 0, 1}), 100).collider, nullptr);
}

}  // namespace
}  // namespace zoka::engine
