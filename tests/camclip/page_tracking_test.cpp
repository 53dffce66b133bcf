// The vision tracker on short generated clips of the book's pages: each page
// found and named, where it is, its states under a passing hand, its removal
// once it leaves, several at once, and nothing found on a table without them.
#include <gtest/gtest.h>

#include "book_clips.h"
#include "camclip/page_art.h"

namespace bookar::camclip {
namespace {

std::string onePage(const std::string& name, const std::string& path, int frames, const std::string& extra = "") {
    return R"({"size": [640, 480], "frames": )" + std::to_string(frames) + R"(, "seed": 4,
              "noise": [{"frame": 0, "value": 2}], "blur": [{"frame": 0, "value": 0.7}], "pages": [{"name": ")" +
           name + R"(", "path": )" + path + "}]" + extra + "}";
}

double worstCorner(const PageSighting& seen, const PageTruth& truth) {
    double worst = 0;
    for (size_t c = 0; c < 4; ++c) worst = std::max(worst, double(cv::norm(seen.corners[c] - truth.corners[c])));
    return worst;
}

// One letter per frame: T tracking, L limited, - not reported.
std::string states(const std::vector<SeenFrame>& frames) {
    std::string line;
    for (const SeenFrame& f : frames)
        line += f.seen.empty() ? '-' : f.seen.front().state == TrackingState::Tracking ? 'T' : 'L';
    return line;
}

TEST(PageTracking, EachPageIsFoundInItsFirstFrameByItsNameWhereItIs) {
    for (const std::string& name : bookPages()) {
        SCOPED_TRACE(name);
        const auto frames = track(onePage(name, R"([{"frame": 0, "position": [0.02, -0.01, 0.34], "turn": [15, -20, 5]},
                                                   {"frame": 2, "position": [0.03, -0.01, 0.35], "turn": [12, -18, 5]}])", 3));
        for (const SeenFrame& f : frames) {
            ASSERT_EQ(f.seen.size(), 1u);
            EXPECT_EQ(nameOf(f.seen[0]), name);
            EXPECT_EQ(f.seen[0].state, TrackingState::Tracking);
            EXPECT_LT(worstCorner(f.seen[0], f.truth[0]), 2.0);
            // The pose, from the corners and the page's printed width.
            const PagePose& pose = f.seen[0].pose;
            EXPECT_LT(glm::distance(pose.position, f.truth[0].pose.position), 0.01f * glm::length(f.truth[0].pose.position));
            EXPECT_GT(std::abs(glm::dot(pose.rotation, f.truth[0].pose.rotation)), std::cos(glm::radians(1.0f) / 2));
        }
    }
}

TEST(PageTracking, AHandOverThePageMakesItLimitedUntilItIsGone) {
    // The hand covers the left half of the page from frame 8 to 20.
    const auto frames = track(onePage("Jupiter", R"([{"frame": 0, "position": [0, 0, 0.36]}, {"frame": 35, "position": [0.01, 0, 0.36]}])", 36,
                                      R"(, "hands": [{"from": 8, "to": 20, "start": [230, 250], "end": [250, 250], "size": [170, 420]}])"));
    EXPECT_EQ(states(frames), "TTTTTTTTLLLLLLLLLLLLLTTTTTTTTTTTTTTT");
}

TEST(PageTracking, APageIsFoundAsItComesInAndRemovedOnceItHasLeft) {
    // In from the left, out to the right.
    const auto frames = track(onePage("Mars", R"([{"frame": 0, "position": [-0.32, 0, 0.4]},
                                                 {"frame": 40, "position": [0.34, 0, 0.4]}])", 48));
    int firstHalfIn = -1, lastIn = -1;
    for (size_t n = 0; n < frames.size(); ++n) {
        const bool shown = !frames[n].truth.empty();
        if (shown && frames[n].truth[0].visible >= 0.3 && firstHalfIn < 0) firstHalfIn = int(n);
        if (shown) lastIn = int(n);
        if (!frames[n].seen.empty()) {
            EXPECT_EQ(nameOf(frames[n].seen[0]), "Mars");
        }
    }
    ASSERT_GE(firstHalfIn, 0);
    // Reported at the latest two frames after 30 % of it came into view, then
    // in every frame while that much is in view.
    for (size_t n = firstHalfIn + 2; n < frames.size(); ++n)
        if (!frames[n].truth.empty() && frames[n].truth[0].visible >= 0.3) {
            EXPECT_FALSE(frames[n].seen.empty()) << "frame " << n;
        }
    // Gone for good soon after it left.
    for (size_t n = lastIn + 1 + VisionSettings{}.toldPredictions; n < frames.size(); ++n)
        EXPECT_TRUE(frames[n].seen.empty()) << "frame " << n;
}

TEST(PageTracking, FourPagesAreTrackedAtOnce) {
    const auto frames = track(R"({"size": [640, 480], "frames": 12, "seed": 5, "pages": [
        {"name": "Earth", "path": [{"frame": 0, "position": [-0.105, 0.125, 0.7]}]},
        {"name": "Mars", "path": [{"frame": 0, "position": [0.105, 0.125, 0.7]}]},
        {"name": "Probe", "path": [{"frame": 0, "position": [-0.105, -0.125, 0.7]}]},
        {"name": "Car", "path": [{"frame": 0, "position": [0.105, -0.125, 0.7], "turn": [0, 0, 5]}]}]})");
    std::vector<std::string> names;
    for (const PageSighting& seen : frames.back().seen) {
        EXPECT_EQ(seen.state, TrackingState::Tracking) << nameOf(seen);
        names.push_back(nameOf(seen));
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Car", "Earth", "Mars", "Probe"}));
}

TEST(PageTracking, NoPageIsSeenOnATableWithoutThem) {
    // Bare tables, and tables with a page of another book laid out like ours.
    for (int seed : {1, 2, 3}) {
        SCOPED_TRACE(seed);
        std::vector<PagePicture> drawn = pictures();
        drawn.push_back({"Other", drawOtherPage(seed), 0.2f});
        const std::string other = seed == 1 ? "" : R"(, "pages": [{"name": "Other", "path": [{"frame": 0, "position": [0.03, 0, 0.45], "turn": [10, 20, 30]},
                                                                  {"frame": 19, "position": [-0.03, 0, 0.4], "turn": [-10, -20, 0]}]}])";
        const auto frames = track(R"({"size": [640, 480], "frames": 20, "seed": )" + std::to_string(seed) +
                                      R"(, "noise": [{"frame": 0, "value": 3}])" + other + "}",
                                  drawn);
        for (const SeenFrame& f : frames) EXPECT_TRUE(f.seen.empty());
    }
}

}  // namespace
}  // namespace bookar::camclip
