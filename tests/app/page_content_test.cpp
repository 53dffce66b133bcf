// The app's own AR content: the page library against the page scenes, the
// AR scene opening a tracked page's scene, and each page scene's content
// following its page, run the way `bookar run` runs them.
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "ar/ar_rig.h"
#include "host/run_command.h"
#include "platform/ar/reference_image_library.h"
#include "support/dumped_run.h"
#include "support/run_output.h"

namespace bookar::test_support {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

const fs::path builtIn = builtInContent();

Json sceneFile(const std::string& name) {
    std::ifstream in(builtIn / "scenes" / (name + ".json"));
    return Json::parse(in);
}

// The types of the components of a scene file, with their fields.
std::vector<Json> componentsOf(const Json& scene) {
    std::vector<Json> found;
    for (const Json& object : scene["objects"])
        for (const Json& component : object.value("components", Json::array())) found.push_back(component);
    return found;
}

constexpr const char* pages[] = {"SolarSystem", "Earth", "Mars", "Jupiter", "Europa", "Probe", "Car"};
constexpr const char* trackers[] = {"AugmentedImageTracker", "AugmentedImageTrackerAppearAt",
                                    "AugmentedImageTrackerBattle"};

TEST(PageContent, EveryPageOfTheLibraryHasAResettingSceneWhoseTrackerFollowsThatPageAndWhoseVisitsAreCounted) {
    ReferenceImageLibrary library = ReferenceImageLibrary::load(builtIn / "resources/AR/ReferenceImageLibrary.json");
    for (const char* page : pages) EXPECT_TRUE(library.contains(page)) << page;
    for (const std::string& page : library.names) {
        SCOPED_TRACE(page);
        ASSERT_TRUE(fs::exists(builtIn / "scenes" / (page + ".json")));
        int resets = 0, followers = 0, recorders = 0;
        for (const Json& component : componentsOf(sceneFile(page))) {
            const std::string type = component["type"];
            resets += type == "ResetCamera";
            recorders += type == "DataMiningRecorder" && component["fields"].value("eventName", "") == page;
            for (const char* tracker : trackers)
                followers += type == tracker && component["fields"].value("markerName", "") == page;
        }
        EXPECT_EQ(resets, 1);
        EXPECT_EQ(followers, 1);
        EXPECT_EQ(recorders, 1);
    }
    // The upload sends the totals of exactly these pages.
    std::vector<std::string> uploaded;
    for (const Json& component : componentsOf(sceneFile("DataUpload")))
        if (component["type"] == "DMController") uploaded = component["fields"]["imageTargets"];
    EXPECT_EQ(uploaded, library.names);
}

class PageRunTest : public ::testing::Test, protected DumpedRun {
protected:
    // `bookar run` over the built-in content with this timeline, unpaced;
    // the output without its summary.
    int run(const std::string& scene, const std::string& timeline, int frames, bool editor = false) {
        RunOptions options;
        options.editor = editor;
        const int code = DumpedRun::run(scene, timeline, frames, options);
        output = runLines(output);
        EXPECT_EQ(errors, "");
        return code;
    }
    static Vec3 position(const Json& o) { return {o["position"][0], o["position"][1], o["position"][2]}; }
};

TEST_F(PageRunTest, TheARSceneOpensTheSceneOfTheTrackedPage) {
    ASSERT_EQ(run("ARScene", R"([
        {"frame": 5, "images": [{"name": "Earth", "state": "limited", "position": [0, 0, 0.4]}]},
        {"frame": 8, "images": [{"name": "Earth", "state": "tracking", "position": [0, 0, 0.4]}]}])", 20),
              0);
    const std::string expected = "info: scene loaded: ARScene\n"
                                 "device: progress \"\" \"\"\n"
                                 "info: scene loaded: Earth\n"
                                 "device: progress hidden\n"   // the page scene loader
                                 "device: progress hidden\n"   // and the share screen, at start
                                 "device: screen stays on\n";  // while the visit is counted
    // The AR warning of a first start comes between; the order of these is what counts.
    std::string seen;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (!line.starts_with("device: alert")) seen += line + "\n";
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(object("Earth Page")["scene"], "Earth");
}

