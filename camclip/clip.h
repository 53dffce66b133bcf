#pragma once
// A synthetic camera clip: the trigger pages drawn into frames along given
// paths over a textured table, with blur, noise, a change of light and hands
// passing over them, and the truth of every frame (which pages show, where
// their corners are, their pose).
//
// A clip is described in JSON:
//
//   { "size": [640, 480], "fieldOfView": 60, "frames": 40, "seed": 3,
//     "pages": [ { "name": "Earth",
//                  "path": [ {"frame": 0, "position": [0, 0, 0.45], "turn": [0, 0, 0]},
//                            {"frame": 39, "position": [0.05, 0, 0.4], "turn": [20, -15, 5]} ] } ],
//     "blur": [ {"frame": 0, "value": 0.8} ],        // Gaussian sigma, pixels
//     "noise": [ {"frame": 0, "value": 3} ],         // sigma, grey levels
//     "light": [ {"frame": 0, "value": 1}, {"frame": 39, "value": 0.6} ],  // brightness factor
//     "hands": [ {"from": 10, "to": 20, "start": [100, 240], "end": [320, 240], "size": [180, 260]} ],
//     "exposure": 0.5,                              // share of a frame the shutter is open
//     "table": "/usr/share/mypaint/backgrounds/ramon/HR_Cork.png" }  // a photograph to lay the pages on
//
// Positions are metres in session space (camera at the origin looking along
// +Z, +Y up); `turn` is degrees about the camera's axes (Z, then X, then Y)
// of a page that faces the camera upright at [0, 0, 0]. A page is in view
// from its first key frame to its last (to the end with a single key),
// moving linearly between keys; the
// keyed values are linear between keys and held outside them. A hand is an
// ellipse of `size` pixels whose centre moves from `start` to `end`. Each
// number has bounds (blur at most 50 pixels, at most 100,000 frames, ...)
// so that no clip asks for more memory or time than a test can give; a
// clip beyond them is a ClipError naming the field and its bounds.
#include <array>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "platform/ar/camera_lens.h"
#include "platform/ar/page_pose.h"

namespace bookar {
class ContentIndex;
class PageIndex;
}  // namespace bookar

namespace bookar::camclip {

class ClipError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PoseKey {
    int frame = 0;
    Vec3 position{0, 0, 0.5f};
    Vec3 turn{0, 0, 0};
};

struct Keyed {
    int frame = 0;
    double value = 0;
};

struct Hand {
    int from = 0, to = 0;
    cv::Point2f start, end;
    cv::Size2f size{160, 240};
};

struct ClipSpec {
    // What a clip may ask for: beyond these a clip costs more than any test of
    // the tracker needs.
    static constexpr int maxFrames = 100000, maxPages = 100, maxHands = 100;
    cv::Size size{640, 480};
    double fieldOfView = 60;
    int frames = 30;
    int seed = 1;
    struct Page {
        std::string name;
        std::vector<PoseKey> path;
    };
    std::vector<Page> pages;
    double exposure = 0;  // the share of a frame's time the shutter is open: moving pages smear
    std::vector<Keyed> blur, noise, light;
    std::vector<Hand> hands;
    std::filesystem::path table;  // a picture tiled under the pages; a drawn table when empty

    // Throws ClipError saying what is wrong.
    static ClipSpec parse(const std::string& json);
};

// A page as clips draw it: its picture and printed width.
struct PagePicture {
    std::string name;
    cv::Mat picture;  // BGR
    float width = 0;  // metres
};

// The pages of the content's "AR/ReferenceImageLibrary" that have pictures.
// Throws ClipError when the library or a picture cannot be read.
std::vector<PagePicture> loadPagePictures(const ContentIndex& content);
// The content folder of the source tree, which holds the book's pages.
std::filesystem::path builtInContentFolder();
// The built-in content folder's pages.
std::vector<PagePicture> bookPictures();
// An index of those pages, as the app builds it.
void indexPictures(const std::vector<PagePicture>& pictures, PageIndex& index);

struct PageTruth {
    std::string name;
    std::array<cv::Point2f, 4> corners;  // top left, top right, bottom right, bottom left
    PagePose pose;
    double visible = 0;  // share of the page's area that is in the frame and not covered
};

class ClipRenderer {
public:
    // Throws ClipError for a page of the clip that is not among the pictures.
    ClipRenderer(ClipSpec spec, const std::vector<PagePicture>& pictures);

    const ClipSpec& spec() const { return spec_; }
    CameraIntrinsics intrinsics() const;
    // Frame `n` (BGR) and what it shows: pages with some part in view.
    void render(int n, cv::Mat& frame, std::vector<PageTruth>& truth) const;

private:
    struct Drawn {
        float width = 0;
        std::vector<cv::Mat> levels;  // the picture halved again and again
    };
    ClipSpec spec_;
    std::vector<Drawn> drawn_;  // per page of the clip
    cv::Mat background_, skin_;
};

// Writes frames frame_00000.png ... and truth.json into `folder`.
void writeClip(const ClipRenderer& clip, const std::filesystem::path& folder);

}  // namespace bookar::camclip
