// `bookar run` as users meet it: the built program, started as a process,
// with its output streams and exit code captured.


#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>

#include "support/engine_fixture.h"
#include "support/loopback_server.h"
#include "support/run_bookar.h"
#include "support/run_output.h"


namespace bookar::test_support {
namespace {

namespace fs = std::filesystem;

// Starts the built program once or more per test and compares its exit code, both output streams
// and the files it leaves, often word for word. run() adds the options that make a run repeatable
// and cuts the output down to the run's own lines; tests that need another command, bare arguments
// or a different frame time call runBookar themselves. Scenes, input files and dumps are written
// to temporary folders, and the data folder is what links several runs of one test. isOneLine
// holds when the first newline is the last character, so empty text and an unfinished line both
// fail.
bool isOneLine(const std::string& text) { return !text.empty() && text.find('\n') == text.size() - 1; }

class RunCommandTest : public ::testing::Test {
protected:
    // Every run gets an exact frame time (unpaced, the same each time) and
    // this test's data folder, never the user's. Its output is the run's own
    // lines; the summary after them has tests of its own.
    Finished run(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"run", "--data", data.path.string(), "--frame-time", "0.02"});
        Finished result = runBookar(arguments, scratch);
        result.out = runLines(result.out);
        return result;
    }
    std::string dataFile(const std::string& name) const { return data.read(name); }

    // The fixture is built anew for each test, so stored settings last from run to run within a
    // test but never reach another one.
    TempFolder data, scratch, content;
};

constexpr const char* warningScene = R"([
    {"name": "Warning", "components": [
        {"type": "AndroidWarning", "fields": {"arwarning": "Heads up", "arwarningmessage": "Mind the \"edge\"",
                                              "dismiss": "OK"}}]}])";
// The device line escapes the inner quotes with backslashes. The raw string keeps those
// backslashes as they stand.
constexpr const char* alertLine = R"(alert "Heads up" "Mind the \"edge\"" "OK")";

TEST_F(RunCommandTest, PrintsLogAndDeviceLinesAndRemembersTheWarningAcrossRuns) {
    // One frame is enough to load boot but not to move on from it, so a single line is expected.
    Finished boot = run({"--frames", "1"});
    EXPECT_EQ(boot.exitCode, 0);
    EXPECT_EQ(boot.out, "info: scene loaded: boot\n");
    EXPECT_EQ(boot.err, "");

    content.writeScene("warn", warningScene);
    Finished first = run({"--content", content.path.string(), "--scene", "warn", "--frames", "3"});
    EXPECT_EQ(first.exitCode, 0);
    EXPECT_EQ(first.out, "info: scene loaded: warn\ndevice: " + std::string(alertLine) + "\n");
    EXPECT_EQ(first.err, "");
    // The device record in the data folder has every device line of every run.
    EXPECT_EQ(dataFile("device-record.txt"), std::string(alertLine) + "\n");

    // Called without run(), which would put "run" in front of the words. The settings command is a
    // new process on the same folder, so it proves that the value 1 was written to disk. The next
    // run on that folder gives no alert.
    Finished stored = runBookar({"settings", "--data", data.path.string(), "get", "ARWarning"}, scratch);
    EXPECT_EQ(stored.exitCode, 0);
    EXPECT_EQ(stored.out, "int 1\n");

    Finished second = run({"--content", content.path.string(), "--scene", "warn", "--frames", "3"});
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(second.out, "info: scene loaded: warn\n");
}

