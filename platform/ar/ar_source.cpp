/*
 * Keeps the latest report of each page by name and, once per frame, lets the feed refresh those
 * reports before the enabled managers read them. Image managers update before camera managers.
 * Managers are held as weak entries, and `updating_` tells `leave` whether the lists are being
 * walked.
 */
#include "platform/ar/ar_source.h"

#include <algorithm>

#include "platform/ar/ar_camera_manager.h"
#include "platform/ar/tracked_image_manager.h"
#include "platform/base/log.h"
#include "platform/services/app.h"
#include "platform/services/runtime_permissions.h"

namespace bookar {

void ARSource::report(ImageReport image) { report(image.name, image.state, image.position, image.rotation); }

void ARSource::report(std::string_view name, TrackingState state, Vec3 position, Quat rotation) {
    // Updated in place, so that a page reported every frame costs no allocation.
    for (ImageReport& known : images_) {
        if (known.name == name) {
            known.state = state;
            known.position = position;
            known.rotation = rotation;
            return;
        }
    }
    // This may move the list, so a pointer from `find` holds only until a new name is reported or
    // a page is removed.
    images_.push_back({std::string(name), state, position, rotation});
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
    // Walked by index, because a handler that enables a manager appends to this list and may move
    // it.
    for (size_t i = 0; i < known; ++i)
        if (M* manager = managers[i].get()) manager->update(*this);
}

bool ARSource::cameraAllowed() const { return !permissions_ || permissions_->allows(permission::camera); }

void ARSource::run(Phase) {
    if (app_.editor) return;
    if (!cameraAllowed()) {
        // Said once, when something first looks for pages.
        const bool looking = !imageManagers_.empty() || !cameraManagers_.empty();
        if (looking && !saidNoCamera_ && log_)
            log_->info("AR: the camera permission is denied, so the camera shows nothing and no page is tracked");
        // Stays false while no manager has joined, so the message waits for the first one instead
        // of being used up on an earlier frame.
        saidNoCamera_ = saidNoCamera_ || looking;
        return;
    }
    update();
}

void ARSource::update() {
    // Delivering first lets the managers see the reports and the camera image of the same frame.
    if (feed_) feed_->deliver(*this);
    updating_ = true;
    updateAll(imageManagers_);
    updateAll(cameraManagers_);
    updating_ = false;
    // Drops the entries blanked by `leave` during the walk, along with those of managers that are
    // gone.
    auto gone = [](const auto& manager) { return !manager; };
    std::erase_if(imageManagers_, gone);
    std::erase_if(cameraManagers_, gone);
}

namespace {
template <class M>
void leaveList(std::vector<Ref<M>>& managers, M& manager, bool updating) {
    for (Ref<M>& entry : managers)
        if (entry.get() == &manager) entry = Ref<M>();
    // Erasing during a walk would shift the later entries: with the first of three gone, the
    // second would be passed over and the index would run past the end. The blank entry is left
    // for `update` to erase.
    if (!updating) std::erase_if(managers, [](const Ref<M>& m) { return !m; });
}
}  // namespace

void ARSource::join(ARTrackedImageManager& manager) { imageManagers_.emplace_back(&manager); }
void ARSource::leave(ARTrackedImageManager& manager) { leaveList(imageManagers_, manager, updating_); }
void ARSource::join(ARCameraManager& manager) { cameraManagers_.emplace_back(&manager); }
void ARSource::leave(ARCameraManager& manager) { leaveList(cameraManagers_, manager, updating_); }

}  // namespace bookar
