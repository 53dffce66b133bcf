// A mesh built array by array, as code rebuilds one at run time.
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/mesh_filter.h"

namespace bookar {
namespace {

TEST(MeshArrays, EachArrayFillsTheVerticesItHasAndTrianglesStayWithinThem) {
    Mesh mesh;
    const std::vector<Vec3> positions{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    setVertices(mesh, positions);
    const std::vector<Vec3> normals{{0, 0, -1}, {0, 0, -1}};  // one short: the last keeps its default
    setNormals(mesh, normals);
    const std::vector<Vec4> colors{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};  // one too many
    setColors(mesh, colors);
    const std::vector<Vec2> uvs{{0, 0}, {1, 0}, {0, 1}};
    setUVs(mesh, uvs);
    const std::vector<Vec4> tangents{{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}};
    setTangents(mesh, tangents);
    // The second triangle names a vertex the mesh lacks; the trailing pair is no triangle.
    const std::vector<uint32_t> triangles{0, 1, 2, 0, 2, 3, 1, 2};
    setTriangles(mesh, triangles);

    ASSERT_EQ(mesh.vertices.size(), 3u);
    EXPECT_EQ(mesh.vertices[1].position, Vec3(1, 0, 0));
    EXPECT_EQ(mesh.vertices[1].normal, Vec3(0, 0, -1));
    EXPECT_EQ(mesh.vertices[2].normal, Vertex{}.normal);
    EXPECT_EQ(mesh.vertices[2].color, Vec4(0, 0, 1, 1));
    EXPECT_EQ(mesh.vertices[2].uv, Vec2(0, 1));
    EXPECT_EQ(mesh.indices, (std::vector<uint32_t>{0, 1, 2}));

    const size_t room = mesh.vertices.capacity();
    clearMesh(mesh);
    EXPECT_TRUE(mesh.vertices.empty());
    EXPECT_TRUE(mesh.indices.empty());
    EXPECT_EQ(mesh.vertices.capacity(), room) << "a rebuild of the same size allocates nothing";
}

}  // namespace
}  // namespace bookar