TEST_F(RunCommandTest, BadUsageExitsTwoWithOneLineAndTouchesNothing) {
    // Arguments must be refused before the data folder is created, so the absence of this path
    // after each run shows that nothing was touched.
    const fs::path untouched = data.path / "never-made";
    // Among these are no command at all, an unknown command, and --data as the last word without
    // its value. The nan entries matter because each ordering comparison with nan is false, so a
    // check such as "below or equal to 0" would let it through. "160x" begins with a good number
    // and must fail for the text behind it.
    const std::vector<std::vector<std::string>> usages = {
        {},
        {"run", "--data", untouched.string(), "--bogus"},
        {"run", "--data", untouched.string(), "--platform", "ios"},
        {"run", "--data", untouched.string(), "--frames", "-1"},
        {"run", "--data", untouched.string(), "--frames", "two"},
        {"run", "--data", untouched.string(), "--frame-time", "0"},
        {"run", "--data", untouched.string(), "--frame-time", "11"},
        {"run", "--frames", "3", "--data"},
        {"run", "--data", untouched.string(), "--language", "Chinese"},
        {"run", "--data", untouched.string(), "--language", "english"},
        {"run", "--data", untouched.string(), "--screen", "1280"},
        {"run", "--data", untouched.string(), "--screen", "0x720"},
        {"run", "--data", untouched.string(), "--screen", "1280x-720"},
        {"run", "--data", untouched.string(), "--dpi", "0"},
        {"run", "--data", untouched.string(), "--dpi", "nan"},
        {"run", "--data", untouched.string(), "--dpi", "-nan"},
        {"run", "--data", untouched.string(), "--dpi", "inf"},
        {"run", "--data", untouched.string(), "--dpi", "160x"},
        {"run", "--data", untouched.string(), "--camera", scratch.path.string(), "--camera-fov", "nan"},
        {"run", "--data", untouched.string(), "--camera", scratch.path.string(), "--camera-fov", "NAN"},
        {"run", "--data", untouched.string(), "--camera", scratch.path.string(), "--camera-fov", "180"},
        {"walk", "--data", untouched.string()},
    };
    for (const auto& usage : usages) {
        // The cases have no names, so the argument list itself identifies a failure.
        SCOPED_TRACE(::testing::PrintToString(usage));
        Finished result = runBookar(usage, scratch);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_TRUE(isOneLine(result.err)) << result.err;
        EXPECT_TRUE(result.err.starts_with("bookar: ")) << result.err;
        EXPECT_FALSE(fs::exists(untouched));
    }
}

TEST_F(RunCommandTest, TheLanguageOptionSetsTheSystemLanguage) {
    Finished menu = run({"--scene", "menu", "--frames", "1", "--language", "ChineseSimplified"});
    EXPECT_EQ(menu.exitCode, 0);
    // The option is written as one word, while the menu logs the language's name with a space in
    // it.
    EXPECT_EQ(menu.out, "info: scene loaded: menu\ninfo: Chinese Simplified\ndevice: progress hidden\n");
    EXPECT_EQ(menu.err, "");
}

TEST_F(RunCommandTest, UnknownStartSceneExitsOneSayingSo) {
    Finished result = run({"--scene", "Atlantis", "--frames", "3"});
    EXPECT_EQ(result.exitCode, 1);
    // The folders searched: beside the program as installed, then the source tree's.
    const fs::path installed = fs::path(BOOKAR_BINARY).parent_path().parent_path() / "share/bookar/content";
    // For a binary at P/bin/bookar the first folder is P/share/bookar/content. Only that one is
    // marked as absent; the source tree's folder exists but has no such scene.
    EXPECT_EQ(result.err, "bookar: no scene named \"Atlantis\" in the content folders " + installed.string() +
                              " (absent), " + std::string(BOOKAR_SOURCE_DIR) + "/content\n");
    // The run must not fall back to another scene before it gives up, so no load line may appear.
    EXPECT_EQ(result.out.find("scene loaded"), std::string::npos) << result.out;
}

