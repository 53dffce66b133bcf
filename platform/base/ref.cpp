/*
 * Hands out slots for targets, reusing freed ones before growing the table.
 */
#include "platform/base/ref.h"

namespace bookar {

void throwMissingReference(const char* what) {
    throw MissingReference(std::string("missing reference: the ") + what +
                           " is not assigned or was destroyed");
}

SlotTable::Id SlotTable::addSlot(void* target) {
    uint32_t index = firstFree_;
    if (index == noSlot) {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    } else {
        firstFree_ = slots_[index].nextFree;
    }
    slots_[index].target = target;
    // If slot 3 was freed at generation 1, this returns {3, 2}, and an old {3, 1} finds nothing.
    return {index, slots_[index].generation};
}

void SlotTable::remove(Id id) {
    // A second removal stops here; otherwise the slot would enter the free chain twice.
    if (get(id) == nullptr) return;
    Slot& slot = slots_[id.index];
    slot.target = nullptr;
    // Generation 0 means "no target", so skip it on wrap-around.
    if (++slot.generation == 0) slot.generation = 1;
    slot.nextFree = firstFree_;
    firstFree_ = id.index;
}

}  // namespace bookar
