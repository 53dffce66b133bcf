/*
 * Composes an e-mail with GMime and saves it as a file in place of sending it. The attachment is
 * read first, then the message is built in memory, then its bytes go to the first free number in
 * the outbox, and one record line tells how it ended. The file helpers report failures as text, so
 * an unreadable attachment or a full outbox ends up in that line and not in an exception.
 */
#include "platform/services/desktop_mail.h"

#include <fcntl.h>
#include <unistd.h>

#include <gmime/gmime.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "platform/base/log.h"
#include "platform/services/device_record.h"

namespace bookar {

namespace {
namespace fs = std::filesystem;

// GLib objects released with their owner.
template <class T>
struct Owned {
    // May be null. The holder gives up one reference when it goes, so an object that the message
    // has taken its own reference to lives on.
    T* object;
    explicit Owned(T* made) : object(made) {}
    ~Owned() {
        if (object) g_object_unref(object);
    }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
};

void initialiseOnce() {
    // GMime must be initialised before its objects are made; call_once makes simultaneous first
    // callers wait until that is done.
    static std::once_flag once;
    std::call_once(once, [] { g_mime_init(); });
}

std::string contentTypeOf(const fs::path& file) {
    const std::string extension = file.extension().string();
    if (extension == ".png" || extension == ".PNG") return "image/png";
    if (extension == ".jpg" || extension == ".jpeg") return "image/jpeg";
    return "application/octet-stream";
}

// The attachment's bytes, or why there are none (for the record line).
bool readFile(const fs::path& file, std::vector<char>& bytes, std::string& problem) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problem = "cannot read " + DeviceRecord::quote(file.string());
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    return true;
}

// The attachment's name as the message gives it. GMime writes a name of
// ASCII bytes as a quoted string, line breaks and all, so such a name could
// end its header and start another: each control character becomes "_".
std::string attachmentName(const fs::path& file) {
    std::string name = file.filename().string();
    // The unsigned parameter matters: as signed chars, the bytes of UTF-8 letters would be
    // negative and count as below 0x20. A name made of "a", a line break and "b.png" becomes
    // "a_b.png".
    std::replace_if(name.begin(), name.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; }, '_');
    return name;
}

GMimePart* attachmentPart(const fs::path& file, const std::vector<char>& bytes) {
    const std::string type = contentTypeOf(file);
    const size_t slash = type.find('/');
    GMimePart* part = g_mime_part_new_with_type(type.substr(0, slash).c_str(), type.substr(slash + 1).c_str());
    g_mime_part_set_filename(part, attachmentName(file).c_str());
    g_mime_object_set_disposition(GMIME_OBJECT(part), GMIME_DISPOSITION_ATTACHMENT);
    g_mime_part_set_content_encoding(part, GMIME_CONTENT_ENCODING_BASE64);
    Owned<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(bytes.data(), bytes.size()));
    // DEFAULT tells GMime that the stream holds the bytes as they are; the base64 set on the part
    // applies when the message is written out.
    Owned<GMimeDataWrapper> content(g_mime_data_wrapper_new_with_stream(stream.object, GMIME_CONTENT_ENCODING_DEFAULT));
    g_mime_part_set_content(part, content.object);
    return part;
}

GMimeTextPart* bodyPart(std::string_view body, bool html) {
    GMimeTextPart* part = g_mime_text_part_new_with_subtype(html ? "html" : "plain");
    g_mime_text_part_set_text(part, std::string(body).c_str());
    return part;
}

