#pragma once
// Indexes a reference image library into its index file on a thread of its
// own while the app runs, telling its progress, and hands over the index,
// opened from the file, when it is done. Where the file cannot be written
// the pages are indexed in memory instead (and indexed again next time).
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/ar/page_index.h"
#include "platform/ar/page_index_file.h"
#include "platform/base/log.h"

namespace bookar {

// Indexes the pages into `file` (or in memory), telling each step on the
// calling thread: an unreadable picture is an error and its page is left
// out; every tenth of the way is an info line.
using IndexerNews = std::function<void(LogLevel, const std::string&)>;
std::unique_ptr<PageIndex> indexLibraryPages(const std::vector<LibraryPage>& pages, const std::filesystem::path& file,
                                             const IndexerNews& news, const std::atomic<bool>& stop);

class LibraryIndexer {
public:
    // `news` and `done` are called on the indexer's thread.
    LibraryIndexer(std::vector<LibraryPage> pages, std::filesystem::path file, IndexerNews news,
                   std::function<void(std::unique_ptr<PageIndex>)> done);
    ~LibraryIndexer();  // stops it, at the next page, if it is not done

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace bookar
