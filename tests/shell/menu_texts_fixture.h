#pragma once
// A content folder with what the menu's text provider needs: an atlas of the
// 100 button pictures (each language's pictures a size of their own, so a
// sprite shows which one it was made pixel-perfect to) and the 29 text
// resources, each holding its own path so that a text shows where it came from.
#include <string>
#include <vector>

#include "platform/services/image.h"
#include "support/engine_fixture.h"

namespace bookar::test_support {

inline const std::vector<std::string> buttonWords = {"play", "how", "get", "try", "buy"};
// The provider's sprite fields, in the order of the button words; the test
// scenes name each sprite's object after its field.
inline const char* const spriteFields[] = {"play", "howTo", "getTheBook", "tryTheApp", "buyTheBook"};
inline const std::vector<std::string> languageSuffixes = {
    "Ita", "Fr", "Turk", "Kor", "Spa", "Fin", "Dutch", "Jap", "Czech", "Slov",
    "Thai", "Mal", "Dan", "Ger", "Eng", "Tw", "CN", "Por", "Nor", "GR"};

inline const std::vector<std::string> textResources = {
    "KR/pagesavedkr", "KR/samplepagekr", "KR/okkr", "KR/errorkr", "KR/interneterrorkr", "KR/dismisskr",
    "JP/pagesavedjp", "JP/samplepagejp", "JP/errorjp", "JP/interneterrorjp", "JP/dismissjp",
    "TH/pagesavedth", "TH/samplepageth", "TH/okth", "TH/errorth", "TH/interneterrorth", "TH/dismissth",
    "TW/pagesavedtw", "TW/samplepagetw", "TW/oktw", "TW/errortw", "TW/interneterrortw", "TW/dismisstw",
    "CN/pagesavedcn", "CN/samplepagecn", "CN/okcn", "CN/errorcn", "CN/interneterrorcn", "CN/dismisscn"};

// Width by language, height by word.
inline Vec2 pictureSize(size_t word, size_t language) {
    return {static_cast<float>(100 + 3 * language), static_cast<float>(40 + word)};
}

inline void writeMenuArt(const TempFolder& content) {
    std::filesystem::create_directories(content.path / "resources/UI");
    writePng({"sheet", 200, 100, std::vector<uint8_t>(200 * 100 * 4, 255)}, content.path / "resources/UI/sheet.png");
    std::string pictures;
    for (size_t l = 0; l < languageSuffixes.size(); ++l)
        for (size_t w = 0; w < buttonWords.size(); ++w) {
            Vec2 size = pictureSize(w, l);
            pictures += std::string(pictures.empty() ? "" : ",") + "{\"name\": \"" + buttonWords[w] +
                        languageSuffixes[l] + "\", \"rect\": [0, 0, " + std::to_string(int(size.x)) + ", " +
                        std::to_string(int(size.y)) + "]}";
        }
    content.write("resources/UI/menu.json", "{\"texture\": \"sheet.png\", \"pictures\": [" + pictures + "]}");
    for (const std::string& path : textResources) content.write("resources/" + path + ".txt", path);
}

// The five sprite objects, named as the provider's fields, wired to it on
// the object "Language".
inline std::string menuSpritesAndProvider(const std::string& extraComponents = "") {
    std::string objects, references;
    for (const char* field : spriteFields) {
        objects += std::string("{\"id\": \"") + field + "\", \"name\": \"" + field +
                   "\", \"components\": [{\"type\": \"Sprite\", \"fields\": {\"atlas\": \"UI/menu\", \"spriteName\": "
                   "\"playEng\", \"size\": [1, 1]}}]},";
        references += std::string(references.empty() ? "" : ",") + "\"" + field + "\": {\"object\": \"" + field + "\"}";
    }
    return objects + "{\"id\": \"language\", \"name\": \"Language\", \"components\": [{\"type\": \"languageSelector\", " +
           "\"fields\": {" + references + "}}" + extraComponents + "]}";
}

}  // namespace bookar::test_support
