#pragma once
// Finds the library's pages in camera frames and follows them.
//
// Detection ranks the whole library by the vocabulary words the frame's ORB
// features share with each page, matches the features against the best few
// pages, fits a homography per candidate page with RANSAC and verifies it by
// aligning the page's picture, warped by that homography, with the frame.
// A found page is then followed by pyramidal optical flow of its verified
// corners, with a homography fitted every frame, and verified again every few
// frames (and every frame while it is weakly supported), so a steady page
// costs little and does not jitter. Detection runs every frame while no page
// is followed and every `detectEvery` frames otherwise.
//
// A page is Tracking while its verified points cover most of its visible
// part, Limited while they do not (covered by a hand) or while its pose is
// predicted (no fit this frame), and is dropped once predicted for more than
// `lostFrames` frames or once it is wholly outside the frame.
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
    int lostFrames = 8;
    int maxPages = 4;
    int frameFeatures = 1000;
    double trackingCoverage = 0.7;  // share of the visible cells that must hold verified points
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
        size_t level = 0;        // of the page's track points, chosen for the size it is seen at
        std::vector<int> ids;    // the track points being followed
        std::vector<cv::Point2f> points;
        TrackingState state = TrackingState::Tracking;
        int lost = 0;
        int sinceVerified = 0;
    };
    void follow(Track& track);
    bool verify(Track& track);
    bool unverified(Track& track);
    bool fit(Track& track, double threshold);
    void detect();
    bool followed(int page) const;
    bool outsideFrame(const Track& track) const;

    const PageIndex& index_;
    CameraLens lens_;
    VisionSettings settings_;
    CameraIntrinsics intrinsics_;
    cv::Ptr<cv::ORB> detector_;
    std::vector<Track> tracks_;
    std::vector<PageSighting> sightings_;
    int64_t frames_ = 0;
    bool detectAgain_ = false;  // the last detection saw a page it could not yet verify

    // Kept from frame to frame so that their storage is reused.
    cv::Mat gray_, previous_, warped_, descriptors_, mask_, patchA_, patchB_;
    std::vector<cv::KeyPoint> keypoints_;
    std::vector<cv::Point2f> from_, to_, guess_, projected_;
    std::vector<cv::DMatch> good_;
    std::vector<int> ids_, words_, ranked_, votes_;
    std::vector<float> scores_;
    std::vector<uchar> status_;
    std::vector<float> errors_, spread_;
    std::vector<bool> expected_, supported_;
};

}  // namespace bookar
