#pragma once
// A static collider of triangles, given in its object's own coordinates.
// It never moves with a rigid body: it follows its object like a static one.
#include <cstdint>
#include <vector>

#include "platform/base/fields.h"
#include "platform/physics/collider.h"

namespace bookar {

// In a scene: {"vertices": [[x, y, z], ...], "triangles": [i, j, k, ...]},
// three vertex indices per triangle. A mesh with no triangle, an index out
// of range or no area at all is refused when the scene is read.
struct TriangleMesh {
    std::vector<Vec3> vertices;
    std::vector<int32_t> triangles;
    // Why the simulation cannot take it, or null when it can.
    const char* fault() const;
};

template <>
struct FieldCodec<TriangleMesh> {
    static void read(TriangleMesh& out, const Json& value, FieldContext& context);
    static void write(const TriangleMesh& value, Json& out);
};

class MeshCollider : public Collider {
public:
    static void describe(TypeBuilder<MeshCollider>& type);
    MeshCollider() : Collider(ColliderShape::Mesh) {}
    TriangleMesh mesh;
};

}  // namespace bookar
