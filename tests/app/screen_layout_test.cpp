// Every shipped scene laid out on four screens, a small landscape phone, the
// usual landscape, a portrait phone and a large tablet: each control shown
// (a button, toggle, slider or stick of the screen-space UI, with what it
// draws) lies wholly inside the screen. A control put away, resting at an end
// of its slide that lies off the 1280 x 720 screen the scenes were drawn for,
// is not shown; the presses that slide such controls in are made.
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/base/math.h"
#include "platform/text/text_raster.h"
#include "support/dumped_run.h"

namespace bookar::test_support {
namespace {

using Json = nlohmann::json;

constexpr const char* scenesWithPages[] = {"SolarSystem", "Earth", "Mars", "Jupiter", "Europa", "Probe", "Car"};
constexpr int labelFontSize = 24;  // the renderer's size for a label without a font

struct Size {
    int width, height;
};
constexpr Size screens[] = {{480, 320}, {1280, 720}, {720, 1280}, {2560, 1440}};

// A run of a scene and the presses that show all of its controls.
struct State {
    std::string scene;
    Json timeline;
    int frames;
};

std::vector<State> states() {
    std::vector<State> out;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(BOOKAR_SOURCE_DIR) / "content/scenes")) {
        const std::string scene = entry.path().stem().string();
        Json timeline = Json::array();
        for (const char* page : scenesWithPages)
            if (scene == page)
                timeline.push_back({{"frame", 0},
                                    {"images", {{{"name", scene}, {"state", "tracking"},
                                                 {"position", {0, -0.03, 0.42}}, {"rotation", {-0.4617, 0, 0, 0.887}}}}}});
        out.push_back({scene, timeline, 60});
        if (scene == "SolarSystem" || scene == "Earth") {
            timeline.push_back({{"frame", 20}, {"press", "ShareButton"}});
            out.push_back({scene, timeline, 160});
        }
        if (scene == "menu")
            for (const char* press : {"HowTo", "GetTheBook"})
                out.push_back({scene, Json::array({{{"frame", 100}, {"press", press}}}), 200});
    }
    return out;
}

bool isControl(const Json& object) {
    for (const Json& type : object["components"])
        if (type == "Button" || type == "Toggle" || type == "Slider" || type == "ZenuJoystickNew") return true;
    return false;
}

class ScreenLayoutTest : public ::testing::Test, protected DumpedRun {
protected:
    // The object's scale in the world: its own times its parents'.
    Vec2 worldScale(const std::string& path) const {
        Vec2 scale{1, 1};
        for (std::string at = path; !at.empty();) {
            const Json* found = nullptr;
            for (const Json& o : dump)
                if (o["path"] == at) found = &o;
            if (!found) break;
            scale *= Vec2((*found)["scale"][0].get<float>(), (*found)["scale"][1].get<float>());
            const size_t slash = at.rfind('/');
            at = slash == std::string::npos ? "" : at.substr(0, slash);
        }
        return scale;
    }

    // Half the width and height of what the control draws and answers on.
    Vec2 halfExtent(const Json& object) {
        Vec2 extent{0, 0};
        const Json& types = object["components"];
        for (size_t i = 0; i < types.size(); ++i) {
            const Json& f = object["fields"][i];
            Vec2 size{0, 0};
            if (types[i] == "BoxCollider") size = {f["size"][0].get<float>(), f["size"][1].get<float>()};
            if (types[i] == "TextureWidget" || types[i] == "Sprite")
                size = {f["size"][0].get<float>(), f["size"][1].get<float>()};
            if (types[i] == "Label")
                size = {text.width(f["text"].get<std::string>(), labelFontSize), labelFontSize * 1.4f};
            extent = glm::max(extent, size);
        }
        return extent * glm::abs(worldScale(object["path"])) / 2.0f;
    }

    // A control resting at an end of its slide, its own position (in its
    // parent's units), where that end lies off the screen drawn for.
    bool putAway(const Json& object) const {
        const std::string path = object["path"];
        const size_t slash = path.rfind('/');
        Vec2 parentAt{0, 0}, parentScale{1, 1};
        if (slash != std::string::npos) {
            const Json& parent = this->object(path.substr(0, slash));
            parentAt = {parent["position"][0].get<float>(), parent["position"][1].get<float>()};
            parentScale = worldScale(path.substr(0, slash));
        }
        const Vec2 own = (Vec2(object["position"][0].get<float>(), object["position"][1].get<float>()) - parentAt) /
                         parentScale;
        const Json& types = object["components"];
        for (size_t i = 0; i < types.size(); ++i) {
            if (types[i] != "TweenPosition") continue;
            const Json& f = object["fields"][i];
            for (const char* end : {"from", "to"}) {
                const Vec2 at{f[end][0].get<float>(), f[end][1].get<float>()};
                if (glm::distance(own, at) < 0.5f && (std::abs(at.x) > 640 || std::abs(at.y) > 360)) return true;
            }
        }
        return false;
    }

    TextRaster text;
};

TEST_F(ScreenLayoutTest, EveryControlOfEverySceneLiesInsideTheScreenAtEachSize) {
    for (const State& state : states())
        for (const Size screen : screens) {
            SCOPED_TRACE(state.scene + " " + state.timeline.dump() + " at " + std::to_string(screen.width) + "x" +
                         std::to_string(screen.height));
            RunOptions options;
            options.screen = {screen.width, screen.height, 160};
            ASSERT_EQ(run(state.scene, state.timeline.dump(), state.frames, options), 0) << errors;
            for (const Json& object : dump) {
                if (object["layer"] != 5 || !object["activeInHierarchy"].get<bool>() || !isControl(object) ||
                    putAway(object))
                    continue;
                const Vec2 centre{object["position"][0].get<float>(), object["position"][1].get<float>()};
                const Vec2 half = halfExtent(object);
                const Vec2 screenHalf{screen.width / 2.0f, screen.height / 2.0f};
                EXPECT_TRUE(centre.x - half.x >= -screenHalf.x - 0.5f && centre.x + half.x <= screenHalf.x + 0.5f &&
                            centre.y - half.y >= -screenHalf.y - 0.5f && centre.y + half.y <= screenHalf.y + 0.5f)
                    << object["path"] << " spans " << centre.x - half.x << " to " << centre.x + half.x << " by "
                    << centre.y - half.y << " to " << centre.y + half.y << " (pixels from the centre)";
            }
        }
}

}  // namespace
}  // namespace bookar::test_support
