// Every touch control of every shipped scene, found in the scene files, so
// that a control added to a scene is tested without a test of its own: it is
// drawn where it acts (the screen in its rectangle changes when it is taken
// away), and a touch at its centre, fed through the touch path as a reader's
// finger gives it, has an effect on what the app shows, logs or keeps.
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/frame/render_system.h"
#include "platform/ui/drawn_rect.h"
#include "support/dumped_run.h"

namespace bookar::test_support {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

struct Control {
    std::string scene, name, type;
};

void PrintTo(const Control& control, std::ostream* out) { *out << control.scene << "/" << control.name; }

// The component types a reader touches.
constexpr const char* controlTypes[] = {"Button", "Toggle", "Slider", "ZenuJoystickNew"};

std::vector<Control> shippedControls() {
    std::vector<Control> controls;
    for (const fs::directory_entry& file : fs::directory_iterator(fs::path(BOOKAR_SOURCE_DIR) / "content/scenes")) {
        std::ifstream in(file.path());
        const Json scene = Json::parse(in);
        for (const Json& object : scene["objects"])
            for (const Json& component : object.value("components", Json::array()))
                for (const char* type : controlTypes)
                    if (component["type"] == type)
                        controls.push_back({scene["scene"], object["name"], type});
    }
    std::sort(controls.begin(), controls.end(),
              [](const Control& a, const Control& b) { return std::tie(a.scene, a.name) < std::tie(b.scene, b.name); });
    return controls;
}

// Controls that wait off the screen until another is tapped: that one, and
// the frames its panel takes to slide in.
struct Reveal {
    const char* by;
    int frames;
};
const std::map<std::string, Reveal> reveals = {
    {"BuyTheBook", {"GetTheBook", 120}}, {"TryTheApp", {"GetTheBook", 120}}, {"Back", {"GetTheBook", 120}},
    {"DiskButton", {"ShareButton", 100}}, {"EmailButton", {"ShareButton", 100}}, {"BackButton", {"ShareButton", 100}},
};

constexpr int revealFrame = 5;
// The frame the control is looked at and touched in.
int touchFrame(const Control& control) {
    auto reveal = reveals.find(control.name);
    return reveal == reveals.end() ? 10 : revealFrame + reveal->second.frames;
}
// What a touch did is looked for soon after it (a laser's flash is over in
// half a second) and once the slowest handler is done (the gallery save
// waits two seconds).
constexpr int framesAfterTouch[] = {10, 150};

Json revealEvents(const Control& control) {
    Json events = Json::array();
    if (auto reveal = reveals.find(control.name); reveal != reveals.end())
        events.push_back({{"frame", revealFrame}, {"tap", reveal->second.by}});
    return events;
}

// Looks at the control in the frame it is touched in: where it is drawn, and
// the screen with it and, one frame later, without it.
class ControlLook : public RunFrontEnd {
public:
    ControlLook(std::string name, int64_t frame) : name_(std::move(name)), frame_(frame) {}

    void frameInput(Engine& engine) override {
        // Only the two frames looked at are drawn.
        if (engine.time.frameCount == 0) engine.system<RenderSystem>().drawFramesWhere([](int64_t) { return false; });
        GameObject* object = engine.find(name_);
        if (engine.time.frameCount == frame_) {
            found = object != nullptr;
            if (object) rect = drawnRect(engine, *object);
        }
        if (engine.time.frameCount == frame_ + 1 && object) object->setActive(false);
    }
    void showFrame(Engine& engine) override {
        if (engine.time.frameCount == frame_) with = engine.system<RenderSystem>().captureScreen();
        if (engine.time.frameCount == frame_ + 1) without = engine.system<RenderSystem>().captureScreen();
    }

    bool found = false;
    std::optional<Rect> rect;
    ScreenImage with, without;

private:
    std::string name_;
    int64_t frame_;
};

// The share of the rectangle's pixels that changed clearly.
float changedShare(const ScreenImage& a, const ScreenImage& b, const Rect& rect) {
    const int x0 = std::max(0, int(rect.x)), x1 = std::min(a.width, int(rect.x + rect.width));
    const int y0 = std::max(0, int(rect.y)), y1 = std::min(a.height, int(rect.y + rect.height));
    int changed = 0, all = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Captures are top row first; rectangles count from the bottom.
            const size_t at = (static_cast<size_t>(a.height - 1 - y) * a.width + x) * 3;
            int most = 0;
            for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(int(a.rgb[at + c]) - int(b.rgb[at + c])));
            changed += most > 24;
            ++all;
        }
    return all ? static_cast<float>(changed) / static_cast<float>(all) : 0;
}

