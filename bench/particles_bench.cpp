// The particle update: every live particle aged, moved, and retired at the
// end of its life, from 1,000 to 100,000 live particles. per_particle is the
// time of one particle's update; the fitted complexity shows whether the
// whole stays linear. With deaths, a tenth of the particles ends its life in
// the timed update (the pool is refilled outside the timing). Steady
// emission runs a pool with a cap of 20 million at a few hundred live
// particles: its storage and the heap allocations of a frame once the pool
// has grown (there should be none).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/allocation_counter.h"

#include "platform/particles/particle_pool.h"

namespace bookar::bench {
namespace {

// `count` particles in a pool of that size, flying apart; every
// `dyingEvery`-th one (0: none) at the end of its life.
ParticlePool filledPool(size_t count, size_t dyingEvery) {
    ParticlePool pool(count);
    uint32_t spread = 1;
    size_t index = 0;
    while (Particle* p = pool.spawn()) {
        spread = spread * 1664525u + 1013904223u;
        const float direction = static_cast<float>(spread >> 8) / 16777216.0f - 0.5f;
        const bool dying = dyingEvery && index++ % dyingEvery == 0;
        *p = {{0, 0, 0}, {direction, 1, -direction}, 1, 0, dying ? 0.0f : 1e9f, {1, 1, 1, 1}};
    }
    return pool;
}

void countParticles(benchmark::State& state, size_t count) {
    const double updated = static_cast<double>(count) * static_cast<double>(state.iterations());
    state.counters["per_particle"] = benchmark::Counter(updated, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetComplexityN(static_cast<int64_t>(count));
}

void BM_ParticleUpdate(benchmark::State& state) {
    const size_t count = static_cast<size_t>(state.range(0));
    ParticlePool pool = filledPool(count, 0);
    for (auto _ : state) {
        pool.update(1.0f / 60.0f);
        benchmark::DoNotOptimize(pool.live().data());
        benchmark::ClobberMemory();
    }
    if (pool.liveCount() != count) state.SkipWithError("particles died");
    countParticles(state, count);
}
BENCHMARK(BM_ParticleUpdate)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);

void BM_ParticleUpdateWithDeaths(benchmark::State& state) {
    const size_t count = static_cast<size_t>(state.range(0));
    ParticlePool pool;
    for (auto _ : state) {
        state.PauseTiming();
        pool = filledPool(count, 10);
        state.ResumeTiming();
        pool.update(1.0f / 60.0f);
        benchmark::DoNotOptimize(pool.live().data());
        benchmark::ClobberMemory();
    }
    if (pool.liveCount() != count - (count + 9) / 10) state.SkipWithError("the wrong particles died");
    countParticles(state, count);
}
BENCHMARK(BM_ParticleUpdateWithDeaths)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);

void BM_SteadyEmission(benchmark::State& state) {
    ParticlePool pool(20'000'000);
    // Six a frame, each living 60 frames: 360 live once steady.
    auto frame = [&pool] {
        pool.update(1.0f / 60.0f);
        for (int i = 0; i < 6; ++i)
            if (Particle* p = pool.spawn()) *p = {{0, 0, 0}, {0, 1, 0}, 1, 0, 1.0f - 1e-4f, {1, 1, 1, 1}};
    };
    for (int i = 0; i < 120; ++i) frame();
    const uint64_t before = allocations.load(std::memory_order_relaxed);
    for (auto _ : state) {
        frame();
        benchmark::DoNotOptimize(pool.live().data());
    }
    const uint64_t counted = allocations.load(std::memory_order_relaxed) - before;
    state.counters["allocations_per_frame"] =
        static_cast<double>(counted) / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["storage_particles"] = static_cast<double>(pool.storage());
    state.counters["live_particles"] = static_cast<double>(pool.liveCount());
}
BENCHMARK(BM_SteadyEmission);

}  // namespace
}  // namespace bookar::bench

BENCHMARK_MAIN();
