// The menu as a reader sees it: OCR of the English menu's frames finds the
// captions drawn into its button pictures.
#include <algorithm>

#include "platform/services/image.h"
#include "support/ocr.h"
#include "support/run_bookar.h"
#include "support/temp_folder.h"

namespace bookar::test_support {
namespace {

// The frame of the menu after `pressed` (none: the opening layout), once
// its buttons have come to rest.
Image menuFrame(const TempFolder& scratch, const std::string& pressed) {
    const std::string input = (scratch.path / "input.json").string(), shot = (scratch.path / "menu.png").string();
    scratch.write("input.json", pressed.empty() ? "[]" : R"([{"frame": 5, "press": ")" + pressed + R"("}])");
    const Finished run = runBookar({"run", "--data", (scratch.path / "data").string(), "--scene", "menu", "--language",
                                    "English", "--frames", "150", "--frame-time", "0.02", "--input", input,
                                    "--screenshot", "140:" + shot},
                                   scratch);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return readPng(shot);
}

std::string withoutSpaces(std::string text) {
    std::erase_if(text, [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
    return text;
}

TEST(MenuPictures, TheEnglishButtonsReadAsTheirCaptions) {
    struct Case {
        const char* pressed;
        std::vector<std::string> captions;
    };
    for (const Case& shown : {Case{"", {"Play", "How to use", "Get the book"}},
                              Case{"GetTheBook", {"Buy the book", "Try the app"}}}) {
        SCOPED_TRACE(shown.pressed);
        TempFolder scratch;
        const std::string text = textIn(menuFrame(scratch, shown.pressed));
        const std::set<std::string> words = wordsOf(text);
        for (const std::string& caption : shown.captions) {
            // Letter by letter, since a narrow gap between two words that OCR
            // misses is no fault of the picture, and the last word on its own.
            EXPECT_NE(withoutSpaces(text).find(withoutSpaces(caption)), std::string::npos) << caption << " in " << text;
            EXPECT_TRUE(words.contains(caption.substr(caption.rfind(' ') + 1))) << caption << " in " << text;
        }
    }
}

}  // namespace
}  // namespace bookar::test_support
