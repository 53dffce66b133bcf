/*
 * Hands the texture to setMainTexture once at start; with no onFrame of its own, this component
 * never moves the body, and both references must be set by then.
 */
#include "solar/rotatorEuropaSingle.h"

#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "solar/main_texture.h"

namespace bookar {

void rotatorEuropaSingle::describe(TypeBuilder<rotatorEuropaSingle>& type) {
    type.name("rotatorEuropaSingle")
        .field("Planet", &rotatorEuropaSingle::Planet)
        .field("jupiterEuropaTexture", &rotatorEuropaSingle::jupiterEuropaTexture);
}

void rotatorEuropaSingle::onStart() { setMainTexture(Planet, jupiterEuropaTexture); }

}  // namespace bookar
