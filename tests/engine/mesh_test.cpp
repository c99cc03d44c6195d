// Meshes that stay consistent, the primitive shapes and the nodes made of
// them, the copy a mesh source makes for itself, and the new colliders.

#include "engine/mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "core/exception.h"
#include "core/utf.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/world.h"

namespace zoka::engine {
namespace {

// A unit square at z = 0, cut into two triangles that wind the same way. The second uses vertex 3,
// the last one, so the mesh cannot lose a vertex without breaking an index.
Mesh square() {
    Mesh m;
    m.setVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    m.setTriangles({0, 2, 1, 1, 2, 3});
    return m;
}

TEST(Mesh, IndicesMustNameVerticesAndMakeWholePrimitives) {
    Mesh m = square();
    struct Case {
        std::vector<std::int32_t> indices;
        MeshTopology topology;
        bool accepted;
    };
    // The square has vertices 0 to 3, so 4 is the first index too high. Triangles need a multiple
    // of three indices, quads of four, lines of two; the strip takes three, and an empty list is
    // accepted.
    const Case cases[] = {
        {{0, 1, 2}, MeshTopology::Triangles, true},  {{0, 1}, MeshTopology::Triangles, false},
        {{0, 1, 4}, MeshTopology::Triangles, false}, {{0, -1, 2}, MeshTopology::Triangles, false},
        {{0, 1, 3, 2}, MeshTopology::Quads, true},   {{0, 1, 3}, MeshTopology::Quads, false},
        {{0, 1, 1, 3}, MeshTopology::Lines, true},   {{0, 1, 3}, MeshTopology::Lines, false},
        {{0, 1, 3}, MeshTopology::LineStrip, true},  {{3}, MeshTopology::Points, true},
        {{}, MeshTopology::Triangles, true},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // A copy of the state the earlier cases left behind, to show that a refused call changes
        // neither the indices nor the topology.
        Mesh before = m;
        if (c.accepted) {
            m.setIndices(c.indices, c.topology);
            EXPECT_EQ(m.indices(), c.indices) << i;
            EXPECT_EQ(m.topology(), c.topology) << i;
        } else {
            EXPECT_THROW(m.setIndices(c.indices, c.topology), HostError) << i;
            EXPECT_EQ(m.indices(), before.indices()) << i;
            EXPECT_EQ(m.topology(), before.topology()) << i;
        }
    }
    // Four indices are stored, but they form lines, so there are no triangles to report.
    m.setIndices({0, 1, 1, 3}, MeshTopology::Lines);
    EXPECT_TRUE(m.triangles().empty());
}

TEST(Mesh, PerVertexValuesFollowTheVertices) {
    Mesh m = square();
    EXPECT_THROW(m.setUv({{0, 0}}), HostError);
    m.setUv({{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    m.setColors({Color::white(), Color::white(), Color::black(), Color::black()});
    // One colour for four vertices is refused, and the four set before stay.
    EXPECT_THROW(m.setColors({Color::white()}), HostError);
    EXPECT_EQ(m.colors().size(), 4u);
    // The triangles use vertex 3: three vertices are too few, and nothing changes.
    EXPECT_THROW(m.setVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), HostError);
    EXPECT_EQ(m.vertexCount(), 4u);
    EXPECT_EQ(m.uv().size(), 4u);
    // Moving the same vertices keeps their coordinates; another count drops them.
    m.setVertices({{0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}});
    EXPECT_EQ(m.uv().size(), 4u);
    // Five vertices instead of four: the coordinates and colours no longer match and are dropped,
    // while the triangles stay because indices 0 to 3 still name vertices.
    m.setVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 2, 0}});
    EXPECT_TRUE(m.uv().empty());
    EXPECT_TRUE(m.colors().empty());
    EXPECT_EQ(m.triangles(), (std::vector<std::int32_t>{0, 2, 1, 1, 2, 3}));
    m.clear();
    EXPECT_EQ(m.vertexCount(), 0u);
    EXPECT_TRUE(m.indices().empty());
}

TEST(Mesh, PrimitivesFillTheirUnitShapes) {
    struct Case {
        PrimitiveShape shape;
        Vector3 low, high;  // the corners of the box round the vertices
        std::function<bool(const Vector3&)> onSurface;
    };
    // Curved shapes give rounded floats, so distances are compared with a small tolerance.
    const auto near = [](float a, float b) { return std::abs(a - b) < 1e-4f; };
    const Case cases[] = {
        {PrimitiveShape::Sphere,
         {-0.5f, -0.5f, -0.5f},
         {0.5f, 0.5f, 0.5f},
         [&](const Vector3& v) { return near(v.magnitude(), 0.5f); }},
        {PrimitiveShape::Capsule,
         {-0.5f, -1, -0.5f},
         {0.5f, 1, 0.5f},
         [&](const Vector3& v) {
             // The caps are half spheres centred at y = 0.5 and -0.5. Taking 0.5 off the height
             // and stopping at zero leaves the distance from the nearest centre: y = 1 gives 0.5,
             // the tip of the cap, while y = 0.3 gives 0, so that on the side only x and z count.
             const float y = std::max(std::abs(v.y) - 0.5f, 0.0f);
             return near(Vector3(v.x, y, v.z).magnitude(), 0.5f);
         }},
        {PrimitiveShape::Cylinder,
         {-0.5f, -1, -0.5f},
         {0.5f, 1, 0.5f},
         [&](const Vector3& v) {
             // A vertex lies on an end cap, where it may be anywhere across the disc, or on the
             // side at radius 0.5.
             return near(std::abs(v.y), 1) || near(Vector2(v.x, v.z).magnitude(), 0.5f);
         }},
        {PrimitiveShape::Cube,
         {-0.5f, -0.5f, -0.5f},
         {0.5f, 0.5f, 0.5f},
         [&](const Vector3& v) {
             // One coordinate on a face is enough here; the box check further down catches a
             // vertex that strays outside in the other two.
             return near(std::abs(v.x), 0.5f) || near(std::abs(v.y), 0.5f) ||
                    near(std::abs(v.z), 0.5f);
         }},
        {PrimitiveShape::Plane, {-5, 0, -5}, {5, 0, 5}, [&](const Vector3& v) { return v.y == 0; }},
        {PrimitiveShape::Quad,
         {-0.5f, -0.5f, 0},
         {0.5f, 0.5f, 0},
         [&](const Vector3& v) { return v.z == 0; }},
    };
    for (const Case& c : cases) {
        const Mesh m = Mesh::primitive(c.shape);
        SCOPED_TRACE(static_cast<int>(c.shape));
        ASSERT_GT(m.vertexCount(), 3u);
        ASSERT_FALSE(m.triangles().empty());
        EXPECT_EQ(m.uv().size(), m.vertexCount());
        // Starts far outside every shape, and the wrong way round, so the first vertex replaces
        // all six values.
        Vector3 low(1e9f, 1e9f, 1e9f), high(-1e9f, -1e9f, -1e9f);
        for (const Vector3& v : m.vertices()) {
            EXPECT_TRUE(c.onSurface(v)) << utf16ToUtf8(v.toString()->view());
            low = {std::min(low.x, v.x), std::min(low.y, v.y), std::min(low.z, v.z)};
            high = {std::max(high.x, v.x), std::max(high.y, v.y), std::max(high.z, v.z)};
        }
        // The surface test alone would pass for half a sphere. Comparing the corners shows that
        // the vertices reach the full extent on each axis.
        for (const auto& [got, want] : {std::pair{low, c.low}, {high, c.high}}) {
            EXPECT_NEAR(got.x, want.x, 1e-4f);
            EXPECT_NEAR(got.y, want.y, 1e-4f);
            EXPECT_NEAR(got.z, want.z, 1e-4f);
        }
    }
}

TEST(Mesh, PrimitiveNodesCarryTheirMeshDrawableAndCollider) {
    Engine engine;
    World& world = engine.world();
    Node& ball = createPrimitive(world, PrimitiveShape::Sphere);
    EXPECT_EQ(ball.name(), "Sphere");
    ASSERT_NE(ball.attachment<MeshSource>(), nullptr);
    EXPECT_EQ(ball.attachment<MeshSource>()->sharedMesh()->name, u"Sphere");
    EXPECT_NE(ball.attachment<MeshDrawable>(), nullptr);
    EXPECT_NE(ball.attachment<SphereCollider3>(), nullptr);
    // The cylinder is given a capsule collider, not one of its own shape.
    EXPECT_NE(createPrimitive(world, PrimitiveShape::Cylinder).attachment<CapsuleCollider3>(),
              nullptr);
    EXPECT_NE(createPrimitive(world, PrimitiveShape::Cube).attachment<BoxCollider3>(), nullptr);
    Node& quad = createPrimitive(world, PrimitiveShape::Quad);
    const MeshCollider3* collider = quad.attachment<MeshCollider3>();
    ASSERT_NE(collider, nullptr);
    // The collider refers to the very mesh the source shares, not to a copy.
    EXPECT_EQ(collider->sharedMesh, quad.attachment<MeshSource>()->sharedMesh());
}

TEST(MeshSource, ItsOwnMeshIsACopyMadeOnce) {
    auto shared = make<Mesh>(square());
    MeshSource a, b;
    a.setSharedMesh(shared);
    b.setSharedMesh(shared);
    // The first call to mesh() copies the shared mesh, and later calls return that same copy.
    // Changing it leaves the shared mesh alone, and b, which never asks for its own, goes on using
    // the shared one.
    Ref<Mesh> own = a.mesh();
    EXPECT_NE(own, shared);
    EXPECT_EQ(a.mesh(), own);
    EXPECT_TRUE(a.ownsMesh());
    own->clear();
    EXPECT_EQ(shared->vertexCount(), 4u);
    EXPECT_EQ(b.sharedMesh(), shared);
    EXPECT_FALSE(b.ownsMesh());
    MeshSource none;
    // With no shared mesh there is nothing to copy, so the result is null.
    EXPECT_EQ(none.mesh(), nullptr);
}

TEST(Colliders, PolygonsHoldThePointsInsideTheirOutline) {
    PolygonCollider2 p;
    // The outline a new collider starts with holds the origin but ends before x = 0.6.
    EXPECT_TRUE(p.containsPoint({0, 0}));
    EXPECT_FALSE(p.containsPoint({0.6f, 0}));
    // An L: the notch at the upper right is outside.
    p.points = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    EXPECT_TRUE(p.containsPoint({0.5f, 1.5f}));
    EXPECT_TRUE(p.containsPoint({1.5f, 0.5f}));
    // This point is inside the 2 by 2 box round the L, so a test against the bounds alone would
    // wrongly accept it.
    EXPECT_FALSE(p.containsPoint({1.5f, 1.5f}));
    // Two points enclose no area, so even the middle of the line between them is outside.
    p.points = {{0, 0}, {1, 1}};
    EXPECT_FALSE(p.containsPoint({0.5f, 0.5f}));
    CapsuleCollider3 c;
    EXPECT_EQ(c.direction(), 1);
    c.setDirection(2);
    EXPECT_EQ(c.direction(), 2);
    // A refused direction throws and leaves the last accepted value, 2, in place.
    EXPECT_THROW(c.setDirection(3), HostError);
    EXPECT_THROW(c.setDirection(-1), HostError);
    EXPECT_EQ(c.direction(), 2);
}

}  // namespace
}  // namespace zoka::engine
