#include "platform/registration.h"

#include "platform/animation/animation.h"
#include "platform/ar/ar_framework_components.h"
#include "platform/ar/ar_source.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/core/destroy_after.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/frame/render_system.h"
#include "platform/gui/gui.h"
#include "platform/particles/particle_simulation.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/renderer.h"
#include "platform/services/desktop_services.h"
#include "platform/services/device_sensors.h"
#include "platform/services/dialog_screen.h"
#include "platform/services/local_time.h"
#include "platform/services/random_source.h"
#include "platform/services/runtime_permissions.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/screen_anchor.h"
#include "platform/ui/sprite.h"
#include "platform/ui/texture_widget.h"
#include "platform/ui/tween_position.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/value_control.h"
#include "platform/ui/view_fit.h"

namespace bookar {

void registerPlatformComponents(Registry& registry) {
    registry.add<Animation>();
    registry.add<Label>();
    registry.add<Renderer>();
    registry.add<MeshFilter>();
    registry.add<Camera>();
    registry.add<Light>();
    registry.add<Rigidbody>();
    registry.add<BoxCollider>();
    registry.add<SphereCollider>();
    registry.add<CapsuleCollider>();
    registry.add<MeshCollider>();
    registry.add<WheelCollider>();
    registry.add<Button>();
    registry.add<Sprite>();
    registry.add<TextureWidget>();
    registry.add<TweenPosition>();
    registry.add<ScreenAnchor>();
    registry.add<ViewFit>();
    registry.add<Slider>();
    registry.add<Toggle>();
    registry.add<AudioSource>();
    registry.add<ParticleSystem>();
    registry.add<DestroyAfter>();
    registerARFrameworkComponents(registry);
}

namespace {

void addPlatformSystems(Engine& engine) {
    // The native dialogs over the app see the frame's touches first.
    auto& dialogScreen = engine.addSystem(std::make_unique<DialogScreen>(), {});
    engine.input.touchFilter = [&dialogScreen, &engine](std::vector<Touch>& touches) {
        dialogScreen.takeTouches(touches, engine.app.screen);
    };
    if (auto* dialogs = dynamic_cast<DesktopDialogs*>(&engine.dialogs())) dialogs->screen = &dialogScreen;
    engine.addSystem(std::make_unique<Physics>(engine.time), {Phase::PhysicsStep});
    // The answers to permission dialogs come with the frame's input, before
    // the AR framework looks at the camera.
    auto& permissions =
        engine.addSystem(std::make_unique<RuntimePermissions>(engine.deviceRecord), {Phase::Tracking});
    if (auto* gallery = dynamic_cast<DesktopGallery*>(&engine.gallery())) gallery->permissions = &permissions;
    permissions.screen = &dialogScreen;
    engine.addSystem(std::make_unique<DeviceSensors>(), {});
    engine.addSystem(std::make_unique<RandomSource>(), {});
    engine.addSystem(std::make_unique<ARSource>(engine.app, &permissions, &engine.log), {Phase::Tracking});
    // Touch events reach the widgets after the AR framework moved its content.
    engine.addSystem(std::make_unique<UiEvents>(engine), {Phase::Tracking});
    // UI tweens move before animations, as the toolkit runs before the animator.
    engine.addSystem(std::make_unique<Tweens>(engine.time), {Phase::Animation});
    engine.addSystem(std::make_unique<AnimationSystem>(engine.time), {Phase::Animation});
    engine.addSystem(std::make_unique<ParticleSimulation>(engine.time), {Phase::Animation});
    engine.addSystem(std::make_unique<AudioMixer>(engine.time), {Phase::Animation});
    engine.addSystem(std::make_unique<LocalTime>(engine.time), {Phase::Tracking});
    // Event passes, then the repaint pass; its draw list is whole at the end of the frame.
    engine.addSystem(std::make_unique<Gui>(engine), {Phase::Gui, Phase::EndOfFrame});
    // After the GUI, so that at the end of the frame its draw list is whole.
    engine.addSystem(std::make_unique<RenderSystem>(engine), {Phase::Render, Phase::EndOfFrame});
}

}  // namespace

void addPlatformParts(Engine& engine) {
    registerPlatformComponents(engine.registry);
    addPlatformSystems(engine);
}

}  // namespace bookar
