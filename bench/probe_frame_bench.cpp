// A frame of the Probe scene with its three rock bursts emitting, the
// on-board camera live and panning, the plane flying and the session's sound
// mixed: every global operator new of this program is counted, so the
// frame's heap allocations show as allocs_per_frame (the target is 0). The
// bursts are switched on directly, so that no frame of the measure falls in
// the laser's firing window, where each physics step starts burst routines.
#include <benchmark/benchmark.h>

#include <span>

#include "bench/allocation_counter.h"
#include "bench/bench_engine.h"
#include "host/app_components.h"
#include "host/run_command.h"
#include "platform/audio/audio_mixer.h"
#include "platform/core/game_object.h"
#include "platform/particles/particle_system.h"
#include "platform/ui/value_control.h"
#include "touch/ZenuJoystickNew.h"

namespace bookar::bench {
namespace {

struct ProbeScene {
    ProbeScene() {
        EngineOptions options = optionsOver(data.path);
        options.contentFolders = {builtInContent()};
        options.clock = std::make_unique<ExactClock>(0.02);
        engine = std::make_unique<Engine>(std::move(options));
        addPlatformParts(*engine);
        registerAppComponents(engine->registry);
        engine->scenes.load("Probe");
        engine->frame();
        engine->system<AudioMixer>().setOutput([this](std::span<const float> samples) {
            for (float s : samples) loudness += s * s;
        });
        engine->find("CameraToggle")->getComponent<Toggle>()->setIsOn(true);
        for (int i = 0; i < 60; ++i) engine->frame();
        for (const char* rock : {"RockOne", "RockTwo", "RockThree"}) {
            auto* burst = engine->find(rock)->transform.find("Burst")->gameObject().getComponent<ParticleSystem>();
            burst->setEmission(true);
            bursts.push_back(burst);
        }
        for (const char* knob : {"PanKnob", "FlightKnob"})
            engine->find(knob)->getComponent<ZenuJoystickNew>()->position = {-0.5f, 0.5f};
        // Until the pools reach their steady state.
        for (int i = 0; i < 60; ++i) engine->frame();
    }
    TempFolder data;
    std::unique_ptr<Engine> engine;
    std::vector<ParticleSystem*> bursts;
    double loudness = 0;
};

void BM_ProbeFrameWithThreeBursts(benchmark::State& state) {
    ProbeScene scene;
    if (!scene.engine->log.errors().empty()) state.SkipWithError("the scene logged errors");
    uint64_t counted = 0;
    for (auto _ : state) {
        const uint64_t before = allocations.load(std::memory_order_relaxed);
        scene.engine->frame();
        counted += allocations.load(std::memory_order_relaxed) - before;
    }
    for (const ParticleSystem* burst : scene.bursts)
        if (!burst->emissionEnabled || burst->particleCount() == 0) state.SkipWithError("a burst is not emitting");
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(counted) / static_cast<double>(state.iterations()));
    state.counters["live_particles"] = benchmark::Counter(static_cast<double>(
        scene.bursts[0]->particleCount() + scene.bursts[1]->particleCount() + scene.bursts[2]->particleCount()));
}
BENCHMARK(BM_ProbeFrameWithThreeBursts);

}  // namespace
}  // namespace bookar::bench

BENCHMARK_MAIN();
