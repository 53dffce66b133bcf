#pragma once
// The platform services on the desktop: what a phone would show is written to
// the device record; what a desktop can do for real (saving a picture) is done.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/browser.h"
#include "platform/services/dialogs.h"
#include "platform/services/gallery.h"

namespace bookar {

class DeviceRecord;
class DialogScreen;
class RuntimePermissions;

class DesktopDialogs : public Dialogs {
public:
    explicit DesktopDialogs(DeviceRecord& record) : record_(record) {}
    // Once set, each alert's line ends with "theme N".
    void setAlertTheme(int theme) override;
    void alert(std::string_view title, std::string_view message, std::string_view button) override;
    void showProgress(std::string_view title, std::string_view message) override;
    void hideProgress() override;
    bool progressShown() const override { return progressShown_; }
    // Where the dialogs are shown over the app; none: only recorded.
    DialogScreen* screen = nullptr;

private:
    DeviceRecord& record_;
    std::optional<int> alertTheme_;
    bool progressShown_ = false;
};

class DesktopBrowser : public Browser {
public:
    explicit DesktopBrowser(DeviceRecord& record) : record_(record) {}
    void showWebView(std::string_view url) override;
    void openUrl(std::string_view url) override;

private:
    DeviceRecord& record_;
};

// The gallery is a folder: an album is a subfolder and an image the PNG file
// NAME.png in it. A failed save is recorded with its reason; a symbolic
// link in place of the album folder or the picture fails the save, and so
// does a save while the storage permission is not allowed.
class DesktopGallery : public Gallery {
public:
    DesktopGallery(DeviceRecord& record, std::filesystem::path galleryFolder)
        : folder(std::move(galleryFolder)), record_(record) {}
    bool save(std::string_view album, const Image& image) override;
    bool saveFile(std::string_view album, std::string_view name, const std::filesystem::path& file) override;
    std::filesystem::path folder;
    // Asked before each save; none: saves are allowed.
    const RuntimePermissions* permissions = nullptr;

private:
    // Why a save into the album under the name is not allowed, or "".
    std::string refusal(std::string_view album, std::string_view name) const;
    // What went wrong, or "".
    std::string saveInAlbum(std::string_view album, const Image& image) const;
    // Records the save, with the problem when there is one; true without.
    bool recordSave(std::string_view album, std::string_view name, const std::string& problem);
    DeviceRecord& record_;
};

}  // namespace bookar
