// The relays hand over to the next scene by name and do nothing else. Every
// scene a relay might wrongly pick exists, each with a probe, so a load of
// the wrong scene, a second load or a scene that stays too long shows.
#include <algorithm>

#include "shell/shell_components.h"
#include "support/engine_fixture.h"

namespace bookar::test_support {
namespace {

enum class Kind { Immediate, Background, Refused };

struct RelayCase {
    const char* name;
    const char* component;  // the relay as the scene file gives it
    Kind kind;
    const char* next;       // the scene it should bring up, or the name it refuses
};

const RelayCase relayCases[] = {
    {"loadScene with its default", R"({"type": "loadScene"})", Kind::Background, "CountryLoader"},
    {"loadScene with a scene set", R"({"type": "loadScene", "fields": {"sceneToLoad": "Next"}})",
     Kind::Background, "Next"},
    {"loader", R"({"type": "loader", "fields": {"AndroidScene": "Next"}})", Kind::Immediate, "Next"},
    {"betweenloader", R"({"type": "betweenloader", "fields": {"AndroidScene": "Next"}})", Kind::Immediate,
     "Next"},
    {"NativeLoader_Cleaner", R"({"type": "NativeLoader_Cleaner"})", Kind::Immediate, "mainLoader"},
    {"loader naming no scene", R"({"type": "loader", "fields": {"AndroidScene": "Nowhere"}})", Kind::Refused,
     "Nowhere"},
    {"loader left empty", R"({"type": "loader"})", Kind::Refused, ""},
    {"betweenloader naming no scene", R"({"type": "betweenloader", "fields": {"AndroidScene": "Nowhere"}})",
     Kind::Refused, "Nowhere"},
    {"loadScene naming no scene", R"({"type": "loadScene", "fields": {"sceneToLoad": "Nowhere"}})",
     Kind::Refused, "Nowhere"},
};

class RelayTest : public EngineTestWith<registerShellComponents> {};

TEST_F(RelayTest, EachRelayLoadsItsSceneOnceInItsOwnWay) {
    constexpr int frameCount = 12;
    for (const RelayCase& relay : relayCases) {
        SCOPED_TRACE(relay.name);
        content.writeScene("relay", std::string(R"([{"name": "Relay", "components": [{"type": "Probe"}, )") +
                                        relay.component + "]}]");
        for (const char* other : {"CountryLoader", "Next", "mainLoader"})
            content.writeScene(other, std::string(R"([{"name": "In)") + other + R"(", "components": [{"type": "Probe"}]}])");
        start();
        ASSERT_TRUE(engine->scenes.load("relay"));
        frames(frameCount);

        switch (relay.kind) {
            case Kind::Immediate:
                EXPECT_EQ(loadedScenes(engine->log), (std::vector<std::string>{"relay", relay.next}));
                // Replaced before the next frame: the relay scene runs one frame only.
                EXPECT_EQ(framesSeenBy("Relay"), 1);
                EXPECT_TRUE(engine->log.errors().empty());
                break;
            case Kind::Background:
                EXPECT_EQ(loadedScenes(engine->log), (std::vector<std::string>{"relay", relay.next}));
                // The old scene goes on running while the next one gets ready.
                ASSERT_GT(engine->scenes.backgroundFrames, 0);
                EXPECT_EQ(framesSeenBy("Relay"), 1 + engine->scenes.backgroundFrames);
                EXPECT_TRUE(engine->log.errors().empty());
                break;
            case Kind::Refused:
                EXPECT_EQ(loadedScenes(engine->log), std::vector<std::string>{"relay"});
                EXPECT_EQ(engine->log.errors(),
                          std::vector<std::string>{"cannot load scene \"" + std::string(relay.next) +
                                                   "\": no scene of that name"});
                EXPECT_EQ(engine->scenes.activeName(), "relay");
                EXPECT_EQ(framesSeenBy("Relay"), frameCount);
                break;
        }
        if (relay.kind != Kind::Refused) {
            EXPECT_EQ(engine->scenes.activeName(), relay.next);
            EXPECT_EQ(engine->find("Relay"), nullptr);
            EXPECT_NE(engine->find(std::string("In") + relay.next), nullptr);
        }
        engine.reset();
    }
}

// A scene may hold more than one relay; their starts run in one pass, and
// the later request replaces the one still pending while that pass goes on.
TEST_F(RelayTest, TwoRelaysStartingTogetherLeaveOnlyTheLaterLoad) {
    content.writeScene("relay", R"([
        {"name": "First", "components": [{"type": "loader", "fields": {"AndroidScene": "Next"}}, {"type": "Probe"}]},
        {"name": "Second", "components": [{"type": "loadScene"}, {"type": "Probe"}]},
        {"name": "Third", "components": [{"type": "Probe"}]}])");
    content.writeScene("Next", R"([{"name": "InNext", "components": [{"type": "Probe"}]}])");
    content.writeScene("CountryLoader", R"([{"name": "InCountryLoader", "components": [{"type": "Probe"}]}])");
    start();
    ASSERT_TRUE(engine->scenes.load("relay"));
    frames(8);
    EXPECT_EQ(loadedScenes(engine->log), (std::vector<std::string>{"relay", "CountryLoader"}));
    // Every object of the relay scene started, though a load was dropped
    // in the middle of their starts.
    for (const char* path : {"First", "Second", "Third"})
        EXPECT_EQ(std::count(journal().begin(), journal().end(), std::string(path) + ":start"), 1) << path;
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "InNext:start"), 0);
    EXPECT_TRUE(engine->log.errors().empty());
}

}  // namespace
}  // namespace bookar::test_support
