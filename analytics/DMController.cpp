/*
 * Reads the totals the recorders left in the settings and uploads them marker by marker, then
 * moves on to the main scene. onCreate fetches the secret and onStart gathers the values common to
 * all requests; both must be done before StartData runs, since it reads them from the fields.
 * StartData picks the markers to send and awaits PostSession for each, so one request ends before
 * the next begins. PostSession removes a marker's stored keys itself, and only when its request
 * reports no error.
 */
#include "analytics/DMController.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/services/settings.h"

#include <charconv>
#include <cstdio>

#include "analytics/session_request.h"
#include "common/md5_hex.h"
#include "platform/services/local_time.h"
#include "platform/services/web_request.h"

namespace bookar {

namespace {

// The device's local time (which --date may fix) as yyyyMMddHHmmss.
std::string timestamp(const LocalDateTime& t) {
    char text[32];
    // Fixed widths keep the leading zeros, so 5 March 2024, 07:08:09 gives "20240305070809".
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return text;
}

std::string shortestText(float value) {
    char text[32];
    // to_chars writes no terminating zero, so the string must end at result.ptr; 4.0f gives "4".
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

}  // namespace

void DMController::describe(TypeBuilder<DMController>& type) {
    type.name("DMController")
        .field("imageTargets", &DMController::imageTargets)
        .field("addScoreURL", &DMController::addScoreURL)
        .field("appName", &DMController::appName)
        .field("mainSceneToLoad", &DMController::mainSceneToLoad)
        .routine("StartData", &DMController::StartData);
}

void DMController::onCreate() { secretKey_ = engine().app.analyticsSecret; }

void DMController::onStart() {
    Settings& settings = engine().settings;
    ipNumber_ = settings.hasKey("IPADDRESS") ? settings.getString("IPADDRESS") : "UNKNOWN";
    userDeviceModel_ = engine().app.deviceModel;
    date_ = timestamp(engine().system<LocalTime>().now());
    countryName_ = settings.getString("CountryName");
    startRoutine(StartData());
}

Routine DMController::StartData() {
    Settings& settings = engine().settings;
    // The mere presence of the key counts, whatever its value.
    if (settings.hasKey("dtmDisabled")) {
        // Switched off on this device: nothing is sent, nothing removed.
    } else if (secretKey_.empty()) {
        engine().log.info("analytics: no secret is configured, so no totals are sent and they stay stored");
    } else {
        for (const std::string& name : imageTargets) {
            int32_t counter = 0;
            float timer = 0;
            // Both keys must be there; with one missing, both values stay 0 and the marker fails
            // the test below.
            if (settings.hasKey(name + "counter") && settings.hasKey(name + "timer")) {
                counter = settings.getInt(name + "counter");
                timer = settings.getFloat(name + "timer");
            }
            // Exactly 3 seconds is not enough: as the recorder adds whole seconds, 4 is the
            // smallest total sent.
            if (timer > 3.0f && counter >= 1) {
                co_await PostSession(appName, osSystem_, countryName_, ipNumber_, name, timer, counter, userDeviceModel_,
                                     date_, settings.getInt(name + "Shared"));
                engine().log.info("SENDING: " + name + "_" + std::to_string(counter) + "_" + shortestText(timer));
            }
        }
    }
    // Reached from each branch above, so the scene is loaded also when uploading is off or a
    // request failed.
    co_await nextFrame();
    engine().scenes.loadInBackground(mainSceneToLoad);
}

// Takes its strings by value so that the coroutine owns them while it is suspended.
Routine DMController::PostSession(std::string application, std::string osSystem, std::string countryName,
                                  std::string ipNumber, std::string imageTargetName, float timer, int32_t counter,
                                  std::string userDeviceModel, std::string date, int32_t shared) {
    // The marker name is copied, not moved, because the keys are built from it after the wait.
    const SessionValues values{.appName = std::move(application),
                               .osSystem = std::move(osSystem),
                               .countryName = std::move(countryName),
                               .ipNumber = std::move(ipNumber),
                               .marker = imageTargetName,
                               .timer = timer,
                               .counter = counter,
                               .userDeviceModel = std::move(userDeviceModel),
                               .date = std::move(date),
                               .shared = shared};
    std::shared_ptr<const WebRequest> request = engine().web.get(sessionAddress(addScoreURL, values, secretKey_));
    co_await waitForRequest(request);
    engine().log.info(request->text());
    if (request->error().empty()) {
        Settings& settings = engine().settings;
        settings.deleteKey(imageTargetName + "timer");
        settings.deleteKey(imageTargetName + "counter");
        settings.deleteKey(imageTargetName + "Shared");
    }
}

std::string DMController::Md5Sum(const std::string& strToEncrypt) { return md5Hex(strToEncrypt); }

}  // namespace bookar
