// The vision tracker in a real room, on clips of the book's pages laid on a
// photographed cork table, each held to its goal: found in dim light, under
// a hand from the first frame, four at once, 64 pixels wide, through a fast
// hand-held sweep, and a page replaced by another let go at once.
#include <gtest/gtest.h>

#include "book_clips.h"
#include "camclip/quality.h"
#include "camclip/room_clips.h"

namespace bookar::camclip {
namespace {

ClipQuality measured(const std::string& spec) { return measureClip(ClipRenderer(ClipSpec::parse(spec), pictures()), bookIndex()); }

int latestFirstFrame(const ClipQuality& q) {
    return q.firstDetection.empty() ? -1 : 1 + *std::max_element(q.firstDetection.begin(), q.firstDetection.end());
}

double recall(const ClipQuality& q) { return double(q.framesFound) / std::max(1, q.framesWithPage); }

TEST(RoomTracking, DimPagesAreFoundWithinThreeFramesAndKept) {
    for (double light : {0.6, 0.4})
        for (const char* page : {"SolarSystem", "Mars", "Earth"}) {
            SCOPED_TRACE(std::string(page) + " at " + std::to_string(light));
            const ClipQuality q = measured(darkenedClip(page, light, 2, 8));
            EXPECT_EQ(q.neverFound, 0);
            EXPECT_LE(latestFirstFrame(q), 3);
            EXPECT_GE(recall(q), 0.95);
            EXPECT_EQ(q.falsePages, 0);
        }
}

TEST(RoomTracking, APageUnderAHandFromTheFirstFrameIsFoundWithinFiveFrames) {
    for (double covered : {0.3, 0.42})
        for (const char* page : {"Jupiter", "Car"}) {
            SCOPED_TRACE(std::string(page) + " covered " + std::to_string(covered));
            const std::string spec = coveredClip(page, covered, 3, 8);
            std::vector<PageTruth> truth;
            cv::Mat frame;
            ClipRenderer(ClipSpec::parse(spec), pictures()).render(0, frame, truth);
            ASSERT_EQ(truth.size(), 1u);
            EXPECT_GE(truth[0].visible, 0.56);  // as much as a reader's hand leaves
            EXPECT_LE(truth[0].visible, 0.71);
            const ClipQuality q = measured(spec);
            EXPECT_EQ(q.neverFound, 0);
            EXPECT_LE(latestFirstFrame(q), 5);
            EXPECT_EQ(q.falsePages, 0);
        }
}

TEST(RoomTracking, FourPagesInViewAreAllFoundWithinTenFrames) {
    const ClipQuality q = measured(fourPagesClip(2, 10));
    EXPECT_EQ(q.firstDetection.size(), 4u);
    EXPECT_EQ(q.neverFound, 0);
    EXPECT_LE(latestFirstFrame(q), 10);
    EXPECT_EQ(q.falsePages, 0);
}

TEST(RoomTracking, APage64PixelsWideIsFoundWithinFiveFrames) {
    for (const char* page : {"Probe", "Car", "Europa"}) {
        SCOPED_TRACE(page);
        const std::string spec = smallPageClip(page, 4, 6);
        std::vector<PageTruth> truth;
        cv::Mat frame;
        ClipRenderer(ClipSpec::parse(spec), pictures()).render(0, frame, truth);
        ASSERT_EQ(truth.size(), 1u);
        EXPECT_NEAR(cv::norm(truth[0].corners[1] - truth[0].corners[0]), 64, 3);
        const ClipQuality q = measured(spec);
        EXPECT_EQ(q.neverFound, 0);
        EXPECT_LE(latestFirstFrame(q), 5);
        EXPECT_EQ(q.falsePages, 0);
    }
}

TEST(RoomTracking, AFastHandHeldSweepIsMostlyTrackedAndNeverFarOff) {
    ClipQuality sweep;
    for (const char* page : {"Mars", "Europa"}) merge(sweep, measured(sweepClip(page, 60, 3, 30)));
    EXPECT_GE(double(sweep.framesTracking) / sweep.framesWithPage, 0.7);
    EXPECT_LE(sweep.worstError, 0.25);  // of the frame's diagonal
}

TEST(RoomTracking, APageReplacedWhereItLiesIsGoneWithinTenFrames) {
    const ClipQuality q = measured(replacedClip("Earth", "Mars", 8, 5, 24));
    EXPECT_LE(q.lingering, 10);
    EXPECT_EQ(q.neverFound, 0);
    EXPECT_EQ(q.firstDetection.size(), 2u);
}

}  // namespace
}  // namespace bookar::camclip
