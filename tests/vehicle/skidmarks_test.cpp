// The skid-mark ring: sections chained into trails, the mesh of their
// segments, the ring overwriting its oldest sections, and the wheels that feed it.
#include "platform/audio/audio_source.h"
#include "platform/render/mesh_filter.h"
#include "vehicle/Skidmarks.h"
#include "vehicle/WheelSkidmarks.h"
#include "vehicle_fixture.h"

namespace bookar::test_support {
namespace {

class SkidmarksTest : public VehicleTest {
protected:
    Skidmarks& marks(const std::string& fields = "{}", Vec3 at = {0, 0, 0}) {
        load(R"([{"name": "Marks", "transform": {"position": [)" + std::to_string(at.x) + "," + std::to_string(at.y) +
             "," + std::to_string(at.z) + R"(]}, "components": [{"type": "MeshFilter"}, {"type": "Skidmarks", "fields": )" +
             fields + "}]}]");
        return component<Skidmarks>("Marks");
    }
    const Mesh& mesh() { return *component<MeshFilter>("Marks").mesh; }
    // Adds sections at z = 0, 1, 2 ... along +Z on flat ground, in one trail.
    void trail(Skidmarks& s, int count, float intensity = 0.5f) {
        int last = -1;
        for (int i = 0; i < count; ++i) last = s.AddSkidMark({0, 0, static_cast<float>(i)}, {0, 1, 0}, intensity, last);
    }
};

TEST_F(SkidmarksTest, TheFirstSectionDrawsNothingAndTheSecondDrawsOneQuadAndSetsTheFirstsEdges) {
    Skidmarks& s = marks(R"({"groundOffset": 0.1})");
    EXPECT_EQ(s.AddSkidMark({0, 0, 0}, {0, 1, 0}, 0.5f, -1), 0);
    frames(1);
    EXPECT_TRUE(mesh().vertices.empty());
    EXPECT_EQ(s.section(0).posl, Vec3(0)) << "a first section keeps its slot's old edges";

    EXPECT_EQ(s.AddSkidMark({0, 0, 2}, {0, 1, 0}, 1, 0), 1);
    frames(1);
    // Moving along +Z with the ground's normal up, the side is (0, 0, 2) x (0, 1, 0), along -X.
    const float half = 0.275f / 2;
    const markSection& first = s.section(0);
    EXPECT_EQ(first.pos, Vec3(0, 0.1f, 0));
    EXPECT_EQ(first.posl, Vec3(-half, 0.1f, 2)) << "from the second section's centre";
    EXPECT_EQ(first.posr, Vec3(half, 0.1f, 2));
    EXPECT_EQ(first.tangent, Vec4(-1, 0, 0, 1));
    ASSERT_EQ(mesh().vertices.size(), 4u);
    const Vertex* v = mesh().vertices.data();
    EXPECT_EQ(v[0].position, first.posl);
    EXPECT_EQ(v[1].position, first.posr);
    EXPECT_EQ(v[2].position, Vec3(-half, 0.1f, 2));
    EXPECT_EQ(v[3].position, Vec3(half, 0.1f, 2));
    EXPECT_EQ(v[0].color, Vec4(0, 0, 0, 0.5f));
    EXPECT_EQ(v[3].color, Vec4(0, 0, 0, 1));
    EXPECT_EQ(v[1].uv, Vec2(1, 0));
    EXPECT_EQ(v[2].uv, Vec2(0, 1));
    EXPECT_EQ(v[2].normal, Vec3(0, 1, 0));
    EXPECT_EQ(v[2].tangent, Vec4(-1, 0, 0, 1));
    EXPECT_EQ(mesh().indices, (std::vector<uint32_t>{0, 2, 1, 2, 3, 1}));
}

TEST_F(SkidmarksTest, IntensityIsCappedAtOneAndANegativeOneAddsNothing) {
    struct Case {
        float intensity;
        int index;
        float stored;
    };
    const Case cases[] = {{30.0f / 25, 0, 1}, {6.5f / 25, 0, 0.26f}, {0, 0, 0}, {-0.01f, -1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.intensity);
        engine.reset();
        Skidmarks& s = marks();
        EXPECT_EQ(s.AddSkidMark({0, 0, 0}, {0, 1, 0}, c.intensity, -1), c.index);
        EXPECT_EQ(s.numMarks, c.index + 1);
        EXPECT_FLOAT_EQ(s.section(0).intensity, c.stored);
    }
}

TEST_F(SkidmarksTest, TheRingOverwritesItsOldestSectionAndTheirSegmentsVanish) {
    struct Case {
        int sections;
        size_t segments;
        int slotZeroPredecessor;
    };
    // One trail in a ring of 1024. A segment is drawn while its predecessor's
    // index is above numMarks - 1024; with 1024 or more sections that leaves
    // 1022, and the sections in slot 0 and 1 are overwritten from 1025 on.
    const Case cases[] = {{1023, 1022, -1}, {1024, 1022, -1}, {1025, 1022, 1023}, {1026, 1022, 1023}, {2048, 1022, 1023}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sections);
        engine.reset();
        Skidmarks& s = marks();
        trail(s, c.sections);
        frames(1);
        EXPECT_EQ(mesh().vertices.size(), 4 * c.segments);
        EXPECT_EQ(mesh().indices.size(), 6 * c.segments);
        EXPECT_EQ(s.section(0).lastIndex, c.slotZeroPredecessor);
    }
}

TEST_F(SkidmarksTest, TheMeshIsRebuiltOnlyInAFrameWithANewSectionAndTheObjectMovesToTheOrigin) {
    Skidmarks& s = marks("{}", {3, 4, 5});
    EXPECT_EQ(object("Marks").transform.position(), Vec3(0)) << "the mesh is in world coordinates";
    trail(s, 3);
    frames(1);
    ASSERT_EQ(mesh().vertices.size(), 8u);
    component<MeshFilter>("Marks").mesh->vertices.clear();
    frames(1);
    EXPECT_TRUE(mesh().vertices.empty()) << "no new section, no rebuild";
}

// A wheel 0.45 above the ground: grounded, with a slip set by its body's sideways speed.
std::string skiddingWheel(bool withMarks) {
    std::string objects = R"([{"id": "car", "name": "Car", "transform": {"position": [0, 0.45, 0]},
        "components": [{"type": "Rigidbody", "fields": {"useGravity": false, "mass": 1000}}]},)" +
        wheelObject("Wheel", "car", {0, 0, 0}, R"({"radius": 0.4, "suspensionDistance": 0.3, "spring": 0, "damper": 0})",
                    R"(, {"type": "WheelSkidmarks", "fields": {"skidCaller": {"object": "car"}}}, {"type": "AudioSource"})") +
        "," + groundObject;
    if (withMarks) objects += R"(, {"name": "Marks", "components": [{"type": "MeshFilter"}, {"type": "Skidmarks"}]})";
    return objects + "]";
}

