/*
 * Mesh data is edited in place here, one vertex attribute at a time, through a shared helper that
 * copies as many values as there are vertices. Positions go first because only they size the
 * vertex array, and triangles are checked against that size. Each edit raises the mesh's revision.
 */
#include "platform/render/mesh_filter.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/registry.h"

namespace bookar {

void MeshFilter::describe(TypeBuilder<MeshFilter>& type) { type.name("MeshFilter"); }

namespace {

template <class T, class Member>
void fill(Mesh& mesh, std::span<const T> values, Member member) {
    ++mesh.revision;
    // Extra values are dropped, and vertices past a short array keep what they had: 5 values for 8
    // vertices leave the last 3 unchanged.
    const size_t count = std::min(values.size(), mesh.vertices.size());
    for (size_t i = 0; i < count; ++i) mesh.vertices[i].*member = values[i];
}

}  // namespace

void clearMesh(Mesh& mesh) {
    mesh.vertices.clear();
    mesh.indices.clear();
    ++mesh.revision;
}

void setVertices(Mesh& mesh, std::span<const Vec3> positions) {
    mesh.vertices.resize(positions.size());
    fill(mesh, positions, &Vertex::position);
}

void setNormals(Mesh& mesh, std::span<const Vec3> normals) { fill(mesh, normals, &Vertex::normal); }
void setTangents(Mesh& mesh, std::span<const Vec4> tangents) { fill(mesh, tangents, &Vertex::tangent); }
void setColors(Mesh& mesh, std::span<const Vec4> colors) { fill(mesh, colors, &Vertex::color); }
void setUVs(Mesh& mesh, std::span<const Vec2> uvs) { fill(mesh, uvs, &Vertex::uv); }

void setTriangles(Mesh& mesh, std::span<const uint32_t> indices) {
    // An index past the vertices would be read out of bounds when drawn.
    ++mesh.revision;
    mesh.indices.clear();
    // A trailing part of a triangle is ignored: 8 indices give 6, so two triangles are considered.
    const size_t whole = indices.size() - indices.size() % 3;
    for (size_t i = 0; i < whole; i += 3)
        if (indices[i] < mesh.vertices.size() && indices[i + 1] < mesh.vertices.size() &&
            indices[i + 2] < mesh.vertices.size())
            mesh.indices.insert(mesh.indices.end(), indices.begin() + static_cast<std::ptrdiff_t>(i),
                                indices.begin() + static_cast<std::ptrdiff_t>(i + 3));
}

}  // namespace bookar
