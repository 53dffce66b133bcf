#pragma once
// A system: a part of the engine that works at fixed phases of the frame
// (physics, tracking, animation, audio, rendering, the GUI) rather than on
// one object. The engine owns its systems in a list, in the order they were
// added, and runs each at the phases it was added for; components find one
// by its type (`engine().system<Tweens>()`).
#include <cstddef>

namespace bookar {

// Where systems work in the frame (the whole order is written in engine.cpp).
enum class Phase {
    PhysicsStep,  // each physics step, after the per-step calls
    Tracking,     // after input, before the per-frame calls
    Animation,    // after the frame's routines: UI tweens, animation, particles, audio
    Render,       // after the late calls
    Gui,          // before the immediate-mode GUI passes
    EndOfFrame,   // after the end-of-frame routines, before deferred destruction
    Count
};

class System {
public:
    virtual ~System() = default;
    virtual void run(Phase phase) = 0;
};

namespace system_detail {
size_t nextSlot();
// One number per system type, the same for every engine.
template <class S>
size_t slotOf() {
    static const size_t slot = nextSlot();
    return slot;
}
}  // namespace system_detail

}  // namespace bookar
