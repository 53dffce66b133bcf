#pragma once
// The camera as the AR framework's eyes: a worker thread reads each frame
// from the camera source and runs the vision tracker on it, while the main
// thread goes on with its frame. In the tracking phase of the next frame the
// main thread takes the result, reports the pages found and removes those
// no longer seen (so the manager's events stay on the main thread, one
// camera frame behind the camera, as on a phone), logs any problem, and asks
// for the next frame.
//
// The pages come from the library's index file when it is up to date. A
// small library without one is indexed before the first frame, a large one
// in the background while the app runs, telling its progress; the camera
// sees its pages once it is done, and the file is kept for the next start.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/ar/ar_source.h"
#include "platform/ar/camera_lens.h"
#include "platform/ar/camera_source.h"
#include "platform/ar/library_indexer.h"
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

    // Indexes the library in the background; its pages are seen once it is done.
    void indexInBackground(std::vector<LibraryPage> pages, std::filesystem::path file);

private:
    void work();
    void publish(ARSource& source);

    std::unique_ptr<CameraSource> source_;
    std::string sourceName_;
    std::unique_ptr<PageIndex> index_;
    CameraLens lens_;
    VisionSettings settings_;
    std::unique_ptr<VisionTracker> tracker_;
    Log& log_;
    CameraImage image_;
    std::vector<std::string> reported_;  // the pages reported in the last frame
    int64_t framesRead_ = 0;
    bool inFlight_ = false, ended_ = false;

    // Written by the worker between a request and its answer, read by the
    // main thread only after the answer.
    cv::Mat frame_;
    CameraSource::Read read_ = CameraSource::Read::Frame;
    std::string problem_;
    std::vector<PageSighting> sightings_;
    std::vector<std::string> seen_;
    int64_t framesTried_ = 0;  // the worker's own count, for its messages

    std::mutex mutex_;
    std::condition_variable wake_;
    bool requested_ = false, answered_ = false, stopping_ = false;
    std::thread worker_;

    // From the indexer: its lines, told on the main thread, and the index,
    // taken by the worker before its next frame.
    std::mutex newsMutex_;
    std::vector<LogLine> news_;
    std::unique_ptr<PageIndex> builtIndex_;
    std::unique_ptr<LibraryIndexer> indexer_;
};

// The library's pages that have a picture, with the files of their
// pictures; a picture that is not among the content is one error line, and
// its page is left out.
std::vector<LibraryPage> libraryPages(const ReferenceImageLibrary& library, const ContentIndex& content, Log& log);

// The feed of a camera source with the pages of the content's
// "AR/ReferenceImageLibrary"; null, after an error line saying why, when the
// source cannot be opened. A library of more than `foregroundPages` pages
// without an up-to-date index file is indexed in the background.
std::unique_ptr<CameraFeed> openCameraFeed(const std::string& source, const CameraLens& lens, const ContentIndex& content,
                                           Log& log, size_t foregroundPages = 50);

}  // namespace bookar