// What a run left for the reader to see, with its own folders' names taken out.
std::string outcome(const DumpedRun& run) {
    std::string text = run.output + run.dump.dump();
    for (const fs::path& folder : {run.data.path, run.scratch.path})
        for (size_t at; (at = text.find(folder.string())) != std::string::npos;) text.replace(at, folder.string().size(), "DIR");
    return text;
}

class EveryControl : public ::testing::TestWithParam<Control> {
protected:
    int run(DumpedRun& into, const Json& timeline, int frames) {
        RunOptions options;
        options.date = LocalDateTime{2021, 3, 7, 14, 5, 9};
        return into.run(GetParam().scene, timeline.dump(), frames, options);
    }

    // The outcome of a run without the touch, made once for all the controls
    // of a scene that share the reveal and the length of the run.
    std::string untouchedOutcome(const Json& timeline, int frames) {
        static std::map<std::string, std::string> made;
        const std::string key = GetParam().scene + " " + std::to_string(frames) + " " + timeline.dump();
        if (const auto at = made.find(key); at != made.end()) return at->second;
        DumpedRun untouched;
        EXPECT_EQ(run(untouched, timeline, frames), 0) << untouched.errors;
        return made[key] = outcome(untouched);
    }
};

TEST_P(EveryControl, IsDrawnWhereItActsAndATouchThereActs) {
    const Control& control = GetParam();
    const int frame = touchFrame(control);

    // Drawn: on the screen, and the screen there changes without it.
    DumpedRun looked;
    ControlLook look(control.name, frame);
    {
        RunOptions options;
        looked.scratch.write("input.json", revealEvents(control).dump());
        options.data = looked.data.path;
        options.scene = control.scene;
        options.frames = frame + 2;
        options.frameTime = 0.02;
        options.input = looked.scratch.path / "input.json";
        std::ostringstream out, err;
        ASSERT_EQ(runApp(options, out, err, &look), 0) << err.str();
    }
    ASSERT_TRUE(look.found) << "no active object named " << control.name << " in frame " << frame;
    ASSERT_TRUE(look.rect) << control.name << " is not drawn on the screen in frame " << frame
                           << " (a control that waits off the screen needs its reveal here)";
    EXPECT_GT(look.rect->width * look.rect->height, 0) << "drawn with no area";
    EXPECT_GT(changedShare(look.with, look.without, *look.rect), 0.25f) << "its rectangle looks the same without it";

    // Acts: a tap on a button or toggle; a press dragged 40 pixels right and
    // held on a slider or stick.
    Json touched = revealEvents(control);
    const Rect r = *look.rect;
    const Json centre = {r.x + r.width / 2, r.y + r.height / 2};
    const Json beside = {r.x + r.width / 2 + 40, r.y + r.height / 2};
    const int last = frame + framesAfterTouch[1] - 1;
    if (control.type == "Button" || control.type == "Toggle") {
        touched.push_back({{"frame", frame}, {"tap", control.name}});
    } else {
        touched.push_back({{"frame", frame},
                           {"until", frame + 10},
                           {"touches", {{{"id", 0}, {"phase", "began"}, {"drag", {{"from", centre}, {"to", beside}}}}}}});
        touched.push_back({{"frame", frame + 11},
                           {"until", last},
                           {"touches", {{{"id", 0}, {"phase", "stationary"}, {"position", beside}}}}});
    }
    bool acted = false;
    for (int after : framesAfterTouch) {
        if (acted) break;  // seen soon after the touch: the later look adds nothing
        DumpedRun touchedRun;
        ASSERT_EQ(run(touchedRun, touched, frame + after), 0) << touchedRun.errors;
        EXPECT_EQ(touchedRun.output.find("error: input:"), std::string::npos) << touchedRun.output;
        acted = outcome(touchedRun) != untouchedOutcome(revealEvents(control), frame + after);
    }
    EXPECT_TRUE(acted) << "the touch changed nothing the reader could see";
}

// "Scene_Object", in the letters and digits a test name may hold.
std::string testName(const ::testing::TestParamInfo<Control>& control) {
    std::string name = control.param.scene + "_" + control.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(ShippedScenes, EveryControl, ::testing::ValuesIn(shippedControls()), testName);

TEST(EveryControlList, CoversTheControlsOfEveryScreenThatHasThem) {
    std::set<std::string> scenes;
    for (const Control& control : shippedControls()) scenes.insert(control.scene);
    EXPECT_EQ(scenes, (std::set<std::string>{"Car", "Earth", "Europa", "Jupiter", "Mars", "Probe", "SolarSystem", "menu"}));
}

}  // namespace
}  // namespace bookar::test_support
