// The physics step's motion: orbit periods, spin senses, child groups, moon
// pivots and the slider as the general speed.
#include "platform/core/world.h"
#include "solar_fixture.h"

namespace bookar::test_support {
namespace {

using S = solarSystemController;

// Advances the scene by a known number of steps and compares the turns and distances with values
// computed from the controller's speed fields. With the slider at 1 a speed is plain degrees per
// second, so one frame turns a body by speed times 0.02 and 50 frames make a second. Most tests
// set the slider after startScene, since the scene itself starts at 0.1, and record positions or
// rotations just before they step.
class MotionTest : public SolarTest {};

// The speeds are written out here and not read from the controller, so a changed overview speed
// fails the test.
struct OrbitCase {
    Ref<GameObject> S::*group;
    float degreesPerSecond;
};

// Sums the turn of each step, because a heading alone cannot tell one round from four. The sum is
// unambiguous as long as a step stays below 180 degrees; Mercury, the fastest, makes 1472 * 0.02 =
// 29.44.
TEST_F(MotionTest, AtSliderOneEachPlanetGroupOrbitsTheSunAtItsOverviewSpeed) {
    const OrbitCase cases[] = {{&S::mercuryGroup, 1472}, {&S::venusGroup, 587},     {&S::earthGroup, 360},
                               {&S::marsGroup, 191},     {&S::jupiterGroup, 66.1f}, {&S::saturnGroup, 30},
                               {&S::uranusGroup, 4.2f},  {&S::neptuneGroup, 2.1f}};
    startScene();
    setSlider(1);
    float turned[std::size(cases)] = {};
    const Vec3 earthStart = of(controller->earthGroup).position();
    for (int step = 0; step < 50; ++step) {
        float before[std::size(cases)];
        // Headings are measured from the Sun body, the point the groups circle, and read again
        // after the step from wherever the Sun then is.
        for (size_t i = 0; i < std::size(cases); ++i)
            before[i] = heading(of(controller->*cases[i].group).position() - of(controller->sun).position());
        frames(1);
        for (size_t i = 0; i < std::size(cases); ++i)
            turned[i] += turnBetween(
                before[i], heading(of(controller->*cases[i].group).position() - of(controller->sun).position()));
    }
    // One second: the Earth once round, counter-clockwise seen from above; Mercury just over four times.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_NEAR(turned[i], cases[i].degreesPerSecond, 0.05f + cases[i].degreesPerSecond * 1e-4f)
            << (controller->*cases[i].group)->name;
    // 360 degrees in 50 steps is one full round, so the Earth group must be back where it started;
    // drift in its distance from the Sun would show here though the summed angle misses it.
    EXPECT_NEAR(glm::distance(of(controller->earthGroup).position(), earthStart), 0, 1e-5f);
    EXPECT_TRUE(engine->log.errors().empty());
}

// The expected turn of one step is sign * speed * slider * 0.02 about the given axis of the object
// itself. The speed is a member pointer, so the value is the one the scene file gave the
// controller.
struct SpinCase {
    Ref<GameObject> S::*transform;
    Vec3 axis;
    float sign;
    float S::*speed;
};

TEST_F(MotionTest, BodiesRingsAndChildGroupsTurnAboutTheirOwnAxisInTheirOwnSense) {
    // The Sun and Venus turn the other way from the other bodies; rings turn
    // about Z; Venus, Saturn, Uranus and Neptune undo their group's orbit
    // turn, the Earth, Mars and Jupiter add to it.
    const SpinCase cases[] = {
        {&S::sun, axis::up, +1, &S::sunRotation},
        {&S::mercury, axis::up, -1, &S::mercuryRotation},
        {&S::venus, axis::up, +1, &S::venusRotation},
        {&S::earth, axis::up, -1, &S::earthRotation},
        {&S::earthClouds, axis::up, -1, &S::earthCloudsRotation},
        {&S::mars, axis::up, -1, &S::marsRotation},
        {&S::jupiter, axis::up, -1, &S::jupiterRotation},
        {&S::saturn, axis::up, -1, &S::saturnRotation},
        {&S::saturnRings, axis::forward, +1, &S::saturnRingsRotation},
        {&S::saturnInvisibleRings, axis::forward, +1, &S::saturnInvisibleRingsRotation},
        {&S::uranus, axis::up, -1, &S::uranusRotation},
        {&S::uranusRingsMiranda, axis::forward, +1, &S::uranusMirandaRingsRotation},
        {&S::uranusRingsAriel, axis::forward, +1, &S::uranusArielRingsRotation},
        {&S::uranusRingsUmbriel, axis::forward, +1, &S::uranusUmbrielRingsRotation},
        {&S::uranusRingsTitania, axis::forward, +1, &S::uranusTitaniaRingsRotation},
        {&S::uranusRingsOberon, axis::forward, +1, &S::uranusOberonRingsRotation},
        {&S::neptune, axis::up, -1, &S::neptuneRotation},
        {&S::venusChildGroup, axis::up, +1, &S::venusRotationAroundSun},
        {&S::earthChildGroup, axis::up, -1, &S::earthRotationAroundSun},
        {&S::marsChildGroup, axis::up, -1, &S::marsRotationAroundSun},
        {&S::jupiterChildGroup, axis::up, -1, &S::jupiterRotationAroundSun},
        {&S::saturnChildGroup, axis::up, +1, &S::saturnRotationAroundSun},
        {&S::uranusChildGroup, axis::up, +1, &S::uranusRotationAroundSun},
        {&S::neptuneChildGroup, axis::up, +1, &S::neptuneRotationAroundSun},
    };
    startScene();
    setSlider(1);
    std::vector<Quat> before;
    // Local rotations are compared, which leaves out whatever the parents do in the same step: a
    // ring or body is judged by its own turn alone.
    for (const SpinCase& c : cases) before.push_back(of(controller->*c.transform).localRotation);
    frames(1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const SpinCase& c = cases[i];
        // For the Earth child group this is 360 * 1 * 0.02 = 7.2, and its sign of -1 makes the
        // expected turn -7.2 degrees about up.
        const float a = controller->*c.speed * 1.0f * 0.02f;
        // With a speed of 0 the rotation check would pass without any motion, in either sense.
        ASSERT_NE(a, 0) << "the scene gives " << (controller->*c.transform)->name << " no speed";
        // Multiplying on the right applies the turn in the object's own axes; on the left it would
        // turn about the parent's axes, which differs for a tilted body.
        EXPECT_TRUE(sameRotation(of(controller->*c.transform).localRotation, before[i] * angleAxis(c.sign * a, c.axis)))
            << (controller->*c.transform)->name;
    }
}

// An orbiting group turns as it goes round, and its child group turns by the same amount with or
// against it. Against it the world heading stays, factor 0; with it the turns add up, factor 2.
// The Earth child group thus gains 2 * 360 * 0.02 = 14.4 degrees in a step.
TEST_F(MotionTest, LevelChildGroupsKeepTheirWorldHeadingOrTurnAtTwiceTheOrbitRate) {
    struct Case {
        Ref<GameObject> S::*childGroup;
        float S::*orbitSpeed;
        float rateFactor;
    };
    const Case cases[] = {{&S::venusChildGroup, &S::venusRotationAroundSun, 0},
                          {&S::earthChildGroup, &S::earthRotationAroundSun, 2},
                          {&S::marsChildGroup, &S::marsRotationAroundSun, 2},
                          {&S::jupiterChildGroup, &S::jupiterRotationAroundSun, 2},
                          {&S::saturnChildGroup, &S::saturnRotationAroundSun, 0},
                          {&S::uranusChildGroup, &S::uranusRotationAroundSun, 0},
                          {&S::neptuneChildGroup, &S::neptuneRotationAroundSun, 0}};
    startScene();
    setSlider(1);
    for (const Case& c : cases) {
        Transform& child = of(controller->*c.childGroup);
        // Read anew for each case, since every pass of the loop steps the whole scene and the
        // groups checked later have already turned in the earlier passes.
        const float before = heading(child.rotation() * axis::right);
        frames(1);
        EXPECT_NEAR(turnBetween(before, heading(child.rotation() * axis::right)),
                    c.rateFactor * controller->*c.orbitSpeed * 0.02f, 1e-3f)
            << child.gameObject().name;
    }
}

// A moon circling a point keeps its distance to that point and changes it to any other. Each row
// names the real pivot and the rival one, so exchanging group and body in the controller fails the
// test.
TEST_F(MotionTest, MoonsOrbitTheirPlanetsGroupOrItsBodyAsEachPlanetHasIt) {
    struct Case {
        Ref<GameObject> S::*moon;
        Ref<GameObject> S::*pivot;
        Ref<GameObject> S::*otherPoint;
    };
    const Case cases[] = {
        {&S::earthMoon, &S::earthGroup, &S::earth},         {&S::marsPhobos, &S::marsGroup, &S::mars},
        {&S::marsDeimos, &S::marsGroup, &S::mars},          {&S::jupiterEuropa, &S::jupiter, &S::jupiterGroup},
        {&S::jupiterCallisto, &S::jupiter, &S::jupiterGroup}, {&S::jupiterGanymede, &S::jupiter, &S::jupiterGroup},
        {&S::jupiterIo, &S::jupiter, &S::jupiterGroup},     {&S::saturnEncedalus, &S::saturn, &S::saturnGroup},
        {&S::saturnTitan, &S::saturn, &S::saturnGroup},     {&S::neptuneTriton, &S::neptuneGroup, &S::neptune},
    };
    startScene();
    setSlider(1);
    // Planets stand still (nothing is focused, so the overview speeds are not
    // written again) and each body sits away from its group's centre, so the
    // two possible pivots differ.
    for (float S::*speed : {&S::mercuryRotationAroundSun, &S::venusRotationAroundSun, &S::earthRotationAroundSun,
                            &S::marsRotationAroundSun, &S::jupiterRotationAroundSun, &S::saturnRotationAroundSun,
                            &S::uranusRotationAroundSun, &S::neptuneRotationAroundSun})
        controller->*speed = 0;
    // Uranus is left out because its moons have no row above; its rings carry them, as the next
    // test shows.
    for (Ref<GameObject> S::*body : {&S::earth, &S::mars, &S::jupiter, &S::saturn, &S::neptune})
        of(controller->*body).localPosition = {0.3f, 0, 0};

    auto distances = [&](const Case& c) {
        Vec3 moon = of(controller->*c.moon).position();
        return std::pair{glm::distance(moon, of(controller->*c.pivot).position()),
                         glm::distance(moon, of(controller->*c.otherPoint).position())};
    };
    std::vector<std::pair<float, float>> before;
    std::vector<Vec3> startPositions;
    for (const Case& c : cases) {
        before.push_back(distances(c));
        startPositions.push_back(of(controller->*c.moon).position());
    }
    frames(10);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE((controller->*c.moon)->name);
        auto [toPivot, toOther] = distances(c);
        // A moon that stood still would also keep its distance to the pivot, so it first has to be
        // shown to move.
        EXPECT_GT(glm::distance(of(controller->*c.moon).position(), startPositions[i]), 1e-4f);
        EXPECT_NEAR(toPivot, before[i].first, 1e-5f);
        EXPECT_GT(std::abs(toOther - before[i].second), 1e-4f);
    }
}

// The local position and rotation must stay exactly as they were, while the world position changes
// through the parents. Adding a move for one of these moons would count the motion twice.
TEST_F(MotionTest, UranusMoonsHaveNoMovesOfTheirOwnTheirRingTransformsCarryThem) {
    startScene();
    setSlider(1);
    const Ref<GameObject> S::*moons[] = {&S::uranusMiranda, &S::uranusTitania, &S::uranusUmbriel, &S::uranusAriel,
                                         &S::uranusOberon};
    std::vector<Vec3> localPositions, worldPositions;
    std::vector<Quat> localRotations;
    for (auto moon : moons) {
        localPositions.push_back(of(controller->*moon).localPosition);
        localRotations.push_back(of(controller->*moon).localRotation);
        worldPositions.push_back(of(controller->*moon).position());
    }
    frames(5);
    for (size_t i = 0; i < std::size(moons); ++i) {
        Transform& moon = of(controller->*moons[i]);
        EXPECT_EQ(moon.localPosition, localPositions[i]) << moon.gameObject().name;
        EXPECT_EQ(moon.localRotation, localRotations[i]) << moon.gameObject().name;
        EXPECT_GT(glm::distance(moon.position(), worldPositions[i]), 1e-5f) << moon.gameObject().name;
    }
}

// The slider has the last word: a speed passed to solarSystemGeneralSpeedController takes effect
// at once, but the next step replaces it with the slider's value, so the 0.8 set here is gone
// after one frame.
TEST_F(MotionTest, TheSliderSetsTheGeneralSpeedAtEveryStep) {
    startScene();
    EXPECT_FLOAT_EQ(controller->generalSpeed(), 0.1f);  // the scene's slider
    controller->solarSystemGeneralSpeedController(0.8f);
    EXPECT_FLOAT_EQ(controller->generalSpeed(), 0.8f);
    setSlider(0.25f);
    const Quat earthSpin = of(controller->earth).localRotation;
    frames(1);
    EXPECT_FLOAT_EQ(controller->generalSpeed(), 0.25f);
    // The quarter speed must already apply in the step that reads the slider: the turn is
    // earthRotation * 0.25 * 0.02, or 0.005 of the spin speed.
    EXPECT_TRUE(sameRotation(of(controller->earth).localRotation,
                             earthSpin * angleAxis(-controller->earthRotation * 0.25f * 0.02f, axis::up)));
}

// The slider scales orbits and spins but not the glide, so a picked planet reaches the centre even
// while the model is paused.
TEST_F(MotionTest, AtSliderZeroNothingTurnsButAFocusedGroupStillGlides) {
    startScene();
    press("jupiter");
    setSlider(0);
    std::vector<std::pair<Transform*, Quat>> rotations;
    // The focused group itself is left out and everything else below the main group is recorded.
    // Local rotations are used, so objects under the gliding group are not affected by its move.
    engine->world.forEachObject([&](GameObject& object) {
        if (object.transform.isChildOf(of(controller->mainGroup)) && &object != controller->jupiterGroup.get())
            rotations.push_back({&object.transform, object.transform.localRotation});
    });
    // The glide carries planet and moon together, so this offset must stay the same although both
    // positions change.
    const Vec3 moonFromPlanet = of(controller->jupiterIo).position() - of(controller->jupiter).position();
    const float distanceBefore = glm::distance(of(controller->jupiterGroup).position(), centre());
    frames(5);
    for (auto [transform, rotation] : rotations)
        EXPECT_TRUE(sameRotation(transform->localRotation, rotation, 1e-7f)) << transform->gameObject().path();
    const Vec3 moonFromPlanetAfter = of(controller->jupiterIo).position() - of(controller->jupiter).position();
    EXPECT_NEAR(glm::distance(moonFromPlanetAfter, moonFromPlanet), 0, 1e-6f);
    // Five steps, 0.1 s, must close more than a tenth of the distance, which separates a real
    // glide from rounding.
    EXPECT_LT(glm::distance(of(controller->jupiterGroup).position(), centre()), distanceBefore * 0.9f);
}

// Focusing stops only the orbit about the Sun and the child group's turn, which share one speed
// field. Spin and moon orbits have speeds of their own and go on.
TEST_F(MotionTest, AFocusedPlanetStandsStillWhileItsMoonsOrbitAndItsBodySpins) {
    startScene();
    setSlider(1);
    press("mars");
    // 300 steps are 6 s. The references below must be read after the smoothing time has reached 0,
    // since the group's remaining glide would otherwise be taken for motion of the planet and its
    // moon.
    frames(300);  // the glide has ended
    ASSERT_EQ(controller->smoothTime, 0);
    Transform& group = of(controller->marsGroup);
    const Vec3 groupAt = group.position();
    const Quat childAt = of(controller->marsChildGroup).rotation();
    const Quat bodyAt = of(controller->mars).localRotation;
    const Vec3 phobosAt = of(controller->marsPhobos).position();
    const float phobosDistance = glm::distance(phobosAt, groupAt);
    frames(7);
    EXPECT_NEAR(glm::distance(group.position(), centre()), 0, 1e-6f);
    // Exact equality, unlike the check against the centre above: once the glide is over, repeated
    // steps may not shift the group even by a rounding error.
    EXPECT_EQ(group.position(), groupAt);
    EXPECT_TRUE(sameRotation(of(controller->marsChildGroup).rotation(), childAt, 1e-7f));
    EXPECT_FALSE(sameRotation(of(controller->mars).localRotation, bodyAt));
    EXPECT_GT(glm::distance(of(controller->marsPhobos).position(), phobosAt), 1e-3f);
    EXPECT_NEAR(glm::distance(of(controller->marsPhobos).position(), groupAt), phobosDistance, 1e-5f);
    EXPECT_EQ(controller->marsRotationAroundSun, 0);
}

}  // namespace
}  // namespace bookar::test_support
