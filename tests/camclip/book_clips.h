#pragma once
// The book's pages, indexed once for all the tests of a program (indexing
// is the slow part), and a clip run through the vision tracker frame by
// frame, next to the clip's truth.
#include <string>
#include <vector>

#include "camclip/clip.h"
#include "platform/ar/page_index.h"
#include "platform/ar/vision_tracker.h"

namespace bookar::camclip {

inline const std::vector<PagePicture>& pictures() {
    static const std::vector<PagePicture> book = bookPictures();
    return book;
}

inline const PageIndex& bookIndex() {
    static const PageIndex index = [] {
        PageIndex built;
        indexPictures(pictures(), built);
        return built;
    }();
    return index;
}

struct SeenFrame {
    std::vector<PageTruth> truth;
    std::vector<PageSighting> seen;
};

inline std::vector<SeenFrame> track(const std::string& clipJson, const std::vector<PagePicture>& drawn = pictures()) {
    const ClipRenderer clip(ClipSpec::parse(clipJson), drawn);
    CameraLens lens;
    lens.fieldOfView = clip.spec().fieldOfView;
    VisionTracker tracker(bookIndex(), lens);
    std::vector<SeenFrame> frames;
    cv::Mat frame;
    for (int n = 0; n < clip.spec().frames; ++n) {
        SeenFrame f;
        clip.render(n, frame, f.truth);
        f.seen = tracker.process(frame);
        frames.push_back(std::move(f));
    }
    return frames;
}

inline const std::string& nameOf(const PageSighting& seen) { return bookIndex().page(seen.page).name; }

}  // namespace bookar::camclip
