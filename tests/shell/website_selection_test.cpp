// The regional shop page by stored country, with the system language
// deciding for Belgium and the Netherlands.
#include "platform/core/game_object.h"
#include "platform/services/settings.h"
#include "shell/websiteSelection.h"

#include "shell/shell_components.h"
#include "support/engine_fixture.h"

namespace bookar::test_support {
namespace {

// Checks which shop page address the component ends up with for a stored country code and a system
// language. The fixture writes one scene whose address fields can be told apart by their text, so
// the result shows which field it was taken from. chosen() then uses one engine per question: it
// stores the country, loads that scene, steps one frame and returns the address, or nothing when
// no page was picked.
const char* const siteFields[] = {
    "UnitedKingdomSite", "CzechSite",    "DanishSite",   "GermanSite",       "AustralianSite", "LatinAmericanSite",
    "MexicanSite",       "FinnishSite",  "FrenchSite",   "HungarianSite",    "ItalianSite",    "JapaneseSite",
    "KoreanSite",        "MalaySite",    "DutchSite",    "PolishSlovacSite", "ThaiSite",       "TurkishSite",
    "CanadianSite",      "TaiwanSite",   "NorwaySite",   "BrazilSite",       "GreekSite"};

class WebsiteSelectionTest : public EngineTestWith<registerShellComponents> {
protected:
    // Each field holds its own name as its address.
    void SetUp() override {
        std::string fields;
        for (const char* field : siteFields)
            fields += std::string(fields.empty() ? "" : ", ") + "\"" + field + "\": \"" + field + "\"";
        writeScene("shop", R"([{"name": "Language", "components": [{"type": "websiteSelection", "fields": {)" + fields +
                               "}}]}]");
    }
    // `site` after the first frame, with that stored country (none when null).
    std::optional<std::string> chosen(const char* country, const std::string& language = "English") {
        // A new engine for each call keeps the component of one case out of the next.
        engine.reset();
        start({.systemLanguage = language});
        // The country has to be stored before the scene loads, since the component gets just one
        // frame to act on it.
        if (country) engine->settings.setString("CountryCode", country);
        // EXPECT, because an ASSERT returns without a value and does not compile in a function
        // that returns one.
        EXPECT_TRUE(engine->scenes.load("shop"));
        frames(1);
        return engine->find("Language")->getComponent<websiteSelection>()->site;
    }
};

TEST_F(WebsiteSelectionTest, EveryListedCodeGetsItsRegionsPage) {
    struct Group {
        const char* field;
        std::vector<const char*> codes;
    };
    // DutchSite is absent because it depends on the language; the next test covers it.
    const Group groups[] = {
        {"UnitedKingdomSite", {"GB"}},
        {"CzechSite", {"CZ"}},
        {"DanishSite", {"DK"}},
        {"GermanSite", {"DE"}},
        {"AustralianSite", {"AU", "NZ"}},
        {"LatinAmericanSite", {"AR", "BO", "CL", "CO", "CR", "DO", "EC", "ES", "GT", "HN", "NI", "PA", "PE", "PY",
                               "SV", "UY", "VE"}},
        {"MexicanSite", {"MX"}},
        {"FinnishSite", {"FI"}},
        {"FrenchSite", {"FR", "LU", "CH"}},
        {"HungarianSite", {"HU"}},
        {"ItalianSite", {"IT"}},
        {"JapaneseSite", {"JP"}},
        {"KoreanSite", {"KR"}},
        {"MalaySite", {"MY"}},
        {"PolishSlovacSite", {"PL", "SK"}},
        {"ThaiSite", {"TH"}},
        {"TurkishSite", {"TR"}},
        {"CanadianSite", {"CA"}},
        {"TaiwanSite", {"TW"}},
        {"NorwaySite", {"NO"}},
        {"BrazilSite", {"BR"}},
        {"GreekSite", {"GR"}},
    };
    size_t codes = 0;
    for (const Group& group : groups)
        for (const char* code : group.codes) {
            ++codes;
            EXPECT_EQ(chosen(code), group.field) << code;
        }
    // The groups hold 42 codes, 17 of them in the Latin American group, which includes ES; BE and
    // NL make 44. The count fails if a code is dropped from the table unnoticed.
    EXPECT_EQ(codes + 2, 44u) << "with BE and NL, every listed code is here";
}

TEST_F(WebsiteSelectionTest, TheSystemLanguageDecidesForBelgiumAndTheNetherlands) {
    struct Case {
        const char* country;
        const char* language;
        std::optional<std::string> site;
    };
    // BE with German or English and NL with English leave the address unset instead of falling
    // back to the United Kingdom page.
    const Case cases[] = {
        {"BE", "Dutch", "DutchSite"},  {"BE", "French", "FrenchSite"}, {"BE", "German", std::nullopt},
        {"BE", "English", std::nullopt}, {"NL", "Dutch", "DutchSite"}, {"NL", "French", "FrenchSite"},
        {"NL", "English", std::nullopt},
        // Elsewhere the language changes nothing.
        {"CH", "German", "FrenchSite"}, {"LU", "German", "FrenchSite"}, {"ES", "Spanish", "LatinAmericanSite"},
        {"FR", "Dutch", "FrenchSite"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chosen(c.country, c.language), c.site) << c.country << " with " << c.language;
}

TEST_F(WebsiteSelectionTest, AnythingElseGetsTheUnitedKingdomPage) {
    for (const char* country : {"UK", "gb", "Gb", "US", "XX", "", " GB", "GBR"})
        EXPECT_EQ(chosen(country), "UnitedKingdomSite") << '"' << country << '"';
    EXPECT_EQ(chosen(nullptr), "UnitedKingdomSite") << "nothing stored";
    // Dutch alone picks no Dutch page: the language counts only together with a stored BE or NL.
    EXPECT_EQ(chosen(nullptr, "Dutch"), "UnitedKingdomSite");
}

}  // namespace
}  // namespace bookar::test_support
