// Heap allocations of a steady frame of the country screen, whose GUI draws
// each frame (vignette, result label and flag button; then the code entry
// field fed by the on-screen keyboard). Every global operator new of this
// program is counted; allocs_per_frame should be 0.
#include <benchmark/benchmark.h>

#include "bench/allocation_counter.h"
#include "bench/bench_engine.h"
#include "country/CountryDetection.h"
#include "host/app_components.h"
#include "host/run_command.h"
#include "platform/core/game_object.h"
#include "platform/gui/gui.h"
#include "platform/services/settings.h"

namespace bookar::bench {
namespace {

// The built-in country screen with a stored code, kept on after the
// detection (its next scene does not exist, so the screen stays).
struct CountryScreen {
    CountryScreen() {
        EngineOptions options = optionsOver(data.path);
        options.contentFolders = {builtInContent()};
        options.clock = std::make_unique<ExactClock>(0.02);
        engine = std::make_unique<Engine>(std::move(options));
        addPlatformParts(*engine);
        registerAppComponents(engine->registry);
        engine->settings.setString("CountryCode", "FR");
        engine->scenes.load("CountryLoader");
        engine->frame();
        engine->find("Country")->getComponent<CountryDetection>()->sceneToLoad = "NoSuchScene";
        frames(100);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) engine->frame();
    }
    // A tap on the flag area, then two letters on the on-screen keyboard.
    void enterCode() {
        engine->input.setTouches({Touch{0, TouchPhase::Began, {30, 690}, {0, 0}}});
        engine->frame();
        engine->input.setTouches({Touch{0, TouchPhase::Ended, {30, 690}, {0, 0}}});
        engine->frame();
        engine->system<Gui>().typeText("fr");
        frames(10);
    }
    TempFolder data;
    std::unique_ptr<Engine> engine;
};

void measure(benchmark::State& state, CountryScreen& screen) {
    uint64_t counted = 0;
    for (auto _ : state) {
        const uint64_t before = allocations.load(std::memory_order_relaxed);
        screen.engine->frame();
        counted += allocations.load(std::memory_order_relaxed) - before;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(counted) / static_cast<double>(state.iterations());
    state.counters["drawn_items"] = static_cast<double>(screen.engine->system<Gui>().lastFrame().size());
}

void BM_CountryScreenResultFrameAllocations(benchmark::State& state) {
    CountryScreen screen;
    measure(state, screen);
}
BENCHMARK(BM_CountryScreenResultFrameAllocations)->Iterations(1000);

void BM_CountryScreenCodeEntryFrameAllocations(benchmark::State& state) {
    CountryScreen screen;
    screen.enterCode();
    measure(state, screen);
}
BENCHMARK(BM_CountryScreenCodeEntryFrameAllocations)->Iterations(1000);

}  // namespace
}  // namespace bookar::bench

BENCHMARK_MAIN();
