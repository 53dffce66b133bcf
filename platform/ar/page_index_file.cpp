/*
 * Keeps an indexed library in one binary file and opens it again as a PageIndex. The writer puts
 * down a header with zeros for the page count and vocabulary offset, appends a record per page,
 * then the vocabulary, and at last fills in the header and renames the file into place. Opening
 * maps the file, checks the header, copies the features out and leaves each PNG as a span into the
 * mapping, which the index keeps alive. Records carry no field names, so add() and readPage() must
 * agree on order and widths.
 */
#include "platform/ar/page_index_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include <opencv2/imgcodecs.hpp>

namespace bookar {

namespace fs = std::filesystem;

namespace {

constexpr char magic[8] = {'B', 'K', 'P', 'A', 'G', 'E', 'I', 'X'};
// Checked on opening and mixed into the fingerprint, so raising it makes older files unusable.
constexpr uint32_t version = 1;
// magic, version, spare, fingerprint, pages, where the vocabulary starts
constexpr size_t headerBytes = 8 + 4 + 4 + 8 + 8 + 8;
// Checked before the page vector is reserved, so a damaged count cannot ask for a huge allocation.
constexpr uint64_t mostPages = 1000000;
constexpr uint32_t mostItems = 1u << 24;  // features, points or bytes of one record's part

// Takes the hash so far and returns it with the bytes mixed in, so calls chain and their order
// matters.
uint64_t fnv(uint64_t hash, const void* data, size_t bytes) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < bytes; ++i) hash = (hash ^ p[i]) * 0x100000001b3ull;
    return hash;
}

// Writes the value's bytes as they lie in memory, so the width of the type passed is part of the
// file's layout; hence the explicit casts at the calls.
template <class T>
void put(std::ofstream& out, const T& value) {
    out.write(reinterpret_cast<const char*>(&value), sizeof value);
}

// The length goes first, in bytes and not in items: three keypoints of 8 bytes are written as 24,
// which Reader::items divides back.
void putBytes(std::ofstream& out, const void* data, size_t bytes) {
    put(out, uint32_t(bytes));
    out.write(static_cast<const char*>(data), std::streamsize(bytes));
}

// Reads a mapped file, every read checked against its end.
class Reader {
public:
    Reader(const uchar* begin, size_t size) : at_(begin), end_(begin + size) {}
    template <class T>
    T get() {
        T value;
        // Copied, not cast in place: names and PNGs of odd length leave later fields at unaligned
        // addresses.
        std::memcpy(&value, take(sizeof value), sizeof value);
        return value;
    }
    const uchar* take(size_t bytes) {
        // Compares with the bytes left instead of advancing the pointer first, which could
        // overflow on a huge count.
        if (size_t(end_ - at_) < bytes) throw PageIndexFileError("it ends too soon");
        const uchar* here = at_;
        at_ += bytes;
        return here;
    }
    uint32_t count() {
        const uint32_t n = get<uint32_t>();
        if (n > mostItems) throw PageIndexFileError("it holds an impossible count");
        return n;
    }
    template <class T>
    void items(std::vector<T>& into) {
        const uint32_t bytes = count();
        if (bytes % sizeof(T)) throw PageIndexFileError("it holds a part of the wrong size");
        // The vector grows before take() has checked that the bytes are there; the limit in
        // count() holds that to 16 MiB.
        into.resize(bytes / sizeof(T));
        if (bytes) std::memcpy(into.data(), take(bytes), bytes);
    }
    const uchar* at() const { return at_; }
    void seek(size_t offset, const uchar* begin) {
        if (offset > size_t(end_ - begin)) throw PageIndexFileError("it points past its end");
        at_ = begin + offset;
    }

private:
    const uchar* at_;
    const uchar* end_;
};

// Unmaps when the last shared owner goes, so both a failed opening and the end of a finished index
// release the file.
struct Mapping {
    const uchar* data = nullptr;
    size_t size = 0;
    ~Mapping() {
        if (data) munmap(const_cast<uchar*>(data), size);
    }
};

