/*
 * Runs page tracking on a worker thread, one camera frame per request, and hands the results to
 * the AR source on the main thread. `deliver` collects the answer to the previous request,
 * publishes it and makes the next request, so the two threads take turns with the frame, the
 * sightings and the index. `mutex_` guards that handshake, while `newsMutex_` guards what the
 * background indexer leaves behind. `openCameraFeed` decides whether the pages come from a stored
 * index, a foreground build or a background one.
 */
#include "platform/ar/camera_feed.h"

#include <algorithm>

#include <opencv2/imgproc.hpp>

#include "platform/base/log.h"
#include "platform/core/content.h"

namespace bookar {

// The worker starts before the members declared after `worker_` are constructed. It sleeps until
// `deliver` makes a request, so it does not touch them before then.
CameraFeed::CameraFeed(std::unique_ptr<CameraSource> source, std::string sourceName,
                       std::unique_ptr<PageIndex> index, CameraLens lens, Log& log, VisionSettings settings)
    : source_(std::move(source)),
      sourceName_(std::move(sourceName)),
      index_(std::move(index)),
      lens_(lens),
      settings_(settings),
      tracker_(std::make_unique<VisionTracker>(*index_, lens, settings)),
      log_(log),
      worker_([this] { work(); }) {}

CameraFeed::~CameraFeed() {
    // The indexer's callbacks write to this feed's members, so it is let go first.
    indexer_.reset();
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so the worker cannot miss the wake between testing its condition and
        // falling asleep.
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
        {
            // The main thread reads the index only between an answer and
            // the next request, so it is changed here.
            std::lock_guard lock(newsMutex_);
            if (builtIndex_) {
                index_ = std::move(builtIndex_);
                // The tracker is made from the index, so a new index needs a new tracker before
                // the next frame is processed.
                tracker_ = std::make_unique<VisionTracker>(*index_, lens_, settings_);
            }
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
            if (read_ == CameraSource::Read::Frame) sightings_ = tracker_->process(frame_);
        } catch (const std::exception& e) {
            skip(e.what());
        } catch (...) {
            skip("an unknown failure");
        }
        // Raised after the frame is handled, so messages number frames from 0.
        if (read_ != CameraSource::Read::Ended) ++framesTried_;
        {
            std::lock_guard lock(mutex_);
            // Passing through the mutex also makes the results written above visible to the main
            // thread, which reads them without a lock.
            answered_ = true;
        }
        wake_.notify_all();
    }
}

void CameraFeed::indexInBackground(std::vector<LibraryPage> pages, std::filesystem::path file) {
    indexer_ = std::make_unique<LibraryIndexer>(
        std::move(pages), std::move(file),
        [this](LogLevel level, const std::string& text) {
            std::lock_guard lock(newsMutex_);
            news_.push_back({level, text});
        },
        [this](std::unique_ptr<PageIndex> index) {
            std::lock_guard lock(newsMutex_);
            builtIndex_ = std::move(index);
        });
}

// The first call only makes a request; each later one first waits for the answer to the one
// before, so a slow frame in the worker holds up the main thread here.
void CameraFeed::deliver(ARSource& source) {
    {
        std::lock_guard lock(newsMutex_);
        for (const LogLine& line : news_) log_.write(line.level, line.text);
        news_.clear();
    }
    if (inFlight_) {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return answered_; });
        answered_ = false;
        inFlight_ = false;
        // The worker now sleeps until the next request, so publishing needs no lock.
        lock.unlock();
        publish(source);
    }
    // After the end no request is made, and later calls just pass on the indexer's lines.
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
            // With no sightings left, the loop below removes every page still reported.
            sightings_.clear();
            break;
        case CameraSource::Read::Frame: {
            image_.frame = framesRead_++;
            image_.width = frame_.cols;
            image_.height = frame_.rows;
            image_.lens = tracker_->intrinsics();
            image_.rgb.resize(size_t(frame_.cols) * frame_.rows * 3);
            // This matrix wraps the image's own buffer, so the conversion writes straight into it;
            // the buffer must have its full size first.
            cv::Mat rgb(frame_.rows, frame_.cols, CV_8UC3, image_.rgb.data());
            cv::cvtColor(frame_, rgb, cv::COLOR_BGR2RGB);
            break;
        }
    }
    seen_.clear();
    for (const PageSighting& sighting : sightings_) {
        // The sighting's page number belongs to the index that was used for this frame. The worker
        // replaces the index only after the next request, so the two still match.
        const std::string& name = index_->page(sighting.page).name;
        seen_.push_back(name);
        source.report(name, sighting.state, sighting.pose.position, sighting.pose.rotation);
    }
    // If the last frame had pages A and B and this one has B and C, A is removed here.
    for (const std::string& name : reported_)
        if (std::find(seen_.begin(), seen_.end(), name) == seen_.end()) source.remove(name);
    std::swap(reported_, seen_);
}

