#pragma once
// Meshes: triangles with normals, tangents, colours and texture coordinates.
// A mesh field in a scene names a built-in primitive ("sphere", "cube",
// "plane", "quad", "cylinder", "ring") or a glTF 2.0 model resource
// ("Models/rover.gltf" or ".glb"); a model is read when the scene loads.
//
// Primitives are one unit across, centred on their object: the sphere has
// radius 0.5, the cube side 1, the plane lies in XZ facing +Y (10 units
// across, as ground), the quad lies in XY facing -Z (towards a camera
// looking along +Z), the cylinder is 2 units high along Y, the ring is a
// flat band in XY from radius 0.3 to 0.5 whose texture runs across the band
// (u from the inner edge to the outer one), as planets' rings are drawn.
// The sphere takes a world map as a globe does (west at the left, north at
// the top, longitude 0 facing +Z, east towards -X), read from outside.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/fields.h"
#include "platform/base/math.h"

namespace bookar {

class MeshError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Vertex {
    Vec3 position{0, 0, 0};
    Vec3 normal{0, 1, 0};
    Vec4 tangent{1, 0, 0, 1};
    Vec4 color{1, 1, 1, 1};
    Vec2 uv{0, 0};  // (0, 0) is the texture's bottom left
};

struct Mesh {
    std::string name;  // the primitive's name or the model's resource path
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;  // triangles; both faces are drawn
    // Counts the changes made through the mesh filter's functions, so that
    // the GPU's copy is made again when the mesh has changed since.
    uint64_t revision = 0;
};

using MeshPtr = std::shared_ptr<const Mesh>;

// A built-in primitive by its name, shared by every renderer that names it;
// nullptr for an unknown name.
MeshPtr primitiveMesh(std::string_view name);
// A glTF 2.0 model: every primitive of every mesh of its default scene,
// placed by its nodes, as one mesh, read from the resource at `path`; the
// files its URIs name are resources too. Throws MeshError naming `path`, and
// FieldError when there is no such resource.
MeshPtr readGltfMesh(FieldContext& context, std::string path);

template <>
struct FieldCodec<MeshPtr> {
    static void read(MeshPtr& out, const Json& value, FieldContext& context);
    static void write(const MeshPtr& value, Json& out);
};

}  // namespace bookar
