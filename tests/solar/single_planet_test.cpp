// The single-planet scenes' parts: moon orbits and textures, the zoom gate,
// the pass counters and the alarm light.
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/render/light.h"
#include "platform/render/renderer.h"
#include "platform/ui/label.h"
#include "solar/AlarmRotator.h"
#include "solar/solar_components.h"
#include "support/engine_fixture.h"
#include "touch/ZoomPitch.h"
#include "touch/touch_components.h"

namespace bookar::test_support {
namespace {

// Drives the planet, gate, counter and alarm components through scenes written as JSON, and checks
// the transforms, materials, labels and log they leave behind. Each scene test loads its objects
// into a new engine, steps it by frames of 0.02 s and looks objects up by name, so expected angles
// follow from speed times frame count. Tests that loop over cases drop the engine after each one,
// and errors in the log are part of what is checked. The folding function is tested on its own,
// without an engine.
class SinglePlanetTest : public EngineTestWith<registerSolarComponents, registerTouchComponents> {
protected:
    // The scene over the app's own resources (the planet textures) and the test's folder.
    void load(const std::string& objects) {
        writeScene("planet", objects);
        start({.contentFolders = {std::filesystem::path(BOOKAR_SOURCE_DIR) / "content", content.path}});
        ASSERT_TRUE(engine->scenes.load("planet"));
    }
    GameObject& object(const std::string& name) {
        GameObject* found = engine->find(name);
        if (!found) throw std::runtime_error("no object " + name);
        return *found;
    }
    Vec3 at(const std::string& name) { return object(name).transform.position(); }
};

// The angle of `p` about the vertical through `pivot`, clockwise seen from above.
float bearing(Vec3 p, Vec3 pivot) { return glm::degrees(std::atan2(p.x - pivot.x, p.z - pivot.z)); }

// The planet stands off the origin so that orbiting the world's centre instead of the planet would
// show. Both moons start straight along +z from it, at distances 2 and 1, which is bearing 0.
constexpr const char* marsBodies = R"(
    {"id": "planet", "name": "Planet", "transform": {"position": [1, 0, 2]},
     "components": [{"type": "Renderer", "fields": {"mesh": "sphere", "material": {"name": "Rock"}}}]},
    {"id": "deimos", "name": "Deimos", "transform": {"position": [1, 0, 4]}},
    {"id": "phobos", "name": "Phobos", "transform": {"position": [1, 0, 3]}})";

TEST_F(SinglePlanetTest, MarsMoonsOrbitThePlanetAtRotationTimesTheirSpeedAndThePlanetGetsItsOwnTexture) {
    struct Case {
        const char* name;
        float rotation;
        float deimosDegrees, phobosDegrees;  // after 10 frames of 0.02 s
    };
    // The angle is rotation x speed x 0.2 s: with speeds 300 and 750, rotation 1 gives 60 and 150
    // degrees, and -0.5 gives -30 and -75.
    const Case cases[] = {
        {"rotation 1", 1, 60, 150},
        {"rotation 0 holds them whatever their speeds", 0, 0, 0},
        {"a negative rotation turns them back", -0.5f, -30, -75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(std::string("[") + marsBodies + R"(,
            {"name": "Rotator", "components": [{"type": "rotatorMars", "fields": {
                "Planet": {"object": "planet"}, "marsTexture": "Textures/Solar/mars",
                "Demios": {"object": "deimos"}, "Phobos": {"object": "phobos"},
                "rotation": )" + std::to_string(c.rotation) + R"(, "DemiosSpeed": 300, "PhobosSpeed": 750}}]}])");
        // The first frame already turns the moons, so ten frames give the full 0.2 s.
        frames(10);
        const Vec3 pivot{1, 0, 2};
        EXPECT_NEAR(bearing(at("Deimos"), pivot), c.deimosDegrees, 1e-3);
        EXPECT_NEAR(bearing(at("Phobos"), pivot), c.phobosDegrees, 1e-3);
        // The bearing alone would miss a moon drifting in or out; the distance must stay at the
        // starting 2.
        EXPECT_NEAR(glm::distance(at("Deimos"), pivot), 2, 1e-5);
        // Orientation turns with the position.
        EXPECT_NEAR(glm::degrees(glm::angle(object("Deimos").transform.rotation())), std::abs(c.deimosDegrees), 1e-2);
        // Compared exactly, since the planet's position must not be written with even a rounding
        // error.
        EXPECT_EQ(at("Planet"), pivot);  // the bodies do not spin or move

        Renderer& planet = *object("Planet").getComponent<Renderer>();
        // Asserted rather than expected, because the next line dereferences the texture.
        ASSERT_NE(planet.drawnMaterial()->mainTexture, nullptr);
        EXPECT_EQ(planet.drawnMaterial()->mainTexture->path, "Textures/Solar/mars");
        // The texture must go to the renderer's own material; written to the shared one, it would
        // reach whatever else draws with that material.
        EXPECT_EQ(planet.sharedMaterial->mainTexture, nullptr) << "the shared material stays as authored";
        EXPECT_TRUE(engine->log.errors().empty());
        // Ends this case's engine before load() builds the next; start() would otherwise create
        // the new one while the old still held the data folder.
        engine.reset();
    }
}

// A missing moon ends that frame's call where it stands, so the moons that
// come before it still move and those after it do not.
TEST_F(SinglePlanetTest, MoonsMoveInTheirListedOrder) {
    struct Case {
        const char* name;
        const char* rotator;
        std::vector<const char*> moved, unmoved;
    };
    // Each rotator leaves out one moon's reference. Jupiter's case shows the order best: Io and
    // Europa come before the missing Ganymede and move, while Callisto comes after it and stays.
    const Case cases[] = {
        {"Mars without Phobos", R"({"type": "rotatorMars", "fields": {"Planet": {"object": "planet"},
            "Demios": {"object": "deimos"}, "rotation": 1, "DemiosSpeed": 100, "PhobosSpeed": 100}})",
         {"Deimos"}, {"Phobos"}},
        {"Mars without Deimos", R"({"type": "rotatorMars", "fields": {"Planet": {"object": "planet"},
            "Phobos": {"object": "phobos"}, "rotation": 1, "DemiosSpeed": 100, "PhobosSpeed": 100}})",
         {}, {"Phobos"}},
        {"Jupiter without Ganymede", R"({"type": "rotatorJupiterSingle", "fields": {"Planet": {"object": "planet"},
            "Io": {"object": "io"}, "Europa": {"object": "europa"}, "Callysto": {"object": "callisto"},
            "rotation": 1, "IoSpeed": 100, "EuropaSpeed": 100, "GanymedeSpeed": 100, "CallystoSpeed": 100}})",
         {"Io", "Europa"}, {"Callisto"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No textures here: texturing a missing body fails at start alone.
        load(R"([{"id": "planet", "name": "Planet"},
                 {"id": "deimos", "name": "Deimos", "transform": {"position": [0, 0, 1]}},
                 {"id": "phobos", "name": "Phobos", "transform": {"position": [0, 0, 1]}},
                 {"id": "io", "name": "Io", "transform": {"position": [0, 0, 1]}},
                 {"id": "europa", "name": "Europa", "transform": {"position": [0, 0, 1]}},
                 {"id": "callisto", "name": "Callisto", "transform": {"position": [0, 0, 1]}},
                 {"name": "Rotator", "components": [)" + std::string(c.rotator) + "]}]");
        frames(1);  // the start, which gives each body its texture
        // The missing body also fails when textures are set at start, so those errors are dropped
        // to leave just the ones from the frames that follow.
        engine->log.lines.clear();
        frames(3);
        // At 100 degrees a second a moon turns 2 degrees a frame, so three frames already give 6,
        // well over the threshold of 1. The moons start at bearing 0 about the origin.
        for (const char* moon : c.moved) EXPECT_GT(std::abs(bearing(at(moon), {0, 0, 0})), 1) << moon;
        // An exact match, as a moon that is never reached keeps its authored position untouched.
        for (const char* moon : c.unmoved) EXPECT_EQ(at(moon), Vec3(0, 0, 1)) << moon;
        // Three frames with one error each show that the failure does not switch the component
        // off, and that the call stops at the first missing moon.
        EXPECT_EQ(engine->log.errors().size(), 3u) << "one missing reference a frame";
        engine.reset();
    }
}

