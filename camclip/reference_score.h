#pragma once
// How well a picture serves as a reference image, 0 to 100, with the
// reasons: many corners to match (features), spread over the whole picture
// (spread), and unlike one another, so a match says where on the page it is
// (distinct). Flat rectangles on white score low on all three.
#include <string>
#include <vector>

#include <opencv2/core.hpp>

namespace bookar::camclip {

struct ReferenceScore {
    int score = 0;
    std::vector<std::string> reasons;  // one line per part of the score
};

ReferenceScore scoreReference(const cv::Mat& picture);

}  // namespace bookar::camclip