TEST_F(RunCommandTest, MalformedSceneFileIsNamedAndNothingCrashes) {
    const std::string broken = (content.path / "scenes" / "broken.json").string();
    const std::string country = (content.path / "scenes" / "CountryLoader.json").string();
    // The two files are wrong in different ways. This one is not JSON, since oops is no JSON
    // value; the next is valid JSON with a number where a name belongs.
    content.write("scenes/broken.json", "{ \"scene\": \"broken\",\n  \"objects\": [ { \"name\": oops } ] }");
    content.write("scenes/CountryLoader.json", R"({"scene": "CountryLoader", "objects": [{"name": 5}]})");

    // As the start scene: refused, exit 1.
    Finished start = run({"--content", content.path.string(), "--scene", "broken", "--frames", "3"});
    EXPECT_TRUE(start.exited);
    EXPECT_EQ(start.exitCode, 1);
    // Only the start is compared, as the parser's own words follow it. What matters is that the
    // scene and the full path of the file are named.
    EXPECT_TRUE(start.out.starts_with("error: cannot load scene \"broken\": scene file " + broken + ": ")) << start.out;
    EXPECT_TRUE(isOneLine(start.out)) << start.out;
    EXPECT_TRUE(isOneLine(start.err)) << start.err;
    EXPECT_NE(start.err.find("\"broken\""), std::string::npos) << start.err;

    // Reached by the boot relay: the error is logged and boot stays on.
    Finished relayed = run({"--content", content.path.string(), "--frames", "10"});
    EXPECT_TRUE(relayed.exited);
    EXPECT_EQ(relayed.exitCode, 0);
    // objects[0] leads to the first object in the file. The text must match in full, so a load
    // line for a further scene would fail here.
    EXPECT_EQ(relayed.out, "info: scene loaded: boot\nerror: cannot load scene \"CountryLoader\": scene file " +
                               country + ": objects[0]: \"name\" must be a text\n");
    EXPECT_EQ(relayed.err, "");
}

// Hostile files end the run with exit 1 and a message, never with a crash.
TEST_F(RunCommandTest, DeepNestingAndHugeNumbersExitOneWithAMessage) {
    // Code that calls itself once per level could run out of stack at this depth. The limit of 256
    // levels named in the expected messages must therefore take effect first.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    content.write("scenes/deep.json", R"({"scene": "deep", "objects": [{"name": "A", "components": [
        {"type": "Label", "fields": {"text": )" + deep + "}}]}]}");
    // 1e400 is correct JSON, but the largest double is about 1.8e308, so the parser throws instead
    // of returning a number.
    content.writeScene("huge", R"([{"name": "A", "transform": {"position": [1e400, 0, 0]}}])");
    scratch.write("frame.json", R"([{"frame": 1e400, "key": "a", "down": true}])");
    scratch.write("pose.json", R"([{"frame": 0, "images": [{"name": "Earth", "state": "tracking", "position": [1e400, 0, 0]}]}])");
    scratch.write("deep.json", deep);
    const std::string scenes = (content.path / "scenes").string();
    // A bad scene is reported twice: the cause as an error line on standard output, the refusal on
    // the error stream. A bad input file is reported on the error stream alone, and the empty
    // output shows that no scene was loaded by then. Some texts contain the JSON library's own
    // message, so a library that words it differently changes what is expected here.
    const struct {
        const char* title;
        std::vector<std::string> arguments;
        std::string out, err;
    } cases[] = {
        {"a scene nested 100,000 deep", {"--scene", "deep"},
         "error: cannot load scene \"deep\": scene file " + scenes + "/deep.json: nested deeper than 256 levels\n",
         "bookar: the scene \"deep\" cannot be loaded (see the error above)\n"},
        {"a position beyond a double", {"--scene", "huge"},
         "error: cannot load scene \"huge\": scene file " + scenes +
             "/huge.json: cannot be read ([json.exception.out_of_range.406] number overflow parsing '1e400')\n",
         "bookar: the scene \"huge\" cannot be loaded (see the error above)\n"},
        {"a frame beyond a double", {"--input", (scratch.path / "frame.json").string()}, "",
         "bookar: input file " + (scratch.path / "frame.json").string() +
             ": cannot be read ([json.exception.out_of_range.406] number overflow parsing '1e400')\n"},
        {"a pose beyond a double", {"--input", (scratch.path / "pose.json").string()}, "",
         "bookar: input file " + (scratch.path / "pose.json").string() +
             ": cannot be read ([json.exception.out_of_range.406] number overflow parsing '1e400')\n"},
        {"an input file nested 100,000 deep", {"--input", (scratch.path / "deep.json").string()}, "",
         "bookar: input file " + (scratch.path / "deep.json").string() + ": nested deeper than 256 levels\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        std::vector<std::string> arguments{"--content", content.path.string(), "--frames", "3"};
        // The case's own options go behind the shared ones, so each row lists only what sets it
        // apart.
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        Finished result = run(arguments);
        EXPECT_TRUE(result.exited);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, c.err);
    }
}

