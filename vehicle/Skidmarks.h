#pragma once
// Every skid mark of the scene as one mesh of quads, in world coordinates.
// Sections live in a ring of `maxMarks`, made when the object is created, so
// adding one allocates nothing; once the ring is full the oldest section is
// overwritten, and a segment whose predecessor was overwritten is no longer
// drawn. The mesh is rebuilt late in a frame in which a section was added.
#include <cstdint>
#include <vector>

#include "platform/base/math.h"
#include "platform/core/component.h"

namespace bookar {

struct markSection {
    Vec3 pos{0, 0, 0};      // centre, lifted off the ground
    Vec3 normal{0, 0, 0};
    Vec4 tangent{0, 0, 0, 0};
    Vec3 posl{0, 0, 0}, posr{0, 0, 0};  // left and right edges
    float intensity = 0;    // opacity, 0 ... 1
    int lastIndex = 0;      // the predecessor in its trail (a value of numMarks), -1 first of a trail
};

class Skidmarks : public Component {
public:
    static void describe(TypeBuilder<Skidmarks>& type);

    int maxMarks = 1024;  // at least 1
    float markWidth = 0.275f;
    float groundOffset = 0.02f;
    int numMarks = 0;

    // The new section's index, or -1 (nothing added) for a negative intensity.
    int AddSkidMark(Vec3 pos, Vec3 normal, float intensity, int lastIndex);

    const markSection& section(int slot) const { return skidmarks_.at(static_cast<size_t>(slot)); }

    void onCreate() override;
    void onStart() override;
    void onLateFrame() override;

private:
    void rebuildMesh();
    std::vector<markSection> skidmarks_;
    bool updated_ = false;
    // The arrays handed to the mesh, kept between rebuilds for their room.
    std::vector<Vec3> vertices_, normals_;
    std::vector<Vec4> tangents_, colors_;
    std::vector<Vec2> uvs_;
    std::vector<uint32_t> triangles_;
};

}  // namespace bookar
