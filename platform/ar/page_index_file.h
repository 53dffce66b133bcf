#pragma once
// A page index kept as a file beside its reference image library, so that a
// library is indexed once and opened in an instant after that: the features
// and corners of every page, the vocabulary grown from them, and each page's
// grey picture as PNG. The file is mapped, not read: only the pictures of
// the pages the tracker aligns are ever decoded.
//
// The file names what it was made from (each page's name, printed width and
// picture file, with its size and time), so that a library changed since is
// indexed anew; a damaged or foreign file is indexed anew too.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "platform/ar/page_index.h"

namespace bookar {

class PageIndexFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A page as the library gives it: its name, picture file and printed width.
struct LibraryPage {
    std::string name;
    std::filesystem::path picture;
    float physicalWidth = 0;
};

// What an index file of these pages must have been made from.
uint64_t libraryFingerprint(const std::vector<LibraryPage>& pages);

// The index file of the library in `library` (its name and ".index").
std::filesystem::path indexFileOf(const std::filesystem::path& library);

// Writes an index file page by page, keeping only each page's features in
// memory, never its pictures; the file appears, whole, at finish().
class PageIndexWriter {
public:
    // Throws PageIndexFileError when the file cannot be written.
    PageIndexWriter(std::filesystem::path file, uint64_t fingerprint);
    ~PageIndexWriter();
    void add(const std::string& name, const cv::Mat& picture, float physicalWidth);
    void finish();

private:
    void fail(const std::string& what);
    std::filesystem::path file_, part_;
    std::ofstream out_;
    std::vector<cv::Mat> descriptors_;
    uint64_t pages_ = 0;
    bool finished_ = false;
};

// The index in `file`, mapped; null with `problem` set when there is none,
// it is damaged, or it was made from other pages than `fingerprint` names.
std::unique_ptr<PageIndex> openPageIndex(const std::filesystem::path& file, uint64_t fingerprint, std::string& problem);

}  // namespace bookar
