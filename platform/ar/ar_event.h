#pragma once
// An event of the AR framework that components subscribe to. Each handler
// belongs to a component: a handler whose component is gone is skipped, and
// an error thrown by a handler is that component's error (logged, the other
// handlers still run). Handlers may subscribe and unsubscribe while the event
// is raised: one removed then is not called, one added then is called from
// the next raise on.
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/world.h"

namespace bookar {

template <class Args>
class AREvent {
public:
    using Handler = std::function<void(const Args&)>;

    void subscribe(Component& listener, Handler handler) {
        // While raising, the list being walked must not move.
        (raising_ ? joining_ : handlers_).push_back({Ref<Component>(&listener), std::move(handler)});
    }
    // Removes every handler of that listener.
    void unsubscribe(Component& listener) {
        for (auto* list : {&handlers_, &joining_})
            for (Entry& entry : *list)
                if (entry.listener.get() == &listener) entry.removed = true;
        if (raising_ == 0) settle();
    }
    void raise(World& world, const Args& args) {
        ++raising_;
        for (Entry& entry : handlers_) {
            Component* listener = entry.listener.get();
            if (!listener || entry.removed) continue;
            world.guarded(*listener, [&] { entry.handler(args); });
        }
        if (--raising_ == 0) settle();
    }
    bool empty() const { return handlers_.empty() && joining_.empty(); }

private:
    struct Entry {
        Ref<Component> listener;
        Handler handler;
        bool removed = false;
    };
    void settle() {
        for (Entry& entry : joining_) handlers_.push_back(std::move(entry));
        joining_.clear();
        std::erase_if(handlers_, [](const Entry& e) { return e.removed || !e.listener; });
    }
    std::vector<Entry> handlers_, joining_;
    int raising_ = 0;
};

}  // namespace bookar
