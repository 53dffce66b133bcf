// Camera frames and page pictures read with OpenCV: a PNG, JPEG or BMP
// header that claims more pixels than the limits, or than the file can
// hold, is refused before anything is decoded.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <opencv2/imgcodecs.hpp>

#include "platform/ar/picture_file.h"
#include "support/claimed_size.h"
#include "support/temp_folder.h"

namespace bookar {
namespace {

using namespace test_support;

std::vector<uint8_t> encoded(const char* extension) {
    std::vector<uint8_t> bytes;
    cv::imencode(extension, cv::Mat(16, 16, CV_8UC3, cv::Scalar(10, 200, 30)), bytes);
    return bytes;
}

TEST(PictureFile, AHeaderClaimingTooManyPixelsIsRefusedBeforeDecoding) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string problem;  // "" : it loads, 16 x 16
    };
    const std::vector<uint8_t> png = encoded(".png"), jpeg = encoded(".jpg"), bmp = encoded(".bmp");
    const Case cases[] = {
        {"a.png", png, ""},
        {"b.jpg", jpeg, ""},
        {"c.bmp", bmp, ""},
        {"d.png", pngClaiming(png, 65535, 65535), "it claims 65535 x 65535 pixels, more than 16384 on a side"},
        {"e.png", pngClaiming(png, 16384, 16384), "more than 67108864 in all"},
        {"f.png", pngClaiming(png, 8192, 8192), "it claims 8192 x 8192 pixels, more than its "},
        {"g.jpg", jpegClaiming(jpeg, 65535, 65535), "it claims 65535 x 65535 pixels, more than 16384 on a side"},
        {"h.jpg", jpegClaiming(jpeg, 8000, 8000), "it claims 8000 x 8000 pixels, more than its "},
        {"i.bmp", bmpClaiming(bmp, 40000, 16), "it claims 40000 x 16 pixels, more than 16384 on a side"},
        {"j.bmp", bmpClaiming(bmp, 16, -40000), "it claims 16 x 40000 pixels, more than 16384 on a side"},
        // A picture named for one format but holding another is judged by its bytes.
        {"k.jpg", pngClaiming(png, 65535, 65535), "more than 16384 on a side"},
        {"l.png", {'n', 'o', 't'}, "it is no picture OpenCV can read"},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(folder.path / c.name, std::ios::binary)
            .write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
        std::string problem;
        const cv::Mat picture = readPicture(folder.path / c.name, problem);
        if (c.problem.empty()) {
            EXPECT_EQ(problem, "");
            EXPECT_EQ(picture.cols, 16);
            EXPECT_EQ(picture.rows, 16);
        } else {
            EXPECT_TRUE(picture.empty());
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        }
    }
    std::string problem;
    EXPECT_TRUE(readPicture(folder.path / "absent.png", problem).empty());
    EXPECT_EQ(problem, "it cannot be opened");
}

}  // namespace
}  // namespace bookar