std::vector<LibraryPage> libraryPages(const ReferenceImageLibrary& library, const ContentIndex& content, Log& log) {
    std::vector<LibraryPage> pages;
    for (const ReferenceImage& page : library.images) {
        if (page.picture.empty()) continue;
        if (const auto file = content.resource(page.picture))
            pages.push_back({page.name, *file, page.physicalWidth});
        else
            log.error("AR: the picture \"" + page.picture + "\" of the page \"" + page.name +
                      "\" cannot be read; the camera does not see that page");
    }
    return pages;
}

std::unique_ptr<CameraFeed> openCameraFeed(const std::string& source, const CameraLens& lens, const ContentIndex& content,
                                           Log& log, size_t foregroundPages) {
    std::string problem;
    std::unique_ptr<CameraSource> camera = openCameraSource(source, problem);
    if (!camera) {
        log.error("camera: the camera source " + source + " cannot be opened: " + problem + "; no pages are seen");
        return nullptr;
    }
    ReferenceImageLibrary library;
    const auto file = content.resource("AR/ReferenceImageLibrary");
    if (file) {
        try {
            library = ReferenceImageLibrary::load(*file);
        } catch (const ReferenceImageLibraryError& e) {
            // The library stays empty after a failed load, so the feed still opens and shows the
            // camera's image, without pages.
            log.error(std::string("AR: ") + e.what());
        }
    } else {
        log.error("AR: there is no reference image library AR/ReferenceImageLibrary; the camera sees no page");
    }
    std::vector<LibraryPage> pages = libraryPages(library, content, log);
    std::unique_ptr<PageIndex> index;
    const std::filesystem::path indexFile = file ? indexFileOf(*file) : std::filesystem::path();
    if (pages.empty())
        index = std::make_unique<PageIndex>();
    else
        index = openPageIndex(indexFile, libraryFingerprint(pages), problem);
    // Reached without an index when the stored one could not be used. By default 50 pages are
    // still indexed here, while 51 go to the background.
    if (!index && pages.size() <= foregroundPages) {
        // A few pages are indexed before the first frame.
        const std::atomic<bool> never{false};
        index = indexLibraryPages(pages, indexFile, [&](LogLevel level, const std::string& text) { log.write(level, text); },
                                  never);
        // A build that gives nothing falls back to an empty index, so the camera still runs.
        if (!index) index = std::make_unique<PageIndex>();
    }
    if (index) return std::make_unique<CameraFeed>(std::move(camera), source, std::move(index), lens, log);
    log.info("AR: " + problem + "; the " + std::to_string(pages.size()) +
             " pages of the reference image library are indexed in the background, and seen once that is done");
    // Starts on an empty index, which the worker replaces before the first frame it handles after
    // the build is done.
    auto feed = std::make_unique<CameraFeed>(std::move(camera), source, std::make_unique<PageIndex>(), lens, log);
    feed->indexInBackground(std::move(pages), indexFile);
    return feed;
}

}  // namespace bookar
