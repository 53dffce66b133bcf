// The physics layer against Bullet used directly, and the heap allocations
// of a steady frame of the touch controls.
//
// The step benchmarks run the same 1,000 boxes falling onto a ground, the
// same fixed number of steps each, so that both simulate the same scene:
// the engine's step (a whole frame of 0.02 s) should take at most 1.2 times
// Bullet's own. A ray cast through the engine should take at most 1.5
// times Bullet's closest-hit ray test over the same boxes, with the same cast.
#include <benchmark/benchmark.h>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/allocation_counter.h"
#include "bench/bench_engine.h"
#include "host/app_components.h"
#include "platform/core/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/services/input.h"
#include "touch/ZenuJoystickNew.h"

namespace bookar::bench {
namespace {

constexpr int side = 10;  // 10 x 10 x 10 boxes
constexpr int measuredSteps = 300;
constexpr float step = 0.02f;

Vec3 boxPlace(int i) {
    return {1.5f * static_cast<float>(i % side) - 7, 2 + 1.5f * static_cast<float>(i / (side * side)),
            1.5f * static_cast<float>((i / side) % side) - 7};
}

// Bullet's own world with the same scene, set up as the engine sets its own.
struct RawWorld {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btBoxShape groundShape{btVector3(50, 0.5f, 50)};
    btCollisionObject ground;
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    explicit RawWorld(bool dynamic) {
        world.setGravity(btVector3(0, -9.81f, 0));
        ground.setCollisionShape(&groundShape);
        ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        world.addCollisionObject(&ground, btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        // The engine's default angular drag of 0.05 per second, as damping.
        const float angularDamping = 1 - std::pow(1 - 0.05f * step, 1 / step);
        for (int i = 0; i < side * side * side; ++i) {
            shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
            const float mass = dynamic ? 1 : 0;
            btVector3 inertia(0, 0, 0);
            if (dynamic) shapes.back()->calculateLocalInertia(mass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shapes.back().get(), inertia);
            const Vec3 p = boxPlace(i);
            info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
            bodies.push_back(std::make_unique<btRigidBody>(info));
            bodies.back()->setDamping(0, angularDamping);
            world.addRigidBody(bodies.back().get());
        }
    }
    ~RawWorld() {
        for (auto& body : bodies) world.removeRigidBody(body.get());
        world.removeCollisionObject(&ground);
    }
};

// The same scene as engine objects: boxes with rigid bodies (static ones
// without) over a ground box, stepped by whole frames of the fixed step.
struct EngineWorld {
    TempFolder data;
    std::unique_ptr<Engine> engine;

