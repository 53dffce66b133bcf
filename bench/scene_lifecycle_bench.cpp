// Opening and closing a scene of many animations or tweens. Each component
// joins its advancing list when enabled and leaves it when disabled or
// destroyed, so these costs should grow in step with the scene, as they do
// for a component in no list ("still"); so should those of a scene where each
// component runs a routine, which ends with it ("routines"):
//   open:     the scene read from its file, and its first frame;
//   enable:   the objects made, each with its component, and the first frame;
//   disable:  every object deactivated, and a frame;
//   switch:   another (empty) scene replaces the objects, and that frame;
//   shutdown: the app quits with the objects in place.
// The us_per_component figures of 10k and 100k components should be alike,
// and alike to those of "still".
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_engine.h"
#include "platform/animation/animation.h"
#include "platform/core/world.h"
#include "platform/ui/tween_position.h"

namespace bookar::bench {
namespace {

// A component in no list: what the world alone costs, for comparison.
class Still : public Component {
public:
    static void describe(TypeBuilder<Still>& type) { type.name("Still"); }
};

// A component with a routine that runs until the component ends.
class Waiting : public Component {
public:
    static void describe(TypeBuilder<Waiting>& type) { type.name("Waiting"); }
    void onStart() override { startRoutine(waitForever()); }

private:
    Routine waitForever() {
        while (true) co_await nextFrame();
    }
};

// How one kind of component is written in a scene file and made in code.
struct Kind {
    const char* json;
    void (*add)(GameObject& object);
};

const Kind animations{
    R"({"type": "Animation", "fields": {"clip": "spin", "clips": [{"name": "spin", "length": 1, "loop": true}]}})",
    [](GameObject& object) { object.addComponent<Animation>(); }};
const Kind tweens{R"({"type": "TweenPosition", "fields": {"to": [1, 0, 0], "duration": 1000}})", [](GameObject& object) {
                      TweenPosition& tween = object.addComponent<TweenPosition>();
                      tween.to = {1, 0, 0};
                      tween.duration = 1000;
                  }};
const Kind still{R"({"type": "Still"})", [](GameObject& object) { object.addComponent<Still>(); }};
const Kind routines{R"({"type": "Waiting"})", [](GameObject& object) { object.addComponent<Waiting>(); }};

// A content folder with the scene "Many" of `count` objects, each with the
// component, and the empty scene "Empty".
struct SceneContent {
    SceneContent(const Kind& kind, int64_t count) {
        std::string objects = "[";
        for (int64_t i = 0; i < count; ++i) {
            if (i > 0) objects += ",\n";
            objects += R"({"name": "o)" + std::to_string(i) + R"(", "components": [)" + kind.json + "]}";
        }
        content.writeScene("Many", objects + "]");
        content.writeScene("Empty", "[]");
    }
    TempFolder content;
};

// An engine over the content.
struct SceneEngine {
    explicit SceneEngine(const SceneContent& scenes) {
        EngineOptions options = optionsOver(data.path);
        options.contentFolders = {scenes.content.path};
        engine = std::make_unique<Engine>(std::move(options));
        addPlatformParts(*engine);
        engine->registry.add<Still>();
        engine->registry.add<Waiting>();
    }
    void open(benchmark::State& state, std::string_view scene) {
        if (!engine->scenes.load(scene)) state.SkipWithError("the scene did not load");
        engine->frame();
    }
    TempFolder data;
    std::unique_ptr<Engine> engine;
};

// Times `measured` alone in each iteration, each on a fresh engine.
template <class Prepare, class Measured>
void run(benchmark::State& state, const Kind& kind, Prepare prepare, Measured measured) {
    const int64_t count = state.range(0);
    const SceneContent scenes(kind, count);
    double seconds = 0;
    for (auto _ : state) {
        SceneEngine scene(scenes);
        prepare(state, scene, kind, count);
        const auto start = std::chrono::steady_clock::now();
        measured(state, scene, kind, count);
        const double taken = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(taken);
        seconds += taken;
    }
    state.counters["us_per_component"] =
        seconds * 1e6 / static_cast<double>(state.iterations()) / static_cast<double>(count);
}

void nothing(benchmark::State&, SceneEngine&, const Kind&, int64_t) {}

void openMany(benchmark::State& state, SceneEngine& scene, const Kind&, int64_t) { scene.open(state, "Many"); }

void makeObjects(benchmark::State&, SceneEngine& scene, const Kind& kind, int64_t count) {
    for (int64_t i = 0; i < count; ++i) kind.add(scene.engine->createObject(std::to_string(i)));
    scene.engine->frame();
}

void deactivateAll(benchmark::State& state, SceneEngine& scene, const Kind&, int64_t count) {
    const std::vector<GameObject*> roots = scene.engine->world.roots();
    for (GameObject* root : roots) root->setActive(false);
    scene.engine->frame();
    if (static_cast<int64_t>(roots.size()) != count) state.SkipWithError("the objects are not all roots");
}

void switchAway(benchmark::State& state, SceneEngine& scene, const Kind&, int64_t) {
    scene.open(state, "Empty");
    if (!scene.engine->world.roots().empty()) state.SkipWithError("the objects outlived the switch");
}

void shutDown(benchmark::State& state, SceneEngine& scene, const Kind&, int64_t) {
    scene.engine->shutdown();
    if (!scene.engine->world.roots().empty()) state.SkipWithError("the objects outlived the shutdown");
}

void BM_Open(benchmark::State& state, const Kind& kind) { run(state, kind, nothing, openMany); }
void BM_Enable(benchmark::State& state, const Kind& kind) { run(state, kind, nothing, makeObjects); }
void BM_Disable(benchmark::State& state, const Kind& kind) { run(state, kind, makeObjects, deactivateAll); }
void BM_Switch(benchmark::State& state, const Kind& kind) { run(state, kind, makeObjects, switchAway); }
void BM_Shutdown(benchmark::State& state, const Kind& kind) { run(state, kind, makeObjects, shutDown); }

// A few iterations each, as the setup of every one makes a whole scene.
void sizes(benchmark::internal::Benchmark* family) {
    family->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
}
BENCHMARK_CAPTURE(BM_Open, animations, animations)->Apply(sizes);
BENCHMARK_CAPTURE(BM_Open, tweens, tweens)->Apply(sizes);
BENCHMARK_CAPTURE(BM_Open, still, still)->Apply(sizes);
BENCHMARK_CAPTURE(BM_Open, routines, routines)->Apply(sizes);
BENCHMARK_CAPTURE(BM_Enable, animations, animations)->Apply(sizes);
BENCHMARK_CAPTURE(BM_Enable, tweens, tweens)->Apply(sizes);
BENCHMARK_CAPTURE(BM_Enable, still, still)->Apply(sizes);
BENCHMARK_CAPTURE(BM_Enable, routines, routines)->Apply(sizes);
BENCHMARK_CAPTURE(BM_Disable, animations, animations)->Apply(sizes);
BENCHMARK_CAPTURE(BM_Disable, tweens, tweens)->Apply(sizes);
BENCHMARK_CAPTURE(BM_Disable, still, still)->Apply(sizes);
BENCHMARK_CAPTURE(BM_Disable, routines, routines)->Apply(sizes);
BENCHMARK_CAPTURE(BM_Switch, animations, animations)->Apply(sizes);
BENCHMARK_CAPTURE(BM_Switch, tweens, tweens)->Apply(sizes);
BENCHMARK_CAPTURE(BM_Switch, still, still)->Apply(sizes);
BENCHMARK_CAPTURE(BM_Switch, routines, routines)->Apply(sizes);
BENCHMARK_CAPTURE(BM_Shutdown, animations, animations)->Apply(sizes);
BENCHMARK_CAPTURE(BM_Shutdown, tweens, tweens)->Apply(sizes);
BENCHMARK_CAPTURE(BM_Shutdown, still, still)->Apply(sizes);
BENCHMARK_CAPTURE(BM_Shutdown, routines, routines)->Apply(sizes);

// The control over a wider range: growth that is the scene leaving the caches
// shows as a step between two plateaus (3k-30k and 100k-300k) in the cost per
// component, growth in the engine's own work as a slope across both.
void caches(benchmark::internal::Benchmark* family) {
    for (int64_t count : {3000, 10000, 30000, 100000, 300000}) family->Arg(count);
    family->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
}
BENCHMARK_CAPTURE(BM_Switch, still_across_caches, still)->Apply(caches);
BENCHMARK_CAPTURE(BM_Shutdown, still_across_caches, still)->Apply(caches);

}  // namespace
}  // namespace bookar::bench

BENCHMARK_MAIN();
