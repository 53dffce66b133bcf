// Picking a body: the start-up overview, the regrouping and scaling of each
// view, the glide to the centre point and the orbit speeds it stops.
#include "platform/core/world.h"
#include "platform/render/renderer.h"
#include "solar_fixture.h"

namespace bookar::test_support {
namespace {

using S = solarSystemController;

// Presses the scene's buttons and checks what a pick does at once and what needs a physics step. A
// press regroups, scales and lights the model and resets the smoothing time; the steps run by
// frames() then move the picked group and stop its orbit. The tests therefore often assert between
// press() and frames(), and that order carries meaning. The helpers read orbit speeds by planet
// name and record the hierarchy, so a test can compare it before and after a pick.
class FocusTest : public SolarTest {
protected:
    // Finds the speed through a table of member pointers keyed by lower-case planet name, and
    // reads it from the live controller at each call, so a value fetched before a step does not
    // follow later changes.
    float orbitSpeed(const char* planet) {
        const std::pair<const char*, float S::*> speeds[] = {
            {"mercury", &S::mercuryRotationAroundSun}, {"venus", &S::venusRotationAroundSun},
            {"earth", &S::earthRotationAroundSun},     {"mars", &S::marsRotationAroundSun},
            {"jupiter", &S::jupiterRotationAroundSun}, {"saturn", &S::saturnRotationAroundSun},
            {"uranus", &S::uranusRotationAroundSun},   {"neptune", &S::neptuneRotationAroundSun}};
        for (auto [name, speed] : speeds)
            if (std::string_view(name) == planet) return controller->*speed;
        // A stopped orbit is also 0, so a misspelt name has to be recorded as a failure here;
        // otherwise it would satisfy the checks that expect a planet to stand still.
        ADD_FAILURE() << planet;
        return 0;
    }
    // Direct children only, in the order the transform holds them, so a caller may compare the
    // whole list including its order.
    std::vector<std::string> childNames(const Ref<GameObject>& object) {
        std::vector<std::string> names;
        for (Transform* child : of(object).children()) names.push_back(child->gameObject().name);
        return names;
    }
    // Keyed by full path with the parent's name as value. Moving an object changes the paths of
    // everything below it too, so two equal maps mean that no object was hung elsewhere, added or
    // removed. An object at the root gets an empty parent name.
    std::map<std::string, std::string> parents() {
        std::map<std::string, std::string> result;
        engine->world.forEachObject([&](GameObject& object) {
            result[object.path()] = object.transform.parent() ? object.transform.parent()->gameObject().name : "";
        });
        return result;
    }
};

TEST_F(FocusTest, StartUpSetsTheTexturesAndBuildsTheOverviewWithoutFocus) {
    startScene();
    EXPECT_TRUE(engine->log.errors().empty());
    EXPECT_EQ(controller->focusedBody(), "");
    for (const char* planet : {"mercury", "venus", "earth", "mars", "jupiter", "saturn", "uranus", "neptune"})
        EXPECT_GT(orbitSpeed(planet), 0) << planet;

    // The texture is expected on the drawn material and not on the shared one. Writing it to the
    // shared material would change every other renderer that uses the same material.
    Renderer& sunSphere = *engine->find("SunSphere")->getComponent<Renderer>();
    EXPECT_EQ(sunSphere.sharedMaterial, controller->sunMaterial);
    ASSERT_NE(sunSphere.drawnMaterial(), nullptr);
    EXPECT_EQ(sunSphere.drawnMaterial()->mainTexture, controller->sunTexture);
    EXPECT_EQ(controller->sunMaterial->mainTexture, nullptr);  // the shared material is left as it was
    Renderer& clouds = *controller->earthClouds->getComponent<Renderer>();
    EXPECT_EQ(clouds.sharedMaterial, controller->earthCloudsMaterial);
    EXPECT_EQ(clouds.drawnMaterial()->mainTexture, controller->earthCloudsTexture);
    EXPECT_EQ(controller->uranusRingsMiranda->getComponent<Renderer>()->drawnMaterial()->mainTexture,
              controller->uranusRingsTexture);
    EXPECT_EQ(controller->jupiterIo->getComponent<Renderer>()->drawnMaterial()->mainTexture->path,
              "Textures/Solar/io");
    // Phobos keeps what the scene gave it.
    EXPECT_EQ(controller->marsPhobos->getComponent<Renderer>()->drawnMaterial()->mainTexture->path,
              "Textures/Solar/phobos");

    // The overview: every group under the Sun group at 0.11, the Sun lights.
    EXPECT_EQ(childNames(controller->sunGroup),
              (std::vector<std::string>{"Sun", "OrbitRings", "EarthGroup", "MercuryGroup", "VenusGroup", "MarsGroup",
                                        "JupiterGroup", "SaturnGroup", "UranusGroup", "NeptuneGroup"}));
    // With nothing focused the overview already has the scale, and in lightFive the intensity,
    // that the table of views below expects for "sun".
    EXPECT_EQ(of(controller->sunGroup).localScale, Vec3(0.11f));
    EXPECT_FLOAT_EQ(controller->lightFive->intensity, 2.05f);
    // startScene has already run one step, yet the smoothing time is still the full 0.3: without a
    // focused body no step counts it down.
    EXPECT_FLOAT_EQ(controller->smoothTime, 0.3f);
}

// One row per button: the group that becomes the root of the model, its uniform local scale, the
// world height of the centre point, and names that must be among the group's direct children.
// Other children are allowed, since the test searches for each name and does not compare the whole
// list.
struct ViewCase {
    const char* name;
    Ref<GameObject> S::*group;
    float scale;
    float centreHeight;
    std::vector<std::string> hungUnderGroup;
};

// All nine views are picked in one run of the scene, so each one after the first starts from the
// arrangement the previous view left. A pick that regrouped correctly only from the start-up
// hierarchy would fail here.
TEST_F(FocusTest, EachViewHangsTheModelUnderItsGroupScalesItAndPlacesTheCentre) {
    const std::vector<std::string> planetOrder{"SunGroup",     "EarthGroup",  "MercuryGroup", "VenusGroup",
                                               "MarsGroup",    "JupiterGroup", "SaturnGroup", "UranusGroup",
                                               "NeptuneGroup", "OrbitRings"};
    // A group cannot hang under itself, so the expected children are the full list less the view's
    // own group. For "MercuryGroup" that leaves nine of the ten names.
    auto without = [&](const std::string& own) {
        std::vector<std::string> names;
        for (const std::string& n : planetOrder)
            if (n != own) names.push_back(n);
        return names;
    };
    const ViewCase cases[] = {
        {"sun", &S::sunGroup, 0.11f, 0.055f,
         {"EarthGroup", "MercuryGroup", "VenusGroup", "MarsGroup", "JupiterGroup", "SaturnGroup", "UranusGroup",
          "NeptuneGroup", "OrbitRings"}},
        {"mercury", &S::mercuryGroup, 50, 0.055f, without("MercuryGroup")},
        {"venus", &S::venusGroup, 27, 0.055f, without("VenusGroup")},
        // The Earth body takes its group's place in the list.
        {"earth", &S::earthGroup, 27, 0.055f,
         {"SunGroup", "Earth", "MercuryGroup", "VenusGroup", "MarsGroup", "JupiterGroup", "SaturnGroup", "UranusGroup",
          "NeptuneGroup", "OrbitRings"}},
        {"mars", &S::marsGroup, 42, 0.055f, without("MarsGroup")},
        {"jupiter", &S::jupiterGroup, 14, 0.055f, without("JupiterGroup")},
        {"saturn", &S::saturnGroup, 12, 0.055f, without("SaturnGroup")},
        {"uranus", &S::uranusGroup, 22, 0.089f, without("UranusGroup")},
        {"neptune", &S::neptuneGroup, 25, 0.055f, without("NeptuneGroup")},
    };
    startScene();
    // The centre point follows the controller's own place, at the view's height.
    controller->transform().localPosition = {0.3f, 0.5f, -0.2f};
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Everything checked up to the frames(1) at the end of the loop must be done by the press
        // itself, as no step runs in between.
        press(c.name);
        EXPECT_EQ(controller->focusedBody(), c.name);
        Transform& group = of(controller->*c.group);
        EXPECT_EQ(group.parent(), &of(controller->mainGroup));
        const std::vector<std::string> children = childNames(controller->*c.group);
        for (const std::string& hung : c.hungUnderGroup)
            EXPECT_NE(std::find(children.begin(), children.end(), hung), children.end()) << hung;
        EXPECT_EQ(group.localScale, Vec3(c.scale));
        EXPECT_EQ(of(controller->container).localScale, Vec3(0.6f));
        // Only x and z come from the controller's place. Its height of 0.5 must not show: the
        // Uranus view expects (0.3, 0.089, -0.2) and the others (0.3, 0.055, -0.2).
        EXPECT_NEAR(glm::distance(centre(), Vec3(0.3f, c.centreHeight, -0.2f)), 0, 1e-6f);
        EXPECT_TRUE(sameRotation(of(controller->uranusGroup).rotation(), identityRotation()));
        EXPECT_FLOAT_EQ(controller->smoothTime, 0.3f);
        const bool sun = std::string_view(c.name) == "sun";
        // Two lighting sets, in the order of lightFields below. The fifth light is on only in the
        // Sun view, at 2.05, and is 0 for every planet, where the fourth rises from 0.41 to 0.9.
        const float lights[5] = {sun ? 0.12f : 0.15f, sun ? 0.12f : 0.15f, sun ? 0.12f : 0.15f, sun ? 0.41f : 0.9f,
                                 sun ? 2.05f : 0.0f};
        const Ref<Light> S::*lightFields[] = {&S::lightOne, &S::lightTwo, &S::lightThree, &S::lightFour, &S::lightFive};
        for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ((controller->*lightFields[i])->intensity, lights[i]) << i;
        // The step uses up some of the smoothing time, so the 0.3 expected after the next press
        // proves a reset and not a value left untouched.
        frames(1);
    }
    EXPECT_TRUE(engine->log.errors().empty());
}

// Follows one glide to its end. The smoothing time must fall at every step and stop at exactly 0,
// and after that the group has to sit on the centre point.
TEST_F(FocusTest, APickedGroupGlidesOntoTheCentreAndStays) {
    startScene();
    press("neptune");
    const float startDistance = glm::distance(of(controller->neptuneGroup).position(), centre());
    // The group must start well away from the centre, or the arrival checked below would prove
    // nothing.
    ASSERT_GT(startDistance, 0.05f);
    float previousSmoothTime = controller->smoothTime;
    int steps = 0;
    // The limit of 1000 steps, 20 s of scene time, makes a smoothing time that never reaches 0
    // fail the check after the loop instead of hanging the run.
    while (controller->smoothTime > 0 && steps < 1000) {
        frames(1);
        ++steps;
        EXPECT_LT(controller->smoothTime, previousSmoothTime);
        previousSmoothTime = controller->smoothTime;
    }
    EXPECT_EQ(controller->smoothTime, 0);
    EXPECT_GT(steps, 50);  // a glide, not a jump
    frames(2);
    EXPECT_NEAR(glm::distance(of(controller->neptuneGroup).position(), centre()), 0, 1e-6f);
    // An orbit speed left above 0 would carry the group off the centre again, so arriving and
    // staying depend on this being 0.
    EXPECT_EQ(controller->neptuneRotationAroundSun, 0);
}

// Matching is by exact name: a capital letter, a trailing space or an empty name picks no view.
// The name is still stored as the focused body, so a stored name does not imply that a view was
// built.
TEST_F(FocusTest, NamesOutsideTheTableAreStoredButNeitherRegroupNorCenter) {
    for (const char* name : {"Earth", "earth ", "Sun", ""}) {
        SCOPED_TRACE(std::string("\"") + name + "\"");
        startScene();
        controller->mercuryRotationAroundSun = 0;  // only the Sun view's centering would restore it
        GameObject& sender = engine->createObject(name);
        // Taken after the sender is created, because the sender is part of the world and would
        // otherwise appear as a difference.
        const auto parentsBefore = parents();
        const Vec3 sunGroupAt = of(controller->sunGroup).position();
        const Ref<GameObject> S::*groups[] = {&S::mercuryGroup, &S::venusGroup,  &S::earthGroup,  &S::marsGroup,
                                              &S::jupiterGroup, &S::saturnGroup, &S::uranusGroup, &S::neptuneGroup};
        // The groups go on orbiting during the five steps, so their positions change in any case.
        // Their distance from the Sun does not, while a glide towards the centre point would alter
        // it.
        auto distancesFromSun = [&] {
            std::vector<float> distances;
            for (auto group : groups)
                distances.push_back(glm::distance(of(controller->*group).position(), of(controller->sun).position()));
            return distances;
        };
        const std::vector<float> distancesBefore = distancesFromSun();
        controller->activatePlanet(&sender);
        EXPECT_EQ(controller->focusedBody(), name);
        frames(5);
        EXPECT_EQ(parents(), parentsBefore);
        EXPECT_EQ(controller->mercuryRotationAroundSun, 0);
        EXPECT_FLOAT_EQ(controller->earthRotationAroundSun, 360);
        EXPECT_EQ(of(controller->sunGroup).position(), sunGroupAt);
        // No group glides off its orbit.
        const std::vector<float> distancesAfter = distancesFromSun();
        for (size_t i = 0; i < std::size(groups); ++i)
            EXPECT_NEAR(distancesAfter[i], distancesBefore[i], 1e-5f) << (controller->*groups[i])->name;
        EXPECT_TRUE(engine->log.errors().empty());
    }
}

// Each planet view stops its own orbit and leaves those stopped earlier at 0, so the zeros add up
// from pick to pick. Venus, never picked, keeps 587. The first step after the Sun view is picked
// writes all eight speeds back.
TEST_F(FocusTest, StoppedOrbitsStayStoppedUntilTheSunViewIsPicked) {
    startScene();
    press("mars");
    frames(3);
    press("jupiter");
    frames(3);
    press("earth");
    frames(1);
    for (const char* stopped : {"mars", "jupiter", "earth"}) EXPECT_EQ(orbitSpeed(stopped), 0) << stopped;
    EXPECT_FLOAT_EQ(orbitSpeed("venus"), 587);
    press("sun");
    EXPECT_EQ(orbitSpeed("mars"), 0);  // the activation alone restores nothing
    frames(1);
    const std::pair<const char*, float> overview[] = {{"mercury", 1472}, {"venus", 587},   {"earth", 360},
                                                      {"mars", 191},     {"jupiter", 66.1f}, {"saturn", 30},
                                                      {"uranus", 4.2f},  {"neptune", 2.1f}};
    for (auto [planet, speed] : overview) EXPECT_FLOAT_EQ(orbitSpeed(planet), speed) << planet;
}

// The glide velocity is carried over from one pick to the next, so the motion does not start again
// from rest. Only the smoothing time is reset.
TEST_F(FocusTest, ANewPickKeepsTheGlideVelocityAndRestartsTheSmoothing) {
    startScene();
    press("mars");
    frames(10);
    const Vec3 velocity = controller->glideVelocity();
    // Ensures there is a velocity to keep; with zero the equalities below would hold even if a
    // pick cleared it.
    ASSERT_GT(glm::length(velocity), 0.01f);
    const auto hierarchy = parents();
    press("mars");  // the same view again
    EXPECT_EQ(parents(), hierarchy);
    EXPECT_FLOAT_EQ(controller->smoothTime, 0.3f);
    EXPECT_EQ(controller->glideVelocity(), velocity);
    press("jupiter");
    EXPECT_EQ(controller->glideVelocity(), velocity);
}

// An Earth pick takes the body out of its child group for good: no later view, the Sun's included,
// puts it back. Code that expects the body under the child group holds only until the first Earth
// pick.
TEST_F(FocusTest, AfterAnEarthFocusTheEarthBodyHangsDirectlyUnderItsGroup) {
    startScene();
    EXPECT_EQ(of(controller->earth).parent(), &of(controller->earthChildGroup));
    press("earth");
    EXPECT_EQ(of(controller->earth).parent(), &of(controller->earthGroup));
    for (const char* next : {"sun", "mars", "earth", "sun"}) {
        press(next);
        frames(2);
        EXPECT_EQ(of(controller->earth).parent(), &of(controller->earthGroup)) << next;
    }
    // The child group goes on turning without it.
    setSlider(1);
    const Quat earthInGroup = of(controller->earth).localRotation;
    frames(1);
    EXPECT_TRUE(sameRotation(of(controller->earth).localRotation,
                             earthInGroup * angleAxis(-controller->earthRotation * 0.02f, axis::up)));
}

// The slider is needed at the start of each step's work, so without it neither spin nor glide
// happens. Picking still works, which is why the reference position is read after the press.
TEST_F(FocusTest, AMissingSliderStopsAllMotionAndCentering) {
    startSceneWith({{"slider", nullptr}});
    press("earth");
    const Vec3 groupAt = of(controller->earthGroup).position();
    const Quat spin = of(controller->earth).localRotation;
    const size_t errorsBefore = engine->log.errors().size();
    frames(3);
    EXPECT_EQ(of(controller->earthGroup).position(), groupAt);
    EXPECT_EQ(of(controller->earth).localRotation, spin);
    const std::vector<std::string> errors = engine->log.errors();
    // One error per step and not one in total: three frames add exactly three. The count before is
    // taken after start-up and the press, which may have logged errors of their own.
    ASSERT_EQ(errors.size(), errorsBefore + 3);
    EXPECT_EQ(errors.back(),
              "missing reference: the component is not assigned or was destroyed, in solarSystemController on "
              "\"SolarSystem\"");
}

// A missing reference ends the call at the point of use and undoes nothing. The order of moves
// inside the controller therefore decides what still happens: Uranus comes before the Neptune
// orbit and Triton after it.
TEST_F(FocusTest, AMissingGroupEndsEachCallWhereItIsNeededAndKeepsWhatWasDone) {
    startSceneWith({{"neptuneGroup", nullptr}});
    // Start-up stopped in unParent, after the other groups had moved.
    ASSERT_FALSE(engine->log.errors().empty());
    EXPECT_EQ(of(controller->uranusGroup).parent(), &of(controller->mainGroup));
    // Each step still makes the moves above the Neptune orbit.
    setSlider(1);
    // Triton gets a speed of its own, 1 degree per step at slider one, so that an unchanged
    // rotation means its move was not reached rather than that it had nothing to turn by.
    controller->neptuneTritonRotation = 50;
    const Quat uranusSpin = of(controller->uranus).localRotation;
    const Quat tritonSpin = of(controller->neptuneTriton).localRotation;
    frames(1);
    EXPECT_FALSE(sameRotation(of(controller->uranus).localRotation, uranusSpin));
    EXPECT_EQ(of(controller->neptuneTriton).localRotation, tritonSpin);
}

}  // namespace
}  // namespace bookar::test_support
