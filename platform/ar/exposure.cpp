#include "platform/ar/exposure.h"

#include <algorithm>
#include <array>

namespace bookar {

namespace {

constexpr double clipped = 0.005;  // of the pixels, at each end, let go to black or white
constexpr double mostGain = 8;     // a frame darker than an eighth of the range is mostly noise
constexpr int flattest = 24;       // a frame with less spread than this is left alone

}  // namespace

void normaliseExposure(cv::Mat& gray, std::vector<int>& histogram) {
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
    std::array<uchar, 256> table;
    for (int v = 0; v < 256; ++v) table[size_t(v)] = cv::saturate_cast<uchar>((v - low) * gain);
    for (int y = 0; y < gray.rows; ++y) {
        uchar* row = gray.ptr<uchar>(y);
        for (int x = 0; x < gray.cols; ++x) row[x] = table[row[x]];
    }
}

}  // namespace bookar
