#include "host/timeline.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/ar/ar_source.h"
#include "platform/base/fields.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_file.h"
#include "platform/gui/gui.h"
#include "platform/services/device_sensors.h"
#include "platform/ui/button.h"
#include "platform/ui/drawn_rect.h"
#include "platform/ui/value_control.h"

namespace bookar {

namespace {

using Json = nlohmann::json;
using Apply = std::function<void(Engine&)>;
// An event that adds touches to the frame's, in each frame of its span.
using TouchApply = Timeline::Apply;

// Refusing unknown keys makes a misspelt optional key an error instead of a silently missing
// value. It also rejects an event of two kinds, such as one with both "key" and "text", since each
// parser lists only its own.
void allowOnly(const Json& event, std::initializer_list<const char*> keys) {
    for (const auto& item : event.items()) {
        const std::string& key = item.key();
        if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; }))
            throw TimelineError("unknown key \"" + key + "\"");
    }
}

// A number that fits its type, read as a scene file reads it, or
// TimelineError with `problem`.
template <class Number>
Number number(const Json& value, const std::string& problem) {
    // A value of the wrong kind gets `problem` alone; a number that does not fit its type gets the
    // reader's reason added to it.
    if (!value.is_number()) throw TimelineError(problem);
    Number result{};
    try {
        fields_detail::read(result, value);
    } catch (const FieldError& e) {
        throw TimelineError(problem + ": " + e.what());
    }
    return result;
}

// `count` numbers (at most 4), or TimelineError with `problem`.
std::array<float, 4> numbers(const Json& value, size_t count, const std::string& problem) {
    // Entries past `count` stay 0, and the result has no room for more than 4. The size must match
    // exactly, so an array that is too long is refused rather than cut short.
    std::array<float, 4> result{};
    if (!value.is_array() || value.size() != count) throw TimelineError(problem);
    for (size_t i = 0; i < count; ++i) result[i] = number<float>(value[i], problem);
    return result;
}

// The member, or null when it is absent; never a copy.
const Json& member(const Json& value, const char* key) {
    // Indexing a const JSON object with an absent key is undefined in nlohmann::json, so an absent
    // member becomes this shared null. It is static because a reference to it is returned. Null
    // then fails the caller's type check, which gives missing and mistyped members the same
    // message.
    static const Json none;
    auto found = value.find(key);
    return found == value.end() ? none : *found;
}

// A text that is not empty, or TimelineError with `problem`.
std::string nonEmptyText(const Json& value, const std::string& problem) {
    if (!value.is_string() || value.get<std::string>().empty()) throw TimelineError(problem);
    return value.get<std::string>();
}

Vec2 pair(const Json& value, const char* what) {
    auto xy = numbers(value, 2, std::string(what) + " must be [x, y] in pixels");
    return {xy[0], xy[1]};
}

Apply keyEvent(const Json& event) {
    allowOnly(event, {"frame", "key", "down"});
    // Plain indexing is fine for the key that selected this parser, because the event is known to
    // contain it; "down" has no such promise and is looked for first.
    if (!event["key"].is_string()) throw TimelineError("\"key\" must name a key");
    std::optional<Key> key = keyNamed(event["key"].get<std::string>());
    if (!key) throw TimelineError("unknown key \"" + event["key"].get<std::string>() + "\"");
    if (!event.contains("down") || !event["down"].is_boolean())
        throw TimelineError("a key event needs \"down\": true or false");
    bool down = event["down"].get<bool>();
    // A key going down is also a key event of the GUI (or of the on-screen keyboard).
    return [key = *key, down](Engine& engine) {
        engine.input.setKey(key, down);
        // The GUI hears of presses only; a release changes just the held state in the input.
        if (down) engine.system<Gui>().pressKey(key);
    };
}

// Typed text: into the on-screen keyboard while one is shown, else to the GUI.
Apply textEvent(const Json& event) {
    allowOnly(event, {"frame", "text"});
    if (!event["text"].is_string()) throw TimelineError("\"text\" must be a text");
    return [text = event["text"].get<std::string>()](Engine& engine) { engine.system<Gui>().typeText(text); };
}

