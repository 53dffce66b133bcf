#include "platform/registration.h"

#include "platform/animation/animation.h"
#include "platform/ar/ar_source.h"
#include "platform/ar/ar_framework_components.h"
#include "platform/ui/label.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/sprite.h"
#include "platform/ui/tween_position.h"
#include "platform/ui/value_control.h"

namespace bookar {

void registerPlatformComponents(Registry& registry) {
    registry.add<Animation>();
    registry.add<Label>();
    registry.add<Renderer>();
    registry.add<Camera>();
    registry.add<Light>();
    registry.add<Button>();
    registry.add<Sprite>();
    registry.add<TweenPosition>();
    registry.add<Slider>();
    registry.add<Toggle>();
    registerARFrameworkComponents(registry);
}

void addPlatformSystems(Engine& engine) {
    engine.addSystem(std::make_unique<ARSource>(engine.app), {Phase::Tracking});
    // UI tweens move before animations, as the toolkit runs before the animator.
    engine.addSystem(std::make_unique<Tweens>(engine.time), {Phase::Animation});
    engine.addSystem(std::make_unique<AnimationSystem>(engine.time), {Phase::Animation});
}

}  // namespace bookar
