// The main job's session (content/sessions/reader.json) as scripts/run.sh
// runs it: a first start from the boot scene to the solar-system page and
// back out, then a second start whose upload sends what the first stored.
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "analytics/upload_fixture.h"
#include "host/run_command.h"
#include "server/geolocation/geolocation_service.h"
#include "support/running_collector.h"

namespace bookar::test_support {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The built-in scene with one text field of one component type replaced.
std::string pointed(const std::string& scene, const std::string& type, const std::string& field,
                    const std::string& value) {
    // The whole file comes back as text with just that field changed, so it can stand in for the
    // built-in scene once written under the same path in another content folder.
    std::ifstream in(builtInContent() / "scenes" / (scene + ".json"));
    Json file = Json::parse(in);
    // An object without components gets a null entry from the non-const operator[], and a loop
    // over null does nothing, so such objects need no check.
    for (Json& object : file["objects"])
        for (Json& component : object["components"])
            if (component["type"] == type) component["fields"][field] = value;
    return file.dump();
}

// The summary lines of a run's output.
std::vector<std::string> summary(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    // The prefix, with its colon and space, is nine characters; the rest keeps the output's order,
    // so callers can pick a line by index.
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("summary: ")) lines.push_back(line.substr(9));
    return lines;
}

// Both starts share one options object and so one data folder, which is how the second finds the
// visit the first stored.
TEST(ReaderSession, TheFirstStartStoresTheSolarSystemVisitAndTheSecondSendsIt) {
    geolocation::Service geolocationService{{.byAddress = {}, .fallback = geolocation::Place{"GB", 51.5074, -0.1278}}};
    geolocationService.start(0);
    RunningCollector collector(testSecret);
    TempFolder data, overlay, secretFolder;
    // The services are set up first because their URLs go into the overlay's scenes.
    overlay.write("scenes/CountryLoader.json",
                  pointed("CountryLoader", "CountryDetection", "geolocationHost", geolocationService.url()));
    overlay.write("scenes/DataUpload.json", pointed("DataUpload", "DMController", "addScoreURL", collector.addScoreURL()));
    secretFolder.write("secret", testSecret);

    RunOptions options;
    options.data = data.path;
    options.content = {overlay.path};
    options.analyticsSecretFile = secretFolder.path / "secret";
    // 900 frames of 0.02 s make the 18.00 s of game time in the summary.
    options.frameTime = 0.02;
    options.frames = 900;
    options.input = fs::path(BOOKAR_SOURCE_DIR) / "content/sessions/reader.json";
    std::ostringstream out, err;
    ASSERT_EQ(runApp(options, out, err), 0) << err.str();
    EXPECT_EQ(err.str(), "");
    const std::string folder = fs::absolute(data.path).string();
    // DataUpload is visited before SolarSystem, so this run has no totals to send yet and the
    // visit stays stored.
    EXPECT_EQ(summary(out.str()),
              (std::vector<std::string>{
                  "frames 900, game time 18.00 s",
                  "scenes visited: boot, CountryLoader, DataUpload, CameraPermission, PhotoPermission, menu, "
                  "ARScene, SolarSystem",
                  "pages tracked: SolarSystem", "totals stored: SolarSystem 1 visits 11 s", "totals sent: none",
                  "files written: none", "errors logged: 0", "data folder: " + folder}))
        << out.str();
    EXPECT_TRUE(collector.store.records().empty());

    // Without the timeline the second start lasts 150 * 0.02 = 3 s and stores no new visit.
    options.input.reset();
    options.frames = 150;
    std::ostringstream again, againErr;
    ASSERT_EQ(runApp(options, again, againErr), 0) << againErr.str();
    const std::vector<std::string> second = summary(again.str());
    // Asserted, not just expected, because the lines below index into the list.
    ASSERT_EQ(second.size(), 8u) << again.str();
    EXPECT_EQ(second[3], "totals stored: none");
    EXPECT_EQ(second[4], "totals sent: SolarSystem_1_11 (answer \"accepted\")");
    EXPECT_EQ(collector.store.records().size(), 1u);
}

}  // namespace
}  // namespace bookar::test_support
