/*
 * Reads, checks and writes the triangles of a mesh collider, refusing a mesh the simulation cannot
 * take before it reaches the component.
 */
#include "platform/physics/mesh_collider.h"

#include <nlohmann/json.hpp>

#include "platform/core/game_object.h"
#include "platform/core/registry.h"

namespace bookar {

// Indices are checked before they fetch vertices, so an empty vertex list is reported, not read.
// Flat triangles are allowed as long as one has area.
const char* TriangleMesh::fault() const {
    if (triangles.empty() || triangles.size() % 3 != 0) return "needs whole triangles, three indices each";
    bool hasArea = false;
    for (size_t i = 0; i < triangles.size(); i += 3) {
        for (size_t k = 0; k < 3; ++k)
            if (triangles[i + k] < 0 || static_cast<size_t>(triangles[i + k]) >= vertices.size())
                return "a triangle names a vertex it does not have";
        const Vec3 a = vertices[static_cast<size_t>(triangles[i])];
        const Vec3 b = vertices[static_cast<size_t>(triangles[i + 1])];
        const Vec3 c = vertices[static_cast<size_t>(triangles[i + 2])];
        // The cross product's length is twice the area: corners (0,0,0), (1,0,0), (2,0,0) lie on a
        // line and give 0.
        hasArea = hasArea || glm::length(glm::cross(b - a, c - a)) > 0;
    }
    return hasArea ? nullptr : "has no area";
}

void FieldCodec<TriangleMesh>::read(TriangleMesh& out, const Json& value, FieldContext& context) {
    // Filled apart from `out`, which keeps its old mesh when anything below throws.
    TriangleMesh mesh;
    fields_detail::forEachMember(value, [&](const std::string& key, const Json& member) {
        try {
            if (key == "vertices")
                FieldCodec<std::vector<Vec3>>::read(mesh.vertices, member, context);
            else if (key == "triangles")
                FieldCodec<std::vector<int32_t>>::read(mesh.triangles, member, context);
            else
                throw FieldError("unknown mesh field \"" + key + "\"");
        } catch (const FieldError& e) {
            throw FieldError(key + ": " + e.what());
        }
    });
    // Waits until both lists are in, as the members may come in either order and a missing one
    // shows only now.
    if (const char* fault = mesh.fault()) throw FieldError(fault);
    out = std::move(mesh);
}

// Writes without checking, so a faulty mesh set in code is refused when it is read back.
void FieldCodec<TriangleMesh>::write(const TriangleMesh& value, Json& out) {
    fields_detail::makeObject(out);
    FieldCodec<std::vector<Vec3>>::write(value.vertices, fields_detail::addMember(out, "vertices"));
    FieldCodec<std::vector<int32_t>>::write(value.triangles, fields_detail::addMember(out, "triangles"));
}

void MeshCollider::describe(TypeBuilder<MeshCollider>& type) {
    type.name("MeshCollider")
        .field("isTrigger", &MeshCollider::isTrigger)
        .field("center", &MeshCollider::center)
        .field("mesh", &MeshCollider::mesh);
}

}  // namespace bookar
