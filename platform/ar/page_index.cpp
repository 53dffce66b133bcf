/*
 * Turns page pictures into searchable pages and finds the pages a camera frame may show. Each
 * picture yields descriptors, a pyramid of grey levels and points to track; the descriptors of all
 * pages then grow the vocabulary, from which the lists of pages per word are made. A search goes
 * from descriptors to words, from words to a short ranking of pages, and from those pages to
 * single matches. Pages added later are not found until the index is built again. Pages without a
 * pyramid in memory have it decoded from their stored picture on demand, behind a lock.
 */
#include "platform/ar/page_index.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <numeric>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "platform/ar/exposure.h"
#include "platform/ar/popcount_clones.h"

namespace bookar {

// Eight levels in steps of 1.2 span 1.2 to the 7th, about 3.6. The FAST threshold of 12 lies below
// OpenCV's default of 20, so fainter corners are let in as well. The 2 makes each descriptor bit
// one comparison, which is what counting differing bits relies on.
cv::Ptr<cv::ORB> makeFeatureDetector(int features) {
    return cv::ORB::create(features, 1.2f, 8, 15, 0, 2, cv::ORB::HARRIS_SCORE, 31, 12);
}

namespace {

// The strongest corners of each part of the image, then the strongest of the
// rest, so that the page can be found by any part of it and not only by its
// sharpest (often its text). Points are given in the indexed picture's pixels,
// `scale` times the image's.
void spreadFeatures(const cv::Mat& image, size_t wanted, int scale, std::vector<cv::Point2f>& points, cv::Mat& descriptors) {
    // Six times as many candidates as wanted are asked for, so that the weaker parts of the
    // picture have some to offer.
    const cv::Ptr<cv::ORB> detector = makeFeatureDetector(int(wanted) * 6);
    std::vector<cv::KeyPoint> candidates, keypoints;
    detector->detect(image, candidates);
    // A stable sort keeps corners of equal strength in the detector's order, so the choice below
    // can be repeated.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const cv::KeyPoint& a, const cv::KeyPoint& b) { return a.response > b.response; });
    constexpr int grid = 8;
    // 640 wanted gives 10 per cell, 320 gives 5, and 160 gives 2, where the cells supply at most
    // 128 and the second pass looks for the rest.
    const size_t perCell = wanted / (grid * grid);
    std::vector<size_t> taken(grid * grid, 0);
    std::vector<bool> used(candidates.size(), false);
    for (size_t i = 0; i < candidates.size() && keypoints.size() < wanted; ++i) {
        const cv::Point2f p = candidates[i].pt;
        const int cell = std::min(grid - 1, int(p.y * grid / image.rows)) * grid + std::min(grid - 1, int(p.x * grid / image.cols));
        if (taken[cell] >= perCell) continue;
        ++taken[cell];
        used[i] = true;
        keypoints.push_back(candidates[i]);
    }
    for (size_t i = 0; i < candidates.size() && keypoints.size() < wanted; ++i)
        if (!used[i]) keypoints.push_back(candidates[i]);
    // This may drop or reorder keypoints, so the points are taken from the list only afterwards;
    // otherwise point r would not belong to descriptor row r.
    detector->compute(image, keypoints, descriptors);
    // The half pixels keep centres on whole numbers: at scale 2, pixel 10 covers pixels 20 and 21
    // and lands on 20.5.
    for (const cv::KeyPoint& k : keypoints)
        points.emplace_back((k.pt.x + 0.5f) * float(scale) - 0.5f, (k.pt.y + 0.5f) * float(scale) - 0.5f);
}


// Whether a page's stored PNG claims the size the index gives it, read from
// its header before decoding, so a damaged index file cannot make the decoder
// allocate more than one page.
bool claimsSize(std::span<const uchar> png, cv::Size size) {
    // A PNG starts with 8 bytes of signature, then 4 of chunk length and 4 of chunk type, so the
    // width stands at byte 16 and the height at byte 20, both big-endian.
    if (png.size() < 24) return false;
    const auto bigEndian = [&](size_t at) {
        return uint32_t(png[at]) << 24 | uint32_t(png[at + 1]) << 16 | uint32_t(png[at + 2]) << 8 | png[at + 3];
    };
    return bigEndian(16) == uint32_t(size.width) && bigEndian(20) == uint32_t(size.height);
}

}  // namespace

// The outer edges of the page, half a pixel beyond the centres of the border pixels: a width of
// 640 runs from -0.5 to 639.5. The order is top left, top right, bottom right, bottom left.
std::array<cv::Point2f, 4> IndexedPage::corners() const {
    const float w = float(size.width) - 0.5f, h = float(size.height) - 0.5f;
    return {cv::Point2f(-0.5f, -0.5f), cv::Point2f(w, -0.5f), cv::Point2f(w, h), cv::Point2f(-0.5f, h)};
}

// The first level shares its pixels with the picture passed in. Each further one is half the size
// rounded up, so 75 rows become 38 and a single row stays one.
std::vector<cv::Mat> pictureLevels(cv::Mat gray) {
    std::vector<cv::Mat> levels{std::move(gray)};
    while (levels.size() < size_t(PageIndex::levelCount)) {
        cv::Mat half;
        cv::pyrDown(levels.back(), half);
        levels.push_back(half);
    }
    return levels;
}

// The picture must not be empty, as its width is a divisor here, and must have 8 bits per channel,
// which the exposure step asserts.
IndexedPage indexPage(const std::string& name, const cv::Mat& picture, float physicalWidth) {
    constexpr int width = PageIndex::width, cellsAcross = PageIndex::cellsAcross, cellsDown = PageIndex::cellsDown;
    IndexedPage page;
    page.name = name;
    page.physicalWidth = physicalWidth;
    cv::Mat gray, sized;
    if (picture.channels() == 1)
        gray = picture;
    else
        cv::cvtColor(picture, gray, picture.channels() == 4 ? cv::COLOR_BGRA2GRAY : cv::COLOR_BGR2GRAY);
    // Keeps the picture's proportions; the lower limit of 1 is for a very flat picture, whose
    // height would round to 0 and be refused by the resize.
    const int height = std::max(1, int(std::lround(double(gray.rows) * width / gray.cols)));
    // Writes to an image of its own, so the exposure step, which works in place, leaves the
    // caller's picture alone even where `gray` shares its pixels.
    cv::resize(gray, sized, cv::Size(width, height), 0, 0, cv::INTER_AREA);
    std::vector<int> histogram;
    cv::Mat table;
    normaliseExposure(sized, histogram, table);
    page.size = sized.size();
    page.levels = pictureLevels(sized);

    // Features at the indexed size, at half of it and at a quarter, so that
    // a page is found far away too, down to a tenth of a VGA frame's width
    // (ORB's own pyramid spans a factor of 3.6).
    spreadFeatures(page.levels[0], 640, 1, page.keypoints, page.descriptors);
    // Asks for 320 features at half size and 160 at a quarter. Points and descriptor rows are
    // appended in the same order, so a row number is also the number of its point.
    for (int level = 1; level <= 2; ++level) {
        cv::Mat coarse;
        spreadFeatures(page.levels[size_t(level)], size_t(640 >> level), 1 << level, page.keypoints, coarse);
        if (!coarse.empty()) cv::vconcat(page.descriptors, coarse, page.descriptors);
    }

    for (size_t level = 0; level < page.levels.size(); ++level) {
        IndexedPage::TrackPoints& set = page.trackPoints.emplace_back();
        std::vector<cv::Point2f> found;
        // The least distance shrinks with the level, 12, 6, 3 and so on, which is 12 pixels of the
        // indexed picture each time.
        cv::goodFeaturesToTrack(page.levels[level], found, 160, 0.01, 12.0 / double(1 << level), cv::noArray(), 5);
        const float scale = float(1 << level);
        for (const cv::Point2f& f : found) {
            const cv::Point2f p((f.x + 0.5f) * scale - 0.5f, (f.y + 0.5f) * scale - 0.5f);
            const int cx = std::clamp(int(p.x * cellsAcross / page.size.width), 0, cellsAcross - 1);
            const int cy = std::clamp(int(p.y * cellsDown / page.size.height), 0, cellsDown - 1);
            set.points.push_back(p);
            // Cells are numbered row by row, from the top left.
            set.cells.push_back(cy * cellsAcross + cx);
        }
    }
    return page;
}

// `keep` is only held, so that what it owns lives as long as the index. The word lists are made
// afresh from the pages and the vocabulary, which must therefore be in place first.
PageIndex::PageIndex(std::vector<IndexedPage> pages, FeatureVocabulary vocabulary, std::shared_ptr<const void> keep)
    : pages_(std::move(pages)), vocabulary_(std::move(vocabulary)), keep_(std::move(keep)) {
    invert();
}

// Written by hand because a mutex cannot be moved. The decoded pyramids stay behind and are
// decoded again when asked for. The other index's lock is not taken, so no other thread may be
// using it.
PageIndex::PageIndex(PageIndex&& other) noexcept
    : pages_(std::move(other.pages_)),
      vocabulary_(std::move(other.vocabulary_)),
      keep_(std::move(other.keep_)),
      pagesOfWord_(std::move(other.pagesOfWord_)),
      weightOfWord_(std::move(other.weightOfWord_)) {}

void PageIndex::add(const std::string& name, const cv::Mat& picture, float physicalWidth) {
    pages_.push_back(indexPage(name, picture, physicalWidth));
}

// A new vocabulary changes what each word number means, so the lists must be made again right
// after it. Without descriptors the tree still gets all its centres, all zero.
void PageIndex::build() {
    std::vector<cv::Mat> all;
    for (const IndexedPage& page : pages_)
        if (!page.descriptors.empty()) all.push_back(page.descriptors);
    cv::Mat descriptors;
    if (!all.empty()) cv::vconcat(all, descriptors);
    vocabulary_.grow(descriptors);
    invert();
}

// For a page decoded here the reference holds until 32 other decoded pages have been asked for
// since; the lock does not cover its use after the return.
const std::vector<cv::Mat>& PageIndex::levels(size_t i) const {
    const IndexedPage& page = pages_[i];
    if (!page.levels.empty()) return page.levels;
    constexpr size_t kept = 32;  // more than are ever aligned in one frame
    std::lock_guard lock(decodedLock_);
    for (auto at = decoded_.begin(); at != decoded_.end(); ++at)
        if (at->first == i) {
            // Moves the entry to the front without copying it, so references handed out earlier
            // stay valid and the end of the list is the page unused for longest.
            decoded_.splice(decoded_.begin(), decoded_, at);
            return decoded_.front().second;
        }
    cv::Mat gray;
    // The header wraps the stored bytes without copying them; the cast is needed only for its
    // constructor, as decoding just reads.
    if (claimsSize(page.picture, page.size))
        gray = cv::imdecode(cv::Mat(1, int(page.picture.size()), CV_8U, const_cast<uchar*>(page.picture.data())),
                            cv::IMREAD_GRAYSCALE);
    // Also catches a refused header and a failed decode, both of which leave `gray` empty.
    if (gray.size() != page.size) gray = cv::Mat(page.size, CV_8U, cv::Scalar(128));  // damaged: aligns nowhere
    decoded_.emplace_front(i, pictureLevels(gray));
    if (decoded_.size() > kept) decoded_.pop_back();
    return decoded_.front().second;
}

void PageIndex::invert() {
    pagesOfWord_.assign(FeatureVocabulary::words, {});
    for (size_t p = 0; p < pages_.size(); ++p) {
        IndexedPage& page = pages_[p];
        std::vector<int> family(size_t(page.descriptors.rows));
        for (int r = 0; r < page.descriptors.rows; ++r) {
            const int word = vocabulary_.word(page.descriptors.ptr<uint8_t>(r));
            pagesOfWord_[size_t(word)].push_back(int(p));
            family[size_t(r)] = FeatureVocabulary::family(word);
        }
        // Row numbers grouped by family, with each family's start. Rows of families 2, 0, 2 give
        // byFamily 1, 0, 2 and starts 0, 1, 1, 3: family 2 owns places 1 up to 3, that is rows 0
        // and 2.
        page.byFamily.resize(family.size());
        std::iota(page.byFamily.begin(), page.byFamily.end(), 0);
        std::stable_sort(page.byFamily.begin(), page.byFamily.end(), [&](int a, int b) { return family[size_t(a)] < family[size_t(b)]; });
        page.familyStart.assign(FeatureVocabulary::families + 1, 0);
        for (int f : family) ++page.familyStart[size_t(f) + 1];
        std::partial_sum(page.familyStart.begin(), page.familyStart.end(), page.familyStart.begin());
    }
    weightOfWord_.assign(FeatureVocabulary::words, 0);
    for (size_t w = 0; w < pagesOfWord_.size(); ++w) {
        std::vector<int>& holders = pagesOfWord_[w];  // in page order, so each page's run is together
        // A page was entered once per descriptor with the word; keeping one entry stops repeated
        // texture from raising its score.
        holders.erase(std::unique(holders.begin(), holders.end()), holders.end());
        // Rare words count for more: among 99 pages a word on one page weighs ln 100, about 4.6,
        // and one on all of them about 0.01. The + 1 keeps that last weight above zero, and
        // ranking drops pages that score zero.
        if (!holders.empty()) weightOfWord_[w] = float(std::log(double(pages_.size() + 1) / double(holders.size())));
    }
}

void PageIndex::words(const cv::Mat& descriptors, std::vector<int>& words) const {
    words.resize(size_t(descriptors.rows));
    for (int r = 0; r < descriptors.rows; ++r) words[size_t(r)] = vocabulary_.word(descriptors.ptr<uint8_t>(r));
}

// Each occurrence of a word in the frame adds its weight to the pages holding it. `scores` is
// indexed by page number, while `pages` gets at most `count` page numbers, best first; pages
// without a shared word are left out.
void PageIndex::rank(const std::vector<int>& words, size_t count, std::vector<float>& scores, std::vector<int>& pages) const {
    scores.assign(pages_.size(), 0);
    pages.clear();
    if (pages_.empty() || pagesOfWord_.empty()) return;
    for (int w : words)
        for (int page : pagesOfWord_[size_t(w)]) scores[size_t(page)] += weightOfWord_[size_t(w)];
    for (size_t p = 0; p < pages_.size(); ++p)
        if (scores[p] > 0) pages.push_back(int(p));
    const size_t kept = std::min(count, pages.size());
    // Only the kept front is put in order. Pages with equal scores come in no particular order.
    std::partial_sort(pages.begin(), pages.begin() + long(kept), pages.end(),
                      [&](int a, int b) { return scores[size_t(a)] > scores[size_t(b)]; });
    pages.resize(kept);
}

// `words` must hold one entry per descriptor row, from this index's vocabulary. In a match,
// queryIdx is the frame's row, trainIdx the page's row and imgIdx the place in `pages`, not the
// page number.
BOOKAR_BIT_COUNTING void PageIndex::match(const cv::Mat& descriptors, const std::vector<int>& words, const std::vector<int>& pages,
                      std::vector<cv::DMatch>& matches) const {
    matches.clear();
    auto hamming = [](const uint8_t* a, const uint8_t* b) {
        int d = 0;
        for (size_t i = 0; i < 32; i += 8) {
            uint64_t x, y;
            std::memcpy(&x, a + i, 8);
            std::memcpy(&y, b + i, 8);
            d += std::popcount(x ^ y);
        }
        return d;
    };
    for (int q = 0; q < descriptors.rows; ++q) {
        const uint8_t* query = descriptors.ptr<uint8_t>(q);
        const size_t family = size_t(FeatureVocabulary::family(words[size_t(q)]));
        int best = 257, second = 257, bestPage = -1, bestTrain = -1;
        for (size_t i = 0; i < pages.size(); ++i) {
            const IndexedPage& page = pages_[size_t(pages[i])];
            // Only rows of the query's own family are compared, which saves most of the work but
            // misses a partner that fell into another family.
            for (int k = page.familyStart[family]; k < page.familyStart[family + 1]; ++k) {
                const int train = page.byFamily[size_t(k)];
                const int d = hamming(query, page.descriptors.ptr<uint8_t>(train));
                if (d < best) {
                    // The old best becomes the runner-up, whichever page it came from, so a
                    // feature that looks alike on two candidate pages fails the ratio test below.
                    second = best;
                    best = d, bestPage = int(i), bestTrain = train;
                } else if (d < second) {
                    second = d;
                }
            }
        }
        // At most 64 of 256 bits may differ, and the best must clearly beat the runner-up: 40
        // passes against 51 (40.8) but not against 50 (40.0). With a single row to compare, the
        // runner-up stays 257 and only the first limit counts.
        if (bestPage >= 0 && best <= 64 && best < 0.8 * second)
            matches.emplace_back(q, bestTrain, bestPage, float(best));
    }
}

}  // namespace bookar
