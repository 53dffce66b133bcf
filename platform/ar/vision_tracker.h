#pragma once
// Finds the library's pages in camera frames and follows them.
//
// Each frame's grey levels are first stretched to the full range, so that
// a dim room looks to the tracker as a bright one does.
//
// Detection ranks the whole library by the vocabulary words the frame's ORB
// features share with each page, matches the features against the best few
// pages, fits a homography per candidate page with RANSAC and verifies it by
// aligning the page's picture, warped by that homography, with the frame.
// The parts of the frame where pages are tracked are left out, so that the
// frame's features go to the pages not yet found, and at most
// `candidatesPerFrame` candidates are verified in one frame: the rest are
// searched in the next, so the cost of a frame is bounded and no page
// starves while others are tracked.
//
// A found page is then followed by pyramidal optical flow of its verified
// corners, started where the page's last motion carries them, with a
// homography fitted every frame, and verified again every few frames (and
// every frame while it is weakly supported or its flow loses many points),
// so a steady page costs little and does not jitter. Detection runs every
// frame while no page is followed, while a page is Limited or a candidate
// waits, and every `detectEvery` frames otherwise.
//
// A page is Tracking while its verified points cover most of its visible
// part, Limited while they cover less (a hand over it) or while its pose is
// predicted (no fit this frame); it is reported while predicted for at most
// `toldPredictions` frames in a row. It is dropped once predicted for more than
// `lostFrames` frames, once its verified points cover too little of it to
// tell it from a page laid out like it, once another page is found where it
// lies, or once it is wholly outside the frame.
#include <array>
#include <vector>

#include <opencv2/core.hpp>

#include "platform/ar/camera_lens.h"
#include "platform/ar/page_index.h"
#include "platform/ar/page_pose.h"
#include "platform/ar/tracked_image.h"

namespace bookar {

struct PageSighting {
    int page = 0;  // in the index
    TrackingState state = TrackingState::Tracking;
    std::array<cv::Point2f, 4> corners;  // frame pixels: top left, top right, bottom right, bottom left
    PagePose pose;
};

struct VisionSettings {
    int detectEvery = 8;
    int verifyEvery = 6;
    int lostFrames = 5;
    int toldPredictions = 2;  // frames a page whose pose is only predicted is still reported
    int maxPages = 4;
    int frameFeatures = 1000;
    int candidatesPerFrame = 3;
    double trackingCoverage = 0.7;  // share of the visible cells that must hold verified points
    double limitedCoverage = 0.4;   // below this share a page is not told from one laid out like it
    double alignedDensity = 0.6;    // nor when fewer of the points in those cells align
};

class VisionTracker {
public:
    VisionTracker(const PageIndex& index, CameraLens lens, VisionSettings settings = {});

    // One frame, BGR or gray; the pages seen in it.
    const std::vector<PageSighting>& process(const cv::Mat& frame);
    const std::vector<PageSighting>& sightings() const { return sightings_; }
    const CameraIntrinsics& intrinsics() const { return intrinsics_; }

private:
    struct Track {
        int page = 0;
        cv::Matx33d homography;  // picture pixels to frame pixels
        cv::Matx33d motion = cv::Matx33d::eye();  // from the frame before to this one
        size_t level = 0;        // of the page's track points, chosen for the size it is seen at
        std::vector<int> ids;    // the track points being followed
        std::vector<cv::Point2f> points;
        TrackingState state = TrackingState::Tracking;
        int lost = 0;
        int sinceVerified = 0;
        double coverage = 0;  // of the visible cells, the share holding verified points
        double density = 0;   // of the points in those cells, the share verified
    };
    void follow(Track& track);
    void predict(Track& track);
    void predict(Track& track, cv::Point2f moved);
    bool verify(Track& track);
    bool align(Track& track);
    cv::Point2f travel(const Track& track) const;
    bool unverified(Track& track);
    bool fit(Track& track, double threshold);
    void detect();
    int detectIn(cv::ORB& detector, const cv::Mat& image, const cv::Mat& mask, cv::Point2f offset, float scale, int budget);
    bool accepted(Track& track);
    void replaceUnder(const Track& found);
    bool outsideFrame(const Track& track) const;

    const PageIndex& index_;
    CameraLens lens_;
    VisionSettings settings_;
    CameraIntrinsics intrinsics_;
    cv::Ptr<cv::ORB> detector_, enlargedDetector_;
    std::vector<Track> tracks_;
    std::vector<PageSighting> sightings_;
    int64_t frames_ = 0;
    int tile_ = 0;  // the part of the frame searched enlarged next
    bool detectAgain_ = false;  // the last detection saw a page it could not yet verify, or had no time to

    // Kept from frame to frame so that their storage is reused.
    cv::Mat gray_, previous_, enlarged_, warped_, shifted_, smear_, descriptors_, mask_, detectMask_, pageMask_, patchA_, patchB_;
    std::vector<cv::KeyPoint> keypoints_;
    std::vector<cv::Point2f> from_, to_, guess_, projected_;
    std::vector<cv::DMatch> good_;
    std::vector<int> ids_, words_, ranked_, votes_;
    std::vector<float> scores_;
    std::vector<uchar> status_;
    std::vector<float> errors_, spread_, shiftX_, shiftY_;
    std::vector<int> expected_, supported_;  // points per cell
    std::vector<int> histogram_;
    cv::Mat exposureTable_;
    std::vector<cv::Mat> pyramid_, previousPyramid_;
    std::vector<cv::Point> outline_;
};

}  // namespace bookar