// A touch as written: at a position, or dragged evenly from one point to
// another over the frames of its event's span.
struct WrittenTouch {
    Touch touch;
    std::optional<std::pair<Vec2, Vec2>> drag;
};

WrittenTouch writtenTouch(const Json& t, bool spans) {
    if (!t.is_object()) throw TimelineError("a touch must be an object");
    allowOnly(t, {"id", "phase", "position", "movement", "drag"});
    WrittenTouch written;
    Touch& touch = written.touch;
    const std::string needsId = "a touch needs a whole-number \"id\"";
    if (!member(t, "id").is_number_integer()) throw TimelineError(needsId);
    touch.fingerId = number<int32_t>(t["id"], needsId);
    std::optional<TouchPhase> phase =
        t.contains("phase") && t["phase"].is_string() ? touchPhaseNamed(t["phase"].get<std::string>()) : std::nullopt;
    if (!phase) throw TimelineError("a touch needs \"phase\": began, moved, stationary, ended or canceled");
    touch.phase = *phase;
    if (t.contains("drag")) {
        if (!spans) throw TimelineError("a touch with \"drag\" needs its event's \"until\"");
        if (t.contains("position") || t.contains("movement"))
            throw TimelineError("a dragged touch takes its position and movement from \"drag\"");
        const Json& drag = t["drag"];
        if (!drag.is_object()) throw TimelineError("\"drag\" must be {\"from\": [x, y], \"to\": [x, y]}");
        allowOnly(drag, {"from", "to"});
        written.drag.emplace(pair(member(drag, "from"), "\"from\""), pair(member(drag, "to"), "\"to\""));
        touch.position = written.drag->first;
        return written;
    }
    if (!t.contains("position")) throw TimelineError("a touch needs a \"position\" (or, over a span, a \"drag\")");
    touch.position = pair(t["position"], "\"position\"");
    if (t.contains("movement")) touch.deltaPosition = pair(t["movement"], "\"movement\"");
    return written;
}

// The touches of one frame, or held every frame of the span from "frame" to
// "until": a touch that begins does so in the first frame and then moves or
// stays; a dragged one moves evenly from its "from" in the first frame to its
// "to" in the last.
TouchApply touchesEvent(const Json& event) {
    allowOnly(event, {"frame", "until", "touches"});
    if (!event["touches"].is_array()) throw TimelineError("\"touches\" must be an array");
    const bool spans = event.contains("until");
    std::vector<WrittenTouch> touches;
    for (const Json& t : event["touches"]) touches.push_back(writtenTouch(t, spans));
    const int64_t first = event["frame"].get<int64_t>();
    const int64_t last = spans ? event["until"].get<int64_t>() : first;
    return [touches, first, last](Engine&, int64_t frame, std::vector<Touch>& out) {
        const float span = static_cast<float>(last - first);
        auto along = [&](const WrittenTouch& t, int64_t at) {
            const float part = span > 0 ? static_cast<float>(at - first) / span : 1.0f;
            return t.drag->first + (t.drag->second - t.drag->first) * part;
        };
        for (const WrittenTouch& written : touches) {
            Touch touch = written.touch;
            if (written.drag && frame > first) {
                touch.position = along(written, frame);
                touch.deltaPosition = touch.position - along(written, frame - 1);
            }
            if (touch.phase == TouchPhase::Began && frame > first)
                touch.phase = touch.deltaPosition != Vec2(0) ? TouchPhase::Moved : TouchPhase::Stationary;
            out.push_back(touch);
        }
    };
}

std::string objectName(const Json& value, const char* what) {
    return nonEmptyText(value, std::string(what) + " must name an object");
}

// The active object of that name, or null with the failure on the log.
GameObject* activeObject(Engine& engine, const std::string& name, const char* action) {
    // The lookup happens when the event is applied, not on loading, because the object must be
    // active in the scene at that frame. A miss is logged and the run goes on.
    GameObject* object = engine.find(name);
    if (!object) engine.log.error(std::string("input: no active object named \"") + name + "\" to " + action);
    return object;
}

