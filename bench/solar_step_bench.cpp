// One physics step of the SolarSystem scene (the 52 moves and the centering
// dispatch, here gliding the picked Earth), beside a flat baseline that makes
// the same 52 moves on plain arrays of positions and rotations. Every global
// operator new of this program is counted, so the step's heap allocations
// show as allocs_per_step.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "bench/allocation_counter.h"
#include "bench/bench_engine.h"
#include "host/app_components.h"
#include "host/run_command.h"
#include "platform/base/rotation.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "solar/solarSystemController.h"

namespace bookar::bench {
namespace {

// The scene after start-up, with the Earth picked and the slider at 1.
struct SolarScene {
    // Loads and settles the scene through ordinary frames, so what a benchmark then measures
    // starts from a running state and not from start-up work.
    SolarScene() {
        EngineOptions options = optionsOver(data.path);
        options.contentFolders = {builtInContent()};
        options.clock = std::make_unique<ExactClock>(0.02);
        engine = std::make_unique<Engine>(std::move(options));
        addPlatformParts(*engine);
        // Component types are registered before the load, since a scene file names its components
        // by type.
        registerAppComponents(engine->registry);
        engine->scenes.load("SolarSystem");
        engine->frame();
        // The lookups by object name here and below are dereferenced unchecked, so they depend on
        // the scene keeping the names "SolarSystem" and "earth".
        controller = engine->find("SolarSystem")->getComponent<solarSystemController>();
        controller->slider->setValue(1);
        engine->find("earth")->getComponent<Button>()->press();
        // Ten frames of a 0.02 clock, 0.2 seconds of scene time, let the slider value and the
        // press take effect before any measuring.
        for (int i = 0; i < 10; ++i) engine->frame();
    }
    // Declared before the engine because members are destroyed in reverse order: the engine goes
    // first, while the folder its options were built over still exists.
    TempFolder data;
    std::unique_ptr<Engine> engine;
    // Borrowed from the engine's scene, so it must not be used once the engine or that scene is
    // gone.
    solarSystemController* controller = nullptr;
};

// Calls the controller's fixed step directly, so the rest of a frame stays out of both the time
// and the allocation count.
void BM_SolarSystemStep(benchmark::State& state) {
    SolarScene scene;
    if (!scene.engine->log.errors().empty()) state.SkipWithError("the scene logged errors");
    uint64_t counted = 0;
    for (auto _ : state) {
        // The counter covers the whole program, so only the difference across the call is added
        // up. Relaxed order is enough, as the number guards no other memory.
        const uint64_t before = allocations.load(std::memory_order_relaxed);
        scene.controller->onFixedStep();
        counted += allocations.load(std::memory_order_relaxed) - before;
    }
    // Checked after the loop because losing the focus on the way would leave out the centering
    // work and make the step look cheaper than it is.
    if (scene.controller->focusedBody() != "earth") state.SkipWithError("the Earth is not focused");
    state.counters["allocs_per_step"] =
        benchmark::Counter(static_cast<double>(counted) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_SolarSystemStep);

// The same moves with no hierarchy: every transform a world position and rotation.
enum Body {
    // An unscoped enum, so that its values index the arrays directly. BodyCount must stay last: it
    // sizes both arrays, at present 42.
    Sun, Mercury, MercuryGroup, Venus, VenusGroup, VenusChild, Earth, EarthGroup, EarthChild, Clouds, Moon,
    Mars, MarsGroup, MarsChild, Phobos, Deimos, Jupiter, JupiterGroup, JupiterChild, Europa, Callisto, Ganymede,
    Io, Saturn, SaturnRings, SaturnHiddenRings, SaturnGroup, SaturnChild, Enceladus, Titan, Uranus, RingMiranda,
    RingAriel, RingUmbriel, RingTitania, RingOberon, UranusGroup, UranusChild, Neptune, NeptuneGroup, NeptuneChild,
    Triton, BodyCount
};
// The spins change a body's rotation only; Orbit changes its position as well.
enum class Kind { SpinY, SpinZ, Orbit };
struct FlatMove {
    Body body;
    Kind kind;
    // Used by the spins only. Orbit always turns by the negated angle, which agrees with the -1 in
    // each orbit row, so a +1 there would change nothing.
    float sign;
    float speed;
    // Read by Orbit only, so spin rows leave it out.
    Body pivot = Sun;
};

// The scene serves only as the source of the speeds and the time step; the moves themselves touch
// nothing but the local arrays.
void BM_FlatBaseline(benchmark::State& state) {
    SolarScene scene;
    const solarSystemController& c = *scene.controller;
    // Rows are applied from top to bottom and the order matters: EarthGroup orbits the Sun before
    // the Moon orbits EarthGroup, so the Moon turns about the position reached in the same pass.
    // Speeds are copied here once, so later changes in the controller would not show.
    const FlatMove moves[] = {
        {Sun, Kind::SpinY, +1, c.sunRotation},
        {Mercury, Kind::SpinY, -1, c.mercuryRotation},
        {MercuryGroup, Kind::Orbit, -1, c.mercuryRotationAroundSun, Sun},
        {Venus, Kind::SpinY, +1, c.venusRotation},
        {VenusGroup, Kind::Orbit, -1, c.venusRotationAroundSun, Sun},
        {VenusChild, Kind::SpinY, +1, c.venusRotationAroundSun},
        {Earth, Kind::SpinY, -1, c.earthRotation},
        {EarthGroup, Kind::Orbit, -1, c.earthRotationAroundSun, Sun},
        {EarthChild, Kind::SpinY, -1, c.earthRotationAroundSun},
        {Clouds, Kind::SpinY, -1, c.earthCloudsRotation},
        {Moon, Kind::SpinY, -1, c.earthMoonRotation},
        {Moon, Kind::Orbit, -1, c.earthMoonRotationAroundEarth, EarthGroup},
        {Mars, Kind::SpinY, -1, c.marsRotation},
        {MarsGroup, Kind::Orbit, -1, c.marsRotationAroundSun, Sun},
        {MarsChild, Kind::SpinY, -1, c.marsRotationAroundSun},
        {Phobos, Kind::SpinY, -1, c.marsPhobosRotation},
        {Phobos, Kind::Orbit, -1, c.marsPhobosRotationAroundMars, MarsGroup},
        {Deimos, Kind::SpinY, -1, c.marsDeimosRotation},
        {Deimos, Kind::Orbit, -1, c.marsDeimosRotationAroundMars, MarsGroup},
        {Jupiter, Kind::SpinY, -1, c.jupiterRotation},
        {JupiterGroup, Kind::Orbit, -1, c.jupiterRotationAroundSun, Sun},
        {JupiterChild, Kind::SpinY, -1, c.jupiterRotationAroundSun},
        {Europa, Kind::SpinY, -1, c.jupiterEuropaRotation},
        {Europa, Kind::Orbit, -1, c.jupiterEuropaRotationAroundJupiter, Jupiter},
        {Callisto, Kind::SpinY, -1, c.jupiterCallistoRotation},
        {Callisto, Kind::Orbit, -1, c.jupiterCallistoRotationAroundJupiter, Jupiter},
        {Ganymede, Kind::SpinY, -1, c.jupiterGanymedeRotation},
        {Ganymede, Kind::Orbit, -1, c.jupiterGanymedeRotationAroundJupiter, Jupiter},
        {Io, Kind::SpinY, -1, c.jupiterIoRotation},
        {Io, Kind::Orbit, -1, c.jupiterIoRotationAroundJupiter, Jupiter},
        {Saturn, Kind::SpinY, -1, c.saturnRotation},
        {SaturnRings, Kind::SpinZ, +1, c.saturnRingsRotation},
        {SaturnHiddenRings, Kind::SpinZ, +1, c.saturnInvisibleRingsRotation},
        {SaturnGroup, Kind::Orbit, -1, c.saturnRotationAroundSun, Sun},
        {SaturnChild, Kind::SpinY, +1, c.saturnRotationAroundSun},
        {Enceladus, Kind::SpinY, -1, c.saturnEncedalusRotation},
        {Enceladus, Kind::Orbit, -1, c.saturnEncedalusRotationAroundSaturn, Saturn},
        {Titan, Kind::SpinY, -1, c.saturnTitanRotation},
        {Titan, Kind::Orbit, -1, c.saturnTitanRotationAroundSaturn, Saturn},
        {Uranus, Kind::SpinY, -1, c.uranusRotation},
        {RingMiranda, Kind::SpinZ, +1, c.uranusMirandaRingsRotation},
        {RingAriel, Kind::SpinZ, +1, c.uranusArielRingsRotation},
        {RingUmbriel, Kind::SpinZ, +1, c.uranusUmbrielRingsRotation},
        {RingTitania, Kind::SpinZ, +1, c.uranusTitaniaRingsRotation},
        {RingOberon, Kind::SpinZ, +1, c.uranusOberonRingsRotation},
        {UranusGroup, Kind::Orbit, -1, c.uranusRotationAroundSun, Sun},
        {UranusChild, Kind::SpinY, +1, c.uranusRotationAroundSun},
        {Neptune, Kind::SpinY, -1, c.neptuneRotation},
        {NeptuneGroup, Kind::Orbit, -1, c.neptuneRotationAroundSun, Sun},
        {NeptuneChild, Kind::SpinY, +1, c.neptuneRotationAroundSun},
        {Triton, Kind::SpinY, -1, c.neptuneTritonRotation},
        {Triton, Kind::Orbit, -1, c.neptuneTritonRotationAroundNeptune, NeptuneGroup},
    };
    // A row added or dropped stops the build, which keeps the baseline at the step's number of
    // moves.
    static_assert(std::size(moves) == 52);
    std::array<Vec3, BodyCount> positions;
    std::array<Quat, BodyCount> rotations;
    for (int i = 0; i < BodyCount; ++i) {
        // Distinct places along x give every orbit a radius above zero at the start: Moon, index
        // 10, begins 3 units from EarthGroup, index 7.
        positions[i] = Vec3(static_cast<float>(i), 0, 1);
        rotations[i] = identityRotation();
    }
    // Read once outside the loop, so the baseline does not pay for fetching them.
    const float g = c.generalSpeed(), dt = scene.engine->time.fixedDeltaTime;
    for (auto _ : state) {
        for (const FlatMove& move : moves) {
            // For example, a speed of 10 with g at 1 and dt at 0.02 gives a turn of 0.2 per step.
            const float a = move.speed * g * dt;
            Quat& rotation = rotations[move.body];
            switch (move.kind) {
                // Multiplying on the right turns the body about its own axis. Normalizing each
                // time keeps rounding errors from building up over many iterations and pulling the
                // quaternion away from unit length.
                case Kind::SpinY: rotation = glm::normalize(rotation * angleAxis(move.sign * a, axis::up)); break;
                case Kind::SpinZ: rotation = glm::normalize(rotation * angleAxis(move.sign * a, axis::forward)); break;
                case Kind::Orbit: {
                    const Quat turn = angleAxis(-a, axis::up);
                    const Vec3 pivot = positions[move.pivot];
                    // The offset from the pivot is turned and added back, so the distance to the
                    // pivot is kept.
                    positions[move.body] = pivot + turn * (positions[move.body] - pivot);
                    // Here the turn is multiplied on the left, about the world's up axis, so the
                    // body swings round with its orbit and keeps the same side towards the pivot.
                    rotation = glm::normalize(turn * rotation);
                    break;
                }
            }
        }
        // Nothing else reads the arrays, so without these two calls the compiler could drop the
        // moves being timed.
        benchmark::DoNotOptimize(positions);
        benchmark::DoNotOptimize(rotations);
    }
}
BENCHMARK(BM_FlatBaseline);

}  // namespace
}  // namespace bookar::bench

BENCHMARK_MAIN();
