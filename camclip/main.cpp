// bookar-camclip: the trigger pages, their scores as reference images and
// synthetic camera clips of them.
//   bookar-camclip pages DIR                 draws the book's trigger pages into DIR
//   bookar-camclip score PAGE.png...         rates pictures as reference images (0-100)
//   bookar-camclip clip SPEC.json DIR        renders a clip: numbered frames and truth.json
//   bookar-camclip quality [--room]          measures the tracker on generated clips
//   bookar-camclip index CONTENT             indexes CONTENT's reference image library into its
//                                            index file and rates each page as a reference image
#include <fstream>
#include <iostream>
#include <sstream>

#include <CLI/CLI.hpp>
#include <opencv2/imgcodecs.hpp>

#include "camclip/clip.h"
#include "camclip/page_art.h"
#include "camclip/quality.h"
#include "camclip/reference_score.h"
#include "platform/ar/camera_feed.h"
#include "platform/ar/library_indexer.h"
#include "platform/ar/picture_file.h"
#include "platform/ar/reference_image_library.h"
#include "platform/base/log.h"
#include "platform/core/content.h"

namespace {

using namespace bookar;
using namespace bookar::camclip;
namespace fs = std::filesystem;

// Stops at the first page that cannot be written and leaves the earlier files in place. A path
// goes to standard output only after its write has succeeded, so the output lists what was really
// made.
int writePages(const fs::path& folder) {
    std::error_code error;
    // The error code keeps this call from throwing and is not looked at: a folder that could not
    // be made shows up as a failed write below.
    fs::create_directories(folder, error);
    for (const std::string& name : bookPages()) {
        const fs::path file = folder / (name + ".png");
        if (!cv::imwrite(file.string(), drawBookPage(name))) {
            std::cerr << "bookar-camclip: cannot write " << file.string() << '\n';
            return 1;
        }
        std::cout << file.string() << '\n';
    }
    return 0;
}

// Rates what it can: an unreadable file is told on standard error and turns the exit status to 1,
// but the files after it are still rated.
int score(const std::vector<std::string>& files) {
    int status = 0;
    for (const std::string& file : files) {
        std::string why;
        const cv::Mat picture = readPicture(file, why);
        if (picture.empty()) {
            std::cerr << "bookar-camclip: " << file << " cannot be read as a picture\n";
            status = 1;
            continue;
        }
        const ReferenceScore rated = scoreReference(picture);
        std::cout << file << ": " << rated.score << '\n';
        for (const std::string& reason : rated.reasons) std::cout << "  " << reason << '\n';
    }
    return status;
}

// Looks for the library in this folder alone, without the built-in content. Rating comes after
// indexing and reads each picture again, so a failed indexing prints no scores.
int indexLibrary(const fs::path& folder) {
    const ContentIndex content({folder});
    const auto file = content.resource("AR/ReferenceImageLibrary");
    if (!file) {
        std::cerr << "bookar-camclip: " << folder.string() << " holds no AR/ReferenceImageLibrary.json\n";
        return 1;
    }
    ReferenceImageLibrary library;
    try {
        library = ReferenceImageLibrary::load(*file);
    } catch (const ReferenceImageLibraryError& e) {
        std::cerr << "bookar-camclip: " << e.what() << '\n';
        return 1;
    }
    Log log;
    int status = 0;
    // Has to be in place before libraryPages and indexLibraryPages, which both report through this
    // log. It captures status by reference, so a single line at Error level makes the command
    // return 1 even when the index is made and the pages are rated.
    log.sink = [&](const LogLine& line) {
        (line.level == LogLevel::Error ? std::cerr : std::cout) << line.text << '\n';
        if (line.level == LogLevel::Error) status = 1;
    };
    const std::vector<LibraryPage> pages = libraryPages(library, content, log);
    const std::atomic<bool> never{false};
    const auto index = indexLibraryPages(pages, indexFileOf(*file), [&](LogLevel level, const std::string& text) { log.write(level, text); },
                                         never);
    if (!index) return 1;
    for (const LibraryPage& page : pages) {
        std::string why;
        const cv::Mat picture = readPicture(page.picture, why);
        if (picture.empty()) continue;  // told above
        const ReferenceScore rated = scoreReference(picture);
        std::cout << page.name << ": " << rated.score << '\n';
        for (const std::string& reason : rated.reasons) std::cout << "  " << reason << '\n';
    }
    return status;
}

// Parsing, loading the pictures, building the renderer and writing the frames share one try block,
// so a ClipError from any of them is told with the name of the spec file. Other exceptions go on
// to main.
int clip(const fs::path& specFile, const fs::path& folder, const std::vector<fs::path>& content) {
    std::ifstream in(specFile, std::ios::binary);
    if (!in) {
        std::cerr << "bookar-camclip: " << specFile.string() << " cannot be read\n";
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        // The built-in folder comes first and the --content folders follow in command-line order.
        std::vector<fs::path> folders{builtInContentFolder()};
        folders.insert(folders.end(), content.begin(), content.end());
        // C++ does not fix which argument is evaluated first, so when both the spec and a picture
        // are bad, either error may be the one told.
        const ClipRenderer renderer(ClipSpec::parse(text.str()), loadPagePictures(ContentIndex(folders)));
        writeClip(renderer, folder);
    } catch (const ClipError& e) {
        std::cerr << "bookar-camclip: " << specFile.string() << ": " << e.what() << '\n';
        return 1;
    }
    std::cout << "wrote " << folder.string() << '\n';
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"bookar-camclip: trigger pages, reference image scores and synthetic camera clips", "bookar-camclip"};
    // Exactly one subcommand must be given, so the chain of tests after parsing has a single
    // action to pick.
    app.require_subcommand(1);
    // CLI11 keeps references to these variables and fills them during the parse, so they must
    // outlive it and hold nothing useful before it.
    fs::path pagesFolder, specFile, clipFolder;
    std::vector<std::string> scored;
    std::vector<fs::path> content;
    CLI::App* pages = app.add_subcommand("pages", "Draw the book's trigger pages into a folder");
    pages->add_option("DIR", pagesFolder, "Where the pictures go")->required();
    CLI::App* scoreCommand = app.add_subcommand("score", "Rate pictures as reference images, 0 to 100, with the reasons");
    scoreCommand->add_option("PAGE", scored, "Pictures (PNG, JPEG)")->required();
    CLI::App* clipCommand = app.add_subcommand("clip", "Render a clip: numbered frames and truth.json");
    clipCommand->add_option("SPEC", specFile, "The clip's description (JSON)")->required();
    clipCommand->add_option("DIR", clipFolder, "Where the frames go")->required();
    clipCommand->add_option("--content", content, "An extra content folder with the pages (repeatable)");
    CLI::App* qualityCommand = app.add_subcommand("quality", "Measure the page tracker on generated clips");
    bool roomOnly = false;
    qualityCommand->add_flag("--room", roomOnly, "Only the clips of a real room (dim light, hands, sweeps, ...)");
    fs::path indexedFolder;
    CLI::App* indexCommand = app.add_subcommand(
        "index", "Index a content folder's reference image library into its index file, and rate each page");
    indexCommand->add_option("CONTENT", indexedFolder, "A content folder with AR/ReferenceImageLibrary.json")->required();
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 throws for --help as well, so this is not only the error path: exit prints the
        // help or the message and gives the matching code, 0 for help.
        return app.exit(e);
    }
    try {
        // A subcommand converts to true when it was named on the command line.
        if (*pages) return writePages(pagesFolder);
        if (*scoreCommand) return score(scored);
        if (*clipCommand) return clip(specFile, clipFolder, content);
        if (*indexCommand) return indexLibrary(indexedFolder);
        if (*qualityCommand) {
            printQuality(std::cout, roomOnly);
            return 0;
        }
    } catch (const std::exception& e) {
        // Takes what the commands did not handle themselves, such as a ClipError from parsing a
        // quality clip, and falls through to the return of 1.
        std::cerr << "bookar-camclip: " << e.what() << '\n';
    }
    return 1;
}
