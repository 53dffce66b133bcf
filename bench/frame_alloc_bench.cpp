// Heap allocations of a steady frame. Every global operator new of this
// program is counted; the frames of a warmed-up scene with every kind of
// per-frame work should make none.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <span>

#include "bench/allocation_counter.h"
#include "bench/bench_engine.h"
#include "host/app_components.h"
#include "host/run_command.h"
#include "platform/ar/ar_source.h"
#include "platform/audio/audio_mixer.h"
#include "platform/core/world.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/tween_position.h"

namespace bookar::bench {
namespace {

// How often each kind of per-frame work has run.
struct Counts {
    uint64_t steps = 0, frames = 0, lateFrames = 0, guiPasses = 0, ticks = 0, wakes = 0, ends = 0;
    // Strict on all seven counters: one that stood still makes the answer false, so ticks going
    // from 100 to 100 fails even if the other six rose.
    bool allBelow(const Counts& later) const {
        return steps < later.steps && frames < later.frames && lateFrames < later.lateFrames &&
               guiPasses < later.guiPasses && ticks < later.ticks && wakes < later.wakes && ends < later.ends;
    }
};

// Uses every per-frame hook and keeps routines waiting in each way a steady
// scene does.
class BenchBusy : public Component {
public:
    static void describe(TypeBuilder<BenchBusy>& type) { type.name("BenchBusy"); }
    // The three routines run side by side and none returns, so from the start on there is one
    // waiting in each of the three ways.
    void onStart() override {
        startRoutine(everyFrame());
        startRoutine(everyFewFrames());
        startRoutine(atEndOfFrames());
    }
    void onFixedStep() override { ++counts.steps; }
    void onFrame() override { ++counts.frames; }
    void onLateFrame() override { ++counts.lateFrames; }
    void onGui() override { ++counts.guiPasses; }

    Routine everyFrame() {
        while (true) {
            ++counts.ticks;
            co_await nextFrame();
        }
    }
    // Waits by time instead of by frame: wakes rises once per wait of at least 0.05 s, so it lags
    // behind ticks when frames are shorter than that.
    Routine everyFewFrames() {
        while (true) {
            ++counts.wakes;
            co_await waitSeconds(0.05f);
        }
    }
    Routine atEndOfFrames() {
        while (true) {
            ++counts.ends;
            co_await endOfFrame();
        }
    }
    // Never reset, so a benchmark takes a copy after its warm-up and compares it with the later
    // values.
    Counts counts;
};

// UI tweens sliding, a hundred at a time, each turned round as it arrives.
void BM_TweeningFrameAllocations(benchmark::State& state) {
    BenchEngine bench;
    std::vector<TweenPosition*> tweens;
    for (int i = 0; i < 100; ++i) {
        TweenPosition& tween = bench.engine.createObject("widget").addComponent<TweenPosition>();
        tween.to = {100, 0, 0};
        // Durations run from 0.1 s to 1.09 s, so the arrivals, and the turns that follow them,
        // spread over many frames instead of falling together.
        tween.duration = 0.1f + 0.01f * static_cast<float>(i);
        tween.delay = 0.05f;
        tween.playForward();
        tweens.push_back(&tween);
    }
    // Nothing is turned round here: a tween that arrives during the warm-up stays disabled until
    // the first counted frame restarts it.
    for (int i = 0; i < 100; ++i) bench.engine.frame();

    uint64_t counted = 0, turns = 0;
    for (auto _ : state) {
        // Relaxed order is enough, since a thread always sees its own earlier increments and only
        // the difference of the two readings matters.
        const uint64_t before = allocations.load(std::memory_order_relaxed);
        bench.engine.frame();
        for (TweenPosition* tween : tweens) {
            // A tween that is still enabled is under way; a disabled one has arrived.
            if (tween->enabled()) continue;
            // Restarting happens before the second reading of the counter, so whatever playForward
            // and playReverse allocate is counted with the frame.
            tween->headsForward() ? tween->playReverse() : tween->playForward();
            ++turns;
        }
        counted += allocations.load(std::memory_order_relaxed) - before;
    }
    if (turns == 0) state.SkipWithError("no tween arrived in the counted frames");
    // A plain mean with no rate flag: 500 allocations over 1000 frames show as 0.5. The figure is
    // only reported; a value above 0 does not fail the run.
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(counted) / static_cast<double>(state.iterations()));
    state.counters["turns"] = static_cast<double>(turns);
}
// A fixed count replaces the library's own choice of iterations, so each run covers the same
// stretch of the scene and the totals can be compared.
BENCHMARK(BM_TweeningFrameAllocations)->Iterations(1000);

void BM_SteadyFrameAllocations(benchmark::State& state) {
    BenchEngine bench;
    // One component stands for all hundred, as they are made alike and run the same frames.
    BenchBusy* first = nullptr;
    for (int i = 0; i < 100; ++i) {
        BenchBusy& busy = bench.engine.createObject("busy").addComponent<BenchBusy>();
        if (!first) first = &busy;
    }
    for (int i = 0; i < 100; ++i) bench.engine.frame();
    // Has to be a copy: a reference would compare the counters with themselves and allBelow would
    // always be false.
    const Counts warm = first->counts;

    // Only the frames are counted, not the benchmark library's own work.
    uint64_t counted = 0;
    for (auto _ : state) {
        const uint64_t before = allocations.load(std::memory_order_relaxed);
        bench.engine.frame();
        counted += allocations.load(std::memory_order_relaxed) - before;
    }
    if (!warm.allBelow(first->counts)) state.SkipWithError("some per-frame work did not run in the counted frames");
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(counted) / static_cast<double>(state.iterations()));
    state.counters["frames"] = static_cast<double>(state.iterations());
}
BENCHMARK(BM_SteadyFrameAllocations)->Iterations(1000);

