#pragma once
// Chooses the regional shop page, before the first frame, from the stored
// "CountryCode"; for Belgium and the Netherlands the system language decides
// and may choose nothing, leaving `site` without a value.
#include <optional>
#include <string>

#include "platform/core/component.h"

namespace bookar {

class websiteSelection : public Component {
public:
    static void describe(TypeBuilder<websiteSelection>& type);

    std::string UnitedKingdomSite;  // also every code not listed
    std::string CzechSite;
    std::string DanishSite;
    std::string GermanSite;
    std::string AustralianSite;
    std::string LatinAmericanSite;
    std::string MexicanSite;
    std::string FinnishSite;
    std::string FrenchSite;
    std::string HungarianSite;
    std::string ItalianSite;
    std::string JapaneseSite;
    std::string KoreanSite;
    std::string MalaySite;
    std::string DutchSite;
    std::string PolishSlovacSite;
    std::string ThaiSite;
    std::string TurkishSite;
    std::string CanadianSite;
    std::string TaiwanSite;
    std::string NorwaySite;
    std::string BrazilSite;
    std::string GreekSite;

    // The chosen page; no value until chosen, or when nothing was.
    std::optional<std::string> site;

    void onStart() override;

private:
    std::string country_;
};

}  // namespace bookar
