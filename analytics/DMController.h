#pragma once
// Sends the usage totals the recorders stored since the last accepted upload:
// one signed GET per marker of `imageTargets`, strictly one after the other.
// Totals the server accepted are removed; the others stay for the next start.
// Then it loads `mainSceneToLoad` in the background.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace bookar {

class DMController : public Component {
public:
    static void describe(TypeBuilder<DMController>& type);

    std::vector<std::string> imageTargets;  // markers, in upload order
    std::string addScoreURL;                // up to and including the start of the query
    std::string appName;
    std::string mainSceneToLoad;

    void onCreate() override;
    void onStart() override;

    Routine StartData();
    Routine PostSession(std::string application, std::string osSystem, std::string countryName, std::string ipNumber,
                        std::string imageTargetName, float timer, int32_t counter, std::string userDeviceModel,
                        std::string date, int32_t shared);
    // MD5 of the text's UTF-8 bytes as 32 lower-case hexadecimal digits.
    static std::string Md5Sum(const std::string& strToEncrypt);

private:
    std::string secretKey_;  // the app's configured secret
    std::string osSystem_ = "Android";
    std::string ipNumber_;
    std::string userDeviceModel_;
    std::string date_;
    std::string countryName_;
};

}  // namespace bookar
