#include "platform/ar/camera_feed.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "platform/core/content.h"
#include "platform/core/log.h"

namespace bookar {

CameraFeed::CameraFeed(std::unique_ptr<CameraSource> source, std::string sourceName,
                       std::unique_ptr<PageIndex> index, CameraLens lens, Log& log, VisionSettings settings)
    : source_(std::move(source)),
      sourceName_(std::move(sourceName)),
      index_(std::move(index)),
      tracker_(*index_, lens, settings),
      log_(log),
      reported_(index_->size(), false),
      seen_(index_->size(), false),
      worker_([this] { work(); }) {}

CameraFeed::~CameraFeed() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void CameraFeed::work() {
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return requested_ || stopping_; });
            if (stopping_) return;
            requested_ = false;
        }
        problem_.clear();
        // Whatever goes wrong with one frame, reading it or finding pages in
        // it, costs that frame only: it is skipped and told.
        auto skip = [this](const std::string& why) {
            read_ = CameraSource::Read::Skipped;
            problem_ = "frame " + std::to_string(framesTried_) + " could not be processed (" + why + "); skipped";
        };
        try {
            read_ = source_->next(frame_, problem_);
            if (read_ == CameraSource::Read::Frame) sightings_ = tracker_.process(frame_);
        } catch (const std::exception& e) {
            skip(e.what());
        } catch (...) {
            skip("an unknown failure");
        }
        if (read_ != CameraSource::Read::Ended) ++framesTried_;
        {
            std::lock_guard lock(mutex_);
            answered_ = true;
        }
        wake_.notify_all();
    }
}

void CameraFeed::deliver(ARSource& source) {
    if (inFlight_) {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return answered_; });
        answered_ = false;
        inFlight_ = false;
        lock.unlock();
        publish(source);
    }
    if (ended_) return;
    {
        std::lock_guard lock(mutex_);
        requested_ = true;
        inFlight_ = true;
    }
    wake_.notify_all();
}

void CameraFeed::publish(ARSource& source) {
    switch (read_) {
        case CameraSource::Read::Skipped:
            // The pages keep their last report for the frame that is missing.
            ++framesRead_;
            log_.error("camera: " + problem_);
            return;
        case CameraSource::Read::Ended:
            ended_ = true;
            log_.error("camera: the camera source " + sourceName_ + " ended after " + std::to_string(framesRead_) +
                       " frames; no pages are seen from now on");
            sightings_.clear();
            break;
        case CameraSource::Read::Frame: {
            image_.frame = framesRead_++;
            image_.width = frame_.cols;
            image_.height = frame_.rows;
            image_.rgb.resize(size_t(frame_.cols) * frame_.rows * 3);
            cv::Mat rgb(frame_.rows, frame_.cols, CV_8UC3, image_.rgb.data());
            cv::cvtColor(frame_, rgb, cv::COLOR_BGR2RGB);
            break;
        }
    }
    std::fill(seen_.begin(), seen_.end(), false);
    for (const PageSighting& sighting : sightings_) {
        seen_[sighting.page] = reported_[sighting.page] = true;
        source.report(index_->page(sighting.page).name, sighting.state, sighting.pose.position, sighting.pose.rotation);
    }
    for (size_t page = 0; page < reported_.size(); ++page) {
        if (!reported_[page] || seen_[page]) continue;
        reported_[page] = false;
        source.remove(index_->page(page).name);
    }
}

std::unique_ptr<PageIndex> indexLibrary(const ReferenceImageLibrary& library, const ContentIndex& content, Log& log) {
    auto index = std::make_unique<PageIndex>();
    for (const ReferenceImage& page : library.images) {
        if (page.picture.empty()) continue;
        cv::Mat picture;
        if (const auto file = content.resource(page.picture)) {
            try {
                picture = cv::imread(file->string(), cv::IMREAD_COLOR);
            } catch (const cv::Exception&) {
            }
        }
        if (picture.empty()) {
            log.error("AR: the picture \"" + page.picture + "\" of the page \"" + page.name +
                      "\" cannot be read; the camera does not see that page");
            continue;
        }
        index->add(page.name, picture, page.physicalWidth);
    }
    index->build();
    return index;
}

std::unique_ptr<CameraFeed> openCameraFeed(const std::string& source, const CameraLens& lens,
                                           const ContentIndex& content, Log& log) {
    std::string problem;
    std::unique_ptr<CameraSource> camera = openCameraSource(source, problem);
    if (!camera) {
        log.error("camera: the camera source " + source + " cannot be opened: " + problem + "; no pages are seen");
        return nullptr;
    }
    ReferenceImageLibrary library;
    if (const auto file = content.resource("AR/ReferenceImageLibrary")) {
        try {
            library = ReferenceImageLibrary::load(*file);
        } catch (const ReferenceImageLibraryError& e) {
            log.error(std::string("AR: ") + e.what());
        }
    } else {
        log.error("AR: there is no reference image library AR/ReferenceImageLibrary; the camera sees no page");
    }
    return std::make_unique<CameraFeed>(std::move(camera), source, indexLibrary(library, content, log), lens, log);
}

}  // namespace bookar
