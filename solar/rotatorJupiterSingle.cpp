/*
 * Textures five bodies once at start, then moves the four moons frame by frame through the shared
 * orbit helper. The planet itself is not turned here; it serves as the pivot of all four orbits.
 */
#include "solar/rotatorJupiterSingle.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "solar/main_texture.h"
#include "solar/moon_orbit.h"

namespace bookar {

void rotatorJupiterSingle::describe(TypeBuilder<rotatorJupiterSingle>& type) {
    using R = rotatorJupiterSingle;
    type.name("rotatorJupiterSingle")
        .field("Planet", &R::Planet)
        .field("Io", &R::Io)
        .field("Europa", &R::Europa)
        .field("Ganymede", &R::Ganymede)
        .field("Callysto", &R::Callysto)
        .field("jupiterTexture", &R::jupiterTexture)
        .field("jupiterCallistoTexture", &R::jupiterCallistoTexture)
        .field("jupiterGanymedeTexture", &R::jupiterGanymedeTexture)
        .field("jupiterEuropaTexture", &R::jupiterEuropaTexture)
        .field("jupiterIoTexture", &R::jupiterIoTexture)
        .field("rotation", &R::rotation)
        .field("IoSpeed", &R::IoSpeed)
        .field("EuropaSpeed", &R::EuropaSpeed)
        .field("GanymedeSpeed", &R::GanymedeSpeed)
        .field("CallystoSpeed", &R::CallystoSpeed);
}

void rotatorJupiterSingle::onStart() {
    // Body and texture are paired by hand on each line, and every one of the five bodies needs a
    // renderer.
    setMainTexture(Planet, jupiterTexture);
    setMainTexture(Callysto, jupiterCallistoTexture);
    setMainTexture(Ganymede, jupiterGanymedeTexture);
    setMainTexture(Europa, jupiterEuropaTexture);
    setMainTexture(Io, jupiterIoTexture);
}

void rotatorJupiterSingle::onFrame() {
    const float dt = engine().time.frameDuration;
    // The angle is scaled by the frame's duration, so speed does not depend on frame rate:
    // rotation 2, IoSpeed 10 and a frame of 0.02 s give 0.4 degrees. A zero `rotation` stops all
    // four moons.
    orbitAround(Planet, Io, rotation * IoSpeed * dt);
    orbitAround(Planet, Europa, rotation * EuropaSpeed * dt);
    orbitAround(Planet, Ganymede, rotation * GanymedeSpeed * dt);
    orbitAround(Planet, Callysto, rotation * CallystoSpeed * dt);
}

}  // namespace bookar
