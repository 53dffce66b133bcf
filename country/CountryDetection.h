#pragma once
// Finds out once per start in which country the user is: from a code stored
// by an earlier run, from an explicitly given code, or from the IP
// geolocation service; judges the code with the country table, stores it and
// moves on to `sceneToLoad` (after one second on success, at once without a
// country).
#include <cstdint>
#include <memory>
#include <string>

#include "country/CountryData.h"
#include "platform/base/math.h"
#include "platform/core/component.h"

namespace bookar {

class WebRequest;

struct Texture;

class CountryDetection : public Component {
public:
    static void describe(TypeBuilder<CountryDetection>& type);

    // Author-set.
    std::string sceneToLoad;
    Ref<CountryData> countryData;  // the one on this object when left empty
    std::string geonamesUsername;
    bool autoStart = false;
    bool saveCountryCode = false;  // allow a code stored by an earlier run
    // Scheme and host (with port) of the geolocation service, e.g.
    // "http://127.0.0.1:8765"; the path "/json.gp" is fixed.
    std::string geolocationHost;

    // The result, read by the country screen.
    std::string countryCode;
    std::string countryName;
    std::string continentName;
    float lng = 0;  // the point shown on the globe, degrees
    float lat = 0;
    std::string flagPath = "flags/";
    Vec2 flagDimensions{56, 42};
    std::shared_ptr<const Texture> flagTexture;  // cleared by every detection
    std::string statusMessage;
    bool done = false;     // the current detection has resolved
    bool success = false;  // and found a usable code
    int32_t ipaddress = 0;       // where the address value starts in the last answer
    std::string ipaddessformat;  // that value as cut, before commas are removed

    void onCreate() override;

    void LocateNow();
    Routine Locate();
    Routine Locate(std::string useCountryCode);
    Routine Locate(std::string useCountryCode, bool loadSavedData);
    bool LoadSavedCountryCode();
    bool LoadData(std::string useCountryCode);
    Routine GetCountryCodeViaIP();
    Routine loadSceneWithCountry();
    void loadSceneWithoutCountry();

private:
    std::string loadingMessage_;
    std::string activity_;
    // A request that timed out is left to finish; its answer is ignored.
    std::shared_ptr<const WebRequest> geolocationRequest_;
};

}  // namespace bookar
