#pragma once
// References between objects and components. A reference is a slot index
// plus the generation the slot had when the reference was taken; destroying
// the target bumps the generation, so a stale reference is detected instead
// of dereferenced.
//
// A slot holds its target as the GameObject or the Component it is, and a
// reference casts from that base to its own type. A component type whose
// Component part is not its first base then still gets its own address.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace bookar {

// Thrown when an empty or destroyed reference is dereferenced. The engine
// catches it where it calls a component, logs it and carries on with the next
// call; app code never catches it.
class MissingReference : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void throwMissingReference(const char* what);

class Component;
class GameObject;

class SlotTable {
public:
    struct Id {
        uint32_t index = 0;
        uint32_t generation = 0;  // 0: no target
    };
    Id add(GameObject* target) { return addSlot(target); }
    Id add(Component* target) { return addSlot(target); }
    void remove(Id id);
    // The GameObject* or Component* stored under the id, as void*.
    void* get(Id id) const {
        if (id.generation == 0 || id.index >= slots_.size()) return nullptr;
        const Slot& slot = slots_[id.index];
        return slot.generation == id.generation ? slot.target : nullptr;
    }

private:
    static constexpr uint32_t noSlot = UINT32_MAX;
    // Free slots are chained through the slots themselves, the one freed last
    // first: freeing a whole scene then writes nothing but the slots.
    struct Slot {
        void* target = nullptr;
        uint32_t generation = 1;
        uint32_t nextFree = noSlot;
    };
    Id addSlot(void* target);
    std::vector<Slot> slots_;
    uint32_t firstFree_ = noSlot;
};

// T is GameObject or a component type; T must offer `slotTable()`,
// `slotId()` and `ReferenceBase`, the class its slot stores (every object and
// component does).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* target) {  // NOLINT: a reference is made from a pointer implicitly
        if (target) {
            table_ = &target->slotTable();
            id_ = target->slotId();
        }
    }
    Ref(const SlotTable* table, SlotTable::Id id) : table_(table), id_(id) {}

    // The target, or nullptr when empty or destroyed.
    T* get() const {
        using Base = typename T::ReferenceBase;
        return table_ ? static_cast<T*>(static_cast<Base*>(table_->get(id_))) : nullptr;
    }
    // The target; throws MissingReference when empty or destroyed.
    T& operator*() const { return *checked(); }
    T* operator->() const { return checked(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }

private:
    T* checked() const {
        T* target = get();
        if (!target) throwMissingReference(T::referenceKind);
        return target;
    }
    const SlotTable* table_ = nullptr;
    SlotTable::Id id_;
};

}  // namespace bookar
