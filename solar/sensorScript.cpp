/*
 * Copies this object's renderer state onto another object's zoom component every frame, so a
 * change made to that switch elsewhere lasts only until the next frame. Either component missing
 * is an error.
 */
#include "solar/sensorScript.h"

#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/render/renderer.h"
#include "touch/ZoomPitch.h"

namespace bookar {

void sensorScript::describe(TypeBuilder<sensorScript>& type) {
    type.name("sensorScript").field("mainArObject", &sensorScript::mainArObject);
}

void sensorScript::onFrame() {
    ZoomPitch* zoom = mainArObject->getComponent<ZoomPitch>();
    if (!zoom) throwMissingReference("component");
    const Renderer* renderer = getComponent<Renderer>();
    if (!renderer) throwMissingReference("component");
    zoom->setEnabled(renderer->enabled());
}

}  // namespace bookar