TEST_F(SinglePlanetTest, JupiterAndEuropaTextureEachBodyOnItsOwnRenderer) {
    // The six bodies all name the same material, so a texture set on the shared material instead
    // of a renderer's own could show up on the wrong body.
    const char* body = R"({"type": "Renderer", "fields": {"mesh": "sphere", "material": {"name": "Shared"}}})";
    auto named = [&](const char* id, const char* name) {
        return std::string(R"({"id": ")") + id + R"(", "name": ")" + name + R"(", "components": [)" + body + "]}";
    };
    load("[" + named("planet", "Jupiter") + "," + named("io", "Io") + "," + named("europa", "Europa") + "," +
         named("ganymede", "Ganymede") + "," + named("callisto", "Callisto") + "," + named("single", "EuropaSingle") +
         R"(, {"name": "Rotators", "components": [
               {"type": "rotatorJupiterSingle", "fields": {"Planet": {"object": "planet"}, "Io": {"object": "io"},
                "Europa": {"object": "europa"}, "Ganymede": {"object": "ganymede"}, "Callysto": {"object": "callisto"},
                "jupiterTexture": "Textures/Solar/jupiter", "jupiterCallistoTexture": "Textures/Solar/callisto",
                "jupiterGanymedeTexture": "Textures/Solar/ganymede", "jupiterEuropaTexture": "Textures/Solar/europa",
                "jupiterIoTexture": "Textures/Solar/io"}},
               {"type": "rotatorEuropaSingle", "fields": {"Planet": {"object": "single"},
                "jupiterEuropaTexture": "Textures/Solar/europa"}}]}])");
    // One frame is enough, as the textures are set at start.
    frames(1);
    // Europa's texture is expected twice, on the moon in Jupiter's scene and on the body of the
    // Europa rotator, which is a separate object.
    const std::pair<const char*, const char*> expected[] = {
        {"Jupiter", "Textures/Solar/jupiter"}, {"Io", "Textures/Solar/io"},
        {"Europa", "Textures/Solar/europa"},   {"Ganymede", "Textures/Solar/ganymede"},
        {"Callisto", "Textures/Solar/callisto"}, {"EuropaSingle", "Textures/Solar/europa"},
    };
    for (const auto& [name, texture] : expected)
        EXPECT_EQ(object(name).getComponent<Renderer>()->drawnMaterial()->mainTexture->path, texture) << name;
    EXPECT_TRUE(engine->log.errors().empty());
}

