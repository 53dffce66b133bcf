#pragma once
// The base of every component. The engine calls the hooks at fixed moments
// of the frame (see engine.cpp for the order); a type pays only for the
// hooks it overrides, because the registry records them.
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "platform/base/fields_fwd.h"
#include "platform/base/ref.h"
#include "platform/base/routine.h"

namespace bookar {

class Collider;
class Engine;
class GameObject;
class Transform;
struct ComponentType;

namespace hook {
enum : uint32_t {
    Start = 1u << 0,
    FixedStep = 1u << 1,
    Frame = 1u << 2,
    LateFrame = 1u << 3,
    Gui = 1u << 4,
    AppQuit = 1u << 5,
};
}

class Component : public RoutineOwner {
public:
    using ReferenceBase = Component;
    static constexpr const char* referenceKind = "component";
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // Lifecycle, in the order a component meets them.
    virtual void onCreate() {}      // its object became active for the first time
    virtual void onEnable() {}      // enabled on an active object
    virtual void onStart() {}       // before its first frame
    virtual void onFixedStep() {}   // each physics step
    virtual void onFrame() {}       // each frame
    virtual void onLateFrame() {}   // each frame, after all per-frame calls
    virtual void onGui() {}         // each immediate-mode GUI pass
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onDisable() {}
    virtual void onDestroy() {}     // only if it was created
    virtual void onAppQuit() {}

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;
    const ComponentType& type() const { return *type_; }
    template <class T>
    T* getComponent() const;

    // Routines owned by this component. A routine cannot start while the
    // object is inactive; deactivating the object or destroying the component
    // stops them.
    RoutineHandle startRoutine(Routine routine);
    RoutineHandle startRoutine(std::string_view registeredName);
    void stopRoutine(std::string_view registeredName);
    void stopRoutine(RoutineHandle routine);
    void stopAllRoutines();

    SlotTable& slotTable() const;
    SlotTable::Id slotId() const { return id_; }

private:
    friend class World;
    // Logs why a routine (named, or not when empty) cannot start now, if it cannot.
    bool mayStartRoutine(std::string_view registeredName) const;
    GameObject* owner_ = nullptr;
    const ComponentType* type_ = nullptr;
    SlotTable::Id id_;
    uint32_t hooks_ = 0;
    bool enabled_ = true;
    bool created_ = false;
    bool enableCalled_ = false;  // onEnable was called and onDisable not since
    bool started_ = false;
    bool destroyed_ = false;
};

template <class T>
constexpr uint32_t hooksOverriddenBy() {
    uint32_t hooks = 0;
    if constexpr (!std::is_same_v<decltype(&T::onStart), decltype(&Component::onStart)>) hooks |= hook::Start;
    if constexpr (!std::is_same_v<decltype(&T::onFixedStep), decltype(&Component::onFixedStep)>) hooks |= hook::FixedStep;
    if constexpr (!std::is_same_v<decltype(&T::onFrame), decltype(&Component::onFrame)>) hooks |= hook::Frame;
    if constexpr (!std::is_same_v<decltype(&T::onLateFrame), decltype(&Component::onLateFrame)>) hooks |= hook::LateFrame;
    if constexpr (!std::is_same_v<decltype(&T::onGui), decltype(&Component::onGui)>) hooks |= hook::Gui;
    if constexpr (!std::is_same_v<decltype(&T::onAppQuit), decltype(&Component::onAppQuit)>) hooks |= hook::AppQuit;
    return hooks;
}

}  // namespace bookar
