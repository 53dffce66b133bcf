// The page index kept beside its library: made once, opened mapped with the
// same pages as an index built in memory, made anew when the library changed
// or the file is damaged, and made in the background while the camera runs
// when the library is large, telling its progress.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <opencv2/imgcodecs.hpp>

#include "book_clips.h"
#include "platform/ar/camera_feed.h"
#include "platform/ar/library_indexer.h"
#include "platform/ar/page_index_file.h"
#include "platform/core/content.h"
#include "support/engine_fixture.h"

namespace bookar::test_support {
namespace {

namespace fs = std::filesystem;

// A content folder with three pages of the book and their library.
struct SmallLibrary {
    TempFolder content;
    // Built from content.path, so it must stay declared after content: members are initialised in
    // the order of their declaration.
    fs::path library = content.path / "resources/AR/ReferenceImageLibrary.json";
    // The width of Mars can be chosen, which gives a test a second library with the same pictures
    // and another measure.
    explicit SmallLibrary(float marsWidth = 0.2f) {
        std::string images;
        for (const char* name : {"Earth", "Mars", "Car"}) {
            fs::create_directories(content.path / "resources/TriggerPages");
            fs::copy_file(camclip::builtInContentFolder() / "resources/TriggerPages" / (std::string(name) + ".png"),
                          content.path / "resources/TriggerPages" / (std::string(name) + ".png"));
            // The separator goes before each entry but the first, when images is still empty,
            // because JSON allows no comma after the last one.
            images += std::string(images.empty() ? "" : ", ") + R"({"name": ")" + name + R"(", "picture": "TriggerPages/)" + name +
                      R"(", "width": )" + (std::string(name) == "Mars" ? std::to_string(marsWidth) : "0.2") + "}";
        }
        content.write("resources/AR/ReferenceImageLibrary.json", R"({"images": [)" + images + "]}");
    }
    // The library is read from the disk at each call, not remembered. What libraryPages has to say
    // goes to a local log and is dropped.
    std::vector<LibraryPage> pages() const {
        Log log;
        return libraryPages(ReferenceImageLibrary::load(library), ContentIndex({content.path}), log);
    }
};

// Compares only the start of a line, because the line that closes the indexing goes on with the
// time it took.
bool told(const Log& log, const std::string& start) {
    return std::any_of(log.lines.begin(), log.lines.end(), [&](const LogLine& line) { return line.text.starts_with(start); });
}

// Returns once the index file is made, with the messages told on the way in their order. A failure
// is recorded by EXPECT_TRUE and does not stop the calling test.
std::vector<std::string> indexOnce(const SmallLibrary& library) {
    std::vector<std::string> news;
    const std::atomic<bool> never{false};
    EXPECT_TRUE(indexLibraryPages(library.pages(), indexFileOf(library.library),
                                  [&](LogLevel, const std::string& text) { news.push_back(text); }, never));
    return news;
}

TEST(PageIndexFile, AnIndexFileFindsThePagesAsTheIndexBuiltInMemoryDoes) {
    const SmallLibrary library;
    const std::vector<std::string> news = indexOnce(library);
    // An assertion, as news[0] and news[2] are read below. The closing message is the third, so
    // the last page gets no "3 of 3" line of its own.
    ASSERT_EQ(news.size(), 3u);
    EXPECT_EQ(news[0], "AR: indexing the reference image library: 1 of 3 pages");
    EXPECT_TRUE(news[2].starts_with("AR: the reference image library is indexed: 3 pages in ")) << news[2];
    EXPECT_TRUE(news[2].ends_with(" s, kept in " + indexFileOf(library.library).string())) << news[2];

    std::string problem;
    // The file is opened against the fingerprint of the library as it is now, which must equal the
    // one it was made with.
    const auto mapped = openPageIndex(indexFileOf(library.library), libraryFingerprint(library.pages()), problem);
    ASSERT_TRUE(mapped) << problem;
    PageIndex inMemory;
    // The pages are added in the library's order, because the checks below pair the two indexes by
    // page number; build() follows once all of them are in.
    for (const LibraryPage& page : library.pages()) inMemory.add(page.name, cv::imread(page.picture.string()), page.physicalWidth);
    inMemory.build();
    ASSERT_EQ(mapped->size(), 3u);
    for (size_t p = 0; p < 3; ++p) {
        EXPECT_EQ(mapped->page(p).name, inMemory.page(p).name);
        EXPECT_EQ(mapped->page(p).keypoints, inMemory.page(p).keypoints);
        // The largest difference of any pixel has to be 0: the first level of each page is the
        // same to the last bit, not merely alike.
        EXPECT_EQ(cv::norm(mapped->levels(p)[0], inMemory.levels(p)[0], cv::NORM_INF), 0);
    }
    // The same clip, the same pages where they are.
    const camclip::ClipRenderer clip(camclip::ClipSpec::parse(R"({"frames": 3, "seed": 2, "pages": [
        {"name": "Mars", "path": [{"frame": 0, "position": [0.06, 0, 0.6], "turn": [10, 15, 0]}]},
        {"name": "Car", "path": [{"frame": 0, "position": [-0.1, 0, 0.6]}]}]})"),
                                     camclip::pictures());
    // A tracker carries pages over from one frame to the next, so each index gets its own, and
    // both are fed the same frames in the same order.
    VisionTracker fromFile(*mapped, CameraLens{}), fromMemory(inMemory, CameraLens{});
    cv::Mat frame;
    std::vector<camclip::PageTruth> truth;
    for (int n = 0; n < clip.spec().frames; ++n) {
        clip.render(n, frame, truth);
        const std::vector<PageSighting> a = fromFile.process(frame), b = fromMemory.process(frame);
        // Both counts are asserted before the loop, which uses one index for the two lists.
        ASSERT_EQ(a.size(), 2u) << "frame " << n;
        ASSERT_EQ(b.size(), 2u);
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].page, b[i].page);
            // The corners may differ by less than 0.001, the distance between the two points, so
            // the last digits of the arithmetic need not agree.
            for (size_t c = 0; c < 4; ++c) EXPECT_LT(cv::norm(a[i].corners[c] - b[i].corners[c]), 1e-3);
        }
    }
}

