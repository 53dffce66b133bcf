#pragma once
// The tracked-image manager of the AR framework. It sits on the session
// origin and, in the framework's per-frame update, raises
// `trackedImagesChanged`: a page seen for the first time is in the added
// list, a page still seen in the updated list, every frame, and a page no
// longer seen once in the removed list. Only the pages of its reference image
// library are recognised.
#include <string>
#include <vector>

#include "platform/ar/ar_event.h"
#include "platform/ar/reference_image_library.h"
#include "platform/ar/tracked_image.h"
#include "platform/base/fields.h"
#include "platform/base/resource_path.h"

namespace bookar {

class ARSource;

class ARTrackedImageManager : public Component {
public:
    static void describe(TypeBuilder<ARTrackedImageManager>& type);
    ResourcePath referenceLibrary;  // a reference image library file

    AREvent<ARTrackedImagesChangedEventArgs> trackedImagesChanged;
    const ReferenceImageLibrary& library() const { return library_; }

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

    // The framework's update for this frame.
    void update(const ARSource& source);

private:
    ARTrackedImage& track(const std::string& name);
    ReferenceImageLibrary library_;
    std::vector<Ref<ARTrackedImage>> known_;  // in the order they were first seen
    ARTrackedImagesChangedEventArgs changes_;
    std::vector<std::string> unknownNamesLogged_;
};

}  // namespace bookar
