#pragma once
// Turns the globe's locator to the detected latitude and longitude, at once
// or gradually, and then looks at its parent (the globe's centre).
#include "country/CountryDetection.h"
#include "platform/base/math.h"
#include "platform/core/component.h"

namespace bookar {

class PlaceLocatorOnGlobe : public Component {
public:
    static void describe(TypeBuilder<PlaceLocatorOnGlobe>& type);

    Ref<CountryDetection> countryDetection;
    bool updateAutomatically = false;  // follow later changes of the detected point
    bool smoothMovement = false;

    void PlaceAt(float lng, float lat);

    void onStart() override;
    void onFrame() override;

private:
    // Places the locator once the first detection is done with a point off 0.
    Routine placeWhenDetected();
    void lookAtParent();

    float savedLng_ = 0;
    float savedLat_ = 0;
    Vec3 targetEulerAngles_{0, 0, 0};
    Vec3 currentEulerAngles_{0, 0, 0};
};

}  // namespace bookar
