// The country screen in a scripted run of the built program: a tap on the
// flag area, a typed code and Return, seen through `--gui-dump` and the
// stored settings.
#include <nlohmann/json.hpp>

#include "platform/services/settings.h"

#include "support/run_bookar.h"
#include "support/run_output.h"
#include "support/temp_folder.h"

namespace bookar::test_support {
namespace {

// Runs the program as a separate process on a prepared data folder and a recorded input session,
// then judges it by its output, the GUI dump and the settings it leaves. Both runs of the first
// test replay the same session from the start on the same data folder; only the frame count
// decides how much of it takes place.
class CountryScreenRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An earlier run found Germany, so no geolocation service is needed.
        ASSERT_TRUE(Settings(data.path).setString("CountryCode", "DE"));
        scratch.write("session.json", R"([
            {"frame": 5, "touches": [{"id": 0, "phase": "began", "position": [30, 690], "movement": [0, 0]}]},
            {"frame": 6, "touches": [{"id": 0, "phase": "ended", "position": [30, 690], "movement": [0, 0]}]},
            {"frame": 8, "text": "fr"},
            {"frame": 9, "key": "return", "down": true},
            {"frame": 10, "key": "return", "down": false}])");
    }
    // Options in `more` go after the common ones.
    Finished run(int frames, std::vector<std::string> more = {}) {
        std::vector<std::string> arguments = {"run", "--data", data.path.string(), "--frame-time", "0.02",
                                              "--scene", "CountryLoader", "--frames", std::to_string(frames),
                                              "--input", (scratch.path / "session.json").string()};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return runBookar(arguments, scratch);
    }
    TempFolder data, scratch;
};

TEST_F(CountryScreenRunTest, TheTypedCodeShowsInTheFieldAndIsStoredOnceConfirmed) {
    const std::string dump = (scratch.path / "gui.json").string();
    // Nine frames are numbered 0 to 8, so the text of frame 8 arrives but the Return of frame 9
    // does not: the field is caught still open.
    Finished typing = run(9, {"--gui-dump", dump});
    ASSERT_EQ(typing.exitCode, 0) << typing.err;
    EXPECT_NE(typing.out.find("summary: files written: " + dump), std::string::npos);
    const nlohmann::json drawn = nlohmann::json::parse(scratch.read("gui.json"));
    // The exact count makes an extra or missing draw fail here, before the entries are read by
    // position.
    ASSERT_EQ(drawn.size(), 3u) << drawn.dump();
    EXPECT_EQ(drawn[0]["texture"], "GUI/vignette");
    EXPECT_EQ(drawn[0]["screen"], nlohmann::json::parse("[0, 0, 1280, 720]"));
    EXPECT_EQ(drawn[1]["kind"], "textField");
    EXPECT_EQ(drawn[1]["text"], "fr");
    EXPECT_EQ(drawn[1]["controlName"], "CCField");
    EXPECT_EQ(drawn[1]["screen"], nlohmann::json::parse("[10, 10, 56, 42]"));
    EXPECT_EQ(drawn[2]["text"], "Enter Country Code");
    EXPECT_EQ(drawn[2]["style"], "100percent/LabelStyle");

    // Seventy frames go well past Return and leave time for the confirmed code to be looked up and
    // stored.
    Finished confirmed = run(70);
    ASSERT_EQ(confirmed.exitCode, 0) << confirmed.err;
    const std::string lines = runLines(confirmed.out);
    EXPECT_NE(lines.find("info: ProcessManualInput\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("info: CountryDetection.Locate: Located! - FR, France, Europe\n"), std::string::npos);
    // A new Settings object reads what the finished process left on disk; the typed "fr" is stored
    // in capitals.
    EXPECT_EQ(Settings(data.path).getString("CountryCode"), "FR");
}

TEST_F(CountryScreenRunTest, AGuiDumpIntoAMissingFolderFailsAtTheStart) {
    const std::string dump = (scratch.path / "absent" / "gui.json").string();
    // The local variable already hides the method inside its own initializer, so `this->` is
    // needed.
    Finished run = this->run(3, {"--gui-dump", dump});
    EXPECT_EQ(run.exitCode, 1);
    // Equality, not a search, shows that nothing else went to the error output.
    EXPECT_EQ(run.err, "bookar: cannot write the GUI dump to " + dump + ": the folder " +
                           (scratch.path / "absent").string() + " does not exist\n");
}

}  // namespace
}  // namespace bookar::test_support
