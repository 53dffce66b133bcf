/*
 * Turns the stored country code into one page address, once, when the component starts. A
 * compile-time table pairs country codes with pointers to the string members that hold the pages,
 * so several countries can share one page and the addresses themselves stay in the instance.
 * Belgium and the Netherlands bypass the table and go by the system language. The page members
 * must be filled before onStart runs, because `site` receives a copy and does not follow later
 * changes to them.
 */
#include "shell/websiteSelection.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/services/settings.h"

#include <string_view>

namespace bookar {

namespace {

struct CountrySite {
    std::string_view code;
    // Names a member rather than a page, so the table holds no addresses; the text is read from
    // the instance through `this->*` at the end of onStart.
    std::string websiteSelection::*site;
};

// Codes compare exactly, case and all; "BE" and "NL" are decided apart.
constexpr CountrySite countrySites[] = {
    {"GB", &websiteSelection::UnitedKingdomSite},
    {"CZ", &websiteSelection::CzechSite},
    {"DK", &websiteSelection::DanishSite},
    {"DE", &websiteSelection::GermanSite},
    {"AU", &websiteSelection::AustralianSite},
    {"NZ", &websiteSelection::AustralianSite},
    {"AR", &websiteSelection::LatinAmericanSite},
    {"BO", &websiteSelection::LatinAmericanSite},
    {"CL", &websiteSelection::LatinAmericanSite},
    {"CO", &websiteSelection::LatinAmericanSite},
    {"CR", &websiteSelection::LatinAmericanSite},
    {"DO", &websiteSelection::LatinAmericanSite},
    {"EC", &websiteSelection::LatinAmericanSite},
    {"ES", &websiteSelection::LatinAmericanSite},
    {"GT", &websiteSelection::LatinAmericanSite},
    {"HN", &websiteSelection::LatinAmericanSite},
    {"NI", &websiteSelection::LatinAmericanSite},
    {"PA", &websiteSelection::LatinAmericanSite},
    {"PE", &websiteSelection::LatinAmericanSite},
    {"PY", &websiteSelection::LatinAmericanSite},
    {"SV", &websiteSelection::LatinAmericanSite},
    {"UY", &websiteSelection::LatinAmericanSite},
    {"VE", &websiteSelection::LatinAmericanSite},
    {"MX", &websiteSelection::MexicanSite},
    {"FI", &websiteSelection::FinnishSite},
    {"FR", &websiteSelection::FrenchSite},
    {"LU", &websiteSelection::FrenchSite},
    {"CH", &websiteSelection::FrenchSite},
    {"HU", &websiteSelection::HungarianSite},
    {"IT", &websiteSelection::ItalianSite},
    {"JP", &websiteSelection::JapaneseSite},
    {"KR", &websiteSelection::KoreanSite},
    {"MY", &websiteSelection::MalaySite},
    {"PL", &websiteSelection::PolishSlovacSite},
    {"SK", &websiteSelection::PolishSlovacSite},
    {"TH", &websiteSelection::ThaiSite},
    {"TR", &websiteSelection::TurkishSite},
    {"CA", &websiteSelection::CanadianSite},
    {"TW", &websiteSelection::TaiwanSite},
    {"NO", &websiteSelection::NorwaySite},
    {"BR", &websiteSelection::BrazilSite},
    {"GR", &websiteSelection::GreekSite},
};

}  // namespace

void websiteSelection::describe(TypeBuilder<websiteSelection>& type) {
    // Each string is paired by hand with its member, so renaming a member leaves the registered
    // name as it was. `site` is registered beside the pages, while `country_` is not.
    type.name("websiteSelection")
        .field("UnitedKingdomSite", &websiteSelection::UnitedKingdomSite)
        .field("CzechSite", &websiteSelection::CzechSite)
        .field("DanishSite", &websiteSelection::DanishSite)
        .field("GermanSite", &websiteSelection::GermanSite)
        .field("AustralianSite", &websiteSelection::AustralianSite)
        .field("LatinAmericanSite", &websiteSelection::LatinAmericanSite)
        .field("MexicanSite", &websiteSelection::MexicanSite)
        .field("FinnishSite", &websiteSelection::FinnishSite)
        .field("FrenchSite", &websiteSelection::FrenchSite)
        .field("HungarianSite", &websiteSelection::HungarianSite)
        .field("ItalianSite", &websiteSelection::ItalianSite)
        .field("JapaneseSite", &websiteSelection::JapaneseSite)
        .field("KoreanSite", &websiteSelection::KoreanSite)
        .field("MalaySite", &websiteSelection::MalaySite)
        .field("DutchSite", &websiteSelection::DutchSite)
        .field("PolishSlovacSite", &websiteSelection::PolishSlovacSite)
        .field("ThaiSite", &websiteSelection::ThaiSite)
        .field("TurkishSite", &websiteSelection::TurkishSite)
        .field("CanadianSite", &websiteSelection::CanadianSite)
        .field("TaiwanSite", &websiteSelection::TaiwanSite)
        .field("NorwaySite", &websiteSelection::NorwaySite)
        .field("BrazilSite", &websiteSelection::BrazilSite)
        .field("GreekSite", &websiteSelection::GreekSite)
        .field("site", &websiteSelection::site);
}

void websiteSelection::onStart() {
    country_ = engine().settings.getString("CountryCode");
    // These two codes never reach the table or its United Kingdom default. With "BE" and "French"
    // the result is FrenchSite; with "BE" and "German" neither branch assigns, and `site` stays as
    // it was.
    if (country_ == "BE" || country_ == "NL") {
        const std::string& language = engine().app.systemLanguage;
        if (language == "Dutch")
            site = DutchSite;
        else if (language == "French")
            site = FrenchSite;
        return;
    }
    // Starting from the United Kingdom page makes it the answer for an empty or unlisted code
    // without a separate check.
    std::string websiteSelection::*chosen = &websiteSelection::UnitedKingdomSite;
    // The loop runs through the whole table, so a code entered twice would take its last row. "NZ"
    // ends with `chosen` pointing at AustralianSite.
    for (const CountrySite& entry : countrySites)
        if (entry.code == country_) chosen = entry.site;
    site = this->*chosen;
}

}  // namespace bookar