TEST_F(SinglePlanetTest, TheZoomGateFollowsItsOwnRendererWithinOneFrame) {
    load(R"([{"id": "globe", "name": "Globe", "components": [{"type": "ZoomPitch"}]},
             {"name": "Gate", "components": [{"type": "Renderer"},
                                             {"type": "sensorScript", "fields": {"mainArObject": {"object": "globe"}}}]}])");
    frames(1);
    ZoomPitch& zoom = *object("Globe").getComponent<ZoomPitch>();
    Renderer& renderer = *object("Gate").getComponent<Renderer>();
    // The gate's renderer starts enabled, so the zoom must still be on after the first frame.
    EXPECT_TRUE(zoom.enabled());
    // Starts with false, the opposite of the initial state, so each of the three steps is a real
    // change and both directions are covered.
    for (bool shown : {false, true, false}) {
        renderer.setEnabled(shown);
        frames(1);
        EXPECT_EQ(zoom.enabled(), shown);
    }
    EXPECT_TRUE(engine->log.errors().empty());
}

// A body moved into, inside and out of a trigger volume, one physics step
// per frame.
TEST_F(SinglePlanetTest, PassCountersCountEachEntryOfTheExactNameOnce) {
    struct Case {
        const char* counter;
        const char* body;
        int expected;  // after entering, staying, leaving and entering again
    };
    // A body counts 2 when its name matches exactly, for its two entries, and 0 otherwise. Each
    // counter wants a different name, so "Earth" counts for one and not for the other, and a
    // difference in case is enough to be ignored.
    const Case cases[] = {
        {"TestTrigger", "Earth", 2},         {"TestTrigger", "earth", 0},     {"TestTrigger", "Earth_NEW", 0},
        {"collisionCounter", "Earth_NEW", 2}, {"collisionCounter", "Earth", 0}, {"collisionCounter", "earth_new", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.counter) + " and " + c.body);
        // The label starts as "-" to tell a counter that never wrote from one that wrote 0. The
        // body is kinematic and without gravity, so it moves only where the test puts it.
        load(std::string(R"([{"id": "label", "name": "Count", "components": [{"type": "Label", "fields": {"text": "-"}}]},
            {"name": "Gate", "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}},
                                            {"type": ")") + c.counter + R"(", "fields": {"counter": {"object": "label"}}}]},
            {"name": ")" + c.body + R"(", "transform": {"position": [5, 0, 0]},
             "components": [{"type": "SphereCollider", "fields": {"radius": 0.2}},
                            {"type": "Rigidbody", "fields": {"isKinematic": true, "useGravity": false}}]}])");
        // Lets the scene start and the physics see the body outside before it is first moved in.
        frames(2);
        Transform& body = object(c.body).transform;
        // Enters, shifts twice by 0.1 while still overlapping the gate, leaves to x = 5 and enters
        // again. Counting the shifts or the exit as well would give more than 2.
        for (Vec3 place : {Vec3(0, 0, 0), Vec3(0.1f, 0, 0), Vec3(0, 0.1f, 0), Vec3(5, 0, 0), Vec3(0, 0, 0)}) {
            body.localPosition = place;
            frames(3);
        }
        const std::string shown = object("Count").getComponent<Label>()->text;
        // Picks out the counter's own messages, since the engine logs other lines too, such as
        // scene loads.
        std::vector<std::string> passes;
        for (const LogLine& line : engine->log.lines)
            if (line.text.starts_with("Passed")) passes.push_back(line.text);
        // The two counters report differently: this one writes the label and a log line on each
        // counted entry, while the other refreshes the label every frame, so it shows 0 without
        // any entry, and logs no passes.
        if (std::string(c.counter) == "TestTrigger") {
            EXPECT_EQ(shown, c.expected ? std::to_string(c.expected) : "-") << "set only when counting";
            const std::vector<std::string> logged = {"Passed Through1", "Passed Through2"};
            EXPECT_EQ(passes, c.expected ? logged : std::vector<std::string>());
        } else {
            EXPECT_EQ(shown, std::to_string(c.expected)) << "shown every frame";
            EXPECT_TRUE(passes.empty());
        }
        EXPECT_TRUE(engine->log.errors().empty());
        engine.reset();
    }
}