// A page scene with every kind of tracker, the marker anchor and a page
// loader, while two pages are reported every frame.
void BM_TrackedPagesFrameAllocations(benchmark::State& state) {
    // Declared before the engine, so they are destroyed after it and the folders outlive
    // everything that may read from them.
    TempFolder data, content;
    content.write("resources/AR/pages.json", R"({"images": [{"name": "Page"}, {"name": "Other"}]})");
    // The markerName values must match names in the image library written above: "Page" drives two
    // of the trackers, "Other" the battle one.
    content.writeScene("Page", R"([
        {"id": "origin", "name": "Origin", "components": [{"type": "ARSessionOrigin"},
            {"type": "ARTrackedImageManager", "fields": {"referenceLibrary": "AR/pages"}}]},
        {"name": "Camera", "parent": "origin", "tag": "MainCamera", "components": [{"type": "Camera"}, {"type": "ARCameraManager"}]},
        {"name": "Loader", "components": [{"type": "AugmentedImageSceneLoaderNoSleep"}]},
        {"id": "content", "name": "Content", "components": [{"type": "AugmentedImageTracker",
            "fields": {"character": {"object": "content"}, "markerName": "Page"}}]},
        {"name": "Model", "parent": "content", "components": [{"type": "MarkerAnchor"}]},
        {"id": "shown", "name": "Shown", "components": [{"type": "AugmentedImageTrackerAppearAt", "fields": {"markerName": "Page"}}]},
        {"name": "Child", "parent": "shown"},
        {"id": "battle", "name": "Battle", "components": [{"type": "AugmentedImageTrackerBattle", "fields": {"markerName": "Other"}}]},
        {"name": "Child", "parent": "battle"}])");
    EngineOptions options = optionsOver(data.path);
    options.contentFolders = {content.path};
    Engine engine(std::move(options));
    addPlatformParts(engine);
    // Comes before the load because the scene names its component types as text, which the
    // registry has to know by then.
    registerAppComponents(engine.registry);
    engine.scenes.load("Page");
    // One page is fully tracked and the other only limited, so the counted frames cover both
    // states.
    engine.system<ARSource>().report({"Page", TrackingState::Tracking, {0, 0, 0.4f}, angleAxis(20, axis::up)});
    engine.system<ARSource>().report({"Other", TrackingState::Limited, {0.1f, 0, 0.5f}, identityRotation()});
    for (int i = 0; i < 100; ++i) engine.frame();

    uint64_t counted = 0;
    for (auto _ : state) {
        const uint64_t before = allocations.load(std::memory_order_relaxed);
        engine.frame();
        counted += allocations.load(std::memory_order_relaxed) - before;
    }
    // The scene holds a page loader, so the active scene is checked too: after a switch the count
    // would belong to some other scene.
    if (!engine.find("Tracked Image Page") || engine.scenes.activeName() != "Page")
        state.SkipWithError("the pages were not tracked in the page's own scene");
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(counted) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_TrackedPagesFrameAllocations)->Iterations(1000);

