// The cost of one VGA frame while one page of the book is in view, on one
// core: the vision tracker (optical flow, verification every few frames,
// detection of further pages now and then) against a naive tracker that
// detects features, matches them against the page and fits a homography in
// every frame.
#include <benchmark/benchmark.h>

#include <opencv2/calib3d.hpp>
#include <opencv2/core/utility.hpp>
#include <opencv2/features2d.hpp>
#include <opencv2/imgproc.hpp>

#include "camclip/clip.h"
#include "platform/ar/vision_tracker.h"

namespace {

using namespace bookar;

struct Clip {
    camclip::ClipRenderer renderer{camclip::ClipSpec::parse(R"({"frames": 60, "seed": 7,
        "noise": [{"frame": 0, "value": 2}], "blur": [{"frame": 0, "value": 0.7}],
        "pages": [{"name": "Earth", "path": [{"frame": 0, "position": [-0.02, 0, 0.38], "turn": [15, -10, 0]},
                                             {"frame": 59, "position": [0.03, 0.01, 0.4], "turn": [5, 15, 4]}]}]})"),
                                   camclip::bookPictures()};
    PageIndex index;
    std::vector<cv::Mat> frames;  // forwards, then backwards, so that looping is smooth
    Clip() {
        cv::setNumThreads(1);
        camclip::indexPictures(camclip::bookPictures(), index);
        std::vector<camclip::PageTruth> truth;
        for (int n = 0; n < renderer.spec().frames; ++n) renderer.render(n, frames.emplace_back(), truth);
        for (int n = renderer.spec().frames - 2; n > 0; --n) frames.push_back(frames[n]);
    }
};

const Clip& clip() {
    static const Clip made;
    return made;
}

void BM_TrackOnePage(benchmark::State& state) {
    const Clip& c = clip();
    VisionTracker tracker(c.index, CameraLens{});
    size_t n = 0, found = 0;
    for (auto _ : state) {
        found += tracker.process(c.frames[n]).size();
        n = (n + 1) % c.frames.size();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["found"] = double(found) / double(state.iterations());
}
BENCHMARK(BM_TrackOnePage)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_DetectEveryFrame(benchmark::State& state) {
    const Clip& c = clip();
    const IndexedPage& page = c.index.page(1);  // Earth
    const cv::Ptr<cv::ORB> detector = makeFeatureDetector(VisionSettings{}.frameFeatures);
    cv::BFMatcher matcher(cv::NORM_HAMMING);
    cv::Mat gray, descriptors, inliers;
    std::vector<cv::KeyPoint> keypoints;
    std::vector<std::vector<cv::DMatch>> matches;
    std::vector<cv::Point2f> from, to;
    size_t n = 0, found = 0;
    for (auto _ : state) {
        cv::cvtColor(c.frames[n], gray, cv::COLOR_BGR2GRAY);
        detector->detectAndCompute(gray, cv::noArray(), keypoints, descriptors);
        matches.clear();  // knnMatch with two sets appends to the list
        matcher.knnMatch(descriptors, page.descriptors, matches, 2);
        from.clear();
        to.clear();
        for (const auto& m : matches)
            if (m.size() == 2 && m[0].distance < 0.8f * m[1].distance) {
                from.push_back(page.keypoints[m[0].trainIdx]);
                to.push_back(keypoints[m[0].queryIdx].pt);
            }
        if (from.size() >= 8 && !cv::findHomography(from, to, cv::RANSAC, 3.0, inliers).empty()) ++found;
        n = (n + 1) % c.frames.size();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["found"] = double(found) / double(state.iterations());
}
BENCHMARK(BM_DetectEveryFrame)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
