/*
 * Opens a path as a stream of frames, picking the reader by what the path is on disk: a folder
 * becomes a list of images in number order, a regular file goes to FFmpeg and a character device
 * to V4L2. The caller then asks for frames until it gets Ended. An image that cannot be read costs
 * one Skipped answer and the stream goes on, whereas a failed video read ends it.
 */
#include "platform/ar/camera_source.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include <opencv2/videoio.hpp>

#include "platform/ar/picture_file.h"

namespace bookar {

namespace fs = std::filesystem;

namespace {

class ImageFolderSource : public CameraSource {
public:
    explicit ImageFolderSource(std::vector<fs::path> files) : files_(std::move(files)) {}
    Read next(cv::Mat& frame, std::string& problem) override {
        if (next_ >= files_.size()) return Read::Ended;
        // Moving on before the read means a broken file is not tried again by the next call. The
        // number told below is the place in the sorted list, from 0, not the number in the name.
        const fs::path& file = files_[next_++];
        std::string why;
        frame = readPicture(file, why);
        if (!frame.empty()) return Read::Frame;
        problem = "frame " + std::to_string(next_ - 1) + " (" + file.string() + ") cannot be read; skipped";
        return Read::Skipped;
    }

private:
    std::vector<fs::path> files_;
    size_t next_ = 0;
};

class VideoSource : public CameraSource {
public:
    explicit VideoSource(cv::VideoCapture capture) : capture_(std::move(capture)) {}
    Read next(cv::Mat& frame, std::string&) override {
        // A failed read and the end of the video look alike here, so both end the stream.
        return capture_.read(frame) && !frame.empty() ? Read::Frame : Read::Ended;
    }

private:
    cv::VideoCapture capture_;
};

// The number a file's name ends with, before its extension; -1 for none.
long long frameNumber(const fs::path& file) {
    const std::string stem = file.stem().string();
    size_t digits = stem.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(stem[digits - 1]))) --digits;
    // For frame_0012 the walk back stops at 6 of 10 characters and leaves 0012, which gives 12. A
    // run of more than 15 digits counts as no number, which keeps stoll within its range.
    if (digits == stem.size() || stem.size() - digits > 15) return -1;
    return std::stoll(stem.substr(digits));
}

bool imageFile(const fs::path& file) {
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const char* known : {".png", ".jpg", ".jpeg", ".bmp", ".ppm", ".pgm", ".tif", ".tiff", ".webp"})
        if (ext == known) return true;
    return false;
}

std::unique_ptr<CameraSource> openFolder(const fs::path& folder, std::string& problem) {
    std::vector<std::pair<long long, fs::path>> numbered;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        if (!entry.is_regular_file(error) || !imageFile(entry.path())) continue;
        if (const long long number = frameNumber(entry.path()); number >= 0) numbered.emplace_back(number, entry.path());
    }
    if (error) {
        problem = "the folder cannot be read (" + error.message() + ")";
        return nullptr;
    }
    if (numbered.empty()) {
        problem = "the folder holds no numbered images";
        return nullptr;
    }
    // Pairs compare by number first, so 2.jpg comes before 10.jpg; equal numbers, as in 1.png and
    // 01.png, fall back to the order of the paths.
    std::sort(numbered.begin(), numbered.end());
    std::vector<fs::path> files;
    for (auto& [number, file] : numbered) files.push_back(std::move(file));
    return std::make_unique<ImageFolderSource>(std::move(files));
}

}  // namespace

std::unique_ptr<CameraSource> openCameraSource(const std::string& source, std::string& problem) {
    std::error_code error;
    const fs::path path(source);
    // Links are followed, so a link to a folder or a device is opened as what it points to.
    const fs::file_status status = fs::status(path, error);
    if (fs::is_directory(status)) return openFolder(path, problem);
    if (!fs::exists(status)) {
        problem = "it does not exist";
        return nullptr;
    }
    // A pipe or a socket would hold the open up until someone writes to it,
    // perhaps for ever.
    const bool device = fs::is_character_file(status);
    if (!device && !fs::is_regular_file(status)) {
        problem = "it is neither a video file, a folder of images nor a camera device";
        return nullptr;
    }
    cv::VideoCapture capture;
    try {
        // Naming the backend keeps OpenCV from trying others. An exception counts as a failed
        // open, which the check below reports.
        capture.open(source, device ? cv::CAP_V4L2 : cv::CAP_FFMPEG);
    } catch (const cv::Exception&) {
    }
    if (!capture.isOpened()) {
        problem = device ? "the device cannot be opened as a V4L2 camera" : "it cannot be opened as a video";
        return nullptr;
    }
    return std::make_unique<VideoSource>(std::move(capture));
}

}  // namespace bookar
