/*
 * Textures the planet at start and then carries both moons round it each frame; the moons' own
 * textures are left alone.
 */
#include "solar/rotatorMars.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "solar/main_texture.h"
#include "solar/moon_orbit.h"

namespace bookar {

void rotatorMars::describe(TypeBuilder<rotatorMars>& type) {
    type.name("rotatorMars")
        .field("Planet", &rotatorMars::Planet)
        .field("marsTexture", &rotatorMars::marsTexture)
        .field("Demios", &rotatorMars::Demios)
        .field("Phobos", &rotatorMars::Phobos)
        .field("rotation", &rotatorMars::rotation)
        .field("DemiosSpeed", &rotatorMars::DemiosSpeed)
        .field("PhobosSpeed", &rotatorMars::PhobosSpeed);
}

void rotatorMars::onStart() { setMainTexture(Planet, marsTexture); }

void rotatorMars::onFrame() {
    const float dt = engine().time.frameDuration;
    // `rotation` scales both moons together: 3 times a speed of 5 over a 0.02 s frame turns this
    // one by 0.3 degrees.
    orbitAround(Planet, Demios, rotation * DemiosSpeed * dt);
    orbitAround(Planet, Phobos, rotation * PhobosSpeed * dt);
}

}  // namespace bookar
