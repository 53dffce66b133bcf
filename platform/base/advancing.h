#pragma once
// The components of one kind that move on with the frame's time (animations,
// tweens): a system that advances them once per frame in the animation phase,
// in the order they joined.
//
// A whole scene joins on enable and leaves on destroy, so joining and leaving
// take constant time: each item's place in the list is kept under the index
// of its reference slot (T is a component), and leaving empties the place.
// Empty places are swept out, keeping the order, at the end of an advance and
// whenever they outnumber the items.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/base/system.h"
#include "platform/base/time.h"

namespace bookar {

template <class T>
class Advancing : public System {
public:
    explicit Advancing(const Time& time) : time_(time) {}
    void run(Phase) override { advance(time_.frameDuration); }

    void add(T& item) {
        if (contains(item)) return;
        const uint32_t key = item.slotId().index;
        if (key >= places_.size()) places_.resize(key + 1);
        places_[key] = static_cast<uint32_t>(items_.size());
        items_.push_back({&item, key});
    }
    void remove(T& item) {
        if (!contains(item)) return;
        items_[places_[item.slotId().index]].item = nullptr;
        ++empty_;
        if (!advancing_ && 2 * empty_ > items_.size()) sweep();
    }
    // An item may join or leave, itself or another, while the list advances:
    // one that left before its turn is skipped, one that joined has its turn
    // at the end.
    void advance(float seconds) {
        advancing_ = true;
        for (size_t i = 0; i < items_.size(); ++i)
            if (T* item = items_[i].item) item->advance(seconds);
        advancing_ = false;
        if (empty_ > 0) sweep();
    }

private:
    struct Entry {
        T* item;  // null once it left
        uint32_t key;
    };
    bool contains(const T& item) const {
        const uint32_t key = item.slotId().index;
        return key < places_.size() && places_[key] < items_.size() && items_[places_[key]].item == &item;
    }
    void sweep() {
        size_t kept = 0;
        for (const Entry& entry : items_) {
            if (!entry.item) continue;
            places_[entry.key] = static_cast<uint32_t>(kept);
            items_[kept++] = entry;
        }
        items_.resize(kept);
        empty_ = 0;
    }

    const Time& time_;
    std::vector<Entry> items_;      // in joining order
    std::vector<uint32_t> places_;  // by slot index: the item's place in items_
    size_t empty_ = 0;              // places in items_ that were left
    bool advancing_ = false;
};

}  // namespace bookar
