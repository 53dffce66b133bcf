#pragma once
// The components of one kind that move on with the frame's time (animations,
// tweens): a system that advances them once per frame in the animation phase.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/core/system.h"
#include "platform/core/time.h"

namespace bookar {

template <class T>
class Advancing : public System {
public:
    explicit Advancing(const Time& time) : time_(time) {}
    void run(Phase) override { advance(time_.frameDuration); }

    void add(T& item) {
        if (std::find(items_.begin(), items_.end(), &item) == items_.end()) items_.push_back(&item);
    }
    void remove(T& item) { std::erase(items_, &item); }
    // An item may remove itself while it advances.
    void advance(float seconds) {
        for (size_t i = 0; i < items_.size();) {
            T* item = items_[i];
            item->advance(seconds);
            if (i < items_.size() && items_[i] == item) ++i;
        }
    }

private:
    const Time& time_;
    std::vector<T*> items_;
};

}  // namespace bookar
