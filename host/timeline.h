#pragma once
// A scripted session: what the reader does, frame by frame.
//
// [ {"frame": 12, "key": "escape", "down": true},
//   {"frame": 20, "touches": [{"id": 0, "phase": "began", "position": [100, 200], "movement": [0, 0]}]},
//
//   {"frame": 25, "until": 35, "touches": [{"id": 1, "phase": "began", "drag": {"from": [100, 200], "to": [300, 200]}}]},
//   {"frame": 30, "text": "fr"},
//   {"frame": 38, "tap": "OBJECT NAME"},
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
// "up" ("down": false) event; touches are the touches of that one frame, or
// of every frame from "frame" to "until" (a touch that begins goes down in
// the first and then moves or stays; a "drag" moves it evenly from "from" in
// the first frame to "to" in the last); the touches of one frame's events
// are all that frame's. A tap goes down at the centre of where the active
// object of that name is drawn on the screen, as finger tapFingerId, and
// lifts in the next frame; an object not drawn is an error on the log. A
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

#include "platform/services/input.h"

namespace bookar {

class Engine;

class TimelineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Timeline {
public:
    // What an event does in a frame of its span, adding that frame's touches.
    using Apply = std::function<void(Engine&, int64_t frame, std::vector<Touch>& touches)>;
    // The finger of taps, apart from the fingers a timeline writes out.
    static constexpr int tapFingerId = 99;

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
        int64_t frame, until;
        Apply apply;
    };
    std::vector<Event> events_;  // in frame order, file order within a frame
    size_t next_ = 0;
    std::vector<size_t> active_;  // the events whose span the last frame was in
    bool reportsPages_ = false;
};

}  // namespace bookar
