// What the frame loop costs per component call and per routine resumption.
// The per-call figures are the frame time divided by the number of calls;
// the direct-call baseline makes the same virtual calls on the same
// components, so the engine's own cost per call is the difference.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/bench_engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"

namespace bookar::bench {
namespace {

class BenchCounter : public Component {
public:
    static void describe(TypeBuilder<BenchCounter>& type) { type.name("BenchCounter"); }
    void onFrame() override { ++frames; }
    uint64_t frames = 0;
};

// No per-frame hooks, so a frame is mostly the routine passes. Its routine
// ticks twice in the first frame: once when onStart starts it, once in that
// frame's routine pass.
class BenchTicker : public Component {
public:
    static void describe(TypeBuilder<BenchTicker>& type) { type.name("BenchTicker"); }
    void onStart() override { startRoutine(tick()); }
    Routine tick() {
        while (true) {
            ++ticks;
            co_await nextFrame();
        }
    }
    uint64_t ticks = 0;
};

template <class T>
std::vector<T*> populate(Engine& engine, int64_t count) {
    std::vector<T*> made;
    for (int64_t i = 0; i < count; ++i) made.push_back(&engine.createObject("bench").addComponent<T>());
    // The first frame starts them; what is measured after it is the steady state.
    engine.frame();
    return made;
}

benchmark::Counter perItem(int64_t items) {
    return benchmark::Counter(static_cast<double>(items),
                              benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Guards the figures against a loop that skipped its work.
void checkRuns(benchmark::State& state, uint64_t seen, uint64_t expected) {
    if (seen != expected) state.SkipWithError("the measured work did not run once per iteration");
}

void BM_EmptyFrame(benchmark::State& state) {
    BenchEngine bench;
    for (auto _ : state) bench.engine.frame();
}
BENCHMARK(BM_EmptyFrame);

void BM_FramePerCall(benchmark::State& state) {
    BenchEngine bench;
    const int64_t n = state.range(0);
    std::vector<BenchCounter*> counters = populate<BenchCounter>(bench.engine, n);
    for (auto _ : state) bench.engine.frame();
    state.counters["per_call"] = perItem(n);
    checkRuns(state, counters.front()->frames, state.iterations() + 1);
}
BENCHMARK(BM_FramePerCall)->Arg(1000)->Arg(10000);

void BM_DirectCallBaseline(benchmark::State& state) {
    BenchEngine bench;
    const int64_t n = state.range(0);
    std::vector<BenchCounter*> made = populate<BenchCounter>(bench.engine, n);
    std::vector<Component*> counters(made.begin(), made.end());
    for (auto _ : state) {
        for (Component* counter : counters) counter->onFrame();
        benchmark::ClobberMemory();
    }
    state.counters["per_call"] = perItem(n);
    checkRuns(state, made.front()->frames, state.iterations() + 1);
}
BENCHMARK(BM_DirectCallBaseline)->Arg(1000)->Arg(10000);

// Whole frames: both routine passes and the frame's fixed cost are included.
void BM_RoutineFramePerResume(benchmark::State& state) {
    BenchEngine bench;
    const int64_t n = state.range(0);
    std::vector<BenchTicker*> tickers = populate<BenchTicker>(bench.engine, n);
    for (auto _ : state) bench.engine.frame();
    state.counters["per_resume"] = perItem(n);
    checkRuns(state, tickers.front()->ticks, state.iterations() + 2);
}
BENCHMARK(BM_RoutineFramePerResume)->Arg(1000)->Arg(10000);

// The per-frame routine pass alone, run outside a frame.
void BM_RoutinePassPerResume(benchmark::State& state) {
    BenchEngine bench;
    const int64_t n = state.range(0);
    std::vector<BenchTicker*> tickers = populate<BenchTicker>(bench.engine, n);
    for (auto _ : state) bench.engine.routines.resumeFramePass();
    state.counters["per_resume"] = perItem(n);
    checkRuns(state, tickers.front()->ticks, state.iterations() + 2);
}
BENCHMARK(BM_RoutinePassPerResume)->Arg(1000)->Arg(10000);

}  // namespace
}  // namespace bookar::bench

BENCHMARK_MAIN();
