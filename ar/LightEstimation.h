#pragma once
// A light that follows the AR camera's light estimate: on each camera frame
// of `cameraManager` the light on this object takes the estimated brightness
// as its intensity, the colour temperature and the colour correction as its
// colour, each only when the frame carries it. It listens exactly while it is
// enabled and has a camera manager.
#include <optional>

#include "platform/ar/ar_camera_manager.h"
#include "platform/base/math.h"
#include "platform/core/component.h"
#include "platform/render/light.h"

namespace bookar {

class LightEstimation : public Component {
public:
    static void describe(TypeBuilder<LightEstimation>& type);
    Ref<ARCameraManager> m_CameraManager;

    ARCameraManager* cameraManager() const { return m_CameraManager.get(); }
    // Moves the subscription from the old manager to the new one.
    void setCameraManager(ARCameraManager* manager);

    // The last values received; none until a frame carried one.
    std::optional<float> brightness() const { return brightness_; }
    std::optional<float> colorTemperature() const { return colorTemperature_; }
    std::optional<Color> colorCorrection() const { return colorCorrection_; }

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

private:
    void subscribe();
    void unsubscribe();
    void frameChanged(const ARCameraFrameEventArgs& args);
    std::optional<float> brightness_, colorTemperature_;
    std::optional<Color> colorCorrection_;
    Ref<Light> m_Light_;
};

}  // namespace bookar
