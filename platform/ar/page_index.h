#pragma once
// The reference pages as the vision tracker knows them, indexed once: each
// picture's features (ORB keypoints and descriptors), the corners it follows
// from frame to frame, and an inverted file from the words of a feature
// vocabulary to the pages that hold them, so that the pages worth matching a
// frame against are found among the whole library at once, at a cost that
// hardly grows with it.
//
// An index is built in memory from pictures, or opened from an index file
// (see page_index_file.h), whose pictures stay in the file, mapped, and are
// decoded only for the few pages the tracker aligns, so that a library of
// thousands of pages takes little memory.
#include <array>
#include <list>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/features2d.hpp>

#include "platform/ar/feature_vocabulary.h"

namespace bookar {

struct IndexedPage {
    std::string name;
    float physicalWidth = 0;  // metres
    cv::Size size;            // of the picture as indexed
    // The picture at the indexed size, grey, then halved again and again;
    // for a page of an index file, empty: PageIndex::levels decodes them.
    std::vector<cv::Mat> levels;
    std::span<const uchar> picture;  // the grey picture as PNG, in an index file
    std::vector<cv::Point2f> keypoints;
    cv::Mat descriptors;
    // Corners good for optical flow, per level (found at that level, given in
    // the indexed picture's pixels), and the cell of the page each lies in.
    struct TrackPoints {
        std::vector<cv::Point2f> points;
        std::vector<int> cells;
    };
    std::vector<TrackPoints> trackPoints;
    // The descriptors by vocabulary family: those of family f are
    // byFamily[familyStart[f]] up to byFamily[familyStart[f + 1]].
    std::vector<int> familyStart, byFamily;

    // The page's outline: pixel centres sit at whole numbers.
    std::array<cv::Point2f, 4> corners() const;
};

// A picture's features, found as the index finds them.
IndexedPage indexPage(const std::string& name, const cv::Mat& picture, float physicalWidth);

class PageIndex {
public:
    static constexpr int width = 480;  // pictures are indexed at this width
    static constexpr int cellsAcross = 6, cellsDown = 6, levelCount = 4;

    PageIndex() = default;
    // Pages indexed before, with the vocabulary grown from them; `keep`
    // holds what their pictures point into.
    PageIndex(std::vector<IndexedPage> pages, FeatureVocabulary vocabulary, std::shared_ptr<const void> keep);
    PageIndex(PageIndex&& other) noexcept;
    PageIndex& operator=(PageIndex&&) = delete;

    // Pictures of any size and channel count; no page is added after build().
    void add(const std::string& name, const cv::Mat& picture, float physicalWidth);
    void build();

    size_t size() const { return pages_.size(); }
    const IndexedPage& page(size_t i) const { return pages_[i]; }
    const std::vector<IndexedPage>& pages() const { return pages_; }
    const FeatureVocabulary& vocabulary() const { return vocabulary_; }
    // The page's picture and its halves; decoded from the index file for a
    // page that comes from one (the last few so decoded are kept).
    const std::vector<cv::Mat>& levels(size_t i) const;
    // The words of a frame's descriptors.
    void words(const cv::Mat& descriptors, std::vector<int>& words) const;
    // The pages sharing the most words with them, best first, at most
    // `count`; `scores` is scratch, one per page.
    void rank(const std::vector<int>& words, size_t count, std::vector<float>& scores, std::vector<int>& pages) const;
    // For each frame descriptor, its nearest among the descriptors of the
    // given pages that share its family, when the next nearest is clearly
    // farther: queryIdx, imgIdx (the position in `pages`), trainIdx.
    void match(const cv::Mat& descriptors, const std::vector<int>& words, const std::vector<int>& pages,
               std::vector<cv::DMatch>& matches) const;

private:
    void invert();

    std::vector<IndexedPage> pages_;
    FeatureVocabulary vocabulary_;
    std::shared_ptr<const void> keep_;
    std::vector<std::vector<int>> pagesOfWord_;  // the pages holding each word
    std::vector<float> weightOfWord_;            // rarer words tell more
    // Decoded pictures of an index file's pages, the last used first.
    mutable std::mutex decodedLock_;
    mutable std::list<std::pair<size_t, std::vector<cv::Mat>>> decoded_;
};

// The grey picture and its halves, from the grey picture at the indexed size.
std::vector<cv::Mat> pictureLevels(cv::Mat gray);

// The ORB settings shared by indexing and detection.
cv::Ptr<cv::ORB> makeFeatureDetector(int features);

}  // namespace bookar
