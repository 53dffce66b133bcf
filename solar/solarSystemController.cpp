/*
 * Runs the solar system model: it spins and orbits the bodies, and brings the picked planet or the
 * Sun to the centre. Constant tables of member pointers describe the moves, textures, layers and
 * nine views, and a few generic methods walk them for whichever row or view applies. Picking an
 * object stores its name and activates its view, which regroups the hierarchy, changes layers and
 * lights and restarts the glide. Each fixed step then reads the slider, moves every body and
 * glides the view named by the stored name. All views share one smoothing time and one glide
 * velocity, so activation has to come before the glide steps.
 */
#include "solar/solarSystemController.h"

#include "platform/base/rotation.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"

#include <array>
#include <span>

#include "platform/render/renderer.h"
#include "solar/smoothing.h"

namespace bookar {

using S = solarSystemController;

namespace {

using ObjectField = Ref<GameObject> S::*;
using SpeedField = float S::*;

// The motion step, in its order: each pivot is read when its move runs, after
// the moves above it.
enum class Move { SpinY, SpinZ, Orbit };

struct MoveStep {
    ObjectField transform;
    Move move;
    float sign;  // the sense of the turn by the speed times g times the step
    SpeedField speed;
    // Left null by the spin rows, which never read it; a row with Move::Orbit must name one.
    ObjectField pivot = nullptr;
};

// Every child group uses the same speed field as its planet's orbit, so stopping the orbit stops
// both. For Venus, Saturn, Uranus and Neptune the signs are opposite, and the child turns back by
// the angle its group has just turned; for Earth, Mars and Jupiter the signs agree and the turns
// add up. The moons of Uranus have no rows of their own.
constexpr MoveStep moves[] = {
    {&S::sun, Move::SpinY, +1, &S::sunRotation},
    {&S::mercury, Move::SpinY, -1, &S::mercuryRotation},
    {&S::mercuryGroup, Move::Orbit, -1, &S::mercuryRotationAroundSun, &S::sun},
    {&S::venus, Move::SpinY, +1, &S::venusRotation},
    {&S::venusGroup, Move::Orbit, -1, &S::venusRotationAroundSun, &S::sun},
    {&S::venusChildGroup, Move::SpinY, +1, &S::venusRotationAroundSun},
    {&S::earth, Move::SpinY, -1, &S::earthRotation},
    {&S::earthGroup, Move::Orbit, -1, &S::earthRotationAroundSun, &S::sun},
    {&S::earthChildGroup, Move::SpinY, -1, &S::earthRotationAroundSun},
    {&S::earthClouds, Move::SpinY, -1, &S::earthCloudsRotation},
    {&S::earthMoon, Move::SpinY, -1, &S::earthMoonRotation},
    {&S::earthMoon, Move::Orbit, -1, &S::earthMoonRotationAroundEarth, &S::earthGroup},
    {&S::mars, Move::SpinY, -1, &S::marsRotation},
    {&S::marsGroup, Move::Orbit, -1, &S::marsRotationAroundSun, &S::sun},
    {&S::marsChildGroup, Move::SpinY, -1, &S::marsRotationAroundSun},
    {&S::marsPhobos, Move::SpinY, -1, &S::marsPhobosRotation},
    {&S::marsPhobos, Move::Orbit, -1, &S::marsPhobosRotationAroundMars, &S::marsGroup},
    {&S::marsDeimos, Move::SpinY, -1, &S::marsDeimosRotation},
    {&S::marsDeimos, Move::Orbit, -1, &S::marsDeimosRotationAroundMars, &S::marsGroup},
    {&S::jupiter, Move::SpinY, -1, &S::jupiterRotation},
    {&S::jupiterGroup, Move::Orbit, -1, &S::jupiterRotationAroundSun, &S::sun},
    {&S::jupiterChildGroup, Move::SpinY, -1, &S::jupiterRotationAroundSun},
    {&S::jupiterEuropa, Move::SpinY, -1, &S::jupiterEuropaRotation},
    {&S::jupiterEuropa, Move::Orbit, -1, &S::jupiterEuropaRotationAroundJupiter, &S::jupiter},
    {&S::jupiterCallisto, Move::SpinY, -1, &S::jupiterCallistoRotation},
    {&S::jupiterCallisto, Move::Orbit, -1, &S::jupiterCallistoRotationAroundJupiter, &S::jupiter},
    {&S::jupiterGanymede, Move::SpinY, -1, &S::jupiterGanymedeRotation},
    {&S::jupiterGanymede, Move::Orbit, -1, &S::jupiterGanymedeRotationAroundJupiter, &S::jupiter},
    {&S::jupiterIo, Move::SpinY, -1, &S::jupiterIoRotation},
    {&S::jupiterIo, Move::Orbit, -1, &S::jupiterIoRotationAroundJupiter, &S::jupiter},
    {&S::saturn, Move::SpinY, -1, &S::saturnRotation},
    {&S::saturnRings, Move::SpinZ, +1, &S::saturnRingsRotation},
    {&S::saturnInvisibleRings, Move::SpinZ, +1, &S::saturnInvisibleRingsRotation},
    {&S::saturnGroup, Move::Orbit, -1, &S::saturnRotationAroundSun, &S::sun},
    {&S::saturnChildGroup, Move::SpinY, +1, &S::saturnRotationAroundSun},
    {&S::saturnEncedalus, Move::SpinY, -1, &S::saturnEncedalusRotation},
    {&S::saturnEncedalus, Move::Orbit, -1, &S::saturnEncedalusRotationAroundSaturn, &S::saturn},
    {&S::saturnTitan, Move::SpinY, -1, &S::saturnTitanRotation},
    {&S::saturnTitan, Move::Orbit, -1, &S::saturnTitanRotationAroundSaturn, &S::saturn},
    {&S::uranus, Move::SpinY, -1, &S::uranusRotation},
    {&S::uranusRingsMiranda, Move::SpinZ, +1, &S::uranusMirandaRingsRotation},
    {&S::uranusRingsAriel, Move::SpinZ, +1, &S::uranusArielRingsRotation},
    {&S::uranusRingsUmbriel, Move::SpinZ, +1, &S::uranusUmbrielRingsRotation},
    {&S::uranusRingsTitania, Move::SpinZ, +1, &S::uranusTitaniaRingsRotation},
    {&S::uranusRingsOberon, Move::SpinZ, +1, &S::uranusOberonRingsRotation},
    {&S::uranusGroup, Move::Orbit, -1, &S::uranusRotationAroundSun, &S::sun},
    {&S::uranusChildGroup, Move::SpinY, +1, &S::uranusRotationAroundSun},
    {&S::neptune, Move::SpinY, -1, &S::neptuneRotation},
    {&S::neptuneGroup, Move::Orbit, -1, &S::neptuneRotationAroundSun, &S::sun},
    {&S::neptuneChildGroup, Move::SpinY, +1, &S::neptuneRotationAroundSun},
    {&S::neptuneTriton, Move::SpinY, -1, &S::neptuneTritonRotation},
    {&S::neptuneTriton, Move::Orbit, -1, &S::neptuneTritonRotationAroundNeptune, &S::neptuneGroup},
};
// Stops the build when a row is dropped or added by accident; a deliberate change must adjust the
// number. It does not notice a changed order.
static_assert(std::size(moves) == 52);

// The textures set at start-up, in order; a row with a material first gives
// the body that material.
struct TextureRow {
    ObjectField body;
    TexturePtr S::*texture;
    // Null leaves the material the renderer already has. Only the cloud row sets one.
    MaterialPtr S::*material = nullptr;
};

// The Sun has no row because onStart finds its sphere by name and treats it apart. A body listed
// here without a renderer makes start-up throw.
constexpr TextureRow textureRows[] = {
    {&S::mercury, &S::mercuryTexture},
    {&S::venus, &S::venusTexture},
    {&S::earth, &S::earthTexture},
    {&S::earthClouds, &S::earthCloudsTexture, &S::earthCloudsMaterial},
    {&S::earthMoon, &S::earthMoonTexture},
    {&S::mars, &S::marsTexture},
    {&S::jupiter, &S::jupiterTexture},
    {&S::jupiterRings, &S::jupiterRingsTexture},
    {&S::jupiterCallisto, &S::jupiterCallistoTexture},
    {&S::jupiterGanymede, &S::jupiterGanymedeTexture},
    {&S::jupiterEuropa, &S::jupiterEuropaTexture},
    {&S::jupiterIo, &S::jupiterIoTexture},
    {&S::saturn, &S::saturnTexture},
    {&S::saturnRings, &S::saturnRingsTexture},
    {&S::saturnEncedalus, &S::saturnEncedalusTexture},
    {&S::saturnTitan, &S::saturnTitanTexture},
    {&S::uranus, &S::uranusTexture},
    {&S::uranusRingsMiranda, &S::uranusRingsTexture},
    {&S::uranusMiranda, &S::uranusMirandaTexture},
    {&S::uranusTitania, &S::uranusTitaniaTexture},
    {&S::uranusUmbriel, &S::uranusUmbrielTexture},
    {&S::uranusAriel, &S::uranusArielTexture},
    {&S::uranusOberon, &S::uranusOberonTexture},
    {&S::neptune, &S::neptuneTexture},
    {&S::neptuneTriton, &S::neptuneTritonTexture},
};

// The orbit speeds of the Sun view, in degrees per second.
struct OrbitSpeed {
    SpeedField field;
    float value;
};

// Written over the orbit fields by the Sun view's centring, so other values in those fields do not
// survive it. At a general speed of 1 and a step of 0.02 s, Earth's 360 gives 7.2 degrees a step,
// or one orbit in 50 steps, and Mercury's 1472 gives 29.44 degrees.
constexpr OrbitSpeed overviewOrbitSpeeds[] = {
    {&S::mercuryRotationAroundSun, 1472}, {&S::venusRotationAroundSun, 587},  {&S::earthRotationAroundSun, 360},
    {&S::marsRotationAroundSun, 191},     {&S::jupiterRotationAroundSun, 66.1f}, {&S::saturnRotationAroundSun, 30},
    {&S::uranusRotationAroundSun, 4.2f},  {&S::neptuneRotationAroundSun, 2.1f},
};

// Runs parallel to the two intensity arrays below: entry i of each belongs to light i here. A
// further light needs a place in all three.
constexpr Ref<Light> S::*lightFields[] = {&S::lightOne, &S::lightTwo, &S::lightThree, &S::lightFour, &S::lightFive};
constexpr std::array<float, 5> sunLights{0.12f, 0.12f, 0.12f, 0.41f, 2.05f};
// The fifth light, the strongest in the Sun view at 2.05, goes dark while a planet is focused.
constexpr std::array<float, 5> planetLights{0.15f, 0.15f, 0.15f, 0.9f, 0.0f};

// What each grouping hangs under the focused group, in order.
constexpr ObjectField sunOrder[] = {&S::earthGroup,   &S::mercuryGroup, &S::venusGroup,
                                    &S::marsGroup,    &S::jupiterGroup, &S::saturnGroup,
                                    &S::uranusGroup,  &S::neptuneGroup, &S::rings};
// Names all nine groups, the focused planet's own included, so that one list serves eight views;
// group() skips or replaces that one entry. The Sun's list leaves out sunGroup and needs no such
// exception.
constexpr ObjectField planetOrder[] = {&S::sunGroup,    &S::earthGroup,   &S::mercuryGroup, &S::venusGroup,
                                       &S::marsGroup,   &S::jupiterGroup, &S::saturnGroup,  &S::uranusGroup,
                                       &S::neptuneGroup, &S::rings};

// The layer of each object per view, applied row by row: a later row
// overrides an earlier one inside its own object. Layer 20 is hidden: the
// camera does not draw it. Columns: Sun, Mercury, Venus, Earth, Mars,
// Jupiter, Saturn, Uranus, Neptune.

struct LayerRow {
    ObjectField object;
    // int8_t is wide enough for the layer numbers used here, which run from 8 to 20.
    std::array<int8_t, 9> layers;
};

// An object keeps its layer if it has no row and does not hang below one that has. In the Earth
// view, column 3, `earth` and `earthMoon` get layer 10 and every other row gives 20. A new body
// needs a value for all nine columns, since a value left out would become layer 0.
constexpr LayerRow layerRows[] = {
    {&S::sun, {8, 20, 20, 20, 20, 20, 20, 20, 20}},
    {&S::earth, {10, 20, 20, 10, 20, 20, 20, 20, 20}},
    {&S::earthMoon, {20, 20, 20, 10, 20, 20, 20, 20, 20}},
    {&S::mercury, {9, 9, 20, 20, 20, 20, 20, 20, 20}},
    {&S::venus, {17, 20, 17, 20, 20, 20, 20, 20, 20}},
    {&S::mars, {13, 20, 20, 20, 13, 20, 20, 20, 20}},
    {&S::marsPhobos, {20, 20, 20, 20, 13, 20, 20, 20, 20}},
    {&S::marsDeimos, {20, 20, 20, 20, 13, 20, 20, 20, 20}},
    {&S::jupiter, {12, 20, 20, 20, 20, 12, 20, 20, 20}},
    {&S::jupiterRings, {12, 20, 20, 20, 20, 12, 20, 20, 20}},
    {&S::jupiterCallisto, {20, 20, 20, 20, 20, 12, 20, 20, 20}},
    {&S::jupiterEuropa, {20, 20, 20, 20, 20, 12, 20, 20, 20}},
    {&S::jupiterGanymede, {20, 20, 20, 20, 20, 12, 20, 20, 20}},
    {&S::jupiterIo, {20, 20, 20, 20, 20, 12, 20, 20, 20}},
    {&S::saturn, {15, 20, 20, 20, 20, 20, 15, 20, 20}},
    {&S::saturnRings, {15, 20, 20, 20, 20, 20, 15, 20, 20}},
    {&S::saturnInvisibleRings, {20, 20, 20, 20, 20, 20, 20, 20, 20}},
    {&S::saturnEncedalus, {20, 20, 20, 20, 20, 20, 15, 20, 20}},
    {&S::saturnTitan, {20, 20, 20, 20, 20, 20, 15, 20, 20}},
    {&S::uranus, {16, 20, 20, 20, 20, 20, 20, 16, 20}},
    {&S::uranusRingsMiranda, {16, 20, 20, 20, 20, 20, 20, 16, 20}},
    {&S::uranusRingsAriel, {16, 20, 20, 20, 20, 20, 20, 16, 20}},
    {&S::uranusRingsUmbriel, {16, 20, 20, 20, 20, 20, 20, 16, 20}},
    {&S::uranusRingsTitania, {16, 20, 20, 20, 20, 20, 20, 16, 20}},
    {&S::uranusRingsOberon, {16, 20, 20, 20, 20, 20, 20, 16, 20}},
    {&S::uranusAriel, {20, 20, 20, 20, 20, 20, 20, 16, 20}},
    {&S::uranusMiranda, {20, 20, 20, 20, 20, 20, 20, 16, 20}},
    {&S::uranusOberon, {20, 20, 20, 20, 20, 20, 20, 16, 20}},
    {&S::uranusTitania, {20, 20, 20, 20, 20, 20, 20, 16, 20}},
    {&S::uranusUmbriel, {20, 20, 20, 20, 20, 20, 20, 16, 20}},
    {&S::neptune, {14, 20, 20, 20, 20, 20, 20, 20, 14}},
    {&S::neptuneTriton, {20, 20, 20, 20, 20, 20, 20, 20, 14}},
    {&S::rings, {14, 20, 20, 20, 20, 20, 20, 20, 20}},
};
static_assert(std::size(layerRows) == 33);

Transform& transformOf(const Ref<GameObject>& object) { return object->transform; }

// Throws rather than returning null, so callers can use the result without a check.
Renderer& rendererOf(const GameObject& object) {
    Renderer* renderer = object.getComponent<Renderer>();
    if (!renderer) throwMissingReference("renderer");
    return *renderer;
}

}  // namespace

// One view: the Sun view or a focused planet.
struct solarSystemController::View {
    const char* name;  // the picked object's name that selects it
    // Serves both as the parent the other groups are hung under and as the object that glides to
    // the centre.
    ObjectField group;
    SpeedField orbitSpeed;  // stopped while focused; the Sun view restores them all instead
    // A span does not own its entries; it has to refer to an array that lives as long as the view,
    // as the two constant orders do.
    std::span<const ObjectField> groupingOrder;
    ObjectField inPlaceOfOwnGroup;  // hung where the order names the focused group; else left out
    float groupScale;
    float centreHeight;
    float decay;  // how fast the glide's smoothing time shrinks
    // Held by reference, so it must be bound to one of the constant arrays and never to a
    // temporary.
    const std::array<float, 5>& lights;
    // Not the same as the place in `views`: the Sun comes first among the layer columns but last
    // among the views. Earth is views[2] with column 3, and the Sun is views[8] with column 0.
    int layerColumn;
};

// The order must match ViewIndex below, since the named methods index this array by it. Names are
// matched exactly and in lower case. Earth is the one view that puts something in place of its own
// group, and the Sun the one without an orbit speed to stop. Uranus is centred higher than the
// rest, at 0.089 instead of 0.055.
const solarSystemController::View solarSystemController::views[9] = {
    {"mercury", &S::mercuryGroup, &S::mercuryRotationAroundSun, planetOrder, nullptr, 50, 0.055f, 7, planetLights, 1},
    {"venus", &S::venusGroup, &S::venusRotationAroundSun, planetOrder, nullptr, 27, 0.055f, 7, planetLights, 2},
    {"earth", &S::earthGroup, &S::earthRotationAroundSun, planetOrder, &S::earth, 27, 0.055f, 7, planetLights, 3},
    {"mars", &S::marsGroup, &S::marsRotationAroundSun, planetOrder, nullptr, 42, 0.055f, 7, planetLights, 4},
    {"jupiter", &S::jupiterGroup, &S::jupiterRotationAroundSun, planetOrder, nullptr, 14, 0.055f, 6, planetLights, 5},
    {"saturn", &S::saturnGroup, &S::saturnRotationAroundSun, planetOrder, nullptr, 12, 0.055f, 6, planetLights, 6},
    {"uranus", &S::uranusGroup, &S::uranusRotationAroundSun, planetOrder, nullptr, 22, 0.089f, 3, planetLights, 7},
    {"neptune", &S::neptuneGroup, &S::neptuneRotationAroundSun, planetOrder, nullptr, 25, 0.055f, 3, planetLights, 8},
    {"sun", &S::sunGroup, nullptr, sunOrder, nullptr, 0.11f, 0.055f, 3, sunLights, 0},
};

namespace {
// Places in `views`.
enum ViewIndex { Mercury, Venus, Earth, Mars, Jupiter, Saturn, Uranus, Neptune, Sun };
}  // namespace

void solarSystemController::describe(TypeBuilder<solarSystemController>& type) {
    // Three methods are registered as handlers under the names given here, and the remaining
    // entries pair a name with a public member. The strings are independent of the members, so
    // renaming a member does not rename its entry. The running state, such as the stored planet
    // name and the glide velocity, is not registered.
    type.name("solarSystemController")
        .handler("activatePlanet", &S::activatePlanet)
        .handler("solarSystemGeneralSpeedController", &S::solarSystemGeneralSpeedController)
        .handler("resetSmoothTime", &S::resetSmoothTime)
        .field("smoothTime", &S::smoothTime)
        .field("slider", &S::slider)
        .field("mainGroup", &S::mainGroup)
        .field("centerOfTheSystem", &S::centerOfTheSystem)
        .field("container", &S::container)
        .field("rings", &S::rings)
        .field("lightOne", &S::lightOne)
        .field("lightTwo", &S::lightTwo)
        .field("lightThree", &S::lightThree)
        .field("lightFour", &S::lightFour)
        .field("lightFive", &S::lightFive)
        .field("sunMaterial", &S::sunMaterial)
        .field("earthCloudsMaterial", &S::earthCloudsMaterial)
        .field("sunGroup", &S::sunGroup)
        .field("sun", &S::sun)
        .field("sunRotation", &S::sunRotation)
        .field("sunTexture", &S::sunTexture)
        .field("mercuryGroup", &S::mercuryGroup)
        .field("mercury", &S::mercury)
        .field("mercuryRotation", &S::mercuryRotation)
        .field("mercuryRotationAroundSun", &S::mercuryRotationAroundSun)
        .field("mercuryTexture", &S::mercuryTexture)
        .field("venusGroup", &S::venusGroup)
        .field("venusChildGroup", &S::venusChildGroup)
        .field("venus", &S::venus)
        .field("venusRotation", &S::venusRotation)
        .field("venusRotationAroundSun", &S::venusRotationAroundSun)
        .field("venusTexture", &S::venusTexture)
        .field("earthGroup", &S::earthGroup)
        .field("earthChildGroup", &S::earthChildGroup)
        .field("earth", &S::earth)
        .field("earthClouds", &S::earthClouds)
        .field("earthMoon", &S::earthMoon)
        .field("earthRotation", &S::earthRotation)
        .field("earthRotationAroundSun", &S::earthRotationAroundSun)
        .field("earthCloudsRotation", &S::earthCloudsRotation)
        .field("earthMoonRotation", &S::earthMoonRotation)
        .field("earthMoonRotationAroundEarth", &S::earthMoonRotationAroundEarth)
        .field("earthTexture", &S::earthTexture)
        .field("earthCloudsTexture", &S::earthCloudsTexture)
        .field("earthMoonTexture", &S::earthMoonTexture)
        .field("marsGroup", &S::marsGroup)
        .field("marsChildGroup", &S::marsChildGroup)
        .field("mars", &S::mars)
        .field("marsPhobos", &S::marsPhobos)
        .field("marsDeimos", &S::marsDeimos)
        .field("marsRotation", &S::marsRotation)
        .field("marsRotationAroundSun", &S::marsRotationAroundSun)
        .field("marsPhobosRotation", &S::marsPhobosRotation)
        .field("marsPhobosRotationAroundMars", &S::marsPhobosRotationAroundMars)
        .field("marsDeimosRotation", &S::marsDeimosRotation)
        .field("marsDeimosRotationAroundMars", &S::marsDeimosRotationAroundMars)
        .field("marsTexture", &S::marsTexture)
        .field("jupiterGroup", &S::jupiterGroup)
        .field("jupiterChildGroup", &S::jupiterChildGroup)
        .field("jupiter", &S::jupiter)
        .field("jupiterRings", &S::jupiterRings)
        .field("jupiterCallisto", &S::jupiterCallisto)
        .field("jupiterGanymede", &S::jupiterGanymede)
        .field("jupiterEuropa", &S::jupiterEuropa)
        .field("jupiterIo", &S::jupiterIo)
        .field("jupiterRotation", &S::jupiterRotation)
        .field("jupiterRotationAroundSun", &S::jupiterRotationAroundSun)
        .field("jupiterCallistoRotation", &S::jupiterCallistoRotation)
        .field("jupiterCallistoRotationAroundJupiter", &S::jupiterCallistoRotationAroundJupiter)
        .field("jupiterGanymedeRotation", &S::jupiterGanymedeRotation)
        .field("jupiterGanymedeRotationAroundJupiter", &S::jupiterGanymedeRotationAroundJupiter)
        .field("jupiterEuropaRotation", &S::jupiterEuropaRotation)
        .field("jupiterEuropaRotationAroundJupiter", &S::jupiterEuropaRotationAroundJupiter)
        .field("jupiterIoRotation", &S::jupiterIoRotation)
        .field("jupiterIoRotationAroundJupiter", &S::jupiterIoRotationAroundJupiter)
        .field("jupiterTexture", &S::jupiterTexture)
        .field("jupiterRingsTexture", &S::jupiterRingsTexture)
        .field("jupiterCallistoTexture", &S::jupiterCallistoTexture)
        .field("jupiterGanymedeTexture", &S::jupiterGanymedeTexture)
        .field("jupiterEuropaTexture", &S::jupiterEuropaTexture)
        .field("jupiterIoTexture", &S::jupiterIoTexture)
        .field("saturnGroup", &S::saturnGroup)
        .field("saturnChildGroup", &S::saturnChildGroup)
        .field("saturn", &S::saturn)
        .field("saturnRings", &S::saturnRings)
        .field("saturnInvisibleRings", &S::saturnInvisibleRings)
        .field("saturnEncedalus", &S::saturnEncedalus)
        .field("saturnTitan", &S::saturnTitan)
        .field("saturnRotation", &S::saturnRotation)
        .field("saturnRotationAroundSun", &S::saturnRotationAroundSun)
        .field("saturnRingsRotation", &S::saturnRingsRotation)
        .field("saturnInvisibleRingsRotation", &S::saturnInvisibleRingsRotation)
        .field("saturnEncedalusRotation", &S::saturnEncedalusRotation)
        .field("saturnEncedalusRotationAroundSaturn", &S::saturnEncedalusRotationAroundSaturn)
        .field("saturnTitanRotation", &S::saturnTitanRotation)
        .field("saturnTitanRotationAroundSaturn", &S::saturnTitanRotationAroundSaturn)
        .field("saturnTexture", &S::saturnTexture)
        .field("saturnRingsTexture", &S::saturnRingsTexture)
        .field("saturnEncedalusTexture", &S::saturnEncedalusTexture)
        .field("saturnTitanTexture", &S::saturnTitanTexture)
        .field("uranusGroup", &S::uranusGroup)
        .field("uranusChildGroup", &S::uranusChildGroup)
        .field("uranus", &S::uranus)
        .field("uranusRingsMiranda", &S::uranusRingsMiranda)
        .field("uranusRingsAriel", &S::uranusRingsAriel)
        .field("uranusRingsUmbriel", &S::uranusRingsUmbriel)
        .field("uranusRingsTitania", &S::uranusRingsTitania)
        .field("uranusRingsOberon", &S::uranusRingsOberon)
        .field("uranusMiranda", &S::uranusMiranda)
        .field("uranusTitania", &S::uranusTitania)
        .field("uranusUmbriel", &S::uranusUmbriel)
        .field("uranusAriel", &S::uranusAriel)
        .field("uranusOberon", &S::uranusOberon)
        .field("uranusRotation", &S::uranusRotation)
        .field("uranusRotationAroundSun", &S::uranusRotationAroundSun)
        .field("uranusMirandaRingsRotation", &S::uranusMirandaRingsRotation)
        .field("uranusArielRingsRotation", &S::uranusArielRingsRotation)
        .field("uranusUmbrielRingsRotation", &S::uranusUmbrielRingsRotation)
        .field("uranusTitaniaRingsRotation", &S::uranusTitaniaRingsRotation)
        .field("uranusOberonRingsRotation", &S::uranusOberonRingsRotation)
        .field("uranusTexture", &S::uranusTexture)
        .field("uranusRingsTexture", &S::uranusRingsTexture)
        .field("uranusMirandaTexture", &S::uranusMirandaTexture)
        .field("uranusTitaniaTexture", &S::uranusTitaniaTexture)
        .field("uranusUmbrielTexture", &S::uranusUmbrielTexture)
        .field("uranusArielTexture", &S::uranusArielTexture)
        .field("uranusOberonTexture", &S::uranusOberonTexture)
        .field("neptuneGroup", &S::neptuneGroup)
        .field("neptuneChildGroup", &S::neptuneChildGroup)
        .field("neptune", &S::neptune)
        .field("neptuneTriton", &S::neptuneTriton)
        .field("neptuneRotation", &S::neptuneRotation)
        .field("neptuneRotationAroundSun", &S::neptuneRotationAroundSun)
        .field("neptuneTritonRotation", &S::neptuneTritonRotation)
        .field("neptuneTritonRotationAroundNeptune", &S::neptuneTritonRotationAroundNeptune)
        .field("neptuneTexture", &S::neptuneTexture)
        .field("neptuneTritonTexture", &S::neptuneTritonTexture);
}

void solarSystemController::onStart() {
    GameObject* sunSphere = engine().find("SunSphere");
    // The sphere is looked up by name, so renaming it in the scene stops start-up here, before any
    // texture is set.
    if (!sunSphere) throwMissingReference("object named \"SunSphere\"");
    Renderer& sunRenderer = rendererOf(*sunSphere);
    // The shared material must be set before material() is called, because the texture belongs on
    // the renderer's own copy of it. In the other order the textured copy would be replaced.
    sunRenderer.sharedMaterial = sunMaterial;
    sunRenderer.material().mainTexture = sunTexture;
    for (const TextureRow& row : textureRows) {
        Renderer& renderer = rendererOf(*(this->*row.body));
        // The same order as for the Sun: first the material, then the texture on the renderer's
        // copy.
        if (row.material) renderer.sharedMaterial = this->*row.material;
        renderer.material().mainTexture = this->*row.texture;
    }
    // The overview, with the glide's starting point as the scene placed it.
    unParent();
    // Hangs the planets under the Sun's group and sets the layers before anything glides.
    groupSolarSystem();
    // Makes one glide step toward the centre as the scene placed it, because activation has not
    // moved the centre yet. It also fills the eight orbit speeds, so they are in place before the
    // first motion step.
    centerSun();
    // Sets the lights, moves the centre to its proper height and puts the smoothing time back to
    // 0.3 after the step above has shortened it.
    activateSun();
}

// The bodies move first and the focused group is pulled to the centre afterwards, so the glide has
// the last word on its position. A focused planet's orbit speed is zeroed in that second part and
// therefore counts from the next step on.
void solarSystemController::onFixedStep() {
    // The slider is read anew on each step and replaces whatever solarSystemGeneralSpeedController
    // stored in between.
    solarSystemGeneralSpeed_ = slider->value;
    solarSystemRotation();
    if (const View* view = viewNamed(planet_)) center(*view);
}

// Walks the move table from top to bottom. The order matters: a planet's group is moved before its
// moons, so each moon turns about the place its planet has in this same step.
void solarSystemController::solarSystemRotation() {
    const float g = solarSystemGeneralSpeed_;
    const float dt = engine().time.fixedDeltaTime;
    for (const MoveStep& step : moves) {
        Transform& moved = transformOf(this->*step.transform);
        // Degrees for this step, still without the sense of the turn: a speed of 30 at general
        // speed 0.5 and a step of 0.02 s gives 0.3. A general speed of 0 freezes every move but
        // not the glide.
        const float a = this->*step.speed * g * dt;
        switch (step.move) {
            // Spins use the body's own axes, so a tilted body turns about its tilted axis.
            case Move::SpinY: moved.rotate(axis::up, step.sign * a, Space::Self); break;
            case Move::SpinZ: moved.rotate(axis::forward, step.sign * a, Space::Self); break;
            case Move::Orbit: moved.rotateAround(transformOf(this->*step.pivot), axis::up, step.sign * a); break;
        }
    }
}

void solarSystemController::solarSystemGeneralSpeedController(float Speed) { solarSystemGeneralSpeed_ = Speed; }

// Gives the object and everything below it the same layer, depth first. A null object is passed
// over. Children are overwritten whatever layer they had, which is why a child with a layer of its
// own needs a later row in the table.
void solarSystemController::SetLayerRecursively(GameObject* obj, int32_t newLayer) {
    if (!obj) return;
    obj->layer = newLayer;
    for (Transform* child : obj->transform.children()) SetLayerRecursively(&child->gameObject(), newLayer);
}

void solarSystemController::activatePlanet(GameObject* sender) {
    if (!sender) throwMissingReference("object");
    // Stored even when no view has this name. In that case the current grouping, lights and layers
    // stay, but onFixedStep finds no view either and stops gliding until a known name is picked.
    planet_ = sender->name;
    if (const View* view = viewNamed(planet_)) activate(*view);
}

// A linear search by exact, case-sensitive comparison: "earth" finds the third view, while "Earth"
// finds none. The pointer refers to the static array and stays valid.
const solarSystemController::View* solarSystemController::viewNamed(const std::string& name) {
    for (const View& view : views)
        if (name == view.name) return &view;
    return nullptr;
}

// Does the one-off work of a change of view; the movement itself is left to center(), step by
// step. The glide velocity is not cleared, so a change in the middle of a glide starts with the
// speed of the old one.
void solarSystemController::activate(const View& view) {
    group(view);
    resetSmoothTime();
    for (size_t i = 0; i < view.lights.size(); ++i) (this->*lightFields[i])->intensity = view.lights[i];
    // Puts the container back to the same size at every change of view, whatever scale it had
    // before.
    transformOf(container).localScale = Vec3(0.6f);
    const Vec3 own = transform().position();
    // The centre is taken straight above or below this component's own position, with the height
    // set by the view, and it is fixed at activation: if this object moves later, the target stays
    // behind until the next change.
    transformOf(centerOfTheSystem).setPosition({own.x, view.centreHeight, own.z});
}

// Brings the nine groups back side by side under mainGroup. Without this, going from Earth to Mars
// would try to hang earthGroup under marsGroup while marsGroup still hung under earthGroup.
// `rings` is not touched here; group() hangs it anew right afterwards.
void solarSystemController::unParent() {
    Transform& main = transformOf(mainGroup);
    for (ObjectField group : {&S::earthGroup, &S::sunGroup, &S::mercuryGroup, &S::venusGroup, &S::marsGroup,
                              &S::jupiterGroup, &S::saturnGroup, &S::uranusGroup})
        transformOf(this->*group).setParent(&main);
    // Clears the turn that the orbit has added to this group. It runs before Neptune's group is
    // moved: when Uranus was the focused planet, Neptune's group still hangs below it and turns
    // along with this reset.
    transformOf(uranusGroup).setRotation(identityRotation());
    transformOf(neptuneGroup).setParent(&main);
}

// Builds a view's hierarchy: layers first, then all groups back to the main group, then the
// members of the view's order under the focused one. Called directly, it leaves the lights, the
// centre and the smoothing time as they are.
void solarSystemController::group(const View& view) {
    visibility(view);
    unParent();
    Transform& focused = transformOf(this->*view.group);
    for (ObjectField member : view.groupingOrder) {
        // A group cannot be its own parent, so its entry is left out or replaced. For Mars,
        // marsGroup is skipped and nine objects are hung; for Earth, `earth` is hung directly
        // under earthGroup in that place.
        if (member == view.group) {
            if (!view.inPlaceOfOwnGroup) continue;
            member = view.inPlaceOfOwnGroup;
        }
        transformOf(this->*member).setParent(&focused);
    }
    // Everything hung above scales along with the focused group: 50 for small Mercury, 12 for
    // Saturn and 0.11 for the whole system under the Sun.
    focused.localScale = Vec3(view.groupScale);
}

// Makes a single glide step and must be called once per fixed step to complete a glide. It changes
// the shared velocity and smoothing time, so calling it for two views in one step would mix their
// glides.
void solarSystemController::center(const View& view) {
    if (view.orbitSpeed) {
        // A focused planet must not go on circling the Sun, or its orbit would pull against the
        // glide. The speed stays 0 after a switch to another planet and returns only with the Sun
        // view.
        this->*view.orbitSpeed = 0;
    } else {
        for (const OrbitSpeed& speed : overviewOrbitSpeeds) this->*speed.field = speed.value;
    }
    Transform& gliding = transformOf(this->*view.group);
    // velocity_ is updated by this call and carried into the next step; the step length is the
    // fixed one, matching onFixedStep.
    gliding.setPosition(smoothDamp(gliding.position(), transformOf(centerOfTheSystem).position(), velocity_, smoothTime,
                                   engine().time.fixedDeltaTime));
    // Blends the smoothing time toward 0, so the group follows the centre ever more tightly. With
    // a smoothed delta of 0.02 and a decay of 7, t is 0.14 and 0.3 becomes about 0.284; with a
    // decay of 3, t is 0.06 and it becomes about 0.297.
    const float s = smoothStep(smoothTime, 0, engine().time.smoothDeltaTime * view.decay);
    // The blend alone would only creep toward 0, so the tail is cut off. From then on smoothDamp
    // works with its floor of 0.0001 and holds the group practically on the centre. At a delta of
    // 0.02 this takes about 146 steps for a decay of 7 and about 768 for a decay of 3.
    smoothTime = s <= 0.0001f ? 0 : s;
}

void solarSystemController::visibility(const View& view) {
    // Rows are applied in table order, so parents come before the children that override them.
    for (const LayerRow& row : layerRows) SetLayerRecursively(&*(this->*row.object), row.layers[view.layerColumn]);
}

// Starts a glide softly again. Without it a new view would inherit the shrunken time of the last
// one and jump to the centre.
void solarSystemController::resetSmoothTime() { smoothTime = 0.3f; }

// These nine switch to a fixed view but leave the stored planet name alone, so onFixedStep goes on
// gliding the view that name selects. activatePlanet does both.
void solarSystemController::activateSun() { activate(views[Sun]); }
void solarSystemController::activateMercury() { activate(views[Mercury]); }
void solarSystemController::activateVenus() { activate(views[Venus]); }
void solarSystemController::activateEarth() { activate(views[Earth]); }
void solarSystemController::activateMars() { activate(views[Mars]); }
void solarSystemController::activateJupiter() { activate(views[Jupiter]); }
void solarSystemController::activateSaturn() { activate(views[Saturn]); }
void solarSystemController::activateUranus() { activate(views[Uranus]); }
void solarSystemController::activateNeptune() { activate(views[Neptune]); }

// These nine change only hierarchy, scale and layers. The glide is not restarted, and the lights
// keep the values of the last activation.
void solarSystemController::groupSolarSystem() { group(views[Sun]); }
void solarSystemController::groupMercury() { group(views[Mercury]); }
void solarSystemController::groupVenus() { group(views[Venus]); }
void solarSystemController::groupEarth() { group(views[Earth]); }
void solarSystemController::groupMars() { group(views[Mars]); }
void solarSystemController::groupJupiter() { group(views[Jupiter]); }
void solarSystemController::groupSaturn() { group(views[Saturn]); }
void solarSystemController::groupUranus() { group(views[Uranus]); }
void solarSystemController::groupNeptune() { group(views[Neptune]); }

// Each of these makes one step, not a whole glide, and also stops the planet's orbit or, for the
// Sun, restores all eight orbits.
void solarSystemController::centerSun() { center(views[Sun]); }
void solarSystemController::centerMercury() { center(views[Mercury]); }
void solarSystemController::centerVenus() { center(views[Venus]); }
void solarSystemController::centerEarth() { center(views[Earth]); }
void solarSystemController::centerMars() { center(views[Mars]); }
void solarSystemController::centerJupiter() { center(views[Jupiter]); }
void solarSystemController::centerSaturn() { center(views[Saturn]); }
void solarSystemController::centerUranus() { center(views[Uranus]); }
void solarSystemController::centerNeptune() { center(views[Neptune]); }

// These nine change layers alone, so what is drawn can differ from the current grouping until the
// next group or activate call.
void solarSystemController::sunVisibility() { visibility(views[Sun]); }
void solarSystemController::mercuryVisibility() { visibility(views[Mercury]); }
void solarSystemController::venusVisibility() { visibility(views[Venus]); }
void solarSystemController::earthVisibility() { visibility(views[Earth]); }
void solarSystemController::marsVisibility() { visibility(views[Mars]); }
void solarSystemController::jupiterVisibility() { visibility(views[Jupiter]); }
void solarSystemController::saturnVisibility() { visibility(views[Saturn]); }
void solarSystemController::uranusVisibility() { visibility(views[Uranus]); }
void solarSystemController::neptuneVisibility() { visibility(views[Neptune]); }

}  // namespace bookar
