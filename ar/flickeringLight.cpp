/*
 * Sets the intensity or range of the light on the same object anew each frame, in one of two
 * styles. The camp fire style gets its values from campfireValue, either at random or along a sine
 * wave, for intensity, range or both. The fluorescent style switches the intensity between two
 * fixed values. Changes run per frame and are not scaled by the frame's duration.
 */
#include "ar/flickeringLight.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/render/light.h"
#include "platform/services/random_source.h"

namespace bookar {

void flickeringLight::describe(TypeBuilder<flickeringLight>& type) {
    using F = flickeringLight;
    type.name("flickeringLight")
        .field("flickeringLightStyle", &F::flickeringLightStyle)
        .field("campfireMethod", &F::campfireMethod)
        .field("campfireIntesityStyle", &F::campfireIntesityStyle)
        .field("campfireRangeStyle", &F::campfireRangeStyle)
        .field("CampfireIntensityBaseValue", &F::CampfireIntensityBaseValue)
        .field("CampfireIntensityFlickerValue", &F::CampfireIntensityFlickerValue)
        .field("CampfireRangeBaseValue", &F::CampfireRangeBaseValue)
        .field("CampfireRangeFlickerValue", &F::CampfireRangeFlickerValue)
        .field("CampfireSineCycleIntensitySpeed", &F::CampfireSineCycleIntensitySpeed)
        .field("CampfireSineCycleRangeSpeed", &F::CampfireSineCycleRangeSpeed)
        .field("FluorescentFlickerMin", &F::FluorescentFlickerMin)
        .field("FluorescentFlickerMax", &F::FluorescentFlickerMax)
        .field("FluorescentFlicerPercent", &F::FluorescentFlicerPercent);
}

// The phase is passed by reference, so intensity and range each advance their own and can run at
// different speeds. The random form leaves it untouched.
float flickeringLight::campfireValue(bool sine, float base, float flicker, float& phase, float speed) {
    if (!sine) return base + engine().system<RandomSource>().range(0, flicker);
    phase += speed;
    // The phase is in degrees and restarts at 0 once past 360: a speed of 100 gives 100, 200, 300,
    // then 0.
    if (phase > 360) phase = 0;
    // The wave swings around the middle of the span from base to base + flicker: base 1 and
    // flicker 2 give 2 at 0 degrees, 3 at 90 and 1 at 270.
    return base + flicker / 2 + std::sin(glm::radians(phase)) * flicker / 2;
}

void flickeringLight::onFrame() {
    Light* light = getComponent<Light>();
    // This call must not return, since the code below uses the pointer.
    if (!light) throwMissingReference("component");
    switch (flickeringLightStyle) {
        case flickerinLightStyles::CampFire:
            if (campfireMethod == campfireMethods::Intensity || campfireMethod == campfireMethods::Both)
                light->intensity = campfireValue(campfireIntesityStyle == campfireIntesityStyles::Sine,
                                                 CampfireIntensityBaseValue, CampfireIntensityFlickerValue,
                                                 CampfireSineCycleIntensity_, CampfireSineCycleIntensitySpeed);
            if (campfireMethod == campfireMethods::Range || campfireMethod == campfireMethods::Both)
                light->range = campfireValue(campfireRangeStyle == campfireRangeStyles::Sine, CampfireRangeBaseValue,
                                             CampfireRangeFlickerValue, CampfireSineCycleRange_,
                                             CampfireSineCycleRangeSpeed);
            break;
        case flickerinLightStyles::Fluorescent:
            // A draw above the limit gives the minimum, any other the maximum: with a limit of
            // 0.25, 0.6 gives FluorescentFlickerMin and 0.2 gives FluorescentFlickerMax.
            light->intensity = engine().system<RandomSource>().value() > FluorescentFlicerPercent
                                   ? FluorescentFlickerMin
                                   : FluorescentFlickerMax;
            break;
    }
}

}  // namespace bookar
