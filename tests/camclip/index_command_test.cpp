// `bookar-camclip index CONTENT`: the content folder's library indexed into
// its index file, with the progress and each page's rating; a folder without
// a library is an error.
#include <gtest/gtest.h>

#include "camclip/clip.h"
#include "support/spawn_program.h"

namespace bookar::test_support {
namespace {

namespace fs = std::filesystem;

// Runs the built program to its end, with its two output streams sent to files in the scratch
// folder. waitForProgram gets the same names relative to that folder, so "out" and "err" must be
// changed in both places together.
Finished runCamclip(const std::vector<std::string>& arguments, const TempFolder& scratch) {
    return waitForProgram(spawnProgram(BOOKAR_BUILD_DIR "/bookar-camclip", arguments, (scratch.path / "out").string(),
                                       (scratch.path / "err").string()),
                          scratch, "out", "err");
}

TEST(IndexCommand, IndexesAContentFoldersLibraryAndRatesEachPage) {
    TempFolder content, scratch;
    // The folder has to be there first, as copy_file does not create the folders on the way to its
    // target.
    fs::create_directories(content.path / "resources/TriggerPages");
    for (const char* name : {"Mars", "Car"})
        fs::copy_file(camclip::builtInContentFolder() / "resources/TriggerPages" / (std::string(name) + ".png"),
                      content.path / "resources/TriggerPages" / (std::string(name) + ".png"));
    // "Gone" is listed without its picture being copied, so one run covers both the pages that are
    // indexed and the one that is left out.
    content.write("resources/AR/ReferenceImageLibrary.json", R"({"images": [
        {"name": "Mars", "picture": "TriggerPages/Mars", "width": 0.2},
        {"name": "Car", "picture": "TriggerPages/Car", "width": 0.2},
        {"name": "Gone", "picture": "TriggerPages/Gone", "width": 0.2}]})");
    const Finished run = runCamclip({"index", content.path.string()}, scratch);
    EXPECT_EQ(run.exitCode, 1) << run.err;  // a page's picture is missing
    EXPECT_EQ(run.err, "AR: the picture \"TriggerPages/Gone\" of the page \"Gone\" cannot be read; the camera does not see that page\n");
    const fs::path file = content.path / "resources/AR/ReferenceImageLibrary.json.index";
    EXPECT_TRUE(fs::exists(file));
    // The total is 2 although the library lists 3: a page whose picture cannot be read is not
    // counted.
    EXPECT_NE(run.out.find("AR: indexing the reference image library: 1 of 2 pages\n"), std::string::npos) << run.out;
    // The line is checked in two pieces, before and after the seconds, which differ from run to
    // run.
    EXPECT_NE(run.out.find("AR: the reference image library is indexed: 2 pages in "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(" s, kept in " + file.string() + "\n"), std::string::npos) << run.out;
    // The line break before a name asks for it at the start of a line, where the rating stands.
    for (const char* name : {"\nMars: ", "\nCar: ", "  features: "}) EXPECT_NE(run.out.find(name), std::string::npos) << run.out;

    // The scratch folder holds only the output files of the first run, so it serves as content
    // without a library. The exit code is 1 as for a missing picture; the message is what tells
    // the two failures apart.
    const Finished none = runCamclip({"index", scratch.path.string()}, scratch);
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.err, "bookar-camclip: " + scratch.path.string() + " holds no AR/ReferenceImageLibrary.json\n");
}

}  // namespace
}  // namespace bookar::test_support
