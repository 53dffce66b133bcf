/*
 * Turns a locator object to the longitude and latitude found by CountryDetection. A routine waits
 * for the detection and calls PlaceAt, which sets the target angles. Without smooth movement
 * PlaceAt applies them at once; otherwise onFrame eases towards them. With updateAutomatically
 * set, onFrame also calls PlaceAt whenever the detection's point changes.
 */
#include "country/PlaceLocatorOnGlobe.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/transform.h"

namespace bookar {

namespace {
// Squared Euler distance, in degrees², within which smooth movement rests.
constexpr float restingDistance = 10;

float lerpClamped(float from, float to, float t) { return from + (to - from) * std::clamp(t, 0.0f, 1.0f); }
}  // namespace

void PlaceLocatorOnGlobe::describe(TypeBuilder<PlaceLocatorOnGlobe>& type) {
    type.name("PlaceLocatorOnGlobe")
        .field("countryDetection", &PlaceLocatorOnGlobe::countryDetection)
        .field("updateAutomatically", &PlaceLocatorOnGlobe::updateAutomatically)
        .field("smoothMovement", &PlaceLocatorOnGlobe::smoothMovement);
}

void PlaceLocatorOnGlobe::onStart() { startRoutine(placeWhenDetected()); }

Routine PlaceLocatorOnGlobe::placeWhenDetected() {
    // Smooth movement starts from the angles the object has now.
    currentEulerAngles_ = transform().localEulerAngles();
    while (!countryDetection->done) co_await nextFrame();
    engine().log.info("PlaceLocator: Country Detected, Rotating Locator!");
    // Zero is the initial value of both fields, so a zero in either is taken as no point and the
    // locator stays put.
    if (countryDetection->lat != 0 && countryDetection->lng != 0) PlaceAt(countryDetection->lng, countryDetection->lat);
}

void PlaceLocatorOnGlobe::PlaceAt(float lng, float lat) {
    // Latitude turns about x and longitude about y, both negated: 48 north, 2 east gives (-48, -2,
    // 0).
    targetEulerAngles_ = Vec3(-lat, -lng, 0);
    if (!smoothMovement) {
        transform().setLocalEulerAngles(targetEulerAngles_);
        lookAtParent();
    }
    // Remembered so that onFrame can tell a new point from the one already placed.
    savedLng_ = lng;
    savedLat_ = lat;
}

void PlaceLocatorOnGlobe::lookAtParent() {
    Transform* parent = transform().parent();
    if (!parent) throwMissingReference("object");
    transform().lookAt(parent->position());
}

void PlaceLocatorOnGlobe::onFrame() {
    if (updateAutomatically && (countryDetection->lat != savedLat_ || countryDetection->lng != savedLng_))
        PlaceAt(countryDetection->lng, countryDetection->lat);
    if (!smoothMovement) return;
    const Vec3 difference = transform().localEulerAngles() - targetEulerAngles_;
    if (glm::dot(difference, difference) <= restingDistance) return;
    // The share of the remaining way covered in this frame: at 60 frames a second about 0.033, so
    // the movement slows as it nears the target. Frames longer than half a second are clamped to 1
    // and cannot overshoot.
    const float f = 2 * engine().time.smoothDeltaTime;
    currentEulerAngles_ = Vec3(lerpClamped(currentEulerAngles_.x, targetEulerAngles_.x, f),
                               lerpClamped(currentEulerAngles_.y, targetEulerAngles_.y, f), 0);
    transform().setLocalEulerAngles(currentEulerAngles_);
    lookAtParent();
}

}  // namespace bookar
