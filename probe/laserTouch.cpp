/*
 * Answers a rock inside the trigger with a sound and a burst of particles, provided the beam is on
 * its firing layer at that moment. The rock's tag picks one of three routines, which all run the
 * same coroutine on a different particle system. Emission is off from the start, so nothing shows
 * before the first hit.
 */
#include "probe/laserTouch.h"

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/collider.h"

namespace bookar {

namespace {
// Must equal the layer that fireLaser in onBoardCameraScript.cpp gives its beam.
constexpr int firingLayer = 1;
constexpr float burstSeconds = 2;
}  // namespace

void laserTouch::describe(TypeBuilder<laserTouch>& type) {
    type.name("laserTouch")
        .field("laser", &laserTouch::laser)
        .field("particle", &laserTouch::particle)
        .field("particle2", &laserTouch::particle2)
        .field("particle3", &laserTouch::particle3)
        .routine("ShotOne", &laserTouch::ShotOne)
        .routine("ShotTwo", &laserTouch::ShotTwo)
        .routine("ShotThree", &laserTouch::ShotThree);
}

void laserTouch::onStart() {
    particle->setEmission(false);
    particle2->setEmission(false);
    particle3->setEmission(false);
}

void laserTouch::onTriggerStay(Collider& other) {
    if (laser->layer != firingLayer) return;
    const std::string& tag = other.gameObject().tag;
    if (tag == "rockOne") {
        // Started by name, so the string has to match one registered in describe.
        startRoutine("ShotOne");
        playHitSound();
    } else if (tag == "rockTwo") {
        playHitSound();
        startRoutine("ShotTwo");
    } else if (tag == "rockThree") {
        playHitSound();
        startRoutine("ShotThree");
    }
}

void laserTouch::playHitSound() {
    Ref<AudioSource> sound = getComponent<AudioSource>();
    sound->play();
}

Routine laserTouch::ShotOne() { return burst(particle); }
Routine laserTouch::ShotTwo() { return burst(particle2); }
Routine laserTouch::ShotThree() { return burst(particle3); }

// The reference is taken by value, so the coroutine keeps its own copy across the wait.
Routine laserTouch::burst(Ref<ParticleSystem> particles) {
    particles->setEmission(true);
    co_await waitSeconds(burstSeconds);
    particles->clear();
    particles->setEmission(false);
}

}  // namespace bookar
