// The page scene loaders: which reports open which scene, and when.
#include "ar/ar_rig.h"

namespace bookar::test_support {
namespace {

using Frame = std::vector<std::pair<const char*, TrackingState>>;  // reports before one frame; {} reports nothing new
constexpr TrackingState tracking = TrackingState::Tracking, limited = TrackingState::Limited;

// One scenario, played frame by frame. A page is listed as added in the frame of its first report
// and as updated in the following ones, with its last state, until it is removed. That is why an
// empty frame can still start a load.
struct LoaderCase {
    const char* title;
    const char* scene;  // the scene the loader lives in
    std::vector<Frame> frames;
    // Such a page has been added but never reaches an update, or it stops keeping its own scene
    // open.
    std::vector<const char*> removedAfterFirst;  // pages lost after the first frame
    const char* loads;                           // nullptr: nothing
    // Counts from 0 and so equals the index in frames: a page reported in frame 0 gets its first
    // update, and its load, in frame 1. Read only if loads is set.
    int64_t loadFrame = -1;                      // the frame in which the load was asked for
};

const LoaderCase loaderCases[] = {
    {"a page loads from its first update", "Hub", {{{"Page", tracking}}, {}}, {}, "Page", 1},
    {"a page reported only as added loads nothing", "Hub", {{{"Page", tracking}}, {}}, {"Page"}, nullptr},
    {"limited, then tracking", "Hub", {{{"Page", limited}}, {}, {{"Page", tracking}}}, {}, "Page", 2},
    {"limited for good", "Hub", {{{"Page", limited}}, {}, {}, {}, {}}, {}, nullptr},
    {"the scene's own page is left alone", "Page", {{{"Page", tracking}}, {}, {}}, {}, nullptr},
    {"in a page's scene another page loads once the own page is limited", "Page",
     {{{"Page", tracking}}, {{"Page", limited}, {"Other", tracking}}, {}}, {}, "Other", 2},
    // A spread: both pages in view. The open scene stays while its own page
    // is fully tracked, whatever the order of the list.
    {"with its own page still tracked another page waits", "Page",
     {{{"Page", tracking}}, {{"Other", tracking}}, {}, {}, {}}, {}, nullptr},
    {"the own page later in the list still keeps the scene", "Page",
     {{{"Other", tracking}, {"Page", tracking}}, {}, {}}, {}, nullptr},
    {"another page takes over once the own page is limited", "Page",
     {{{"Page", tracking}, {"Other", tracking}}, {}, {{"Page", limited}}, {}}, {}, "Other", 2},
    {"or once the own page is lost", "Page", {{{"Page", tracking}}, {{"Other", tracking}}, {}}, {"Page"}, "Other", 2},
    {"names are exact", "page", {{{"Page", tracking}}, {}}, {}, "Page", 1},
    {"the first eligible page of the updated list", "Hub", {{{"Other", tracking}, {"Page", tracking}}, {}}, {}, "Other", 1},
    {"a second page after the load started is ignored", "Hub",
     {{{"Page", tracking}}, {{"Other", tracking}}, {}, {}}, {}, "Page", 1},
};

// Each test starts from the loader's scene with the AR rig and gives the pages that the loader may
// open scenes of their own.
class SceneLoaderTest : public ARSceneTest {
protected:
    // The loader's scene, beside empty scenes of the pages.
    void loadWith(const char* scene, const std::string& loader) {
        // Written before the loader's scene, because a case may live in "Page" itself: its scene
        // then has to replace the empty one, not the other way round.
        for (const char* target : {"Page", "Other"}) writeScene(target, "[]");
        load(scene, R"({"name": "Loader", "components": [{"type": ")" + loader + R"("}]})");
    }
};

// Both loaders have to pass the same table, as they agree in what they load and when. The progress
// dialog marks the moment of the request, and the log shows which scenes were really loaded.
TEST_F(SceneLoaderTest, LoadsTheSceneOfTheFirstFullyTrackedPageOnce) {
    for (const char* loader : {"AugmentedImageSceneLoaderOriginal", "AugmentedImageSceneLoaderNoSleep"}) {
        for (const LoaderCase& c : loaderCases) {
            SCOPED_TRACE(std::string(loader) + ": " + c.title);
            loadWith(c.scene, loader);
            std::vector<int64_t> progressFrames;
            // The sink holds progressFrames by reference. The engine is reset at the end of the
            // iteration, before the next one creates a new vector.
            engine->deviceRecord.sink = [&](const std::string& line) {
                if (line == R"(progress "" "")") progressFrames.push_back(engine->time.frameCount);
            };
            for (size_t i = 0; i < c.frames.size(); ++i) {
                // The reports of one entry arrive together before its frame, in the order of the
                // list, which decides between two eligible pages.
                for (auto [name, state] : c.frames[i]) report(name, state);
                frames(1);
                if (i == 0)
                    for (const char* lost : c.removedAfterFirst) engine->system<ARSource>().remove(lost);
            }
            // A load runs in the background for some frames. Waiting that long also gives an
            // unwanted load the time to show up in the cases that expect none.
            frames(engine->scenes.backgroundFrames + 1);

            std::vector<std::string> expected{c.scene};
            if (c.loads) expected.push_back(c.loads);
            EXPECT_EQ(loadedScenes(engine->log), expected);
            // One entry at most, so a second request would fail the case even if it opened no
            // scene.
            EXPECT_EQ(progressFrames, c.loads ? std::vector<int64_t>{c.loadFrame} : std::vector<int64_t>{});
            EXPECT_TRUE(engine->log.errors().empty());
            engine.reset();
        }
    }
}

// The timeout belongs to the application and not to the scene, so what the loader sets at its
// start outlasts the loader.
TEST_F(SceneLoaderTest, OnlyTheNoSleepFormKeepsTheScreenOn) {
    const std::pair<const char*, int> forms[] = {
        {"AugmentedImageSceneLoaderOriginal", SleepTimeout::SystemSetting},
        {"AugmentedImageSceneLoaderNoSleep", SleepTimeout::NeverSleep},
    };
    for (auto [form, timeout] : forms) {
        SCOPED_TRACE(form);
        loadWith("Hub", form);
        frames(1);
        EXPECT_EQ(engine->app.sleepTimeout, timeout);
        // It stays so after the scene is left.
        report("Page", tracking);
        frames(3 + engine->scenes.backgroundFrames);
        // Makes sure the scene was really left; otherwise the check after it would say nothing
        // new.
        ASSERT_EQ(engine->scenes.activeName(), "Page");
        EXPECT_EQ(engine->app.sleepTimeout, timeout);
        engine.reset();
    }
}

// The request for "Lost" is made in the second frame and fails. The loader counts it as its one
// load all the same, so the later "Page" brings up no second dialog and "Hub" stays open.
TEST_F(SceneLoaderTest, APageWithoutASceneTakesTheDialogDownAndLoadsNothingMore) {
    loadWith("Hub", "AugmentedImageSceneLoaderOriginal");
    report("Lost", tracking);
    frames(2);
    report("Page", tracking);
    frames(3 + engine->scenes.backgroundFrames);
    EXPECT_EQ(engine->deviceRecord.lines, (std::vector<std::string>{R"(progress "" "")", "progress hidden"}));
    EXPECT_EQ(engine->log.errors(), std::vector<std::string>{"cannot load scene \"Lost\": no scene of that name"});
    EXPECT_EQ(engine->scenes.activeName(), "Hub");
}

// The scene is written by hand because the usual load brings a complete rig with it. Here the main
// camera has no parent, so the search for the manager finds nothing.
TEST_F(SceneLoaderTest, WithoutTrackedImageManagerAboveTheCameraTheStartReportsIt) {
    writeScene("Hub", R"([{"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
                          {"name": "Loader", "components": [{"type": "AugmentedImageSceneLoaderOriginal"}]}])");
    start();
    ASSERT_TRUE(engine->scenes.load("Hub"));
    // Two frames but a single error: the failure is reported at the start and not repeated in each
    // frame.
    frames(2);
    EXPECT_EQ(engine->log.errors(),
              std::vector<std::string>{"missing reference: the component is not assigned or was destroyed, in "
                                       "AugmentedImageSceneLoaderOriginal on \"Loader\""});
}

}  // namespace
}  // namespace bookar::test_support
