/*
 * Builds the six primitives and converts mesh fields between JSON and shared meshes. Flat faces
 * come from addQuad and round shapes from addLathe, which both append to the mesh they are given,
 * so a shape can be put together from several calls; the ring lays out its own band. Reading a
 * field tries the primitives first and turns to the glTF reader only for a model path, and writing
 * gives back the mesh's name.
 */
#include "platform/render/mesh.h"

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <map>

namespace bookar {

namespace {
constexpr float pi = 3.14159265358979f;

// The corners run origin, across, across and up, up, with uv (0, 0) at the origin. The normal is
// taken as given and not derived; the calls below pass the direction of up × across.
void addQuad(Mesh& mesh, Vec3 origin, Vec3 across, Vec3 up, Vec3 normal) {
    const auto first = static_cast<uint32_t>(mesh.vertices.size());
    // across carries the side's length, 10 for the plane, so it is normalised for the tangent; the
    // 1 is the handedness.
    const Vec4 tangent(glm::normalize(across), 1);
    const Vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (Vec2 c : corners)
        mesh.vertices.push_back({origin + across * c.x + up * c.y, normal, tangent, {1, 1, 1, 1}, c});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.indices.push_back(first + i);
}

// A grid of rings around Y: `ring(v)` gives the radius and height of ring
// v in 0..1, `normal(angle, v)` the normal there. The texture's u runs
// round the axis as a world map wraps a globe seen from outside: u = 0.5,
// the map's middle, faces +Z (the object's forward) and u grows eastwards,
// from +Z towards -X, so the picture reads left to right, not mirrored.
void addLathe(Mesh& mesh, int segments, int rings, const std::function<Vec2(float)>& ring,
              const std::function<Vec3(float, float)>& normal) {
    // Indices count from the vertices already there, which lets the cylinder add its caps after
    // its side.
    const auto first = static_cast<uint32_t>(mesh.vertices.size());
    for (int r = 0; r <= rings; ++r) {
        const float v = static_cast<float>(r) / static_cast<float>(rings);
        const Vec2 shape = ring(v);
        // The last column repeats the first one's position with u = 1 instead of 0; without it the
        // final segment would squeeze the whole picture backwards into one strip.
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            // The quarter turn puts u = 0.5 at angle pi/2, which is +Z, and u = 0.75 at pi, which
            // is -X.
            const float angle = u * 2 * pi - pi / 2;
            const Vec3 position(std::cos(angle) * shape.x, shape.y, std::sin(angle) * shape.x);
            const Vec4 tangent(-std::sin(angle), 0, std::cos(angle), 1);
            mesh.vertices.push_back({position, normal(angle, v), tangent, {1, 1, 1, 1}, {u, v}});
        }
    }
    // A row has one vertex more than it has segments. For the sphere that is 49, so the cell at r
    // = 1, s = 0 has a = 49 and b = 98, giving triangles 49, 98, 50 and 50, 98, 99.
    const auto row = static_cast<uint32_t>(segments + 1);
    for (uint32_t r = 0; r < static_cast<uint32_t>(rings); ++r)
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            const uint32_t a = first + r * row + s, b = a + row;
            for (uint32_t i : {a, b, a + 1, a + 1, b, b + 1}) mesh.indices.push_back(i);
        }
}

Mesh sphere() {
    Mesh mesh{"sphere", {}, {}};
    addLathe(
        mesh, 48, 24,
        [](float v) {
            // v runs from pole to pole: 0 gives -pi/2, the bottom at y = -0.5; 0.5 gives the
            // equator with radius 0.5; 1 gives the top.
            const float polar = (v - 0.5f) * pi;
            return Vec2(0.5f * std::cos(polar), 0.5f * std::sin(polar));
        },
        [](float angle, float v) {
            const float polar = (v - 0.5f) * pi;
            return Vec3(std::cos(angle) * std::cos(polar), std::sin(polar), std::sin(angle) * std::cos(polar));
        });
    return mesh;
}

Mesh cylinder() {
    Mesh mesh{"cylinder", {}, {}};
    addLathe(
        mesh, 32, 1, [](float v) { return Vec2(0.5f, 2 * v - 1); },
        [](float angle, float) { return Vec3(std::cos(angle), 0, std::sin(angle)); });
    // Each cap is a lathe whose radius grows from 0 to 0.5 at a fixed height. Its rim vertices are
    // separate from the side's, so the edge stays sharp with two different normals.
    for (float y : {-1.0f, 1.0f}) {
        addLathe(
            mesh, 32, 1, [y](float v) { return Vec2(0.5f * v, y); },
            [y](float, float) { return Vec3(0, y, 0); });
    }
    return mesh;
}

