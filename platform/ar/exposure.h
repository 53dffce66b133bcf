#pragma once
// Grey levels made independent of the exposure: a dim frame is stretched so
// that its darkest and brightest pixels span the whole range, as a bright one
// does, so that corner thresholds, flow errors and patch differences mean
// the same in a dim room as in daylight. Pages are indexed the same way.
#include <vector>

#include <opencv2/core.hpp>

namespace bookar {

// In place, on an 8-bit single-channel image; `histogram` and `table` are
// scratch, kept by the caller so that their storage is reused.
void normaliseExposure(cv::Mat& gray, std::vector<int>& histogram, cv::Mat& table);

}  // namespace bookar
