// GUI styles and fonts as resources: what a style file gives, its defaults,
// and the errors that name the file.
#include "platform/gui/gui_style.h"

#include "platform/core/content.h"
#include "platform/services/image.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace bookar::test_support {
namespace {

class GuiStyleTest : public ::testing::Test {
protected:
    void SetUp() override {
        content.write("resources/Fonts/Body.json", R"({"family": "Noto Sans", "size": 18, "bold": true})");
        // Two by two pixels of four bytes each. The picture serves as a background and, later, as
        // a resource that exists but is not a style.
        writePng({"plate", 2, 2, std::vector<uint8_t>(16, 255)}, content.path / "resources/Fonts/plate.png");
    }
    // Looks the style up by its resource path, as a caller with only the path would. The index is
    // built after the file is written, and a path without a style gives null.
    GuiStylePtr style(const std::string& json) {
        content.write("resources/Styles/Test.json", json);
        return findGuiStyle(ContentIndex({content.path}), "Styles/Test");
    }
    // Calls the loader directly on the file, so the tests of malformed styles can catch its
    // GuiStyleError. The lambda resolves the fonts and backgrounds the style names; it refers to
    // the local index, which outlives the call.
    GuiStyle load(const std::string& json) {
        content.write("resources/Styles/Test.json", json);
        ContentIndex index({content.path});
        return GuiStyle::load(content.path / "resources/Styles/Test.json", "Styles/Test",
                              [&](const std::string& path) { return index.resource(path); });
    }
    TempFolder content;
};

TEST_F(GuiStyleTest, AStyleGivesItsFontSizeColourAlignmentAndBackground) {
    GuiStylePtr full = style(R"({"font": "Fonts/Body", "fontSize": 32, "textColor": [1, 0.5, 0],
                                  "alignment": "MiddleCenter", "background": "Fonts/plate"})");
    ASSERT_NE(full, nullptr);
    // The name is the last part of the resource path.
    EXPECT_EQ(full->name, "Test");
    EXPECT_EQ(full->path, "Styles/Test");
    ASSERT_NE(full->font, nullptr);
    EXPECT_EQ(full->font->family, "Noto Sans");
    EXPECT_EQ(full->font->size, 18);
    EXPECT_TRUE(full->font->bold);
    // The style's own size stands beside the font's 18 and does not overwrite it.
    EXPECT_EQ(full->fontSize, 32);
    EXPECT_EQ(full->textColor, (Color{1, 0.5f, 0, 1}));
    EXPECT_EQ(full->alignment, TextAnchor::MiddleCenter);
    ASSERT_NE(full->background, nullptr);
    EXPECT_EQ(full->background->width, 2);

    // An empty object is a valid style, and every value falls back: size 0, opaque black text,
    // upper left, and null for font and background.
    GuiStylePtr plain = style("{}");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->font, nullptr);
    EXPECT_EQ(plain->fontSize, 0);
    EXPECT_EQ(plain->textColor, (Color{0, 0, 0, 1}));
    EXPECT_EQ(plain->alignment, TextAnchor::UpperLeft);
    EXPECT_EQ(plain->background, nullptr);

    EXPECT_EQ(findGuiStyle(ContentIndex({content.path}), "Styles/Absent"), nullptr);
    EXPECT_EQ(findGuiStyle(ContentIndex({content.path}), "Fonts/plate"), nullptr) << "a picture is no style";
}

TEST_F(GuiStyleTest, AMalformedStyleIsRefusedNamingTheFileAndTheProblem) {
    struct Case {
        const char* json;
        const char* problem;
    } cases[] = {
        {R"([1])", "the file must hold one JSON object"},
        {R"({"colour": [1, 1, 1]})", "unknown key \"colour\""},
        {R"({"alignment": "Centre"})", "\"alignment\" must be UpperLeft … LowerRight"},
        {R"({"fontSize": -1})", "\"fontSize\" must be a whole number of pixels from 0 to 1000"},
        {R"({"textColor": [1, 2, 0]})", "\"textColor\" parts must be numbers from 0 to 1"},
        {R"({"font": "Fonts/Missing"})", "\"font\": no resource \"Fonts/Missing\""},
        {R"({"background": 3})", "\"background\" must be a resource path"},
    };
    // The expected messages are compared in full, so they need the path of the temporary file,
    // which differs from run to run.
    const std::string file = (content.path / "resources/Styles/Test.json").string();
    for (const Case& c : cases) {
        try {
            load(c.json);
            // Reached only when load() accepted the bad text. It records the failure without
            // leaving the test, so the other rows still run.
            ADD_FAILURE() << c.json << " loaded";
        } catch (const GuiStyleError& e) {
            EXPECT_EQ(std::string(e.what()), "GUI style " + file + ": " + c.problem);
        }
    }
    // The style itself is well formed here and the fault is in the font it names; it still has to
    // surface as a GuiStyleError from loading the style.
    content.write("resources/Fonts/Bad.json", R"({"family": "Noto Sans", "size": 0})");
    try {
        load(R"({"font": "Fonts/Bad"})");
        ADD_FAILURE() << "a font of size 0 loaded";
    } catch (const GuiStyleError& e) {
        EXPECT_NE(std::string(e.what()).find("\"size\" must be a whole number of pixels from 1 to 1000"), std::string::npos);
    }
}

}  // namespace
}  // namespace bookar::test_support
