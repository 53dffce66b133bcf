#include "platform/ar/vision_tracker.h"

#include <algorithm>

#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/video/tracking.hpp>

#include "platform/ar/exposure.h"

namespace bookar {

namespace {

constexpr int minFitPoints = 8;
constexpr int minTrackingPoints = 12;
constexpr int minDetectionVotes = 8;
constexpr int minDetectionInliers = 8;
const cv::Size flowWindow(21, 21);
constexpr int flowLevels = 4;  // above the frame: reaches moves of some 80 pixels a frame
constexpr double fastMove = 6;     // pixels a frame
constexpr double smallPage = 160;  // pixels wide

std::array<cv::Point2f, 4> project(const cv::Matx33d& h, const std::array<cv::Point2f, 4>& points) {
    std::array<cv::Point2f, 4> out;
    for (size_t i = 0; i < 4; ++i) {
        const cv::Vec3d p = h * cv::Vec3d(points[i].x, points[i].y, 1);
        out[i] = cv::Point2f(float(p[0] / p[2]), float(p[1] / p[2]));
    }
    return out;
}

// A homography a real page gives: its outline convex and turning the same
// way as the picture's, not tiny, not absurdly foreshortened, near the frame.
bool plausible(const cv::Matx33d& h, const IndexedPage& page, cv::Size frame) {
    const std::array<cv::Point2f, 4> q = project(h, page.corners());
    double area = 0;
    for (size_t i = 0; i < 4; ++i) {
        const cv::Point2f a = q[i], b = q[(i + 1) % 4], c = q[(i + 2) % 4];
        const double turn = (b - a).cross(c - b);
        if (!(turn > 0)) return false;
        area += a.cross(b) / 2;
        if (std::abs(a.x) > 4.0 * frame.width || std::abs(a.y) > 4.0 * frame.height) return false;
    }
    if (area < 900) return false;
    for (size_t i = 0; i < 2; ++i) {
        const double side = cv::norm(q[i + 1] - q[i]), opposite = cv::norm(q[(i + 3) % 4] - q[(i + 2) % 4]);
        if (side < 4 * opposite / 16 || opposite < 4 * side / 16) return false;
    }
    return true;
}

// How wide a page shows at its widest.
double shownWidth(const cv::Matx33d& h, const IndexedPage& page) {
    const std::array<cv::Point2f, 4> outline = project(h, page.corners());
    return std::max(cv::norm(outline[1] - outline[0]), cv::norm(outline[2] - outline[3]));
}

// Maps pixels of a picture level to pixels of the indexed picture.
cv::Matx33d fromLevel(size_t level) {
    const double scale = double(1 << level), shift = scale / 2 - 0.5;
    return {scale, 0, shift, 0, scale, shift, 0, 0, 1};
}

// The largest patch difference (mean grey levels per pixel) a point followed
// from one frame to the next may have: well above what most points show, so
// that a change of light, which raises them all, keeps them, while a hand
// over some of them, whose skin does not look like the page, does not; and
// never so large that a page replaced by something else is still followed.
float flowErrorLimit(const std::vector<uchar>& status, const std::vector<float>& errors, std::vector<float>& scratch) {
    scratch.clear();
    for (size_t i = 0; i < errors.size(); ++i)
        if (status[i]) scratch.push_back(errors[i]);
    if (scratch.empty()) return 0;
    std::nth_element(scratch.begin(), scratch.begin() + scratch.size() / 2, scratch.end());
    return std::min(2.5f * scratch[scratch.size() / 2] + 4, 24.0f);
}

// Normalised correlation of the patches around `a` in one image and `b` in
// another: 1 for the same picture whatever the light, near 0 for unrelated
// or plain ones.
float patchLikeness(const cv::Mat& first, cv::Point2f a, const cv::Mat& second, cv::Point2f b, cv::Mat& pa, cv::Mat& pb) {
    const cv::Size patch(9, 9);
    cv::getRectSubPix(first, patch, a, pa, CV_32F);
    cv::getRectSubPix(second, patch, b, pb, CV_32F);
    cv::Scalar ma, sa, mb, sb;
    cv::meanStdDev(pa, ma, sa);
    cv::meanStdDev(pb, mb, sb);
    if (sa[0] < 2 || sb[0] < 2) return 0;
    return float((pa - ma[0]).dot(pb - mb[0]) / (sa[0] * sb[0] * patch.area()));
}

bool inside(cv::Point2f p, cv::Size frame, float margin) {
    return p.x >= margin && p.y >= margin && p.x <= frame.width - 1 - margin && p.y <= frame.height - 1 - margin;
}

// The share of the smaller of two convex outlines that the other covers.
double overlap(const std::array<cv::Point2f, 4>& a, const std::array<cv::Point2f, 4>& b) {
    const std::vector<cv::Point2f> first(a.begin(), a.end()), second(b.begin(), b.end());
    std::vector<cv::Point2f> common;
    const double shared = cv::intersectConvexConvex(first, second, common, true);
    const double smaller = std::min(cv::contourArea(first), cv::contourArea(second));
    return smaller > 0 ? std::max(0.0, shared) / smaller : 0;
}

}  // namespace

VisionTracker::VisionTracker(const PageIndex& index, CameraLens lens, VisionSettings settings)
    : index_(index),
      lens_(lens),
      settings_(settings),
      detector_(makeFeatureDetector(settings.frameFeatures)),
      enlargedDetector_(makeFeatureDetector(2 * settings.frameFeatures)) {}

const std::vector<PageSighting>& VisionTracker::process(const cv::Mat& frame) {
    if (frame.channels() == 1)
        frame.copyTo(gray_);
    else
        cv::cvtColor(frame, gray_, frame.channels() == 4 ? cv::COLOR_BGRA2GRAY : cv::COLOR_BGR2GRAY);
    normaliseExposure(gray_, histogram_, exposureTable_);
    if (gray_.size() != previous_.size()) {
        // A new size is a new camera: nothing carries over.
        tracks_.clear();
        intrinsics_ = lens_.forFrame(gray_.cols, gray_.rows);
    }
    // The flow's pyramid of each frame, built once and kept for the next.
    const bool following = !tracks_.empty();
    if (following) cv::buildOpticalFlowPyramid(gray_, pyramid_, flowWindow, flowLevels);
    bool unsure = false;
    for (Track& track : tracks_) {
        const cv::Matx33d before = track.homography;
        follow(track);
        if (++track.sinceVerified >= settings_.verifyEvery || track.state != TrackingState::Tracking) verify(track);
        track.motion = track.homography * before.inv();
        unsure = unsure || track.state != TrackingState::Tracking;
    }
    std::erase_if(tracks_, [&](const Track& t) { return t.lost > settings_.lostFrames || outsideFrame(t); });
    if (int(tracks_.size()) < settings_.maxPages &&
        (tracks_.empty() || unsure || detectAgain_ || frames_ % settings_.detectEvery == 0))
        detect();

    sightings_.clear();
    for (const Track& track : tracks_) {
        // A page predicted for long is not where it was last seen: it is
        // followed on, in case it shows again, but not told.
        if (track.lost > settings_.toldPredictions) continue;
        const IndexedPage& page = index_.page(track.page);
        PageSighting seen{track.page, track.state, project(track.homography, page.corners()), {}};
        const float height = page.physicalWidth * float(page.size.height) / float(page.size.width);
        seen.pose = poseFromCorners(seen.corners, page.physicalWidth, height, intrinsics_);
        sightings_.push_back(seen);
    }
    if (!following && !tracks_.empty()) cv::buildOpticalFlowPyramid(gray_, pyramid_, flowWindow, flowLevels);
    std::swap(previous_, gray_);
    std::swap(previousPyramid_, pyramid_);
    ++frames_;
    return sightings_;
}

bool VisionTracker::outsideFrame(const Track& track) const {
    const std::array<cv::Point2f, 4> q = project(track.homography, index_.page(track.page).corners());
    float left = q[0].x, right = q[0].x, top = q[0].y, bottom = q[0].y;
    for (const cv::Point2f& p : q) {
        left = std::min(left, p.x), right = std::max(right, p.x);
        top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    }
    return right < 0 || bottom < 0 || left > float(gray_.cols) || top > float(gray_.rows);
}

void VisionTracker::follow(Track& track) {
    if (track.points.size() < minFitPoints) return predict(track);
    // Started where the page's last motion carries the points, so that a
    // fast move stays within the flow's reach. A steady page needs the finer
    // levels only (each level costs as much as the frame's own); when they
    // lose the page, as when a move starts, the flow looks again with all.
    size_t kept = 0;
    for (int levels : {cv::norm(travel(track)) > fastMove ? flowLevels : 2, flowLevels}) {
        cv::perspectiveTransform(track.points, to_, track.motion);
        cv::calcOpticalFlowPyrLK(previousPyramid_, pyramid_, track.points, to_, status_, errors_, flowWindow, levels,
                                 cv::TermCriteria(cv::TermCriteria::COUNT | cv::TermCriteria::EPS, 10, 0.03),
                                 cv::OPTFLOW_USE_INITIAL_FLOW);
        from_.clear();
        ids_.clear();
        shiftX_.clear();
        shiftY_.clear();
        kept = 0;
        const float limit = flowErrorLimit(status_, errors_, spread_);
        for (size_t i = 0; i < track.points.size(); ++i) {
            if (!status_[i] || errors_[i] > limit) continue;
            from_.push_back(index_.page(track.page).trackPoints[track.level].points[track.ids[i]]);
            ids_.push_back(track.ids[i]);
            shiftX_.push_back(to_[i].x - track.points[i].x);
            shiftY_.push_back(to_[i].y - track.points[i].y);
            to_[kept++] = to_[i];
        }
        if (kept >= track.points.size() / 2 || levels == flowLevels) break;
    }
    to_.resize(kept);
    // Many points lost at once: something came over the page, or it is
    // another page now; it is verified in this frame.
    if (kept < track.points.size() * 7 / 10) track.sinceVerified = settings_.verifyEvery;
    // A fast move smears the frame and the points with it.
    if (fit(track, 3.0 + 0.05 * cv::norm(travel(track)))) return;
    // The points that did follow, too few or too scattered for a pose,
    // still tell which way the page went.
    if (kept >= minFitPoints / 2) {
        std::nth_element(shiftX_.begin(), shiftX_.begin() + long(kept / 2), shiftX_.end());
        std::nth_element(shiftY_.begin(), shiftY_.begin() + long(kept / 2), shiftY_.end());
        return predict(track, cv::Point2f(shiftX_[kept / 2], shiftY_[kept / 2]));
    }
    predict(track);
}

// No fit this frame: the page is carried on as it moved, by the shift of
// its centre alone (a frame-to-frame homography, applied again and again,
// soon turns and bends the page out of all likeness).
void VisionTracker::predict(Track& track) { predict(track, travel(track)); }

void VisionTracker::predict(Track& track, cv::Point2f moved) {
    track.motion = cv::Matx33d(1, 0, moved.x, 0, 1, moved.y, 0, 0, 1);
    track.homography = track.motion * track.homography;
    ++track.lost;
    track.state = TrackingState::Limited;
}

bool VisionTracker::verify(Track& track) {
    track.sinceVerified = 0;
    const bool flowed = track.lost == 0;
    const cv::Matx33d flowedPose = track.homography;
    const size_t flowedLevel = track.level;
    const TrackingState flowedState = track.state;
    const double flowedCoverage = track.coverage;
    const bool aligned = align(track);
    if (aligned && track.state == TrackingState::Tracking) return true;
    if (flowed && cv::norm(travel(track)) > fastMove && flowedCoverage > (aligned ? track.coverage : 0)) {
        // A fast move smears the frame too much to align it with the picture
        // everywhere: the flow that carried the page this frame stands, and
        // it is verified again once the move slows. All the page's points in
        // view are followed from here, where that pose puts them, so that
        // the points lost to the smear do not leave the page thinly held.
        track.homography = flowedPose;
        const std::vector<cv::Point2f>& all = index_.page(track.page).trackPoints[flowedLevel].points;
        cv::perspectiveTransform(all, projected_, flowedPose);
        track.ids.clear();
        track.points.clear();
        for (size_t i = 0; i < projected_.size(); ++i)
            if (inside(projected_[i], gray_.size(), 8)) {
                track.ids.push_back(int(i));
                track.points.push_back(projected_[i]);
            }
        track.level = flowedLevel;
        track.state = flowedState;
        track.coverage = flowedCoverage;
        track.sinceVerified = settings_.verifyEvery;
        return false;
    }
    if (aligned) return true;
    // What a failed alignment fitted is not to be trusted either.
    track.homography = flowedPose;
    track.level = flowedLevel;
    return unverified(track);
}

// How far the page's centre moved since the frame before.
cv::Point2f VisionTracker::travel(const Track& track) const {
    const IndexedPage& page = index_.page(track.page);
    const cv::Vec3d centre(page.size.width / 2.0, page.size.height / 2.0, 1);
    const cv::Vec3d now = track.homography * centre, before = track.motion.inv() * now;
    return cv::Point2f(float(now[0] / now[2] - before[0] / before[2]), float(now[1] / now[2] - before[1] / before[2]));
}

// Puts the page's points where the frame shows them and fits its pose to them.
bool VisionTracker::align(Track& track) {
    const IndexedPage& page = index_.page(track.page);
    // The level of the picture nearest the size it is seen at, so that a
    // small page is filtered as the camera filters it, not aliased, and is
    // followed by the corners it still shows.
    const std::array<cv::Point2f, 4> outline = project(track.homography, page.corners());
    const double shown = shownWidth(track.homography, page);
    // A small page is aligned in the frame enlarged, where its corners are
    // more than a few pixels apart.
    const double zoom = shown < smallPage ? 2 : 1;
    size_t level = 0;
    const std::vector<cv::Mat>& levels = index_.levels(size_t(track.page));
    while (level + 1 < levels.size() && levels[level].cols > 1.2 * shown) ++level;
    const std::vector<cv::Point2f>& points = page.trackPoints[level].points;
    cv::perspectiveTransform(points, projected_, track.homography);
    from_.clear();
    guess_.clear();
    ids_.clear();
    for (size_t i = 0; i < projected_.size(); ++i) {
        if (!inside(projected_[i], gray_.size(), 8)) continue;
        from_.push_back(points[i]);
        guess_.push_back(projected_[i]);
        ids_.push_back(int(i));
    }
    if (guess_.size() < minFitPoints) return false;
    // The picture as the homography says the frame shows it, in the part of
    // the frame around the page: aligning the two puts each point where the
    // frame really has it.
    cv::Rect box = cv::boundingRect(cv::Mat(4, 1, CV_32FC2, const_cast<cv::Point2f*>(outline.data())));
    box = cv::Rect(box.x - 24, box.y - 24, box.width + 48, box.height + 48) & cv::Rect(cv::Point(), gray_.size());
    if (box.area() == 0) return false;
    // Frame pixels to pixels of the box, enlarged.
    const cv::Matx33d toBox(zoom, 0, zoom * (0.5 - box.x) - 0.5, 0, zoom, zoom * (0.5 - box.y) - 0.5, 0, 0, 1);
    cv::Mat seen = gray_(box);
    if (zoom != 1) {
        cv::resize(seen, enlarged_, cv::Size(), zoom, zoom, cv::INTER_LINEAR);
        seen = enlarged_;
    }
    cv::warpPerspective(levels[level], warped_, toBox * track.homography * fromLevel(level), seen.size(), cv::INTER_LINEAR,
                        cv::BORDER_REPLICATE);
    // With the light of the frame: flow compares grey levels as they are.
    // Over the page only: what lies around it in the frame is not on it.
    outline_.clear();
    for (const cv::Point2f& c : outline) {
        const cv::Vec3d p = toBox * cv::Vec3d(c.x, c.y, 1);
        outline_.emplace_back(cvRound(p[0]), cvRound(p[1]));
    }
    pageMask_.create(seen.size(), CV_8U);
    pageMask_.setTo(0);
    cv::fillConvexPoly(pageMask_, outline_, 255);
    cv::Scalar meanWarped, spreadWarped, meanSeen, spreadSeen;
    cv::meanStdDev(warped_, meanWarped, spreadWarped, pageMask_);
    cv::meanStdDev(seen, meanSeen, spreadSeen, pageMask_);
    if (spreadWarped[0] > 1) {
        const double gain = spreadSeen[0] / spreadWarped[0];
        warped_.convertTo(warped_, -1, gain, meanSeen[0] - gain * meanWarped[0]);
    }
    // Smeared as a moving camera smears it, over about half a frame's move.
    if (const cv::Point2f moved = travel(track); cv::norm(moved) > fastMove) {
        constexpr int steps = 7;
        smear_.create(warped_.size(), CV_32F);
        smear_.setTo(0);
        for (int k = 0; k < steps; ++k) {
            const cv::Point2f by = moved * float(zoom * 0.5 * (double(k) / (steps - 1) - 0.5));
            const cv::Matx23d move(1, 0, by.x, 0, 1, by.y);
            cv::warpAffine(warped_, shifted_, move, warped_.size(), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
            cv::accumulate(shifted_, smear_);
        }
        smear_.convertTo(warped_, CV_8U, 1.0 / steps);
    }
    cv::perspectiveTransform(guess_, guess_, toBox);
    to_ = guess_;
    cv::calcOpticalFlowPyrLK(warped_, seen, guess_, to_, status_, errors_, flowWindow, 2,
                             cv::TermCriteria(cv::TermCriteria::COUNT | cv::TermCriteria::EPS, 30, 0.01),
                             cv::OPTFLOW_USE_INITIAL_FLOW);
    // A point holds where the frame shows what the picture shows there.
    size_t kept = 0;
    for (size_t i = 0; i < guess_.size(); ++i) {
        if (!status_[i] || cv::norm(to_[i] - guess_[i]) > 10 * zoom ||
            patchLikeness(warped_, guess_[i], seen, to_[i], patchA_, patchB_) < 0.7f)
            continue;
        from_[kept] = from_[i];
        ids_[kept] = ids_[i];
        to_[kept++] = to_[i];
    }
    if (kept < minFitPoints) return false;
    to_.resize(kept);
    cv::perspectiveTransform(to_, to_, toBox.inv());
    from_.resize(kept);
    ids_.resize(kept);
    const size_t followedLevel = track.level;
    track.level = level;
    if (!fit(track, 2.0)) {
        track.level = followedLevel;
        return false;
    }
    // So little of the page shows what it should that it may as well be a
    // page laid out like it, or another page where it was: a page laid out
    // like it aligns along its lines all over, but only there, while the
    // part of a page that a hand leaves in view aligns nearly everywhere.
    return track.coverage >= settings_.limitedCoverage && track.density >= settings_.alignedDensity;
}

// The points followed no longer show the page (they may have slid onto what
// lies where it was): they are dropped, so that the page is predicted from
// here on until a verification finds it again or it is given up.
bool VisionTracker::unverified(Track& track) {
    track.ids.clear();
    track.points.clear();
    track.state = TrackingState::Limited;
    return false;
}

// Fits the homography from from_ (picture) to to_ (frame) and, when it holds,
// makes its inliers the points followed and rates how well they cover the
// page's visible part.
bool VisionTracker::fit(Track& track, double threshold) {
    if (from_.size() < minFitPoints) return false;
    const cv::Mat h = cv::findHomography(from_, to_, cv::RANSAC, threshold, mask_, 500, 0.995);
    const IndexedPage& page = index_.page(track.page);
    // A pose that only a few of the points agree with is the points' chance
    // agreement, as when a smear drags many of them astray.
    const int agreeing = h.empty() ? 0 : cv::countNonZero(mask_);
    if (agreeing < std::max<int>(minFitPoints, int(from_.size()) / 4) || !plausible(cv::Matx33d(h), page, gray_.size()))
        return false;
    track.ids.clear();
    track.points.clear();
    for (size_t i = 0; i < from_.size(); ++i) {
        if (!mask_.at<uchar>(int(i))) continue;
        track.ids.push_back(ids_[i]);
        track.points.push_back(to_[i]);
    }
    track.homography = cv::Matx33d(h);
    track.lost = 0;

    const size_t cells = PageIndex::cellsAcross * PageIndex::cellsDown;
    expected_.assign(cells, 0);
    supported_.assign(cells, 0);
    const IndexedPage::TrackPoints& points = page.trackPoints[track.level];
    cv::perspectiveTransform(points.points, projected_, track.homography);
    for (size_t i = 0; i < projected_.size(); ++i)
        if (inside(projected_[i], gray_.size(), 4)) ++expected_[points.cells[i]];
    for (int id : track.ids) ++supported_[points.cells[id]];
    int expected = 0, supported = 0, expectedPoints = 0, supportedPoints = 0;
    for (size_t c = 0; c < cells; ++c) {
        if (!expected_[c]) continue;
        ++expected;
        if (!supported_[c]) continue;
        ++supported;
        expectedPoints += expected_[c];
        supportedPoints += supported_[c];
    }
    track.coverage = expected > 0 ? double(supported) / expected : 0;
    track.density = expectedPoints > 0 ? double(supportedPoints) / expectedPoints : 0;
    const bool covered = expected > 0 && track.coverage >= settings_.trackingCoverage;
    track.state = covered && track.ids.size() >= minTrackingPoints ? TrackingState::Tracking : TrackingState::Limited;
    return true;
}

void VisionTracker::detect() {
    if (index_.size() == 0) return;
    detectAgain_ = false;
    // The frame's features where no page is tracked.
    detectMask_.create(gray_.size(), CV_8U);
    detectMask_.setTo(255);
    for (const Track& track : tracks_) {
        if (track.state != TrackingState::Tracking) continue;
        outline_.clear();
        for (const cv::Point2f& c : project(track.homography, index_.page(track.page).corners())) outline_.emplace_back(c);
        cv::fillConvexPoly(detectMask_, outline_, 0);
    }
    int budget = detectIn(*detector_, gray_, detectMask_, cv::Point2f(0, 0), 1, settings_.candidatesPerFrame);
    if (!tracks_.empty() || budget == 0) return;
    // Nothing in view yet: a page too small to show the frame many features
    // may be there. A part of the frame, a different one each frame, is
    // searched at twice its size.
    const cv::Size part(gray_.cols * 23 / 40, gray_.rows * 3 / 5);
    const cv::Point corner(tile_ % 2 ? gray_.cols - part.width : 0, tile_ / 2 % 2 ? gray_.rows - part.height : 0);
    ++tile_;
    cv::resize(gray_(cv::Rect(corner, part)), enlarged_, cv::Size(), 2, 2, cv::INTER_LINEAR);
    detectIn(*enlargedDetector_, enlarged_, cv::Mat(), cv::Point2f(corner), 2, budget);
}

// Detection in `image`, which shows the frame from `offset` on at `scale`
// times its size, verifying at most `budget` candidates; what is left of the
// budget.
int VisionTracker::detectIn(cv::ORB& detector, const cv::Mat& image, const cv::Mat& mask, cv::Point2f offset, float scale,
                            int budget) {
    detector.detectAndCompute(image, mask, keypoints_, descriptors_);
    for (cv::KeyPoint& k : keypoints_) k.pt = (k.pt + cv::Point2f(0.5f, 0.5f)) / scale - cv::Point2f(0.5f, 0.5f) + offset;
    // The pages most like the frame (the followed ones too, so that their
    // features are not taken for another page's), then the frame's features
    // matched against theirs: a match counts for the page of its nearest
    // feature, when the next nearest is clearly farther.
    index_.words(descriptors_, words_);
    index_.rank(words_, size_t(settings_.maxPages) + 6 + tracks_.size(), scores_, ranked_);
    index_.match(descriptors_, words_, ranked_, good_);
    votes_.assign(ranked_.size(), 0);
    for (const cv::DMatch& m : good_) ++votes_[size_t(m.imgIdx)];
    // The best supported pages first.
    std::stable_sort(good_.begin(), good_.end(), [&](const cv::DMatch& a, const cv::DMatch& b) {
        return votes_[a.imgIdx] != votes_[b.imgIdx] ? votes_[a.imgIdx] > votes_[b.imgIdx] : a.imgIdx < b.imgIdx;
    });
    for (size_t begin = 0; begin < good_.size();) {
        const int local = good_[begin].imgIdx, candidate = ranked_[size_t(local)];
        size_t end = begin;
        while (end < good_.size() && good_[end].imgIdx == local) ++end;
        if (votes_[size_t(local)] < minDetectionVotes) break;
        const IndexedPage& page = index_.page(candidate);
        from_.clear();
        to_.clear();
        for (size_t i = begin; i < end; ++i) {
            from_.push_back(page.keypoints[good_[i].trainIdx]);
            to_.push_back(keypoints_[good_[i].queryIdx].pt);
        }
        begin = end;
        const auto held = std::find_if(tracks_.begin(), tracks_.end(), [&](const Track& t) { return t.page == candidate; });
        if (held != tracks_.end() && held->state == TrackingState::Tracking) continue;
        if (budget == 0) {
            detectAgain_ = true;  // the rest in the next frame
            break;
        }
        // Matches of an enlarged part of the frame are as precise as its pixels.
        const double threshold = 5.0 / scale;
        cv::Mat h = cv::findHomography(from_, to_, cv::RANSAC, threshold, mask_, 1000, 0.995);
        if (h.empty() || cv::countNonZero(mask_) < minDetectionInliers || !plausible(cv::Matx33d(h), page, gray_.size()) ||
            shownWidth(cv::Matx33d(h), page) < smallPage) {
            // A small, far page gives few matches, too few to pin down a
            // homography but enough for a turn, scale and shift, which the
            // alignment below then refines into one.
            const cv::Mat similar = cv::estimateAffinePartial2D(from_, to_, mask_, cv::RANSAC, threshold);
            if (similar.empty() || cv::countNonZero(mask_) < minDetectionInliers) continue;
            h = cv::Mat::eye(3, 3, CV_64F);
            similar.copyTo(h(cv::Rect(0, 0, 3, 2)));
            if (!plausible(cv::Matx33d(h), page, gray_.size())) continue;
        }
        Track track;
        track.page = candidate;
        track.homography = cv::Matx33d(h);
        --budget;
        if (!accepted(track)) {
            detectAgain_ = true;
            continue;
        }
        // Found again where it had been lost or partly hidden.
        std::erase_if(tracks_, [&](const Track& t) { return t.page == candidate; });
        replaceUnder(track);
        tracks_.push_back(std::move(track));
        if (int(tracks_.size()) >= settings_.maxPages) break;
    }
    return budget;
}

// Found only once the picture aligns with the frame as well, over enough of
// what is in view: a page laid out like ours (the same frames and boxes) but
// with other pictures and words aligns only along its lines. A homography
// from a few matches may be off by a few pixels, which loses points; aligned
// once more from the better one, they hold.
bool VisionTracker::accepted(Track& track) {
    bool aligned = align(track);
    for (int again = 0; again < 2 && track.state != TrackingState::Tracking; ++again) {
        const cv::Matx33d before = track.homography;
        aligned = align(track);
        if (cv::norm(track.homography - before) < 1e-3 * cv::norm(before)) break;  // settled
    }
    track.sinceVerified = 0;
    return aligned && (track.state == TrackingState::Tracking || track.ids.size() >= 2 * minTrackingPoints);
}

// Two pages do not lie in the same place: those under a page just found
// were replaced by it.
void VisionTracker::replaceUnder(const Track& found) {
    const auto outline = project(found.homography, index_.page(found.page).corners());
    std::erase_if(tracks_, [&](const Track& t) {
        return overlap(outline, project(t.homography, index_.page(t.page).corners())) > 0.5;
    });
}

}  // namespace bookar
