/*
 * Stores trails of marks as sections in a ring and draws them as quads in one mesh. AddSkidMark
 * writes a section and links it to the previous one of its trail; the late step then rebuilds the
 * mesh once, however many sections the frame added. numMarks keeps counting past the ring's size,
 * so an index modulo maxMarks gives the slot, and new sections overwrite the oldest.
 */
#include "vehicle/Skidmarks.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/renderer.h"

namespace bookar {

void Skidmarks::describe(TypeBuilder<Skidmarks>& type) {
    type.name("Skidmarks")
        .field("maxMarks", &Skidmarks::maxMarks)
        .field("markWidth", &Skidmarks::markWidth)
        .field("groundOffset", &Skidmarks::groundOffset)
        .field("numMarks", &Skidmarks::numMarks);
}

void Skidmarks::onCreate() {
    // At least one slot is needed, since indices are taken modulo maxMarks. The ring keeps this
    // size, so maxMarks must not grow later.
    maxMarks = std::max(1, maxMarks);
    skidmarks_.assign(static_cast<size_t>(maxMarks), markSection{});
    const size_t corners = 4 * static_cast<size_t>(maxMarks);
    vertices_.reserve(corners);
    normals_.reserve(corners);
    tangents_.reserve(corners);
    colors_.reserve(corners);
    uvs_.reserve(corners);
    triangles_.reserve(6 * static_cast<size_t>(maxMarks));
    MeshFilter& filter = *Ref<MeshFilter>(getComponent<MeshFilter>());
    if (!filter.mesh) filter.mesh = std::make_shared<Mesh>();
    if (Renderer* renderer = getComponent<Renderer>()) renderer->mesh = filter.mesh;
}

// Section positions go into the mesh unchanged, so an object away from the origin would draw the
// marks shifted.
void Skidmarks::onStart() {
    if (transform().position() != Vec3(0)) transform().setPosition(Vec3(0));
}

namespace {

// Two sections at the same point have no direction between them; zero avoids a division by zero.
Vec3 normalisedOrZero(Vec3 v) {
    const float length = glm::length(v);
    return length > 1e-6f ? v / length : Vec3(0);
}

}  // namespace

// Returns the index to pass as lastIndex for the trail's next section, where -1 starts a new
// trail. A negative intensity stores nothing and returns -1, so a caller that passes the result on
// begins afresh.
int Skidmarks::AddSkidMark(Vec3 pos, Vec3 normal, float intensity, int lastIndex) {
    intensity = std::min(intensity, 1.0f);
    if (intensity < 0) return -1;
    markSection& curr = skidmarks_[static_cast<size_t>(numMarks % maxMarks)];
    curr.pos = pos + normal * groundOffset;
    curr.normal = normal;
    curr.intensity = intensity;
    curr.lastIndex = lastIndex;
    if (lastIndex != -1) {
        markSection& last = skidmarks_[static_cast<size_t>(lastIndex % maxMarks)];
        const Vec3 side = normalisedOrZero(glm::cross(curr.pos - last.pos, normal));
        // For travel along +Z on ground facing +Y the side is (-1, 0, 0); a markWidth of 0.2 puts
        // posl 0.1 towards -X and posr 0.1 towards +X.
        const Vec3 half = side * markWidth * 0.5f;
        curr.posl = curr.pos + half;
        curr.posr = curr.pos - half;
        curr.tangent = Vec4(side, 1);
        if (last.lastIndex == -1) {
            // A trail's first section takes its edges from its successor's centre.
            last.tangent = curr.tangent;
            last.posl = curr.pos + half;
            last.posr = curr.pos - half;
        }
    }
    updated_ = true;
    return numMarks++;
}

void Skidmarks::onLateFrame() {
    if (!updated_) return;
    updated_ = false;
    rebuildMesh();
}

void Skidmarks::rebuildMesh() {
    Mesh& mesh = *Ref<MeshFilter>(getComponent<MeshFilter>())->mesh;
    clearMesh(mesh);
    vertices_.clear();
    normals_.clear();
    tangents_.clear();
    colors_.clear();
    uvs_.clear();
    triangles_.clear();
    // Until the ring has filled once, the slots from numMarks on are still blank.
    const int filled = std::min(numMarks, maxMarks);
    uint32_t base = 0;
    for (int slot = 0; slot < filled; ++slot) {
        // With maxMarks 4 and numMarks 6 the ring holds sections 2 to 5. A section whose lastIndex
        // is 1 would find section 5 in that slot and draw a quad across to another place, so it is
        // skipped.
        const markSection& curr = skidmarks_[static_cast<size_t>(slot)];
        // Drawn only while the predecessor is still in the ring.
        if (curr.lastIndex == -1 || curr.lastIndex <= numMarks - maxMarks) continue;
        const markSection& last = skidmarks_[static_cast<size_t>(curr.lastIndex % maxMarks)];
        vertices_.insert(vertices_.end(), {last.posl, last.posr, curr.posl, curr.posr});
        normals_.insert(normals_.end(), {last.normal, last.normal, curr.normal, curr.normal});
        tangents_.insert(tangents_.end(), {last.tangent, last.tangent, curr.tangent, curr.tangent});
        // The intensity travels in the alpha channel and blends along the quad from one section to
        // the next.
        const Vec4 lastColor(0, 0, 0, last.intensity), currColor(0, 0, 0, curr.intensity);
        colors_.insert(colors_.end(), {lastColor, lastColor, currColor, currColor});
        uvs_.insert(uvs_.end(), {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1)});
        // Corners 0 and 1 belong to the earlier section, 2 and 3 to the later one, and both
        // triangles wind the same way. The second quad gives 4, 6, 5 and 6, 7, 5; base counts
        // drawn quads, not slots, because skipped sections add no vertices.
        triangles_.insert(triangles_.end(), {base, base + 2, base + 1, base + 2, base + 3, base + 1});
        base += 4;
    }
    setVertices(mesh, vertices_);
    setNormals(mesh, normals_);
    setTangents(mesh, tangents_);
    setTriangles(mesh, triangles_);
    setColors(mesh, colors_);
    setUVs(mesh, uvs_);
}

}  // namespace bookar
