// The app's own scenes: the chain a start walks through, and every scene
// file loading cleanly on its own.
#include "host/run_command.h"
#include "platform/content.h"
#include "support/engine_fixture.h"

namespace bookar::test_support {
namespace {

class BootChainTest : public EngineTest {};

TEST_F(BootChainTest, BootWalksTheChainToTheMenuInOrder) {
    start({.contentFolders = {builtInContent()}});
    ASSERT_TRUE(engine->scenes.load("boot"));
    ASSERT_TRUE(runUntilActive("menu", 100));
    frames(10);  // the menu is where the chain rests
    // The links between the country screen and the menu are placeholders that
    // relay straight on; a link that gets its real work keeps its place here.
    EXPECT_EQ(loadedScenes(engine->log), (std::vector<std::string>{"boot", "CountryLoader", "DataUpload",
                                                                    "CameraPermission", "PhotoPermission", "menu"}));
    EXPECT_TRUE(engine->log.errors().empty());
    // The menu hides a progress dialog a scene before it may have left up.
    EXPECT_EQ(engine->device.lines, std::vector<std::string>{"progress hidden"});
}

class BuiltInSceneTest : public EngineTest, public ::testing::WithParamInterface<std::string> {};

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
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace bookar::test_support