IndexedPage readPage(Reader& in) {
    IndexedPage page;
    const uint32_t nameBytes = in.count();
    page.name.assign(reinterpret_cast<const char*>(in.take(nameBytes)), nameBytes);
    page.physicalWidth = in.get<float>();
    page.size.width = in.get<int32_t>();
    page.size.height = in.get<int32_t>();
    if (page.size.width != PageIndex::width || page.size.height < 1 || page.size.height > 16 * PageIndex::width)
        throw PageIndexFileError("a page has an impossible size");
    in.items(page.keypoints);
    std::vector<uchar> descriptors;
    in.items(descriptors);
    // Each keypoint has a 32-byte descriptor, so 500 keypoints need 16000 bytes here; this also
    // keeps the copy below within the matrix.
    if (descriptors.size() != page.keypoints.size() * 32) throw PageIndexFileError("a page's features do not add up");
    page.descriptors = cv::Mat(int(page.keypoints.size()), 32, CV_8U);
    if (!descriptors.empty()) std::memcpy(page.descriptors.data, descriptors.data(), descriptors.size());
    page.trackPoints.resize(PageIndex::levelCount);
    for (IndexedPage::TrackPoints& set : page.trackPoints) {
        in.items(set.points);
        in.items(set.cells);
        if (set.cells.size() != set.points.size()) throw PageIndexFileError("a page's corners do not add up");
        // Cells are numbered row by row or otherwise from 0 to 35 on the 6 by 6 grid; a number
        // outside that is refused here, before the index uses it.
        for (int cell : set.cells)
            if (cell < 0 || cell >= PageIndex::cellsAcross * PageIndex::cellsDown) throw PageIndexFileError("a corner lies off its page");
    }
    const uint32_t pictureBytes = in.count();
    // Not copied: the span is valid only while the mapping lives.
    page.picture = std::span<const uchar>(in.take(pictureBytes), pictureBytes);
    return page;
}

}  // namespace

uint64_t libraryFingerprint(const std::vector<LibraryPage>& pages) {
    uint64_t hash = 0xcbf29ce484222325ull;
    const uint32_t layout[] = {version, uint32_t(PageIndex::width), uint32_t(PageIndex::levelCount)};
    hash = fnv(hash, layout, sizeof layout);
    for (const LibraryPage& page : pages) {
        // The closing zero is hashed too, so that "ab" followed by "c" differs from "a" followed
        // by "bc".
        hash = fnv(hash, page.name.data(), page.name.size() + 1);
        const std::string path = page.picture.string();
        hash = fnv(hash, path.data(), path.size() + 1);
        hash = fnv(hash, &page.physicalWidth, sizeof page.physicalWidth);
        struct stat facts {};
        // A picture that cannot be examined adds nothing here, so the fingerprint changes once it
        // appears.
        if (stat(path.c_str(), &facts) == 0) {
            const int64_t seen[] = {int64_t(facts.st_size), int64_t(facts.st_mtim.tv_sec), int64_t(facts.st_mtim.tv_nsec)};
            hash = fnv(hash, seen, sizeof seen);
        }
    }
    return hash;
}

fs::path indexFileOf(const fs::path& library) {
    // The library's whole name and more: a resource named without its
    // extension still finds the library, not this.
    fs::path file = library;
    return file += ".index";
}

PageIndexWriter::PageIndexWriter(fs::path file, uint64_t fingerprint) : file_(std::move(file)) {
    // A name of its own, so that two programs indexing the same library at
    // once do not write into each other's file; the last to finish wins.
    static std::atomic<int> made{0};
    part_ = file_;
    // The process id separates programs and the counter separates writers within one. The part
    // file lies beside the final one, so the rename stays within a file system.
    part_ += ".part-" + std::to_string(getpid()) + "-" + std::to_string(made++);
    out_.open(part_, std::ios::binary | std::ios::trunc);
    if (!out_) throw PageIndexFileError("the index file " + part_.string() + " cannot be written");
    out_.write(magic, sizeof magic);
    put(out_, version);
    put(out_, uint32_t(0));
    put(out_, fingerprint);
    put(out_, uint64_t(0));  // pages and vocabulary, once known
    put(out_, uint64_t(0));
}

PageIndexWriter::~PageIndexWriter() {
    // Without a completed finish() the part file is removed; the error code keeps the destructor
    // from throwing.
    if (finished_) return;
    out_.close();
    std::error_code ignored;
    fs::remove(part_, ignored);
}

void PageIndexWriter::fail(const std::string& what) {
    throw PageIndexFileError("the index file " + part_.string() + " cannot be written (" + what + ")");
}

void PageIndexWriter::add(const std::string& name, const cv::Mat& picture, float physicalWidth) {
    const IndexedPage page = indexPage(name, picture, physicalWidth);
    std::vector<uchar> png;
    if (!cv::imencode(".png", page.levels.front(), png)) fail("a picture cannot be encoded");
    putBytes(out_, page.name.data(), page.name.size());
    put(out_, page.physicalWidth);
    put(out_, int32_t(page.size.width));
    put(out_, int32_t(page.size.height));
    putBytes(out_, page.keypoints.data(), page.keypoints.size() * sizeof(cv::Point2f));
    putBytes(out_, page.descriptors.data, page.descriptors.total());
    for (const IndexedPage::TrackPoints& set : page.trackPoints) {
        putBytes(out_, set.points.data(), set.points.size() * sizeof(cv::Point2f));
        putBytes(out_, set.cells.data(), set.cells.size() * sizeof(int));
    }
    putBytes(out_, png.data(), png.size());
    if (!out_) fail("the disc refused it");
    // The matrix shares its data by reference count, so it outlives the page without a copy. Empty
    // ones are left out because vconcat needs equal column counts.
    if (!page.descriptors.empty()) descriptors_.push_back(page.descriptors);
    ++pages_;
}

