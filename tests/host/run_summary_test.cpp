// What `bookar run` says at its end, and how it ends: the summary lines after
// the run's own, lines that reach a file as they happen, a quit by signal
// that ends the run as the app's own quit does, and a dump folder checked
// before the first frame.
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "support/run_bookar.h"
#include "support/spawn_program.h"
#include "support/wait_until.h"

#include <nlohmann/json.hpp>

namespace bookar::test_support {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> summaryOf(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("summary: ")) lines.push_back(line);
    return lines;
}

TEST(RunSummary, TellsFramesScenesPagesFilesAndErrorsAfterTheRunsOwnLines) {
    TempFolder scratch, data;
    scratch.write("input.json", R"([
        {"frame": 2, "press": "TryTheApp"},
        {"frame": 3, "press": "Nowhere"}])");
    const std::string dump = (scratch.path / "dump.json").string();
    Finished run = runBookar({"run", "--scene", "menu", "--data", data.path.string(), "--frame-time", "0.05",
                              "--frames", "40", "--input", (scratch.path / "input.json").string(), "--dump", dump},
                             scratch);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string album = (fs::absolute(data.path) / "Tarvolin").string();
    std::string pictures;
    for (const char* page : {"SolarSystem", "Earth", "Mars", "Jupiter", "Europa", "Probe", "Car"})
        pictures += album + "/" + page + ".png, ";
    const std::vector<std::string> expected{
        "summary: frames 40, game time 2.00 s",
        "summary: scenes visited: menu",
        "summary: pages tracked: none",
        "summary: totals stored: none",
        "summary: totals sent: none",
        "summary: files written: " + pictures + dump,
        "summary: errors logged: 1",
        "summary: data folder: " + fs::absolute(data.path).string(),
    };
    EXPECT_EQ(summaryOf(run.out), expected) << run.out;
    // The summary closes the output.
    std::string last = expected.back() + "\n";
    EXPECT_TRUE(run.out.ends_with(last)) << run.out;
    for (const char* page : {"SolarSystem", "Car"}) EXPECT_TRUE(fs::exists(album + "/" + page + ".png"));
}

TEST(RunSummary, ADumpFolderThatDoesNotExistFailsBeforeTheFirstFrame) {
    TempFolder scratch, data;
    const std::string dump = (scratch.path / "missing" / "dump.json").string();
    Finished run = runBookar({"run", "--scene", "menu", "--data", data.path.string(), "--dump", dump}, scratch);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "bookar: cannot write the dump to " + dump + ": the folder " +
                           (scratch.path / "missing").string() + " does not exist\n");
}

// The program started with its output to a file, left running until stopped.
class RunningBookar {
public:
    RunningBookar(const std::vector<std::string>& arguments, const TempFolder& scratch)
        : outFile_((scratch.path / "stdout").string()),
          pid_(spawnProgram(BOOKAR_BINARY, arguments, outFile_, (scratch.path / "stderr").string())) {}
    ~RunningBookar() {
        if (pid_ > 0) stop(SIGKILL);
    }
    // Sends the signal and returns the exit code, or -1 when it died of it.
    int stop(int signal) {
        kill(pid_, signal);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const std::string& outFile() const { return outFile_; }

private:
    std::string outFile_;
    pid_t pid_ = 0;
};

// Ctrl-C and kill: each line is in the file while the run goes on, and the
// signal ends it with the app-quit calls, the dump and the summary.
TEST(RunSummary, ASignalQuitsTheAppAsItsOwnQuitDoes) {
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        TempFolder scratch, data;
        const std::string dump = (scratch.path / "dump.json").string();
        RunningBookar bookar({"run", "--scene", "menu", "--data", data.path.string(), "--dump", dump}, scratch);
        waitUntil([&] { return scratch.read("stdout").find("info: scene loaded: menu\n") != std::string::npos; },
                  "the first line in the output file");
        EXPECT_EQ(bookar.stop(signal), 0);
        const std::string out = scratch.read("stdout");
        EXPECT_NE(out.find("info: app quit in frame "), std::string::npos) << out;
        EXPECT_NE(out.find("summary: files written: " + dump + "\n"), std::string::npos) << out;
        EXPECT_FALSE(nlohmann::json::parse(scratch.read("dump.json")).empty());
    }
}

TEST(Commands, VersionUnknownSubcommandsAndTheSettingsActionsHelp) {
    TempFolder scratch, data;
    Finished version = runBookar({"--version"}, scratch);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.out.starts_with("bookar ")) << version.out;
    EXPECT_EQ(version.out.find('\n'), version.out.size() - 1) << version.out;

    Finished unknown = runBookar({"walk"}, scratch);
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(unknown.err.starts_with("bookar: unknown subcommand \"walk\"")) << unknown.err;

    Finished help = runBookar({"settings", "--data", data.path.string(), "set", "--help"}, scratch);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("set KEY int|float|string VALUE"), std::string::npos) << help.out;

    // The words after an action are taken as they are.
    EXPECT_EQ(runBookar({"settings", "--data", data.path.string(), "set", "K", "int", "-5"}, scratch).exitCode, 0);
    Finished got = runBookar({"settings", "--data", data.path.string(), "get", "K"}, scratch);
    EXPECT_EQ(got.out, "int -5\n");
    Finished bad = runBookar({"settings", "--data", data.path.string(), "frob"}, scratch);
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_EQ(bad.out, "");
}

}  // namespace
}  // namespace bookar::test_support
