// The menu's pictures and dialog texts by system language, with the
// Malaysia override, the Chinese log lines and the text resources.
#include "platform/core/game_object.h"
#include "platform/services/settings.h"
#include "shell/languageSelector.h"

#include "menu_texts_fixture.h"
#include "shell/shell_components.h"

namespace bookar::test_support {
namespace {

// Starts one engine per language on the same art and scene, so each test only names a language and
// perhaps a country and then looks at the sprites and the provider's texts.
class LanguageSelectorTest : public EngineTestWith<registerShellComponents> {
protected:
    void SetUp() override {
        writeMenuArt(content);
        writeScene("texts", "[" + menuSpritesAndProvider() + "]");
    }
    // The provider after the menu scene was created with that language and
    // stored country ("" stores none).
    languageSelector& created(const std::string& language, const std::string& country = "") {
        // The old engine goes before the new one opens the same data folder. This also ends the
        // life of the provider returned by the previous call, so tests copy the texts they want to
        // compare later.
        engine.reset();
        start({.systemLanguage = language});
        // The country is stored before the scene loads, because the provider chooses its row in
        // the frame that follows. An empty country only skips the write: it does not erase a code
        // stored earlier in the same test.
        if (!country.empty()) engine->settings.setString("CountryCode", country);
        EXPECT_TRUE(engine->scenes.load("texts"));
        frames(1);
        return *engine->find("Language")->getComponent<languageSelector>();
    }
    // The suffix all five sprites show, checked to be pixel-perfect; "" when
    // they disagree.
    std::string shownSuffix() const {
        std::string suffix;
        for (size_t w = 0; w < buttonWords.size(); ++w) {
            // spriteFields and buttonWords go by the same index: the object named by one shows a
            // picture whose name starts with the other.
            const Sprite& sprite = *engine->find(spriteFields[w])->getComponent<Sprite>();
            if (!sprite.spriteName.starts_with(buttonWords[w])) return "";
            // What follows the button word is the language suffix, such as "Ita". The first sprite
            // sets the suffix and the other sprites must match it.
            std::string own = sprite.spriteName.substr(buttonWords[w].size());
            if (!suffix.empty() && own != suffix) return "";
            suffix = own;
            // The position of the suffix in the list, together with the button, gives the size
            // that picture was written with, and the sprite must have taken exactly that size.
            auto l = std::find(languageSuffixes.begin(), languageSuffixes.end(), own) - languageSuffixes.begin();
            EXPECT_EQ(sprite.size, pictureSize(w, static_cast<size_t>(l))) << sprite.spriteName << " is not pixel-perfect";
        }
        return suffix;
    }
};

// One system language with the picture suffix and two of the texts it must give. A value such as
// "KR/dismisskr" is the content of the resource of that name, so seeing it proves that this very
// file was read.
struct Row {
    const char* language;
    const char* suffix;
    const char* OK;
    const char* dismiss;
};

// Every row with no country stored; the text resources hold their own paths.
const Row rows[] = {
    {"Italian", "Ita", "OK", "Chiudi"},
    {"French", "Fr", "D'accord", "Fermer"},
    {"Turkish", "Turk", "Kapalı", "Kapalı"},
    {"Korean", "Kor", "KR/okkr", "KR/dismisskr"},
    {"Spanish", "Spa", "OK", "Concluir"},
    {"Finnish", "Fin", "OK", "piilota"},
    {"Dutch", "Dutch", "OK", "Annuleren"},
    {"Japanese", "Jap", "OK", "JP/dismissjp"},
    {"Czech", "Czech", "OK", "Zavrieť"},
    {"Slovak", "Slov", "OK", "Zavrieť"},
    {"Thai", "Thai", "TH/okth", "TH/dismissth"},
    {"Indonesian", "Mal", "OK", "OK"},
    {"Danish", "Dan", "OK", "Luk"},
    {"German", "Ger", "OK", "Schließen"},
    {"English", "Eng", "OK", "Dismiss"},
    {"ChineseTraditional", "Tw", "TW/oktw", "TW/dismisstw"},
    {"ChineseSimplified", "CN", "CN/okcn", "CN/dismisscn"},
    {"Portuguese", "Por", "OK", "Demitir"},
    {"Norwegian", "Nor", "OK", "Lukke"},
    {"Greek", "GR", "OK", "ΚΛΕΙΣΙΜΟ"},
    {"Russian", "Eng", "OK", "Dismiss"},
};

TEST_F(LanguageSelectorTest, EachLanguageGetsItsPicturesAndTexts) {
    for (const Row& row : rows) {
        SCOPED_TRACE(row.language);
        // Each row gets a fresh engine, so nothing shown for one language can pass for the result
        // of the next.
        languageSelector& texts = created(row.language);
        EXPECT_EQ(shownSuffix(), row.suffix);
        EXPECT_EQ(texts.OK, row.OK);
        EXPECT_EQ(texts.dismiss, row.dismiss);
        // The other four texts are only checked to be filled in here; the tests below compare the
        // wording for some of the languages.
        EXPECT_FALSE(texts.pageSaved.empty() || texts.samplePage.empty() || texts.error.empty() ||
                     texts.internetError.empty());
        EXPECT_TRUE(engine->log.errors().empty()) << ::testing::PrintToString(engine->log.errors());
    }
}

TEST_F(LanguageSelectorTest, ResourceLanguagesTakeTheirTextsWholeAndJapaneseKeepsItsOwnOK) {
    languageSelector& korean = created("Korean");
    EXPECT_EQ(korean.pageSaved, "KR/pagesavedkr");
    EXPECT_EQ(korean.samplePage, "KR/samplepagekr");
    EXPECT_EQ(korean.error, "KR/errorkr");
    EXPECT_EQ(korean.internetError, "KR/interneterrorkr");

    // The line break and the space at the end would be lost if the text were trimmed or cut into
    // lines. The file is replaced before the Japanese engine starts, so that engine reads the new
    // content.
    content.write("resources/JP/pagesavedjp.txt", "ページ\n保存 ");  // taken as it stands
    languageSelector& japanese = created("Japanese");
    EXPECT_EQ(japanese.pageSaved, "ページ\n保存 ");
    EXPECT_EQ(japanese.samplePage, "JP/samplepagejp");
    EXPECT_EQ(japanese.OK, "OK");
    EXPECT_EQ(japanese.error, "JP/errorjp");
    EXPECT_EQ(japanese.internetError, "JP/interneterrorjp");
    EXPECT_EQ(japanese.dismiss, "JP/dismissjp");
}

TEST_F(LanguageSelectorTest, EnglishAndUnlistedLanguagesDifferOnlyInTheSamplePageMessage) {
    languageSelector& english = created("English");
    // Copies, because the next call to created destroys the engine that holds this provider.
    const std::string englishTexts[] = {english.pageSaved, english.OK, english.error, english.internetError,
                                        english.dismiss};
    EXPECT_EQ(english.samplePage,
              "AR Triggers have been saved to your photo library. Print it out or view it on a screen to try out the app.");
    EXPECT_EQ(english.pageSaved, "Paged Saved");
    EXPECT_EQ(english.error, "Error!");
    EXPECT_EQ(english.internetError, "Please check your internet connection.");
    // None of these has a row of its own, so all of them must end in the same default, "Unknown"
    // included.
    for (const char* other : {"Russian", "Polish", "Swedish", "Hungarian", "Arabic", "Unknown"}) {
        SCOPED_TRACE(other);
        languageSelector& texts = created(other);
        EXPECT_EQ(shownSuffix(), "Eng");
        EXPECT_EQ(texts.samplePage,
                  "Sample page has been saved to your photo library. Print it out or view it on a screen to try out "
                  "the app.");
        const std::string otherTexts[] = {texts.pageSaved, texts.OK, texts.error, texts.internetError, texts.dismiss};
        // Both arrays list the same five texts in the same order. The sample page message is left
        // out, as it is the one that differs.
        EXPECT_TRUE(std::equal(std::begin(otherTexts), std::end(otherTexts), std::begin(englishTexts)));
    }
}

TEST_F(LanguageSelectorTest, CzechAndSlovakShareTheirTitlesAndButtonButNotTheirMessages) {
    languageSelector& czech = created("Czech");
    // The order matters, since the checks below go by index: 0 to 2 are the shared texts, 3 and 4
    // the ones that must differ. They are copied before the Slovak engine replaces this one.
    const std::string czechTexts[] = {czech.pageSaved, czech.error, czech.dismiss, czech.samplePage, czech.internetError};
    languageSelector& slovak = created("Slovak");
    EXPECT_EQ(slovak.pageSaved, czechTexts[0]);
    EXPECT_EQ(slovak.pageSaved, "Uložená stránka");
    EXPECT_EQ(slovak.error, czechTexts[1]);
    EXPECT_EQ(slovak.error, "Chyba!");
    EXPECT_EQ(slovak.dismiss, czechTexts[2]);
    EXPECT_NE(slovak.samplePage, czechTexts[3]);
    EXPECT_NE(slovak.internetError, czechTexts[4]);
}

// A stored "MY" takes the Malay row, unless the language's own row comes first.
TEST_F(LanguageSelectorTest, MalaysiaOverridesOnlyTheLanguagesAfterTheMalayRow) {
    struct Case {
        const char* language;
        const char* suffix;
    };
    // The cases follow the order in which the rows are tried. Thai comes before the Malay row and
    // keeps "Thai" even with "MY" stored; Danish comes after it and gets "Mal", where without a
    // country it would get "Dan".
    const Case cases[] = {
        {"Italian", "Ita"},  {"French", "Fr"},      {"Turkish", "Turk"},   {"Korean", "Kor"},
        {"Spanish", "Spa"},  {"Finnish", "Fin"},    {"Dutch", "Dutch"},    {"Japanese", "Jap"},
        {"Czech", "Czech"},  {"Slovak", "Slov"},    {"Thai", "Thai"},      {"Indonesian", "Mal"},
        {"Danish", "Mal"},   {"German", "Mal"},     {"English", "Mal"},    {"ChineseTraditional", "Mal"},
        {"ChineseSimplified", "Mal"}, {"Portuguese", "Mal"}, {"Norwegian", "Mal"}, {"Greek", "Mal"},
        {"Russian", "Mal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        languageSelector& texts = created(c.language, "MY");
        EXPECT_EQ(shownSuffix(), c.suffix);
        // The suffix is a plain character pointer, so it is made a string to compare the text and
        // not the address.
        if (std::string(c.suffix) == "Mal") {
            EXPECT_EQ(texts.error, "Kesilapan");
            EXPECT_EQ(texts.OK, "OK");
            EXPECT_EQ(texts.dismiss, "OK");
            // The Malay row is taken before the Chinese rows are reached, so their log lines must
            // not appear either.
            EXPECT_FALSE(engine->log.contains("Chinese Traditional") || engine->log.contains("Chinese Simplified"));
        }
    }
    // Only the exact code counts.
    for (const char* country : {"my", "MYS", "XX"}) {
        // German serves here because its row comes after the Malay one: a code wrongly taken for
        // "MY" would show "Mal".
        created("German", country);
        EXPECT_EQ(shownSuffix(), "Ger") << country;
    }
}

TEST_F(LanguageSelectorTest, OnlyTheChineseRowsWriteTheirLogLine) {
    struct Case {
        const char* language;
        std::vector<std::string> info;
    };
    const Case cases[] = {{"ChineseTraditional", {"Chinese Traditional"}},
                          {"ChineseSimplified", {"Chinese Simplified"}},
                          {"Japanese", {}},
                          {"English", {}}};
    for (const Case& c : cases) {
        created(c.language);
        std::vector<std::string> info;
        // Loading a scene writes an info line of its own, so those lines are passed over and only
        // what the provider wrote is left.
        for (const LogLine& line : engine->log.lines)
            if (line.level == LogLevel::Info && !line.text.starts_with("scene loaded: ")) info.push_back(line.text);
        EXPECT_EQ(info, c.info) << c.language;
    }
}

TEST_F(LanguageSelectorTest, AMissingResourceIsNamedAndLeavesEveryTextUnset) {
    // One file of the six is enough. The other Thai resources are still in place, yet their texts
    // must stay empty too.
    std::filesystem::remove(content.path / "resources/TH/errorth.txt");
    languageSelector& thai = created("Thai");
    EXPECT_EQ(shownSuffix(), "Thai") << "the pictures change before the texts are read";
    EXPECT_EQ(engine->log.errors(),
              std::vector<std::string>{
                  "error in languageSelector on \"Language\": no text resource \"TH/errorth\" in the content folders"});
    // Pointers let one loop visit all six fields of the provider without copying them.
    for (const std::string* text : {&thai.pageSaved, &thai.samplePage, &thai.OK, &thai.error, &thai.internetError,
                                    &thai.dismiss})
        EXPECT_EQ(*text, "");
}

}  // namespace
}  // namespace bookar::test_support
