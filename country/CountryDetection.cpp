/*
 * Settles on one country code in the Locate coroutine and publishes the outcome in public fields
 * that other components poll through done. The overloads of Locate and LocateNow differ only in
 * the code they pass and in whether a stored one may be used. The steps hand the code on through
 * the countryCode member, not through return values: LoadSavedCountryCode and GetCountryCodeViaIP
 * write it, and LoadData derives the names from it. So their order matters. A success is written
 * to the settings, where LoadSavedCountryCode finds it in a later detection.
 */
#include "country/CountryDetection.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/render/texture.h"
#include "platform/services/dialogs.h"
#include "platform/services/settings.h"
#include "platform/services/web_request.h"

#include "country/geolocation_answer.h"

namespace bookar {

namespace {
constexpr double geolocationTimeLimit = 8.0;  // seconds of game time
constexpr float geolocationPollInterval = 0.2f;

bool isNoCountry(const std::string& code) { return code.empty() || code == "XX"; }
}  // namespace

void CountryDetection::describe(TypeBuilder<CountryDetection>& type) {
    // Locate is overloaded, so the cast is needed to pick the form without parameters for the
    // registry.
    type.name("CountryDetection")
        .field("sceneToLoad", &CountryDetection::sceneToLoad)
        .field("countryData", &CountryDetection::countryData)
        .field("geonamesUsername", &CountryDetection::geonamesUsername)
        .field("autoStart", &CountryDetection::autoStart)
        .field("saveCountryCode", &CountryDetection::saveCountryCode)
        .field("geolocationHost", &CountryDetection::geolocationHost)
        .field("countryCode", &CountryDetection::countryCode)
        .field("countryName", &CountryDetection::countryName)
        .field("continentName", &CountryDetection::continentName)
        .field("lng", &CountryDetection::lng)
        .field("lat", &CountryDetection::lat)
        .field("flagPath", &CountryDetection::flagPath)
        .field("flagDimensions", &CountryDetection::flagDimensions)
        .field("flagTexture", &CountryDetection::flagTexture)
        .field("statusMessage", &CountryDetection::statusMessage)
        .field("done", &CountryDetection::done)
        .field("success", &CountryDetection::success)
        .field("ipaddress", &CountryDetection::ipaddress)
        .field("ipaddessformat", &CountryDetection::ipaddessformat)
        .handler("LocateNow", &CountryDetection::LocateNow)
        .routine("Locate", static_cast<Routine (CountryDetection::*)()>(&CountryDetection::Locate))
        .routine("GetCountryCodeViaIP", &CountryDetection::GetCountryCodeViaIP)
        .routine("loadSceneWithCountry", &CountryDetection::loadSceneWithCountry);
}

void CountryDetection::onCreate() {
    loadingMessage_ = "";
    activity_ = "";
    engine().dialogs().showProgress("", "");
    // Must come before the automatic start, because Locate looks up codes through countryData.
    if (!countryData) countryData = getComponent<CountryData>();
    if (autoStart) startRoutine(Locate());
}

void CountryDetection::LocateNow() { startRoutine(Locate("", true)); }

Routine CountryDetection::Locate() { co_await waitFor(startRoutine(Locate("", true))); }

// Passes false for loadSavedData, so a stored code cannot replace the one given here.
Routine CountryDetection::Locate(std::string useCountryCode) {
    co_await waitFor(startRoutine(Locate(std::move(useCountryCode), false)));
}

// The string is taken by value so that the coroutine keeps its own copy; a reference could dangle
// once the routine suspends.
Routine CountryDetection::Locate(std::string useCountryCode, bool loadSavedData) {
    engine().log.info("Locate: " + (countryCode.empty() ? std::string("Current Location") : countryCode) + ", " +
                      (loadSavedData ? "allowed to load saved location" : "ignoring saved data"));
    countryCode = useCountryCode;
    done = false;
    success = false;
    countryName = "";
    continentName = "";
    flagTexture.reset();
    statusMessage = "";

    // A code given explicitly places the globe at the table's point for it.
    if (!useCountryCode.empty()) {
        // The table compares codes exactly and has no aliases, so "UK" would not be found without
        // this step.
        if (countryCode == "UK") countryCode = "GB";
        int32_t id = countryData->GetCountryID(countryCode);
        if (id >= 0) {
            lng = CountryData::countryInfo()[id].lng;
            lat = CountryData::countryInfo()[id].lat;
        }
    }

    // LoadSavedCountryCode runs for its side effect too: it overwrites countryCode. With an empty
    // useCountryCode and "FR" stored, this flag is false, but countryCode is already "FR", so the
    // checks below skip the lookup by address. With both a given and a stored code, the stored one
    // wins. When loadSavedData is false, the call is skipped and countryCode stays as given.
    bool storedCodeDecides = loadSavedData && LoadSavedCountryCode() && !useCountryCode.empty();
    if (!storedCodeDecides) {
        // An explicit "XX" also leads here, so it means "find out by address". The test is
        // repeated afterwards because the lookup may itself end without a country.
        if (isNoCountry(countryCode)) co_await waitFor(startRoutine(GetCountryCodeViaIP()));
        if (isNoCountry(countryCode)) {
            statusMessage = "Could not determine Location";
            countryCode = "XX";
            loadSceneWithoutCountry();
        }
    }

    success = LoadData(countryCode);
    // Set after success and the names, as pollers read those fields once done is true.
    done = true;
    engine().log.info("CountryDetection.Locate: " + std::string(success ? "Located!" : "Could not locate.") + " - " +
                      countryCode + ", " + countryName + ", " + continentName);
    if (success) {
        engine().settings.setString("CountryCode", countryCode);
        engine().log.info(engine().settings.getString("CountryCode"));
        // Not waited for, so Locate ends while the scene change is still a second away.
        startRoutine(loadSceneWithCountry());
    }
}

bool CountryDetection::LoadSavedCountryCode() {
    if (!saveCountryCode || !engine().settings.hasKey("CountryCode")) return false;
    countryCode = engine().settings.getString("CountryCode");
    return true;
}

// The parameter is a copy, so Locate can pass the countryCode member itself and still have it
// assigned here.
bool CountryDetection::LoadData(std::string useCountryCode) {
    countryCode = std::move(useCountryCode);
    continentName = countryData->GetContinentName(countryData->GetCountryID(countryCode));
    countryName = countryData->GetCountryName(countryData->GetCountryID(countryCode));
    flagTexture.reset();
    // Any code other than "XX" passes, also one the table does not know.
    return !continentName.empty() && !countryName.empty() && !isNoCountry(countryCode);
}

Routine CountryDetection::GetCountryCodeViaIP() {
    std::string host = geolocationHost;
    if (host.ends_with('/')) host.pop_back();
    std::shared_ptr<const WebRequest> request = engine().web.get(host + "/json.gp");
    geolocationRequest_ = request;
    const double started = engine().time.time;
    while (!request->isDone() && request->error().empty()) {
        // Checked once per poll, so the wait can run over the limit by about one interval. Leaving
        // the loop this way keeps isDone false, which the test below takes as a failure.
        if (engine().time.time - started > geolocationTimeLimit) break;
        co_await waitSeconds(geolocationPollInterval);
    }
    if (!request->error().empty()) engine().log.info(request->error());

    std::string body = request->isDone() ? request->text() : "";
    // A timeout, an error and an empty body all end as "XX"; lng and lat keep their earlier
    // values.
    if (!request->isDone() || !request->error().empty() || body.empty()) {
        countryCode = "XX";
        co_return;
    }

    GeolocationAnswer answer = parseGeolocationAnswer(body);
    // May still be empty or "XX"; Locate tests it again after this routine.
    countryCode = answer.countryCode;
    engine().log.info("CountryCode from IP: " + countryCode);
    lng = answer.lng;
    ipaddress = answer.ipaddress;
    ipaddessformat = answer.ipaddessformat;
    if (std::optional<std::string> address = answer.ipAddress()) {
        engine().log.info("IP Number: " + *address);
        engine().settings.setString("IPADDRESS", *address);
    }
    lat = answer.lat;
}

Routine CountryDetection::loadSceneWithCountry() {
    // Stored before the wait, so the name is already in the settings when the scene is loaded.
    engine().settings.setString("CountryName", countryName);
    co_await waitSeconds(1);
    engine().log.info("loaded with Country");
    engine().scenes.load(sceneToLoad);
}

void CountryDetection::loadSceneWithoutCountry() {
    engine().log.info("loaded with NO Country");
    engine().scenes.load(sceneToLoad);
}

}  // namespace bookar