    explicit EngineWorld(bool dynamic) {
        EngineOptions options = optionsOver(data.path);
        options.clock = std::make_unique<ExactClock>(step);
        engine = std::make_unique<Engine>(std::move(options));
        addPlatformParts(*engine);
        GameObject& ground = engine->createObject("Ground");
        ground.transform.localPosition = {0, -0.5f, 0};
        ground.addComponent<BoxCollider>().size = Vec3(100, 1, 100);
        for (int i = 0; i < side * side * side; ++i) {
            GameObject& box = engine->createObject("Box");
            box.transform.localPosition = boxPlace(i);
            if (dynamic) box.addComponent<Rigidbody>();
            box.addComponent<BoxCollider>();
        }
    }
};

void BM_StepThroughTheEngine(benchmark::State& state) {
    EngineWorld scene(true);
    scene.engine->frame();  // the first frame makes the bodies
    for (auto _ : state) scene.engine->frame();
}
BENCHMARK(BM_StepThroughTheEngine)->Iterations(measuredSteps)->Unit(benchmark::kMicrosecond);

void BM_StepBulletDirectly(benchmark::State& state) {
    RawWorld raw(true);
    raw.world.stepSimulation(step, 0);
    for (auto _ : state) raw.world.stepSimulation(step, 0);
}
BENCHMARK(BM_StepBulletDirectly)->Iterations(measuredSteps)->Unit(benchmark::kMicrosecond);

// The engine casts rays against convex shapes with GJK, which lands on a
// large box's face where Bullet's default cast may miss it by centimetres;
// Bullet is timed with the same cast, so that the ratio is the engine's own cost.
constexpr unsigned rayCastFlags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;

// Rays straight down onto the grid of static boxes.
Vec3 rayStart(int64_t i) {
    const float x = -7.5f + 0.75f * static_cast<float>(i % 20), z = -7.5f + 0.75f * static_cast<float>((i / 20) % 20);
    return {x, 30, z};
}

void BM_RaycastThroughTheEngine(benchmark::State& state) {
    EngineWorld scene(false);
    scene.engine->frame();
    Physics& physics = scene.engine->system<Physics>();
    int64_t i = 0, hits = 0;
    for (auto _ : state) {
        auto hit = physics.raycast({rayStart(i++), {0, -1, 0}}, 100);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_RaycastThroughTheEngine);

void BM_RaycastBulletDirectly(benchmark::State& state) {
    RawWorld raw(false);
    raw.world.stepSimulation(step, 0);
    int64_t i = 0, hits = 0;
    for (auto _ : state) {
        const Vec3 from = rayStart(i++);
        const btVector3 start(from.x, from.y, from.z), end(from.x, from.y - 100, from.z);
        btCollisionWorld::ClosestRayResultCallback closest(start, end);
        closest.m_flags = rayCastFlags;
        raw.world.rayTest(start, end, closest);
        hits += closest.hasHit();
        benchmark::DoNotOptimize(closest.m_hitPointWorld);
    }
    state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_RaycastBulletDirectly);

// Three spinners, a pinch zoom and a thumb stick, all at work: one spinner
// coasting for ever (friction 1, on a camera of its own), two dragged by a
// finger that went down on the planet, the zoom scaling the planet as that
// finger and the one on the stick move apart and together, the stick
// dragged to and fro.
void BM_TouchControlsFrameAllocations(benchmark::State& state) {
    TempFolder data, content;
    content.writeScene("Touch", R"([
        {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
        {"id": "side", "name": "Side Camera", "transform": {"position": [0, 100, 0]}, "components": [{"type": "Camera"}]},
        {"name": "UI Camera", "transform": {"position": [1000, 0, 0]},
         "components": [{"type": "Camera", "fields": {"fieldOfView": 90, "depth": 1, "cullingMask": [5]}}]},
        {"name": "Planet", "transform": {"position": [0, 0, 10]}, "components": [
            {"type": "SphereCollider", "fields": {"radius": 2}}, {"type": "DraggableObjectSpinner"},
            {"type": "ZoomPitch", "fields": {"minScale": 0.1, "maxScale": 10, "factor": 0.001}}]},
        {"name": "Moon", "transform": {"position": [5, 0, 10]}, "components": [
            {"type": "SphereCollider"}, {"type": "DraggableObjectSpinnerYlocked"}]},
        {"name": "Rock", "transform": {"position": [3, 100, 10]}, "components": [
            {"type": "SphereCollider"}, {"type": "DraggableObjectSpinner",
             "fields": {"friction": 1, "renderingCamera": {"object": "side"}}}]},
        {"id": "pad", "name": "Pad", "layer": 5, "transform": {"position": [992, -4, 10.5]}},
        {"name": "Knob", "layer": 5, "parent": "pad", "components": [{"type": "BoxCollider"}, {"type": "ZenuJoystickNew"}]}])");
    EngineOptions options = optionsOver(data.path);
    options.contentFolders = {content.path};
    options.clock = std::make_unique<ExactClock>(step);
    Engine engine(std::move(options));
    addPlatformParts(engine);
    registerAppComponents(engine.registry);
    engine.scenes.load("Touch");
    engine.frame();

    auto feed = [&engine](std::vector<Touch> touches) {
        engine.input.setTouches(std::move(touches));
        engine.frame();
    };
    // The rock, seen by the side camera alone, is flung and coasts.
    const Vec2 onRock{827, 360}, onPlanet{640, 360}, onKnob{640 - 8 * 36, 360 - 4 * 36};
    feed({{1, TouchPhase::Began, onRock, {0, 0}}});
    feed({{1, TouchPhase::Moved, onRock, {0, 0}}});
    feed({{1, TouchPhase::Moved, onRock + Vec2(20, 0), {20, 0}}});
    feed({{1, TouchPhase::Ended, onRock + Vec2(20, 0), {0, 0}}});
    // A finger on the planet that drags it, then one on the stick: while two
    // are down the drag repeats the last one-finger movement.
    feed({{1, TouchPhase::Began, onPlanet, {0, 0}}});
    feed({{1, TouchPhase::Moved, onPlanet, {10, 0}}});
    feed({{1, TouchPhase::Stationary, onPlanet, {0, 0}}, {0, TouchPhase::Began, onKnob, {0, 0}}});
    // Then both move to and fro: the stick by 5 pixels, the planet finger by 10.
    const std::vector<Touch> out = {{1, TouchPhase::Moved, onPlanet + Vec2(10, 0), {10, 0}},
                                    {0, TouchPhase::Moved, onKnob + Vec2(5, 0), {5, 0}}};
    const std::vector<Touch> back = {{1, TouchPhase::Moved, onPlanet, {-10, 0}},
                                     {0, TouchPhase::Moved, onKnob, {-5, 0}}};
    for (int i = 0; i < 100; ++i) feed(i % 2 ? back : out);

    const Quat rockBefore = engine.find("Rock")->transform.rotation();
    const Quat planetBefore = engine.find("Planet")->transform.rotation();
    ZenuJoystickNew& stick = *engine.find("Knob")->getComponent<ZenuJoystickNew>();
    uint64_t counted = 0;
    float stickTravel = 0;
    int64_t frame = 0;
    for (auto _ : state) {
        std::vector<Touch> touches = frame++ % 2 ? back : out;  // copied before the count
        const uint64_t before = allocations.load(std::memory_order_relaxed);
        feed(std::move(touches));
        counted += allocations.load(std::memory_order_relaxed) - before;
        stickTravel += std::abs(stick.position.x);
    }
    const bool working = engine.find("Rock")->transform.rotation() != rockBefore &&
                         engine.find("Planet")->transform.rotation() != planetBefore && stickTravel > 0 &&
                         engine.find("Planet")->transform.localScale.x != 1;
    if (!working) state.SkipWithError("a touch control did not work in the counted frames");
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(counted) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_TouchControlsFrameAllocations)->Iterations(1000);

}  // namespace
}  // namespace bookar::bench

BENCHMARK_MAIN();
