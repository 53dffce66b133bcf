#pragma once
// A scripted session: what the reader does, frame by frame.
//
// [ {"frame": 12, "key": "escape", "down": true},
//   {"frame": 20, "touches": [{"id": 0, "phase": "began", "position": [100, 200], "movement": [0, 0]}]},
//
//   {"frame": 30, "text": "fr"},
//   {"frame": 40, "press": "OBJECT NAME"},
//   {"frame": 41, "value": {"object": "OBJECT NAME", "value": 0.5}},
//   {"frame": 50, "images": [{"name": "PAGE", "state": "tracking",
//                             "position": [0, 0, 0.4], "rotation": [0, 0, 0, 1]}]},
//   {"frame": 90, "removed": ["PAGE"]},
//   {"frame": 95, "tilt": [0.1, -0.2, -0.97]},
//   {"frame": 96, "orientation": "landscapeLeft"},
//   {"frame": 97, "light": {"brightness": 0.8, "colorTemperature": 5500, "colorCorrection": [1, 0.9, 0.8]}} ]
//
// Frames count from 0. A key stays held from its "down" event to its
// "up" ("down": false) event; touches are the touches of that one frame; a
// tracked page stays tracked, with its last state and pose, until removed;
// the tilt, the orientation and the light estimate stay until the next one.
// Typed text and keys going down go to the on-screen keyboard while one is
// shown (Return confirms it), otherwise to the GUI as its key events.
// Numbers must fit a 32-bit float (a touch id 32 bits), and a rotation must
// not be all zero, as in a scene file.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <vector>

namespace bookar {

class Engine;

class TimelineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Timeline {
public:
    Timeline() = default;
    // Throws TimelineError naming the file, the event and what is wrong.
    static Timeline load(const std::filesystem::path& file);
    // Feeds the events of `frame` (and any earlier ones not fed yet) to the
    // engine. The run command calls it from the engine's frame input, once
    // that frame's scene switch has happened.
    void apply(int64_t frame, Engine& engine);
    // Whether it reports or removes tracked pages ("images", "removed").
    bool reportsPages() const { return reportsPages_; }

private:
    struct Event {
        int64_t frame;
        std::function<void(Engine&)> apply;
    };
    std::vector<Event> events_;  // in frame order, file order within a frame
    size_t next_ = 0;
    bool reportsPages_ = false;
};

}  // namespace bookar
