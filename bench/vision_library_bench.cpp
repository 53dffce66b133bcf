// Finding a page among a large reference library, on one core.
//
// BM_FindAPage: the cost of finding a page in a VGA frame as the library
// grows from the book's 7 pages to 100 and 1,000 (the book's pages and other
// books' pages drawn by the clip program): the frame's features are matched
// against the whole library at once.
//
// BM_StartWith1000Pages: a start of the camera with a library of 1,000 pages
// whose index file is beside it, in a process of its own: the time until the
// first frame can be shown (the library and its index opened), the time
// until its page is found in a camera frame, and the memory it then holds.
// The library and its index file are made once, in a folder of the system's
// temporary folder, and the time that took is told.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>
#include <opencv2/core/utility.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "camclip/clip.h"
#include "camclip/page_art.h"
#include "platform/ar/camera_feed.h"
#include "platform/ar/library_indexer.h"
#include "platform/ar/page_index_file.h"
#include "platform/ar/vision_tracker.h"
#include "platform/base/log.h"
#include "platform/core/content.h"

namespace {

using namespace bookar;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const char* clipSpec = R"({"frames": 3, "seed": 8,
    "noise": [{"frame": 0, "value": 2}], "pages": [{"name": "Earth", "path": [{"frame": 0, "position": [0, 0, 0.4], "turn": [15, 10, 0]}]}]})";

// A frame with the Earth page of the book, found anew in each iteration.
const cv::Mat& frame() {
    static const cv::Mat made = [] {
        cv::setNumThreads(1);
        const camclip::ClipRenderer clip(camclip::ClipSpec::parse(clipSpec), camclip::bookPictures());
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

constexpr size_t startPages = 1000;

// The content folder with the 1,000-page library, its index file and a clip
// of the Earth page; made the first time.
fs::path largeLibrary(double& madeIn) {
    const fs::path folder = fs::temp_directory_path() / "bookar-library-1000";
    const fs::path libraryFile = folder / "resources/AR/ReferenceImageLibrary.json";
    const auto start = Clock::now();
    if (!fs::exists(libraryFile)) {
        fs::create_directories(folder / "resources/AR");
        fs::create_directories(folder / "resources/Pages");
        nlohmann::json images = nlohmann::json::array();
        const std::vector<camclip::PagePicture> book = camclip::bookPictures();
        for (size_t i = 0; i < startPages; ++i) {
            const std::string name = i < book.size() ? book[i].name : "Other" + std::to_string(i);
            cv::Mat picture = i < book.size() ? book[i].picture : camclip::drawOtherPage(int(i));
            cv::resize(picture, picture, cv::Size(PageIndex::width, picture.rows * PageIndex::width / picture.cols), 0, 0, cv::INTER_AREA);
            cv::imwrite((folder / "resources/Pages" / (name + ".jpg")).string(), picture, {cv::IMWRITE_JPEG_QUALITY, 92});
            images.push_back({{"name", name}, {"picture", "Pages/" + name}, {"width", 0.2}});
        }
        std::ofstream(libraryFile) << nlohmann::json{{"images", images}}.dump(1);
        const camclip::ClipRenderer clip(camclip::ClipSpec::parse(clipSpec), camclip::bookPictures());
        camclip::writeClip(clip, folder / "clip");
    }
    Log log;
    const ContentIndex content({folder});
    const std::vector<LibraryPage> pages = libraryPages(ReferenceImageLibrary::load(libraryFile), content, log);
    std::string problem;
    if (!openPageIndex(indexFileOf(libraryFile), libraryFingerprint(pages), problem)) {
        const std::atomic<bool> never{false};
        indexLibraryPages(pages, indexFileOf(libraryFile), [](LogLevel, const std::string&) {}, never);
    }
    madeIn = std::chrono::duration<double>(Clock::now() - start).count();
    return folder;
}

long residentKilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(field)) return std::stol(line.substr(std::strlen(field)));
    return -1;
}

// In the child: opens the library as the app does and reads the clip until
// its page is found; prints the figures.
int startOnce(const fs::path& folder) {
    cv::setNumThreads(1);
    const auto start = Clock::now();
    Log log;
    const ContentIndex content({folder});
    std::string unopened;
    auto feedSource = openCameraSource((folder / "clip").string(), unopened);
    const fs::path libraryFile = *content.resource("AR/ReferenceImageLibrary");
    const std::vector<LibraryPage> pages = libraryPages(ReferenceImageLibrary::load(libraryFile), content, log);
    std::string problem;
    const std::unique_ptr<PageIndex> index = openPageIndex(indexFileOf(libraryFile), libraryFingerprint(pages), problem);
    if (!index) {
        std::printf("error %s\n", problem.c_str());
        return 1;
    }
    const double firstFrame = std::chrono::duration<double>(Clock::now() - start).count();
    VisionTracker tracker(*index, CameraLens{});
    cv::Mat camera;
    std::string skipped;
    double found = -1;
    while (found < 0 && feedSource->next(camera, skipped) == CameraSource::Read::Frame)
        for (const PageSighting& seen : tracker.process(camera))
            if (index->page(size_t(seen.page)).name == "Earth") found = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("%zu %f %f %ld %ld\n", index->size(), firstFrame, found, residentKilobytes("VmRSS:"), residentKilobytes("VmHWM:"));
    return 0;
}

std::string self;

void BM_StartWith1000Pages(benchmark::State& state) {
    double madeIn = 0;
    const fs::path folder = largeLibrary(madeIn);
    double firstFrame = 0, detection = 0, resident = 0, peak = 0, pages = 0;
    for (auto _ : state) {
        FILE* child = popen((self + " --start " + folder.string()).c_str(), "r");
        double f = -1, d = -1, rss = -1, hwm = -1, n = 0;
        if (!child || std::fscanf(child, "%lf %lf %lf %lf %lf", &n, &f, &d, &rss, &hwm) != 5) {
            state.SkipWithError("the start could not be measured");
            if (child) pclose(child);
            return;
        }
        pclose(child);
        pages = n, firstFrame += f, detection += d, resident = std::max(resident, rss), peak = std::max(peak, hwm);
    }
    const double runs = double(state.iterations());
    state.counters["pages"] = pages;
    state.counters["first_frame_s"] = firstFrame / runs;
    state.counters["page_found_s"] = detection / runs;
    state.counters["resident_MB"] = resident / 1024;
    state.counters["peak_MB"] = peak / 1024;
    state.counters["library_made_s"] = madeIn;
}
BENCHMARK(BM_StartWith1000Pages)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    self = argv[0];
    if (argc == 3 && std::string(argv[1]) == "--start") return startOnce(argv[2]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