// Events of frame 0 reach the first scene: they are fed once the frame's
// scene switch has happened.
TEST_F(RunCommandTest, AnEventAtFrameZeroReachesTheFirstScene) {
    scratch.write("press.json", R"([{"frame": 0, "press": "Play"}])");
    // At 0.02 seconds a frame, 100 frames give the press 2 seconds of app time to bring up
    // ARScene.
    Finished result = run({"--scene", "menu", "--frames", "100", "--input", (scratch.path / "press.json").string()});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out.find("error:"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("info: scene loaded: ARScene\n"), std::string::npos) << result.out;
}

// With a frame time, frames run unpaced but for those with a web request in
// flight, which last their frame time in real time: the country detection's
// 8 seconds are then 8 seconds for the server too.
TEST_F(RunCommandTest, FramesWithARequestInFlightLastTheirFrameTimeInRealTime) {
    LoopbackServer slow;
    slow.http.Get("/json.gp", [](const httplib::Request&, httplib::Response& res) {
        // Half a second of real time. Unpaced frames could all be over before the reply came; at
        // 0.1 seconds each, the wait costs about 5 of them.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        // The comma before the closing brace is not strict JSON. The program must accept the reply
        // all the same for the located line below to appear.
        res.set_content(R"({"request":"127.0.0.1","countryCode":"FR","longitude":"2","latitude":"46",})",
                        "application/json");
    });
    slow.start();
    // This scene replaces the program's own CountryLoader, so the relay from boot leads to a
    // detection that asks the local server and not one on the network.
    content.writeScene("CountryLoader", R"([{"id": "detector", "name": "Country", "components": [
        {"type": "CountryData"},
        {"type": "CountryDetection", "fields": {"sceneToLoad": "DataUpload", "autoStart": true,
                                                "geolocationHost": ")" + slow.url("") + R"("}}]}])");
    // 120 frames of 0.1 seconds are 12 seconds of app time, more than the detection's 8. run() is
    // not used, because it sets the frame time to 0.02.
    Finished result = runBookar({"run", "--data", data.path.string(), "--frame-time", "0.1", "--frames", "120",
                                 "--content", content.path.string()},
                                scratch);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // The reply holds only the code FR, so the names France and Europe have to come from the
    // program.
    EXPECT_NE(result.out.find("info: CountryDetection.Locate: Located! - FR, France, Europe\n"), std::string::npos)
        << result.out;
}