TEST(PageIndexFile, AChangedLibraryOrADamagedFileIsNotUsed) {
    const SmallLibrary library;
    indexOnce(library);
    const fs::path file = indexFileOf(library.library);
    std::string problem;
    // The file itself is whole here; only the fingerprint belongs to another library, with Mars
    // 0.25 wide instead of 0.2. That library is a temporary, which lives to the end of the
    // statement, so its folder is still there while its pages are read.
    EXPECT_FALSE(openPageIndex(file, libraryFingerprint(SmallLibrary(0.25f).pages()), problem));
    EXPECT_EQ(problem, "the index file " + file.string() + " cannot be used: the library changed since it was made");

    // Taken from the unchanged library, so it matches the file and the refusals below come from
    // the damage alone.
    const uint64_t fingerprint = libraryFingerprint(library.pages());
    const auto whole = fs::file_size(file);
    // The cases run in this order on the same file, each on what the one before left. The halving
    // needs the whole file, so it comes first, and the removal comes last. An empty text marks the
    // case of no file, whose message has another form.
    const struct {
        std::function<void()> damage;
        std::string says;
    } cases[] = {
        {[&] { fs::resize_file(file, whole / 2); }, "it ends too soon"},
        {[&] { library.content.write("resources/AR/ReferenceImageLibrary.json.index", "not an index at all, though long enough to be one"); },
         "it is not a page index of this version"},
        {[&] { library.content.write("resources/AR/ReferenceImageLibrary.json.index", "short"); }, "it cannot be mapped or is too short"},
        {[&] { fs::remove(file); }, ""},
    };
    for (const auto& c : cases) {
        c.damage();
        // The string is shared by all the cases, so it is emptied to keep an earlier message from
        // passing for this one.
        problem.clear();
        EXPECT_FALSE(openPageIndex(file, fingerprint, problem));
        EXPECT_EQ(problem, c.says.empty() ? "there is no index file " + file.string()
                                          : "the index file " + file.string() + " cannot be used: " + c.says);
    }
}

TEST(PageIndexFile, ALargeLibraryIsIndexedInTheBackgroundWhileTheCameraRuns) {
    const SmallLibrary library;
    TempFolder data, clipFolder;
    // A single key holds Earth at one place through all 12 frames, so the page is in view whenever
    // the index becomes ready.
    const camclip::ClipRenderer clip(camclip::ClipSpec::parse(R"({"frames": 12, "seed": 3, "pages": [
        {"name": "Earth", "path": [{"frame": 0, "position": [0, 0, 0.4]}]}]})"),
                                     camclip::pictures());
    camclip::writeClip(clip, clipFolder.path);
    auto engine = makeEngine(data.path, {.contentFolders = {library.content.path}});
    // Indexed in the background whatever its size.
    engine->system<ARSource>().setFeed(openCameraFeed(clipFolder.path.string(), CameraLens{}, engine->content, engine->log, 0));
    // Checked before any engine frame has run: the notice must be in the log as soon as the feed
    // is set.
    EXPECT_TRUE(engine->log.contains("AR: there is no index file " + indexFileOf(library.library).string() +
                                     "; the 3 pages of the reference image library are indexed in the background, and seen once "
                                     "that is done"));
    // Looks every 100 ms, at most 600 times, so it waits up to a minute. No engine frame runs
    // meanwhile, so the indexing must go on by itself. If the time runs out, the checks below
    // fail.
    for (int waited = 0; !fs::exists(indexFileOf(library.library)) && waited < 600; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The file's presence does not tell that the feed has taken it up, so a fixed pause follows.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // and opened
    // Six frames are well short of the clip's twelve, so the source has not ended when Earth is
    // looked up.
    for (int i = 0; i < 6; ++i) engine->frame();
    EXPECT_TRUE(engine->log.contains("AR: indexing the reference image library: 2 of 3 pages"));
    EXPECT_TRUE(told(engine->log, "AR: the reference image library is indexed: 3 pages in "));
    EXPECT_NE(engine->system<ARSource>().find("Earth"), nullptr);

    // The next start opens the file: nothing is indexed again.
    auto again = makeEngine(data.path, {.contentFolders = {library.content.path}});
    // With the same 0 as before, a refused file would send these three pages to the background
    // again and leave a line in the log. The first engine is still alive, so both use the one
    // index file and data folder at once.
    again->system<ARSource>().setFeed(openCameraFeed(clipFolder.path.string(), CameraLens{}, again->content, again->log, 0));
    for (int i = 0; i < 4; ++i) again->frame();
    // Each engine has its own log, so the lines of the first indexing cannot be found here.
    EXPECT_FALSE(told(again->log, "AR: indexing") || told(again->log, "AR: there is no index file"));
    EXPECT_NE(again->system<ARSource>().find("Earth"), nullptr);
}

}  // namespace
}  // namespace bookar::test_support
