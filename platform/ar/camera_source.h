#pragma once
// Where camera frames come from: a video file (through OpenCV's video I/O on
// FFmpeg), a folder of numbered images (frame_0001.png, 2.jpg, ...: in the
// order of the number in their names), or a V4L2 device such as /dev/video0.
#include <memory>
#include <string>

#include <opencv2/core.hpp>

namespace bookar {

class CameraSource {
public:
    enum class Read { Frame, Skipped, Ended };
    virtual ~CameraSource() = default;
    // The next frame (BGR). Skipped: this one could not be read, `problem`
    // says why, and the next one may; Ended: there are no more.
    virtual Read next(cv::Mat& frame, std::string& problem) = 0;
};

// Null with `problem` set when the source cannot be opened.
std::unique_ptr<CameraSource> openCameraSource(const std::string& source, std::string& problem);

}  // namespace bookar
