// Each page scene as a reader sees it, in the program's own frame: the page
// is held at a reading pose, tipped towards the eye; the page's picture must
// show where the page lies, around whatever content stands on it, and no one
// colour may fill most of the frame (the camera inside a model, a black or
// grey screen).
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/base/rotation.h"
#include "platform/services/image.h"
#include "support/run_bookar.h"

namespace bookar::test_support {
namespace {

constexpr const char* pageScenes[] = {"SolarSystem", "Earth", "Mars", "Jupiter", "Europa", "Probe", "Car"};
constexpr int screenWidth = 1280, screenHeight = 720;
constexpr float pageWidth = 0.2f;  // metres, as the reference image library has it
const Vec3 pagePosition{0, -0.03f, 0.42f};
const Quat pageRotation = glm::normalize(Quat(0.887f, -0.4617f, 0, 0));

// Where a point of the page's picture (u to the right, v down, each 0 to 1)
// is seen: the page lies in its XZ plane with its top forwards, and the AR
// camera sits at the origin looking along +z with a 60-degree vertical view.
Vec2 onScreen(Vec2 uv, float pageHeight) {
    const Vec3 p = pagePosition + pageRotation * Vec3(pageWidth * (uv.x - 0.5f), 0, pageHeight * (0.5f - uv.y));
    const float t = std::tan(glm::radians(30.0f)), aspect = static_cast<float>(screenWidth) / screenHeight;
    return {(p.x / (p.z * t * aspect) + 1) * 0.5f * screenWidth, (1 - p.y / (p.z * t)) * 0.5f * screenHeight};
}

float luminance(const Image& image, int x, int y) {
    const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
    return 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2];
}

// The picture's mean luminance over a square of `side` pixels at (u, v), as
// a screen pixel that covers that much of the picture sees it; `upsideDown`
// reads the picture turned over, which a page shown right must not match.
float pictureAt(const Image& picture, Vec2 uv, int side, bool upsideDown) {
    const int cx = static_cast<int>(uv.x * picture.width);
    const int cy = static_cast<int>((upsideDown ? 1 - uv.y : uv.y) * picture.height);
    float sum = 0;
    int count = 0;
    for (int y = cy - side / 2; y <= cy + side / 2; ++y)
        for (int x = cx - side / 2; x <= cx + side / 2; ++x)
            if (x >= 0 && y >= 0 && x < picture.width && y < picture.height) {
                sum += luminance(picture, x, y);
                ++count;
            }
    return count ? sum / count : 0;
}

struct PageMatch {
    int patterned = 0;   // tiles of the picture with something printed on them
    int correlated = 0;  // of those, tiles whose pixels in the frame follow the picture
};

// The page cut into tiles; in each tile with print on it, the normalised
// correlation of the frame's pixels with the picture's. Content standing on
// the page hides some tiles; the rest must show the page.
PageMatch matchPage(const Image& frame, const Image& picture, bool upsideDown) {
    constexpr int columns = 6, rows = 8, samples = 14;
    const float pageHeight = pageWidth * static_cast<float>(picture.height) / static_cast<float>(picture.width);
    const float shownWidth = onScreen({1, 0.5f}, pageHeight).x - onScreen({0, 0.5f}, pageHeight).x;
    const int footprint = std::max(1, static_cast<int>(picture.width / shownWidth));
    PageMatch match;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            std::vector<float> seen, printed;
            for (int j = 0; j < samples; ++j)
                for (int i = 0; i < samples; ++i) {
                    const Vec2 uv{(column + (i + 0.5f) / samples) / columns, (row + (j + 0.5f) / samples) / rows};
                    const Vec2 at = onScreen(uv, pageHeight);
                    const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
                    if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) continue;
                    seen.push_back(luminance(frame, x, y));
                    printed.push_back(pictureAt(picture, uv, footprint, upsideDown));
                }
            if (seen.size() < 10) continue;
            const auto mean = [](const std::vector<float>& v) {
                float s = 0;
                for (float x : v) s += x;
                return s / static_cast<float>(v.size());
            };
            const float ms = mean(seen), mp = mean(printed);
            float sp = 0, ss = 0, pp = 0;
            for (size_t k = 0; k < seen.size(); ++k) {
                sp += (seen[k] - ms) * (printed[k] - mp);
                ss += (seen[k] - ms) * (seen[k] - ms);
                pp += (printed[k] - mp) * (printed[k] - mp);
            }
            if (std::sqrt(pp / static_cast<float>(printed.size())) < 12) continue;  // plain paper
            ++match.patterned;
            if (ss > 0 && sp / std::sqrt(ss * pp) > 0.6f) ++match.correlated;
        }
    return match;
}

