/*
 * Looks up a sprite's picture by name in the atlas it is drawn from, and on request copies that
 * picture's widget size to the sprite and its box collider.
 */
#include "platform/ui/sprite.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/physics/box_collider.h"

namespace bookar {

void Sprite::describe(TypeBuilder<Sprite>& type) {
    type.name("Sprite").field("atlas", &Sprite::atlas).field("spriteName", &Sprite::spriteName).field("size", &Sprite::size);
}

// A sprite without an atlas gives nullptr too, so one check covers both failures.
const AtlasPicture* Sprite::picture() const { return atlas ? atlas->drawn().picture(spriteName) : nullptr; }

void Sprite::makePixelPerfect() {
    if (const AtlasPicture* shown = picture()) {
        // Measured by the same drawn() atlas that picture() searched, so a replacement atlas
        // decides both the picture and its size.
        size = atlas->drawn().widgetSize(*shown);
        // The touches that press a sprite's button land where it is drawn.
        if (auto* collider = getComponent<BoxCollider>()) collider->size = Vec3(size, collider->size.value.z);
        return;
    }
    const std::string where = "sprite on \"" + gameObject().path() + "\"";
    if (!atlas)
        engine().log.error(where + " has no atlas");
    else
        engine().log.error(where + ": the atlas " + atlas->drawn().name + " has no picture \"" + spriteName + "\"");
}

}  // namespace bookar
