/*
 * Rates how well a picture would serve as a reference image, from 0 to 100. The picture goes
 * through a PageIndex of its own to get its features; those unlike the others are counted and
 * placed on a grid, and three weighted parts make up the score, each with a line of reasons.
 */
#include "camclip/reference_score.h"

#include <algorithm>
#include <cmath>

#include <opencv2/features2d.hpp>
#include <opencv2/imgproc.hpp>

#include "platform/ar/page_index.h"

namespace bookar::camclip {

namespace {
constexpr int fullFeatures = 300;  // distinct features that earn full marks
// Some features always repeat (letters of the text): this share earns full marks.
constexpr double fullDistinct = 0.6;
constexpr int grid = 8;
// These add up to 100, the top score; a change to one has to be balanced in the others.
constexpr int featureMarks = 45, spreadMarks = 35, distinctMarks = 20;
}  // namespace

ReferenceScore scoreReference(const cv::Mat& picture) {
    ReferenceScore result;
    if (picture.empty()) {
        result.reasons.push_back("the picture is empty");
        return result;
    }
    // Rated at the size the tracker indexes pictures at.
    PageIndex one;
    one.add("picture", picture, 1);
    const IndexedPage& page = one.page(0);

    // Distinct: no other feature of the picture within a small Hamming distance.
    std::vector<std::vector<cv::DMatch>> near;
    // The picture is matched against itself, so a feature's nearest match is at distance 0 and the
    // second tells how close the next one is. With fewer than two features near stays empty and
    // nothing counts as distinct.
    if (page.descriptors.rows > 1) cv::BFMatcher(cv::NORM_HAMMING).knnMatch(page.descriptors, page.descriptors, near, 2);
    int distinct = 0;
    std::vector<bool> cells(grid * grid, false);
    for (size_t i = 0; i < near.size(); ++i) {
        if (near[i].size() < 2 || near[i][1].distance < 40) continue;
        ++distinct;
        const cv::Point2f p = page.keypoints[i];
        // Row times 8 plus column: row 2, column 3 is cell 19. The cap keeps a point on the far
        // edge, which would give 8, in the last cell.
        cells[std::min(grid - 1, int(p.y * grid / page.size.height)) * grid + std::min(grid - 1, int(p.x * grid / page.size.width))] = true;
    }
    const int total = page.descriptors.rows;
    const int filled = int(std::count(cells.begin(), cells.end(), true));
    const double featurePart = std::min(1.0, double(distinct) / fullFeatures);
    const double spreadPart = double(filled) / (grid * grid);
    const double distinctShare = total ? double(distinct) / total : 0;
    const double distinctPart = std::min(1.0, distinctShare / fullDistinct);
    // With 150 distinct of 500 features in 32 cells the parts are 22.5, 17.5 and 10, a score of
    // 50. The reasons round each part on its own, to 23, 18 and 10, so they need not add up to the
    // score.
    result.score = int(std::lround(featureMarks * featurePart + spreadMarks * spreadPart + distinctMarks * distinctPart));
    result.reasons.push_back("features: " + std::to_string(distinct) + " distinct corners (" +
                             std::to_string(int(std::lround(featureMarks * featurePart))) + " of " +
                             std::to_string(featureMarks) + "; full marks from " + std::to_string(fullFeatures) + ")");
    result.reasons.push_back("spread: features in " + std::to_string(filled) + " of " + std::to_string(grid * grid) +
                             " parts of the picture (" + std::to_string(int(std::lround(spreadMarks * spreadPart))) +
                             " of " + std::to_string(spreadMarks) + ")");
    result.reasons.push_back("distinct: " + std::to_string(int(std::lround(100 * distinctShare))) + " % of " +
                             std::to_string(total) + " features unlike any other in the picture (" +
                             std::to_string(int(std::lround(distinctMarks * distinctPart))) + " of " +
                             std::to_string(distinctMarks) + "; full marks from " +
                             std::to_string(int(std::lround(100 * fullDistinct))) + " %)");
    return result;
}

}  // namespace bookar::camclip
