// The rating of pictures as reference images: the book's own pages rate well,
// the flat rectangles on white that the book once had rate badly.
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include "book_clips.h"
#include "camclip/page_art.h"
#include "camclip/reference_score.h"

namespace bookar::camclip {
namespace {

TEST(ReferenceScore, EveryShippedPageRatesAtLeast75WithItsReasons) {
    ASSERT_EQ(pictures().size(), bookPages().size());
    for (const PagePicture& page : pictures()) {
        const ReferenceScore rated = scoreReference(page.picture);
        EXPECT_GE(rated.score, 75) << page.name;
        EXPECT_LE(rated.score, 100) << page.name;
        ASSERT_EQ(rated.reasons.size(), 3u);
        EXPECT_TRUE(rated.reasons[0].starts_with("features: ")) << rated.reasons[0];
        EXPECT_TRUE(rated.reasons[1].starts_with("spread: ")) << rated.reasons[1];
        EXPECT_TRUE(rated.reasons[2].starts_with("distinct: ")) << rated.reasons[2];
    }
}

TEST(ReferenceScore, PoorPicturesRateLow) {
    // A few flat rectangles on white, as sample pages often are.
    cv::Mat flat(594, 420, CV_8UC3, cv::Scalar(255, 255, 255));
    for (int i = 0; i < 9; ++i)
        cv::rectangle(flat, cv::Rect(20 + (37 * i) % 300, 40 + (53 * i) % 470, 48, 30 + 5 * i),
                      cv::Scalar(60 * i % 200, 255 - 60 * i % 200, 90), cv::FILLED);
    // The same small tile over and over: many corners, all alike.
    cv::Mat tiles(594, 420, CV_8UC3, cv::Scalar(255, 255, 255));
    for (int y = 0; y < tiles.rows; y += 30)
        for (int x = 0; x < tiles.cols; x += 30) cv::rectangle(tiles, cv::Rect(x, y, 15, 15), cv::Scalar(0, 0, 0), cv::FILLED);
    const cv::Mat blank(594, 420, CV_8UC3, cv::Scalar(255, 255, 255));
    EXPECT_LT(scoreReference(flat).score, 30);
    EXPECT_LT(scoreReference(tiles).score, 60);
    EXPECT_EQ(scoreReference(blank).score, 0);
    EXPECT_EQ(scoreReference(cv::Mat()).score, 0);
}

}  // namespace
}  // namespace bookar::camclip