// Every face has four vertices of its own, 24 in all, because a shared corner could hold only one
// normal.
Mesh cube() {
    Mesh mesh{"cube", {}, {}};
    const Vec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    addQuad(mesh, {-0.5f, -0.5f, -0.5f}, x, y, -z);
    addQuad(mesh, {0.5f, -0.5f, 0.5f}, -x, y, z);
    addQuad(mesh, {0.5f, -0.5f, -0.5f}, z, y, x);
    addQuad(mesh, {-0.5f, -0.5f, 0.5f}, -z, y, -x);
    addQuad(mesh, {-0.5f, 0.5f, -0.5f}, x, z, y);
    addQuad(mesh, {-0.5f, -0.5f, 0.5f}, x, -z, -y);
    return mesh;
}

Mesh plane() {
    Mesh mesh{"plane", {}, {}};
    addQuad(mesh, {-5, 0, -5}, {10, 0, 0}, {0, 0, 10}, {0, 1, 0});
    return mesh;
}

Mesh quad() {
    Mesh mesh{"quad", {}, {}};
    addQuad(mesh, {-0.5f, -0.5f, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1});
    return mesh;
}

Mesh ring() {
    Mesh mesh{"ring", {}, {}};
    constexpr int segments = 64;
    for (int i = 0; i <= segments; ++i) {
        const float v = static_cast<float>(i) / segments, angle = v * 2 * pi;
        const Vec3 out(std::cos(angle), std::sin(angle), 0);
        // u runs across the band, so the tangent points outwards and not along the circle.
        const Vec4 tangent(out, 1);
        mesh.vertices.push_back({out * 0.3f, {0, 0, -1}, tangent, {1, 1, 1, 1}, {0, v}});
        mesh.vertices.push_back({out * 0.5f, {0, 0, -1}, tangent, {1, 1, 1, 1}, {1, v}});
    }
    for (uint32_t i = 0; i < segments; ++i) {
        // Vertices come in pairs, inner at 2i and outer at 2i + 1. The last segment, i = 63,
        // reaches vertex 129, the end of the 65th pair, which closes the circle with v = 1.
        const uint32_t a = 2 * i;
        for (uint32_t k : {a, a + 1, a + 2, a + 2, a + 1, a + 3}) mesh.indices.push_back(k);
    }
    return mesh;
}

bool isModelPath(std::string_view path) {
    return path.ends_with(".gltf") || path.ends_with(".glb");
}
}  // namespace

MeshPtr primitiveMesh(std::string_view name) {
    // Built once, on the first call, and kept, so all users of a name share one mesh. Each key has
    // to equal the name its builder gives the mesh, or a written field would not read back.
    static const std::map<std::string, MeshPtr, std::less<>> primitives = {
        {"sphere", std::make_shared<const Mesh>(sphere())},     {"cube", std::make_shared<const Mesh>(cube())},
        {"plane", std::make_shared<const Mesh>(plane())},       {"quad", std::make_shared<const Mesh>(quad())},
        {"cylinder", std::make_shared<const Mesh>(cylinder())}, {"ring", std::make_shared<const Mesh>(ring())},
    };
    auto found = primitives.find(name);
    return found == primitives.end() ? nullptr : found->second;
}

void FieldCodec<MeshPtr>::read(MeshPtr& out, const Json& value, FieldContext& context) {
    if (value.is_null()) {
        out = nullptr;
        return;
    }
    if (!value.is_string()) throw FieldError("expected a primitive's name or the resource path of a glTF model");
    const std::string name = value.get<std::string>();
    if (MeshPtr primitive = primitiveMesh(name)) {
        out = std::move(primitive);
        return;
    }
    if (!isModelPath(name))
        throw FieldError("no mesh \"" + name + "\": a mesh is sphere, cube, plane, quad, cylinder, ring or a .gltf/.glb model");
    try {
        // The field is assigned only after the reader returns, so a model that fails to load
        // leaves it as it was.
        out = readGltfMesh(context, name);
    } catch (const MeshError& e) {
        throw FieldError(e.what());
    }
}

void FieldCodec<MeshPtr>::write(const MeshPtr& value, Json& out) {
    if (value)
        out = value->name;
    else
        out = nullptr;
}

}  // namespace bookar