// The share of the frame taken by its most common colour, in steps of 8 per
// channel.
float commonestColourShare(const Image& frame) {
    std::map<int, int> counts;
    for (size_t i = 0; i < frame.rgba.size(); i += 4)
        ++counts[(frame.rgba[i] >> 3) << 10 | (frame.rgba[i + 1] >> 3) << 5 | frame.rgba[i + 2] >> 3];
    int most = 0;
    for (const auto& [colour, count] : counts) most = std::max(most, count);
    return static_cast<float>(most) / static_cast<float>(frame.width * frame.height);
}

// A shot of a page scene: its page at the reading pose from frame 0, then
// the session's events, and the frame taken.
struct Shot {
    std::string scene, events;  // events: a JSON array's items, or ""
    int frame;
};

TEST(PagePictures, EveryPageSceneShowsItsPageAroundItsContentAndIsNotOneColour) {
    std::vector<Shot> shots;
    for (const std::string scene : pageScenes) shots.push_back({scene, "", 150});
    // After a drive in circles at speed the page is still there, not a grey ground.
    std::ifstream circle(std::string(BOOKAR_SOURCE_DIR) + "/content/sessions/car_circle.json");
    const std::string session((std::istreambuf_iterator<char>(circle)), std::istreambuf_iterator<char>());
    shots.push_back({"Car", session.substr(session.find('[') + 1, session.rfind(']') - session.find('[') - 1), 390});

    TempFolder scratch;
    std::vector<pid_t> runs;
    for (size_t i = 0; i < shots.size(); ++i) {
        const Shot& shot = shots[i];
        const std::string name = std::to_string(i);
        scratch.write(name + ".json", R"([{"frame": 0, "images": [{"name": ")" + shot.scene +
                                          R"(", "state": "tracking", "position": [0, -0.03, 0.42],
                                          "rotation": [-0.4617, 0, 0, 0.887]}]})" +
                                          (shot.events.empty() ? "" : ", " + shot.events) + "]");
        runs.push_back(spawnProgram(BOOKAR_BINARY,
                                    {"run", "--data", (scratch.path / ("data-" + name)).string(), "--scene", shot.scene,
                                     "--frames", std::to_string(shot.frame + 10), "--frame-time", "0.02", "--input",
                                     (scratch.path / (name + ".json")).string(), "--screenshot",
                                     std::to_string(shot.frame) + ":" + (scratch.path / (name + ".png")).string()},
                                    (scratch.path / (name + ".out")).string(),
                                    (scratch.path / (name + ".err")).string()));
    }
    for (size_t i = 0; i < runs.size(); ++i) {
        const Shot& shot = shots[i];
        const std::string name = std::to_string(i);
        SCOPED_TRACE(shot.scene + " at frame " + std::to_string(shot.frame));
        const Finished run = waitForProgram(runs[i], scratch, name + ".out", name + ".err");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.out.find("summary: errors logged: 0\n"), std::string::npos) << run.out;
        const Image frame = readPng(scratch.path / (name + ".png"));
        ASSERT_EQ(frame.width, screenWidth);
        const Image picture = readPng(std::filesystem::path(BOOKAR_SOURCE_DIR) / "content/resources/TriggerPages" /
                                      (shot.scene + ".png"));

        const PageMatch page = matchPage(frame, picture, false);
        ASSERT_GT(page.patterned, 20);
        EXPECT_GE(page.correlated * 2, page.patterned)
            << page.correlated << " of " << page.patterned << " printed tiles of the page are seen";
        const PageMatch turned = matchPage(frame, picture, true);
        EXPECT_LT(turned.correlated * 4, turned.patterned) << "the measure tells the page from the page upside down";

        EXPECT_LT(commonestColourShare(frame), 0.5f);
    }
}

}  // namespace
}  // namespace bookar::test_support
