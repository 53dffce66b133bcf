// The skid marks: adding a section allocates nothing, and the mesh rebuild
// grows linearly with the ring (1,024 to 100,000 sections, all drawn).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/allocation_counter.h"
#include "bench/bench_engine.h"
#include "platform/core/game_object.h"
#include "platform/render/mesh_filter.h"
#include "vehicle/Skidmarks.h"
#include "vehicle/vehicle_components.h"

namespace bookar::bench {
namespace {

struct MarksScene {
    BenchEngine rig;
    Skidmarks* marks = nullptr;
    explicit MarksScene(int maxMarks) {
        registerVehicleComponents(rig.engine.registry);
        // Inactive until its ring size is set: the ring is made when it is created.
        GameObject& object = rig.engine.createObject("Marks");
        object.setActive(false);
        object.addComponent<MeshFilter>();
        Skidmarks& added = object.addComponent<Skidmarks>();
        added.maxMarks = maxMarks;
        object.setActive(true);
        rig.engine.frame();
        marks = &added;
    }
    // One trail, continued: once round the ring, nearly every section draws.
    void extend(int count) {
        for (int i = 0; i < count; ++i, ++laid)
            last = marks->AddSkidMark({0.01f * static_cast<float>(laid), 0, static_cast<float>(laid % 7)}, {0, 1, 0}, 0.5f,
                                      last);
    }
    int last = -1, laid = 0;
};

void BM_AddSkidMark(benchmark::State& state) {
    MarksScene scene(1024);
    int last = -1;
    float x = 0;
    const uint64_t before = allocations.load();
    for (auto _ : state) {
        last = scene.marks->AddSkidMark({x += 0.1f, 0, 0}, {0, 1, 0}, 0.5f, last);
        benchmark::DoNotOptimize(last);
    }
    state.counters["allocations"] = static_cast<double>(allocations.load() - before);
}
BENCHMARK(BM_AddSkidMark);

void BM_SkidmarkMeshRebuild(benchmark::State& state) {
    MarksScene scene(static_cast<int>(state.range(0)));
    scene.extend(scene.marks->maxMarks);
    scene.rig.engine.frame();  // the first rebuild sizes the mesh
    const uint64_t before = allocations.load();
    for (auto _ : state) {
        scene.extend(1);  // a new section: the frame rebuilds the mesh
        scene.rig.engine.frame();
    }
    state.counters["allocations/rebuild"] =
        benchmark::Counter(static_cast<double>(allocations.load() - before), benchmark::Counter::kAvgIterations);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SkidmarkMeshRebuild)->RangeMultiplier(10)->Range(1024, 100000)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bookar::bench

BENCHMARK_MAIN();
