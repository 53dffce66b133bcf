// One physics step of the car on the track: through the engine (a frame of
// one 0.02 s step: the four wheel colliders' ray casts and tyres, then the
// simulation) against the same car driven by the same wheel model on
// Bullet used directly. Target: the engine at most 1.3 times Bullet's time.
#include <benchmark/benchmark.h>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <memory>
#include <vector>

#include "bench/bench_engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/physics/wheel_model.h"

namespace bookar::bench {
namespace {

// Simulated seconds per step, shared by the engine's clock and the direct Bullet call; the two
// timings are comparable only while both use it.
constexpr float step = 0.02f;
// Fixed rather than left to the library, so both cars are timed over the same 10 simulated seconds
// (500 * 0.02) after a run-in of 1 second.
constexpr int measuredSteps = 500;
constexpr float carMass = 1000, motorTorque = 250;
// Relative to the car's origin, with +z forward; the first two are the front pair, which `i < 2`
// relies on to steer.
constexpr std::array<Vec3, 4> wheelPlaces{Vec3{-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}};
// Half extents: a box 1.8 by 0.5 by 4 whose underside is 0.4 - 0.25 = 0.15 above the car's origin.
const Vec3 bodyHalf{0.9f, 0.25f, 2}, bodyCentre{0, 0.4f, 0};
// Centres at height 0.5 put blocks one unit tall exactly on the ground, whose top is at 0.
constexpr std::array<Vec3, 6> obstacles{Vec3{25, 0.5f, 0}, {-25, 0.5f, 0}, {0, 0.5f, 40}, {0, 0.5f, -25}, {18, 0.5f, 18}, {-18, 0.5f, -18}};

// The car as engine objects, its wheels turned a little so that it drives a curve.
struct EngineCar {
    TempFolder data;
    std::unique_ptr<Engine> engine;
    EngineCar() {
        EngineOptions options = optionsOver(data.path);
        options.clock = std::make_unique<ExactClock>(step);
        engine = std::make_unique<Engine>(std::move(options));
        addPlatformParts(*engine);
        GameObject& ground = engine->createObject("Ground");
        ground.transform.localPosition = {0, -0.5f, 0};
        ground.addComponent<BoxCollider>().size = Vec3(1000, 1, 1000);
        for (Vec3 at : obstacles) {
            GameObject& box = engine->createObject("Obstacle");
            box.transform.localPosition = at;
            box.addComponent<BoxCollider>().size = Vec3(2, 1, 2);
        }
        GameObject& car = engine->createObject("Car");
        car.transform.localPosition = {0, 0.6f, 0};
        car.addComponent<Rigidbody>().mass = carMass;
        BoxCollider& shape = car.addComponent<BoxCollider>();
        shape.center = bodyCentre;
        shape.size = bodyHalf * 2.0f;
        for (size_t i = 0; i < wheelPlaces.size(); ++i) {
            GameObject& w = engine->createObject("Wheel", &car.transform);
            w.transform.localPosition = wheelPlaces[i];
            WheelCollider& wheel = w.addComponent<WheelCollider>();
            wheel.radius = 0.35f;
            wheel.motorTorque = motorTorque;
            wheel.steerAngle = i < 2 ? 5.0f : 0.0f;
        }
    }
};

btVector3 bt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 vec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// The same car on Bullet alone: a chassis body and four ray-cast wheels
// stepping the same wheel model.
struct RawCar {
    // The world declared after these four keeps pointers to them, so this order destroys it before
    // they go.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btBoxShape groundShape{btVector3(500, 0.5f, 500)};
    btBoxShape obstacleShape{btVector3(1, 0.5f, 1)};
    btCollisionObject ground;
    std::array<btCollisionObject, obstacles.size()> blocks;
    btBoxShape bodyShape{bt(bodyHalf)};
    btCompoundShape compound;
    std::unique_ptr<btRigidBody> chassis;
    WheelSpec spec;
    std::array<float, 4> spins{};

    RawCar() {
        spec.radius = 0.35f;
        world.setGravity(btVector3(0, -9.81f, 0));
        ground.setCollisionShape(&groundShape);
        ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        // Grouped as static and masked against static, so ground and blocks are not paired with
        // one another.
        world.addCollisionObject(&ground, btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        for (size_t i = 0; i < obstacles.size(); ++i) {
            blocks[i].setCollisionShape(&obstacleShape);
            blocks[i].setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(obstacles[i])));
            world.addCollisionObject(&blocks[i], btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        }
        // A Bullet body's centre of mass is its origin; the compound shape lets the box sit 0.4
        // above that point.
        compound.addChildShape(btTransform(btQuaternion::getIdentity(), bt(bodyCentre)), &bodyShape);
        btVector3 inertia;
        compound.calculateLocalInertia(carMass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(carMass, nullptr, &compound, inertia);
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(0, 0.6f, 0));
        chassis = std::make_unique<btRigidBody>(info);
        // Bullet scales the spin by (1 - damping)^step, so this solves for the damping that leaves
        // 1 - 0.05 * 0.02 = 0.999 of it per step: 1 - 0.999^50, about 0.049.
        chassis->setDamping(0, 1 - std::pow(1 - 0.05f * step, 1 / step));
        world.addRigidBody(chassis.get());
    }
    // Takes the objects out while they still exist: declared after the world, they are destroyed
    // before it and would leave it with dangling pointers.
    ~RawCar() {
        world.removeRigidBody(chassis.get());
        for (auto& block : blocks) world.removeCollisionObject(&block);
        world.removeCollisionObject(&ground);
    }