TEST_F(SkidmarksTest, AWheelSlidingPastItsStartValueLaysATrailAndBreaksItWhenItGrips) {
    load(skiddingWheel(true), false);
    frames(1);
    WheelSkidmarks& wheelMarks = component<WheelSkidmarks>("Wheel");
    Skidmarks& s = component<Skidmarks>("Marks");
    EXPECT_FLOAT_EQ(s.markWidth, 0.4f * 0.66f);
    // No grip at zero load: the sideways speed stays and is the slip.
    component<Rigidbody>("Car").velocity = {10, 0, 0};
    frames(3);
    EXPECT_NEAR(wheelMarks.wheelSlipAmount, 10, 1e-3);
    EXPECT_EQ(s.numMarks, 3);
    EXPECT_EQ(wheelMarks.lastSkidmark(), 2);
    EXPECT_EQ(s.section(0).lastIndex, -1);
    EXPECT_EQ(s.section(2).lastIndex, 1);
    EXPECT_FLOAT_EQ(s.section(1).intensity, 10.0f / 25);
    // Laid ahead of the contact (still at x = 0 in that step) by two steps of the body's speed.
    EXPECT_NEAR(s.section(0).pos.x, 10 * 2 * 0.02f, 1e-3);
    AudioSource& sound = component<AudioSource>("Wheel");
    EXPECT_NEAR(sound.pitch, 10 * 0.05f + 0.8f, 1e-4);
    EXPECT_EQ(infoLines("yes"), 3);

    component<Rigidbody>("Car").velocity = {1, 0, 0};
    frames(1);
    EXPECT_EQ(wheelMarks.lastSkidmark(), -1);
    EXPECT_EQ(infoLines("NOT"), 2) << "one before the slide, one now";
    EXPECT_FALSE(sound.isPlaying());
}

TEST_F(SkidmarksTest, AWheelInTheAirHasNoSlipAndWithoutASkidmarksObjectItSaysSo) {
    load(skiddingWheel(false), false);
    frames(1);
    EXPECT_EQ(infoLines("No skidmarks object found. Skidmarks will not be drawn"), 1);
    component<Rigidbody>("Car").velocity = {10, 0, 0};
    frames(1);
    EXPECT_GT(component<WheelSkidmarks>("Wheel").wheelSlipAmount, 6.5f);
    EXPECT_EQ(infoLines("yes"), 1) << "the slide is still told";
    object("Car").transform.setPosition({0, 50, 0});
    frames(1);
    EXPECT_EQ(component<WheelSkidmarks>("Wheel").wheelSlipAmount, 0);
    EXPECT_EQ(component<WheelSkidmarks>("Wheel").lastSkidmark(), -1);
}

}  // namespace
}  // namespace bookar::test_support
