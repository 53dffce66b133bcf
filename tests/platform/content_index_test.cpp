// The index of the content folders: every regular file by its path relative
// to its folder, however the folder is spelt; scenes by name.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/content.h"
#include "support/temp_folder.h"

namespace bookar::test_support {
namespace {

namespace fs = std::filesystem;

// Beside the one real scene, "boot", the folder holds near misses: a text file in scenes/, a JSON
// file one folder deeper and one outside scenes/.
class ContentIndexTest : public ::testing::Test {
protected:
    void SetUp() override {
        content.write("scenes/boot.json", "{}");
        content.write("scenes/notes.txt", "");
        content.write("scenes/old/menu.json", "{}");
        content.write("resources/Menu/deep/picture.png", "");
        content.write("top.json", "");
    }
    TempFolder content;
};

TEST_F(ContentIndexTest, FilesAreFoundByTheirPathInTheirFolderHoweverTheFolderIsSpelt) {
    const fs::path folder = content.path;
    // The last spelling goes up out of the parent folder and back into it, so the text differs
    // though the folder is the same.
    const fs::path spellings[] = {folder, folder.string() + "/", folder.string() + "//", folder / ".", folder / "scenes" / "..",
                                  folder.parent_path() / ".." / folder.parent_path().filename() / folder.filename()};
    for (const fs::path& spelling : spellings) {
        SCOPED_TRACE(spelling.string());
        const ContentIndex index({spelling});
        for (const char* relative :
             {"scenes/boot.json", "scenes/notes.txt", "scenes/old/menu.json", "resources/Menu/deep/picture.png", "top.json"}) {
            const auto found = index.find(relative);
            ASSERT_TRUE(found) << relative;
            // Compares the files themselves and not the path texts, since the path found may still
            // contain the spelling that was given.
            EXPECT_TRUE(fs::equivalent(*found, folder / relative)) << relative;
        }
        // A bare file name, or a path that leaves out "resources/", finds nothing.
        EXPECT_FALSE(index.find("boot.json"));
        EXPECT_FALSE(index.find("Menu/deep/picture.png"));
        // Only JSON files right in scenes/ are scenes.
        EXPECT_EQ(index.sceneNames(), std::vector<std::string>{"boot"});
        // resource() takes the path below resources/ without its extension. Two empty results
        // would be equal too, but the loop above has already made sure that this file is found.
        EXPECT_EQ(index.resource("Menu/deep/picture"), index.find("resources/Menu/deep/picture.png"));
    }
}

TEST_F(ContentIndexTest, ALinkedFileIsKnownByItsOwnNameNotItsTargets) {
    TempFolder elsewhere;
    elsewhere.write("outside.json", "{\"scene\": \"linked\"}");
    fs::create_symlink(elsewhere.path / "outside.json", content.path / "scenes/linked.json");
    // One link leads out of the folder and the other to a file that is indexed itself. Going by
    // the targets would lose the names "linked" and "alias".
    fs::create_symlink(content.path / "top.json", content.path / "scenes/alias.json");
    const ContentIndex index({content.path});
    EXPECT_TRUE(index.sceneFile("linked"));
    EXPECT_TRUE(index.sceneFile("alias"));
    EXPECT_EQ(index.sceneNames(), (std::vector<std::string>{"alias", "boot", "linked"}));
    // The link to top.json does not take the place of the file's own entry.
    EXPECT_TRUE(index.find("top.json"));
}

}  // namespace
}  // namespace bookar::test_support
