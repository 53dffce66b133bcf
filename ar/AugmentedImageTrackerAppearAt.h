#pragma once
// Shows its own object on the page named `markerName` by moving the AR rig
// instead of the content, and scales the rig by `scaleMultiplier`. The
// content stays hidden until the page is first fully tracked.
#include <string>

#include "ar/page_tracking.h"
#include "platform/ar/session_origin.h"
#include "platform/core/component.h"

namespace bookar {

class AugmentedImageTrackerAppearAt : public Component {
public:
    static void describe(TypeBuilder<AugmentedImageTrackerAppearAt>& type);
    std::string markerName;
    float scaleMultiplier = 1;

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

private:
    void place(const ARTrackedImage& image);
    Ref<ARTrackedImageManager> m_TrackedImageManager_;
    Ref<ARSessionOrigin> sessionOrigin_;
    bool tracked_ = false;  // the content was shown
};

}  // namespace bookar
