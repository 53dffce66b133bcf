#pragma once
// The AR camera manager, on the AR camera's object: raises `frameReceived`
// for every camera frame, once per frame in the framework's update, with the
// light estimate of that frame. With a camera frame of a known lens it gives
// the camera on its object the field of view that the frame shows on screen.
#include "platform/ar/ar_event.h"
#include "platform/ar/ar_source.h"

namespace bookar {

struct ARCameraFrameEventArgs {
    ARLightEstimationData lightEstimation;
};

class ARCameraManager : public Component {
public:
    static void describe(TypeBuilder<ARCameraManager>& type);
    AREvent<ARCameraFrameEventArgs> frameReceived;

    void onEnable() override;
    void onDisable() override;
    void update(const ARSource& source);

private:
    ARCameraFrameEventArgs frame_;
};

}  // namespace bookar
