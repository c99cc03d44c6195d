#pragma once
// Meshes as data: vertex positions with optional texture coordinates and
// colours, and indices that join the vertices into triangles, quads, lines,
// a line strip or points. Nothing is drawn; a MeshSource holds the mesh a
// node's MeshDrawable would draw, and the primitive shapes are meshes made
// here with the collider that fits them.
//
// A mesh stays consistent: indices must name existing vertices and come in
// whole primitives, texture coordinates and colours are none or one per
// vertex (new vertices of another count drop them), and fewer vertices
// than the indices use are refused. Each refusal
// is an argument error that leaves the mesh as it was.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/attachment.h"
#include "engine/color.h"
#include "engine/vectors.h"

namespace zoka::engine {

class Node;
class World;

enum class MeshTopology : std::int32_t {
    Triangles = 0,
    Quads = 2,
    Lines = 3,
    LineStrip = 4,
    Points = 5,
};
const HostType& hostEnumType(MeshTopology);

enum class PrimitiveShape : std::int32_t {
    Sphere = 0,
    Capsule = 1,
    Cylinder = 2,
    Cube = 3,
    Plane = 4,
    Quad = 5,
};
const HostType& hostEnumType(PrimitiveShape);

class Mesh final : public Object {
    ZOKA_HOST_CLASS(Mesh)

public:
    Mesh() = default;
    Mesh(const Mesh&) = default;

    // The unit shapes: a sphere of diameter 1, a capsule and a cylinder 2
    // high and 1 across, a unit cube, a 10 x 10 plane and a unit quad, all
    // centred on the origin.
    static Mesh primitive(PrimitiveShape shape);

    std::u16string name;

    const std::vector<Vector3>& vertices() const noexcept { return vertices_; }
    void setVertices(std::vector<Vector3> v);
    const std::vector<Vector2>& uv() const noexcept { return uv_; }
    void setUv(std::vector<Vector2> uv);
    const std::vector<Color>& colors() const noexcept { return colors_; }
    void setColors(std::vector<Color> colors);
    std::size_t vertexCount() const noexcept { return vertices_.size(); }

    MeshTopology topology() const noexcept { return topology_; }
    const std::vector<std::int32_t>& indices() const noexcept { return indices_; }
    void setIndices(std::vector<std::int32_t> indices, MeshTopology topology);
    // The indices of a triangle mesh; none for another topology.
    std::vector<std::int32_t> triangles() const;
    void setTriangles(std::vector<std::int32_t> t) {
        setIndices(std::move(t), MeshTopology::Triangles);
    }

    // Empties the mesh (the name stays).
    void clear();

private:
    // One per vertex, or none.
    template <class V>
    void checkPerVertex(const std::vector<V>& values, std::u16string_view param) const;

    std::vector<Vector3> vertices_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<std::int32_t> indices_;
    MeshTopology topology_ = MeshTopology::Triangles;
};

// The mesh of a node, for its MeshDrawable. `sharedMesh` may be shared with
// other nodes; `mesh()` gives this source its own copy first (once), so a
// change through it touches no other node.
class MeshSource final : public Attachment {
    ZOKA_HOST_CLASS(MeshSource)

public:
    MeshSource() = default;
    // A copy shares the mesh until it asks for its own.
    MeshSource(const MeshSource& other) : Attachment(other), mesh_(other.mesh_) {}
    Ref<Attachment> clone() const override { return make<MeshSource>(*this); }

    const Ref<Mesh>& sharedMesh() const noexcept { return mesh_; }
    void setSharedMesh(Ref<Mesh> m) {
        mesh_ = std::move(m);
        own_ = false;
    }
    // None while there is no mesh.
    Ref<Mesh> mesh();
    bool ownsMesh() const noexcept { return own_; }

private:
    Ref<Mesh> mesh_;
    bool own_ = false;
};

// A new root node named after the shape with a MeshSource of its mesh, a
// MeshDrawable and the collider that fits it (sphere, capsule for the
// capsule and the cylinder, box for the cube, mesh for the flat shapes).
Node& createPrimitive(World& world, PrimitiveShape shape);

}  // namespace zoka::engine
