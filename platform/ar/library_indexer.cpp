/*
 * Reads the pages' pictures one after another and feeds each either to a file writer or to an
 * index in memory, whichever was set up at the start. The file way ends by opening the finished
 * file again, the memory way by building the search lists. A null result means it was stopped or
 * the file failed midway. The class runs this on a thread and passes on only an index that was
 * made.
 */
#include "platform/ar/library_indexer.h"

#include <chrono>
#include <cstdio>

#include "platform/ar/picture_file.h"

namespace bookar {

namespace fs = std::filesystem;

std::unique_ptr<PageIndex> indexLibraryPages(const std::vector<LibraryPage>& pages, const fs::path& file,
                                             const IndexerNews& news, const std::atomic<bool>& stop) {
    const auto start = std::chrono::steady_clock::now();
    // Only a failure to start the file falls back to memory. A failure in a later add or finish
    // gives the indexing up, since the pages already written are not held here.
    std::unique_ptr<PageIndexWriter> writer;
    try {
        writer = std::make_unique<PageIndexWriter>(file, libraryFingerprint(pages));
    } catch (const PageIndexFileError& e) {
        news(LogLevel::Error, std::string("AR: ") + e.what() + "; the pages are indexed in memory only");
    }
    auto inMemory = writer ? nullptr : std::make_unique<PageIndex>();
    // 250 pages report every 25th, fewer than 20 report each one; the last page is left to the
    // closing line.
    const size_t step = std::max<size_t>(1, pages.size() / 10);
    for (size_t i = 0; i < pages.size(); ++i) {
        // Looked at once per page, so a page under way, and the finishing steps after the loop,
        // run to their end.
        if (stop) return nullptr;
        const LibraryPage& page = pages[i];
        std::string why;
        const cv::Mat picture = readPicture(page.picture, why);
        if (picture.empty()) {
            news(LogLevel::Error, "AR: the picture " + page.picture.string() + " of the page \"" + page.name +
                                      "\" cannot be read (" + why + "); the camera does not see that page");
        } else if (writer) {
            try {
                writer->add(page.name, picture, page.physicalWidth);
            } catch (const PageIndexFileError& e) {
                news(LogLevel::Error, std::string("AR: ") + e.what());
                return nullptr;
            }
        } else {
            inMemory->add(page.name, picture, page.physicalWidth);
        }
        if ((i + 1) % step == 0 && i + 1 < pages.size())
            news(LogLevel::Info, "AR: indexing the reference image library: " + std::to_string(i + 1) + " of " +
                                     std::to_string(pages.size()) + " pages");
    }
    std::unique_ptr<PageIndex> index;
    std::string where = "in memory";
    if (writer) {
        std::string problem;
        try {
            writer->finish();
            // The fingerprint is the one the writer was given, computed from the same pages.
            index = openPageIndex(file, libraryFingerprint(pages), problem);
        } catch (const PageIndexFileError& e) {
            problem = e.what();
        }
        if (!index) {
            news(LogLevel::Error, "AR: " + problem);
            return nullptr;
        }
        where = "kept in " + file.string();
    } else {
        // Adding only collects pages; ranking finds none of them until this has run.
        inMemory->build();
        index = std::move(inMemory);
    }
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f",
                  std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    news(LogLevel::Info, "AR: the reference image library is indexed: " + std::to_string(index->size()) + " pages in " +
                             seconds + " s, " + where);
    return index;
}

// The thread starts inside the initialiser and reads stop_ at once, so stop_ must stay declared
// before thread_. `done` is not called when the result is null.
LibraryIndexer::LibraryIndexer(std::vector<LibraryPage> pages, fs::path file, IndexerNews news,
                               std::function<void(std::unique_ptr<PageIndex>)> done)
    : thread_([this, pages = std::move(pages), file = std::move(file), news = std::move(news), done = std::move(done)] {
          if (auto index = indexLibraryPages(pages, file, news, stop_)) done(std::move(index));
      }) {}

// The flag must be set before the join, or the join would wait for the whole library. After it no
// callback can run. Do not destroy the indexer from within `news` or `done`: a thread cannot join
// itself.
LibraryIndexer::~LibraryIndexer() {
    stop_ = true;
    thread_.join();
}

}  // namespace bookar
