// The desktop e-mail composer: whatever the texts it is given hold (line
// breaks, quotes, non-ASCII), they stay inside their own header, parameter
// or record line.
#include <fcntl.h>
#include <gmime/gmime.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/services/desktop_mail.h"
#include "platform/services/device_record.h"
#include "support/temp_folder.h"

namespace bookar {
namespace {

using test_support::TempFolder;

// The message's header lines (up to the first empty line) and its parts'.
std::vector<std::string> headerLines(const std::string& message) {
    std::vector<std::string> lines;
    // A message opens with its own header, so lines count as header from the start. An empty line
    // ends a header and a boundary opens the next.
    bool inHeader = true;
    size_t start = 0;
    while (start < message.size()) {
        size_t end = message.find('\n', start);
        // A last line without a line feed still counts; `start` then moves past the end and the
        // loop stops.
        if (end == std::string::npos) end = message.size();
        std::string line = message.substr(start, end - start);
        // Accepts both CRLF and bare LF endings, so a CRLF blank line is also seen as empty.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.starts_with("--")) inHeader = true;  // a part's boundary: its header follows
        else if (line.empty()) inHeader = false;
        else if (inHeader) lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// A field the message does not have stays empty, which is what the cases without a subject expect.
struct Parsed {
    std::string to, subject, filename;
};

// Reads the written file back with GMime, so the tests see the decoded values and not just the raw
// text.
Parsed parse(const std::filesystem::path& file) {
    Parsed result;
    GMimeStream* stream = g_mime_stream_fs_open(file.c_str(), O_RDONLY, 0, nullptr);
    GMimeParser* parser = g_mime_parser_new_with_stream(stream);
    GMimeMessage* message = g_mime_parser_construct_message(parser, nullptr);
    if (message) {
        // The subject may be null, and a std::string must not be assigned from a null pointer.
        if (const char* subject = g_mime_message_get_subject(message)) result.subject = subject;
        InternetAddressList* to = g_mime_message_get_to(message);
        // Only the first recipient is read, and it is cast to a mailbox, so it must be a single
        // address and not a group.
        if (to && internet_address_list_length(to) > 0)
            result.to = internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(internet_address_list_get_address(to, 0)));
        GMimePartIter* iter = g_mime_part_iter_new(GMIME_OBJECT(message));
        do {
            GMimeObject* current = g_mime_part_iter_get_current(iter);
            // Parts without a file name, such as the text, are passed over. With several
            // attachments the last name would win.
            if (current && GMIME_IS_PART(current) && g_mime_part_get_filename(GMIME_PART(current)))
                result.filename = g_mime_part_get_filename(GMIME_PART(current));
        } while (g_mime_part_iter_next(iter));
        g_mime_part_iter_free(iter);
        // The texts were copied into `result` above, because the pointers GMime returned belong to
        // the message.
        g_object_unref(message);
    }
    g_object_unref(parser);
    g_object_unref(stream);
    return result;
}

TEST(DesktopMail, EveryTextStaysInItsOwnHeaderAndReadsBackAsGiven) {
    struct Case {
        const char* name;
        std::string to, subject, attachmentName;
        // Defaults to the name given, so a case spells it out only where it changes. It must stay
        // declared after `attachmentName`, from which it is initialised.
        std::string shownName = attachmentName;  // as the message names the attachment
    };
    // Each control character in a file name becomes one underscore: CR LF turns into two, a bare
    // line feed into one. Quotes, semicolons and UTF-8 letters read back unchanged. The non-ASCII
    // literal is split in two because the "c" after \x99 would otherwise be taken as another hex
    // digit.
    const Case cases[] = {
        {"plain", "", "", "Screenshot.png"},
        {"a forged header in the file name", "", "", "a\r\nBcc: thief@example.com\r\n.png", "a__Bcc: thief@example.com__.png"},
        {"a bare line feed in the file name", "", "", "a\nBcc: thief@example.com.png", "a_Bcc: thief@example.com.png"},
        {"other control characters", "", "", "tab\there\x7f.png", "tab_here_.png"},
        {"quotes and semicolons", "", "", "say \"cheese\"; now.png"},
        {"non-ASCII", "", "", "Zdj\xc4\x99" "cie.png"},
        {"a forged header in the subject", "", "Hello\r\nBcc: thief@example.com", "Screenshot.png"},
        {"a forged header in the recipient", "reader@example.com\r\nBcc: thief@example.com", "", "Screenshot.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh data folder for each case keeps the written message's number at 1.
        TempFolder data, files;
        files.write(c.attachmentName, "picture bytes");
        DeviceRecord record;
        DesktopMail mail(record, data.path, [] { return LocalDateTime{2021, 12, 28, 9, 5, 3}; });
        mail.compose(c.to, c.subject, "<p>Look</p>", true, (files.path / c.attachmentName).string());
        const std::filesystem::path written = data.path / "outbox/message-1.eml";
        ASSERT_EQ(record.lines, std::vector<std::string>{"email " + DeviceRecord::quote(written.string())});
        const std::string text = data.read("outbox/message-1.eml");
        // The raw header lines are searched because `Parsed` has no field that would show an added
        // Bcc.
        for (const std::string& line : headerLines(text)) EXPECT_FALSE(line.starts_with("Bcc:")) << text;
        const Parsed parsed = parse(written);
        EXPECT_EQ(parsed.filename, c.shownName) << text;
        // Only the absence of a line break is required here; the test does not fix which address
        // is left of a forged recipient.
        EXPECT_EQ(parsed.to.find('\n'), std::string::npos) << text;
        // An encoded word keeps the subject's line break inside its header.
        EXPECT_EQ(parsed.subject, c.subject) << text;
    }
}

// The message's Date is the device's local time (which --date fixes), in
// the time zone's offset of that moment.
TEST(DesktopMail, TheDateIsTheDevicesLocalTime) {
    struct Case {
        LocalDateTime when;
        const char* date;
    };
    const Case cases[] = {
        {{2021, 12, 1, 0, 0, 0}, "Date: Wed, 01 Dec 2021 00:00:00 +0000"},
        {{2021, 12, 28, 23, 59, 59}, "Date: Tue, 28 Dec 2021 23:59:59 +0000"},
        {{2000, 2, 29, 12, 30, 5}, "Date: Tue, 29 Feb 2000 12:30:05 +0000"},
        {{2021, 7, 4, 9, 5, 3}, "Date: Sun, 04 Jul 2021 09:05:03 +0200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        // Summer time in one zone, none in the other, as TZ names them.
        const bool summer = c.when.month == 7;
        // In a POSIX TZ text the sign is reversed: CET-1 is one hour east of UTC, and CEST one
        // hour more, hence +0200 in July. It is set before `compose`, which writes the date.
        setenv("TZ", summer ? "CET-1CEST,M3.5.0,M10.5.0/3" : "UTC0", 1);
        TempFolder data;
        DeviceRecord record;
        DesktopMail mail(record, data.path, [&] { return c.when; });
        mail.compose("", "", "", true, "");
        const std::string text = data.read("outbox/message-1.eml");
        // The date must fill a whole line, either the first of the text or one after a line feed.
        EXPECT_TRUE(text.starts_with(std::string(c.date) + "\n") || text.find("\n" + std::string(c.date) + "\n") != std::string::npos)
            << text;
    }
    // TZ belongs to the whole process, so it would otherwise reach the tests that run later.
    unsetenv("TZ");
}

TEST(DesktopMail, AMissingAttachmentIsNamedOnOneRecordLine) {
    TempFolder data;
    // The third name would add a record line of its own, looking like a gallery entry, if its line
    // break were written as it is.
    for (const std::string folder : {"plain", "two\nlines", "forged\ndevice: gallery \"Ostrevan\" \"x\"", "back\\slash"}) {
        SCOPED_TRACE(folder);
        DeviceRecord record;
        DesktopMail mail(record, data.path / "data", [] { return LocalDateTime{}; });
        // This file is never created, so reading it must fail.
        const std::filesystem::path missing = data.path / folder / "Screenshot.png";
        mail.compose("", "", "", true, missing.string());
        ASSERT_EQ(record.lines.size(), 1u);
        const std::string& line = record.lines.front();
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        // Together with the check above, this means `quote` must write a line break in some other
        // form. The start of the line is left open.
        EXPECT_TRUE(line.ends_with(" without its attachment: cannot read " + DeviceRecord::quote(missing.string()))) << line;
        // Removes what this pass wrote, so that each name starts from an empty data folder.
        std::filesystem::remove_all(data.path / "data");
    }
}

}  // namespace
}  // namespace bookar