    // Ignores the chassis, so a wheel's ray cannot take the car's own body for ground.
    struct NotTheChassis : btCollisionWorld::ClosestRayResultCallback {
        using ClosestRayResultCallback::ClosestRayResultCallback;
        const btCollisionObject* chassis = nullptr;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return proxy->m_clientObject != chassis && ClosestRayResultCallback::needsCollision(proxy);
        }
    };

    // Adds up the forces of the four wheels, then moves the world once. `applyForce` just
    // accumulates, so each wheel sees the same pose and speeds whatever the loop order.
    void stepOnce() {
        const btTransform& pose = chassis->getWorldTransform();
        const btVector3 up = pose.getBasis().getColumn(1);
        for (size_t i = 0; i < wheelPlaces.size(); ++i) {
            const btVector3 origin = pose * bt(wheelPlaces[i]);
            const float reach = spec.suspensionDistance + spec.radius;
            NotTheChassis ray(origin, origin - up * reach);
            ray.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
            ray.chassis = chassis.get();
            world.rayTest(origin, origin - up * reach, ray);
            if (!ray.hasHit()) {
                // In the air the wheel carries no load and pushes nothing on the chassis; the
                // motor torque goes into its spin.
                spinFree(spec, spins[i], motorTorque, 0, step);
                continue;
            }
            const btVector3 contact = ray.m_hitPointWorld, normal = ray.m_hitNormalWorld;
            const btVector3 mountSpeed = chassis->getVelocityInLocalPoint(origin - chassis->getCenterOfMassPosition());
            // Compression is the unused part of the ray: a hit at fraction 0.75 of a reach of 1
            // gives 0.25, a hit at the very end 0. The last argument is positive while the mount
            // sinks.
            const float load = suspensionLoad(spec, reach * (1 - ray.m_closestHitFraction), -mountSpeed.dot(up));
            const btQuaternion steer(up, glm::radians(i < 2 ? 5.0f : 0.0f));
            btVector3 forward = quatRotate(steer * pose.getRotation(), btVector3(0, 0, 1));
            // Flattened onto the contact plane and made unit length again, so that the dot
            // products below are true speeds along the ground.
            forward = (forward - normal * forward.dot(normal)).normalized();
            const btVector3 sideways = normal.cross(forward).normalized();
            const btVector3 speed = chassis->getVelocityInLocalPoint(contact - chassis->getCenterOfMassPosition());
            const TyreForce tyre = solveTyre(spec, spins[i], load, speed.dot(forward), speed.dot(sideways), motorTorque, 0, step);
            // Acts at the contact point, so the forces also turn the body.
            chassis->applyForce(up * load + forward * tyre.forward + sideways * tyre.sideways,
                                contact - chassis->getCenterOfMassPosition());
        }
        // A sleeping body would be skipped by the simulation despite its forces.
        chassis->activate(true);
        // Zero substeps makes Bullet advance by exactly `step` instead of splitting time into its
        // default 1/60 s pieces.
        world.stepSimulation(step, 0);
    }
};

void BM_CarStepThroughTheEngine(benchmark::State& state) {
    EngineCar car;
    for (int i = 0; i < 50; ++i) car.engine->frame();  // settled on its springs and rolling
    for (auto _ : state) car.engine->frame();
    state.counters["speed"] = glm::length(car.engine->find("Car")->getComponent<Rigidbody>()->velocity);
}
BENCHMARK(BM_CarStepThroughTheEngine)->Iterations(measuredSteps)->Unit(benchmark::kMicrosecond);

void BM_CarStepBulletDirectly(benchmark::State& state) {
    RawCar car;
    for (int i = 0; i < 50; ++i) car.stepOnce();
    for (auto _ : state) car.stepOnce();
    // Reported under the same name as the engine car's, so the two final speeds show whether both
    // cars drove alike.
    state.counters["speed"] = glm::length(vec(car.chassis->getLinearVelocity()));
}
BENCHMARK(BM_CarStepBulletDirectly)->Iterations(measuredSteps)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bookar::bench

BENCHMARK_MAIN();