void PageIndexWriter::finish() {
    cv::Mat all;
    if (!descriptors_.empty()) cv::vconcat(descriptors_, all);
    FeatureVocabulary vocabulary;
    vocabulary.grow(all);
    // The vocabulary follows the last page record, so its offset is known only now.
    const uint64_t vocabularyAt = uint64_t(out_.tellp());
    for (const auto& level : vocabulary.centres()) {
        put(out_, uint64_t(level.size()));
        out_.write(reinterpret_cast<const char*>(level.data()), std::streamsize(level.size() * sizeof level[0]));
    }
    // Byte 24, just past magic, version, spare and fingerprint: the two zeros written by the
    // constructor are overwritten here.
    out_.seekp(8 + 4 + 4 + 8);
    put(out_, pages_);
    put(out_, vocabularyAt);
    // Closing flushes what is still buffered, so a full disc shows up in the check below, before
    // the rename replaces an earlier index.
    out_.close();
    if (!out_) fail("the disc refused it");
    std::error_code error;
    fs::rename(part_, file_, error);
    if (error) fail(error.message());
    finished_ = true;
}

std::unique_ptr<PageIndex> openPageIndex(const fs::path& file, uint64_t fingerprint, std::string& problem) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        problem = "there is no index file " + file.string();
        return nullptr;
    }
    struct stat facts {};
    auto mapping = std::make_shared<Mapping>();
    // An empty or short file is never mapped; data stays null and is reported below. A mapping
    // made here outlasts the descriptor's closing.
    if (fstat(fd, &facts) == 0 && facts.st_size >= off_t(headerBytes)) {
        void* at = mmap(nullptr, size_t(facts.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (at != MAP_FAILED) {
            mapping->data = static_cast<const uchar*>(at);
            mapping->size = size_t(facts.st_size);
            // Read where it is read, not ahead: the pictures beside each
            // page's features are not to be brought in with them.
            madvise(at, mapping->size, MADV_RANDOM);
        }
    }
    ::close(fd);
    try {
        if (!mapping->data) throw PageIndexFileError("it cannot be mapped or is too short");
        Reader in(mapping->data, mapping->size);
        if (std::memcmp(in.take(sizeof magic), magic, sizeof magic) != 0 || in.get<uint32_t>() != version)
            throw PageIndexFileError("it is not a page index of this version");
        in.get<uint32_t>();
        if (in.get<uint64_t>() != fingerprint) throw PageIndexFileError("the library changed since it was made");
        const uint64_t count = in.get<uint64_t>(), vocabularyAt = in.get<uint64_t>();
        // A zero offset is what the constructor left, so finish() never filled in the header.
        if (count > mostPages || vocabularyAt == 0) throw PageIndexFileError("it was not finished");
        std::vector<IndexedPage> pages;
        pages.reserve(size_t(count));
        // The length released is rounded down to whole memory pages: with 4096-byte pages, 10000
        // bytes read release 8192.
        const size_t pageBytes = size_t(sysconf(_SC_PAGESIZE));
        for (uint64_t p = 0; p < count; ++p) {
            pages.push_back(readPage(in));
            // What was read is copied: the file's pages may go, as it is
            // read, until a picture is wanted.
            if (p % 32 == 31) madvise(const_cast<uchar*>(mapping->data), size_t(in.at() - mapping->data) / pageBytes * pageBytes, MADV_DONTNEED);
        }
        in.seek(size_t(vocabularyAt), mapping->data);
        std::array<std::vector<FeatureVocabulary::Bits>, 3> centres;
        for (size_t level = 0; level < centres.size(); ++level) {
            const uint64_t n = in.get<uint64_t>();
            // Level 0 must hold `branches` centres, level 1 its square and level 2 its cube, each
            // centre taking 32 bytes.
            size_t expected = FeatureVocabulary::branches;
            for (size_t l = 0; l < level; ++l) expected *= FeatureVocabulary::branches;
            if (n != expected) throw PageIndexFileError("its vocabulary is damaged");
            centres[level].resize(size_t(n));
            std::memcpy(centres[level].data(), in.take(size_t(n) * 32), size_t(n) * 32);
        }
        // Dropping the pages loses nothing: the mapping is read-only, and a picture touched later
        // is read from the file again.
        madvise(const_cast<uchar*>(mapping->data), mapping->size, MADV_DONTNEED);
        return std::make_unique<PageIndex>(std::move(pages), FeatureVocabulary::fromCentres(std::move(centres)), mapping);
    } catch (const PageIndexFileError& e) {
        problem = "the index file " + file.string() + " cannot be used: " + e.what();
        return nullptr;
    }
}

}  // namespace bookar
