/*
 * Hands out ids made of a slot index and a generation. Removal raises the generation, so the
 * slot's next id differs from the removed one.
 */
#include "platform/core/ref.h"

namespace bookar {

void throwMissingReference(const char* what) {
    throw MissingReference(std::string("missing reference: the ") + what +
                           " is not assigned or was destroyed");
}

SlotTable::Id SlotTable::addSlot(void* target) {
    uint32_t index;
    if (freeSlots.empty()) {
        index = static_cast<uint32_t>(slots.size());
        slots.push_back({});
    } else {
        index = freeSlots.back();
        freeSlots.pop_back();
    }
    slots[index].target = target;
    return {index, slots[index].generation};
}

void SlotTable::remove(Id id) {
    // Without this return, a second removal would free the index twice and two targets could share
    // it.
    if (get(id) == nullptr) return;
    Slot& slot = slots[id.index];
    slot.target = nullptr;
    // Generation 0 means "no target", so skip it on wrap-around.
    if (++slot.generation == 0) slot.generation = 1;
    freeSlots.push_back(id.index);
}

}  // namespace bookar