TEST(PingPong, FoldsTheValueBackAndForthWithinTheLength) {
    struct Case {
        float value, length, expected;
    };
    // The value rises to the length and falls back, repeating every 40 for a length of 20: 25 is 5
    // past the top and gives 15, 45 is 5 into the next round and gives 5, and -5 mirrors to 5.
    const Case cases[] = {
        {0, 20, 0}, {5, 20, 5}, {20, 20, 20}, {25, 20, 15}, {40, 20, 0}, {45, 20, 5}, {-5, 20, 5}, {1.6667f, 20, 1.6667f},
    };
    for (const Case& c : cases) EXPECT_NEAR(pingPong(c.value, c.length), c.expected, 1e-4) << c.value << " in " << c.length;
}

TEST_F(SinglePlanetTest, TheAlarmLightTurnsAt400DegreesASecondAndShinesByTheFrameDuration) {
    // The light sits two levels below the alarm, so the component must search deeper than its
    // direct children. The authored intensity of 7 differs from the expected 2, which proves that
    // it is overwritten.
    load(R"([{"id": "alarm", "name": "Alarm", "components": [{"type": "AlarmRotator"}]},
             {"id": "housing", "name": "Housing", "parent": "alarm"},
             {"name": "Siren", "parent": "housing", "components": [{"type": "Light", "fields": {"intensity": 7}}]}])");
    frames(5);
    // 0.02 s frames: 8 degrees and an intensity of 2 each.
    EXPECT_NEAR(glm::degrees(glm::angle(object("Alarm").transform.localRotation)), 40, 1e-3);
    // The angle carries no sign, so the axis gives the direction: a turn the other way would make
    // this product -1.
    EXPECT_NEAR(glm::dot(glm::axis(object("Alarm").transform.localRotation), axis::up), 1, 1e-5);
    // Still 2 after five frames, so the intensity is set anew each frame and does not add up.
    EXPECT_NEAR(object("Siren").getComponent<Light>()->intensity, 2, 1e-5);
    EXPECT_TRUE(engine->log.errors().empty());
}

TEST_F(SinglePlanetTest, AnAlarmWithoutALightStillTurnsAndFailsEachFrame) {
    load(R"([{"name": "Alarm", "components": [{"type": "AlarmRotator"}]}])");
    frames(3);
    // Three frames of 8 degrees: the missing light must not hold back the turn in any of them,
    // though each one logs an error.
    EXPECT_NEAR(glm::degrees(glm::angle(object("Alarm").transform.localRotation)), 24, 1e-3);
    EXPECT_EQ(engine->log.errors().size(), 3u);
}

}  // namespace
}  // namespace bookar::test_support
