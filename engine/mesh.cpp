/*
 * Builds the primitive shapes as vertex, texture coordinate and index lists, keeps the rules of a
 * Mesh in its setters, and describes Mesh, MeshSource and their enums to scripts. The shape
 * generators fill a fresh Mesh through the same checked setters that scripts reach, so vertices
 * must go in first: texture coordinates and indices are checked against the vertex count.
 * `createPrimitive` hands one mesh to the node's MeshSource and, for the flat shapes, to the
 * collider too. That mesh stays shared until `MeshSource::mesh` gives the source a copy of its
 * own.
 */
#include "engine/mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "core/binder.h"
#include "core/exception.h"
#include "core/utf.h"
#include "engine/engine.h"
#include "engine/engine_object.h"
#include "engine/enum_binding.h"
#include "engine/node.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/value_arrays.h"
#include "engine/world.h"

namespace zoka::engine {
namespace {

// Indices per primitive; a line strip and points take any number.
std::size_t primitiveSize(MeshTopology t) {
    switch (t) {
        case MeshTopology::Triangles:
            return 3;
        case MeshTopology::Quads:
            return 4;
        case MeshTopology::Lines:
            return 2;
        case MeshTopology::LineStrip:
        case MeshTopology::Points:
            return 1;
    }
    // Reached by a number cast to the enum that names no topology, such as 1. `setIndices` divides
    // by the result, so there is no harmless value to return instead.
    throwArgumentError(ErrorKind::ArgumentOutOfRange, {}, u"topology");
}

// The vertices a surface of revolution about the y axis passes through:
// one ring per point of `profile` (radius, height), `segments` steps round.
Mesh lathe(const std::vector<std::pair<float, float>>& profile, int segments) {
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    for (std::size_t i = 0; i < profile.size(); ++i) {
        // Runs to `segments` inclusive: the last vertex of a ring repeats the first one's place,
        // but with u = 1 instead of 0. Without it the last step round would squeeze the whole
        // texture in backwards.
        for (int j = 0; j <= segments; ++j) {
            const double angle = 2 * std::numbers::pi * j / segments;
            const auto [r, y] = profile[i];
            vertices.emplace_back(static_cast<float>(r * std::cos(angle)), y,
                                  static_cast<float>(r * std::sin(angle)));
            // v falls from 1 at the first profile point to 0 at the last, so a profile needs at
            // least two points; a single one would divide 0 by 0.
            uv.emplace_back(static_cast<float>(j) / segments,
                            1.0f - static_cast<float>(i) / static_cast<float>(profile.size() - 1));
        }
    }
    std::vector<std::int32_t> triangles;
    const int ring = segments + 1;
    for (int i = 0; i + 1 < static_cast<int>(profile.size()); ++i)
        for (int j = 0; j < segments; ++j) {
            // With 24 segments a ring has 25 vertices, so i = 1, j = 0 gives a = 25, b = 26, c =
            // 50, d = 51. For a profile that runs downward, (b - a) x (c - a) points away from the
            // axis; another corner order would flip the surface.
            const int a = i * ring + j, b = a + 1, c = a + ring, d = c + 1;
            triangles.insert(triangles.end(), {a, b, c, b, d, c});
        }
    Mesh m;
    m.setVertices(std::move(vertices));
    m.setUv(std::move(uv));
    m.setTriangles(std::move(triangles));
    return m;
}

// Half circles of radius 0.5 from the top down, the upper one raised and the
// lower one lowered by `shift`.
std::vector<std::pair<float, float>> roundProfile(float shift, int steps) {
    std::vector<std::pair<float, float>> profile;
    for (int i = 0; i <= steps; ++i) {
        const double a = std::numbers::pi * i / steps;
        const float y = static_cast<float>(0.5 * std::cos(a));
        // With 16 steps and a shift of 0.5, points 0 to 8 go from height 1 down to 0.5, and points
        // 9 to 16 from about -0.6 to -1. The middle point counts as upper (8 * 2 <= 16), and the
        // jump after it forms the capsule's side.
        profile.emplace_back(static_cast<float>(0.5 * std::sin(a)),
                             y + (i * 2 <= steps ? shift : -shift));
    }
    return profile;
}

// A grid of quads over x and y from -size/2 to size/2, `cells` a side,
// turned to lie in the x-z plane when `flat`.
Mesh grid(float size, int cells, bool flat) {
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    for (int i = 0; i <= cells; ++i)
        for (int j = 0; j <= cells; ++j) {
            const float u = static_cast<float>(j) / cells, v = static_cast<float>(i) / cells;
            const float x = (u - 0.5f) * size, y = (v - 0.5f) * size;
            vertices.push_back(flat ? Vector3(x, 0, y) : Vector3(x, y, 0));
            uv.emplace_back(u, v);
        }
    std::vector<std::int32_t> triangles;
    for (int i = 0; i < cells; ++i)
        for (int j = 0; j < cells; ++j) {
            const int a = i * (cells + 1) + j, b = a + 1, c = a + cells + 1, d = c + 1;
            // The two triangles of a cell share the edge b-c. In this order (c - a) x (b - a)
            // points along +y for a flat grid and along -z for an upright one.
            triangles.insert(triangles.end(), {a, c, b, b, c, d});
        }
    Mesh m;
    m.setVertices(std::move(vertices));
    m.setUv(std::move(uv));
    m.setTriangles(std::move(triangles));
    return m;
}

// Four corners a face, so each face keeps its own texture coordinates.
Mesh cube() {
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<std::int32_t> triangles;
    for (int axis = 0; axis < 3; ++axis)
        for (const float side : {-0.5f, 0.5f}) {
            // Taken before the face's corners are added, so it is the index of the first of them:
            // 0, 4, 8 and so on up to 20.
            const auto base = static_cast<std::int32_t>(vertices.size());
            for (const auto& [u, v] :
                 {std::pair{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}}) {
                float c[3];
                // The other two axes follow in cyclic order: for axis 1 the side goes to y, u to z
                // and v to x. The three subscripts always differ, so `c` is filled completely
                // before it is read.
                c[axis] = side;
                c[(axis + 1) % 3] = u - 0.5f;
                c[(axis + 2) % 3] = v - 0.5f;
                vertices.emplace_back(c[0], c[1], c[2]);
                uv.emplace_back(u, v);
            }
            triangles.insert(triangles.end(),
                             {base, base + 2, base + 1, base + 1, base + 2, base + 3});
        }
    Mesh m;
    m.setVertices(std::move(vertices));
    m.setUv(std::move(uv));
    m.setTriangles(std::move(triangles));
    return m;
}

// Steps round the axis, 15 degrees each.
constexpr int kSegments = 24;
// Steps from pole to pole. An even number puts a point at the equator, where the radius reaches
// its full 0.5. The sphere gets 17 rings of 25 vertices, 425 in all.
constexpr int kSteps = 16;

const char* shapeName(PrimitiveShape s) {
    switch (s) {
        case PrimitiveShape::Sphere:
            return "Sphere";
        case PrimitiveShape::Capsule:
            return "Capsule";
        case PrimitiveShape::Cylinder:
            return "Cylinder";
        case PrimitiveShape::Cube:
            return "Cube";
        case PrimitiveShape::Plane:
            return "Plane";
        case PrimitiveShape::Quad:
            return "Quad";
    }
    throwArgumentError(ErrorKind::ArgumentOutOfRange, {}, u"type");
}

Mesh shapeMesh(PrimitiveShape shape) {
    switch (shape) {
        case PrimitiveShape::Sphere:
            return lathe(roundProfile(0, kSteps), kSegments);
        case PrimitiveShape::Capsule:
            return lathe(roundProfile(0.5f, kSteps), kSegments);
        case PrimitiveShape::Cylinder:
            // The outline starts and ends at radius 0, which closes both caps. Caps and side share
            // the rim rings, so 4 rings of 25 make 100 vertices.
            return lathe({{0, 1}, {0.5f, 1}, {0.5f, -1}, {0, -1}}, kSegments);
        case PrimitiveShape::Cube:
            return cube();
        case PrimitiveShape::Plane:
            return grid(10, 10, true);
        case PrimitiveShape::Quad:
            return grid(1, 1, false);
    }
    throwArgumentError(ErrorKind::ArgumentOutOfRange, {}, u"type");
}

// A shape outside the enum would add no collider here, but `createPrimitive` builds the mesh first
// and that already throws.
void addCollider(Node& node, PrimitiveShape shape, const Ref<Mesh>& mesh) {
    switch (shape) {
        case PrimitiveShape::Sphere:
            node.add<SphereCollider3>();
            return;
        case PrimitiveShape::Capsule:
        case PrimitiveShape::Cylinder:
            node.add<CapsuleCollider3>();
            return;
        case PrimitiveShape::Cube:
            node.add<BoxCollider3>();
            return;
        case PrimitiveShape::Plane:
        case PrimitiveShape::Quad:
            node.add<MeshCollider3>().sharedMesh = mesh;
            return;
    }
}

const HostType& intArray() {
    return HostType::arrayOf(*types::scalar(Kind::Int32));
}

// The `set_` methods and `SetIndices` go through the Mesh setters, so a script's array meets the
// same checks as one from C++. `returns`, `params` and `args` each follow the entry they describe,
// so the order of the chain matters.
void bindMesh(TypeBuilder<Mesh>& b) {
    b.guard(&requireMainThread).base(engineObjectType());
    b.ctor<>();
    b.field(u"name", &Mesh::name)
        .property(u"vertexCount",
                  [](const Mesh& m) { return static_cast<std::int32_t>(m.vertexCount()); })
        .property(u"vertices", [](const Mesh& m) { return valueArray(m.vertices()); })
        .returns(HostType::arrayOf(Vector3::staticType()))
        .method(u"set_vertices",
                [](Mesh& m, const Array* v) { m.setVertices(valuesOf<Vector3>(v, u"value")); })
        .params({&HostType::arrayOf(Vector3::staticType())})
        .property(u"uv", [](const Mesh& m) { return valueArray(m.uv()); })
        .returns(HostType::arrayOf(Vector2::staticType()))
        .method(u"set_uv", [](Mesh& m, const Array* v) { m.setUv(valuesOf<Vector2>(v, u"value")); })
        .params({&HostType::arrayOf(Vector2::staticType())})
        .property(u"colors", [](const Mesh& m) { return valueArray(m.colors()); })
        .returns(HostType::arrayOf(Color::staticType()))
        .method(u"set_colors",
                [](Mesh& m, const Array* v) { m.setColors(valuesOf<Color>(v, u"value")); })
        .params({&HostType::arrayOf(Color::staticType())})
        .property(u"triangles", [](const Mesh& m) { return valueArray(m.triangles()); })
        .returns(intArray())
        .method(
            u"set_triangles",
            [](Mesh& m, const Array* v) { m.setTriangles(valuesOf<std::int32_t>(v, u"value")); })
        .params({&intArray()})
        .method(u"SetIndices",
                [](Mesh& m, const Array* v, MeshTopology t) {
                    m.setIndices(valuesOf<std::int32_t>(v, u"indices"), t);
                })
        .params({&intArray()})
        .args(u"indices", u"topology")
        .method(u"GetIndices", [](const Mesh& m) { return valueArray(m.indices()); })
        .returns(intArray())
        .method(u"GetTopology", &Mesh::topology)
        .method(u"Clear", &Mesh::clear);
}

// Reading `mesh` from a script is more than a read: it may copy the mesh, and `sharedMesh` then
// gives that copy as well.
void bindMeshSource(TypeBuilder<MeshSource>& b) {
    b.guard(&requireMainThread)
        .base<Attachment>()
        .ctor<>()
        .property(u"sharedMesh", &MeshSource::sharedMesh, &MeshSource::setSharedMesh)
        .property(u"mesh", &MeshSource::mesh);
}

}  // namespace

// ---- Mesh ------------------------------------------------------------------------------

Mesh Mesh::primitive(PrimitiveShape shape) {
    Mesh m = shapeMesh(shape);
    m.name = utf8ToUtf16(shapeName(shape));
    return m;
}

// Both callers run this before they assign, so a refused list leaves the old one in place. An
// empty list passes for any mesh and so removes the values.
template <class V>
void Mesh::checkPerVertex(const std::vector<V>& values, std::u16string_view param) const {
    if (!values.empty() && values.size() != vertices_.size())
        throwArgumentError(ErrorKind::Argument, u"The array needs one value per vertex.", param);
}

// A mesh whose highest index is 23 accepts 24 vertices and refuses 23; to go lower, call `clear`
// or set other indices first. The cast needs no test for negative values, as `setIndices` lets
// none in.
void Mesh::setVertices(std::vector<Vector3> v) {
    for (const std::int32_t i : indices_)
        if (static_cast<std::size_t>(i) >= v.size())
            throwArgumentError(ErrorKind::Argument,
                               u"The indices use more vertices than the array has.", u"value");
    // Per-vertex values of another count no longer fit.
    if (v.size() != vertices_.size()) {
        uv_.clear();
        colors_.clear();
    }
    vertices_ = std::move(v);
}

void Mesh::setUv(std::vector<Vector2> uv) {
    checkPerVertex(uv, u"value");
    uv_ = std::move(uv);
}

void Mesh::setColors(std::vector<Color> colors) {
    checkPerVertex(colors, u"value");
    colors_ = std::move(colors);
}

// Both checks come before either member changes. As triangles, 6 indices pass and 7 are refused (7
// % 3 = 1); an empty list passes for every topology.
void Mesh::setIndices(std::vector<std::int32_t> indices, MeshTopology topology) {
    if (indices.size() % primitiveSize(topology) != 0)
        throwArgumentError(ErrorKind::Argument, u"The indices do not make whole primitives.",
                           u"indices");
    for (const std::int32_t i : indices)
        if (i < 0 || static_cast<std::size_t>(i) >= vertices_.size())
            throwArgumentError(ErrorKind::Argument, u"An index names no vertex.", u"indices");
    indices_ = std::move(indices);
    topology_ = topology;
}

std::vector<std::int32_t> Mesh::triangles() const {
    return topology_ == MeshTopology::Triangles ? indices_ : std::vector<std::int32_t>{};
}

// Empties the lists directly, since `setVertices` would refuse an empty array while indices
// remain.
void Mesh::clear() {
    vertices_.clear();
    uv_.clear();
    colors_.clear();
    indices_.clear();
    topology_ = MeshTopology::Triangles;
}

// ---- MeshSource and primitives ------------------------------------------------------

Ref<Mesh> MeshSource::mesh() {
    // `own_` stays set until `setSharedMesh` clears it, so later calls return the same copy. With
    // no mesh it stays false, so a mesh set afterwards is still copied at the first request.
    if (mesh_ && !own_) {
        mesh_ = make<Mesh>(*mesh_);
        own_ = true;
    }
    return mesh_;
}

Node& createPrimitive(World& world, PrimitiveShape shape) {
    // Built first, so that a shape outside the enum throws before the world gets a node. If the
    // source later makes its own copy, a mesh collider still keeps this one.
    Ref<Mesh> mesh = make<Mesh>(Mesh::primitive(shape));
    Node& node = world.create(shapeName(shape));
    node.add<MeshSource>().setSharedMesh(mesh);
    node.add<MeshDrawable>();
    addCollider(node, shape, mesh);
    return node;
}

// ---- Script faces --------------------------------------------------------------------

const HostType& hostEnumType(MeshTopology) {
    // Described on the first call and kept for later ones. The values skip 1, so each name is
    // paired with its value by hand.
    static const HostType type =
        describe<MeshTopology>(u"Engine", u"MeshTopology", [](TypeBuilder<MeshTopology>& b) {
            b.value(u"Triangles", MeshTopology::Triangles)
                .value(u"Quads", MeshTopology::Quads)
                .value(u"Lines", MeshTopology::Lines)
                .value(u"LineStrip", MeshTopology::LineStrip)
                .value(u"Points", MeshTopology::Points);
        });
    return type;
}

namespace {

// In the order of the enum's values, 0 to 5 without a gap; a new shape has to take the same place
// in both.
constexpr std::u16string_view kPrimitiveShapeNames[] = {u"Sphere", u"Capsule", u"Cylinder",
                                                        u"Cube",   u"Plane",   u"Quad"};

}  // namespace

const HostType& hostEnumType(PrimitiveShape) {
    static const HostType type =
        describeEnum<PrimitiveShape, kPrimitiveShapeNames>(u"Engine", u"PrimitiveShape");
    return type;
}

const HostType& Mesh::staticType() {
    static const HostType type = describe<Mesh>(u"Engine", u"Mesh", &bindMesh);
    return type;
}

const HostType& MeshSource::staticType() {
    static const HostType type = describe<MeshSource>(u"Engine", u"MeshSource", &bindMeshSource);
    return type;
}

// The enum value passed here only picks the overload; neither function reads it.
ZOKA_DESCRIBE_AT_START(hostEnumType(MeshTopology{}))
ZOKA_DESCRIBE_AT_START(hostEnumType(PrimitiveShape{}))
ZOKA_DESCRIBE_AT_START(Mesh::staticType())
ZOKA_DESCRIBE_AT_START(MeshSource::staticType())

}  // namespace zoka::engine
