#pragma once
// Shows its own object on the page named `markerName` by moving the AR rig
// instead of the content; nothing is hidden and the rig keeps its scale.
#include <string>

#include "ar/page_tracking.h"
#include "platform/ar/session_origin.h"
#include "platform/core/component.h"

namespace bookar {

class AugmentedImageTrackerBattle : public Component {
public:
    static void describe(TypeBuilder<AugmentedImageTrackerBattle>& type);
    std::string markerName;

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

private:
    void place(const ARTrackedImage& image);
    Ref<ARTrackedImageManager> m_TrackedImageManager_;
    Ref<ARSessionOrigin> sessionOrigin_;
};

}  // namespace bookar
