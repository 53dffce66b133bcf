// Indexing a content folder at start-up, beside a plain walk of the same
// tree that only visits each regular file. The per_file figures of the two
// compare the index's own cost per file with the file system's.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/core/content.h"
#include "support/temp_folder.h"

namespace bookar::bench {
namespace {

using test_support::TempFolder;
namespace fs = std::filesystem;

// `count` empty files: one in a hundred a scene, the rest resources in
// folders of a hundred files each.
struct ContentTree {
    explicit ContentTree(int64_t count) {
        for (int64_t i = 0; i < count; ++i) {
            const std::string name = std::to_string(i);
            if (i % 100 == 0)
                folder.write("scenes/scene" + name + ".json", "");
            else
                folder.write("resources/set" + std::to_string(i / 100) + "/picture" + name + ".png", "");
        }
    }
    TempFolder folder;
};

void perFile(benchmark::State& state) {
    state.counters["per_file"] = benchmark::Counter(
        static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_PlainWalk(benchmark::State& state) {
    const ContentTree tree(state.range(0));
    for (auto _ : state) {
        int64_t files = 0;
        std::error_code error;
        for (auto it = fs::recursive_directory_iterator(tree.folder.path, error);
             !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
            if (it->is_regular_file(error)) ++files;
        }
        if (files != state.range(0)) state.SkipWithError("the walk missed files");
    }
    perFile(state);
}
BENCHMARK(BM_PlainWalk)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ContentIndex(benchmark::State& state) {
    const ContentTree tree(state.range(0));
    for (auto _ : state) {
        ContentIndex index({tree.folder.path});
        if (index.sceneNames().size() != static_cast<size_t>((state.range(0) + 99) / 100) ||
            !index.find("resources/set0/picture1.png"))
            state.SkipWithError("the index missed files");
    }
    perFile(state);
}
BENCHMARK(BM_ContentIndex)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bookar::bench

BENCHMARK_MAIN();
