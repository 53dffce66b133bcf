#pragma once
// The mesh holder of an object: a mesh that code builds and rebuilds at run
// time, array by array, as a list of positions, then normals, tangents,
// colours, texture coordinates and triangles. Each array after the positions
// fills as many vertices as both have; clearing keeps the room, so a mesh
// rebuilt every frame to the same size allocates nothing.
#include <cstdint>
#include <memory>
#include <span>

#include "platform/core/component.h"
#include "platform/render/mesh.h"

namespace bookar {

class MeshFilter : public Component {
public:
    static void describe(TypeBuilder<MeshFilter>& type);
    std::shared_ptr<Mesh> mesh;  // none until code gives one
};

void clearMesh(Mesh& mesh);
void setVertices(Mesh& mesh, std::span<const Vec3> positions);
void setNormals(Mesh& mesh, std::span<const Vec3> normals);
void setTangents(Mesh& mesh, std::span<const Vec4> tangents);
void setColors(Mesh& mesh, std::span<const Vec4> colors);
void setUVs(Mesh& mesh, std::span<const Vec2> uvs);
void setTriangles(Mesh& mesh, std::span<const uint32_t> indices);

}  // namespace bookar
