#pragma once
// Opens the scene of a page: the first time a page other than the current
// scene's own is fully tracked while the scene's own page is not, it shows
// the progress dialog and loads the scene named after the page in the
// background. Pages count from their first update, never from the frame
// they are first seen.
#include <string>

#include "ar/page_tracking.h"
#include "platform/core/component.h"

namespace bookar {

class AugmentedImageSceneLoaderOriginal : public Component {
public:
    static void describe(TypeBuilder<AugmentedImageSceneLoaderOriginal>& type);
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

private:
    void loadFirstTrackedPage(const ARTrackedImagesChangedEventArgs& changes);
    bool ownPageTracked(const ARTrackedImagesChangedEventArgs& changes) const;
    Ref<ARTrackedImageManager> m_TrackedImageManager_;
    std::string sceneName_;   // the scene this loader lives in
    bool isLoading_ = false;  // a load was started
    Ref<Camera> ARCamera_;
};

}  // namespace bookar
