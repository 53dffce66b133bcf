// The app's own scenes: the chain a start walks through, and every scene
// file loading cleanly on its own.
#include <fstream>

#include <nlohmann/json.hpp>

#include "host/app_components.h"
#include "host/run_command.h"
#include "platform/core/content.h"
#include "platform/services/settings.h"
#include "server/geolocation/geolocation_service.h"
#include "support/engine_fixture.h"

namespace bookar::test_support {
namespace {

// The chain with the country screen asking a geolocation service on
// loopback: the built-in scene, with its service address swapped in a
// later content folder, as scripts/run.sh does.
class BootChainTest : public EngineTestWith<registerAppComponents> {
protected:
    void SetUp() override {
        service.start(0);
        std::ifstream builtIn(builtInContent() / "scenes" / "CountryLoader.json");
        Json scene = Json::parse(builtIn);
        for (Json& object : scene["objects"])
            for (Json& component : object["components"])
                if (component["type"] == "CountryDetection") component["fields"]["geolocationHost"] = service.url();
        content.write("scenes/CountryLoader.json", scene.dump());
    }
    geolocation::Service service{{.byAddress = {}, .fallback = geolocation::Place{"GB", 51.5074, -0.1278}}};
};

TEST_F(BootChainTest, BootWalksTheChainToTheMenuInOrder) {
    start({.contentFolders = {builtInContent(), content.path}});
    ASSERT_TRUE(engine->scenes.load("boot"));
    ASSERT_TRUE(runUntilActive("menu", 300));
    frames(10);  // the menu is where the chain rests
    // The upload finds no totals on a fresh install and hands over; the
    // permission links ask for the camera and the storage on a fresh install.
    EXPECT_EQ(loadedScenes(engine->log), (std::vector<std::string>{"boot", "CountryLoader", "DataUpload",
                                                                    "CameraPermission", "PhotoPermission", "menu"}));
    EXPECT_EQ(engine->settings.getString("CountryCode"), "GB");
    EXPECT_EQ(engine->settings.getString("CountryName"), "United Kingdom");
    EXPECT_TRUE(engine->log.errors().empty());
    // The country screen's progress dialog, which the menu hides.
    EXPECT_EQ(engine->deviceRecord.lines,
              (std::vector<std::string>{R"(progress "" "")", R"(permission request "android.permission.CAMERA")",
                                        R"(permission request "android.permission.WRITE_EXTERNAL_STORAGE")",
                                        "progress hidden"}));
    EXPECT_EQ(engine->settings.getInt("CameraPermission"), 1);
    EXPECT_EQ(engine->settings.getInt("StoragePermission"), 1);
    engine.reset();  // closes its connections, so the service can stop at once
}

class BuiltInSceneTest : public EngineTestWith<registerAppComponents>,
                         public ::testing::WithParamInterface<std::string> {};

TEST_P(BuiltInSceneTest, LoadsWithoutError) {
    start({.contentFolders = {builtInContent()}});
    ASSERT_TRUE(engine->scenes.load(GetParam()));
    // The first frame runs the scene's starts, which is where relays ask for
    // their next scene, so a relay naming a missing scene shows here too.
    frames(1);
    EXPECT_EQ(engine->scenes.activeName(), GetParam());
    EXPECT_TRUE(engine->log.errors().empty()) << ::testing::PrintToString(engine->log.errors());
}

INSTANTIATE_TEST_SUITE_P(EveryScene, BuiltInSceneTest,
                         ::testing::ValuesIn(ContentIndex({builtInContent()}).sceneNames()),
                         [](const ::testing::TestParamInfo<std::string>& scene) { return scene.param; });

}  // namespace
}  // namespace bookar::test_support