// A reader holding the book open at a spread: two pages fully tracked at
// once. The first opens its scene, which then stays while its own page is in
// view; the other page takes over once the first is put away.
TEST_F(PageRunTest, TwoPagesInViewOpenOneSceneThatStays) {
    ASSERT_EQ(run("ARScene", R"([
        {"frame": 5, "images": [{"name": "Mars", "state": "tracking", "position": [-0.2, 0, 0.4]},
                                {"name": "Earth", "state": "tracking", "position": [0.2, 0, 0.4]}]},
        {"frame": 100, "removed": ["Mars"]}])", 130),
              0);
    std::vector<std::string> loaded;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("info: scene loaded: ")) loaded.push_back(line.substr(20));
    EXPECT_EQ(loaded, (std::vector<std::string>{"ARScene", "Mars", "Earth"})) << output;
}

// The path of the object that the page's tracker shows on the page: the
// tracker's own object, or for AugmentedImageTracker its character (the
// object with the MarkerAnchor when none is given).
std::string contentPath(const Json& scene) {
    std::map<std::string, const Json*> byId;
    for (const Json& object : scene["objects"])
        if (object.contains("id")) byId[object["id"]] = &object;
    auto path = [&](const Json* object) {
        std::string result = (*object)["name"];
        while (object->contains("parent") && (*object)["parent"].is_string()) {
            object = byId.at((*object)["parent"]);
            result = std::string((*object)["name"]) + "/" + result;
        }
        return result;
    };
    const Json* anchored = nullptr;
    for (const Json& object : scene["objects"])
        for (const Json& component : object.value("components", Json::array()))
            if (component["type"] == "MarkerAnchor" && !anchored) anchored = &object;
    for (const Json& object : scene["objects"]) {
        for (const Json& component : object.value("components", Json::array())) {
            if (component["type"] == "AugmentedImageTracker") {
                const Json fields = component.value("fields", Json::object());
                return path(fields.contains("character") ? byId.at(fields["character"]["object"]) : anchored);
            }
            if (component["type"] == "AugmentedImageTrackerAppearAt" || component["type"] == "AugmentedImageTrackerBattle")
                return path(&object);
        }
    }
    throw std::runtime_error("no tracker in the scene");
}

TEST_F(PageRunTest, EachPageScenesContentFollowsItsPage) {
    for (const std::string name : pages) {
        SCOPED_TRACE(name);
        ASSERT_EQ(run(name, R"([
            {"frame": 3, "images": [{"name": ")" + name + R"(", "state": "tracking", "position": [0, 0, 0.4]}]},
            {"frame": 20, "images": [{"name": ")" + name + R"(", "state": "tracking", "position": [0.2, -0.1, 0.6],
                                      "rotation": [0, 0.258819, 0, 0.9659258]}]}])", 30),
                  0);
        // The content stands where the page is, whether it moved or the rig did.
        const Json* image = nullptr;
        for (const Json& o : dump)
            if (o["path"].get<std::string>().ends_with("/Tracked Image " + name)) image = &o;
        ASSERT_NE(image, nullptr);
        const Json& content = object(contentPath(sceneFile(name)));
        expectNear(position(content), position(*image), 1e-4f);
        EXPECT_EQ(content["scene"], name);
        EXPECT_EQ(output.find("error:"), std::string::npos) << output;
    }
}

TEST_F(PageRunTest, InDevelopmentModeThePageScenesShowTheirContentWithoutTracking) {
    for (const std::string name : pages) {
        SCOPED_TRACE(name);
        ASSERT_EQ(run(name, "[]", 3, /*editor=*/true), 0);
        // One unit ahead of the camera and one below it.
        const Json* camera = nullptr;
        for (const Json& o : dump)
            if (o["tag"] == "MainCamera") camera = &o;
        ASSERT_NE(camera, nullptr);
        expectNear(position(object(contentPath(sceneFile(name)))) - position(*camera), {0, -1, 1}, 1e-5f);
        EXPECT_EQ(output.find("error:"), std::string::npos) << output;
    }
}

}  // namespace
}  // namespace bookar::test_support
