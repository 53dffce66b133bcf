#pragma once
// Puts `character` onto the page named `markerName` each time the page is
// reported, whatever its tracking state, and makes `character` the anchor of
// the MarkerAnchor in it, which smooths what it carries into that pose.
#include <string>

#include "ar/page_tracking.h"
#include "platform/core/component.h"

namespace bookar {

class AugmentedImageTracker : public Component {
public:
    static void describe(TypeBuilder<AugmentedImageTracker>& type);
    Ref<GameObject> character;  // the content root; the object with a MarkerAnchor when empty
    std::string markerName;

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

private:
    void anchorCharacter();
    void place(const ARTrackedImage& image);
    Ref<ARTrackedImageManager> m_TrackedImageManager_;
    Ref<Camera> ARCamera_;
};

}  // namespace bookar
