// The camera feed in the engine: the pages of a clip's frames become the
// tracked-image manager's events in the tracking phase, one camera frame
// behind, with the camera frame itself at hand; a frame that cannot be read
// is one error line, and the end of the source another.
#include <opencv2/imgcodecs.hpp>

#include "book_clips.h"
#include "platform/ar/camera_feed.h"
#include "platform/ar/tracked_image_manager.h"
#include "support/engine_fixture.h"

namespace bookar::test_support {
namespace {

// One line per event of the manager on its object: "frame N: added A | updated B | removed C".
class EventsSeen : public Component {
public:
    static void describe(TypeBuilder<EventsSeen>& type) { type.name("EventsSeen"); }
    void onStart() override {
        getComponent<ARTrackedImageManager>()->trackedImagesChanged.subscribe(
            *this, [this](const ARTrackedImagesChangedEventArgs& changes) {
                std::string line = "frame " + std::to_string(engine().time.frameCount) + ":";
                auto list = [&](const char* what, const std::vector<ARTrackedImage*>& images) {
                    line += std::string(" ") + what;
                    for (ARTrackedImage* image : images)
                        line += " " + image->referenceImageName +
                                (image->trackingState == TrackingState::Tracking ? "" : "(limited)");
                };
                list("added", changes.added);
                list("| updated", changes.updated);
                list("| removed", changes.removed);
                if (lines.empty() || lines.back().substr(lines.back().find(':')) != line.substr(line.find(':')))
                    lines.push_back(line);  // runs of the same event are told once
                cameraFrames.push_back(engine().system<ARSource>().cameraImage()->frame);
            });
    }
    std::vector<std::string> lines;
    std::vector<int64_t> cameraFrames;
};

TEST(CameraFeed, AClipsPagesBecomeTheManagersEventsOneCameraFrameBehind) {
    TempFolder content, data, clipFolder;
    // Earth is in view in camera frames 2 to 9; frame 5 cannot be read.
    const camclip::ClipRenderer clip(camclip::ClipSpec::parse(R"({"frames": 24, "seed": 3, "pages": [
        {"name": "Earth", "path": [{"frame": 2, "position": [0, 0, 0.4]}, {"frame": 9, "position": [0.01, 0, 0.4]}]}]})"),
                                     camclip::pictures());
    camclip::writeClip(clip, clipFolder.path);
    clipFolder.write("frame_00005.png", "not a picture");
    content.writeScene("rig", R"([{"name": "Origin", "components": [{"type": "ARSessionOrigin"},
        {"type": "ARTrackedImageManager", "fields": {"referenceLibrary": "AR/ReferenceImageLibrary"}},
        {"type": "EventsSeen"}]}])");
    auto engine = makeEngine(data.path, {.contentFolders = {camclip::builtInContentFolder(), content.path}});
    engine->registry.add<EventsSeen>();
    ASSERT_TRUE(engine->scenes.load("rig"));
    engine->system<ARSource>().setFeed(
        openCameraFeed(clipFolder.path.string(), CameraLens{}, engine->content, engine->log));
    for (int i = 0; i < 30; ++i) engine->frame();

    // Camera frame 5 is missing: the page keeps its last report for it.
    // Once the page has gone (camera frame 10) it is reported, predicted,
    // for as many frames as the tracker tells a predicted page, then removed.
    const int removedIn = 11 + VisionSettings{}.toldPredictions;
    EXPECT_EQ(engine->find("Origin")->getComponent<EventsSeen>()->lines,
              (std::vector<std::string>{"frame 3: added Earth | updated | removed",
                                        "frame 4: added | updated Earth | removed",
                                        "frame 11: added | updated Earth(limited) | removed",
                                        "frame " + std::to_string(removedIn) + ": added | updated | removed Earth(limited)"}));

    const std::string skipped = "camera: frame 5 (" + (clipFolder.path / "frame_00005.png").string() + ") cannot be read; skipped";
    EXPECT_EQ(engine->log.errors(), (std::vector<std::string>{
                                        skipped, "camera: the camera source " + clipFolder.path.string() +
                                                     " ended after 24 frames; no pages are seen from now on"}));
    const CameraImage& image = *engine->system<ARSource>().cameraImage();
    EXPECT_EQ(image.width, 640);
    EXPECT_EQ(image.height, 480);
    EXPECT_EQ(image.rgb.size(), 640u * 480 * 3);
    EXPECT_EQ(image.frame, 23);
    // The camera frame at hand is the one whose pages are reported.
    const auto& frames = engine->find("Origin")->getComponent<EventsSeen>()->cameraFrames;
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.front(), 2);
}

// Frames 1 and 3 fail in ways no one planned for, frame 2 is not a picture
// the tracker can take: each costs its frame, one error line, and the feed
// goes on to the end of its frames.
class FailingSource : public CameraSource {
public:
    Read next(cv::Mat& frame, std::string&) override {
        switch (n_++) {
            case 1: throw std::runtime_error("the device went away");
            case 2: frame = cv::Mat(480, 640, CV_8UC2, cv::Scalar(0, 0)); return Read::Frame;
            case 3: throw 42;
            case 5: return Read::Ended;
            default: frame = cv::Mat(480, 640, CV_8UC3, cv::Scalar(90, 120, 150)); return Read::Frame;
        }
    }

private:
    int n_ = 0;
};

TEST(CameraFeed, AnyFailureOfAFrameIsOneErrorLineAndTheFeedGoesOn) {
    TempFolder data;
    auto engine = makeEngine(data.path, {.contentFolders = {camclip::builtInContentFolder()}});
    engine->system<ARSource>().setFeed(std::make_unique<CameraFeed>(std::make_unique<FailingSource>(), "failing",
                                                                    std::make_unique<PageIndex>(), CameraLens{}, engine->log));
    for (int i = 0; i < 8; ++i) engine->frame();
    const std::vector<std::string> errors = engine->log.errors();
    ASSERT_EQ(errors.size(), 4u) << ::testing::PrintToString(errors);
    EXPECT_EQ(errors[0], "camera: frame 1 could not be processed (the device went away); skipped");
    EXPECT_TRUE(errors[1].starts_with("camera: frame 2 could not be processed (OpenCV")) << errors[1];
    EXPECT_EQ(errors[2], "camera: frame 3 could not be processed (an unknown failure); skipped");
    EXPECT_EQ(errors[3], "camera: the camera source failing ended after 5 frames; no pages are seen from now on");
    EXPECT_EQ(engine->system<ARSource>().cameraImage()->frame, 4);
}

}  // namespace
}  // namespace bookar::test_support
