#pragma once
// What the device's AR tracking sees, and the framework's per-frame update
// that turns it into events. On the desktop the host's input timeline (or a
// test) reports the pages, or a camera feed does: it reports what the vision
// tracker found in the camera's frames, at the start of each update.
//
// Poses are in session space: relative to the session origin, where the
// camera starts, looking along +Z. A page stays reported, with its last pose
// and state, until it is removed, as a real device keeps reporting a page it
// knows every frame.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ar/camera_image.h"
#include "platform/ar/tracked_image.h"
#include "platform/base/rotation.h"
#include "platform/base/ref.h"
#include "platform/base/system.h"

namespace bookar {

class ARCameraManager;
class ARTrackedImageManager;

struct ImageReport {
    std::string name;  // the reference image's name
    TrackingState state = TrackingState::Tracking;
    Vec3 position{0, 0, 0};
    Quat rotation = identityRotation();
};

// The light of the camera image as far as the device could estimate it.
struct ARLightEstimationData {
    std::optional<float> averageBrightness;
    std::optional<float> averageColorTemperature;  // kelvin
    std::optional<Color> colorCorrection;
};

struct App;
class ARSource;
class Log;
class RuntimePermissions;

// What a camera sees, handed to the source on the main thread.
class ARFeed {
public:
    virtual ~ARFeed() = default;
    // Reports and removes the pages of the latest camera frame.
    virtual void deliver(ARSource& source) = 0;
    // That frame's pixels.
    virtual const CameraImage& image() const = 0;
};

class ARSource : public System {
public:
    // While `permissions` does not allow the camera, nothing is tracked;
    // the first such frame says so on the log.
    explicit ARSource(const App& app, const RuntimePermissions* permissions = nullptr, Log* log = nullptr)
        : app_(app), permissions_(permissions), log_(log) {}

    // A report replaces an earlier one of the same name and keeps its place
    // in the order of reports.
    void report(ImageReport image);
    void report(std::string_view name, TrackingState state, Vec3 position, Quat rotation);
    void remove(std::string_view name);
    const std::vector<ImageReport>& images() const { return images_; }
    const ImageReport* find(std::string_view name) const;

    // The estimate carried by every camera frame from now on.
    ARLightEstimationData lightEstimate;

    // The framework's update, once per frame in the tracking phase: every
    // enabled tracked-image manager and camera manager raises its events.
    // Development mode tracks nothing, nor does a device without the camera.
    void run(Phase) override;
    // Whether the app may use the camera: without it the pages reported are
    // not seen.
    bool cameraAllowed() const;
    void update();

    // A camera feed delivers before the managers update, every update.
    void setFeed(std::unique_ptr<ARFeed> feed) { feed_ = std::move(feed); }
    bool hasFeed() const { return feed_ != nullptr; }
    // The current camera frame, whose pages are the ones reported now; null
    // without a camera feed.
    const CameraImage* cameraImage() const { return feed_ ? &feed_->image() : nullptr; }

    // Managers take part while they are enabled.
    void join(ARTrackedImageManager& manager);
    void leave(ARTrackedImageManager& manager);
    void join(ARCameraManager& manager);
    void leave(ARCameraManager& manager);

private:
    template <class M>
    void updateAll(std::vector<Ref<M>>& managers);
    const App& app_;
    const RuntimePermissions* permissions_;
    Log* log_;
    bool saidNoCamera_ = false;
    std::unique_ptr<ARFeed> feed_;
    std::vector<ImageReport> images_;
    std::vector<Ref<ARTrackedImageManager>> imageManagers_;
    std::vector<Ref<ARCameraManager>> cameraManagers_;
    bool updating_ = false;
};

}  // namespace bookar