Apply pressEvent(const Json& event) {
    allowOnly(event, {"frame", "press"});
    std::string name = objectName(event["press"], "\"press\"");
    return [name](Engine& engine) {
        GameObject* object = activeObject(engine, name, "press");
        if (!object) return;
        if (Button* button = object->getComponent<Button>())
            button->press();
        else
            engine.log.error("input: \"" + name + "\" has no button to press");
    };
}

// A finger down at the centre of where the object is drawn, lifted in the
// next frame: a tap through the touch path, as a reader's finger gives it.
TouchApply tapEvent(const Json& event) {
    allowOnly(event, {"frame", "tap"});
    std::string name = objectName(event["tap"], "\"tap\"");
    const int64_t first = event["frame"].get<int64_t>();
    auto where = std::make_shared<std::optional<Vec2>>();
    return [name, first, where](Engine& engine, int64_t frame, std::vector<Touch>& out) {
        if (frame == first) {
            GameObject* object = activeObject(engine, name, "tap");
            if (!object) return;
            const std::optional<Rect> drawn = drawnRect(engine, *object);
            if (!drawn) {
                engine.log.error("input: \"" + name + "\" is not drawn on the screen, so it cannot be tapped");
                return;
            }
            *where = Vec2(drawn->x + drawn->width / 2, drawn->y + drawn->height / 2);
            out.push_back({Timeline::tapFingerId, TouchPhase::Began, **where, {0, 0}});
        } else if (*where) {
            out.push_back({Timeline::tapFingerId, TouchPhase::Ended, **where, {0, 0}});
        }
    };
}

// Sets a slider (0 to 1) or a toggle (true or false, or a number: not 0 is on).
Apply valueEvent(const Json& event) {
    allowOnly(event, {"frame", "value"});
    const Json& value = event["value"];
    if (!value.is_object()) throw TimelineError("\"value\" must be {\"object\": NAME, \"value\": NUMBER or BOOLEAN}");
    allowOnly(value, {"object", "value"});
    std::string name = objectName(member(value, "object"), "\"object\"");
    const Json& given = member(value, "value");
    const std::string needsValue = "\"value\" needs a number or boolean \"value\"";
    if (!given.is_boolean() && !given.is_number()) throw TimelineError(needsValue);
    // One float serves both controls. For a toggle 0.25 means on and 0 means off; for a slider
    // true means 1 and false means 0.
    float setTo = given.is_boolean() ? (given.get<bool>() ? 1.0f : 0.0f) : number<float>(given, needsValue);
    return [name, setTo](Engine& engine) {
        GameObject* object = activeObject(engine, name, "set");
        if (!object) return;
        // The slider is tried first, so an object with both components has its slider set and its
        // toggle left alone.
        if (Slider* slider = object->getComponent<Slider>())
            slider->setValue(setTo);
        else if (Toggle* toggle = object->getComponent<Toggle>())
            toggle->setIsOn(setTo != 0.0f);
        else
            engine.log.error("input: \"" + name + "\" has no slider or toggle to set");
    };
}

std::string pageName(const Json& value) {
    return nonEmptyText(value, "a page is named by its reference image's name, a non-empty text");
}

