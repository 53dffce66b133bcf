#include "platform/services/desktop_services.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <string>
#include <system_error>

#include "platform/base/log.h"
#include "platform/services/device_record.h"
#include "platform/services/dialog_screen.h"
#include "platform/services/image.h"
#include "platform/services/runtime_permissions.h"

namespace bookar {

namespace {
namespace fs = std::filesystem;
const auto quote = DeviceRecord::quote;

// A file descriptor closed with its owner.
class UniqueFd {
public:
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd() {
        if (fd_ >= 0) close(fd_);
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    explicit operator bool() const { return fd_ >= 0; }
    int get() const { return fd_; }

private:
    int fd_;
};

// What the failed system call just set errno to.
std::string why() { return std::error_code(errno, std::system_category()).message(); }

// "WHAT PATH (REASON)", REASON taken from errno before anything else runs.
std::string failure(const char* what, const fs::path& path) {
    std::string reason = why();
    return what + path.string() + " (" + reason + ")";
}

bool isLink(int folder, const std::string& name) {
    struct stat status {};
    return fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode);
}

// Writes the bytes to `fd`, which it closes, and flushes them to the disk;
// returns what went wrong, naming `file`, or nothing.
std::string writeAll(int fd, const std::vector<uint8_t>& bytes, const fs::path& file) {
    std::string problem;
    for (size_t done = 0; done < bytes.size() && problem.empty();) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno != EINTR) problem = failure("cannot write ", file);
        if (n > 0) done += static_cast<size_t>(n);
    }
    if (problem.empty() && fsync(fd) != 0) problem = failure("cannot write ", file);
    if (close(fd) != 0 && problem.empty()) problem = failure("cannot write ", file);
    return problem;
}

// A name that stays one file or folder inside its parent.
bool plainName(std::string_view name) {
    constexpr std::string_view separators("/\\\0", 3);
    return !name.empty() && name != "." && name != ".." && name.find_first_of(separators) == std::string_view::npos;
}
}  // namespace

void DesktopDialogs::setAlertTheme(int theme) {
    alertTheme_ = theme;
    if (screen) screen->setAlertTheme(theme);
}

void DesktopDialogs::alert(std::string_view title, std::string_view message, std::string_view button) {
    std::string line = "alert " + quote(title) + " " + quote(message) + " " + quote(button);
    if (alertTheme_) line += " theme " + std::to_string(*alertTheme_);
    record_.record(std::move(line));
    if (screen) screen->showAlert(std::string(title), std::string(message), std::string(button));
}

void DesktopDialogs::showProgress(std::string_view title, std::string_view message) {
    progressShown_ = true;
    record_.record("progress " + quote(title) + " " + quote(message));
    if (screen) screen->showProgress(std::string(title), std::string(message));
}

void DesktopDialogs::hideProgress() {
    progressShown_ = false;
    record_.record("progress hidden");
    if (screen) screen->hideProgress();
}

void DesktopBrowser::showWebView(std::string_view url) { record_.record("web view " + quote(url)); }

void DesktopBrowser::openUrl(std::string_view url) { record_.record("browser " + quote(url)); }

std::string DesktopGallery::refusal(std::string_view album, std::string_view name) const {
    if (permissions && !permissions->allows(permission::storage)) return "the storage permission is denied";
    if (!plainName(album)) return "the album name is not a plain name";
    if (!plainName(name)) return "the image name is not a plain name";
    return "";
}

bool DesktopGallery::recordSave(std::string_view album, std::string_view name, const std::string& problem) {
    const std::string line = "gallery " + quote(album) + " " + quote(name);
    // The reason names paths made of the album's name, which may hold a line break.
    record_.record(problem.empty() ? line : line + " failed: " + Log::oneLine(problem));
    return problem.empty();
}

bool DesktopGallery::save(std::string_view album, const Image& image) {
    std::string problem = refusal(album, image.name);
    if (problem.empty()) problem = saveInAlbum(album, image);
    return recordSave(album, image.name, problem);
}

bool DesktopGallery::saveFile(std::string_view album, std::string_view name, const fs::path& file) {
    std::string problem = refusal(album, name);
    Image image;
    if (problem.empty()) {
        try {
            image = readPng(file);
            image.name = name;
        } catch (const ImageError& e) {
            problem = e.what();
        }
    }
    if (problem.empty()) problem = saveInAlbum(album, image);
    return recordSave(album, name, problem);
}

// The album folder and the picture are reached through open folders, never
// through a symbolic link planted in the data folder. The picture is written
// to a new file beside its place and renamed into it, so a reader never sees
// half a picture, and a link put at its name meanwhile is replaced, not
// followed.
std::string DesktopGallery::saveInAlbum(std::string_view album, const Image& image) const {
    const fs::path albumFolder = folder / album;
    const std::string albumName(album), fileName = image.name + ".png";
    const fs::path file = albumFolder / fileName;
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) return "cannot make the album folder " + albumFolder.string() + " (" + error.message() + ")";
    // The data folder itself is the user's choice and may well be a link.
    UniqueFd data(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!data) return failure("cannot make the album folder ", albumFolder);
    if (mkdirat(data.get(), albumName.c_str(), 0755) != 0 && errno != EEXIST)
        return failure("cannot make the album folder ", albumFolder);
    if (isLink(data.get(), albumName)) return "the album folder " + albumFolder.string() + " is a symbolic link";
    UniqueFd albumFd(openat(data.get(), albumName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!albumFd) return failure("cannot open the album folder ", albumFolder);
    if (isLink(albumFd.get(), fileName)) return "the image file " + file.string() + " is a symbolic link";

    const std::string temporary =
        "." + fileName + "." + std::to_string(getpid()) + "-" + std::to_string(std::random_device()());
    std::vector<uint8_t> bytes;
    try {
        bytes = encodePng(image, file);
    } catch (const ImageError& e) {
        return e.what();
    }
    int out = openat(albumFd.get(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (out < 0) return failure("cannot write ", file);
    std::string problem = writeAll(out, bytes, file);
    if (problem.empty() && renameat(albumFd.get(), temporary.c_str(), albumFd.get(), fileName.c_str()) != 0)
        problem = failure("cannot put in place ", file);
    if (!problem.empty()) unlinkat(albumFd.get(), temporary.c_str(), 0);
    return problem;
}

}  // namespace bookar
