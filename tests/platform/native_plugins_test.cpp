// What the native plug-ins do on the desktop (device record lines, the
// gallery as real PNG files in the data folder) and text resources.
#include "platform/core/content.h"
#include "platform/services/desktop_services.h"
#include "platform/services/image.h"

#include <algorithm>

#include "support/engine_fixture.h"

namespace bookar::test_support {
namespace {

// Exercises the desktop browser, web view and gallery through the engine, and the lookup of text
// resources on its own. A device call leaves a line in the device record, and a successful gallery
// save also a PNG in an album folder under the data folder, so the tests compare both the lines
// and the disk. A refused or failed save returns false and still records a line with its reason.
// The pictures come from one pattern helper, which lets pixels be compared after a round trip.
Image checkerboard(std::string name, int width, int height) {
    Image image{std::move(name), width, height, std::vector<uint8_t>(static_cast<size_t>(width * height * 4))};
    // Since 37 is odd, any 256 bytes in a row all differ: byte 6 is 222, byte 7 is 259 % 256 = 3.
    // The alpha bytes vary too, so a swapped channel or a lost alpha would show in a comparison.
    for (size_t i = 0; i < image.rgba.size(); ++i) image.rgba[i] = static_cast<uint8_t>(i * 37 % 256);
    return image;
}

class NativePluginsTest : public EngineTest {};

TEST_F(NativePluginsTest, WebViewAndBrowserRecordTheAddressQuoted) {
    start();
    engine->browser().showWebView("https://shop.example/a?b=\"c\"");
    engine->browser().openUrl("");
    // A quote inside the address is recorded with a backslash before it, and an empty address
    // still gives a line, with an empty pair of quotes.
    EXPECT_EQ(engine->deviceRecord.lines, (std::vector<std::string>{R"(web view "https://shop.example/a?b=\"c\"")", R"(browser "")"}));
}

TEST_F(NativePluginsTest, TheGallerySavesARealPngIntoTheAlbumFolder) {
    start();
    const Image page = checkerboard("Page 1", 7, 5);
    EXPECT_TRUE(engine->gallery().save("Tarvolin", page));
    EXPECT_EQ(engine->deviceRecord.lines, std::vector<std::string>{R"(gallery "Tarvolin" "Page 1")"});
    Image saved = readPng(data.path / "Tarvolin" / "Page 1.png");
    EXPECT_EQ(saved.width, 7);
    EXPECT_EQ(saved.height, 5);
    EXPECT_EQ(saved.rgba, page.rgba);

    // Saving again under the same name replaces the picture.
    EXPECT_TRUE(engine->gallery().save("Tarvolin", checkerboard("Page 1", 2, 2)));
    EXPECT_EQ(readPng(data.path / "Tarvolin" / "Page 1.png").width, 2);
}

TEST_F(NativePluginsTest, NamesThatWouldLeaveTheAlbumAreRefused) {
    start();
    std::vector<std::string>& lines = engine->deviceRecord.lines;
    struct Case {
        const char* album;
        const char* image;
    };
    const Case cases[] = {{"Tarvolin", "../escape"}, {"Tarvolin", "a/b"}, {"Tarvolin", ".."}, {"Tarvolin", ""},
                          {"..", "page"},            {"a/../..", "page"}, {"", "page"},     {"Tarvolin", "a\\b"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.album) + " / " + c.image);
        // Cleared for each case, so the size check below proves that one refusal writes exactly
        // one line.
        lines.clear();
        EXPECT_FALSE(engine->gallery().save(c.album, checkerboard(c.image, 2, 2)));
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(" failed: "), std::string::npos) << lines[0];
    }
    EXPECT_FALSE(std::filesystem::exists(data.path.parent_path() / "escape.png"));
    // Joined to the album folder, "../escape" would land here, one level above Tarvolin; the check
    // before this one looks a level higher still.
    EXPECT_FALSE(std::filesystem::exists(data.path / "escape.png"));
    EXPECT_FALSE(std::filesystem::exists(data.path / "Tarvolin" / "a"));
}

TEST_F(NativePluginsTest, AFailedSaveIsRecordedWithItsReason) {
    content.write("blocker", "");
    DeviceRecord record;
    // The gallery gets a record of its own and a regular file as its folder: no album folder can
    // be created beneath a file, so the save has to fail.
    DesktopGallery gallery(record, content.path / "blocker");  // a file where the gallery folder should be
    EXPECT_FALSE(gallery.save("Tarvolin", checkerboard("p", 2, 2)));
    EXPECT_FALSE(gallery.save("Tarvolin", Image{"empty", 0, 0, {}}));
    ASSERT_EQ(record.lines.size(), 2u);
    EXPECT_TRUE(record.lines[0].starts_with(R"(gallery "Tarvolin" "p" failed: cannot make the album folder)"))
        << record.lines[0];
    EXPECT_TRUE(record.lines[1].starts_with(R"(gallery "Tarvolin" "empty" failed: )")) << record.lines[1];
}

// Files in a folder, by name, links not followed.
std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // The directory iterator promises no order, so the exact lists compared in the tests need the
    // sort.
    std::sort(names.begin(), names.end());
    return names;
}

// Links planted in the data folder: the save is refused and nothing outside
// the data folder is written or changed.
TEST_F(NativePluginsTest, TheGalleryRefusesSymbolicLinksOnItsWay) {
    start();
    TempFolder outside;
    outside.write("victim.png", "precious");
    namespace fs = std::filesystem;
    std::vector<std::string>& lines = engine->deviceRecord.lines;

    fs::create_directory_symlink(outside.path, data.path / "Linked");
    EXPECT_FALSE(engine->gallery().save("Linked", checkerboard("Earth", 2, 2)));
    EXPECT_EQ(lines.back(), R"(gallery "Linked" "Earth" failed: the album folder )" +
                                (data.path / "Linked").string() + " is a symbolic link");
    EXPECT_EQ(namesIn(outside.path), std::vector<std::string>{"victim.png"});

    fs::create_directory(data.path / "Tarvolin");
    fs::create_symlink(outside.path / "victim.png", data.path / "Tarvolin" / "Earth.png");
    EXPECT_FALSE(engine->gallery().save("Tarvolin", checkerboard("Earth", 2, 2)));
    EXPECT_EQ(lines.back(), R"(gallery "Tarvolin" "Earth" failed: the image file )" +
                                (data.path / "Tarvolin" / "Earth.png").string() + " is a symbolic link");
    EXPECT_EQ(outside.read("victim.png"), "precious");
    // The link itself must survive: a save that renamed a new file over it would leave the victim
    // intact and yet fail here.
    EXPECT_TRUE(fs::is_symlink(data.path / "Tarvolin" / "Earth.png"));

    // A dangling link is refused the same way, and leaves no file behind it.
    fs::create_symlink(outside.path / "new.png", data.path / "Tarvolin" / "Mars.png");
    EXPECT_FALSE(engine->gallery().save("Tarvolin", checkerboard("Mars", 2, 2)));
    EXPECT_EQ(namesIn(outside.path), std::vector<std::string>{"victim.png"});

    // Beside the links, a picture saves as ever, through no leftover file.
    EXPECT_TRUE(engine->gallery().save("Tarvolin", checkerboard("Venus", 2, 2)));
    // The whole listing is compared, so a temporary file left by the save would show up. The
    // dangling Mars.png is listed too, because its name is taken without resolving the link.
    EXPECT_EQ(namesIn(data.path / "Tarvolin"), (std::vector<std::string>{"Earth.png", "Mars.png", "Venus.png"}));
    EXPECT_EQ(readPng(data.path / "Tarvolin" / "Venus.png").rgba, checkerboard("Venus", 2, 2).rgba);
}

TEST(TextResources, AreTakenWholeAndUnchangedByPathWithoutExtension) {
    TempFolder builtIn, extra;
    builtIn.write("resources/KR/okkr.txt", "확인\n");
    builtIn.write("resources/KR/dismisskr.txt", "");
    builtIn.write("resources/JP/errorjp.txt", " エラー！\r\n\r\n");
    extra.write("resources/KR/okkr.txt", "좋아요");
    const ContentIndex only({builtIn.path});
    EXPECT_EQ(only.text("KR/okkr"), "확인\n");
    // An empty file is a text that exists, unlike the nullopt of the absent ones below.
    EXPECT_EQ(only.text("KR/dismisskr"), "");
    EXPECT_EQ(only.text("JP/errorjp"), " エラー！\r\n\r\n");
    EXPECT_EQ(only.text("KR/okkr.txt"), "확인\n");
    // A folder, a bare file name, an empty path and the mere start of a name find nothing. Neither
    // does a path that climbs out and back in, though with its extension it would reach a real
    // file on disk.
    for (const char* absent : {"KR/missing", "KR", "okkr", "", "KR/okk", "../resources/KR/okkr"})
        EXPECT_EQ(only.text(absent), std::nullopt) << absent;
    EXPECT_EQ(ContentIndex({builtIn.path, extra.path}).text("KR/okkr"), "좋아요") << "a later folder wins";
}

}  // namespace
}  // namespace bookar::test_support
