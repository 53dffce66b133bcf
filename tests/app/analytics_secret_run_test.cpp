// The analytics secret in the whole program's run: what the upload signs
// with, and never in what the program prints or keeps.
#include <sstream>

#include "analytics/secret_variable.h"
#include "analytics/upload_fixture.h"
#include "host/run_command.h"
#include "support/running_collector.h"

namespace bookar::test_support {
namespace {

// The whole program's run: a real upload signed with the secret from a file,
// and nothing of it in the output.
TEST(AnalyticsSecret, TheRunSignsWithItAndNeverPrintsIt) {
    SecretVariable none(nullptr);
    RunningCollector collector(testSecret);
    TempFolder data, overlay, secretFolder;
    overlay.writeScene("DataUpload", R"([{"name": "Uploader", "components": [{"type": "DMController", "fields": {
        "imageTargets": ["Earth"], "addScoreURL": ")" + collector.addScoreURL() +
                                         R"(", "appName": "bookar", "mainSceneToLoad": "menu"}}]}])");
    secretFolder.write("secret", std::string(testSecret) + "\n");
    {
        Settings settings(data.path);
        settings.setFloat("Earthtimer", 30);
        settings.setInt("Earthcounter", 2);
    }
    RunOptions options;
    options.data = data.path;
    options.scene = "DataUpload";
    // Paced in real time, so the request has a second to finish.
    options.frames = 60;
    options.content = {overlay.path};
    options.analyticsSecretFile = secretFolder.path / "secret";
    std::ostringstream out, err;
    ASSERT_EQ(runApp(options, out, err), 0) << err.str();
    EXPECT_NE(out.str().find("info: accepted\ninfo: SENDING: Earth_2_30\n"), std::string::npos) << out.str();
    EXPECT_EQ(collector.store.records().size(), 1u);
    EXPECT_EQ((out.str() + err.str()).find(testSecret), std::string::npos);
    EXPECT_EQ(data.read("device-record.txt").find(testSecret), std::string::npos);
    // Not in the stored settings either.
    for (const auto& [key, value] : Settings(data.path).list()) {
        EXPECT_EQ(key.find(testSecret), std::string::npos);
        EXPECT_EQ(value.stringValue.find(testSecret), std::string::npos);
    }

    // A file that cannot be read stops the run with a message naming it.
    options.analyticsSecretFile = secretFolder.path / "missing";
    std::ostringstream out2, err2;
    EXPECT_EQ(runApp(options, out2, err2), 1);
    EXPECT_NE(err2.str().find("the analytics secret file " + options.analyticsSecretFile->string() + " cannot be read"),
              std::string::npos)
        << err2.str();
}

}  // namespace
}  // namespace bookar::test_support