std::string messageBytes(std::string_view to, std::string_view subject, std::string_view body, bool html,
                         const fs::path& attachment, const std::vector<char>* bytes, const LocalDateTime& date) {
    initialiseOnce();
    Owned<GMimeMessage> message(g_mime_message_new(TRUE));
    // The composer's own account; the user picks the recipients.
    g_mime_message_add_mailbox(message.object, GMIME_ADDRESS_TYPE_FROM, "", "reader@localhost");
    if (!to.empty())
        g_mime_message_add_mailbox(message.object, GMIME_ADDRESS_TYPE_TO, "", std::string(to).c_str());
    g_mime_message_set_subject(message.object, std::string(subject).c_str(), "utf-8");
    // The device's local date and time, in its time zone.
    if (GDateTime* sent = g_date_time_new_local(date.year, date.month, date.day, date.hour, date.minute, date.second)) {
        g_mime_message_set_date(message.object, sent);
        g_date_time_unref(sent);
    }
    Owned<GMimeTextPart> text(bodyPart(body, html));
    // The pointer decides, not the size: an attached file of zero bytes still gives a multipart
    // message, while null gives the bare text part.
    if (bytes) {
        Owned<GMimeMultipart> mixed(g_mime_multipart_new_with_subtype("mixed"));
        g_mime_multipart_add(mixed.object, GMIME_OBJECT(text.object));
        Owned<GMimePart> file(attachmentPart(attachment, *bytes));
        g_mime_multipart_add(mixed.object, GMIME_OBJECT(file.object));
        g_mime_message_set_mime_part(message.object, GMIME_OBJECT(mixed.object));
    } else {
        g_mime_message_set_mime_part(message.object, GMIME_OBJECT(text.object));
    }
    Owned<GMimeStream> out(g_mime_stream_mem_new());
    g_mime_object_write_to_stream(GMIME_OBJECT(message.object), nullptr, out.object);
    GByteArray* array = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(out.object));
    // The array belongs to the stream, so its bytes are copied out before `out` is released.
    return std::string(reinterpret_cast<const char*>(array->data), array->len);
}

// Writes the message to a new file of the outbox (never over an older one);
// returns what went wrong, or "".
std::string writeNew(const fs::path& outbox, const std::string& bytes, fs::path& written) {
    std::error_code error;
    fs::create_directories(outbox, error);
    if (error) return "cannot make the outbox " + outbox.string() + " (" + error.message() + ")";
    for (int n = 1; n < 1000000; ++n) {
        written = outbox / ("message-" + std::to_string(n) + ".eml");
        // O_EXCL makes the test for an old file and the creation one step, so two writers cannot
        // claim the same number. With message-1 and message-3 present, the new file is message-2.
        const int fd = open(written.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return "cannot write " + written.string() + " (" + std::error_code(errno, std::system_category()).message() + ")";
        std::string problem;
        // A write may take only part of the bytes: if 60 of 100 go, the next one starts at 60 with
        // 40 left. An interrupted call moves nothing and is tried again.
        for (size_t done = 0; done < bytes.size() && problem.empty();) {
            const ssize_t n_written = write(fd, bytes.data() + done, bytes.size() - done);
            if (n_written < 0 && errno != EINTR)
                problem = "cannot write " + written.string() + " (" + std::error_code(errno, std::system_category()).message() + ")";
            if (n_written > 0) done += static_cast<size_t>(n_written);
        }
        // Closing can report a write error that came late; an earlier problem is kept as the
        // cause.
        if (close(fd) != 0 && problem.empty()) problem = "cannot write " + written.string();
        return problem;
    }
    return "the outbox " + outbox.string() + " is full";
}
}  // namespace

void DesktopMail::compose(std::string_view to, std::string_view subject, std::string_view body, bool html,
                          std::string_view attachment) {
    const fs::path file(attachment);
    std::vector<char> bytes;
    std::string missing;
    // An empty path skips the read and leaves `missing` empty, while a failed read fills it; the
    // message is composed either way.
    const bool attached = !attachment.empty() && readFile(file, bytes, missing);
    fs::path written;
    const std::string message = messageBytes(to, subject, body, html, file, attached ? &bytes : nullptr, now_());
    const std::string problem = writeNew(outbox_, message, written);
    std::string line = "email " + DeviceRecord::quote(written.string());
    // A failed write outranks a missing attachment, since there is then no complete message to
    // describe.
    if (!problem.empty())
        line += " failed: " + Log::oneLine(problem);
    else if (!missing.empty())
        line += " without its attachment: " + missing;
    record_.record(line);
}

}  // namespace bookar
