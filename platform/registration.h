#pragma once
// The one place that knows every part of the engine layer: its component
// types and its systems. A new subsystem is added here.
namespace bookar {

class Engine;
class Registry;

// The engine's own component types (labels, animation, cameras, UI, AR...).
void registerPlatformComponents(Registry& registry);
// The engine's systems, in the order they run within a phase.
void addPlatformSystems(Engine& engine);

}  // namespace bookar
