#include "platform/ar/ar_source.h"

#include <algorithm>

#include "platform/ar/ar_camera_manager.h"
#include "platform/ar/tracked_image_manager.h"
#include "platform/services/app.h"

namespace bookar {

void ARSource::report(ImageReport image) {
    for (ImageReport& known : images_) {
        if (known.name == image.name) {
            known = std::move(image);
            return;
        }
    }
    images_.push_back(std::move(image));
}

void ARSource::remove(std::string_view name) {
    std::erase_if(images_, [&](const ImageReport& image) { return image.name == name; });
}

const ImageReport* ARSource::find(std::string_view name) const {
    for (const ImageReport& image : images_)
        if (image.name == name) return &image;
    return nullptr;
}

template <class M>
void ARSource::updateAll(std::vector<Ref<M>>& managers) {
    // Handlers may enable or disable managers: a manager that joins now is
    // updated from the next frame, one that leaves is skipped.
    const size_t known = managers.size();
    for (size_t i = 0; i < known; ++i)
        if (M* manager = managers[i].get()) manager->update(*this);
}

void ARSource::run(Phase) {
    if (!app_.editor) update();
}

void ARSource::update() {
    updating_ = true;
    updateAll(imageManagers_);
    updateAll(cameraManagers_);
    updating_ = false;
    auto gone = [](const auto& manager) { return !manager; };
    std::erase_if(imageManagers_, gone);
    std::erase_if(cameraManagers_, gone);
}

namespace {
template <class M>
void leaveList(std::vector<Ref<M>>& managers, M& manager, bool updating) {
    for (Ref<M>& entry : managers)
        if (entry.get() == &manager) entry = Ref<M>();
    if (!updating) std::erase_if(managers, [](const Ref<M>& m) { return !m; });
}
}  // namespace

void ARSource::join(ARTrackedImageManager& manager) { imageManagers_.emplace_back(&manager); }
void ARSource::leave(ARTrackedImageManager& manager) { leaveList(imageManagers_, manager, updating_); }
void ARSource::join(ARCameraManager& manager) { cameraManagers_.emplace_back(&manager); }
void ARSource::leave(ARCameraManager& manager) { leaveList(cameraManagers_, manager, updating_); }

}  // namespace bookar
