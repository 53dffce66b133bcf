#pragma once
// Makes the pull of gravity follow its object's down direction: content
// that stands on a tracked page (a road, a car) falls towards the page, as
// it does towards a page lying on a table, however the page is held. While
// enabled it owns the physics gravity; disabled or destroyed, it gives the
// gravity back as it found it.
#include <optional>

#include "platform/base/math.h"
#include "platform/core/component.h"

namespace bookar {

class PageGravity : public Component {
public:
    static void describe(TypeBuilder<PageGravity>& type);

    // Metres per second squared along the object's down axis.
    float strength = 9.81f;

    void onEnable() override;
    void onFixedStep() override;
    void onDisable() override;

private:
    std::optional<Vec3> before_;  // the gravity found when enabled
};

}  // namespace bookar
