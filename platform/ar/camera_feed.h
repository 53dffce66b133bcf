#pragma once
// The camera as the AR framework's eyes: a worker thread reads each frame
// from the camera source and runs the vision tracker on it, while the main
// thread goes on with its frame. In the tracking phase of the next frame the
// main thread takes the result, reports the pages found and removes those
// no longer seen (so the manager's events stay on the main thread, one
// camera frame behind the camera, as on a phone), logs any problem, and asks
// for the next frame.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/ar/ar_source.h"
#include "platform/ar/camera_lens.h"
#include "platform/ar/camera_source.h"
#include "platform/ar/page_index.h"
#include "platform/ar/reference_image_library.h"
#include "platform/ar/vision_tracker.h"

namespace bookar {

class ContentIndex;
class Log;

class CameraFeed : public ARFeed {
public:
    CameraFeed(std::unique_ptr<CameraSource> source, std::string sourceName, std::unique_ptr<PageIndex> index,
               CameraLens lens, Log& log, VisionSettings settings = {});
    ~CameraFeed() override;

    void deliver(ARSource& source) override;
    const CameraImage& image() const override { return image_; }

private:
    void work();
    void publish(ARSource& source);

    std::unique_ptr<CameraSource> source_;
    std::string sourceName_;
    std::unique_ptr<PageIndex> index_;
    VisionTracker tracker_;
    Log& log_;
    CameraImage image_;
    std::vector<bool> reported_;  // per page of the index
    int64_t framesRead_ = 0;
    bool inFlight_ = false, ended_ = false;

    // Written by the worker between a request and its answer, read by the
    // main thread only after the answer.
    cv::Mat frame_;
    CameraSource::Read read_ = CameraSource::Read::Frame;
    std::string problem_;
    std::vector<PageSighting> sightings_;
    std::vector<bool> seen_;
    int64_t framesTried_ = 0;  // the worker's own count, for its messages

    std::mutex mutex_;
    std::condition_variable wake_;
    bool requested_ = false, answered_ = false, stopping_ = false;
    std::thread worker_;
};

// The library's pages that have a picture, indexed; a picture that cannot be
// read is one error line, and its page is left out.
std::unique_ptr<PageIndex> indexLibrary(const ReferenceImageLibrary& library, const ContentIndex& content, Log& log);

// The feed of a camera source with the pages of the content's
// "AR/ReferenceImageLibrary"; null, after an error line saying why, when the
// source cannot be opened.
std::unique_ptr<CameraFeed> openCameraFeed(const std::string& source, const CameraLens& lens,
                                           const ContentIndex& content, Log& log);

}  // namespace bookar
