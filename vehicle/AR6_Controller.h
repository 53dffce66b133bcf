#pragma once
// Starts and stops the physics of a vehicle model: the body stays kinematic
// until StartStop (called once before the first frame, and by a button)
// lets physics move it.
#include "platform/core/component.h"
#include "vehicle/CarController.h"

namespace bookar {

class AR6_Controller : public Component {
public:
    static void describe(TypeBuilder<AR6_Controller>& type);

    Ref<CarController> carController;
    bool isStarted = false;

    void StartStop();

    void onCreate() override;
    void onStart() override;
};

}  // namespace bookar
