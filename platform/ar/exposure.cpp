#include "platform/ar/exposure.h"

#include <algorithm>

namespace bookar {

namespace {

constexpr double clipped = 0.005;  // of the pixels, at each end, let go to black or white
constexpr double mostGain = 8;     // a frame darker than an eighth of the range is mostly noise
constexpr int flattest = 24;       // a frame with less spread than this is left alone

}  // namespace

void normaliseExposure(cv::Mat& gray, std::vector<int>& histogram, cv::Mat& table) {
    CV_Assert(gray.type() == CV_8UC1);
    histogram.assign(256, 0);
    for (int y = 0; y < gray.rows; ++y) {
        const uchar* row = gray.ptr<uchar>(y);
        for (int x = 0; x < gray.cols; ++x) ++histogram[row[x]];
    }
    const int skip = int(clipped * double(gray.total()));
    int low = 0, high = 255;
    for (int seen = 0; low < 255 && (seen += histogram[size_t(low)]) <= skip;) ++low;
    for (int seen = 0; high > 0 && (seen += histogram[size_t(high)]) <= skip;) --high;
    if (high - low < flattest) return;
    const double gain = std::min(mostGain, 255.0 / (high - low));
    if (gain <= 1.05 && low < 8) return;  // already spans the range
    table.create(1, 256, CV_8U);
    for (int v = 0; v < 256; ++v) table.at<uchar>(v) = cv::saturate_cast<uchar>((v - low) * gain);
    cv::LUT(gray, table, gray);
}

}  // namespace bookar
