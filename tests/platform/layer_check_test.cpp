// scripts/check-layers.py, on this repository and on small trees that break
// the layer order in each way it must catch.
#include <gtest/gtest.h>

#include <string>

#include "support/spawn_program.h"
#include "support/temp_folder.h"

namespace bookar {
namespace {

using test_support::Finished;
using test_support::TempFolder;

// Runs the layer checker as a child process and judges it by its exit code and its printed text. A
// helper starts Python on the script with a chosen root, sends both output streams to files in a
// scratch folder and collects them once the process ends, so that folder has to outlive the wait.
// One test uses the real source tree, the other a small tree written on the spot.
Finished checkLayers(const std::string& root) {
    TempFolder scratch;
    const pid_t pid = test_support::spawnProgram(
        "/usr/bin/python3", {std::string(BOOKAR_SOURCE_DIR) + "/scripts/check-layers.py", "--root", root},
        (scratch.path / "out").string(), (scratch.path / "err").string());
    return test_support::waitForProgram(pid, scratch, "out", "err");
}

TEST(LayerCheck, TheEngineLayerKeepsItsOrder) {
    const Finished run = checkLayers(BOOKAR_SOURCE_DIR);
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("no upward include and no cycle"), std::string::npos) << run.out;
}

TEST(LayerCheck, NamesEveryBreakOfTheOrder) {
    TempFolder tree;
    tree.write("platform/layers.txt", "# lowest first\nbase:\nui: base\ngui: base text\n");
    tree.write("platform/base/math.h", "#include \"platform/ui/label.h\"\n");
    tree.write("platform/base/log.h", "#include \"shell/menu.h\"\n");
    tree.write("platform/ui/label.h", "#include \"platform/base/math.h\"\n#include \"platform/ui/label.h\"\n");
    tree.write("platform/gui/gui.h", "#include \"platform/registration.h\"\n");
    // This header lies directly under platform/ and in no layer folder, hence "(the root of
    // platform/)" in the message about gui.h.
    tree.write("platform/registration.h", "#include \"platform/gui/gui.h\"\n");
    tree.write("platform/extra/thing.h", "");
    const Finished run = checkLayers(tree.path.string());
    EXPECT_EQ(run.exitCode, 1);
    // Each text is sought anywhere in the output, so the order of the messages does not matter.
    for (const char* expected : {
             "layers.txt:4: gui names text, which is not listed before it",
             "platform/extra/ is no layer of platform/layers.txt",
             "platform/base/math.h:1: base includes platform/ui/label.h, of ui,",
             "platform/base/log.h:1: includes shell/menu.h, outside the engine layer",
             "platform/gui/gui.h:1: gui includes platform/registration.h, of (the root of platform/),",
             "an include cycle: platform/base/math.h -> platform/ui/label.h -> platform/base/math.h",
         })
        EXPECT_NE(run.out.find(expected), std::string::npos) << expected << "\n" << run.out;
}

}  // namespace
}  // namespace bookar
