// The globe: the locator turned to the detected point, at once or smoothly,
// and the marker that faces the camera.

#include "country/CountryDetection.h"
#include "country/PlaceLocatorOnGlobe.h"
#include "country/country_components.h"
#include "platform/base/math.h"
#include "platform/base/rotation.h"
#include "platform/core/game_object.h"
#include "support/engine_fixture.h"

namespace bookar::test_support {
namespace {

// Drives a small scene with a detector, a locator under a globe, a camera and a marker, and reads
// the transforms back after a number of frames. The tests call load first, which builds the scene
// and runs one frame. Two of them then write a point straight into the detection component and
// watch the locator turn; the third moves the camera and watches the marker. In the expected
// angles latitude becomes -x and longitude becomes -y.
class GlobeTest : public EngineTestWith<registerCountryComponents> {
protected:
    // The argument is spliced in after a comma, so it must hold at least one complete field and no
    // trailing comma. A failed ASSERT_TRUE leaves only this helper, and the calling test would run
    // on.
    void load(const std::string& locatorFields) {
        writeScene("globe", R"([
            {"id": "detector", "name": "Country", "components": [{"type": "CountryData"}, {"type": "CountryDetection"}]},
            {"id": "globe", "name": "Globe", "transform": {"position": [0, 0, 5]}, "components": []},
            {"name": "Locator", "parent": "globe", "components": [{"type": "PlaceLocatorOnGlobe", "fields": {
                "countryDetection": {"object": "detector"}, )" + locatorFields + R"(}}]},
            {"name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]}, "components": [{"type": "Camera"}]},
            {"name": "Marker", "transform": {"position": [0, 0, 5]}, "components": [{"type": "LookAtCam"}]}])");
        start();
        ASSERT_TRUE(engine->scenes.load("globe"));
        frames(1);
    }
    CountryDetection& detection() { return *engine->find("Country")->getComponent<CountryDetection>(); }
    Transform& locator() { return engine->find("Locator")->transform; }
    // Rotations compared by the angle between them, in degrees.
    static float degreesBetween(Quat a, Quat b) {
        // A quaternion and its negation are the same rotation, hence the absolute value. The min
        // keeps a dot product rounded above 1 from turning acos into NaN. A dot product of 0.7071
        // gives 2 * 45 = 90 degrees.
        return glm::degrees(2 * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
    }
    void detected(float lat, float lng) {
        detection().lat = lat;
        detection().lng = lng;
        detection().done = true;
    }
};

TEST_F(GlobeTest, TheStartRoutinePlacesOnlyAPointOffZero) {
    struct Case {
        const char* fields;
        float lat, lng;
        int frames;
        Vec3 euler;  // expected local Euler angles, as placed
    } cases[] = {
        {R"("updateAutomatically": false)", 54, -2, 1, {-54, 2, 0}},
        {R"("updateAutomatically": false)", 0, 10, 3, {0, 0, 0}},
        {R"("updateAutomatically": false)", 10, 0, 3, {0, 0, 0}},
        {R"("updateAutomatically": true)", 0, 10, 2, {0, -10, 0}},
        {R"("updateAutomatically": true)", 10, 0, 2, {-10, 0, 0}},
    };
    // With automatic updates off, a zero in either coordinate leaves the locator unturned even
    // after three frames; with them on, (0, 10) is placed as (0, -10, 0).
    for (const Case& c : cases) {
        load(c.fields);
        detected(c.lat, c.lng);
        frames(c.frames);
        EXPECT_LT(degreesBetween(locator().localRotation, fromEuler(c.euler)), 1e-3f) << c.fields << " " << c.lat << ", " << c.lng;
        // Expected also in the cases where the locator stays unturned.
        EXPECT_EQ(engine->log.lines.back().text, "PlaceLocator: Country Detected, Rotating Locator!");
        engine.reset();
    }
}

TEST_F(GlobeTest, SmoothMovementEasesXAndYAndRestsWithinTenSquaredDegrees) {
    load(R"("smoothMovement": true)");
    locator().setLocalEulerAngles(Vec3(0, 0, 20));
    detected(-30, -40);  // target Euler angles (30, 40, 0)
    std::vector<Vec3> path;
    for (int i = 0; i < 400; ++i) {
        frames(1);
        path.push_back(locator().localEulerAngles());
    }
    const Vec3 rest = path.back();
    const Vec3 off = rest - Vec3(30, 40, 0);
    // The limit is on the squared distance, so the locator rests about 3.16 degrees from the
    // target.
    EXPECT_LE(glm::dot(off, off), 10.0f);
    EXPECT_GT(glm::dot(off, off), 9.0f) << "it stops as soon as it is close enough, not at the target";
    EXPECT_NEAR(rest.z, 0, 1e-3) << "z is kept at 0 while easing";
    EXPECT_EQ(path[path.size() - 2], rest) << "and then stays";
    EXPECT_LT(path[5].x, path[20].x) << "x eases up towards 30";
    EXPECT_LT(path[5].y, path[20].y);
}

TEST_F(GlobeTest, TheMarkerFacesTheMainCamera) {
    load(R"("updateAutomatically": false)");
    Transform& marker = engine->find("Marker")->transform;
    EXPECT_LT(glm::length(marker.forward() - Vec3(0, 0, -1)), 1e-5f);
    // Seen from the marker at (0, 0, 5), the camera now lies along +x; the marker follows in the
    // next frame.
    engine->find("Camera")->transform.setPosition(Vec3(10, 0, 5));
    frames(1);
    EXPECT_LT(glm::length(marker.forward() - Vec3(1, 0, 0)), 1e-5f);
    EXPECT_LT(glm::length(marker.up() - Vec3(0, 1, 0)), 1e-5f);
}

}  // namespace
}  // namespace bookar::test_support