// The Car scene with its sound mixed, the car on its wheels: standing, no
// tyre slides and nothing is made (the target is 0); thrown sideways every
// frame, all four tyres slide and each frame makes a puff of smoke per
// wheel (allocations expected: copies are made), which 0.6 s later go.
void carSceneFrames(benchmark::State& state, bool sliding) {
    TempFolder data;
    EngineOptions options = optionsOver(data.path);
    options.contentFolders = {builtInContent()};
    // Each frame lasts 0.02 s, so the 100 warm-up frames make 2 s. Puffs live 0.6 s, or 30 frames,
    // so their number has levelled off at roughly 4 x 30 before counting starts.
    options.clock = std::make_unique<ExactClock>(0.02);
    Engine engine(std::move(options));
    addPlatformParts(engine);
    registerAppComponents(engine.registry);
    engine.scenes.load("Car");
    engine.frame();
    float loudness = 0;
    engine.system<AudioMixer>().setOutput([&](std::span<const float> samples) {
        // Squares cannot cancel out: samples of 0.5 and -0.5 would add up to 0, their squares to
        // 0.5. A sum of 0 therefore means silence.
        for (float sample : samples) loudness += sample * sample;
    });
    // The scene must have an object named Car with a Rigidbody, as neither lookup is checked.
    Rigidbody& car = *engine.find("Car")->getComponent<Rigidbody>();
    auto frame = [&] {
        // Set anew each frame so that friction cannot end the slide. The vertical speed is kept,
        // leaving the car's movement on its wheels to the physics.
        if (sliding) car.velocity = {8, car.velocity.y, 0};
        engine.frame();
    };
    for (int i = 0; i < 100; ++i) frame();

    uint64_t counted = 0;
    for (auto _ : state) {
        const uint64_t before = allocations.load(std::memory_order_relaxed);
        frame();
        counted += allocations.load(std::memory_order_relaxed) - before;
    }
    size_t puffs = 0;
    // The comparison adds 1 or 0. Only root objects are looked at, so a puff parented to something
    // else would not be counted.
    for (GameObject* root : engine.world.roots()) puffs += root->name == "TyreSmoke";
    // Checks both directions: sliding without smoke and standing with smoke each mean that the
    // wrong case was measured.
    if (sliding != (puffs > 0)) state.SkipWithError(sliding ? "no tyre smoked while sliding" : "a tyre smoked standing");
    if (sliding && loudness == 0) state.SkipWithError("the sliding tyres were silent");
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(counted) / static_cast<double>(state.iterations()));
    state.counters["puffs_alive"] = static_cast<double>(puffs);
}
// BENCHMARK registers a function taking only the state, so each case gets a wrapper that fixes the
// flag and gives it its own name in the results.
void BM_CarStandingFrameAllocations(benchmark::State& state) { carSceneFrames(state, false); }
void BM_CarSlidingFrameAllocations(benchmark::State& state) { carSceneFrames(state, true); }
BENCHMARK(BM_CarStandingFrameAllocations)->Iterations(500);
BENCHMARK(BM_CarSlidingFrameAllocations)->Iterations(500);

}  // namespace
}  // namespace bookar::bench

BENCHMARK_MAIN();
