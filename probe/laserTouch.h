#pragma once
// The rocks the rover's laser hits. While the beam fires (its object on
// layer 1) every physics step that finds a rock tagged "rockOne", "rockTwo"
// or "rockThree" inside this object's trigger restarts the hit sound (the
// audio source on this object) and starts that rock's 2 s burst anew.
#include "platform/core/component.h"

namespace bookar {

class GameObject;
class ParticleSystem;

class laserTouch : public Component {
public:
    static void describe(TypeBuilder<laserTouch>& type);

    Ref<GameObject> laser;
    Ref<ParticleSystem> particle;   // the burst of "rockOne"
    Ref<ParticleSystem> particle2;  // of "rockTwo"
    Ref<ParticleSystem> particle3;  // of "rockThree"

    void onStart() override;
    void onTriggerStay(Collider& other) override;

private:
    Routine ShotOne();
    Routine ShotTwo();
    Routine ShotThree();
    Routine burst(Ref<ParticleSystem> particles);
    void playHitSound();
};

}  // namespace bookar
