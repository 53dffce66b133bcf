// The cost of finding a page in a VGA frame, on one core, as the reference
// library grows from the book's 7 pages to 100 and 1,000 (the book's pages
// and other books' pages drawn by the clip program): the frame's features are
// matched against the whole library at once.
#include <benchmark/benchmark.h>

#include <map>

#include <opencv2/core/utility.hpp>

#include "camclip/clip.h"
#include "camclip/page_art.h"
#include "platform/ar/vision_tracker.h"

namespace {

using namespace bookar;

// A frame with the Earth page of the book, found anew in each iteration.
const cv::Mat& frame() {
    static const cv::Mat made = [] {
        cv::setNumThreads(1);
        const camclip::ClipRenderer clip(camclip::ClipSpec::parse(R"({"frames": 1, "seed": 8,
            "noise": [{"frame": 0, "value": 2}], "pages": [{"name": "Earth", "path": [{"frame": 0, "position": [0, 0, 0.4], "turn": [15, 10, 0]}]}]})"),
                                         camclip::bookPictures());
        cv::Mat f;
        std::vector<camclip::PageTruth> truth;
        clip.render(0, f, truth);
        return f;
    }();
    return made;
}

const PageIndex& library(size_t pages) {
    static std::map<size_t, PageIndex> built;
    static std::vector<camclip::PagePicture> pictures = camclip::bookPictures();
    auto found = built.find(pages);
    if (found != built.end()) return found->second;
    while (pictures.size() < pages) {
        const int seed = int(pictures.size());
        pictures.push_back({"Other" + std::to_string(seed), camclip::drawOtherPage(seed), 0.2f});
    }
    PageIndex& index = built[pages];
    camclip::indexPictures({pictures.begin(), pictures.begin() + long(pages)}, index);
    return index;
}

void BM_FindAPage(benchmark::State& state) {
    const cv::Mat& f = frame();
    const PageIndex& index = library(size_t(state.range(0)));
    size_t found = 0;
    for (auto _ : state) {
        VisionTracker tracker(index, CameraLens{});
        found += tracker.process(f).size();
    }
    state.counters["found"] = double(found) / double(state.iterations());
}
BENCHMARK(BM_FindAPage)->Arg(7)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
