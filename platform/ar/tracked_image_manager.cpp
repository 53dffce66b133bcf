/*
 * Turns the page reports of the AR source into scene objects. onCreate() loads the reference
 * library, and joining the source ties the manager to it while enabled. On each update() a
 * reported name is looked up in known_, which lasts from frame to frame, and gets an object
 * through track() if it is new and in the library. Names the source no longer finds lose their
 * object, and listeners then receive the frame's changes_.
 */
#include "platform/ar/tracked_image_manager.h"

#include <algorithm>

#include "platform/ar/ar_source.h"
#include "platform/core/engine.h"
#include "platform/core/world.h"

namespace bookar {

void ARTrackedImageManager::describe(TypeBuilder<ARTrackedImageManager>& type) {
    type.name("ARTrackedImageManager").field("referenceLibrary", &ARTrackedImageManager::referenceLibrary);
}

void ARTrackedImageManager::onCreate() {
    if (referenceLibrary.empty()) {
        engine().log.error("AR: the tracked-image manager on \"" + gameObject().path() +
                           "\" has no reference image library; it recognises no page");
        return;
    }
    try {
        library_ = ReferenceImageLibrary::load(referenceLibrary.file);
    } catch (const ReferenceImageLibraryError& e) {
        engine().log.error(std::string("AR: ") + e.what());
    }
}

void ARTrackedImageManager::onEnable() { engine().system<ARSource>().join(*this); }

void ARTrackedImageManager::onDisable() { engine().system<ARSource>().leave(*this); }

ARTrackedImage& ARTrackedImageManager::track(const std::string& name) {
    GameObject& object = engine().createObject("Tracked Image " + name, &transform());
    auto& image = object.addComponent<ARTrackedImage>();
    // This name is the key by which update() finds the image again in later frames.
    image.referenceImageName = name;
    known_.emplace_back(&image);
    return image;
}

void ARTrackedImageManager::update(const ARSource& source) {
    changes_.added.clear();
    changes_.updated.clear();
    changes_.removed.clear();
    // An image object destroyed by someone else is forgotten; its page counts
    // as new when it is seen again.
    std::erase_if(known_, [](const Ref<ARTrackedImage>& image) { return !image; });

    for (const ImageReport& report : source.images()) {
        ARTrackedImage* image = nullptr;
        // Dead references were erased above, so each k can be dereferenced.
        for (const Ref<ARTrackedImage>& k : known_)
            if (k->referenceImageName == report.name) {
                image = k.get();
                break;
            }
        if (image) {
            changes_.updated.push_back(image);
        } else if (library_.contains(report.name)) {
            // The image is in known_ from here on, so a second report of the same name in this
            // frame would count as updated too.
            image = &track(report.name);
            changes_.added.push_back(image);
        } else {
            // A name reported in 60 frames running is logged once.
            if (std::find(unknownNamesLogged_.begin(), unknownNamesLogged_.end(), report.name) ==
                unknownNamesLogged_.end()) {
                unknownNamesLogged_.push_back(report.name);
                engine().log.error("AR: \"" + report.name + "\" is not in the reference image library");
            }
            continue;
        }
        // Set before the event is raised, so that listeners read this frame's pose, for new images
        // too.
        image->trackingState = report.state;
        image->transform().localPosition = report.position;
        image->transform().localRotation = report.rotation;
    }
    // The pointer is taken before its entry goes.
    std::erase_if(known_, [&](const Ref<ARTrackedImage>& k) {
        if (source.find(k->referenceImageName)) return false;
        changes_.removed.push_back(k.get());
        return true;
    });
    for (ARTrackedImage* gone : changes_.removed) engine().destroy(gone->gameObject());

    if (!changes_.added.empty() || !changes_.updated.empty() || !changes_.removed.empty())
        trackedImagesChanged.raise(engine().world, changes_);
}

}  // namespace bookar
