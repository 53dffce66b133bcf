#pragma once
// What the device's AR tracking sees, and the framework's per-frame update
// that turns it into events. On the desktop the host's input timeline (or a
// test) reports the pages; a recogniser could report into the same place.
//
// Poses are in session space: relative to the session origin, where the
// camera starts, looking along +Z. A page stays reported, with its last pose
// and state, until it is removed, as a real device keeps reporting a page it
// knows every frame.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ar/tracked_image.h"
#include "platform/core/system.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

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

class ARSource : public System {
public:
    explicit ARSource(const App& app) : app_(app) {}

    // A report replaces an earlier one of the same name and keeps its place
    // in the order of reports.
    void report(ImageReport image);
    void remove(std::string_view name);
    const std::vector<ImageReport>& images() const { return images_; }
    const ImageReport* find(std::string_view name) const;

    // The estimate carried by every camera frame from now on.
    ARLightEstimationData lightEstimate;

    // The framework's update, once per frame in the tracking phase: every
    // enabled tracked-image manager and camera manager raises its events.
    // Development mode tracks nothing.
    void run(Phase) override;
    void update();

    // Managers take part while they are enabled.
    void join(ARTrackedImageManager& manager);
    void leave(ARTrackedImageManager& manager);
    void join(ARCameraManager& manager);
    void leave(ARCameraManager& manager);

private:
    template <class M>
    void updateAll(std::vector<Ref<M>>& managers);
    const App& app_;
    std::vector<ImageReport> images_;
    std::vector<Ref<ARTrackedImageManager>> imageManagers_;
    std::vector<Ref<ARCameraManager>> cameraManagers_;
    bool updating_ = false;
};

}  // namespace bookar
