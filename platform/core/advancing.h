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
    explicit Advancing(const Time& time) : time(time) {}
    void run(Phase) override { advance(time.frameDuration); }

    void add(T& item) {
        if (std::find(items.begin(), items.end(), &item) == items.end()) items.push_back(&item);
    }
    void remove(T& item) { std::erase(items, &item); }
    // An item may remove itself while it advances.
    void advance(float seconds) {
        for (size_t i = 0; i < items.size();) {
            T* item = items[i];
            item->advance(seconds);
            if (i < items.size() && items[i] == item) ++i;
        }
    }

private:
    const Time& time;
    std::vector<T*> items;
};

}  // namespace bookar