// Pages the AR tracking sees from this frame on, poses in session space.
Apply imagesEvent(const Json& event) {
    allowOnly(event, {"frame", "images"});
    if (!event["images"].is_array()) throw TimelineError("\"images\" must be an array of tracked pages");
    std::vector<ImageReport> reports;
    for (const Json& image : event["images"]) {
        if (!image.is_object()) throw TimelineError("a tracked page must be an object");
        allowOnly(image, {"name", "state", "position", "rotation"});
        ImageReport report;
        report.name = pageName(member(image, "name"));
        // Stays empty for a missing state or a name other than these three, which makes the state
        // compulsory, unlike the position and rotation below.
        std::optional<TrackingState> state;
        if (image.contains("state") && image["state"].is_string()) {
            const std::string named = image["state"].get<std::string>();
            if (named == "none") state = TrackingState::None;
            if (named == "limited") state = TrackingState::Limited;
            if (named == "tracking") state = TrackingState::Tracking;
        }
        if (!state) throw TimelineError("a tracked page needs \"state\": none, limited or tracking");
        report.state = *state;
        if (image.contains("position")) {
            auto p = numbers(image["position"], 3, "\"position\" must be [x, y, z]");
            report.position = {p[0], p[1], p[2]};
        }
        if (image.contains("rotation")) {
            auto r = numbers(image["rotation"], 4, "\"rotation\" must be a quaternion [x, y, z, w]");
            // The file gives x, y, z, w but the constructor takes w first, so [0, 0, 0, 1] becomes
            // Quat(1, 0, 0, 0). Swapping these indices would still compile and turn every page
            // wrongly.
            std::optional<Quat> rotation = unitRotation(Quat(r[3], r[0], r[1], r[2]));
            if (!rotation) throw TimelineError("\"rotation\" must not be all zero");
            report.rotation = *rotation;
        }
        reports.push_back(std::move(report));
    }
    // Pages are reported one by one in file order, so a page missing from the list is not thereby
    // removed; that takes a "removed" event.
    return [reports](Engine& engine) {
        for (const ImageReport& report : reports) engine.system<ARSource>().report(report);
    };
}

// Pages the AR tracking no longer sees.
Apply removedEvent(const Json& event) {
    allowOnly(event, {"frame", "removed"});
    const Json& removed = event["removed"];
    if (!removed.is_array()) throw TimelineError("\"removed\" must be an array of page names");
    std::vector<std::string> names;
    for (const Json& name : removed) names.push_back(pageName(name));
    return [names](Engine& engine) {
        for (const std::string& name : names) engine.system<ARSource>().remove(name);
    };
}

// How the device is held from this frame on: [x, y, z] in device axes, in
// units of standard gravity, read by the gyroscope and the accelerometer alike.
Apply tiltEvent(const Json& event) {
    allowOnly(event, {"frame", "tilt"});
    auto t = numbers(event["tilt"], 3, "\"tilt\" must be [x, y, z] in units of standard gravity");
    const Vec3 tilt{t[0], t[1], t[2]};
    return [tilt](Engine& engine) { engine.system<DeviceSensors>().setTilt(tilt); };
}

Apply orientationEvent(const Json& event) {
    allowOnly(event, {"frame", "orientation"});
    const Json& named = event["orientation"];
    // A value that is not a text is treated like an unknown name, so one message covers both.
    std::optional<DeviceOrientation> orientation =
        named.is_string() ? deviceOrientationNamed(named.get<std::string>()) : std::nullopt;
    if (!orientation)
        throw TimelineError(
            "\"orientation\" must be portrait, portraitUpsideDown, landscapeLeft, landscapeRight, faceUp or faceDown");
    return [orientation = *orientation](Engine& engine) { engine.system<DeviceSensors>().orientation = orientation; };
}

// The light estimate of the camera frames from this frame on; a value left
// out is one the device could not estimate.
Apply lightEvent(const Json& event) {
    allowOnly(event, {"frame", "light"});
    const Json& light = event["light"];
    if (!light.is_object())
        throw TimelineError("\"light\" must be {\"brightness\", \"colorTemperature\", \"colorCorrection\"}, each optional");
    allowOnly(light, {"brightness", "colorTemperature", "colorCorrection"});
    ARLightEstimationData estimate;
    if (light.contains("brightness"))
        estimate.averageBrightness = number<float>(light["brightness"], "\"brightness\" must be a number");
    if (light.contains("colorTemperature"))
        estimate.averageColorTemperature =
            number<float>(light["colorTemperature"], "\"colorTemperature\" must be a number of kelvin");
    if (light.contains("colorCorrection")) {
        const Json& given = light["colorCorrection"];
        const std::string problem = "\"colorCorrection\" must be [r, g, b] or [r, g, b, a]";
        // Anything but an array of 4 is checked against 3: an array of 5 fails because 5 is not 3,
        // and a value that is no array fails as well. With three numbers alpha is set to 1.
        auto c = numbers(given, given.is_array() && given.size() == 4 ? 4 : 3, problem);
        estimate.colorCorrection = Color{c[0], c[1], c[2], given.size() == 4 ? c[3] : 1.0f};
    }
    // The whole estimate is replaced, so a brightness from an earlier event does not survive an
    // event that leaves it out.
    return [estimate](Engine& engine) { engine.system<ARSource>().lightEstimate = estimate; };
}

