// The cost of one VGA frame while one page of the book is in view, on one
// core: the vision tracker (optical flow, verification every few frames,
// detection of further pages now and then) against a naive tracker that
// detects features, matches them against the page and fits a homography in
// every frame; and, over the same frames in turns, how many times faster
// tracking is (the goal: at least 5).
#include <benchmark/benchmark.h>

#include <chrono>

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

// The naive tracker: features detected, matched against the page and a
// homography fitted, anew in every frame.
class DetectAnew {
public:
    explicit DetectAnew(const IndexedPage& page) : page_(page) {}
    bool process(const cv::Mat& frame) {
        cv::cvtColor(frame, gray_, cv::COLOR_BGR2GRAY);
        detector_->detectAndCompute(gray_, cv::noArray(), keypoints_, descriptors_);
        matches_.clear();  // knnMatch with two sets appends to the list
        matcher_.knnMatch(descriptors_, page_.descriptors, matches_, 2);
        from_.clear();
        to_.clear();
        for (const auto& m : matches_)
            if (m.size() == 2 && m[0].distance < 0.8f * m[1].distance) {
                from_.push_back(page_.keypoints[m[0].trainIdx]);
                to_.push_back(keypoints_[m[0].queryIdx].pt);
            }
        return from_.size() >= 8 && !cv::findHomography(from_, to_, cv::RANSAC, 3.0, inliers_).empty();
    }

private:
    const IndexedPage& page_;
    const cv::Ptr<cv::ORB> detector_ = makeFeatureDetector(VisionSettings{}.frameFeatures);
    cv::BFMatcher matcher_{cv::NORM_HAMMING};
    cv::Mat gray_, descriptors_, inliers_;
    std::vector<cv::KeyPoint> keypoints_;
    std::vector<std::vector<cv::DMatch>> matches_;
    std::vector<cv::Point2f> from_, to_;
};

void BM_DetectEveryFrame(benchmark::State& state) {
    const Clip& c = clip();
    DetectAnew naive(c.index.page(1));  // Earth
    size_t n = 0, found = 0;
    for (auto _ : state) {
        found += naive.process(c.frames[n]);
        n = (n + 1) % c.frames.size();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["found"] = double(found) / double(state.iterations());
}
BENCHMARK(BM_DetectEveryFrame)->Unit(benchmark::kMillisecond)->MinTime(2);

// Both over the same frames, in turns, and how many times faster tracking is.
void BM_TrackingAgainstDetectingAnew(benchmark::State& state) {
    const Clip& c = clip();
    VisionTracker tracker(c.index, CameraLens{});
    DetectAnew naive(c.index.page(1));
    using Clock = std::chrono::steady_clock;
    Clock::duration tracking{}, detecting{};
    for (auto _ : state) {
        const auto start = Clock::now();
        for (const cv::Mat& frame : c.frames) benchmark::DoNotOptimize(tracker.process(frame).size());
        const auto tracked = Clock::now();
        for (const cv::Mat& frame : c.frames) benchmark::DoNotOptimize(naive.process(frame));
        tracking += tracked - start;
        detecting += Clock::now() - tracked;
    }
    state.counters["times_faster"] = std::chrono::duration<double>(detecting) / std::chrono::duration<double>(tracking);
}
BENCHMARK(BM_TrackingAgainstDetectingAnew)->Unit(benchmark::kMillisecond)->MinTime(4);

}  // namespace

BENCHMARK_MAIN();
