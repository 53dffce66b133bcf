#pragma once
// The one place that knows every part of the engine layer: its component
// types and its systems. The host adds them to its engine, as it registers
// the app's components; a new subsystem is added here.
namespace bookar {

class Engine;
class Registry;

// The engine layer's component types (labels, animation, cameras, UI, AR...).
void registerPlatformComponents(Registry& registry);
// Its component types and its systems, in the order they run within a phase.
void addPlatformParts(Engine& engine);

}  // namespace bookar
