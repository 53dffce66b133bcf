// Every example command of README.md runs as written: the indented blocks
// that start with `build/bookar` or `echo`, with no placeholder in them (a
// synopsis such as `build/bookar run [--data DIR] ...` is skipped), run in
// order by the shell in a scratch folder that has the repository's content
// and tests and the built programs as `build/`. Each must exit 0 and log no
// error.
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace bookar::test_support {
namespace {

namespace fs = std::filesystem;

// The indented blocks of a Markdown text, each without its indentation.
std::vector<std::string> indentedBlocks(std::istream& markdown) {
    std::vector<std::string> blocks;
    std::string block;
    for (std::string line; std::getline(markdown, line);) {
        if (line.starts_with("    ")) {
            block += line.substr(4) + "\n";
        } else if (!block.empty()) {
            blocks.push_back(block);
            block.clear();
        }
    }
    if (!block.empty()) blocks.push_back(block);
    return blocks;
}

// An example that opens a window (`bookar play`) needs a display; the play
// window's own test runs it under a virtual one.
bool isRunnableExample(const std::string& block) {
    static const std::regex placeholder(R"(\[--|\b(DIR|KEY|FILE|NAME|VALUE|TYPE|PROG|URL|N|S)\b|\|)");
    return (block.starts_with("build/bookar ") || block.starts_with("echo ")) &&
           !std::regex_search(block, placeholder) && block.find("build/bookar play") == std::string::npos;
}

TEST(ReadmeExamples, EveryExampleCommandRunsAsWritten) {
    std::ifstream readme(std::string(BOOKAR_SOURCE_DIR) + "/README.md");
    ASSERT_TRUE(readme);
    TempFolder scratch;
    for (const char* linked : {"content", "tests", "server"})
        fs::create_directory_symlink(fs::path(BOOKAR_SOURCE_DIR) / linked, scratch.path / linked);
    fs::create_directory_symlink(BOOKAR_BUILD_DIR, scratch.path / "build");
    // The examples give no --data: the data folder they use is the scratch one.
    const std::string environment = "cd " + scratch.path.string() + " && XDG_DATA_HOME=" +
                                    (scratch.path / "xdg").string() + " HOME=" + scratch.path.string() + " ";
    int ran = 0;
    for (const std::string& block : indentedBlocks(readme)) {
        if (!isRunnableExample(block)) continue;
        SCOPED_TRACE(block);
        ++ran;
        scratch.write("example.sh", block);
        const std::string command = environment + "bash -e example.sh >out.txt 2>err.txt";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << scratch.read("err.txt");
        const std::string out = scratch.read("out.txt");
        EXPECT_EQ(out.find("error:"), std::string::npos) << out;
        EXPECT_EQ(scratch.read("err.txt"), "");
    }
    // At least the walk-throughs of the AR scene opening a page and of the
    // solar tour, so that a README laid out anew cannot leave all unread.
    EXPECT_GE(ran, 2);
}

}  // namespace
}  // namespace bookar::test_support