// Each kind of event is told by the key it carries.
struct EventKind {
    const char* key;
    Apply (*parse)(const Json&) = nullptr;
    TouchApply (*parseTouches)(const Json&) = nullptr;
};
const EventKind eventKinds[] = {
    {"key", keyEvent},
    {"text", textEvent},
    {"touches", nullptr, touchesEvent},
    {"tap", nullptr, tapEvent},
    {"press", pressEvent},
    {"value", valueEvent},
    {"images", imagesEvent},
    {"removed", removedEvent},
    {"tilt", tiltEvent},
    {"orientation", orientationEvent},
    {"light", lightEvent},
};

}  // namespace

Timeline Timeline::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw TimelineError("input file " + file.string() + ": cannot be read");
    Json events;
    try {
        events = readJson(in);
    } catch (const JsonReadError& e) {
        throw TimelineError("input file " + file.string() + ": " + e.what());
    }
    if (!events.is_array()) throw TimelineError("input file " + file.string() + ": must hold one JSON array of events");
    Timeline timeline;
    for (size_t i = 0; i < events.size(); ++i) {
        const Json& event = events[i];
        try {
            if (!event.is_object()) throw TimelineError("an event must be an object");
            if (!event.contains("frame") || !event["frame"].is_number_integer() || event["frame"].get<int64_t>() < 0)
                throw TimelineError("\"frame\" must be a whole number from 0");
            const EventKind* kind = nullptr;
            for (const EventKind& k : eventKinds)
                if (event.contains(k.key)) kind = &k;
            if (!kind) {
                std::string known;
                for (const EventKind& k : eventKinds) known += (known.empty() ? "" : ", ") + std::string(k.key);
                throw TimelineError("the event has none of the keys " + known);
            }
            const int64_t frame = event["frame"].get<int64_t>();
            int64_t until = frame;
            if (event.contains("until")) {
                if (!kind->parseTouches || kind->parseTouches == tapEvent)
                    throw TimelineError("only touches are held over a span (\"until\")");
                if (!event["until"].is_number_integer() || event["until"].get<int64_t>() < frame)
                    throw TimelineError("\"until\" must be a whole number of a frame from \"frame\" on");
                until = event["until"].get<int64_t>();
            }
            if (kind->parseTouches == tapEvent) until = frame + 1;
            if (kind->parseTouches) {
                timeline.events_.push_back({frame, until, kind->parseTouches(event)});
            } else {
                timeline.events_.push_back(
                    {frame, until, [apply = kind->parse(event)](Engine& engine, int64_t, std::vector<Touch>&) { apply(engine); }});
            }
            if (kind->parse == imagesEvent || kind->parse == removedEvent) timeline.reportsPages_ = true;
        } catch (const TimelineError& e) {
            throw TimelineError("input file " + file.string() + ": event " + std::to_string(i) + ": " + e.what());
        }
    }
    std::stable_sort(timeline.events_.begin(), timeline.events_.end(),
                     [](const Event& a, const Event& b) { return a.frame < b.frame; });
    return timeline;
}

void Timeline::apply(int64_t frame, Engine& engine) {
    while (next_ < events_.size() && events_[next_].frame <= frame) active_.push_back(next_++);
    std::vector<Touch> touches;
    for (size_t index : active_) events_[index].apply(engine, frame, touches);
    std::erase_if(active_, [&](size_t index) { return events_[index].until <= frame; });
    if (!touches.empty()) engine.input.setTouches(std::move(touches));
}

}  // namespace bookar
