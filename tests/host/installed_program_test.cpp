// The program moved out of its build folder: it finds its content beside it
// as installed (PREFIX/bin/bookar, PREFIX/share/bookar/content), and when no
// folder holds the first scene the message names the folders searched.
#include <sys/wait.h>

#include <cstdlib>

#include "host/run_command.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace bookar::test_support {
namespace {

namespace fs = std::filesystem;

// Runs the program at `program` with the words, its error stream to `err`.
int runAt(const fs::path& program, const std::string& words, const fs::path& err) {
    const std::string command = program.string() + " " + words + " >/dev/null 2>" + err.string();
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(InstalledProgram, FindsTheContentBesideItAndNamesTheFoldersSearched) {
    TempFolder prefix, scratch;
    fs::create_directories(prefix.path / "bin");
    fs::copy_file(BOOKAR_BINARY, prefix.path / "bin/bookar");
    prefix.write("share/bookar/content/scenes/Installed.json", R"({"scene": "Installed", "objects": []})");
    const std::string data = "--data " + (scratch.path / "data").string() + " --frames 1";

    EXPECT_EQ(runAt(prefix.path / "bin/bookar", "run --scene Installed " + data, scratch.path / "err"), 0)
        << scratch.read("err");

    // Without a content folder beside it, the source tree's own is the one.
    fs::remove_all(prefix.path / "share");
    EXPECT_EQ(runAt(prefix.path / "bin/bookar", "run --scene Installed " + data, scratch.path / "err"), 1);
    EXPECT_EQ(scratch.read("err"), "bookar: no scene named \"Installed\" in the content folders " +
                                       (prefix.path / "share/bookar/content").string() + " (absent), " +
                                       builtInContentPlaces().back().string() + "\n");
}

}  // namespace
}  // namespace bookar::test_support
