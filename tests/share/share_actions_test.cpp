// The share screen's other buttons and the back key: the e-mail message
// written with its attachment, the gallery title, home and reset.
#include <fcntl.h>
#include <gmime/gmime.h>

#include <optional>

#include "platform/core/game_object.h"
#include "platform/services/dialogs.h"
#include "platform/services/input.h"
#include "platform/services/local_time.h"
#include "share/gallery_title.h"
#include "share_rig.h"

namespace bookar::test_support {
namespace {

// The outbox's one message file.
std::filesystem::path onlyMessage(const std::filesystem::path& data) {
    std::vector<std::filesystem::path> messages;
    for (const auto& entry : std::filesystem::directory_iterator(data / "outbox")) messages.push_back(entry.path());
    // A failed count is reported and the function goes on, since gtest's ASSERT macros cannot be
    // used where a value is returned. With no message the result is an empty path.
    EXPECT_EQ(messages.size(), 1u);
    return messages.empty() ? std::filesystem::path() : messages.front();
}

// The bytes of the message's attachment named `name`, read back by the MIME
// parser; nothing when it has none.
std::optional<std::string> attachment(const std::filesystem::path& message, const char* name) {
    // A file that cannot be opened gives no stream, and so the same empty result as a message
    // without the attachment.
    GMimeStream* stream = g_mime_stream_fs_open(message.c_str(), O_RDONLY, 0, nullptr);
    if (!stream) return std::nullopt;
    GMimeParser* parser = g_mime_parser_new_with_stream(stream);
    GMimeMessage* parsed = g_mime_parser_construct_message(parser, nullptr);
    std::optional<std::string> found;
    if (parsed) {
        // The iterator starts on a part already, so the loop looks at the current one before
        // moving on.
        GMimePartIter* iter = g_mime_part_iter_new(GMIME_OBJECT(parsed));
        do {
            GMimeObject* current = g_mime_part_iter_get_current(iter);
            // Multiparts are passed over because they have no content of their own, and the file
            // name is tested for null because a std::string cannot be made from a null pointer.
            if (current && GMIME_IS_PART(current) && g_mime_part_get_filename(GMIME_PART(current)) &&
                std::string(g_mime_part_get_filename(GMIME_PART(current))) == name) {
                GMimeStream* out = g_mime_stream_mem_new();
                // Writing the content out undoes its transfer encoding, so the result can be
                // compared with the original file's bytes.
                g_mime_data_wrapper_write_to_stream(g_mime_part_get_content(GMIME_PART(current)), out);
                GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(out));
                // Copied by length, since a PNG holds zero bytes, and before `out` is released,
                // because the byte array belongs to that stream.
                found = std::string(reinterpret_cast<const char*>(bytes->data), bytes->len);
                g_object_unref(out);
            }
        } while (g_mime_part_iter_next(iter));
        g_mime_part_iter_free(iter);
        g_object_unref(parsed);
    }
    g_object_unref(parser);
    g_object_unref(stream);
    return found;
}

TEST_F(ShareTest, TheEmailCarriesTheScreenshotAsAnAttachmentAndOtherwiseEmptyFields) {
    startShare();
    controller().OnSnapshot();
    // The capture takes frames to reach the disk; the e-mail is asked for after the file exists,
    // so that there is something to attach.
    ASSERT_TRUE(runUntil([&] { return std::filesystem::exists(screenshot()); }, 10));
    controller().OnEmail();
    const std::filesystem::path message = onlyMessage(data.path);
    EXPECT_TRUE(lineRecorded("email \"" + message.string() + "\""));
    const std::string text = fileText(message);
    // The header must be there with an empty value. The newline in front ties this search, and the
    // one for "To:", to the start of a line.
    EXPECT_NE(text.find("\nSubject: \n"), std::string::npos) << text;
    EXPECT_EQ(text.find("\nTo:"), std::string::npos);
    EXPECT_NE(text.find("Content-Type: text/html"), std::string::npos);
    // Date may be the very first header, where no newline comes before it.
    EXPECT_TRUE(text.starts_with("Date: ") || text.find("\nDate: ") != std::string::npos);
    EXPECT_EQ(attachment(message, "Screenshot.png"), fileText(screenshot()));
}

TEST_F(ShareTest, AnEmailBeforeAnyCaptureIsWrittenWithoutTheAttachmentAndSaysSo) {
    startShare();
    controller().OnEmail();
    const std::filesystem::path message = onlyMessage(data.path);
    EXPECT_TRUE(lineRecorded("email \"" + message.string() + "\" without its attachment: cannot read " +
                             DeviceRecord::quote(screenshot().string())));
    EXPECT_EQ(attachment(message, "Screenshot.png"), std::nullopt);
    // A second message goes beside the first.
    controller().OnEmail();
    // Looked for by its name, since onlyMessage expects a single file and would now report a
    // failure.
    EXPECT_TRUE(std::filesystem::exists(data.path / "outbox/message-2.eml"));
}

TEST(GalleryTitleTest, TheSecondsHaveNoLeadingZeroAndEverythingElseTwoDigits) {
    struct Case {
        LocalDateTime when;
        const char* title;
    };
    // The date is written day, month, two-digit year: 7 March 2021 at 14:05:09 becomes
    // 07-03-21_14.05.9. The midnight case shows that second zero is a single 0 while hour and
    // minute stay 00, and that 2009 is shortened to 09.
    for (const Case& c : {Case{{2021, 3, 7, 14, 5, 9}, "Ostrevan_07-03-21_14.05.9.png"},
                          Case{{2021, 3, 7, 14, 5, 35}, "Ostrevan_07-03-21_14.05.35.png"},
                          Case{{2009, 12, 31, 0, 0, 0}, "Ostrevan_31-12-09_00.00.0.png"}})
        EXPECT_EQ(galleryTitle("Ostrevan", c.when), c.title);
}

TEST_F(ShareTest, SavingPutsTheScreenshotInTheGalleryUnderItsTitleAtTheLocalTime) {
    startShare();
    // Two seconds of waits later the clock reads 14:05:09.
    engine->system<LocalTime>().fixAtFrameZero({2021, 3, 7, 14, 5, 7});
    controller().OnSnapshot();
    ASSERT_TRUE(runUntil([&] { return std::filesystem::exists(screenshot()); }, 10));
    controller().OnDisk();
    const std::filesystem::path saved = data.path / "Ostrevan/Ostrevan_07-03-21_14.05.9.png";
    ASSERT_TRUE(runUntil([&] { return std::filesystem::exists(saved); }, 200));
    EXPECT_EQ(fileText(saved).size() > 0, true);
    // The recorded title has no ".png", unlike the name of the saved file.
    EXPECT_TRUE(lineRecorded(R"(gallery "Ostrevan" "Ostrevan_07-03-21_14.05.9")"));
    // One more frame before the dialog is checked, as the wait above ends as soon as the file
    // exists.
    frames(1);
    EXPECT_FALSE(engine->dialogs().progressShown());
}

TEST_F(ShareTest, ASaveWithoutAReadableScreenshotIsTheGallerysFailedLine) {
    struct Case {
        const char* name;
        std::optional<std::string> file;  // the screenshot's bytes; none: no file
        std::string reason;
    };
    const Case cases[] = {
        {"before any capture", std::nullopt, "not a readable PNG image"},
        {"not a picture", "not a picture", "not a readable PNG image"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startShare();
        engine->system<LocalTime>().fixAtFrameZero({2021, 3, 7, 14, 5, 7});
        // The data folder is used again by each case, so a leftover picture is removed first;
        // removing a file that does not exist is no error.
        std::filesystem::remove(screenshot());
        if (c.file) data.write("Screenshot.png", *c.file);
        controller().OnDisk();
        // No progress being shown could also be true before the save has got under way, so the
        // time condition keeps the wait from ending too early. The clock has then moved from
        // second 7 to the 9 in the expected title.
        ASSERT_TRUE(runUntil([&] { return !engine->dialogs().progressShown() && engine->time.time > 2; }, 200));
        const std::string prefix = R"(gallery "Ostrevan" "Ostrevan_07-03-21_14.05.9" failed: )" + screenshot().string() + ": ";
        std::string line;
        // Keeps the last gallery line; with none recorded, `line` stays empty and the prefix check
        // fails.
        for (const std::string& recorded : engine->deviceRecord.lines)
            if (recorded.starts_with("gallery ")) line = recorded;
        EXPECT_TRUE(line.starts_with(prefix)) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
        // front() is evaluated just when the check fails, and then the list has an entry.
        EXPECT_TRUE(engine->log.errors().empty()) << engine->log.errors().front();
        EXPECT_FALSE(std::filesystem::exists(data.path / "Ostrevan"));
        // Ends this engine before the next case starts a new one on the same folder.
        engine.reset();
    }
}

TEST_F(ShareTest, TheBackKeyGoesHomeOnAndroidOnly) {
    for (Platform platform : {Platform::Android, Platform::Desktop}) {
        startShare(platform);
        engine->input.setKey(Key::Escape, true);
        frames(3);
        const bool android = platform == Platform::Android;
        EXPECT_EQ(engine->scenes.activeName(), android ? "menu" : "share");
        // The empty progress line is expected on Android and must be absent on the desktop, where
        // the key leaves the scene as it is.
        EXPECT_EQ(lineRecorded(R"(progress "" "")"), android);
    }
}

TEST_F(ShareTest, HomeWaitsAFifthOfASecondWhileResetLoadsAtOnce) {
    startShare();
    controller().OnHomeClicked();
    // At 0.02 s a frame, nine frames stay below the 0.2 s wait and the three after them bring it
    // to 0.24 s, past it.
    frames(9);  // 0.18 s
    EXPECT_EQ(engine->scenes.activeName(), "share");
    frames(3);
    EXPECT_EQ(engine->scenes.activeName(), "menu");

    ASSERT_TRUE(engine->scenes.load("share"));
    frames(1);
    // The scene is called "share" before and after a reset, so the name cannot show that it was
    // loaded again. Switching the controls off leaves a mark that a fresh copy does not have.
    engine->find("Controls")->setActive(false);
    controller().OnReset();
    frames(1);
    // A fresh copy of the scene: its controls are as the file has them.
    EXPECT_EQ(engine->scenes.activeName(), "share");
    EXPECT_TRUE(engine->find("Controls")->activeSelf());
}

}  // namespace
}  // namespace bookar::test_support
