// Every PNG loader refuses a picture whose header claims more pixels than
// the limits, or than the file's bytes can hold, before it allocates them.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/render/loaded_image.h"
#include "platform/render/texture.h"
#include "platform/render/texture_file.h"
#include "platform/services/image.h"
#include "platform/services/web_request.h"
#include "support/claimed_size.h"
#include "support/temp_folder.h"

namespace bookar {
namespace {

// A real PNG of 2 x 2 pixels whose header then claims `width` x `height`.
std::string claimingPng(uint32_t width, uint32_t height) {
    // Four pixels of four bytes each need the 16 bytes given here.
    const Image image{"claim", 2, 2, std::vector<uint8_t>(16, 200)};
    // Only the claimed size changes while the pixel data stays that of four pixels, so a large
    // claim cannot be covered by the file's bytes.
    const std::vector<uint8_t> bytes = test_support::pngClaiming(encodePng(image, "claim.png"), width, height);
    return {bytes.begin(), bytes.end()};
}

// Each loader on a file, its error text.
std::string readProblem(const std::function<void()>& load) {
    // Turns an exception into its text, so a loader that succeeds and one that refuses can be
    // compared in the same way; an empty text stands for success.
    try {
        load();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

TEST(ImageLimits, EveryLoaderRefusesAPictureLargerThanTheLimitsOrItsFile) {
    struct Case {
        uint32_t width, height;
        std::string problem;  // "" : it loads
    };
    // The sizes separate the limits. A side of 16385 is one too long. 16384 x 16384 passes the
    // side limit but is four times the total allowed. 8192 x 8192 is exactly 67108864, so it
    // passes both and is refused only because the file is too small to hold it.
    const Case cases[] = {
        {2, 2, ""},
        {65535, 65535, "it claims 65535 x 65535 pixels, more than 16384 on a side"},
        {16385, 1, "more than 16384 on a side"},
        {1, 16385, "more than 16384 on a side"},
        {16384, 16384, "it claims 16384 x 16384 pixels, more than 67108864 in all"},
        {8192, 8192, "it claims 8192 x 8192 pixels, more than its "},
        {16384, 1024, "more than its "},
    };
    test_support::TempFolder folder;
    Web web;
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height);
        SCOPED_TRACE(name);
        const std::string png = claimingPng(c.width, c.height);
        folder.write(name + ".png", png);
        const std::filesystem::path file = folder.path / (name + ".png");
        auto request = web.get("file://" + file.string());
        // The request must have finished before its image is read below.
        ASSERT_TRUE(web.settle(10));
        const std::array<std::string, 3> problems = {
            readProblem([&] { readPng(file); }),
            readProblem([&] { readTexture(file, "Textures/" + name); }),
            readProblem([&] { loadedImage(*request); }),
        };
        for (const std::string& problem : problems) {
            if (c.problem.empty()) {
                EXPECT_EQ(problem, "");
            } else {
                EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
            }
        }
        if (c.problem.empty()) {
            // Checks that the accepted size also yields the original pixels, not merely the
            // absence of an error.
            EXPECT_EQ(readPng(file).rgba, std::vector<uint8_t>(16, 200));
        }
    }
}

}  // namespace
}  // namespace bookar
