#pragma once
// An upload scene over a test's own content and data folders, and a loop
// that steps the engine until the upload has handed over to the next scene.
#include <optional>
#include <string>
#include <vector>

#include "analytics/analytics_components.h"
#include "platform/services/local_time.h"
#include "platform/services/settings.h"
#include "platform/services/web_request.h"
#include "support/engine_fixture.h"

namespace bookar::test_support {

constexpr const char* testSecret = "k3y-0f-t3n";

class UploadTest : public EngineTestWith<registerAnalyticsComponents> {
protected:
    // The engine goes first, so its kept-alive connections close before a
    // test's server stops.
    void TearDown() override { engine.reset(); }
    // The scene "DataUpload" with a DMController that hands over to "next".
    void writeUploadScene(const std::string& addScoreURL, const std::vector<std::string>& targets) {
        std::string list;
        for (const std::string& name : targets) list += (list.empty() ? "\"" : ", \"") + name + "\"";
        writeScene("DataUpload", R"([{"name": "Uploader", "components": [{"type": "DMController", "fields": {
            "imageTargets": [)" + list + R"(], "addScoreURL": ")" + addScoreURL +
                                     R"(", "appName": "bookar", "mainSceneToLoad": "next"}}]}])");
        writeScene("next", "[]");
    }
    void storeTotals(const std::string& marker, float timer, int counter) {
        Settings settings(data.path);
        settings.setFloat(marker + "timer", timer);
        settings.setInt(marker + "counter", counter);
    }
    bool hasAnyKeyOf(const std::string& marker) {
        Settings settings(data.path);
        return settings.hasKey(marker + "timer") || settings.hasKey(marker + "counter") ||
               settings.hasKey(marker + "Shared");
    }
    // Starts the app on the upload scene with `secret` configured and runs
    // until "next" is active; requests are let finish as soon as they are
    // made. Fails when two requests were ever in flight at once.
    // With `date`, the device's local time is fixed to it at frame 0.
    void runUpload(const std::string& secret = testSecret, std::optional<LocalDateTime> date = std::nullopt) {
        start();
        engine->app.analyticsSecret = secret;
        if (date) engine->system<LocalTime>().fixAtFrameZero(*date);
        ASSERT_TRUE(engine->scenes.load("DataUpload"));
        for (int frame = 0; frame < 200 && engine->scenes.activeName() != "next"; ++frame) {
            engine->frame();
            ASSERT_LE(engine->web.inFlight(), 1u) << "requests must go one after the other";
            if (engine->web.inFlight()) {
                ASSERT_TRUE(engine->web.settle(10));
            }
        }
        ASSERT_EQ(engine->scenes.activeName(), "next");
    }
    std::vector<std::string> infoLines() const {
        std::vector<std::string> lines;
        for (const LogLine& line : engine->log.lines)
            if (line.level == LogLevel::Info && !line.text.starts_with("scene loaded: ")) lines.push_back(line.text);
        return lines;
    }
};

}  // namespace bookar::test_support