TEST_F(RunCommandTest, DumpWritesEveryObjectWithItsWorldPose) {
    content.writeScene("posed", R"([
        {"id": "base", "name": "Base", "tag": "Player", "layer": 8,
         "transform": {"position": [1, 2, 3], "rotation": [0, 0.7071068, 0, 0.7071068], "scale": [2, 2, 2]},
         "components": [{"type": "Label"}]},
        {"name": "Arm", "parent": "base",
         "transform": {"position": [1, 0, 0], "scale": [0.5, 1, 1]},
         "components": [{"type": "Label"}, {"type": "Animation"}]},
        {"name": "Hidden", "active": false}])");
    const fs::path dump = scratch.path / "dump.json";
    Finished result = run({"--content", content.path.string(), "--scene", "posed", "--frames", "2",
                           "--dump", dump.string()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    nlohmann::json objects = nlohmann::json::parse(scratch.read("dump.json"));
    ASSERT_TRUE(objects.is_array());
    // The inactive object counts as well, which makes three. The checks below pick objects by
    // index, so the dump must keep the scene's order.
    ASSERT_EQ(objects.size(), 3u) << objects.dump(2);

    auto expectNear = [](const nlohmann::json& actual, std::vector<float> expected) {
        // Protects the loop from reading past the end of a short array. ASSERT leaves only the
        // lambda, so the remaining checks still run.
        ASSERT_EQ(actual.size(), expected.size()) << actual;
        // The values have been through float arithmetic and JSON text, so they are compared with a
        // tolerance and not for equality.
        for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(actual[i].get<float>(), expected[i], 1e-4) << actual;
    };
    const nlohmann::json& base = objects[0];
    EXPECT_EQ(base["path"], "Base");
    EXPECT_EQ(base["scene"], "posed");
    EXPECT_EQ(base["active"], true);
    EXPECT_EQ(base["tag"], "Player");
    EXPECT_EQ(base["layer"], 8);
    expectNear(base["position"], {1, 2, 3});
    expectNear(base["rotation"], {0, 0.7071068f, 0, 0.7071068f});  // x, y, z, w
    expectNear(base["scale"], {2, 2, 2});
    EXPECT_EQ(base["components"], nlohmann::json::array({"Label"}));

    // A quarter turn clockwise seen from above takes the local +x to world -z,
    // and the parent's scale doubles the distance; scale itself is local.
    const nlohmann::json& arm = objects[1];
    // The path joins the names from the root down with slashes; the id "base" has no part in it.
    EXPECT_EQ(arm["path"], "Base/Arm");
    // Arm's local [1, 0, 0] is doubled to [2, 0, 0], turned to [0, 0, -2] and added to Base's [1,
    // 2, 3], which gives [1, 2, 1].
    expectNear(arm["position"], {1, 2, 1});
    // Arm has no rotation of its own, so its world rotation equals Base's.
    expectNear(arm["rotation"], {0, 0.7071068f, 0, 0.7071068f});
    // Multiplied by Base's scale this would read [1, 2, 2]; the dump gives the object's own value.
    expectNear(arm["scale"], {0.5f, 1, 1});
    EXPECT_EQ(arm["components"], nlohmann::json::array({"Label", "Animation"}));

    const nlohmann::json& hidden = objects[2];
    EXPECT_EQ(hidden["path"], "Hidden");
    // Hidden has no parent, so both flags come from its own "active": false.
    EXPECT_EQ(hidden["active"], false);
    EXPECT_EQ(hidden["activeInHierarchy"], false);
    // An object without components still has the key, with an empty array and not null.
    EXPECT_EQ(hidden["components"], nlohmann::json::array());
}

TEST_F(RunCommandTest, LaterContentFolderReplacesAScene) {
    TempFolder later;
    // The two files differ only in the object's name, so the name in the dump tells which of them
    // was loaded.
    content.writeScene("CountryLoader", R"([{"name": "FromFirst"}])");
    later.writeScene("CountryLoader", R"([{"name": "FromLater"}])");
    struct Case {
        const char* name;
        std::vector<std::string> folders;
        const char* expectedObject;
    };
    const Case cases[] = {
        {"one folder over the built-in one", {content.path.string()}, "FromFirst"},
        {"the later of two", {content.path.string(), later.path.string()}, "FromLater"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments{"--frames", "10", "--dump", (scratch.path / "dump.json").string()};
        // The folders are passed in the order of the list, and that order is what decides the
        // winner. The option is repeated once for each folder.
        for (const std::string& folder : c.folders) arguments.insert(arguments.end(), {"--content", folder});
        Finished result = run(arguments);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        // The replacement does not relay on, so the chain stops there.
        EXPECT_EQ(result.out, "info: scene loaded: boot\ninfo: scene loaded: CountryLoader\n");
        nlohmann::json objects = nlohmann::json::parse(scratch.read("dump.json"));
        // A single object shows that the later scene replaces the earlier one whole; merged scenes
        // would give more.
        ASSERT_EQ(objects.size(), 1u) << objects.dump(2);
        EXPECT_EQ(objects[0]["path"], c.expectedObject);
    }
}

}  // namespace
}  // namespace bookar::test_support
